/*
 * Exercises the pickers and the customer, group, unit and goods editors against a fixture database
 * that init() rebuilds for each test. The forms exchange data through globals: PickMode and
 * PickedPK for a picker, AddNewMode with SelectedPK or EditProductPK for an editor, and DataSaved
 * as its reply, so the inputs are set before a form is built and the reply is read after the save.
 * Modal windows block their caller, so a test queues its actions with WhenModal before the key or
 * call that opens the window, and nested dialogs nest these handlers.
 */
#include "FixtureDb.h"
#include "WindowTest.h"

#include "customers/PickerWindow.h"
#include "customers/RegisterCustomersForms.h"
#include "customers/frmCustomerDetail.h"
#include "customers/frmProductDetail.h"
#include "customers/frmSelectDataDetail.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

namespace {

// Finds a control by object name and type. A missing one ends the whole test program through
// qFatal, with the name in the message, so callers can use the result without a null check.
template <class T> T* Child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

QLineEdit* Box(QWidget* w, const char* name) {
    return Child<QLineEdit>(w, name);
}

// One string per recorded message box, "title: text", in the order shown; comparing the whole list
// also proves that no further box appeared.
QStringList Shown() {
    QStringList t;
    for (const MessageBox::Record& r : MessageBox::Records())
        t << r.title + QStringLiteral(": ") + r.text;
    return t;
}

// The key column and one text column of every listed row.
QStringList Listed(QWidget* picker, int col = 2) {
    // Column 1 holds the key, so a row reads "1|C001" with the default column 2 and "3|Smith" with
    // column 3. Grid rows count from 1.
    auto* g = Child<SGGrid>(picker, "SGGridData");
    QStringList rows;
    for (int r = 1; r <= g->RowCount(); ++r)
        rows << g->CellText(1, r) + u'|' + g->CellText(col, r);
    return rows;
}

// What a caller of a picker does: PickedPK = -1, the mode, the picker shown by class name;
// act runs on the open picker. Returns exec()'s result.
int OpenPicker(const QString& name, const QString& mode, std::function<void(PickerWindow*)> act) {
    // PickedPK starts at -1 because 0 is a valid choice, the placeholder or walk-in row; a picker
    // that closes without a choice must leave it at -1.
    PickedPK = -1;
    PickMode = mode;
    // A failed check inside act returns early: the picker is closed then, so the test goes on.
    WhenModal<PickerWindow>([act](PickerWindow* w) {
        act(w);
        // A test may also leave the picker open on purpose and rely on this to close it; without
        // it exec() would not return and the run would hang.
        if (w->isVisible())
            w->reject();
    });
    return FormRegistry::ShowModalForm(name);
}

void Key(QWidget* w, Qt::Key k) {
    QTest::keyClick(w, k);
}

} // namespace

class TestCustomers : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    QVariant One(const QString& sql, const QVariantList& params = {}) {
        return MainConnection->Scalar(sql, params);
    }
    // The meter values, the date and the adding user 9 are there to show that an edit carries them
    // over: the water meter has a leading blank that trimming would lose, and user 9 differs from
    // the current user 3.
    void AddCustomer(int pk, const QString& code, const QString& name, int province = 1) {
        MainConnection->Execute(
            QStringLiteral("INSERT INTO tbl_AR_Customer (CustomerPK, CustomerID, CustomerName, "
                           "ProvinceFK, WaterMeter, ElectricMeter, ElectricCode, DateAdded, "
                           "AddedByFK) VALUES (?, ?, ?, ?, ' 0042', '77', '88', '01/01/69', 9)"),
            {pk, code, name, province});
    }
    // The memo holds a real line break, so tests that save or copy goods notice if it is lost.
    void AddProduct(int pk, const QString& code, const QString& name, int group, int unit, double cost,
                    double sale) {
        MainConnection->Execute(
            QStringLiteral("INSERT INTO tbl_IC_Product (ProductPK, ProductID, ProductName, "
                           "Description, ProductGroupFK, UnitFK, PriceUnit, PriceCash, Memo) "
                           "VALUES (?, ?, ?, 'd', ?, ?, ?, ?, 'line 1\nline 2')"),
            {pk, code, name, group, unit, cost, sale});
    }

private Q_SLOTS:
    void initTestCase() { RegisterCustomersForms(); }
    void init();
    void cleanup() { ResetSeams(); }

    // pickers
    void pickerReturnsKeyOrMinusOne_data();
    void pickerReturnsKeyOrMinusOne();
    void nestedPickerChoiceDoesNotLeakOut();
    void customerPickerSearchesBoundAndCleaned();
    void pickerRefusesEditAndDelete();
    void pickerButtonsMoveWithArrows();
    void pickerReloadsAfterSavedEditor();
    void goodsPickerListsOnlyGoodsWithUnit();
    void unknownModeClosesWithMinusOne();
    void failedListQueryShowsErrorAndEmptyList();

    // customer editor
    void customerAddWithAutomaticCode();
    void customerDuplicates_data();
    void customerDuplicates();
    void customerEditKeepsHiddenFieldsAndDanglingProvince();
    void customerMissingRowOrSettings();
    void customerFailedWriteKeepsDialog();

    // group and unit dialog
    void groupDialogAddsAndRenames_data();
    void groupDialogAddsAndRenames();

    // goods editor
    void goodsPrices_data();
    void goodsPrices();
    void goodsEditorAtClerkSpeed();
    void goodsDuplicateCode_data();
    void goodsDuplicateCode();
    void goodsCopyAndGroupPick();
    void goodsMemoKeepsEnterAndF8Saves();
    void goodsDanglingGroupAndUnitKept();
};

void TestCustomers::init() {
    ResetSeams();
    m_dir = std::make_unique<QTemporaryDir>();
    MainConnection = std::make_unique<Connection>();
    MainConnection->Open(CreateFixtureDatabase(m_dir->path()));
    // The fixed date, 26 December 2026, falls in year 2569 of the Thai calendar, so dates and
    // automatic codes made in these tests carry 69.
    Clock::SetFixedNow(QDateTime(QDate(2026, 12, 26), QTime(10, 0)));
    CurrentUserPK = 3;
    AddCustomer(1, QStringLiteral("C001"), QStringLiteral("ONeil Shop"));
    // The underscore is in the code because it is a wild card in SQL LIKE. It also sorts after the
    // digits, so C_02 comes after C003.
    AddCustomer(2, QStringLiteral("C_02"), QStringLiteral("สมชาย ใจดี"));
    AddCustomer(3, QStringLiteral("C003"), QStringLiteral("Smith"));
    AddProduct(1, QStringLiteral("A1"), QStringLiteral("ซองจดหมาย"), 1, 2, 1, 2);
    AddProduct(2, QStringLiteral("B2"), QStringLiteral("กล่อง"), 1, 3, 10, 1234.5);
    // Unit 99 has no row in the unit table. With the placeholder row 0 this makes four goods, so
    // the next key is 4; the customers, with the walk-in row, also number four.
    AddProduct(3, QStringLiteral("X9"), QStringLiteral("ไม่มีหน่วย"), 1, 99, 1, 2);
}

// ---------------------------------------------------------------- pickers

void TestCustomers::pickerReturnsKeyOrMinusOne_data() {
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("row"); // row to make current after show all; 0: leave the list empty
    // A key, "close" for the window's close box, "506" for the close command, or else the object
    // name of the button to click.
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("picked");
    const QString c = QStringLiteral("frmCustomerSelect"), p = QStringLiteral("frmProductSelect"),
                  g = QStringLiteral("frmSelectData");
    const QString cm = QStringLiteral("Customer"), pm = QStringLiteral("Product"),
                  gm = QStringLiteral("ProductGroupName");
    // Customers list in code order: 0, C001, C003, C_02; goods in name order; groups in key order.
    QTest::newRow("customer F9") << c << cm << 2 << "F9" << 1;
    QTest::newRow("walk-in by Enter") << c << cm << 1 << "Enter" << 0;
    QTest::newRow("customer cmdSelect") << c << cm << 4 << "cmdSelect" << 2;
    // Choosing from an empty list is the same as no choice: the expected key is -1 and the picker
    // must not accept.
    QTest::newRow("customer empty list") << c << cm << 0 << "F9" << -1;
    QTest::newRow("customer Esc") << c << cm << 2 << "Esc" << -1;
    QTest::newRow("customer cmdExit") << c << cm << 2 << "cmdExit" << -1;
    QTest::newRow("customer 506") << c << cm << 2 << "506" << -1;
    QTest::newRow("customer close box") << c << cm << 2 << "close" << -1;
    QTest::newRow("goods F9") << p << pm << 2 << "F9" << 2;
    QTest::newRow("goods empty list") << p << pm << 0 << "cmdSelect" << -1;
    QTest::newRow("goods Esc") << p << pm << 2 << "Esc" << -1;
    QTest::newRow("goods close box") << p << pm << 2 << "close" << -1;
    QTest::newRow("group placeholder") << g << gm << 1 << "F9" << 0;
    QTest::newRow("group F9") << g << gm << 3 << "F9" << 2;
    QTest::newRow("group 506") << g << gm << 3 << "506" << -1;
    QTest::newRow("unit Enter") << g << QStringLiteral("UnitName") << 2 << "Enter" << 1;
}

void TestCustomers::pickerReturnsKeyOrMinusOne() {
    QFETCH(QString, picker);
    QFETCH(QString, mode);
    QFETCH(int, row);
    QFETCH(QString, way);
    QFETCH(int, picked);
    const int result = OpenPicker(picker, mode, [&](PickerWindow* w) {
        // A customer or goods picker opens with no rows, so leaving out the refresh is what gives
        // the empty-list cases.
        if (row > 0) {
            w->Execute(PickerWindow::ID_REFRESH);
            Child<SGGrid>(w, "SGGridData")->SetCurrentRow(row);
        }
        // F9 and Esc go to the search box, to show that they act from there as well as from the
        // list. Enter in the search box would start a search, so that key is sent to the grid.
        if (way == QLatin1String("F9"))
            Key(Box(w, "txtSearch"), Qt::Key_F9);
        else if (way == QLatin1String("Enter"))
            Key(Child<SGGrid>(w, "SGGridData")->View(), Qt::Key_Return);
        else if (way == QLatin1String("Esc"))
            Key(Box(w, "txtSearch"), Qt::Key_Escape);
        else if (way == QLatin1String("506"))
            TriggerCommand(w, PickerWindow::ID_CLOSE);
        else if (way == QLatin1String("close"))
            w->close();
        else
            Child<QPushButton>(w, qPrintable(way))->click();
    });
    QCOMPARE(PickedPK, picked);
    // Key 0 counts as a choice, so the limit is >= 0: "walk-in by Enter" must be accepted with key
    // 0.
    QCOMPARE(result, picked >= 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

void TestCustomers::nestedPickerChoiceDoesNotLeakOut() {
    // Goods picker -> new goods -> group picker (a choice writes PickedPK) -> the goods editor and
    // then the goods picker are left without a choice: the caller still gets -1.
    const int result =
        OpenPicker(QStringLiteral("frmProductSelect"), QStringLiteral("Product"), [](PickerWindow* w) {
            // Each handler is queued before the key or click that opens its window: first the
            // goods editor, then inside it the group picker. The windows close in the opposite
            // order.
            WhenModal<frmProductDetail>([](frmProductDetail* d) {
                WhenModal<PickerWindow>([](PickerWindow* groups) {
                    // Row 2 of the groups is key 1, so this choice writes 1 to PickedPK; the
                    // checks after the outer picker has closed prove that it did not stay there.
                    Child<SGGrid>(groups, "SGGridData")->SetCurrentRow(2);
                    Key(Box(groups, "txtSearch"), Qt::Key_F9);
                });
                Child<QPushButton>(d, "cmdProductGroup")->click();
                QCOMPARE(Box(d, "txtProductGroup")->text(), QStringLiteral("อุปกรณ์ส่งไปรษณีย์"));
                Key(Box(d, "txtProductName"), Qt::Key_Escape);
            });
            Key(Box(w, "txtSearch"), Qt::Key_F3);
            Key(Box(w, "txtSearch"), Qt::Key_Escape);
        });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(PickedPK, -1);
}

void TestCustomers::customerPickerSearchesBoundAndCleaned() {
    OpenPicker(QStringLiteral("frmCustomerSelect"), QStringLiteral("Customer"), [](PickerWindow* w) {
        QCOMPARE(Child<QLabel>(w, "lblCount")->text(), QStringLiteral("[จำนวน : 0 รายการ.]"));
        QVERIFY(Listed(w).isEmpty()); // nothing is listed before a search
        QLineEdit* search = Box(w, "txtSearch");
        // The quote and the percent sign are removed before the search and the cleaned text is put
        // back in the box. "ONeil" then matches the name, although the column compared below is
        // the code.
        search->setText(QStringLiteral("O'Neil%"));
        Key(search, Qt::Key_Return);
        QCOMPARE(search->text(), QStringLiteral("ONeil"));
        QCOMPARE(Listed(w), QStringList{QStringLiteral("1|C001")});
        QCOMPARE(Child<QLabel>(w, "lblCount")->text(), QStringLiteral("[จำนวน : 1 รายการ.]"));
        // "_" is a character, not a wild card.
        search->setText(QStringLiteral("C_"));
        Child<QWidget>(w, "cmdSearch")->setFocus();
        QTest::mouseClick(Child<QWidget>(w, "cmdSearch"), Qt::LeftButton);
        // If the underscore worked as a wild card, "C_" would also match C001 and C003.
        QCOMPARE(Listed(w), QStringList{QStringLiteral("2|C_02")});
        // A search of nothing but quotes, percent signs and blanks leaves the list.
        search->setText(QStringLiteral(" '% "));
        Key(search, Qt::Key_Return);
        QCOMPARE(Listed(w), QStringList{QStringLiteral("2|C_02")});
        // Show all: every customer, the walk-in row included, in code order; the box empty.
        TriggerCommand(w, PickerWindow::ID_REFRESH);
        QCOMPARE(Listed(w), (QStringList{QStringLiteral("0|0"), QStringLiteral("1|C001"),
                                         QStringLiteral("3|C003"), QStringLiteral("2|C_02")}));
        QVERIFY(search->text().isEmpty());
        w->reject();
    });
}

void TestCustomers::pickerRefusesEditAndDelete() {
    OpenPicker(QStringLiteral("frmCustomerSelect"), QStringLiteral("Customer"), [](PickerWindow* w) {
        // On an empty customer list editing and deleting are ignored in silence; the goods picker
        // below answers both keys with messages in the same state.
        Key(Box(w, "txtSearch"), Qt::Key_F4); // empty list: nothing
        TriggerCommand(w, PickerWindow::ID_DELETE);
        QVERIFY(MessageBox::Records().isEmpty());
        // The refresh makes row 1 current, the walk-in customer, which may not be edited. Deleting
        // is refused with a text of its own.
        w->Execute(PickerWindow::ID_REFRESH);
        Key(Box(w, "txtSearch"), Qt::Key_F4); // the walk-in row is current
        TriggerCommand(w, PickerWindow::ID_DELETE);
        QCOMPARE(Shown(), (QStringList{QStringLiteral("รายงานสถานะ: คุณไม่สามารถแก้ไขค่านี้ได้."),
                                       QStringLiteral("รายงานสถานะ: ไม่อนุญาตให้ลบข้อมูลออกจากระบบในขณะนี้.")}));
        w->reject();
    });
    MessageBox::ClearRecords();
    OpenPicker(QStringLiteral("frmProductSelect"), QStringLiteral("Product"), [](PickerWindow* w) {
        Key(Box(w, "txtSearch"), Qt::Key_F4); // empty list counts as the placeholder
        Key(Box(w, "txtSearch"), Qt::Key_F5);
        QCOMPARE(Shown(), (QStringList{QStringLiteral("รายงานสถานะ: คุณไม่สามารถแก้ไขค่านี้ได้."),
                                       QStringLiteral("รายงานสถานะ: ไม่อนุญาตให้ลบข้อมูลออกได้ในขณะนี้.")}));
        QCOMPARE(MessageBox::Records().last().icon, MsgIcon::Information);
        w->reject();
    });
    MessageBox::ClearRecords();
    OpenPicker(QStringLiteral("frmSelectData"), QStringLiteral("UnitName"), [](PickerWindow* w) {
        // F5 has no effect in this picker, while the delete command does answer; the first message
        // expected below therefore comes from the command.
        Key(Box(w, "txtSearch"), Qt::Key_F5); // nothing
        TriggerCommand(w, PickerWindow::ID_DELETE);
        Key(Box(w, "txtSearch"), Qt::Key_F4); // the placeholder is current
        QCOMPARE(Shown(), (QStringList{QStringLiteral("รายงานสถานะ: ไม่อนุญาตให้ลบข้อมูลรายการย่อยออกได้."),
                                       QStringLiteral("รายงานสถานะ: คุณไม่สามารถแก้ไขค่านี้ได้.")}));
        w->reject();
    });
    // Three seeded customers and the walk-in row: none of the refused deletions reached the table.
    QCOMPARE(One(QStringLiteral("SELECT COUNT(*) FROM tbl_AR_Customer")).toInt(), 4);
}

void TestCustomers::pickerButtonsMoveWithArrows() {
    OpenPicker(QStringLiteral("frmCustomerSelect"), QStringLiteral("Customer"), [](PickerWindow* w) {
        auto* select = Child<QPushButton>(w, "cmdSelect");
        auto* exit = Child<QPushButton>(w, "cmdExit");
        select->setFocus();
        Key(select, Qt::Key_Right);
        // The picker is asked for its focus widget, not the application, so the check does not
        // depend on the window being active on the desktop.
        QCOMPARE(w->focusWidget(), exit);
        Key(exit, Qt::Key_Up);
        QCOMPARE(w->focusWidget(), select);
        Key(select, Qt::Key_Left);
        // Left from cmdSelect must move the focus away; the test leaves open where it goes.
        QVERIFY(w->focusWidget() != select);
        // The picker is still open when this handler ends; OpenPicker() rejects it, which gives
        // the -1 below.
        QVERIFY(w->isVisible()); // arrows never choose or close
    });
    QCOMPARE(PickedPK, -1);
}

void TestCustomers::pickerReloadsAfterSavedEditor() {
    OpenPicker(QStringLiteral("frmCustomerSelect"), QStringLiteral("Customer"), [this](PickerWindow* w) {
        // The search "Sm" stays in force through both editors: after the add the reload lists
        // Smith and Smithers, not the other customers.
        Box(w, "txtSearch")->setText(QStringLiteral("Sm"));
        Key(Box(w, "txtSearch"), Qt::Key_Return);
        QCOMPARE(Listed(w, 3), QStringList{QStringLiteral("3|Smith")});
        // An editor closed without saving changes nothing.
        WhenModal<frmCustomerDetail>([](frmCustomerDetail* d) { d->reject(); });
        Key(Box(w, "txtSearch"), Qt::Key_F4);
        QCOMPARE(Listed(w, 3), QStringList{QStringLiteral("3|Smith")});
        WhenModal<frmCustomerDetail>([](frmCustomerDetail* d) {
            Box(d, "txtCustomerID")->setText(QStringLiteral("S2"));
            Box(d, "txtCustomerName")->setText(QStringLiteral("Smithers"));
            Key(Box(d, "txtAddress"), Qt::Key_F8);
        });
        Key(Box(w, "txtSearch"), Qt::Key_F3);
        // Left on, this flag would make the next editor open for a new customer even when F4 asks
        // for a change.
        QVERIFY(!AddNewMode);
        QVERIFY(!DataSaved); // consumed by the reload
        QCOMPARE(Listed(w, 3), (QStringList{QStringLiteral("3|Smith"), QStringLiteral("4|Smithers")}));
        QCOMPARE(
            One(QStringLiteral("SELECT CustomerID FROM tbl_AR_Customer WHERE CustomerPK = 4")).toString(),
            QStringLiteral("S2"));
        w->reject();
    });
}

void TestCustomers::goodsPickerListsOnlyGoodsWithUnit() {
    OpenPicker(QStringLiteral("frmProductSelect"), QStringLiteral("Product"), [](PickerWindow* w) {
        // Before the first listing this picker shows the count text without a number, unlike the
        // customer picker, which shows 0.
        QCOMPARE(Child<QLabel>(w, "lblCount")->text(), QStringLiteral("[จำนวน : รายการ.]"));
        TriggerCommand(w, PickerWindow::ID_REFRESH);
        // Thai order of names; the good without a unit row is never offered.
        QCOMPARE(Listed(w, 3), (QStringList{QStringLiteral("0|"), QStringLiteral("2|กล่อง"),
                                            QStringLiteral("1|ซองจดหมาย")}));
        // Row 2 is กล่อง, key 2: column 4 shows its sale price of 1234.5 with a separator and two
        // decimals.
        QCOMPARE(Child<SGGrid>(w, "SGGridData")->CellText(4, 2), QStringLiteral("1,234.50"));
        // A unit name finds its goods.
        Box(w, "txtSearch")->setText(QStringLiteral("ซอง"));
        Key(Box(w, "txtSearch"), Qt::Key_Return);
        QCOMPARE(Listed(w, 3), QStringList{QStringLiteral("1|ซองจดหมาย")});
        w->reject();
    });
}

void TestCustomers::unknownModeClosesWithMinusOne() {
    // The globals are set by hand because OpenPicker() needs a picker to act on; here the call
    // must return without one coming up.
    PickedPK = -1;
    // The mode decides which list is shown, so a name that is not one of the known modes must be
    // refused, even when it looks like a table name.
    PickMode = QStringLiteral("tbl_SM_User");
    QCOMPARE(FormRegistry::ShowModalForm(QStringLiteral("frmSelectData")), int(QDialog::Rejected));
    QCOMPARE(PickedPK, -1);
    QCOMPARE(FormRegistry::ShowModalForm(QStringLiteral("frmSelectDataDetail")), int(QDialog::Rejected));
    const QString text = QStringLiteral("รายงานสถานะ: ขออภัย ... ไม่พบข้อมูลจากตาราง กรุณาแจ้งแก่ผู้พัฒนาโปรแกรมด้วย.");
    QCOMPARE(Shown(), (QStringList{text, text}));
    QCOMPARE(MessageBox::Records().first().icon, MsgIcon::Critical);
    // The database stays open: the counter's unsaved work is not lost.
    QVERIFY(MainConnection && MainConnection->IsOpen());
    // No request to end the program was made: the message is critical, but the application goes
    // on.
    QCOMPARE(EndProgramCodes().size(), 0);
}

void TestCustomers::failedListQueryShowsErrorAndEmptyList() {
    OpenPicker(QStringLiteral("frmCustomerSelect"), QStringLiteral("Customer"), [](PickerWindow* w) {
        // Fills the list first, so that the empty list after the failed query shows the old rows
        // were cleared, not that nothing was ever loaded.
        w->Execute(PickerWindow::ID_REFRESH);
        QVERIFY(!Listed(w).isEmpty());
        MainConnection->Execute(QStringLiteral("ALTER TABLE tbl_AR_Customer RENAME TO gone"));
        w->Execute(PickerWindow::ID_REFRESH);
        QVERIFY(Listed(w).isEmpty());
        QCOMPARE(Child<QLabel>(w, "lblCount")->text(), QStringLiteral("[จำนวน : 0 รายการ.]"));
        QCOMPARE(MessageBox::Records().size(), 1);
        QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Error : ")));
        Key(Box(w, "txtSearch"), Qt::Key_F9); // nothing to choose
    });
    QCOMPARE(PickedPK, -1);
}

// ---------------------------------------------------------------- customer editor

void TestCustomers::customerAddWithAutomaticCode() {
    // The code is built from these settings and the next key: prefix C, a minus, year 69 and the
    // number 00004 give C-6900004. Length 0 still gives five digits.
    MainConnection->Execute(
        QStringLiteral("UPDATE tbl_SM_System SET CustomerPrefix = 'C', CustomerMinus = 1, "
                       "CustomerYear = 1, CustomerLength = 0"));
    // Set before the dialog is built, because its constructor reads the flag; the title is checked
    // before anything else happens to the dialog.
    AddNewMode = true;
    frmCustomerDetail d;
    QCOMPARE(d.windowTitle(), QStringLiteral("เพิ่มข้อมูลผู้ใช้บริการใหม่"));
    auto* chk = Child<QCheckBox>(&d, "chkAutoCode");
    QVERIFY(chk->isEnabled());
    // The settings change after the opening: the code keeps the format read then.
    MainConnection->Execute(QStringLiteral("UPDATE tbl_SM_System SET CustomerPrefix = 'K'"));
    chk->setChecked(true);
    QCOMPARE(Box(&d, "txtCustomerID")->text(), QStringLiteral("C-6900004"));
    QVERIFY(Box(&d, "txtCustomerID")->isReadOnly());
    // Outer blanks are trimmed on saving, while the tab inside the name is kept.
    Box(&d, "txtCustomerName")->setText(QStringLiteral("  ร้าน\tดี  "));
    Box(&d, "txtPostCode")->setText(QStringLiteral("10200"));
    auto* province = Child<QComboBox>(&d, "cmbProvince");
    QCOMPARE(province->itemText(0), QStringLiteral(" ")); // the placeholder province, shown blank
    province->setCurrentIndex(2);
    Key(Box(&d, "txtAmphur"), Qt::Key_F8);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(DataSaved);
    Recordset rs =
        MainConnection->Query(QStringLiteral("SELECT * FROM tbl_AR_Customer WHERE CustomerPK = 4"));
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Text(QStringLiteral("CustomerID")), QStringLiteral("C-6900004"));
    QCOMPARE(rs.Text(QStringLiteral("CustomerName")), QStringLiteral("ร้าน\tดี"));
    QCOMPARE(rs.Int(QStringLiteral("ProvinceFK")), qint64(2));
    QCOMPARE(rs.Text(QStringLiteral("PostCode")), QStringLiteral("10200"));
    // The date is written as day, month and the last two digits of the Thai year, 2026 + 543 =
    // 2569. User 3, set in init(), is recorded both as the one who added the row and as the last
    // user.
    QCOMPARE(rs.Text(QStringLiteral("DateAdded")), QStringLiteral("26/12/69"));
    QCOMPARE(rs.Int(QStringLiteral("AddedByFK")), qint64(3));
    QCOMPARE(rs.Int(QStringLiteral("LastUserFK")), qint64(3));

    // Unticking empties the box and opens it for typing.
    AddNewMode = true;
    frmCustomerDetail again;
    Child<QCheckBox>(&again, "chkAutoCode")->setChecked(true);
    Child<QCheckBox>(&again, "chkAutoCode")->setChecked(false);
    QVERIFY(Box(&again, "txtCustomerID")->text().isEmpty());
    QVERIFY(!Box(&again, "txtCustomerID")->isReadOnly());
}

void TestCustomers::customerDuplicates_data() {
    QTest::addColumn<int>("key"); // 0: add
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal"); // empty: saves
    // The row being edited must not count as its own duplicate: C001 may become c001, and the new
    // case is what gets stored.
    QTest::newRow("own code in other case") << 1 << "c001"
                                            << "ONeil Shop" << QString();
    QTest::newRow("own name in other case") << 3 << "C003"
                                            << "SMITH" << QString();
    // The blanks are trimmed before the comparison, and the message quotes the trimmed code.
    QTest::newRow("another's code") << 3 << " C001 "
                                    << "Smith"
                                    << "มีรหัสของผู้ใช้บริการ: C001 เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย.";
    QTest::newRow("another's name") << 3 << "C003"
                                    << "smith o" << QString();
    // The walk-in row takes part in the check, by name here and by its code 0 in the next case.
    QTest::newRow("walk-in name") << 3 << "C003"
                                  << "ลูกค้าทั่วไป"
                                  << "มีรายชื่อของผู้ใช้บริการ: ลูกค้าทั่วไป เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย.";
    QTest::newRow("add with walk-in code") << 0 << "0"
                                           << "New"
                                           << "มีรหัสของผู้ใช้บริการ: 0 เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย.";
    // Names are compared without regard to case: SMITH collides with Smith, key 3.
    QTest::newRow("add with a name in other case") << 0 << "N1"
                                                   << "SMITH"
                                                   << "มีรายชื่อของผู้ใช้บริการ: SMITH เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย.";
    // Blanks alone count as empty, and the message asks for the missing value.
    QTest::newRow("blank code") << 0 << "   "
                                << "New"
                                << "กรุณาป้อนรหัสผู้ใช้บริการให้เรียบร้อยก่อนด้วย.";
    QTest::newRow("blank name") << 1 << "C001"
                                << "  "
                                << "กรุณาป้อนชื่อผู้ใช้บริการให้เรียบร้อยก่อนด้วย.";
}

void TestCustomers::customerDuplicates() {
    QFETCH(int, key);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    AddNewMode = key == 0;
    SelectedPK = key;
    frmCustomerDetail d;
    // Shown, so that isVisible() below can tell a dialog kept open from a closed one.
    d.show();
    Box(&d, "txtCustomerID")->setText(code);
    Box(&d, "txtCustomerName")->setText(name);
    Key(Box(&d, "txtTelephone"), Qt::Key_F8);
    const int rows = One(QStringLiteral("SELECT COUNT(*) FROM tbl_AR_Customer")).toInt();
    if (refusal.isEmpty()) {
        QVERIFY2(MessageBox::Records().isEmpty(), qPrintable(Shown().join(u'\n')));
        QVERIFY(DataSaved);
        // The cases that save all have a key above 0, so the row can be read back by it. Code and
        // name are expected trimmed but in the case they were typed in.
        QCOMPARE(One(QStringLiteral("SELECT CustomerID || '/' || CustomerName FROM tbl_AR_Customer WHERE "
                                    "CustomerPK = ?"),
                     {key})
                     .toString(),
                 code.trimmed() + u'/' + name.trimmed());
    } else {
        QCOMPARE(Shown(), QStringList{QStringLiteral("รายงานสถานะ: ") + refusal});
        QVERIFY(!DataSaved);
        QVERIFY(d.isVisible());
        QCOMPARE(rows, 4);
        // The focus must go to the box that was refused. The word for code in the refusal tells
        // which one: the messages about a name do not contain it.
        QCOMPARE(d.focusWidget(), refusal.contains(QStringLiteral("รหัส")) ? Box(&d, "txtCustomerID")
                                                                          : Box(&d, "txtCustomerName"));
    }
}

void TestCustomers::customerEditKeepsHiddenFieldsAndDanglingProvince() {
    // Province 500 has no row, so the combo box has nothing to select and shows index -1; saving
    // then writes 0, not 500.
    MainConnection->Execute(
        QStringLiteral("UPDATE tbl_AR_Customer SET ProvinceFK = 500, Address = 'a' WHERE CustomerPK = 2"));
    AddNewMode = false;
    SelectedPK = 2;
    {
        frmCustomerDetail d;
        QVERIFY(!d.LoadFailed());
        QCOMPARE(d.windowTitle(), QStringLiteral("รายละเอียด : สมชาย ใจดี"));
        QVERIFY(!Child<QCheckBox>(&d, "chkAutoCode")->isEnabled());
        QCOMPARE(Child<QComboBox>(&d, "cmbProvince")->currentIndex(), -1);
        QCOMPARE(Box(&d, "txtAddress")->text(), QStringLiteral("a"));
        // The row read back below joins its fields with "/", and the date has two of its own:
        // province 0, water meter " 0042", then 77, 88, the date 01/01/69, the adding user 9 as
        // before and the last user 3.
        d.cmdSave_Click();
    }
    // No province chosen stores 0; the meter numbers go back as loaded (water untrimmed).
    QCOMPARE(One(QStringLiteral("SELECT ProvinceFK || '/' || WaterMeter || '/' || ElectricMeter || '/' || "
                                "ElectricCode || '/' || DateAdded || '/' || AddedByFK || '/' || LastUserFK "
                                "FROM tbl_AR_Customer WHERE CustomerPK = 2"))
                 .toString(),
             QStringLiteral("0/ 0042/77/88/01/01/69/9/3"));

    // Keys: Enter and Down move on, Up back; in the province list Down keeps choosing.
    SelectedPK = 1;
    frmCustomerDetail d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    Box(&d, "txtAmphur")->setFocus();
    Key(Box(&d, "txtAmphur"), Qt::Key_Return);
    auto* province = Child<QComboBox>(&d, "cmbProvince");
    QCOMPARE(d.focusWidget(), province);
    // The index is remembered because Down in the province list must change the choice by one and
    // keep the focus, while Enter leaves the list.
    const int chosen = province->currentIndex();
    Key(province, Qt::Key_Down);
    QCOMPARE(d.focusWidget(), province);
    QCOMPARE(province->currentIndex(), chosen + 1);
    Key(province, Qt::Key_Return);
    QCOMPARE(d.focusWidget(), Box(&d, "txtPostCode"));
    // Letters are dropped and the box stops at five digits: the a and the final 678 do not arrive,
    // which leaves 12345.
    QTest::keyClicks(Box(&d, "txtPostCode"), QStringLiteral("1a2345678"));
    QCOMPARE(Box(&d, "txtPostCode")->text(), QStringLiteral("12345"));
    Key(Box(&d, "txtPostCode"), Qt::Key_Up);
    QCOMPARE(d.focusWidget(), province);
}

void TestCustomers::customerMissingRowOrSettings() {
    AddNewMode = false;
    // Key 42 names no row: the form must end as rejected by itself, since no handler is queued
    // here that could close it.
    SelectedPK = 42;
    QCOMPARE(FormRegistry::ShowModalForm(QStringLiteral("frmCustomerDetail")), int(QDialog::Rejected));
    QCOMPARE(Shown(), QStringList{QStringLiteral("รายงานสถานะ: ไม่พบข้อมูลที่คุณต้องการค้นหา.")});
    QVERIFY(!DataSaved);

    // Without the settings row no automatic code is offered; a typed one still saves.
    MessageBox::ClearRecords();
    // Building the dialog reports the missing settings once, but the add goes on: the new key does
    // not depend on them and is still 4.
    MainConnection->Execute(QStringLiteral("DELETE FROM tbl_SM_System"));
    AddNewMode = true;
    frmCustomerDetail d;
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
    QVERIFY(!Child<QCheckBox>(&d, "chkAutoCode")->isEnabled());
    Box(&d, "txtCustomerID")->setText(QStringLiteral("T1"));
    Box(&d, "txtCustomerName")->setText(QStringLiteral("Typed"));
    d.cmdSave_Click();
    QVERIFY(DataSaved);
    QCOMPARE(One(QStringLiteral("SELECT CustomerPK FROM tbl_AR_Customer WHERE CustomerID = 'T1'")).toInt(),
             4);
}

void TestCustomers::customerFailedWriteKeepsDialog() {
    // The trigger fails the INSERT inside SQLite, so the dialog's own checks pass first and the
    // database's error text has to reach the message box.
    MainConnection->Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tbl_AR_Customer "
                                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    AddNewMode = true;
    frmCustomerDetail d;
    d.show();
    Box(&d, "txtCustomerID")->setText(QStringLiteral("F1"));
    Box(&d, "txtCustomerName")->setText(QStringLiteral("Fails"));
    d.cmdSave_Click();
    QCOMPARE(MessageBox::Records().size(), 1);
    QVERIFY(MessageBox::Records().first().text.contains(QStringLiteral("disk full")));
    QVERIFY(d.isVisible());
    QVERIFY(!DataSaved);
    // Neither the flag nor the counter may move on a failed write, or a caller would take the add
    // for saved.
    QCOMPARE(DataSavedCount, quint64(0));
    QCOMPARE(Box(&d, "txtCustomerName")->text(), QStringLiteral("Fails"));
    QCOMPARE(One(QStringLiteral("SELECT COUNT(*) FROM tbl_AR_Customer")).toInt(), 4);
}

// ---------------------------------------------------------------- group and unit dialog

void TestCustomers::groupDialogAddsAndRenames_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("row"); // picker row to rename; 0: add
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stored"); // "key|name" expected
    // Unit 7, Box, is added in the test below, so the next key is 8. Row n of the picker has key n
    // - 1: row 3 is key 2 and row 8 is Box itself.
    QTest::newRow("add trimmed") << "UnitName" << 0 << "  โหล  " << QString() << "8|โหล";
    QTest::newRow("add the placeholder's name")
        << "ProductGroupName" << 0 << "ไม่ระบุ"
        << "มีรายการของกลุ่มสินค้า: ไม่ระบุ เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย." << QString();
    // BOX collides with Box because case is ignored; the rename case after it may take the same
    // name, as it edits that very row.
    QTest::newRow("add duplicate in other case")
        << "UnitName" << 0 << "BOX"
        << "มีรายการของชื่อหน่วยนับ: BOX เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย." << QString();
    QTest::newRow("rename own name in other case") << "UnitName" << 8 << " BOX " << QString() << "7|BOX";
    QTest::newRow("add blank") << "UnitName" << 0 << "   "
                               << "กรุณาป้อนชื่อหน่วยนับให้เรียบร้อยก่อนด้วย." << QString();
    QTest::newRow("rename") << "UnitName" << 3 << "ห่อ" << QString() << "2|ห่อ";
    QTest::newRow("rename to another's name")
        << "UnitName" << 3 << "ชิ้น"
        << "มีรายการของชื่อหน่วยนับ: ชิ้น เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย." << QString();
}

void TestCustomers::groupDialogAddsAndRenames() {
    QFETCH(QString, mode);
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    // The mode is also the name of the text column, so it goes straight into the SQL below; the
    // table and the key column are derived from it.
    const QString table = mode == QLatin1String("UnitName") ? QStringLiteral("tbl_IC_Unit")
                                                            : QStringLiteral("tbl_IC_ProductGroup");
    MainConnection->Execute(QStringLiteral("INSERT INTO tbl_IC_Unit (UnitPK, UnitName) VALUES (7, 'Box')"));
    // All names of the table in one string, compared again after a refusal to show that nothing
    // was added or changed.
    const QString before =
        One(QStringLiteral("SELECT group_concat(%1, ',') FROM %2").arg(mode, table)).toString();
    OpenPicker(QStringLiteral("frmSelectData"), mode, [&](PickerWindow* w) {
        Child<SGGrid>(w, "SGGridData")->SetCurrentRow(row > 0 ? row : 1);
        WhenModal<frmSelectDataDetail>([&](frmSelectDataDetail* d) {
            Box(d, "txtDataName")->setText(name);
            Key(Box(d, "txtDataName"), Qt::Key_F8);
            // After a refusal the dialog is still open and has to be closed by Escape, or the
            // picker would not get control back.
            if (d->isVisible())
                Key(Box(d, "txtDataName"), Qt::Key_Escape);
        });
        Key(Box(w, "txtSearch"), row > 0 ? Qt::Key_F4 : Qt::Key_F3);
        if (!stored.isEmpty()) // the list was reloaded with the saved row
            QVERIFY(Listed(w).contains(stored));
        w->reject();
    });
    if (refusal.isEmpty()) {
        QVERIFY(MessageBox::Records().isEmpty());
        const QStringList parts = stored.split(u'|');
        QCOMPARE(One(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(mode, table,
                              mode == QLatin1String("UnitName") ? QStringLiteral("UnitPK")
                                                                : QStringLiteral("ProductGroupPK")),
                     {parts[0].toInt()})
                     .toString(),
                 parts[1]);
    } else {
        QCOMPARE(Shown(), QStringList{QStringLiteral("รายงานสถานะ: ") + refusal});
        QCOMPARE(One(QStringLiteral("SELECT group_concat(%1, ',') FROM %2").arg(mode, table)).toString(),
                 before);
    }
}

// ---------------------------------------------------------------- goods editor

void TestCustomers::goodsPrices_data() {
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stored"); // "cost/sale"
    // Prices that are empty or negative are stored as 0, not refused. The test formats what it
    // reads back with one decimal, hence 0.0.
    QTest::newRow("empty and negative give 0") << ""
                                               << "-5" << QString() << "0.0/0.0";
    QTest::newRow("separators and one decimal") << "12.5"
                                                << "1,250.00" << QString() << "12.5/1250.0";
    // Both prices are rounded to two decimals before they are compared: 10.004 becomes 10.00 and
    // equals the sale price, while 10.01 in the next case is above 10 and refused.
    QTest::newRow("equal after rounding") << "10.004"
                                          << "10.00" << QString() << "10.0/10.0";
    QTest::newRow("cost above sale") << "10.01"
                                     << "10"
                                     << "รายงานสถานะ': ราคาทุนจะมากกว่าราคาขายไม่ได้ กรุณาแก้ไขให้ถูกต้องด้วย."
                                     << QString();
    // Text that is no number is refused, not read as 0, and the message says which of the two
    // prices is meant. A number that is too large is treated the same way.
    QTest::newRow("lone point") << "."
                                << "5"
                                << "รายงานสถานะ: กรุณาป้อนราคาต่อหน่วยให้ถูกต้องด้วย." << QString();
    QTest::newRow("pasted letters") << "1"
                                    << "12baht"
                                    << "รายงานสถานะ: กรุณาป้อนราคาขายให้ถูกต้องด้วย." << QString();
    QTest::newRow("out of range") << "1"
                                  << "99999999999999999999"
                                  << "รายงานสถานะ: กรุณาป้อนราคาขายให้ถูกต้องด้วย." << QString();
}

// The goods editor as a clerk uses it: Enter walks the fields in their order, keys typed right
// after a move replace the whole text of the box moved to (also a price box reached by a click),
// and what is typed while a check box or button has the focus goes into no box.
void TestCustomers::goodsEditorAtClerkSpeed() {
    AddNewMode = false;
    EditProductPK = 1;
    frmProductDetail d;
    d.show();
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Asks the application for the focus, not the dialog, so the test sees where real typing would
    // go; this needs the active window waited for above.
    auto focusName = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    // With a null widget Qt Test sends each key to the widget that has the focus. toLatin1()
    // limits this helper to Latin-1 text.
    auto type = [](const QString& keys) {
        for (const QChar c : keys)
            QTest::keyClick(static_cast<QWidget*>(nullptr), c.toLatin1());
    };
    QCOMPARE(focusName(), QStringLiteral("txtProductID"));
    // The automatic-code box is off in edit mode: Enter skips it.
    QStringList walked;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        walked << focusName();
    }
    QCOMPARE(walked, (QStringList{"txtProductName", "txtDescription", "cmdProductGroup"}));
    // Taken while the group button has the focus; the keys typed there and on the unit button must
    // leave all five boxes as they were.
    const QStringList before{Box(&d, "txtProductID")->text(), Box(&d, "txtProductName")->text(),
                             Box(&d, "txtDescription")->text(), Box(&d, "txtPriceUnit")->text(),
                             Box(&d, "txtPriceCash")->text()};
    type(QStringLiteral("xyz9"));
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Down);
    QCOMPARE(focusName(), QStringLiteral("cmdUnit"));
    type(QStringLiteral("7"));
    QCOMPARE((QStringList{Box(&d, "txtProductID")->text(), Box(&d, "txtProductName")->text(),
                          Box(&d, "txtDescription")->text(), Box(&d, "txtPriceUnit")->text(),
                          Box(&d, "txtPriceCash")->text()}),
             before);
    // Down to the cost box, then digits at once: they replace what it showed.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Down);
    QCOMPARE(focusName(), QStringLiteral("txtPriceUnit"));
    // Typed without selecting anything first: the box already held the loaded cost, so a plain
    // caret would mix the old and new digits instead of giving 12.
    type(QStringLiteral("12"));
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("txtPriceCash"));
    type(QStringLiteral("15"));
    QCOMPARE(Box(&d, "txtPriceUnit")->text(), QStringLiteral("12"));
    QCOMPARE(Box(&d, "txtPriceCash")->text(), QStringLiteral("15"));
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("txtMemo"));
    // A click into a price box selects its text as well: "9" replaces "12".
    QLineEdit* cost = Box(&d, "txtPriceUnit");
    // The click lands near the left edge, at the start of the text, so without the selection
    // typing 9 would give 912.
    QTest::mouseClick(cost, Qt::LeftButton, {}, QPoint(2, cost->height() / 2));
    QCOMPARE(focusName(), QStringLiteral("txtPriceUnit"));
    type(QStringLiteral("9"));
    QCOMPARE(cost->text(), QStringLiteral("9"));
    // Lets pending events run, so a selection or refresh that comes late would show up in the
    // second check.
    QTest::qWait(0);
    QCOMPARE(cost->text(), QStringLiteral("9"));
    // In add mode the focus goes from the code to the automatic-code box: an Enter there, and
    // what is typed there, open nothing and go into no box; Down goes on to the name.
    AddNewMode = true;
    frmProductDetail a;
    a.show();
    a.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&a));
    type(QStringLiteral("P1"));
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("chkAutoCode"));
    type(QStringLiteral("Pen"));
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("chkAutoCode"));
    // The dialog itself may be the active modal widget; another one would mean that Enter had
    // opened a picker or a message.
    QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == &a);
    QCOMPARE(Box(&a, "txtProductID")->text(), QStringLiteral("P1"));
    QCOMPARE(Box(&a, "txtProductName")->text(), QString());
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Down);
    QCOMPARE(focusName(), QStringLiteral("txtProductName"));
    type(QStringLiteral("Pen"));
    QCOMPARE(Box(&a, "txtProductName")->text(), QStringLiteral("Pen"));
}

void TestCustomers::goodsPrices() {
    QFETCH(QString, cost);
    QFETCH(QString, sale);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    AddNewMode = true;
    frmProductDetail d;
    d.show();
    Box(&d, "txtProductID")->setText(QStringLiteral("P1"));
    Box(&d, "txtProductName")->setText(QStringLiteral("Pen"));
    Box(&d, "txtPriceUnit")->setText(cost);
    Box(&d, "txtPriceCash")->setText(sale);
    Key(Box(&d, "txtProductName"), Qt::Key_F8);
    if (refusal.isEmpty()) {
        QVERIFY2(MessageBox::Records().isEmpty(), qPrintable(Shown().join(u'\n')));
        // The new goods has key 4. Group and unit were not chosen, so both are stored as 0.
        Recordset rs =
            MainConnection->Query(QStringLiteral("SELECT * FROM tbl_IC_Product WHERE ProductPK = 4"));
        QCOMPARE(QString::number(rs.Double(QStringLiteral("PriceUnit")), 'f', 1) + u'/' +
                     QString::number(rs.Double(QStringLiteral("PriceCash")), 'f', 1),
                 stored);
        QCOMPARE(rs.Int(QStringLiteral("ProductGroupFK")), qint64(0));
        QCOMPARE(rs.Int(QStringLiteral("UnitFK")), qint64(0));
    } else {
        QCOMPARE(Shown(), QStringList{refusal});
        // The search text includes the words asking for input, since the message about cost above
        // sale also names the sale price but puts the focus in the cost box.
        QCOMPARE(d.focusWidget(), refusal.contains(QStringLiteral("กรุณาป้อนราคาขาย"))
                                      ? Box(&d, "txtPriceCash")
                                      : Box(&d, "txtPriceUnit"));
        QCOMPARE(One(QStringLiteral("SELECT COUNT(*) FROM tbl_IC_Product")).toInt(), 4);
    }
}

void TestCustomers::goodsDuplicateCode_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("saves");
    QTest::newRow("unchanged") << "A1" << true;
    QTest::newRow("blanks around own code") << " A1 " << true;
    QTest::newRow("own code in other case") << "a1" << true;
    // b2 collides with B2 of goods 2: codes are compared without regard to case.
    QTest::newRow("another's code") << "b2" << false;
}

void TestCustomers::goodsDuplicateCode() {
    QFETCH(QString, code);
    QFETCH(bool, saves);
    AddNewMode = false;
    EditProductPK = 1;
    frmProductDetail d;
    QCOMPARE(Box(&d, "txtPriceCash")->text(), QStringLiteral("2.00"));
    Box(&d, "txtProductID")->setText(code);
    d.cmdSave_Click();
    QCOMPARE(DataSaved, saves);
    if (saves) {
        // Reads the memo too: saving must keep its line break although the test does not touch it.
        QCOMPARE(
            One(QStringLiteral("SELECT ProductID || '|' || Memo FROM tbl_IC_Product WHERE ProductPK = 1"))
                .toString(),
            code.trimmed() + QStringLiteral("|line 1\nline 2"));
    } else {
        QCOMPARE(Shown(),
                 QStringList{QStringLiteral("รายงานสถานะ: มีรหัสสินค้า: b2 เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย.")});
    }
}

void TestCustomers::goodsCopyAndGroupPick() {
    // Prefix P, a minus, no year and length 0 give P-00004 for the next key 4, in the same way as
    // the customer code.
    MainConnection->Execute(QStringLiteral("UPDATE tbl_SM_System SET ProductPrefix = 'P', ProductMinus = 1, "
                                           "ProductYear = 0, ProductLength = 0"));
    AddNewMode = false;
    EditProductPK = 2;
    frmProductDetail d;
    // The dialog is not shown in this test, so isVisible() would be false; isVisibleTo() tells
    // whether the button would show with it.
    QVERIFY(Child<QPushButton>(&d, "cmdCopy")->isVisibleTo(&d));
    QCOMPARE(Box(&d, "txtPriceCash")->text(), QStringLiteral("1,234.50"));

    // The group picker closed without a choice leaves the group; a choice sets it.
    WhenModal<PickerWindow>([](PickerWindow* w) { Key(Box(w, "txtSearch"), Qt::Key_Escape); });
    Child<QPushButton>(&d, "cmdProductGroup")->click();
    QCOMPARE(Box(&d, "txtProductGroup")->text(), QStringLiteral("อุปกรณ์ส่งไปรษณีย์"));
    WhenModal<PickerWindow>([](PickerWindow* w) {
        // Row 4 is group key 3, the value expected in the saved copy.
        Child<SGGrid>(w, "SGGridData")->SetCurrentRow(4);
        Key(Box(w, "txtSearch"), Qt::Key_F9);
    });
    Child<QPushButton>(&d, "cmdProductGroup")->click();
    QCOMPARE(Box(&d, "txtProductGroup")->text(), QStringLiteral("บัตรเติมเงิน"));

    MessageBox::SetNextAnswer(MsgAnswer::Ok);
    Child<QPushButton>(&d, "cmdCopy")->click();
    QCOMPARE(d.windowTitle(), QStringLiteral("เพิ่มข้อมูลสินค้าใหม่"));
    // The copy turns the form into an add and clears the code, so a save before a new code is
    // given must be refused.
    QVERIFY(Box(&d, "txtProductID")->text().isEmpty());
    d.cmdSave_Click();
    QCOMPARE(Shown().last(), QStringLiteral("รายงานสถานะ: กรุณาป้อนรหัสสินค้าให้เรียบร้อยก่อนด้วย."));
    Child<QCheckBox>(&d, "chkAutoCode")->setChecked(true);
    QCOMPARE(Box(&d, "txtProductID")->text(), QStringLiteral("P-00004"));
    // The copy is written as a new row with key 4 and with the group picked on the form; row 2
    // keeps group 1, since the pick was never saved to it.
    d.cmdSave_Click();
    QVERIFY(DataSaved);
    QCOMPARE(One(QStringLiteral(
                     "SELECT ProductID || '|' || ProductName || '|' || ProductGroupFK || '|' || UnitFK || "
                     "'|' || PriceCash || '|' || Memo FROM tbl_IC_Product WHERE ProductPK = 4"))
                 .toString(),
             QStringLiteral("P-00004|กล่อง|3|3|1234.5|line 1\nline 2"));
    // The copied row stays as it was.
    QCOMPARE(One(QStringLiteral(
                     "SELECT ProductID || '|' || ProductGroupFK FROM tbl_IC_Product WHERE ProductPK = 2"))
                 .toString(),
             QStringLiteral("B2|1"));
}

void TestCustomers::goodsMemoKeepsEnterAndF8Saves() {
    AddNewMode = false;
    EditProductPK = 1;
    frmProductDetail d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto* memo = Child<QPlainTextEdit>(&d, "txtMemo");
    memo->setFocus();
    // The caret goes to the end first, or the new line would be put before the old text.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("line 3"));
    QCOMPARE(d.focusWidget(), memo);
    // Enter belongs to the text here and does not move the focus, so the save has to work by F8
    // from inside the memo.
    QTest::keyClick(memo, Qt::Key_F8);
    QVERIFY(DataSaved);
    QCOMPARE(One(QStringLiteral("SELECT Memo FROM tbl_IC_Product WHERE ProductPK = 1")).toString(),
             QStringLiteral("line 1\nline 2\nline 3"));
}

void TestCustomers::goodsDanglingGroupAndUnitKept() {
    AddNewMode = false;
    EditProductPK = 3; // unit 99 names no row
    // Neither group 77 nor unit 99 has a row. The goods editor writes both back as loaded, where
    // the customer editor turns a missing province into 0.
    MainConnection->Execute(
        QStringLiteral("UPDATE tbl_IC_Product SET ProductGroupFK = 77 WHERE ProductPK = 3"));
    frmProductDetail d;
    QVERIFY(!d.LoadFailed());
    QVERIFY(Box(&d, "txtUnitName")->text().isEmpty());
    Box(&d, "txtProductName")->setText(QStringLiteral("renamed"));
    d.cmdSave_Click();
    QCOMPARE(
        One(QStringLiteral("SELECT ProductGroupFK || '|' || UnitFK || '|' || ProductName || '|' || PriceUnit "
                           "FROM tbl_IC_Product WHERE ProductPK = 3"))
            .toString(),
        QStringLiteral("77|99|renamed|1.0"));
    // A key that names no row: the warning, nothing opened and nothing written.
    EditProductPK = 50;
    QCOMPARE(FormRegistry::ShowModalForm(QStringLiteral("frmProductDetail")), int(QDialog::Rejected));
    QCOMPARE(Shown(), QStringList{QStringLiteral("รายงานสถานะ: ไม่พบข้อมูลที่คุณต้องการค้นหา.")});
}

QTEST_MAIN(TestCustomers)
#include "tst_customers.moc"
