/*
 * Drives the daily postal summary window with the commands, date changes and keys a clerk would
 * use, and checks what its grid shows. Before each test init seeds three receipts into a fresh
 * database, Open shows the window, and small helpers find its children by object name and read the
 * grid and the views menu. The window opens uncounted with its date pickers disabled; command 512
 * chooses the postal view and makes the first count, and later date changes count again. Tests
 * that need items therefore execute 512 before they touch a date or export.
 */
#include "FixtureDb.h"
#include "ReportFixtures.h"
#include "ShownGrid.h"
#include "WindowTest.h"

#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/system/Shell.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SendKeys.h"
#include "platform/ui/Twips.h"
#include "reports/RegisterReportsForms.h"
#include "reports/ReportGrid.h"
#include "reports/frmJobDailyPOST.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The two seeded days have an empty day between them, 25/12, which the tests use for ranges
// without items.
const QDate kToday(2026, 12, 26);
const QDate kEarlier(2026, 12, 24);
const QString kLoadCaption = QStringLiteral("รายการนำส่งงาน");
const QString kViewCaption = QStringLiteral("สรุปรายการงานไปรษณีย์");
// What init's items for kToday must come to. A row has three cells because the date column is
// hidden once the grid groups by day.
const QStringList kTodayRows{QStringLiteral("จดหมายในประเทศ|จดหมายธรรมดา|2"),
                             QStringLiteral("จดหมายในประเทศ|จดหมายลงทะเบียน|3"),
                             QStringLiteral("ไปรษณีย์ด่วนพิเศษในประเทศ (EMS)|EMS ในประเทศ|1")};

} // namespace

class TestJobDailyPost : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithNothingCounted();
    void postalViewCountsTheDay();
    void everyDateStepRecounts();
    void emptyRangeKeepsEveryHeading();
    void neverRerunsOnActivation();
    void failuresShowOnceAndLeaveEmptyGrid_data();
    void failuresShowOnceAndLeaveEmptyGrid();
    void nameColumnWidth_data();
    void nameColumnWidth();
    void nameColumnsFollowTheLastSetup();
    void exportWorkbook();
    void freshStateAtEveryLoad_data();
    void freshStateAtEveryLoad();
    void keys();

private:
    frmJobDailyPOST* Open();
    SGGrid* Grid(QWidget* w) { return w->findChild<SGGrid*>(QStringLiteral("SGGridService")); }
    DatePicker* Begin(QWidget* w) { return w->findChild<DatePicker*>(QStringLiteral("dtpDateBegin")); }
    DatePicker* End(QWidget* w) { return w->findChild<DatePicker*>(QStringLiteral("dtpDateEnd")); }
    // True only when 512 is the single checked item. CheckedViews raises aboutToShow first, so the
    // marks are read as they would be when the menu opens.
    bool Checked(QWidget* w) { return CheckedViews(w) == QList<int>{512}; }
    QStringList Rows(QWidget* w) { return ShownRows(Grid(w)); }

    std::unique_ptr<FixtureCopies> m_db;
};

// Runs once, before any init. Open asks the registry for the window by name, so the forms must be
// registered first.
void TestJobDailyPost::initTestCase() {
    RegisterReportsForms();
    m_db = std::make_unique<FixtureCopies>();
}

// Post adds to the latest Payment, so the order of these calls matters. Today has three registered
// letters, two ordinary ones and one EMS item, six in all; the ordinary ones are split over RC0001
// and RC0002, so a count of 2 shows that receipts of one day are counted together. The earlier day
// has one registered letter.
void TestJobDailyPost::init() {
    ResetSeams();
    Clock::SetBusinessDate(kToday);
    m_db->OpenFreshMain();
    TransactionFixture f(*MainConnection);
    f.Payment(QStringLiteral("RC0001"), 0, kToday);
    f.Post(1, 2);
    f.Post(1, 2);
    f.Post(1, 1);
    f.Post(1, 2);
    f.Payment(QStringLiteral("RC0002"), 0, kToday);
    f.Post(1, 1);
    f.Post(4, 17);
    f.Payment(QStringLiteral("RC0003"), 0, kEarlier);
    f.Post(1, 2);
}

void TestJobDailyPost::cleanup() {
    ResetSeams();
}

frmJobDailyPOST* TestJobDailyPost::Open() {
    auto* w = qobject_cast<frmJobDailyPOST*>(FormRegistry::ShowChild(QStringLiteral("frmJobDailyPOST")));
    Q_ASSERT(w);
    return w;
}

// Until a view is chosen ViewKind is 0, and export, fold, unfold and a date change must all leave
// the grid empty. No file dialog may open, and SharedSQL and DataSaved stay as they were before a
// count.
void TestJobDailyPost::opensWithNothingCounted() {
    frmJobDailyPOST* w = Open();
    QCOMPARE(w->windowTitle(), kLoadCaption);
    QCOMPARE(Begin(w)->date(), kToday);
    QCOMPARE(End(w)->date(), kToday);
    QVERIFY(!Begin(w)->isEnabled() && !End(w)->isEnabled());
    QCOMPARE(Grid(w)->ColumnCount(), 4);
    QCOMPARE(Grid(w)->ColumnCaption(1), QStringLiteral("วันที่ทำรายการ"));
    QCOMPARE(Grid(w)->ColumnCaption(2), QStringLiteral("บริการไปรษณีย์หลัก"));
    QCOMPARE(Grid(w)->ColumnCaption(3), QStringLiteral("การบริการ"));
    QCOMPARE(Grid(w)->ColumnCaption(4), QStringLiteral("จำนวนรายการ"));
    QCOMPARE(Grid(w)->RowCount(), 0);
    QCOMPARE(w->ViewKind(), 0);
    QVERIFY(!Checked(w));
    auto* search = w->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    QVERIFY(!search || !search->isVisible());
    QCOMPARE(FindCommand(w, 511)->text(), QStringLiteral("เลือกรายงานสรุป"));
    QCOMPARE(FindCommand(w, 512)->text(), QStringLiteral("สรุปงานไปรษณีย์"));
    // Nothing to export, fold or unfold; a date set by program counts nothing either.
    w->Execute(507);
    w->Execute(509);
    w->Execute(510);
    End(w)->setDate(kToday.addDays(1));
    QVERIFY(FileDialog::Records().isEmpty());
    QCOMPARE(Grid(w)->RowCount(), 0);
    QVERIFY(SharedSQL.isEmpty());
    QVERIFY(!DataSaved);
}

void TestJobDailyPost::postalViewCountsTheDay() {
    frmJobDailyPOST* w = Open();
    QVERIFY(TriggerCommand(w, 512));
    QCOMPARE(w->ViewKind(), 1);
    QCOMPARE(w->windowTitle(), kViewCaption);
    QVERIFY(Begin(w)->isEnabled() && End(w)->isEnabled());
    QVERIFY(Checked(w));
    QVERIFY(Grid(w)->IsColumnHidden(1));
    QCOMPARE(Rows(w), kTodayRows);
    QCOMPARE(Grid(w)->GroupHeadingTexts(), QStringList{QStringLiteral("วันที่ 26/12/2569")});
    QCOMPARE(Grid(w)->GroupFooterTexts(), QStringList{QStringLiteral("รวมจำนวนรายการ: 6")});
    w->Execute(509);
    // Folded, the single day leaves its heading and footer. Unfolded, the three item rows come
    // back between them, which makes 5.
    QCOMPARE(Grid(w)->VisibleRowCount(), 2); // the day's heading and footer
    w->Execute(510);
    QCOMPARE(Grid(w)->VisibleRowCount(), 5);
    // Chosen again: counted afresh.
    MainConnection->Execute(QStringLiteral("DELETE FROM tbl_SV_PaymentPost WHERE SpecialFK = 17"));
    // Choosing the view that is already active must query again. Without the EMS item the first
    // two rows remain and the footer falls from 6 to 5.
    w->Execute(512);
    QCOMPARE(Rows(w), kTodayRows.mid(0, 2));
    QCOMPARE(Grid(w)->GroupFooterTexts(), QStringList{QStringLiteral("รวมจำนวนรายการ: 5")});
}

void TestJobDailyPost::everyDateStepRecounts() {
    frmJobDailyPOST* w = Open();
    w->Execute(512);
    // The first step reaches 25/12, which has no items, so there is still one heading. The second
    // reaches 24/12 and adds that day below the newer one.
    QTest::keyClick(Begin(w), Qt::Key_Down);
    QCOMPARE(Begin(w)->date(), kToday.addDays(-1));
    QCOMPARE(Grid(w)->GroupHeadingTexts(), QStringList{QStringLiteral("วันที่ 26/12/2569")});
    QTest::keyClick(Begin(w), Qt::Key_Down);
    QCOMPARE(Grid(w)->GroupHeadingTexts(),
             (QStringList{QStringLiteral("วันที่ 26/12/2569"), QStringLiteral("วันที่ 24/12/2569")}));
    QCOMPARE(Rows(w).last(), QStringLiteral("จดหมายในประเทศ|จดหมายลงทะเบียน|1"));
    QCOMPARE(Grid(w)->GroupFooterTexts(),
             (QStringList{QStringLiteral("รวมจำนวนรายการ: 6"), QStringLiteral("รวมจำนวนรายการ: 1")}));
    // The last day alone, and a reversed range, which lists nothing.
    End(w)->setDate(kEarlier);
    // Begin already stands on 24/12 after the two key steps, so the range is that single day.
    // Moving it to kToday then puts it after End; the window does not swap the two days, as the
    // slips do, and the grid must come out empty.
    Begin(w)->setDate(kEarlier);
    QCOMPARE(Grid(w)->GroupHeadingTexts(), QStringList{QStringLiteral("วันที่ 24/12/2569")});
    Begin(w)->setDate(kToday);
    QCOMPARE(Grid(w)->RowCount(), 0);
    QVERIFY(Grid(w)->GroupHeadingTexts().isEmpty());
}

// The day heading names the date only while there are days: an empty range shows all four
// headings, whether it is the first count or follows a range with items.
void TestJobDailyPost::emptyRangeKeepsEveryHeading() {
    const QStringList all{QStringLiteral("วันที่ทำรายการ"), QStringLiteral("บริการไปรษณีย์หลัก"),
                          QStringLiteral("การบริการ"), QStringLiteral("จำนวนรายการ")};
    // Opening on 25/12 makes the first count an empty one. Moving Begin to 24/12 brings in an item
    // and hides the date column, hence all.mid(1); moving it back to 25/12 must show that column
    // again.
    Clock::SetBusinessDate(kToday.addDays(-1));
    frmJobDailyPOST* w = Open();
    w->Execute(512);
    QCOMPARE(Grid(w)->RowCount(), 0);
    QCOMPARE(ShownHeadings(Grid(w)), all);
    Begin(w)->setDate(kEarlier);
    QCOMPARE(ShownHeadings(Grid(w)), all.mid(1));
    Begin(w)->setDate(kEarlier.addDays(1));
    QCOMPARE(Grid(w)->RowCount(), 0);
    QCOMPARE(ShownHeadings(Grid(w)), all);
}

// An EMS item is added for today behind the window's back. With the data marked as saved and the
// window activated, the footer must still say 6 and not 7, because activation is no reason to
// count again.
void TestJobDailyPost::neverRerunsOnActivation() {
    frmJobDailyPOST* w = Open();
    w->Execute(512);
    TransactionFixture f(*MainConnection);
    f.Payment(QStringLiteral("RC0009"), 0, kToday);
    f.Post(4, 17);
    MarkDataSaved();
    w->OnActivated();
    QCOMPARE(Grid(w)->GroupFooterTexts(), QStringList{QStringLiteral("รวมจำนวนรายการ: 6")});
}

void TestJobDailyPost::failuresShowOnceAndLeaveEmptyGrid_data() {
    QTest::addColumn<bool>("byDate");
    QTest::newRow("view command") << false;
    QTest::newRow("date change") << true;
}

void TestJobDailyPost::failuresShowOnceAndLeaveEmptyGrid() {
    QFETCH(bool, byDate);
    frmJobDailyPOST* w = Open();
    // A good count comes first, so that an empty grid afterwards proves the old rows were removed.
    // Renaming the table then makes the next count fail, and each way of starting it must record
    // exactly one message and keep the four columns.
    w->Execute(512);
    QVERIFY(Grid(w)->RowCount() > 0);
    MainConnection->Execute(QStringLiteral("ALTER TABLE tbl_SV_PostSpecial RENAME TO tbl_SV_Gone"));
    if (byDate)
        Begin(w)->setDate(kEarlier);
    else
        QVERIFY(TriggerCommand(w, 512));
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
    QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Error : ")));
    QCOMPARE(Grid(w)->RowCount(), 0);
    QVERIFY(Grid(w)->GroupHeadingTexts().isEmpty());
    QCOMPARE(Grid(w)->ColumnCount(), 4);
}

// The rows follow (grid - 3600) / 3 with a floor of 1200: 8835 gives 5235 / 3 = 1745 and 18000
// gives 4800. At 7200 the rule itself reaches 1200; 3603 would give 1 and 0 a negative width, so
// the floor applies.
void TestJobDailyPost::nameColumnWidth_data() {
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("width");
    QTest::newRow("design width") << 8835 << 1745;
    QTest::newRow("wide") << 18000 << 4800;
    QTest::newRow("where the rule reaches 1200") << 7200 << 1200;
    QTest::newRow("narrow") << 3603 << 1200;
    QTest::newRow("no width at all") << 0 << 1200;
}

void TestJobDailyPost::nameColumnWidth() {
    QFETCH(int, grid);
    QFETCH(int, width);
    QCOMPARE(NameColumnWidth(grid), width);
}

// Column widths are worked out when the grid is set up for a count, not when the window is
// resized. After shrinking, the columns keep the wide value until the change of End counts again,
// and only then take the narrow one.
void TestJobDailyPost::nameColumnsFollowTheLastSetup() {
    frmJobDailyPOST* w = Open();
    w->resize(Twips(24000), Twips(6000));
    QTRY_VERIFY(w->isVisible());
    w->Execute(512);
    const int wide = NameColumnWidth(PixelsToTwips(Grid(w)->width()));
    QCOMPARE(Grid(w)->ColumnWidth(2), wide);
    QCOMPARE(Grid(w)->ColumnWidth(3), wide);
    // Frame and grid stay inside the window.
    QVERIFY(w->rect().contains(Grid(w)->mapTo(w, Grid(w)->rect().bottomRight())));
    w->resize(Twips(9000), Twips(6000));
    // Layout may take a few passes of the event loop, so the test waits for the grid to shrink.
    // The width is converted because NameColumnWidth is given twips here while Qt reports pixels.
    QTRY_VERIFY(PixelsToTwips(Grid(w)->width()) < 9000);
    QCOMPARE(Grid(w)->ColumnWidth(2), wide);
    QVERIFY(w->rect().contains(Grid(w)->mapTo(w, Grid(w)->rect().bottomRight())));
    End(w)->setDate(kToday.addDays(1));
    const int narrow = NameColumnWidth(PixelsToTwips(Grid(w)->width()));
    QVERIFY(narrow < wide);
    QCOMPARE(Grid(w)->ColumnWidth(2), narrow);
    QCOMPARE(Grid(w)->ColumnWidth(3), narrow);
}

void TestJobDailyPost::exportWorkbook() {
    frmJobDailyPOST* w = Open();
    w->Execute(512);
    // The dialog is answered in advance with a name ending in .xls. The export must append .xlsx
    // to the whole name, and the file it then opens must be that same path.
    FileDialog::SetNextFileName(QDir(m_db->Folder()).filePath(QStringLiteral("นำส่ง.xls")));
    w->Execute(507);
    QCOMPARE(FileDialog::Records().size(), 1);
    QCOMPARE(FileDialog::Records().first().filter, QStringLiteral("Microsoft Excel (*.xlsx)"));
    const QString written =
        QDir(m_db->Folder()).filePath(QStringLiteral("นำส่ง.xls.xlsx")); // added, never swapped in
    QVERIFY(QFile::exists(written));
    QCOMPARE(Shell::OpenedFiles(), QStringList{written});
}

void TestJobDailyPost::freshStateAtEveryLoad_data() {
    QTest::addColumn<bool>("closeAll");
    QTest::newRow("own close command") << false;
    QTest::newRow("closing of all windows") << true;
}

void TestJobDailyPost::freshStateAtEveryLoad() {
    QFETCH(bool, closeAll);
    frmJobDailyPOST* w = Open();
    w->Execute(512);
    Begin(w)->setDate(kEarlier);
    // QPointer turns null when the window is destroyed, which can happen after the close command
    // returns. Waiting for it ensures that the second Open loads a new window instead of finding
    // the old one.
    QPointer<frmJobDailyPOST> old = w;
    if (closeAll)
        CloseAllForms();
    else
        w->Execute(506);
    QTRY_VERIFY(old.isNull());

    // Cleared by hand because the earlier count may have filled it; finding it empty at the end
    // shows that loading alone sets no query.
    SharedSQL.clear();
    w = Open();
    QCOMPARE(w->ViewKind(), 0);
    QVERIFY(!Checked(w));
    QCOMPARE(w->windowTitle(), kLoadCaption);
    QCOMPARE(Begin(w)->date(), kToday);
    QVERIFY(!Begin(w)->isEnabled());
    QCOMPARE(Grid(w)->RowCount(), 0);
    QVERIFY(SharedSQL.isEmpty());
}

void TestJobDailyPost::keys() {
    frmJobDailyPOST* w = Open();
    // Key handling and focusWidget depend on an active window, so nothing is sent before that.
    QVERIFY(QTest::qWaitForWindowActive(w));
    // F1 anywhere: the one help message.
    QTest::keyClick(Grid(w)->View(), Qt::Key_F1);
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().text, QStringLiteral("No help now."));
    QCOMPARE(MessageBox::Records().first().title, AppTitle());
    // Emptying the records here lets the later isEmpty check speak for Esc and F7 alone.
    MessageBox::ClearRecords();
    // Esc and F7 do nothing.
    QTest::keyClick(Grid(w)->View(), Qt::Key_Escape);
    QTest::keyClick(Grid(w)->View(), Qt::Key_F7);
    QVERIFY(FormRegistry::Loaded(QStringLiteral("frmJobDailyPOST")));
    QVERIFY(MessageBox::Records().isEmpty());
    // In a picker Enter moves the focus on once; typed characters never reach it.
    w->Execute(512);
    Begin(w)->setFocus();
    QTest::keyClick(Begin(w), Qt::Key_Return);
    // Keys queued by the Enter handling are delivered here, before the focus is checked; one move
    // takes it from Begin to End.
    FlushSendKeys();
    QCOMPARE(QApplication::focusWidget(), End(w));
    // Typed as a date this would be one day before kToday, so an unchanged End shows that the
    // characters were ignored.
    QTest::keyClicks(End(w), QStringLiteral("25/12/2569"));
    QCOMPARE(End(w)->date(), kToday);
}

QTEST_MAIN(TestJobDailyPost)
#include "tst_job_daily_post.moc"
