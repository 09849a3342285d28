/*
 * Drives the customer and goods list windows through their commands, search boxes and keys, then
 * checks the grid, the message boxes and the database. init() builds and seeds a new fixture
 * database for each test, Open() brings up a window through FormRegistry, and Rows(), Checked()
 * and Shown() read back the result. Reactions to dialogs are queued with WhenModal, MessageBox or
 * FileDialog before the command that opens them. The payment window is a plain widget that
 * publishes the keys in g_heldCustomer and g_heldProducts, so these must be set before it is
 * created.
 */
#include "FixtureDb.h"
#include "WindowTest.h"

#include "customers/RegisterCustomersForms.h"
#include "customers/frmCustomerDetail.h"
#include "customers/frmCustomerMain.h"
#include "customers/frmProductDetail.h"
#include "customers/frmProductMain.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Shell.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Flattens the recorded message boxes to "title: text" in the order shown, so one comparison
// checks the wording, the order and that no extra box appeared.
QStringList Shown() {
    QStringList t;
    for (const MessageBox::Record& r : MessageBox::Records())
        t << r.title + QStringLiteral(": ") + r.text;
    return t;
}

// Gives each row as "key|text", for example "2|C1". Grid rows and columns count from 1, column 1
// holds the key and column 2 the code in both lists; pass 3 for the goods name.
QStringList Rows(ListWindow* w, int col = 2) {
    QStringList rows;
    for (int r = 1; r <= w->Grid()->RowCount(); ++r)
        rows << w->Grid()->CellText(1, r) + u'|' + w->Grid()->CellText(col, r);
    return rows;
}

// The check marks are read after aboutToShow has been emitted, as opening the menu would do, so a
// window that sets them at that moment is up to date. An id that no action carries gives false,
// the same as an unchecked view.
bool Checked(ListWindow* w, int viewId) {
    QMenu* views = w->Popup(frmCustomerMain::ID_VIEWS);
    emit views->aboutToShow();
    for (QAction* a : views->actions())
        if (a->data().toInt() == viewId)
            return a->isChecked();
    return false;
}

// What a stand-in counter window holds, published as the real one does.
int g_heldCustomer = -1;
QVariantList g_heldProducts;

} // namespace

class TestCustomerLists : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    QVariant One(const QString& sql) { return MainConnection->Scalar(sql); }
    // Gives null when the registry returns no window or one of another class; the first test
    // checks this, the others use the result directly.
    template <class T> T* Open(const char* name) {
        return qobject_cast<T*>(FormRegistry::ShowChild(QString::fromLatin1(name)));
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup() { ResetSeams(); }

    void customerListOpensEmptyAndListsAllButWalkIn();
    void customerSearchBeforeAViewLoadsTheList();
    void customerSavedAddLoadsTheList();
    void deleteRefusesWhatIsUsed_data();
    void deleteRefusesWhatIsUsed();
    void failedDeleteKeepsTheRow();
    void goodsViewsAndSearch();
    void goodsEditReloadsOnTheSameRow();
    void exportWritesAWorkbookAndOpensIt();
};

void TestCustomerLists::initTestCase() {
    RegisterCustomersForms();
    FormRegistry::Register(QStringLiteral("frmPaymentMain"), [] {
        auto* w = new QWidget;
        w->setProperty("HeldCustomerPK", g_heldCustomer);
        w->setProperty("HeldProductPKs", g_heldProducts);
        return w;
    });
}

void TestCustomerLists::init() {
    ResetSeams();
    // Qt Test calls init() for every data row too, so the held keys go back to none each time;
    // otherwise a key held in one row would block the deletion in a later one.
    g_heldCustomer = -1;
    g_heldProducts.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    MainConnection = std::make_unique<Connection>();
    MainConnection->Open(CreateFixtureDatabase(m_dir->path()));
    // Customer 3 points at province 900, which has no row, so the list must leave it out. Customer
    // 4 is the one with a payment, so it must not be deletable.
    MainConnection->Execute(QStringLiteral("INSERT INTO tbl_AR_Customer (CustomerPK, CustomerID, "
                                           "CustomerName, Address, ProvinceFK, Telephone) VALUES "
                                           "(1, 'C2', 'ร้านok', 'ถนนสุขุมวิท', 1, '02'), (2, 'C1', 'นายab', '', "
                                           "2, ''), (3, 'C3', 'หาย', '', 900, ''),"
                                           "(4, 'C4', 'ใช้อยู่', '', 1, '')"));
    // Goods 4 names group 50, which has no row, and goods 5 is the one sold in payment 1. Goods 1
    // and 3 share group 2, which the group view and the search by group name rely on.
    MainConnection->Execute(QStringLiteral(
        "INSERT INTO tbl_SV_Payment (PaymentPK, PaymentID, CustomerFK, DatePayment) VALUES (1, 'R1', 4, "
        "'2026-12-26');"
        "INSERT INTO tbl_IC_Product (ProductPK, ProductID, ProductName, ProductGroupFK, UnitFK, PriceUnit, "
        "PriceCash) "
        "VALUES (1, 'G1', 'ปากกา', 2, 1, 5, 10), (2, 'G2', 'กล่อง', 1, 1, 1000, 1234.5), (3, 'G3', 'กระดาษ', "
        "2, 1, 1, 2),"
        "(4, 'G4', 'ไร้กลุ่ม', 50, 1, 1, 2), (5, 'G5', 'ขายแล้ว', 1, 1, 1, 2);"
        "INSERT INTO tbl_SV_Product (PaymentPK, ItemNo, CustomerFK, GroupFK, ProductFK, PriceCash, Quantity, "
        "TotalAmount, PriceUnit) VALUES (1, 1, 4, 4, 5, 2, 1, 2, 1)"));
}

void TestCustomerLists::customerListOpensEmptyAndListsAllButWalkIn() {
    auto* w = Open<frmCustomerMain>("frmCustomerMain");
    QVERIFY(w);
    QCOMPARE(w->Grid()->objectName(), QStringLiteral("SGGridCustomer"));
    QCOMPARE(w->Grid()->RowCount(), 0);
    QCOMPARE(w->CountLabel()->text(), QStringLiteral("[จำนวน : 0 รายการ.]"));
    QVERIFY(!Checked(w, frmCustomerMain::ID_VIEW_LIST));
    w->Execute(frmCustomerMain::ID_VIEW_LIST);
    // Code order; the walk-in row and the customer whose province row is missing are left out.
    QCOMPARE(Rows(w), (QStringList{QStringLiteral("2|C1"), QStringLiteral("1|C2"), QStringLiteral("4|C4")}));
    QCOMPARE(w->Grid()->CellText(6, 1), QStringLiteral("กรุงเทพมหานคร"));
    QCOMPARE(w->CountLabel()->text(), QStringLiteral("[จำนวน : 3 รายการ.]"));
    QVERIFY(Checked(w, frmCustomerMain::ID_VIEW_LIST));
    // Esc does nothing here.
    QTest::keyClick(w->Grid()->View(), Qt::Key_Escape);
    QVERIFY(FormRegistry::Loaded(QStringLiteral("frmCustomerMain")));
}

void TestCustomerLists::customerSearchBeforeAViewLoadsTheList() {
    auto* w = Open<frmCustomerMain>("frmCustomerMain");
    // The quote, the percent sign and the outer blanks are stripped, so "  o'k% " becomes "ok", is
    // written back to the box, and matches the name of customer 1 alone.
    w->SearchBox()->setText(QStringLiteral("  o'k% "));
    QTest::keyClick(w->SearchBox(), Qt::Key_Return);
    QCOMPARE(w->SearchBox()->text(), QStringLiteral("ok"));
    QCOMPARE(Rows(w), QStringList{QStringLiteral("1|C2")});
    QCOMPARE(w->CurrentViewId(), int(frmCustomerMain::ID_VIEW_LIST));
    // Province names and addresses are searched too.
    w->SearchBox()->setText(QStringLiteral("สุขุม"));
    w->SearchData();
    QCOMPARE(Rows(w), QStringList{QStringLiteral("1|C2")});
    // Enter on the search button searches too.
    w->SearchBox()->setText(QStringLiteral("นายab"));
    QTest::keyClick(w->findChild<QWidget*>(QStringLiteral("cmdSearch")), Qt::Key_Return);
    QCOMPARE(Rows(w), QStringList{QStringLiteral("2|C1")});
    // Cleaned, this text is empty, and an empty search is ignored: the result of the previous
    // search stays listed instead of all customers.
    w->SearchBox()->setText(QStringLiteral(" ' % "));
    w->SearchData();
    QCOMPARE(Rows(w), QStringList{QStringLiteral("2|C1")});
}

void TestCustomerLists::customerSavedAddLoadsTheList() {
    auto* w = Open<frmCustomerMain>("frmCustomerMain");
    WhenModal<frmCustomerDetail>([](frmCustomerDetail* d) { d->reject(); });
    QTest::keyClick(w->SearchBox(), Qt::Key_F3);
    QCOMPARE(w->Grid()->RowCount(), 0); // nothing saved, nothing loaded
    w->SearchBox()->setText(QStringLiteral("typed"));
    QApplication::processEvents(); // the window's mark of the key just handled is cleared
    WhenModal<frmCustomerDetail>([](frmCustomerDetail* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtCustomerID"))->setText(QStringLiteral("C0"));
        d->findChild<QLineEdit*>(QStringLiteral("txtCustomerName"))->setText(QStringLiteral("ใหม่"));
        d->cmdSave_Click();
    });
    QTest::keyClick(w->SearchBox(), Qt::Key_F3);
    // Code C0 sorts before C1, so the new customer must come first in the reloaded list; its key
    // is 5, the next after 4.
    QCOMPARE(Rows(w).value(0), QStringLiteral("5|C0"));
    QVERIFY(w->SearchBox()->text().isEmpty());
    QVERIFY(!DataSaved);
    QVERIFY(!AddNewMode);
}

// Rows are grid rows, not keys. Customers in rows 1 to 3 have keys 2, 1 and 4; goods in rows 1 to
// 4 have keys 3, 2, 5 and 1. Row 3 is therefore the used record in both lists, and row 1 is an
// unused one that the counter or a cancelled question has to protect.
void TestCustomerLists::deleteRefusesWhatIsUsed_data() {
    QTest::addColumn<bool>("goods");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("held");    // the stand-in counter holds the row's key
    QTest::addColumn<bool>("confirm"); // the answer to the question
    QTest::addColumn<bool>("deleted");
    // Customers in code order C1, C2, C4; goods in name order.
    QTest::newRow("customer with a transaction") << false << 3 << false << true << false;
    QTest::newRow("customer held by the counter") << false << 1 << true << true << false;
    QTest::newRow("customer, cancelled") << false << 1 << false << false << false;
    QTest::newRow("customer deleted") << false << 1 << false << true << true;
    QTest::newRow("goods sold") << true << 3 << false << true << false;
    QTest::newRow("goods held by the counter") << true << 1 << true << true << false;
    QTest::newRow("goods deleted") << true << 1 << false << true << true;
}

void TestCustomerLists::deleteRefusesWhatIsUsed() {
    QFETCH(bool, goods);
    QFETCH(int, row);
    QFETCH(bool, held);
    QFETCH(bool, confirm);
    QFETCH(bool, deleted);
    ListWindow* w = goods ? static_cast<ListWindow*>(Open<frmProductMain>("frmProductMain"))
                          : static_cast<ListWindow*>(Open<frmCustomerMain>("frmCustomerMain"));
    // The same id is sent to both windows, so the two classes must keep one number for the plain
    // list.
    w->Execute(frmCustomerMain::ID_VIEW_LIST);
    w->Grid()->SetCurrentRow(row);
    const int key = w->Grid()->CellText(1, row).toInt();
    const QString code = w->Grid()->CellText(2, row);
    if (held) {
        // The key is put second, after an unrelated 7, so a check of the first entry alone would
        // not find it.
        g_heldProducts = {7, key};
        g_heldCustomer = key;
    }
    // Creates the counter window after the globals are set, since its factory copies them into
    // properties at that moment.
    FormRegistry::Instance(QStringLiteral("frmPaymentMain"));
    const QString table = goods ? QStringLiteral("tbl_IC_Product") : QStringLiteral("tbl_AR_Customer");
    const QString keyColumn = goods ? QStringLiteral("ProductPK") : QStringLiteral("CustomerPK");
    const int before = w->Grid()->RowCount();
    // The answer is queued also where a refusal is expected; the single record checked below shows
    // that no question was asked then.
    MessageBox::SetNextAnswer(confirm ? MsgAnswer::Ok : MsgAnswer::Cancel);
    QTest::keyClick(w->Grid()->View(), Qt::Key_F5);

    // Keys 5 and 4 are the seeded goods and customer with a sale. A held row is refused with the
    // same text, although the database has no sale for it.
    const bool used = !held && ((goods && key == 5) || (!goods && key == 4));
    if (used || held) {
        QCOMPARE(Shown(), QStringList{QStringLiteral("รายงานความผิดพลาด: ไม่สามารถทำการลบข้อมูลรายการนี้ได้ "
                                                     "เนื่องจากยังมีข้อมูลการใช้บริการอยู่.")});
        QCOMPARE(MessageBox::Records().first().icon, MsgIcon::Warning);
    } else {
        const QString question = (goods ? QStringLiteral("คุณแน่ใจว่าต้องการลบข้อมูลสินค้า: ")
                                        : QStringLiteral("คุณแน่ใจว่าต้องการลบข้อมูลลูกค้า: ")) +
                                 code + QStringLiteral(" นี้?");
        QCOMPARE(Shown().first(), QStringLiteral("ยืนยันการลบข้อมูล: ") + question);
        QCOMPARE(MessageBox::Records().first().answer, confirm ? MsgAnswer::Ok : MsgAnswer::Cancel);
    }
    const int left =
        MainConnection
            ->Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, keyColumn), {key})
            .toInt();
    QCOMPARE(left, deleted ? 0 : 1);
    if (deleted) {
        QCOMPARE(Shown().last(), QStringLiteral("รายงานสถานะ: ลบข้อมูลออกจากระบบเรียบร้อยแล้ว."));
        QCOMPARE(w->Grid()->RowCount(), before - 1);
    } else {
        QCOMPARE(w->Grid()->RowCount(), before);
    }
}

void TestCustomerLists::failedDeleteKeepsTheRow() {
    // The trigger makes SQLite fail the DELETE itself. Row 1 is C1, which has no payment, so the
    // command passes the usage check and reaches the database.
    MainConnection->Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON tbl_AR_Customer "
                                           "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    auto* w = Open<frmCustomerMain>("frmCustomerMain");
    w->Execute(frmCustomerMain::ID_VIEW_LIST);
    w->Grid()->SetCurrentRow(1);
    MessageBox::SetNextAnswer(MsgAnswer::Ok);
    w->Execute(frmCustomerMain::ID_DELETE);
    QCOMPARE(MessageBox::Records().size(), 2); // the question, then the error box
    QVERIFY(MessageBox::Records().last().text.startsWith(QStringLiteral("Error : ")));
    QCOMPARE(One(QStringLiteral("SELECT COUNT(*) FROM tbl_AR_Customer")).toInt(), 5);
    QCOMPARE(w->Grid()->RowCount(), 3);
}

void TestCustomerLists::goodsViewsAndSearch() {
    auto* w = Open<frmProductMain>("frmProductMain");
    QCOMPARE(w->Grid()->objectName(), QStringLiteral("SGGridProduct"));
    QCOMPARE(w->Grid()->RowCount(), 0);
    // F4 and F5 on the empty list do nothing.
    QTest::keyClick(w->Grid()->View(), Qt::Key_F4);
    QTest::keyClick(w->Grid()->View(), Qt::Key_F5);
    QVERIFY(MessageBox::Records().isEmpty());

    // A search before a view shows the plain list, filtered; the box is emptied.
    w->SearchBox()->setText(QStringLiteral("'เครื่อง%"));
    w->SearchData();
    QVERIFY(w->SearchBox()->text().isEmpty());
    QCOMPARE(w->CurrentViewId(), int(frmProductMain::ID_VIEW_LIST));
    QCOMPARE(Rows(w, 3), (QStringList{QStringLiteral("3|กระดาษ"), QStringLiteral("1|ปากกา")}));

    // The plain list in Thai name order; goods without a group row are in no view.
    w->Execute(frmProductMain::ID_VIEW_LIST);
    QCOMPARE(Rows(w, 3), (QStringList{QStringLiteral("3|กระดาษ"), QStringLiteral("2|กล่อง"),
                                      QStringLiteral("5|ขายแล้ว"), QStringLiteral("1|ปากกา")}));
    QCOMPARE(w->Grid()->CellText(6, 2), QStringLiteral("1,234.50"));
    QCOMPARE(w->Grid()->CellText(5, 2), QStringLiteral("1,000.00"));

    w->Execute(frmProductMain::ID_VIEW_GROUPS);
    // Groups follow the order of their names, not their keys: group 2 comes before group 1. The
    // headings already carry the name, so its column is hidden, and they take no row number: the
    // rows still count four.
    QCOMPARE(w->Grid()->GroupHeadingTexts(),
             (QStringList{QStringLiteral("กลุ่ม เครื่องเขียน"), QStringLiteral("กลุ่ม อุปกรณ์ส่งไปรษณีย์")}));
    QVERIFY(w->Grid()->IsColumnHidden(w->Grid()->ColumnIndex(QStringLiteral("ProductGroupName"))));
    QCOMPARE(Rows(w, 3), (QStringList{QStringLiteral("3|กระดาษ"), QStringLiteral("1|ปากกา"),
                                      QStringLiteral("2|กล่อง"), QStringLiteral("5|ขายแล้ว")}));
    QVERIFY(Checked(w, frmProductMain::ID_VIEW_GROUPS));
    QVERIFY(!Checked(w, frmProductMain::ID_VIEW_LIST));
}

void TestCustomerLists::goodsEditReloadsOnTheSameRow() {
    auto* w = Open<frmProductMain>("frmProductMain");
    w->Execute(frmProductMain::ID_VIEW_LIST);
    w->Grid()->SetCurrentRow(2); // กล่อง
    WhenModal<frmProductDetail>([](frmProductDetail* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtProductName"))->setText(QStringLiteral("อัลบั้ม"));
        d->cmdSave_Click();
    });
    QTest::keyClick(w->Grid()->View(), Qt::Key_Return);
    QCOMPARE(EditProductPK, 2);
    QCOMPARE(One(QStringLiteral("SELECT ProductName FROM tbl_IC_Product WHERE ProductPK = 2")).toString(),
             QStringLiteral("อัลบั้ม"));
    // The new name sorts last, so the record moves from row 2 to row 4. The current row stays
    // number 2, which now is goods 5: the position is kept, not the record.
    QCOMPARE(Rows(w, 3).last(), QStringLiteral("2|อัลบั้ม"));
    QCOMPARE(w->Grid()->CurrentRow(), 2);
    QVERIFY(!DataSaved);
}

void TestCustomerLists::exportWritesAWorkbookAndOpensIt() {
    auto* w = Open<frmCustomerMain>("frmCustomerMain");
    w->Execute(frmCustomerMain::ID_VIEW_LIST);
    // The name is given without an extension; the export must add .xlsx, and the file that is
    // opened must be the one that was written.
    const QString typed = m_dir->filePath(QStringLiteral("ลูกค้า"));
    FileDialog::SetNextFileName(typed);
    w->Execute(frmCustomerMain::ID_EXPORT);
    QCOMPARE(FileDialog::Records().first().filter, QStringLiteral("Microsoft Excel (*.xlsx)"));
    QVERIFY(QFileInfo(typed + QStringLiteral(".xlsx")).size() > 0);
    QCOMPARE(Shell::OpenedFiles(), QStringList{typed + QStringLiteral(".xlsx")});
}

QTEST_MAIN(TestCustomerLists)
#include "tst_customer_lists.moc"
