/*
 * Drives the income report form end to end: the form is opened through the form registry, given
 * commands, dates, search text and keys, and then read back through its grid, labels and title.
 * Before each test row `init` builds a fresh database with four payments over three days, and the
 * expected texts are sums of those payments. The tests share the globals `MainConnection`,
 * `SharedSQL` and `DataSaved`, along with the recorded dialogs and opened files. An empty
 * `SharedSQL` stands for "no query ran", so tests clear it before watching for a new one. Command
 * ids 512 to 524 select views 1 to 13, which is why expectations use `id - 511`.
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
#include "reports/RegisterReportsForms.h"
#include "reports/frmReportMain.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The business date is fixed because expected texts spell it out. They show the Buddhist year in
// two digits: 2026 + 543 = 2569, hence "26/12/69".
const QDate kToday(2026, 12, 26);
// Two days back, which leaves 25 December in between for a payment without any bill lines.
const QDate kEarlier(2026, 12, 24);
// Title while no view command has run. It also stays when a date change starts view 1, whereas
// command 512 replaces it with another caption.
const QString kLoadCaption = QStringLiteral("สรุปรายงานการรับชำระค่าบริการ/ขายสินค้า");
const QString kZero = QStringLiteral("[จำนวน : 0 รายการ.]");

QString Income(const QString& amount) {
    return QStringLiteral("รวมจำนวนยอดเงินรายรับทั้งหมด (บาท): ") + amount;
}
// The footer has two blanks after the colon where `Income` has one. The texts are compared
// exactly, so both spacings must match the form.
QString Profit(const QString& amount) {
    return QStringLiteral("รวมจำนวนยอดเงินกำไรทั้งหมด (บาท):  ") + amount;
}

} // namespace

// Qt Test runs the private slots in declaration order and pairs each test with the slot of the
// same name plus `_data`. `init` and `cleanup` surround every data row, so a test may damage the
// database or leave globals set without affecting the next row.
class TestReportMain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opensEmptyUnderViewOneHeadings();
    void views_data();
    void views();
    void dateChangeBeforeAnyViewRunsViewOne();
    void rangeAcrossDays();
    void search_data();
    void search();
    void blankSearchRunsNothing_data();
    void blankSearchRunsNothing();
    void failuresShowOnceAndLeaveEmptyLayout_data();
    void failuresShowOnceAndLeaveEmptyLayout();
    void daysBoundGregorianUnderAnyLocale_data();
    void daysBoundGregorianUnderAnyLocale();
    void exportWorkbook();
    void exportFailureOpensNothing();
    void activationRerunsAfterSave_data();
    void activationRerunsAfterSave();
    void freshStateAtEveryLoad_data();
    void freshStateAtEveryLoad();
    void pickerKeys();

private:
    // The result is not owned by the caller. Closing the form deletes it, so the pointer must not
    // be used after command 506 or `CloseAllForms`.
    frmReportMain* Open();
    // This and the next lookups find children by type and object name together. Renaming a control
    // in the form, or changing its class, makes them return null and the calling test crash.
    SGGrid* Grid(QWidget* w) { return w->findChild<SGGrid*>(QStringLiteral("SGGridService")); }
    QLabel* Count(QWidget* w) { return w->findChild<QLabel*>(QStringLiteral("lblSearch")); }
    QLineEdit* Search(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("txtSearch")); }
    DatePicker* Begin(QWidget* w) { return w->findChild<DatePicker*>(QStringLiteral("dtpDateBegin")); }
    DatePicker* End(QWidget* w) { return w->findChild<DatePicker*>(QStringLiteral("dtpDateEnd")); }
    QList<int> Checked(QWidget* w) { return CheckedViews(w); }
    QStringList Headings(QWidget* w) { return ShownHeadings(Grid(w)); }
    QStringList Rows(QWidget* w) { return ShownRows(Grid(w)); }
    // Enters a search as a user would, replacing whatever text is in the box and pressing Return.
    void SearchFor(QWidget* w, const QString& text);

    // Created once in `initTestCase` and kept for the whole run. It hands out a fresh main
    // database per test, and its folder also receives the exported workbooks.
    std::unique_ptr<FixtureCopies> m_db;
};

// Registration has to come before any test, since `Open` asks the registry for the form by name.
void TestReportMain::initTestCase() {
    RegisterReportsForms();
    m_db = std::make_unique<FixtureCopies>();
}

// Builds the data behind all expected figures. The lines of each payment add up to its header:
// RC0001 is 50 + 510 + 674.5 = 1234.5 with fees 5 + 10 + 5 = 20. Changing one number here means
// changing the rows, footers and totals in several tests.
void TestReportMain::init() {
    ResetSeams();
    Clock::SetBusinessDate(kToday);
    m_db->OpenFreshMain();
    // Service 11 is added for the "other" bill below, which view 13 reports.
    MainConnection->Execute(
        QStringLiteral("INSERT INTO tbl_SV_ServiceMain (ServicePK, ServiceGroupFK, ServiceName) "
                       "VALUES (11, 1, 'ค่าสินค้า/บริการอื่นๆ')"));
    // Writes through the connection that `OpenFreshMain` has just prepared, so it must come after
    // that call.
    TransactionFixture f(*MainConnection);
    f.Customer(1, QStringLiteral("สมชาย ใจดี"));
    // Customers 2 and 3 differ only in "_" against "X", as do receipts RC_003 and RCX004 up to
    // that character. A search that let "_" act as a LIKE wildcard would find both pairs.
    f.Customer(2, QStringLiteral("ร้าน_ดี"));
    f.Customer(3, QStringLiteral("ร้านXดี"));
    // Today: one payment with a postal item and two bills, one with a line of every other kind.
    f.Payment(QStringLiteral("RC0001"), 1, kToday, 1234.5, 20);
    f.Post(1, 2, 50, 5);
    f.Bill(2, 510, 10);
    f.Bill(3, 674.5, 5);
    // Customer 0 has no customer row; the report shows this payment under the general customer
    // name. The lines give 300 + 600 + 2520 + 1200 + 3000 + 800 + 150 + 150 = 8720.
    f.Payment(QStringLiteral("RC0002"), 0, kToday, 8720, 135);
    f.Bill(5, 300, 10);
    f.Bill(6, 600, 10);
    f.Bank(2520, 20);
    f.Bill(8, 1200, 20);
    f.Bill(9, 3000, 30);
    f.Bill(10, 800, 10);
    f.Bill(11, 150, 5);
    // Price 50, cost 40, quantity 3: income is 50 * 3 = 150 and profit (50 - 40) * 3 = 30. The
    // "other" bill also brings in 150, so the profit, 30 against 5, is what tells views 12 and 13
    // apart.
    f.Goods(50, 40, 3);
    // Two days before: a water bill of customer 2; a payment of customer 3 the day between.
    f.Payment(QStringLiteral("RC_003"), 2, kEarlier, 100, 10);
    f.Bill(2, 100, 10);
    f.Payment(QStringLiteral("RCX004"), 3, kEarlier.addDays(1), 40, 4);
}

// Runs after failing tests too, so the default locale changed by the locale test does not leak
// into later ones.
void TestReportMain::cleanup() {
    ResetSeams();
    QLocale::setDefault(QLocale::system());
}

// The registry returns a general form, so the cast confirms that the name really led to a
// `frmReportMain`. In a debug build a mismatch stops here rather than at a later null access.
frmReportMain* TestReportMain::Open() {
    auto* w = qobject_cast<frmReportMain*>(FormRegistry::ShowChild(QStringLiteral("frmReportMain")));
    Q_ASSERT(w);
    return w;
}

// Return goes straight to the box as a key event, so the form's own key handling is exercised
// rather than a direct call to its search method.
void TestReportMain::SearchFor(QWidget* w, const QString& text) {
    Search(w)->setFocus();
    Search(w)->setText(text);
    QTest::keyClick(Search(w), Qt::Key_Return);
}

// ---- loading and the views ----

void TestReportMain::opensEmptyUnderViewOneHeadings() {
    // Opening must leave the form idle: dates on the business day, headings of the first layout,
    // no rows, no view chosen and no SQL issued. This layout has five columns, including the date
    // that view 1 drops once it runs and groups by day.
    frmReportMain* w = Open();
    QCOMPARE(w->windowTitle(), kLoadCaption);
    QCOMPARE(Begin(w)->date(), kToday);
    QCOMPARE(End(w)->date(), kToday);
    QVERIFY(Begin(w)->isEnabled() && End(w)->isEnabled());
    QCOMPARE(Headings(w), (QStringList{QStringLiteral("เลขที่ใบเสร็จ"), QStringLiteral("ลูกค้า/สมาชิก"),
                                       QStringLiteral("วันที่ทำรายการ"), QStringLiteral("จำนวนเงินทั้งหมด"),
                                       QStringLiteral("ยอดการบริการ/ขายสินค้า")}));
    QCOMPARE(Grid(w)->RowCount(), 0);
    QCOMPARE(Count(w)->text(), kZero);
    QCOMPARE(w->ReportView(), 0);
    QVERIFY(Checked(w).isEmpty());
    QVERIFY(SharedSQL.isEmpty()); // no query ran
    QVERIFY(!DataSaved);
    // The tool bar as the clerk reads it, the pop-up in id order.
    QCOMPARE(FindCommand(w, 511)->text(), QStringLiteral("การแสดงผล"));
    auto* menu = w->findChild<QMenu*>(QStringLiteral("mnuViews"));
    // One entry per view, for ids 512 to 524.
    QCOMPARE(menu->actions().size(), 13);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("แสดงผลทุกรายการแยกตามวันที่"));
    QCOMPARE(menu->actions().last()->text(), QStringLiteral("แสดงผลค่าสินค้า/บริการอื่นๆ"));
    // Export of the empty grid asks nothing.
    w->Execute(507);
    QVERIFY(FileDialog::Records().isEmpty());
}

// One row per view, all for today only. The per-day views therefore have a single grid row whose
// amounts reappear in the footers.
void TestReportMain::views_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("groupHeadings");
    QTest::addColumn<QStringList>("footers");
    QTest::addColumn<QString>("count");

    // Views 2 to 13 have one group whose heading names the whole range; view 1 instead has one
    // group per day.
    const QString range = QStringLiteral("สรุปรายรับระหว่างวันที่: 26/12/69 ถึงวันที่ 26/12/69");
    const QString prefix = QStringLiteral("สรุปรายงานการรับชำระค่าบริการ/");
    const QStringList dayHeadings{QStringLiteral("วันที่ทำรายการ"), QStringLiteral("จำนวนเงินทั้งหมด"),
                                  QStringLiteral("ยอดการบริการ")};
    const QString one = QStringLiteral("[จำนวน : 1 รายการ.]");
    // The later receipt comes first. The footers add both payments: 8,720.00 + 1,234.50 = 9,954.50
    // and 135.00 + 20.00 = 155.00.
    QTest::newRow("1 payments by day")
        << 512 << QStringLiteral("สรุปรายงานการชำระค่าบริการ/ขายสินค้า")
        << QStringList{QStringLiteral("เลขที่ใบเสร็จ"), QStringLiteral("ลูกค้า/สมาชิก"),
                       QStringLiteral("จำนวนเงินทั้งหมด"), QStringLiteral("ยอดการบริการ/ขายสินค้า")}
        << QStringList{QStringLiteral("RC0002|ลูกค้าทั่วไป|8,720.00|135.00"),
                       QStringLiteral("RC0001|สมชาย ใจดี|1,234.50|20.00")}
        << QStringList{QStringLiteral("วันที่ 26/12/69")}
        << QStringList{Income(QStringLiteral("9,954.50")), Profit(QStringLiteral("155.00"))}
        << QStringLiteral("[จำนวน : 2 รายการ.]");
    QTest::newRow("2 day totals") << 513 << QStringLiteral("สรุปรายงานการชำระค่าบริการ/ขายสินค้า")
                                  << QStringList{QStringLiteral("วันที่ทำรายการ"),
                                                 QStringLiteral("จำนวนเงินทั้งหมด"),
                                                 QStringLiteral("ยอดการบริการ/ขายสินค้า")}
                                  << QStringList{QStringLiteral("26/12/69|9,954.50|155.00")}
                                  << QStringList{range}
                                  << QStringList{Income(QStringLiteral("9,954.50")),
                                                 Profit(QStringLiteral("155.00"))}
                                  << one;
    // Holds what differs between the ten per-service views; headings, group heading and count are
    // common to them. Goods stay outside because their last column has a different heading.
    struct Kind {
        const char* name;
        int id;
        QString caption;
        QString income, profit;
    };
    // No two kinds share both income and profit, so a view that picked up another kind's lines
    // would show a wrong row.
    const QList<Kind> kinds{
        {"3 postal", 514, prefix + QStringLiteral("บริการงานไปรษณีย์"), QStringLiteral("50.00"),
         QStringLiteral("5.00")},
        {"4 water", 515, prefix + QStringLiteral("ชำระค่าน้ำ"), QStringLiteral("510.00"),
         QStringLiteral("10.00")},
        {"5 electricity", 516, prefix + QStringLiteral("ชำระค่าไฟฟ้า"), QStringLiteral("674.50"),
         QStringLiteral("5.00")},
        {"6 telephone", 517, prefix + QStringLiteral("ชำระค่าโทรศัพท์"), QStringLiteral("300.00"),
         QStringLiteral("10.00")},
        {"7 internet", 518, prefix + QStringLiteral("ชำระค่าอินเทอร์เน็ต"), QStringLiteral("600.00"),
         QStringLiteral("10.00")},
        {"8 bank", 519, prefix + QStringLiteral("ชำระค่าโอนเงินธนาคาร"), QStringLiteral("2,520.00"),
         QStringLiteral("20.00")},
        {"9 credit card", 520, prefix + QStringLiteral("ชำระค่าบัตรเครดิต"), QStringLiteral("1,200.00"),
         QStringLiteral("20.00")},
        {"10 hire purchase", 521, prefix + QStringLiteral("ชำระค่าเช่าซื้อ/ลิสซิ่ง/สินเชื่อ"),
         QStringLiteral("3,000.00"), QStringLiteral("30.00")},
        {"11 insurance", 522, prefix + QStringLiteral("ชำระค่าประกันชีวิต/ประกันภัย"), QStringLiteral("800.00"),
         QStringLiteral("10.00")},
        {"13 other", 524, QStringLiteral("สรุปรายงานค่าสินค้า/บริการอื่นๆ"), QStringLiteral("150.00"),
         QStringLiteral("5.00")},
    };
    // Income and profit fill the row and the footers alike, because a one-day total equals the
    // total of the range.
    for (const Kind& k : kinds)
        QTest::newRow(k.name) << k.id << k.caption << dayHeadings
                              << QStringList{QStringLiteral("26/12/69|%1|%2").arg(k.income, k.profit)}
                              << QStringList{range} << QStringList{Income(k.income), Profit(k.profit)} << one;
    QTest::newRow("12 goods") << 523 << QStringLiteral("สรุปรายงานการขายสินค้า")
                              << QStringList{QStringLiteral("วันที่ทำรายการ"), QStringLiteral("จำนวนเงินทั้งหมด"),
                                             QStringLiteral("ยอดการขาย")}
                              << QStringList{QStringLiteral("26/12/69|150.00|30.00")} << QStringList{range}
                              << QStringList{Income(QStringLiteral("150.00")),
                                             Profit(QStringLiteral("30.00"))}
                              << one;
}

// Runs each view by its command and compares everything on screen, then checks folding and a
// repeated choice.
void TestReportMain::views() {
    QFETCH(int, id);
    QFETCH(QString, caption);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, groupHeadings);
    QFETCH(QStringList, footers);
    QFETCH(QString, count);
    frmReportMain* w = Open();
    // From another view, so that nothing of it is left behind.
    w->Execute(id == 512 ? 513 : 512);
    QVERIFY(TriggerCommand(w, id));
    QCOMPARE(w->ReportView(), id - 511);
    QCOMPARE(Checked(w), QList<int>{id});
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(Headings(w), headings);
    QCOMPARE(Rows(w), rows);
    QCOMPARE(Grid(w)->GroupHeadingTexts(), groupHeadings);
    QCOMPARE(Grid(w)->GroupFooterTexts(), footers);
    QCOMPARE(Count(w)->text(), count);
    // Collapse folds the rows under their headings and footers; expand shows them again.
    const int shown = Grid(w)->VisibleRowCount();
    // Headings and footers occupy visible grid lines of their own. View 1 shows 2 rows + 1 heading
    // + 2 footers = 5 lines, and 3 once collapsed.
    QCOMPARE(shown, rows.size() + groupHeadings.size() + footers.size());
    w->Execute(509);
    QCOMPARE(Grid(w)->VisibleRowCount(), shown - rows.size());
    w->Execute(510);
    QCOMPARE(Grid(w)->VisibleRowCount(), shown);
    // Choosing the view again runs it again.
    SharedSQL.clear();
    QVERIFY(TriggerCommand(w, id));
    // `SharedSQL` was emptied just above, so any text in it now proves that a new query ran even
    // though this view was already current.
    QVERIFY(!SharedSQL.isEmpty());
    QCOMPARE(Rows(w), rows);
}

// With view 0 current, a date change falls back to view 1 and ticks its menu entry, but keeps the
// load caption. The range 24 to 26 December covers all 4 payments.
void TestReportMain::dateChangeBeforeAnyViewRunsViewOne() {
    frmReportMain* w = Open();
    Begin(w)->setDate(kEarlier);
    QCOMPARE(w->ReportView(), 1);
    QCOMPARE(Checked(w), QList<int>{512});
    QCOMPARE(w->windowTitle(), kLoadCaption);
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : 4 รายการ.]"));
}

// Widens the range to three days and looks at it through a totals view, the payments view and a
// single service, then turns the range around.
void TestReportMain::rangeAcrossDays() {
    frmReportMain* w = Open();
    w->Execute(513);
    Begin(w)->setDate(kEarlier);
    // Newest day first; the day between has only a payment whose customer exists.
    QCOMPARE(Rows(w),
             (QStringList{QStringLiteral("26/12/69|9,954.50|155.00"), QStringLiteral("25/12/69|40.00|4.00"),
                          QStringLiteral("24/12/69|100.00|10.00")}));
    QCOMPARE(Grid(w)->GroupHeadingTexts(),
             QStringList{QStringLiteral("สรุปรายรับระหว่างวันที่: 24/12/69 ถึงวันที่ 26/12/69")});
    // 9,954.50 + 40.00 + 100.00 = 10,094.50, and 155.00 + 4.00 + 10.00 = 169.00.
    QCOMPARE(Grid(w)->GroupFooterTexts(),
             (QStringList{Income(QStringLiteral("10,094.50")), Profit(QStringLiteral("169.00"))}));
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : 3 รายการ.]")); // days
    w->Execute(512);
    QCOMPARE(Grid(w)->GroupHeadingTexts(),
             (QStringList{QStringLiteral("วันที่ 26/12/69"), QStringLiteral("วันที่ 25/12/69"),
                          QStringLiteral("วันที่ 24/12/69")}));
    // Three day groups with an income and a profit footer each.
    QCOMPARE(Grid(w)->GroupFooterTexts().size(), 6);
    w->Execute(515);
    // The 25th is missing because its payment has no water bill; days without a matching line get
    // no zero row.
    QCOMPARE(Rows(w),
             (QStringList{QStringLiteral("26/12/69|510.00|10.00"), QStringLiteral("24/12/69|100.00|10.00")}));
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : 2 รายการ.]"));
    // A reversed range lists nothing.
    End(w)->setDate(kEarlier.addDays(-1));
    // The range now runs from 24 back to 23 December. An inverted range gives an empty grid and a
    // zero count, not an error.
    QCOMPARE(Grid(w)->RowCount(), 0);
    QCOMPARE(Count(w)->text(), kZero);
}

// ---- search ----

void TestReportMain::search_data() {
    QTest::addColumn<int>("view"); // 0: none chosen yet
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("count");
    QTest::newRow("before any view: view 1 searches")
        << 0 << QStringLiteral("สมชาย") << QStringList{QStringLiteral("RC0001|สมชาย ใจดี|1,234.50|20.00")}
        << QStringLiteral("[จำนวน : 1 รายการ.]");
    // Blanks around the typed text are trimmed before matching.
    QTest::newRow("receipt number") << 512 << QStringLiteral(" 0002 ")
                                    << QStringList{QStringLiteral("RC0002|ลูกค้าทั่วไป|8,720.00|135.00")}
                                    << QStringLiteral("[จำนวน : 1 รายการ.]");
    QTest::newRow("underscore matches itself")
        << 512 << QStringLiteral("_") << QStringList{QStringLiteral("RC_003|ร้าน_ดี|100.00|10.00")}
        << QStringLiteral("[จำนวน : 1 รายการ.]");
    // Dropping the quote and the percent leaves "RC_0", which fits RC_003. RCX004 would match as
    // well if the underscore were a wildcard.
    QTest::newRow("quote and percent dropped")
        << 512 << QStringLiteral("R'C%_0") << QStringList{QStringLiteral("RC_003|ร้าน_ดี|100.00|10.00")}
        << QStringLiteral("[จำนวน : 1 รายการ.]");
    // No stored text contains a backslash, so the right answer is an empty list, without an SQL
    // error.
    QTest::newRow("backslash is no escape of its own")
        << 512 << QStringLiteral("\\") << QStringList{} << kZero;
    // The filter works on payments before they are summed: the day shows 1,234.50 from RC0001
    // alone, not its full 9,954.50.
    QTest::newRow("view 2 by amount, comma ignored")
        << 513 << QStringLiteral("1,234.5") << QStringList{QStringLiteral("26/12/69|1,234.50|20.00")}
        << QStringLiteral("[จำนวน : 1 รายการ.]");
    // RC0001 can match only through its fee of 20.00, as its amount ends in 4.50. The 26th
    // reaching 9,954.50 shows that fees are searched too.
    QTest::newRow("view 2 by fee, days counted")
        << 513 << QStringLiteral("0.00")
        << QStringList{QStringLiteral("26/12/69|9,954.50|155.00"), QStringLiteral("25/12/69|40.00|4.00"),
                       QStringLiteral("24/12/69|100.00|10.00")}
        << QStringLiteral("[จำนวน : 3 รายการ.]");
    QTest::newRow("view 2 no match") << 513 << QStringLiteral("777") << QStringList{} << kZero;
    // The typed text matches nothing, yet both water days are listed: per-service views do not
    // filter by it.
    QTest::newRow("per-service view lists the same days")
        << 515 << QStringLiteral("ไม่มีทาง")
        << QStringList{QStringLiteral("26/12/69|510.00|10.00"), QStringLiteral("24/12/69|100.00|10.00")}
        << QStringLiteral("[จำนวน : 2 รายการ.]");
}

// After a search the view is kept, or becomes 1 if none was chosen, the box is emptied and no
// message appears.
void TestReportMain::search() {
    QFETCH(int, view);
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);
    QFETCH(QString, count);
    frmReportMain* w = Open();
    // The view is chosen before the date moves, because a date change with no view would itself
    // start view 1.
    if (view) {
        w->Execute(view);
        Begin(w)->setDate(kEarlier);
    }
    SearchFor(w, typed);
    QCOMPARE(w->ReportView(), view ? view - 511 : 1);
    QCOMPARE(Rows(w), rows);
    QCOMPARE(Count(w)->text(), count);
    QVERIFY(Search(w)->text().isEmpty());
    QVERIFY(MessageBox::Records().isEmpty());
    // A later date change runs the view over every row again.
    const int searched = Grid(w)->RowCount();
    // The wider range contains all days of the previous one, so the row count cannot fall below
    // that of the search.
    End(w)->setDate(kToday.addDays(1));
    QVERIFY(Grid(w)->RowCount() >= searched);
}

void TestReportMain::blankSearchRunsNothing_data() {
    // `left` is the text expected in the box afterwards.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("nothing") << QString() << QString();
    QTest::newRow("blanks") << QStringLiteral("   ") << QStringLiteral("   ");
    // Removing the quotes and the percent from the five characters leaves the two outer blanks,
    // and these stay in the box.
    QTest::newRow("quotes and percents") << QStringLiteral(" '%' ") << QStringLiteral("  ");
}

// Text that is blank once quotes and percents are removed starts no query and does not even select
// view 1. The box is not emptied either, unlike after a real search.
void TestReportMain::blankSearchRunsNothing() {
    QFETCH(QString, typed);
    QFETCH(QString, left);
    frmReportMain* w = Open();
    SearchFor(w, typed);
    QVERIFY(SharedSQL.isEmpty());
    QCOMPARE(w->ReportView(), 0);
    QCOMPARE(Search(w)->text(), left);
}

// ---- failures ----

void TestReportMain::failuresShowOnceAndLeaveEmptyLayout_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("view");
    // Five ways to run a query times three kinds of view give 15 rows. The `qPrintable` buffer
    // lives until the end of the full expression, which suffices as `newRow` copies the name.
    for (const char* path : {"view command", "date change", "search", "activation", "refresh"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, payments").arg(QLatin1String(path))))
            << QString::fromLatin1(path) << 512;
        QTest::newRow(qPrintable(QStringLiteral("%1, day totals").arg(QLatin1String(path))))
            << QString::fromLatin1(path) << 513;
        QTest::newRow(qPrintable(QStringLiteral("%1, a kind").arg(QLatin1String(path))))
            << QString::fromLatin1(path) << 519;
    }
}

// Whichever path triggers the query, a database error must end in one message and an empty grid,
// with no rows left over from the run before.
void TestReportMain::failuresShowOnceAndLeaveEmptyLayout() {
    QFETCH(QString, path);
    QFETCH(int, view);
    frmReportMain* w = Open();
    w->Execute(view);
    Begin(w)->setDate(kEarlier);
    QVERIFY(Grid(w)->RowCount() > 0);
    const QStringList headings = Headings(w);
    // Renaming the payment table makes the next query fail while the connection itself stays
    // usable. The next `init` opens a fresh database, so it needs no undoing.
    MainConnection->Execute(QStringLiteral("ALTER TABLE tbl_SV_Payment RENAME TO tbl_SV_Gone"));

    if (path == QLatin1String("view command"))
        QVERIFY(TriggerCommand(w, view));
    else if (path == QLatin1String("date change"))
        End(w)->setDate(kToday.addDays(1));
    else if (path == QLatin1String("search"))
        SearchFor(w, QStringLiteral("RC"));
    else if (path == QLatin1String("activation")) {
        // Activation reruns the view only after a save has been marked; without this mark
        // `OnActivated` would run no query and nothing would fail.
        MarkDataSaved();
        w->OnActivated();
    } else
        w->RefreshData();

    // Exactly one message also rules out an error reported both where it occurs and again by the
    // caller.
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
    QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Error : ")));
    QCOMPARE(Grid(w)->RowCount(), 0);
    QVERIFY(Grid(w)->GroupHeadingTexts().isEmpty());
    // The columns of the failed view remain. Only the first two headings are compared, and for
    // view 1 these equal those of the load layout.
    QCOMPARE(Headings(w).mid(0, 2), headings.mid(0, 2));
    QCOMPARE(Count(w)->text(), kZero);
}

// ---- dates ----

void TestReportMain::daysBoundGregorianUnderAnyLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("Thai") << QLocale(QLocale::Thai, QLocale::Thailand);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
}

// Dates shown to the user carry the Buddhist year while the query needs the Gregorian one. A Thai
// default locale must not mix the two, nor may another locale alter the displayed format.
void TestReportMain::daysBoundGregorianUnderAnyLocale() {
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);
    frmReportMain* w = Open();
    w->Execute(513);
    // Moving the end first makes the range briefly run backwards, which lists nothing; the next
    // line brings it to the single day 24 December.
    End(w)->setDate(kEarlier);
    Begin(w)->setDate(kEarlier);
    QCOMPARE(Rows(w), QStringList{QStringLiteral("24/12/69|100.00|10.00")});
    QCOMPARE(Grid(w)->GroupHeadingTexts(),
             QStringList{QStringLiteral("สรุปรายรับระหว่างวันที่: 24/12/69 ถึงวันที่ 24/12/69")});
    // No date literal between # signs, and no year 2569, which is 2026 in the Buddhist calendar.
    QVERIFY(!SharedSQL.contains(u'#'));
    QVERIFY(!SharedSQL.contains(QStringLiteral("2569")));
}

// ---- export ----

void TestReportMain::exportWorkbook() {
    // Covers a cancelled and a completed export. No file name is set for the first run, so the
    // dialog answers as if cancelled.
    frmReportMain* w = Open();
    w->Execute(512);
    // Cancelled: nothing written, nothing opened, nothing said.
    w->Execute(507);
    QCOMPARE(FileDialog::Records().size(), 1);
    QCOMPARE(FileDialog::Records().first().title, QStringLiteral("ส่งออกเป็นไฟล์ Microsoft Excel"));
    QCOMPARE(FileDialog::Records().first().filter, QStringLiteral("Microsoft Excel (*.xlsx)"));
    QVERIFY(Shell::OpenedFiles().isEmpty());
    // A name without the extension is saved as .xlsx and opened.
    FileDialog::SetNextFileName(QDir(m_db->Folder()).filePath(QStringLiteral("รายรับ")));
    w->Execute(507);
    const QString written = QDir(m_db->Folder()).filePath(QStringLiteral("รายรับ.xlsx"));
    QFile f(written);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // An .xlsx file is a ZIP archive, whose first two bytes are "PK"; this tells a real workbook
    // from text saved under that extension.
    QCOMPARE(f.read(2), QByteArray("PK"));
    QCOMPARE(Shell::OpenedFiles(), QStringList{written});
    QVERIFY(MessageBox::Records().isEmpty());
}

// The target folder does not exist, so saving fails after the dialog has been answered. The error
// is reported once and no file is handed to the shell.
void TestReportMain::exportFailureOpensNothing() {
    frmReportMain* w = Open();
    w->Execute(513);
    FileDialog::SetNextFileName(QDir(m_db->Folder()).filePath(QStringLiteral("no-such-folder/รายรับ")));
    w->Execute(507);
    QVERIFY(Shell::OpenedFiles().isEmpty());
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
    QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Error : ")));
}

// ---- activation after a save ----

void TestReportMain::activationRerunsAfterSave_data() {
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("clearedByOther"); // the records window cleared DataSaved first
    QTest::addColumn<int>("view");
    // Expected row count of view 1: two payments from `init`, plus the one added while another
    // window is in front if the form reruns.
    QTest::addColumn<int>("rows");
    QTest::newRow("no save: nothing runs") << false << false << 512 << 2;
    QTest::newRow("save, flag still set") << true << false << 512 << 3;
    // The view must rerun although `DataSaved` is already false again, so the form cannot depend
    // on reading that flag at activation.
    QTest::newRow("save, flag cleared by the records window") << true << true << 512 << 3;
    QTest::newRow("save before any view: view 1 runs") << true << true << 0 << 3;
}

// Places the form in a real MDI area so that switching sub-windows produces genuine activations,
// and adds payments behind its back to see whether it queries again.
void TestReportMain::activationRerunsAfterSave() {
    QFETCH(bool, saved);
    QFETCH(bool, clearedByOther);
    QFETCH(int, view);
    QFETCH(int, rows);
    QMdiArea area;
    // The host lambda holds `area` by reference, so no form may be opened through it once this
    // function has returned.
    FormRegistry::SetChildHost([&area](QWidget* form) { area.addSubWindow(form)->show(); });
    area.show();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    frmReportMain* w = Open();
    QTRY_VERIFY(w->isVisible());
    if (view)
        w->Execute(view);
    // A second window has to take the activation away first; otherwise making the form active
    // later would change nothing.
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    other->show();
    area.setActiveSubWindow(other);

    TransactionFixture(*MainConnection).Payment(QStringLiteral("RC0009"), 1, kToday, 10, 1);
    if (saved)
        MarkDataSaved();
    if (clearedByOther)
        DataSaved = false;
    // This text serves as a marker: a rerun clears the box, whereas an activation without a save
    // leaves it as typed.
    Search(w)->setText(QStringLiteral("typed"));
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QTRY_VERIFY(w->parentWidget()->isMaximized());
    // Reads as `(view || saved) ? rows : 0`. Without a save the grid still holds its 2 old rows
    // although a third payment exists.
    QCOMPARE(Grid(w)->RowCount(), view || saved ? rows : 0);
    QCOMPARE(Search(w)->text().isEmpty(), saved);
    if (saved)
        QCOMPARE(w->ReportView(), 1);

    // Once the flag is down, the next activation runs nothing more.
    DataSaved = false;
    // One more payment that must not show up: one save leads to one rerun, so the count stays the
    // same after the second activation.
    TransactionFixture(*MainConnection).Payment(QStringLiteral("RC0010"), 1, kToday, 10, 1);
    area.setActiveSubWindow(other);
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QCOMPARE(Grid(w)->RowCount(), view || saved ? rows : 0);
}

// ---- loading afresh ----

void TestReportMain::freshStateAtEveryLoad_data() {
    QTest::addColumn<bool>("closeAll");
    QTest::newRow("own close command") << false;
    QTest::newRow("closing of all windows") << true;
}

// Changes view, dates and `DataSaved`, closes the form in either way and checks that none of it
// survives into the next load.
void TestReportMain::freshStateAtEveryLoad() {
    QFETCH(bool, closeAll);
    frmReportMain* w = Open();
    w->Execute(515);
    Begin(w)->setDate(kEarlier);
    DataSaved = true;
    // A `QPointer` turns null when the form is destroyed, which tells real deletion from mere
    // hiding. Deletion may wait for the event loop, hence the retrying check below.
    QPointer<frmReportMain> old = w;
    if (closeAll)
        CloseAllForms();
    else
        w->Execute(506);
    QTRY_VERIFY(old.isNull());
    QVERIFY(!FormRegistry::Loaded(QStringLiteral("frmReportMain")));

    SharedSQL.clear();
    w = Open();
    QCOMPARE(w->ReportView(), 0);
    QVERIFY(Checked(w).isEmpty());
    QCOMPARE(w->windowTitle(), kLoadCaption);
    QCOMPARE(Begin(w)->date(), kToday);
    QCOMPARE(Grid(w)->RowCount(), 0);
    QCOMPARE(Headings(w).first(), QStringLiteral("เลขที่ใบเสร็จ"));
    QCOMPARE(Count(w)->text(), kZero);
    QVERIFY(SharedSQL.isEmpty());
    // It was set to true before closing, so this shows that loading itself resets the flag.
    QVERIFY(!DataSaved);
}

// ---- keys ----

void TestReportMain::pickerKeys() {
    // Checks the keys of the date pickers: Return moves on, typed characters are swallowed and
    // arrows change the day.
    frmReportMain* w = Open();
    // `focusWidget` is meaningful only while the window is active, so the test waits for that
    // before moving the focus.
    QVERIFY(QTest::qWaitForWindowActive(w));
    Begin(w)->setFocus();
    QTest::keyClick(Begin(w), Qt::Key_Return);
    // Return moves the focus by way of queued keystrokes, which have to be delivered before the
    // focus is read.
    FlushSendKeys();
    QCOMPARE(QApplication::focusWidget(), End(w));
    // Typed characters never reach the picker; an arrow steps the day and runs the view.
    QTest::keyClicks(End(w), QStringLiteral("01/01/2569x"));
    QCOMPARE(End(w)->date(), kToday);
    // Still 0, so the swallowed characters did not raise a date change that would have started
    // view 1.
    QCOMPARE(w->ReportView(), 0);
    QTest::keyClick(End(w), Qt::Key_Up);
    QCOMPARE(End(w)->date(), kToday.addDays(1));
    QCOMPARE(w->ReportView(), 1);
    // Esc and F7 do nothing; the window stays.
    QTest::keyClick(End(w), Qt::Key_Escape);
    QTest::keyClick(End(w), Qt::Key_F7);
    QVERIFY(FormRegistry::Loaded(QStringLiteral("frmReportMain")));
    QVERIFY(MessageBox::Records().isEmpty());
}

// Creates the application object and runs the class. The generated .moc file is included after it
// because a `Q_OBJECT` class defined in a source file needs its meta-object code in the same unit.
QTEST_MAIN(TestReportMain)
#include "tst_report_main.moc"
