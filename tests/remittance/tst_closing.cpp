/*
 * Drives the frmJobDailyClose window as a clerk would, with clicks, keys, searches and date
 * changes, and compares what its grid shows with what the database file holds. init gives each
 * test a fresh database with the standard set and a fixed clock; Open then shows the window and
 * may choose one of the ten kinds of work. A tick goes from the grid cell straight to the row's
 * PayReady, PayDate and PayTime, which Stored reads back, while Changes counts the writes. The
 * failure tests put a lock, a trigger, a closed connection or a deleted row in the way and check
 * the message and the box afterwards.
 */
#include "FixtureDb.h"
#include "RemittanceFixtures.h"
#include "WindowTest.h"

#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/system/Shell.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SendKeys.h"
#include "remittance/RegisterRemittanceForms.h"
#include "remittance/frmJobDailyClose.h"
#include "remittance/frmJobDailyMain.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>
#include <sqlite3.h>

using namespace RemittanceFixture;

namespace {

// Post lines are at index 0 with key PostPK, bill lines at 1 with PublicPK, bank lines at 2 with
// BankPK. The keys overlap between the tables, so a key identifies a line only together with its
// table.
const QString kTable[] = {QStringLiteral("tbl_SV_PaymentPost"), QStringLiteral("tbl_SV_PaymentPublic"),
                          QStringLiteral("tbl_SV_PaymentBank")};

} // namespace

class TestClosing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithNothingListed();
    void eachKindsView_data();
    void eachKindsView();
    void tickAndClearStoreThatLineAtOnce();
    void theBoxClickedIsTheLineWritten();
    void fillsNeverWrite();
    void manyTicksEachStoredAsShown();
    void ticksByKeysBackToBack_data();
    void ticksByKeysBackToBack();
    void tickKeptWhenTheWindowCloses_data();
    void tickKeptWhenTheWindowCloses();
    void anotherWriterBetweenTicks();
    void failedWriteShowsTheStoredState_data();
    void failedWriteShowsTheStoredState();
    void lineGoneSinceTheListing_data();
    void lineGoneSinceTheListing();
    void keysSearchAndDates_data();
    void keysSearchAndDates();
    void exportWritesTheWorkbook();

private:
    // Kind 0 leaves the window as it opens, with no view chosen; 1 to 10 select a view and list
    // Day1 to Day3.
    frmJobDailyClose* Open(int kind = 0);
    SGGrid* Grid(QWidget* w) { return w->findChild<SGGrid*>(QStringLiteral("SGGridService")); }
    QLabel* Count(QWidget* w) { return w->findChild<QLabel*>(QStringLiteral("lblSearch")); }
    QLineEdit* Search(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("txtSearch")); }
    DatePicker* Begin(QWidget* w) { return w->findChild<DatePicker*>(QStringLiteral("dtpDateBegin")); }
    DatePicker* End(QWidget* w) { return w->findChild<DatePicker*>(QStringLiteral("dtpDateEnd")); }
    void Click(SGGrid* g, int col, int row);
    void Space(SGGrid* g, int col, int row);
    // Counts the rows changed through MainConnection since it was opened. Writes made through a
    // second connection are not in it, so a difference between two readings comes from the window
    // or from the test's own statements on MainConnection.
    int Changes() const { return sqlite3_total_changes(MainConnection->Handle()); }
    QVariantList Stored(const QString& table, const QString& key, qint64 pk);

    // A pointer rather than a value, so that init can give the next test a new folder and cleanup
    // can remove the old one.
    QTemporaryDir* m_dir = nullptr;
    QString m_path;
};

void TestClosing::initTestCase() {
    // Once is enough for the whole run; Open and the tests find the windows by name through
    // FormRegistry.
    RegisterRemittanceForms();
}

void TestClosing::init() {
    ResetSeams();
    // The seconds are deliberate: the stamp is expected as 14:07, without the 41.
    Clock::SetFixedNow(QDateTime(Day3, QTime(14, 7, 41)));
    Clock::SetBusinessDate(Day3);
    m_dir = new QTemporaryDir;
    m_path = CreateFixtureDatabase(m_dir->path());
    MainConnection = std::make_unique<Connection>();
    MainConnection->Open(m_path);
    AddStandardSet(*MainConnection);
}

void TestClosing::cleanup() {
    ResetSeams();
    delete m_dir;
    m_dir = nullptr;
}

frmJobDailyClose* TestClosing::Open(int kind) {
    auto* w = qobject_cast<frmJobDailyClose*>(FormRegistry::ShowChild(QStringLiteral("frmJobDailyClose")));
    Q_ASSERT(w);
    // Large enough for the cells the tests click to be in view; Click fails on a cell with an
    // empty rectangle.
    w->resize(1200, 800);
    if (kind) {
        // Kind 1 is command 512 and kind 10 is 521. The dates are set after the command because
        // the pickers are disabled until a kind is chosen, and the end goes first so that the
        // range is never reversed on the way.
        w->Execute(511 + kind);
        End(w)->setDate(Day3);
        Begin(w)->setDate(Day1);
    }
    return w;
}

void TestClosing::Click(SGGrid* g, int col, int row) {
    const QRect r = g->CellRect(col, row);
    // A failed check here marks the test as failed but leaves only this helper; the calling test
    // goes on to its next line.
    QVERIFY2(!r.isEmpty(), "cell not shown");
    QTest::mouseClick(g->Viewport(), Qt::LeftButton, {}, r.center());
}

void TestClosing::Space(SGGrid* g, int col, int row) {
    // Space acts on the current cell, so that is set first. A click needs no such step, which is
    // why the tests use both.
    g->SetCurrentCell(col, row);
    QTest::keyClick(g->View(), Qt::Key_Space);
}

// Gives PayReady, PayDate and PayTime in that order, or an empty list when the row does not exist.
// Reading value(0) of an empty list gives an invalid QVariant, so a missing row fails a comparison
// instead of crashing. Table and column names cannot be bound as parameters and are put into the
// text; the key is bound.
QVariantList TestClosing::Stored(const QString& table, const QString& key, qint64 pk) {
    Recordset rs = MainConnection->Query(
        QStringLiteral("SELECT PayReady, PayDate, PayTime FROM %1 WHERE %2 = ?").arg(table, key), {pk});
    if (rs.Eof())
        return {};
    return {rs.Value(0), rs.Value(1), rs.Value(2)};
}

void TestClosing::opensWithNothingListed() {
    frmJobDailyClose* w = Open();
    QCOMPARE(w->windowTitle(), QStringLiteral("รายการปิดงานนำส่ง"));
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : 0 รายการ.]"));
    QCOMPARE(Begin(w)->date(), Day3);
    QCOMPARE(End(w)->date(), Day3);
    QVERIFY(!Begin(w)->isEnabled());
    QVERIFY(!End(w)->isEnabled());
    SGGrid* g = Grid(w);
    QCOMPARE(g->ColumnCount(), 10);
    QCOMPARE(g->ColumnCaption(3), QStringLiteral("รหัสบริการ"));
    QCOMPARE(g->RowCount(), 0);
    QCOMPARE(w->ViewKind(), 0);
    auto* views = w->findChild<QMenu*>(QStringLiteral("mnuViews"));
    QVERIFY(views);
    QCOMPARE(views->actions().size(), 10);
    for (QAction* a : views->actions())
        QVERIFY(!a->isChecked());
    // Before a kind is chosen: no export dialog, a search lists nothing and empties the box.
    w->Execute(frmJobDailyClose::ID_EXPORT);
    // The dialog would have been recorded had it been asked for, so an empty record shows that the
    // export stopped before it.
    QVERIFY(FileDialog::Records().isEmpty());
    QTest::keyClicks(Search(w), QStringLiteral("RC"));
    QTest::keyClick(Search(w), Qt::Key_Return);
    QCOMPARE(Search(w)->text(), QString());
    QCOMPARE(g->RowCount(), 0);
    w->Execute(frmJobDailyClose::ID_COLLAPSE);
    w->Execute(frmJobDailyClose::ID_EXPAND);
    // Covers the export, the search and both group commands above: none of them may complain when
    // no kind is chosen.
    QVERIFY(MessageBox::Records().isEmpty());
}

void TestClosing::eachKindsView_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    // The number of the tick column, which is 7 for post and bank and 6 for the other kinds. The
    // keys and boxes that follow are in the order of the grid's rows, and there is one footer for
    // each group.
    QTest::addColumn<int>("check");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("footers");

    // Three lines in two groups, hence two footers. The bank row below has two lines in one group
    // and so a single footer, 3,500.00.
    QTest::newRow("post") << 1 << "รายการปิดงานนำส่งงานไปรษณีย์" << 7 << QStringList{"2", "3", "1"}
                          << QStringList{"False", "False", "True"}
                          << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 1,128.00", "รวมจำนวนเงินนำส่ง (บาท): 32.00"};
    QTest::newRow("water") << 2 << "รายการปิดงานนำส่งงานชำระค่าน้ำ" << 6 << QStringList{"1"}
                           << QStringList{"False"} << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 500.00"};
    QTest::newRow("electricity") << 3 << "รายการปิดงานนำส่งงานชำระค่าไฟฟ้า" << 6 << QStringList{"2"}
                                 << QStringList{"True"} << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 490.00"};
    QTest::newRow("telephone") << 4 << "รายการปิดงานนำส่งงานชำระค่าโทรศัพท์" << 6 << QStringList{"3"}
                               << QStringList{"False"} << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 300.00"};
    QTest::newRow("internet") << 5 << "รายการปิดงานนำส่งงานชำระค่าอินเทอร์เน็ต" << 6 << QStringList{"4"}
                              << QStringList{"False"} << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 599.00"};
    QTest::newRow("bank") << 6 << "รายการปิดงานนำส่งงานโอนเงินธนาคาร" << 7 << QStringList{"1", "2"}
                          << QStringList{"False", "False"} << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 3,500.00"};
    QTest::newRow("credit card") << 7 << "รายการปิดงานนำส่งงานชำระบัตรเครดิต" << 6 << QStringList{"5"}
                                 << QStringList{"False"} << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 1,200.00"};
    QTest::newRow("hire purchase") << 8 << "รายการปิดงานนำส่งงานชำระค่าเช่าซื้อ/ลิสซิ่ง/สินเชื่อ" << 6 << QStringList{"6"}
                                   << QStringList{"False"} << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 3,000.00"};
    QTest::newRow("insurance") << 9 << "รายการปิดงานนำส่งงานชำระค่าประกันชีวิต/ประกันภัย" << 6 << QStringList{"7"}
                               << QStringList{"False"} << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 800.00"};
    QTest::newRow("other") << 10 << "รายการปิดงานนำส่งงานชำระค่าสินค้า/บริการอื่นๆ" << 6 << QStringList{"8"}
                           << QStringList{"False"} << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 150.00"};
}

void TestClosing::eachKindsView() {
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(int, check);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, footers);
    frmJobDailyClose* w = Open(kind);
    SGGrid* g = Grid(w);
    QCOMPARE(w->windowTitle(), caption);
    QVERIFY(Begin(w)->isEnabled());
    QCOMPARE(g->RowCount(), keys.size());
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : %1 รายการ.]").arg(keys.size()));
    // The line's primary key is in the last column, which is hidden: column 10 for post and column
    // 8 for the bill kinds. Later tests read it from there to find the stored row.
    const int keyCol = g->ColumnCount();
    QStringList gotKeys, gotBoxes;
    for (int r = 1; r <= g->RowCount(); ++r) {
        gotKeys << g->CellText(keyCol, r);
        gotBoxes << g->CellText(check, r);
    }
    QCOMPARE(gotKeys, keys);
    QCOMPARE(gotBoxes, boxes);
    QVERIFY(!g->IsReadOnly());
    // The grid as a whole can be edited, so the locks on the other columns are what keeps the
    // clerk's input to the tick box.
    for (int c = 1; c <= g->ColumnCount(); ++c)
        QCOMPARE(g->IsColumnLocked(c), c != check);
    QCOMPARE(g->ColumnFormat(check), SGColumnFormat::Check);
    QVERIFY(g->IsColumnHidden(1));
    QVERIFY(g->IsColumnHidden(keyCol));
    QVERIFY(g->IsColumnHidden(g->ColumnIndex(QStringLiteral("DatePayment"))));
    QCOMPARE(g->GroupFooterTexts(), footers);
    QVERIFY(g->GroupHeadingTexts().first().startsWith(QStringLiteral("วันที่ ")));
    auto* views = w->findChild<QMenu*>(QStringLiteral("mnuViews"));
    // The menu is never opened on screen here, so the signal that precedes its showing is sent by
    // hand before the check marks are read.
    emit views->aboutToShow();
    // An action carries its command number as data; for kind 3 the one holding 514 must be checked
    // and the other nine not.
    for (QAction* a : views->actions())
        QCOMPARE(a->isChecked(), a->data().toInt() == 511 + kind);
}

void TestClosing::tickAndClearStoreThatLineAtOnce() {
    frmJobDailyClose* w = Open(1);
    SGGrid* g = Grid(w);
    // A neighbouring line, kept to show that the tick below leaves its state and stamp alone.
    const QVariantList post3 = Stored(kTable[0], QStringLiteral("PostPK"), 3);
    const quint64 saves = DataSavedCount;
    Click(g, 7, 1); // MO002, post line 2
    QCOMPARE(Stored(kTable[0], QStringLiteral("PostPK"), 2),
             (QVariantList{qint64(1), QStringLiteral("26/12/69"), QStringLiteral("14:07")}));
    QCOMPARE(Stored(kTable[0], QStringLiteral("PostPK"), 3), post3);
    // The counter must move with the write; by how much is left open.
    QVERIFY(DataSavedCount > saves);
    QCOMPARE(g->RowCount(), 3); // no refill
    // The remittance list shows the stamp, then "ยังไม่นำส่ง" after the clear.
    auto* list = qobject_cast<frmJobDailyMain*>(FormRegistry::ShowChild(QStringLiteral("frmJobDailyMain")));
    // Command 512 is the post view in this window too, and its first row is the line just ticked.
    list->Execute(512);
    list->findChild<DatePicker*>(QStringLiteral("dtpDateBegin"))->setDate(Day1);
    SGGrid* lg = Grid(list);
    QCOMPARE(lg->CellText(7, 1), QStringLiteral("26/12/69 14:07"));
    // A later time lets the stamp of the clear be told from that of the tick.
    Clock::SetFixedNow(QDateTime(Day3, QTime(15, 30)));
    Click(g, 7, 1);
    // Clearing does not blank the stamp but replaces it with the time of the clear. PayReady alone
    // therefore says whether the line is closed, which the list confirms below by showing its text
    // for open lines although a date and time are stored.
    QCOMPARE(Stored(kTable[0], QStringLiteral("PostPK"), 2),
             (QVariantList{qint64(0), QStringLiteral("26/12/69"), QStringLiteral("15:30")}));
    // The list is read again by its command; the change was made in the other window.
    list->Execute(512);
    QCOMPARE(lg->CellText(7, 1), QStringLiteral("ยังไม่นำส่ง"));
    QVERIFY(MessageBox::Records().isEmpty());
}

void TestClosing::theBoxClickedIsTheLineWritten() {
    frmJobDailyClose* w = Open(6);
    SGGrid* g = Grid(w);
    // Makes row 1 current, so that code writing the current row instead of the clicked one would
    // be caught by the next click.
    g->SetCurrentCell(2, 1);
    // A box on a row that is not current: bank line 2, not bill line 2 nor bank line 1.
    Click(g, 7, 2);
    QCOMPARE(Stored(kTable[2], QStringLiteral("BankPK"), 2).value(0), QVariant(qint64(1)));
    QCOMPARE(Stored(kTable[2], QStringLiteral("BankPK"), 1).value(0), QVariant(qint64(0)));
    // The bill line with the same key 2 still has its own time, so the write went to the bank
    // table.
    QCOMPARE(Stored(kTable[1], QStringLiteral("PublicPK"), 2).value(2), QVariant(QStringLiteral("10:30")));
    // After a search and after a date change the rows carry their own keys.
    QTest::keyClicks(Search(w), QStringLiteral("987"));
    w->SearchData();
    QCOMPARE(g->RowCount(), 1);
    Space(g, 7, 1);
    QCOMPARE(Stored(kTable[2], QStringLiteral("BankPK"), 2).value(0), QVariant(qint64(0)));
    Begin(w)->setDate(Day2);
    QCOMPARE(g->RowCount(), 2);
    Click(g, 7, 1);
    QCOMPARE(Stored(kTable[2], QStringLiteral("BankPK"), 1).value(0), QVariant(qint64(1)));
}

void TestClosing::fillsNeverWrite() {
    frmJobDailyClose* w = Open();
    // Taken after opening, so what follows is measured against a window that is already set up.
    const int before = Changes();
    for (int kind = 1; kind <= 10; ++kind)
        w->Execute(511 + kind);
    w->Execute(512);
    End(w)->setDate(Day3);
    Begin(w)->setDate(Day1);
    Search(w)->setText(QStringLiteral("RC"));
    w->SearchData();
    w->Execute(frmJobDailyClose::ID_COLLAPSE);
    w->Execute(frmJobDailyClose::ID_EXPAND);
    FileDialog::SetNextFileName(m_dir->filePath(QStringLiteral("closing")));
    w->Execute(frmJobDailyClose::ID_EXPORT);
    // Filling sets the tick boxes from the data, and that must not be taken for a clerk's tick and
    // written back.
    QCOMPARE(Changes(), before);
    // One tick, one change; a box set back after a refused write adds none.
    Click(Grid(w), 7, 1);
    QCOMPARE(Changes(), before + 1);
    // The trigger aborts an update of this table before it takes effect, so the next tick fails in
    // the database itself.
    MainConnection->Execute(QStringLiteral("CREATE TRIGGER no_write BEFORE UPDATE ON tbl_SV_PaymentPost "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Read afresh because creating the trigger is itself a statement on this connection. Any
    // difference after the click would then come from the refused write or from the box being set
    // back.
    const int afterTrigger = Changes();
    Click(Grid(w), 7, 2);
    QCOMPARE(Changes(), afterTrigger);
}

void TestClosing::manyTicksEachStoredAsShown() {
    // Every bill line in one grid: the generic kinds have a line each; take electricity with
    // three more lines on one day.
    for (int i = 0; i < 6; ++i)
        AddBillLine(*MainConnection, 20 + i, 3, 3, 2, QStringLiteral("E-%1").arg(20 + i), 100 + i);
    frmJobDailyClose* w = Open(3);
    SGGrid* g = Grid(w);
    QCOMPARE(g->RowCount(), 7);
    // Finds the stored row by the hidden key in column 8, not by the row number, so the comparison
    // holds whatever order the grid lists in.
    auto storedOf = [&](int row) {
        return Stored(kTable[1], QStringLiteral("PublicPK"), g->CellValue(8, row).toLongLong());
    };
    for (int r = 1; r <= g->RowCount(); ++r)
        (r % 2) ? Click(g, 6, r) : Space(g, 6, r);
    for (int r = 1; r <= g->RowCount(); ++r)
        QCOMPARE(storedOf(r).value(0).toBool(), g->CellValue(6, r).toBool());
    Clock::SetFixedNow(QDateTime(Day3, QTime(16, 45)));
    for (int r = g->RowCount(); r >= 1; --r)
        (r % 2) ? Space(g, 6, r) : Click(g, 6, r);
    for (int r = 1; r <= g->RowCount(); ++r) {
        QCOMPARE(storedOf(r).value(0).toBool(), g->CellValue(6, r).toBool());
        // 16:45 was set after the first pass, so this shows that the second change of the row was
        // written too.
        QCOMPARE(storedOf(r).value(2), QVariant(QStringLiteral("16:45")));
    }
    // A double-click is two changes and ends as it began.
    const bool was = g->CellValue(6, 3).toBool();
    const int before = Changes();
    const QPoint p = g->CellRect(6, 3).center();
    // As the system delivers it: press, release, double-click, release.
    auto send = [&](QEvent::Type type) {
        QMouseEvent e(type, p, g->Viewport()->mapToGlobal(p), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->Viewport(), &e);
    };
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        send(type);
    QCOMPARE(g->CellValue(6, 3).toBool(), was);
    QCOMPARE(storedOf(3).value(0).toBool(), was);
    // The same end state could also come from no write at all; the count of two shows that both
    // presses were stored.
    QCOMPARE(Changes(), before + 2);
    QVERIFY(MessageBox::Records().isEmpty());
}

// A clerk ticking down the list by keys, Space and Down on every line, faster than the program
// takes them in: one by one, or all queued at once, after a click on the first box or not.
// Every box ends ticked once over, and what is stored is what is shown.
void TestClosing::ticksByKeysBackToBack_data() {
    QTest::addColumn<bool>("queued");
    QTest::addColumn<bool>("clickFirst");
    QTest::newRow("one by one") << false << false;
    QTest::newRow("queued") << true << false;
    QTest::newRow("one by one after a click") << false << true;
    QTest::newRow("queued after a click") << true << true;
}

void TestClosing::ticksByKeysBackToBack() {
    QFETCH(bool, queued);
    QFETCH(bool, clickFirst);
    for (int i = 0; i < 6; ++i)
        AddBillLine(*MainConnection, 20 + i, 3, 3, 2, QStringLiteral("E-%1").arg(20 + i), 100 + i);
    frmJobDailyClose* w = Open(3);
    SGGrid* g = Grid(w);
    QCOMPARE(g->RowCount(), 7);
    // Keys sent without a target go to the widget with the focus, and that needs an active window.
    w->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
    QList<bool> expected;
    // Taken before a key is pressed: one Space per line turns each box into its opposite.
    for (int r = 1; r <= g->RowCount(); ++r)
        expected << !g->CellValue(6, r).toBool();
    // The keys a clerk presses: Space on every line, Down to the next; group rows between the
    // days are passed by Down alone (found by walking the list once, slowly).
    g->View()->setFocus();
    QList<Qt::Key> plan;
    g->SetCurrentCell(6, 1);
    // Only Down is pressed on this walk, so no box changes. A line adds Space and Down to the
    // plan, a group row adds Down alone, and the walk ends once seven lines have been seen.
    for (int seen = 0; seen < g->RowCount();) {
        if (!g->IsGroupRowCurrent()) {
            plan << Qt::Key_Space;
            ++seen;
        }
        plan << Qt::Key_Down;
        QTest::keyClick(g->View(), Qt::Key_Down);
    }
    // The walk ended below the last line; the plan has to be played from the first.
    g->SetCurrentCell(6, 1);
    if (clickFirst) {
        Click(g, 6, 1); // ticks the first box; the Space that follows clears it again
        // A first box that began clear is expected ticked without the click. With it, the click
        // ticks and the Space clears, so the expectation turns back to clear.
        expected[0] = !expected[0];
    }
    for (Qt::Key key : plan) {
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        if (queued) {
            // Posted to the native window rather than to the grid, the keys are passed on to the
            // focus widget at the time of delivery, as typed ones are. The event queue owns the
            // posted events and deletes them.
            QWindow* window = w->window()->windowHandle();
            QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, {}, text));
            QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, {}, text));
        } else {
            // A null widget sends the key to whatever has the focus, so a tick that moved the
            // focus away from the grid would show up here.
            QTest::keyClick(static_cast<QWidget*>(nullptr), key);
        }
    }
    // Delivers the queued presses one after another with no pause between them. Without it the
    // checks would run before the keys.
    QCoreApplication::sendPostedEvents();
    for (int r = 1; r <= g->RowCount(); ++r) {
        QCOMPARE(g->CellValue(6, r).toBool(), expected[r - 1]);
        QCOMPARE(Stored(kTable[1], QStringLiteral("PublicPK"), g->CellValue(8, r).toLongLong()).value(0).toBool(),
                 expected[r - 1]);
    }
    QVERIFY(MessageBox::Records().isEmpty());
}

void TestClosing::tickKeptWhenTheWindowCloses_data() {
    QTest::addColumn<bool>("logOut");
    QTest::newRow("close command") << false;
    QTest::newRow("log-out") << true;
}

void TestClosing::tickKeptWhenTheWindowCloses() {
    QFETCH(bool, logOut);
    frmJobDailyClose* w = Open(2);
    Click(Grid(w), 6, 1);
    if (logOut) {
        CloseAllForms();
    } else {
        w->Execute(frmJobDailyClose::ID_CLOSE);
        // The close command may take effect only after control is back in the event loop, so the
        // test waits for the window to leave the registry.
        QTRY_VERIFY(!FormRegistry::Loaded(QStringLiteral("frmJobDailyClose")));
    }
    // A second connection sees only what has been committed to the file, so a tick still held in
    // an open transaction would be missed here.
    Connection other;
    other.Open(m_path);
    QCOMPARE(other.Scalar(QStringLiteral("SELECT PayReady FROM tbl_SV_PaymentPublic WHERE PublicPK = 1")),
             QVariant(qint64(1)));
}

void TestClosing::anotherWriterBetweenTicks() {
    frmJobDailyClose* w = Open(4);
    SGGrid* g = Grid(w);
    Connection other;
    other.Open(m_path);
    // Plays another computer that sets the telephone line to a given state behind the window's
    // back; the grid goes on showing its own.
    auto otherWrites = [&](int state) {
        other.Execute(QStringLiteral("UPDATE tbl_SV_PaymentPublic SET PayReady = ? WHERE PublicPK = 3"),
                      {state});
    };
    Click(g, 6, 1); // ticked
    otherWrites(0);
    Click(g, 6, 1); // cleared here, already clear there
    QCOMPARE(Stored(kTable[1], QStringLiteral("PublicPK"), 3).value(0), QVariant(qint64(0)));
    otherWrites(1);
    // The tick stores the state the box now shows. Had it turned over the stored value instead,
    // the 1 written by the other side would have become 0.
    Click(g, 6, 1); // ticked here, already ticked there: stays ticked
    QCOMPARE(Stored(kTable[1], QStringLiteral("PublicPK"), 3).value(0), QVariant(qint64(1)));
    // This write must also succeed, which it could not if the window still held a lock from its
    // last tick.
    otherWrites(0);
    QCOMPARE(Stored(kTable[1], QStringLiteral("PublicPK"), 3).value(0), QVariant(qint64(0)));
    QVERIFY(MessageBox::Records().isEmpty());
}

void TestClosing::failedWriteShowsTheStoredState_data() {
    QTest::addColumn<QString>("failure");
    // The box after the failed click. It was clear before, so true means the 1 written by the
    // other connection was read, and false means the click was taken back.
    QTest::addColumn<bool>("shown");
    // The stored state read again: ticked by the other computer meanwhile.
    QTest::newRow("file locked") << "locked" << true;
    QTest::newRow("write refused") << "refused" << false;
    // Nothing can be read either: the box goes back to its state before the click.
    QTest::newRow("connection gone") << "closed" << false;
}

void TestClosing::failedWriteShowsTheStoredState() {
    QFETCH(QString, failure);
    QFETCH(bool, shown);
    frmJobDailyClose* w = Open(1);
    SGGrid* g = Grid(w);
    Connection other;
    other.Open(m_path);
    if (failure == QLatin1String("locked")) {
        other.Execute(QStringLiteral("UPDATE tbl_SV_PaymentPost SET PayReady = 1 WHERE PostPK = 2"));
        // Takes the write lock while reads stay possible, so the window's update fails but its
        // second look at the row succeeds.
        other.Execute(QStringLiteral("BEGIN IMMEDIATE"));
        // With no waiting time the locked write fails at once instead of holding up the test.
        sqlite3_busy_timeout(MainConnection->Handle(), 0);
    } else if (failure == QLatin1String("refused")) {
        MainConnection->Execute(QStringLiteral("CREATE TRIGGER no_write BEFORE UPDATE ON tbl_SV_PaymentPost "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    } else {
        // Leaves the window without a connection, so neither the write nor the reading after it
        // can work.
        MainConnection.reset();
    }
    Click(g, 7, 1);
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
    QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Error : ")));
    QCOMPARE(g->CellValue(7, 1).toBool(), shown);
    // The lock is released before the check and before the next view is listed.
    if (failure == QLatin1String("locked"))
        other.Execute(QStringLiteral("ROLLBACK"));
    // Read through the other connection because MainConnection may be gone. The 1 in the locked
    // case is that connection's own earlier write, not the click.
    QCOMPARE(other.Scalar(QStringLiteral("SELECT PayReady FROM tbl_SV_PaymentPost WHERE PostPK = 2")),
             QVariant(qint64(failure == QLatin1String("locked") ? 1 : 0)));
    // The window goes on: the next view lists.
    if (MainConnection) {
        sqlite3_busy_timeout(MainConnection->Handle(), 5000);
        w->Execute(513);
        QCOMPARE(g->RowCount(), 1);
    }
}

void TestClosing::lineGoneSinceTheListing_data() {
    QTest::addColumn<bool>("corrected");
    QTest::newRow("deleted") << false;
    // A correction puts the transaction's lines back under new keys, not handed on.
    QTest::newRow("corrected") << true;
}

void TestClosing::lineGoneSinceTheListing() {
    QFETCH(bool, corrected);
    frmJobDailyClose* w = Open(1);
    SGGrid* g = Grid(w);
    // Takes away the post line behind row 3 while the grid still lists it.
    MainConnection->Execute(QStringLiteral("DELETE FROM tbl_SV_PaymentPost WHERE PaymentPK = 1"));
    // The same article returns under key 40, so a window that looked for the article instead of
    // the key would find it and write to it.
    if (corrected)
        AddPostLine(*MainConnection, 40, 1, 1, 2, QStringLiteral("EE001TH"), 250, 32, 1, 5);
    const int before = Changes();
    Click(g, 7, 3); // EE001TH, listed ticked under key 1
    // An update for a key that no longer exists changes no row. The window has to notice that,
    // since the database reports no error.
    QCOMPARE(Changes(), before);
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().text, QStringLiteral("ไม่พบข้อมูลที่คุณต้องการค้นหา."));
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานสถานะ"));
    // Listed again as the file now holds it.
    if (corrected) {
        // The new listing may come only after the message, hence the wait. The line is back in row
        // 3 with its new key, and the tick of the old line is not carried over.
        QTRY_COMPARE(g->CellText(10, 3), QStringLiteral("40"));
        QCOMPARE(g->CellText(7, 3), QStringLiteral("False"));
    } else {
        QTRY_COMPARE(g->RowCount(), 2);
    }
}

void TestClosing::keysSearchAndDates_data() {
    // Steps are separated by a bar, and a colon divides a step from its argument. Two lines are
    // listed at the start, so 2 rows means nothing was filtered out; box is the text left in the
    // search field.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");

    QTest::newRow("F7 searches") << "type:มานี|F7" << 1 << ""
                                 << "";
    QTest::newRow("Enter searches") << "type:E-200|Enter" << 1 << ""
                                    << "";
    QTest::newRow("search button") << "type:สมชาย|button" << 1 << ""
                                   << "";
    // Without the quotes and the percent sign the text is E-200, which finds one line.
    QTest::newRow("quotes and percents dropped") << "type:'E-%200'|F7" << 1 << ""
                                                 << "";
    // What is left is a single blank. It filters nothing, so both lines stay, and the blank
    // remains in the box.
    QTest::newRow("blanks search nothing") << "type:'% '|F7" << 2 << " "
                                           << "";
    // The search leaves one line; the change of date lists the whole new range again, and both
    // lines fall within Day2 to Day3.
    QTest::newRow("date change drops the search") << "type:E-200|F7|begin:Day2" << 2 << ""
                                                  << "";
    QTest::newRow("unsubmitted text ignored by a date change") << "type:E-200|begin:Day2" << 2 << "E-200"
                                                               << "";
    QTest::newRow("begin after end lists nothing") << "begin:Day3|end:Day2" << 0 << ""
                                                   << "";
    // The line added on Day3 is the one listed; E-200 on Day2 falls out of the range.
    QTest::newRow("end day alone") << "begin:Day3|end:Day3" << 1 << ""
                                   << "";
    QTest::newRow("digit in a picker dropped") << "pickerkey:5" << 2 << ""
                                               << "";
    QTest::newRow("F1") << "F1" << 2 << ""
                        << "No help now.";
    QTest::newRow("Esc does nothing") << "Esc" << 2 << ""
                                      << "";
}

void TestClosing::keysSearchAndDates() {
    QFETCH(QString, steps);
    QFETCH(int, rows);
    QFETCH(QString, box);
    QFETCH(QString, message);
    // Electricity: E-200 (RC002, Day2) and, added here, E-300 of RC003 on Day3.
    AddBillLine(*MainConnection, 30, 3, 3, 2, QStringLiteral("E-300"), 75);
    frmJobDailyClose* w = Open(3);
    QCOMPARE(Grid(w)->RowCount(), 2);
    for (const QString& step : steps.split(u'|')) {
        // Everything after the first colon; empty for steps such as F7 that have no argument.
        const QString arg = step.section(u':', 1);
        // A name other than Day1 or Day2 gives Day3.
        auto day = [&arg] {
            return arg == QLatin1String("Day1") ? Day1 : arg == QLatin1String("Day2") ? Day2 : Day3;
        };
        if (step.startsWith(QLatin1String("type:")))
            Search(w)->insert(arg);
        else if (step == QLatin1String("F7"))
            QTest::keyClick(Search(w), Qt::Key_F7);
        else if (step == QLatin1String("F1"))
            QTest::keyClick(Grid(w)->View(), Qt::Key_F1);
        else if (step == QLatin1String("Esc"))
            QTest::keyClick(Grid(w)->View(), Qt::Key_Escape);
        else if (step == QLatin1String("Enter"))
            QTest::keyClick(Search(w), Qt::Key_Return);
        else if (step == QLatin1String("button"))
            QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("cmdSearch")), Qt::LeftButton);
        else if (step.startsWith(QLatin1String("begin:")))
            Begin(w)->setDate(day());
        else if (step.startsWith(QLatin1String("end:")))
            End(w)->setDate(day());
        else if (step.startsWith(QLatin1String("pickerkey:")))
            QTest::keyClicks(Begin(w), arg);
    }
    QCOMPARE(Grid(w)->RowCount(), rows);
    QCOMPARE(Search(w)->text(), box);
    if (message.isEmpty()) {
        QVERIFY(MessageBox::Records().isEmpty());
    } else {
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().text, message);
        QCOMPARE(MessageBox::Records().first().title, AppTitle());
    }
    // Esc in particular must not have closed the window.
    QVERIFY(FormRegistry::Loaded(QStringLiteral("frmJobDailyClose")));
}

void TestClosing::exportWritesTheWorkbook() {
    frmJobDailyClose* w = Open(1);
    const QString typed = m_dir->filePath(QStringLiteral("ปิดงาน"));
    // Answers the next file dialog in advance, so the export runs without one appearing on screen.
    FileDialog::SetNextFileName(typed);
    w->Execute(frmJobDailyClose::ID_EXPORT);
    QCOMPARE(FileDialog::Records().size(), 1);
    QCOMPARE(FileDialog::Records().first().filter, QStringLiteral("Microsoft Excel (*.xlsx)"));
    // The name was given without an extension, and the export is expected to add it.
    const QString written = typed + QStringLiteral(".xlsx");
    QVERIFY(QFile::exists(written));
    // Comparing the whole list shows that the workbook was opened exactly once and nothing else
    // with it.
    QCOMPARE(Shell::OpenedFiles(), QStringList{written});
    // A write that fails shows the error box and opens nothing.
    Shell::ClearOpened();
    // The folder does not exist, so the file cannot be created.
    FileDialog::SetNextFileName(m_dir->filePath(QStringLiteral("no-such-folder/x")));
    w->Execute(frmJobDailyClose::ID_EXPORT);
    QVERIFY(Shell::OpenedFiles().isEmpty());
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
}

QTEST_MAIN(TestClosing)
#include "tst_closing.moc"
