/*
 * Runs DetailDialog through a small subclass and checks what ends up on screen, in the message log
 * and in the database. The globals AddNewMode and PickedPK choose the mode and row, and they must
 * be set before a dialog is built because its constructor already loads. A test then types keys or
 * calls the save handler, and reads back DataSaved, the recorded message boxes and the rows of
 * tbl_Thing. A fresh database, a fixed clock and a known user are set up before each test, so keys
 * and stamps can be compared with literal values.
 */
#include "WindowTest.h"

#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ThaiDate.h"
#include "shell/common/frmStatus.h"
#include "shell/common/modPublicVar.h"
#include "shell/lists/DetailDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// When set, the write fails after its first statement, so a rolled-back save can be seen.
bool g_failSecondWrite = false;

// A dialog over one small table, written as the real dialogs are.
class frmThingDetail : public DetailDialog {
public:
    QLineEdit* txtName = new QLineEdit(this);
    QLineEdit* txtFee = new QLineEdit(this);
    QLineEdit* txtWeight = new QLineEdit(this);
    QComboBox* cmbGroup = new QComboBox(this);
    QPushButton* cmdSave = new QPushButton(QStringLiteral("&บันทึกข้อมูล F8"), this);
    QPushButton* cmdExit = new QPushButton(QStringLiteral("&ปิดหน้าจอ Esc"), this);
    // Shows whether the add-mode hook ran: 1 after opening for a new row, 0 after opening an
    // existing one.
    int setupAddModeRuns = 0;

    // Lets the tests reach the copy step. Cancel returns false and leaves the dialog editing its
    // row; Ok returns true and switches it to add mode with a row key of 0.
    bool Copy() { return ConfirmCopyAsNew(QStringLiteral("คัดลอก?")); }

    // The controls must be complete before Load at the end, because loading fills them. A virtual
    // call made from this constructor body reaches the overrides of this class, but would not
    // reach those of a class derived from it.
    frmThingDetail() {
        txtName->setObjectName(QStringLiteral("txtName"));
        txtFee->setObjectName(QStringLiteral("txtFee"));
        txtWeight->setObjectName(QStringLiteral("txtWeight"));
        cmbGroup->setObjectName(QStringLiteral("cmbGroup"));
        auto* layout = new QVBoxLayout(this);
        // The casts give the braced list one element type; without them the differing pointer
        // types would not compile.
        for (QWidget* w : {static_cast<QWidget*>(txtName), static_cast<QWidget*>(cmbGroup),
                           static_cast<QWidget*>(txtFee), static_cast<QWidget*>(txtWeight),
                           static_cast<QWidget*>(cmdSave), static_cast<QWidget*>(cmdExit)})
            layout->addWidget(w);
        // Qt's default tab order follows construction, which would put the group list after the
        // weight box. The chain places it between name and fee, and the Enter and arrow key tests
        // rely on that.
        setTabOrder(txtName, cmbGroup);
        setTabOrder(cmbGroup, txtFee);
        setTabOrder(txtFee, txtWeight);
        setTabOrder(txtWeight, cmdSave);
        setTabOrder(cmdSave, cmdExit);
        connect(cmdSave, &QPushButton::clicked, this, &DetailDialog::cmdSave_Click);
        connect(cmdExit, &QPushButton::clicked, this, &DetailDialog::cmdExit_Click);
        // Seven characters limits what is typed, not what is loaded; row 7 holds an
        // eight-character name to prove it.
        SetupTextBox(txtName, 7);
        // Up and Down are left out because the list itself uses them to change the choice.
        SetMoves(cmbGroup, EnterNext | RightNext | LeftPrevious);
        // A money box accepts one decimal point, a whole-number box none.
        SetupNumberBox(txtFee, NumberBox::Money, 10, true);
        SetupNumberBox(txtWeight, NumberBox::Whole, 6, true);
        EnableHelpKey(MsgIcon::Information);
        SetDesignSize(4500, 3000);
        SetFirstFocus(txtName);
        Load();
    }

protected:
    // The starting "0" matters to the tests: digits typed into the untouched weight box are added
    // after it.
    void SetupScreen() override {
        txtName->clear();
        txtFee->setText(QStringLiteral("0"));
        txtWeight->setText(QStringLiteral("0"));
    }
    // The sort by key fixes the positions, so keys 1 to 4 sit at indexes 0 to 3. Tests that pick
    // by index depend on this.
    void FillChoiceLists() override {
        FillChoiceList(cmbGroup, QStringLiteral("SELECT GroupPK, GroupName FROM tbl_Group ORDER BY GroupPK"));
    }
    void SetupAddMode() override {
        ++setupAddModeRuns;
        setWindowTitle(QStringLiteral("เพิ่มข้อมูลใหม่"));
    }
    int KeyToEdit() override { return PickedPK; }
    // Returns false when the key has no row, which the dialog turns into a message and a failed
    // load. The group list must already be filled, since the stored key is looked up among its
    // items. Weight has no column in the table, so its box is not touched here.
    bool RecordToScreen(int key) override {
        Recordset rs = MainConnection->Query(
            QStringLiteral("SELECT ThingName, Fee, GroupFK FROM tbl_Thing WHERE ThingPK = ?"), {key});
        if (rs.Eof())
            return false;
        txtName->setText(rs.Text(QStringLiteral("ThingName")));
        txtFee->setText(Currency::FromDouble(rs.Double(QStringLiteral("Fee"))).FormatPlain());
        SelectChoiceKey(cmbGroup, int(rs.Int(QStringLiteral("GroupFK"))));
        ShowRecordCaption(rs.Text(QStringLiteral("ThingName")));
        return true;
    }
    // Tests the name trimmed in the same way as SaveData stores it, so a name of spaces cannot get
    // through. Refuse shows the message, moves the focus to the given box and yields the false
    // that stops the save.
    bool CheckData() override {
        if (TrimSpaces(txtName->text()).isEmpty())
            return Refuse(QStringLiteral("กรุณาป้อนชื่อ"), txtName);
        return true;
    }
    // With rows 1, 2 and 7 in the table the next key is 8; gaps are not filled.
    int SetupNewData(Connection& c) override {
        return int(c.NextKey(QStringLiteral("tbl_Thing"), QStringLiteral("ThingPK")));
    }
    // Stores the text as the user left it, so it has to cope with unfinished input: a fee of "12."
    // is read as 12.0. The group is saved as its key, not as its position or name.
    void SaveData(Connection& c) override {
        FieldValues f{{QStringLiteral("ThingName"), TrimSpaces(txtName->text())},
                      {QStringLiteral("Fee"), CheckNull(txtFee->text()).Rounded().ToDouble()},
                      {QStringLiteral("GroupFK"), ChoiceKey(cmbGroup)}};
        // An insert must carry its own key as a field, while an update uses the key to find the
        // row. The insert stamps fill both the added and the modified columns; the change stamps
        // leave DateAdded and AddedByFK as they were.
        if (IsAddMode()) {
            f.prepend({QStringLiteral("ThingPK"), RowKey()});
            c.Insert(QStringLiteral("tbl_Thing"), f + InsertStamps(true));
        } else {
            c.Update(QStringLiteral("tbl_Thing"), QStringLiteral("ThingPK"), RowKey(),
                     f + ChangeStamps(true));
        }
        // Placed after both branches, so that an insert or an update has already run when the
        // unknown column raises the error.
        if (g_failSecondWrite)
            c.Execute(QStringLiteral("UPDATE tbl_Thing SET NoSuchColumn = 1"));
    }
};

// Joins title and text, in the order shown, so comparing with one list checks the number of
// messages as well as their wording.
QStringList Texts() {
    QStringList t;
    for (const MessageBox::Record& r : MessageBox::Records())
        t << r.title + QStringLiteral(": ") + r.text;
    return t;
}

} // namespace

// Qt Test calls init and cleanup around each test function, and around each data row of those that
// have a _data partner. The temporary directory lasts as long as the test object, so the databases
// of one run share it.
class TestDetailDialog : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // The condition is pasted into the SQL as it stands. The default "1" is true for any row, so
    // Count() gives the size of the whole table.
    qint64 Count(const QString& where = QStringLiteral("1")) {
        return MainConnection->Scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_Thing WHERE ") + where)
            .toLongLong();
    }

private Q_SLOTS:
    void init();
    void cleanup();

    void addSavesUnderNextKeyWithStamps();
    void editLoadsAndUpdatesOnlyItsRow();
    void copyAsNewInsertsAndKeepsTheSource();
    void refusedCheckWritesNothing();
    void failedWriteRollsBackAndKeepsTheDialogOpen();
    void unloadableRowClosesWithoutShowing_data();
    void unloadableRowClosesWithoutShowing();
    void keysMoveAlongTheTabOrder();
    void windowKeysFromAnyField();
    void numberBoxesFilterAndSelectOnEntry();
    void checkNullReadsBoxes_data();
    void checkNullReadsBoxes();
    void typingCapLeavesLoadedValueWhole();
    void choiceListsCarryKeys();
    void trimSpacesKeepsLineBreaks();
};

void TestDetailDialog::init() {
    ResetSeams();
    // Makes the date stamps predictable. The Thai year is 2026 + 543 = 2569, so the short date
    // reads 26/12/69.
    Clock::SetFixedNow(QDateTime(QDate(2026, 12, 26), QTime(10, 0)));
    g_failSecondWrite = false;
    // Uses the real time, since the fixed clock would give the same file name in each test.
    const QString path = m_dir.filePath(QStringLiteral("t%1.db").arg(QDateTime::currentMSecsSinceEpoch()));
    MainConnection = std::make_unique<Connection>();
    MainConnection->Open(path, Connection::OpenMode::Create);
    // The rows are chosen for their edge cases. Groups 1 and 4 share a name, while 2 and 3 have a
    // NULL and an empty one. Things 1, 2 and 7 leave key 5 missing and make 8 the next key. The
    // stamps 'x' and 9 differ from anything a save writes here, so a changed stamp stands out.
    MainConnection->Execute(QStringLiteral(
        "CREATE TABLE tbl_Group (GroupPK INTEGER PRIMARY KEY, GroupName TEXT);"
        "INSERT INTO tbl_Group VALUES (1, 'จดหมาย'), (2, NULL), (3, ''), (4, 'จดหมาย');"
        "CREATE TABLE tbl_Thing (ThingPK INTEGER PRIMARY KEY, ThingName TEXT, Fee REAL, GroupFK INTEGER,"
        " DateAdded TEXT, DateModified TEXT, AddedByFK INTEGER, LastUserFK INTEGER);"
        "INSERT INTO tbl_Thing VALUES (1, 'A', 1, 1, 'x', 'x', 9, 9), (2, 'B', 2, 4, 'x', 'x', 9, 9),"
        " (7, 'LongName', 3, 3, 'x', 'x', 9, 9)"));
    CurrentUserPK = 5;
}

void TestDetailDialog::cleanup() {
    ResetSeams();
}

void TestDetailDialog::addSavesUnderNextKeyWithStamps() {
    AddNewMode = true;
    frmThingDetail dlg;
    QCOMPARE(dlg.setupAddModeRuns, 1);
    QVERIFY(dlg.IsAddMode());
    dlg.txtName->setText(QStringLiteral("  ลงทะเบียน  "));
    dlg.txtFee->setText(QStringLiteral("12."));
    // Index 3 is key 4. A lookup by name could store 1 instead, as both groups read the same.
    dlg.cmbGroup->setCurrentIndex(3); // the second "จดหมาย"
    dlg.cmdSave_Click();

    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(DataSaved);
    QCOMPARE(DataSavedCount, quint64(1));
    Recordset rs = MainConnection->Query(QStringLiteral("SELECT * FROM tbl_Thing WHERE ThingPK = 8"));
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Text(QStringLiteral("ThingName")), QStringLiteral("ลงทะเบียน"));
    QCOMPARE(rs.Double(QStringLiteral("Fee")), 12.0);
    QCOMPARE(rs.Int(QStringLiteral("GroupFK")), qint64(4));
    // The first check goes through ThaiDate and the second uses a literal, so a mistake in the
    // formatter itself would also show.
    QCOMPARE(rs.Text(QStringLiteral("DateAdded")), ThaiDate::ShortDate(QDate(2026, 12, 26)));
    QCOMPARE(rs.Text(QStringLiteral("DateModified")), QStringLiteral("26/12/69"));
    QCOMPARE(rs.Int(QStringLiteral("AddedByFK")), qint64(5));
    QCOMPARE(rs.Int(QStringLiteral("LastUserFK")), qint64(5));
    QVERIFY(MessageBox::Records().isEmpty());
}

// Row 2 is used because its group, 4, shares its name with group 1; only a selection made by key
// gives 4 back.
void TestDetailDialog::editLoadsAndUpdatesOnlyItsRow() {
    AddNewMode = false;
    PickedPK = 2;
    frmThingDetail dlg;
    QCOMPARE(dlg.setupAddModeRuns, 0);
    QCOMPARE(dlg.RowKey(), 2);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("รายละเอียด : B"));
    QCOMPARE(dlg.txtFee->text(), QStringLiteral("2.00"));
    QCOMPARE(DetailDialog::ChoiceKey(dlg.cmbGroup), 4);
    dlg.txtName->setText(QStringLiteral("B2"));
    dlg.cmdSave_Click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // One condition covers both sides of an update: name, user and modified date are new, while
    // DateAdded and AddedByFK keep their old markers.
    QCOMPARE(Count(QStringLiteral("ThingPK = 2 AND ThingName = 'B2' AND DateAdded = 'x' AND AddedByFK = 9 "
                                  "AND LastUserFK = 5 AND DateModified = '26/12/69'")),
             qint64(1));
    // Still three rows, so the save did not add one.
    QCOMPARE(Count(), qint64(3));
}

void TestDetailDialog::copyAsNewInsertsAndKeepsTheSource() {
    AddNewMode = false;
    PickedPK = 1;
    frmThingDetail dlg;
    // The answer has to be set before the call, because the question is asked inside Copy.
    MessageBox::SetNextAnswer(MsgAnswer::Cancel);
    QVERIFY(!dlg.Copy());
    QVERIFY(!dlg.IsAddMode());
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("ยืนยันการคัดลอกข้อมูล"));
    MessageBox::SetNextAnswer(MsgAnswer::Ok);
    QVERIFY(dlg.Copy());
    QVERIFY(dlg.IsAddMode());
    // The key stays 0 until the save picks one, so the copy cannot overwrite row 1. It is stored
    // as row 8, and the source keeps its 'x' stamp.
    QCOMPARE(dlg.RowKey(), 0);
    dlg.cmdSave_Click();
    QCOMPARE(Count(QStringLiteral("ThingPK = 8 AND ThingName = 'A' AND Fee = 1 AND GroupFK = 1")), qint64(1));
    QCOMPARE(Count(QStringLiteral("ThingPK = 1 AND ThingName = 'A' AND DateModified = 'x'")), qint64(1));
}

void TestDetailDialog::refusedCheckWritesNothing() {
    AddNewMode = true;
    frmThingDetail dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.txtName->setText(QStringLiteral("   "));
    // Starts from another field, so the later focus check proves that the refusal moved it to the
    // name.
    dlg.txtFee->setFocus();
    QTest::keyClick(dlg.txtFee, Qt::Key_F8);
    QCOMPARE(Texts(), QStringList{QStringLiteral("รายงานสถานะ: กรุณาป้อนชื่อ")});
    // QWidget::focusWidget reports the dialog's own focus child, even when the window is not the
    // active one.
    QCOMPARE(dlg.focusWidget(), dlg.txtName);
    QVERIFY(dlg.isVisible());
    QVERIFY(!DataSaved);
    QCOMPARE(Count(), qint64(3));
}

void TestDetailDialog::failedWriteRollsBackAndKeepsTheDialogOpen() {
    AddNewMode = true;
    frmThingDetail dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.txtName->setText(QStringLiteral("C"));
    g_failSecondWrite = true;
    dlg.cmdSave_Click();
    QCOMPARE(MessageBox::Records().size(), 1);
    QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Error : ")));
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
    QCOMPARE(Count(), qint64(3)); // the insert was rolled back
    QVERIFY(dlg.isVisible());
    QVERIFY(!DataSaved);
    QVERIFY(dlg.IsAddMode());
    // SetupNewData had already handed out 8 when the write failed. The dialog must drop that key
    // again, so that the retry is treated as a new row and asks afresh.
    QCOMPARE(dlg.RowKey(), 0);
    QCOMPARE(dlg.txtName->text(), QStringLiteral("C"));

    // The same dialog saves once the fault is gone.
    g_failSecondWrite = false;
    dlg.cmdSave_Click();
    QVERIFY(DataSaved);
    QCOMPARE(Count(QStringLiteral("ThingPK = 8 AND ThingName = 'C'")), qint64(1));
}

void TestDetailDialog::unloadableRowClosesWithoutShowing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("dropTable");
    QTest::addColumn<QString>("shown");
    // Key 5 lies in the gap between rows 2 and 7.
    QTest::newRow("missing row") << 5 << false << QStringLiteral("รายงานสถานะ: ไม่พบข้อมูลที่คุณต้องการค้นหา.");
    // Only the start of the message is given, since the rest comes from the database. The test
    // therefore compares with startsWith.
    QTest::newRow("failing query") << 1 << true << QStringLiteral("รายงานความผิดพลาด: Error : ");
}

// The table is dropped before the dialog is built, because the query runs during construction.
// tbl_Group stays, so the choice list still fills and it is the record query that fails.
// Afterwards DataSaved is checked instead of a row count, which could not run without the table.
void TestDetailDialog::unloadableRowClosesWithoutShowing() {
    QFETCH(int, key);
    QFETCH(bool, dropTable);
    QFETCH(QString, shown);
    if (dropTable)
        MainConnection->Execute(QStringLiteral("DROP TABLE tbl_Thing"));
    AddNewMode = false;
    PickedPK = key;
    frmThingDetail dlg;
    QVERIFY(dlg.LoadFailed());
    QCOMPARE(MessageBox::Records().size(), 1);
    QVERIFY(Texts().first().startsWith(shown));
    QCOMPARE(dlg.exec(), int(QDialog::Rejected)); // returns at once: nothing to wait for
    QVERIFY(!dlg.isVisible());
    dlg.cmdSave_Click(); // nothing is ever written from an empty dialog
    QVERIFY(!DataSaved);
}

void TestDetailDialog::keysMoveAlongTheTabOrder() {
    AddNewMode = true;
    frmThingDetail dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.txtName->setFocus();

    QTest::keyClick(dlg.txtName, Qt::Key_Return);
    QCOMPARE(dlg.focusWidget(), dlg.cmbGroup);
    QVERIFY(dlg.txtName->text().isEmpty()); // the Enter is not typed
    // In the choice list Down keeps choosing; Right and Left move.
    QTest::keyClick(dlg.cmbGroup, Qt::Key_Down);
    QCOMPARE(dlg.focusWidget(), dlg.cmbGroup);
    QTest::keyClick(dlg.cmbGroup, Qt::Key_Right);
    QCOMPARE(dlg.focusWidget(), dlg.txtFee);
    QTest::keyClick(dlg.txtFee, Qt::Key_Down);
    QCOMPARE(dlg.focusWidget(), dlg.txtWeight);
    QTest::keyClick(dlg.txtWeight, Qt::Key_Up);
    QCOMPARE(dlg.focusWidget(), dlg.txtFee);
    QTest::keyClick(dlg.txtFee, Qt::Key_Up);
    QCOMPARE(dlg.focusWidget(), dlg.cmbGroup);
    QTest::keyClick(dlg.cmbGroup, Qt::Key_Left);
    QCOMPARE(dlg.focusWidget(), dlg.txtName);

    // A disabled control is passed over.
    dlg.cmbGroup->setEnabled(false);
    // The keypad Enter is a different key code from Return, so it needs its own check.
    QTest::keyClick(dlg.txtName, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(dlg.focusWidget(), dlg.txtFee);
}

void TestDetailDialog::windowKeysFromAnyField() {
    AddNewMode = true;
    frmThingDetail dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The keys go to a different control each time, down to the Exit button, to show that the
    // window handles them wherever they arrive.
    QTest::keyClick(dlg.cmbGroup, Qt::Key_F1);
    QCOMPARE(Texts(), QStringList{AppTitle() + QStringLiteral(": No help now.")});
    QCOMPARE(MessageBox::Records().first().icon, MsgIcon::Information);

    dlg.txtName->setText(QStringLiteral("typed"));
    QTest::keyClick(dlg.txtWeight, Qt::Key_Escape);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(Count(), qint64(3));
    QVERIFY(!DataSaved);

    // AddNewMode is still true, so this is a second new record. DataSaved was false just before,
    // so the later true can only come from this dialog.
    frmThingDetail again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.txtName->setText(QStringLiteral("D"));
    QTest::keyClick(again.cmdExit, Qt::Key_F8);
    QVERIFY(DataSaved);
    QCOMPARE(Count(QStringLiteral("ThingName = 'D'")), qint64(1));
}

void TestDetailDialog::numberBoxesFilterAndSelectOnEntry() {
    AddNewMode = true;
    frmThingDetail dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.txtFee->setFocus();
    dlg.txtFee->clear();
    // The letters and the second point are dropped: 1, 2, point, 5 and 0 remain, giving 12.50.
    QTest::keyClicks(dlg.txtFee, QStringLiteral("1a2.5.x0"));
    QCOMPARE(dlg.txtFee->text(), QStringLiteral("12.50"));
    // The box still holds its starting "0"; 3 and 5 are added, the point and the g refused, which
    // leaves 035.
    QTest::keyClicks(dlg.txtWeight, QStringLiteral("3.5g"));
    QCOMPARE(dlg.txtWeight->text(), QStringLiteral("035"));

    // Entering a box selects its whole text; a point is still refused while that text has one.
    dlg.txtName->setFocus();
    dlg.txtFee->setFocus();
    // Retries for a while, so the test also passes if the selection is made only after the focus
    // event has been handled.
    QTRY_COMPARE(dlg.txtFee->selectedText(), QStringLiteral("12.50"));
    QTest::keyClick(dlg.txtFee, Qt::Key_Period);
    QCOMPARE(dlg.txtFee->text(), QStringLiteral("12.50"));

    // Leaving a box empty, or a money box at zero, puts 0 in it; other text stays as typed.
    dlg.txtFee->setText(QStringLiteral("0.00"));
    dlg.txtWeight->setText(QStringLiteral("  "));
    dlg.txtName->setFocus();
    QCOMPARE(dlg.txtFee->text(), QStringLiteral("0"));
    // The weight was set while another box had the focus, so it must be entered and left once
    // before the blank text becomes 0.
    dlg.txtWeight->setFocus();
    dlg.txtName->setFocus();
    QCOMPARE(dlg.txtWeight->text(), QStringLiteral("0"));
    dlg.txtFee->setText(QStringLiteral("12."));
    dlg.txtFee->setFocus();
    dlg.txtName->setFocus();
    // The unfinished number stays on screen; CheckNull reads it as 12.00 when it is saved.
    QCOMPARE(dlg.txtFee->text(), QStringLiteral("12."));
}

void TestDetailDialog::checkNullReadsBoxes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("amount");
    QTest::newRow("empty") << QString() << QStringLiteral("0.00");
    QTest::newRow("blanks") << QStringLiteral("   ") << QStringLiteral("0.00");
    QTest::newRow("lone point") << QStringLiteral(".") << QStringLiteral("0.00");
    QTest::newRow("trailing point") << QStringLiteral("12.") << QStringLiteral("12.00");
    QTest::newRow("separators") << QStringLiteral("1,250.00") << QStringLiteral("1250.00");
    // An exact half goes up. Rounding halves to the even digit would give 0.00.
    QTest::newRow("rounded at store") << QStringLiteral("0.005") << QStringLiteral("0.01");
}

void TestDetailDialog::checkNullReadsBoxes() {
    QFETCH(QString, text);
    QFETCH(QString, amount);
    QCOMPARE(DetailDialog::CheckNull(text).Rounded().FormatPlain(), amount);
}

void TestDetailDialog::typingCapLeavesLoadedValueWhole() {
    AddNewMode = false;
    PickedPK = 7; // "LongName": eight characters in a seven-character box
    frmThingDetail dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.txtName->text(), QStringLiteral("LongName"));
    dlg.txtName->setFocus();
    dlg.txtName->end(false);
    // The box is already over its limit, so the extra character is refused without cutting the
    // text that was loaded.
    QTest::keyClick(dlg.txtName, Qt::Key_X);
    QCOMPARE(dlg.txtName->text(), QStringLiteral("LongName"));
    dlg.cmdSave_Click();
    QCOMPARE(Count(QStringLiteral("ThingPK = 7 AND ThingName = 'LongName'")), qint64(1));

    AddNewMode = true;
    frmThingDetail add;
    add.show();
    QVERIFY(QTest::qWaitForWindowExposed(&add));
    add.txtName->setFocus();
    QTest::keyClicks(add.txtName, QStringLiteral("ABCDEFGHIJ"));
    QCOMPARE(add.txtName->text(), QStringLiteral("ABCDEFG"));
    // A paste is capped as well.
    add.txtName->setText(QStringLiteral("ABC"));
    add.txtName->end(false);
    add.txtName->insert(QStringLiteral("DEFGHIJ"));
    // Three characters plus seven exceed the limit of seven, and the insertion is refused as a
    // whole, not shortened to fit.
    QCOMPARE(add.txtName->text(), QStringLiteral("ABC"));
}

void TestDetailDialog::choiceListsCarryKeys() {
    AddNewMode = true;
    frmThingDetail dlg;
    QCOMPARE(dlg.cmbGroup->count(), 4);
    // A new record starts with no group chosen.
    QCOMPARE(dlg.cmbGroup->currentIndex(), -1);
    // The second argument is what ChoiceKey returns when nothing is chosen; without it the result
    // is 0.
    QCOMPARE(DetailDialog::ChoiceKey(dlg.cmbGroup, -1), -1);
    QCOMPARE(dlg.cmbGroup->itemText(1), QStringLiteral(" ")); // NULL name
    QCOMPARE(dlg.cmbGroup->itemText(2), QStringLiteral(" ")); // empty name
    // Two groups of one name stay two choices, each saving its own key.
    QVERIFY(DetailDialog::SelectChoiceKey(dlg.cmbGroup, 1));
    QCOMPARE(DetailDialog::ChoiceKey(dlg.cmbGroup), 1);
    QVERIFY(DetailDialog::SelectChoiceKey(dlg.cmbGroup, 4));
    QCOMPARE(dlg.cmbGroup->currentText(), QStringLiteral("จดหมาย"));
    QCOMPARE(DetailDialog::ChoiceKey(dlg.cmbGroup), 4);
    // An unknown key also clears the selection. If the old choice stayed, the next line would give
    // 4, and a save could store a group the record never had.
    QVERIFY(!DetailDialog::SelectChoiceKey(dlg.cmbGroup, 99));
    QCOMPARE(DetailDialog::ChoiceKey(dlg.cmbGroup), 0);
}

void TestDetailDialog::trimSpacesKeepsLineBreaks() {
    // Only spaces at the ends go. The final line break stays, and so does the leading tab in the
    // next check; QString::trimmed would remove both.
    QCOMPARE(TrimSpaces(QStringLiteral("  line 1\nline 2\n  ")), QStringLiteral("line 1\nline 2\n"));
    QCOMPARE(TrimSpaces(QStringLiteral("\tA1 ")), QStringLiteral("\tA1"));
    QCOMPARE(TrimSpaces(QStringLiteral("   ")), QString());
}

// Supplies main with a QApplication, which the widgets need. The .moc include after it is required
// because a Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestDetailDialog)
#include "tst_detaildialog.moc"
