/*
 * Tests the payments list window, frmPAYMain, and the filter and cell helpers behind it, against
 * an SQLite database made afresh for each test. init() fills that database with five transactions
 * over two days; the window tests then open the form through the registry, act by command number,
 * key or widget, and compare the grid, the labels and the tables. Message boxes, file dialogs and
 * the shell are scripted and recorded, so an answer is queued before the act that needs it. The
 * counter window is replaced by a factory that notes the global state it finds when it is asked to
 * load.
 */
#include "FixtureDb.h"
#include "KeyBurst.h"
#include "WindowTest.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/Shell.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SendKeys.h"
#include "records/RegisterRecordsForms.h"
#include "records/frmPAYMain.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/frmStatus.h"
#include "shell/common/modPublicVar.h"
#include "shell/lists/ListCells.h"
#include "shell/lists/ListFilter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// Day 1 holds one transaction and day 2 the others. The window shows years in the Buddhist era
// with two digits: 2026 + 543 = 2569, so this day reads 25/12/69.
const QDate kDay1(2026, 12, 25);
const QDate kDay2(2026, 12, 26); // the business date of the tests

// A stand-in for the counter window: records what it found when it loaded, as the counter does.
struct CounterSeen {
    // Counts the windows built; a factory call that throws or returns null is not counted.
    int loads = 0;
    bool addNewMode = false;
    // Starts as true, while the tests expect false, so a factory that did not run cannot pass for
    // one that found the flag cleared.
    bool dataSaved = true;
    // Current cell of the records grid at load time. The edit tests expect the payment key here,
    // which stands in the hidden column 1.
    QString keyCell;
};
// Written by MakeCounter() and read by the tests; init() puts it back to its starting values.
CounterSeen g_counter;
// The counter's factory while a test wants one; without it the counter is not built.
bool g_counterBuilt = false;
// The counter's factory fails while a test wants it to.
bool g_counterThrows = false;

QWidget* MakeCounter() {
    // The failure comes before the count and before the check for a built counter, so
    // g_counterThrows works whether or not g_counterBuilt is set.
    if (g_counterThrows)
        throw DbError(3001, QStringLiteral("the counter cannot load"));
    if (!g_counterBuilt)
        return nullptr;
    // The globals are copied during the call, because what matters is their state when the counter
    // loads; the records window or the test may change them afterwards.
    ++g_counter.loads;
    g_counter.addNewMode = AddNewMode;
    g_counter.dataSaved = DataSaved;
    // Looks the records window up by name in the registry and reads its current cell. The caller
    // must therefore have moved the current cell to the key column before it shows the counter.
    if (auto* records = FormRegistry::Loaded(QStringLiteral("frmPAYMain")))
        if (auto* grid = records->findChild<SGGrid*>(QStringLiteral("SGGridService")))
            g_counter.keyCell = grid->CurrentCellText();
    return new QWidget;
}

// Gives yyyy-MM-dd, the form that DateRangeFilter() binds as well. Such texts sort in the order of
// their days, so a range can be compared as text.
QString Iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

} // namespace

// Qt Test runs the private slots in the order of this declaration. A slot ending in _data supplies
// the rows for the slot of the same name without the ending, and init() and cleanup() run around
// each of those rows, so no row sees the data of another.
class TestRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void filterBindsDaysAndEscapesSearch_data();
    void filterBindsDaysAndEscapesSearch();
    void handOnStatus_data();
    void handOnStatus();
    void rememberedCellsFollowEachRow();
    void opensEmptyWithTodaysRange();
    void dateChangeLoadsViewOneAndKeepsSearchText();
    void allTransactionsListByDayWithTotals();
    void dateRangeAcrossMonthAndYear_data();
    void dateRangeAcrossMonthAndYear();
    void searchText_data();
    void searchText();
    void blankSearchReloadsNothing();
    void searchBeforeAnyViewLoadsViewOne();
    void lineViews_data();
    void lineViews();
    void billNumberCaption_data();
    void billNumberCaption();
    void postalItemsGroupByDayThenCustomer();
    void longListKeepsEachRowsOwnCells();
    void toolBarTakesIconStrip();
    void deleteTransaction_data();
    void deleteTransaction();
    void deleteKeyFromSearchBoxActsOnce();
    void failedDeleteRollsBack();
    void deleteRefusedWhileOpenInCounter();
    void exportWritesXlsxAndOpensIt();
    void exportFailureOpensNothing();
    void failingQueryLeavesEmptyList();
    void addAndEditHandOffToCounter();
    void functionKeysWorkFromAnyControl();
    void enterInDatePickerMovesFocusOnce();
    void dateAndSearchBoxesTypedAhead_data();
    void dateAndSearchBoxesTypedAhead();
    void reloadsOnActivationAfterSave();
    void closeReleasesAndNextLoadStartsAfresh();
    void failingCommandShowsErrorBox_data();
    void failingCommandShowsErrorBox();
    void deleteAdvancesSaveCounter();
    void opensMaximisedInMainWindow();
    void viewsPopUpCarriesPlainCheckMark();
    void postalCustomerHeadingByName();
    void twoLinesOfOneTransaction_data();
    void twoLinesOfOneTransaction();
    void lineViewsListOnlyTheirOwn();
    void goodsLinesKeepTheirSale();
    void handOnStampsInTheViews();
    void postalExportKeepsGroupsNotHiddenColumns();

private:
    frmPAYMain* Open();
    // These helpers look a control up by object name at each call and give null when no child has
    // that name. A result is good only as long as its window is loaded.
    SGGrid* Grid(frmPAYMain* w) { return w->findChild<SGGrid*>(QStringLiteral("SGGridService")); }
    QLabel* Count(frmPAYMain* w) { return w->findChild<QLabel*>(QStringLiteral("lblSearch")); }
    QLineEdit* Search(frmPAYMain* w) { return w->findChild<QLineEdit*>(QStringLiteral("txtSearch")); }
    DatePicker* Begin(frmPAYMain* w) { return w->findChild<DatePicker*>(QStringLiteral("dtpDateBegin")); }
    DatePicker* End(frmPAYMain* w) { return w->findChild<DatePicker*>(QStringLiteral("dtpDateEnd")); }
    void SetRange(frmPAYMain* w, const QDate& from, const QDate& to);
    QStringList Column(frmPAYMain* w, int col);
    int RowsOf(const QString& table, qint64 pk);
    void AddPayment(qint64 pk, const QString& id, qint64 customer, const QDate& day, double total,
                    const QString& phone = {});

    // Made in init() and deleted in cleanup(). Deleting it removes the folder with the database
    // and whatever a test exported into it.
    QTemporaryDir* m_dir = nullptr;
};

// Runs once before the first test. From here on, a form that asks the registry for frmPaymentMain
// reaches MakeCounter().
void TestRecords::initTestCase() {
    RegisterRecordsForms();
    FormRegistry::Register(QStringLiteral("frmPaymentMain"), MakeCounter);
}

// Adds the header row alone. That is enough for a transaction to appear in view 1; a test of the
// line views must add the lines to their own tables.
void TestRecords::AddPayment(qint64 pk, const QString& id, qint64 customer, const QDate& day, double total,
                             const QString& phone) {
    MainConnection->Insert(QStringLiteral("tbl_SV_Payment"), {{QStringLiteral("PaymentPK"), pk},
                                                              {QStringLiteral("PaymentID"), id},
                                                              {QStringLiteral("CustomerFK"), customer},
                                                              {QStringLiteral("DatePayment"), Iso(day)},
                                                              {QStringLiteral("Telephone"), phone},
                                                              {QStringLiteral("TotalAmount"), total}});
}

void TestRecords::init() {
    ResetSeams();
    g_counter = {};
    // Set before any window opens, since the window takes its first date range from the business
    // date.
    Clock::SetBusinessDate(kDay2);
    m_dir = new QTemporaryDir;
    const QString path = CreateFixtureDatabase(m_dir->path());
    // Assigning the new connection destroys the one the test before left behind, so each test
    // works on its own file.
    MainConnection = std::make_unique<Connection>();
    MainConnection->Open(path);

    Connection& c = *MainConnection;
    // Customer 1 has a telephone of its own that differs from the contact number on the
    // transactions, so the search tests can tell which of the two is searched. The other names
    // hold an apostrophe and an underscore, which mean something in SQL text and in LIKE patterns.
    c.Execute(QStringLiteral(
        "INSERT INTO tbl_AR_Customer (CustomerPK, CustomerID, CustomerName, Telephone) VALUES "
        "(1, 'C1', 'สมชาย ใจดี', '029999999'), (2, 'C2', 'O''Brien', ''), (3, 'C3', 'ร้าน_ดี', '')"));
    c.Execute(
        QStringLiteral("INSERT INTO tbl_IC_Product (ProductPK, ProductID, ProductName, PriceCash) VALUES "
                       "(1, 'P01', 'สมุด', 99), (2, 'P02', 'ปากกา', 15)"));

    // Day 1: a transaction with a postal item, a water bill and an electricity bill.
    AddPayment(1, QStringLiteral("RC001"), 1, kDay1, 1234.5, QStringLiteral("0811111111"));
    // The one fixture line that is ticked as handed on, with its stamp. The bills and the transfer
    // leave these columns out and must show as not yet handed on.
    c.Execute(
        QStringLiteral("INSERT INTO tbl_SV_PaymentPost (PostPK, PaymentPK, ItemNo, CustomerFK, PostID, "
                       "TotalAmount, AddressTo, AddressFrom, PayReady, PayDate, PayTime) VALUES "
                       "(1, 1, 1, 1, 'EMS01', 84.5, 'นายรับ เชียงใหม่', 'ร้านส่ง', 1, '27/12/69', '09:05')"));
    // The electricity bill has a second reference, REF9, which its view puts before the number as
    // REF9/E-200. The water bill has an empty one, and its number stands alone.
    c.Execute(QStringLiteral(
        "INSERT INTO tbl_SV_PaymentPublic (PublicPK, PaymentPK, ItemNo, CustomerFK, ServiceFK, PublicNumber, "
        "PublicOwner, PayPublic, FeeCharge, TotalAmount, PublicID) VALUES "
        "(1, 1, 1, 1, 2, 'W-100', 'เจ้าของน้ำ', 640, 10, 650, ''), "
        "(2, 1, 2, 1, 3, 'E-200', 'เจ้าของไฟ', 490, 10, 500, 'REF9')"));
    // One ledger row for each line, adding up to the header: 84.5 + 650 + 500 = 1234.5.
    c.Execute(
        QStringLiteral("INSERT INTO tbl_SV_PaymentDetail (PaymentPK, ServiceFK, CustomerFK, TotalAmount) "
                       "VALUES (1, 1, 1, 84.5), (1, 2, 1, 650), (1, 3, 1, 500)"));
    // Day 2: goods (two lines), a bank transfer, and a receipt number holding "_".
    AddPayment(2, QStringLiteral("RC002"), 2, kDay2, 129);
    // The goods lines come to 99 + 2 x 15 = 129, the total of the header.
    c.Execute(
        QStringLiteral("INSERT INTO tbl_SV_Product (PaymentPK, ItemNo, CustomerFK, ProductFK, PriceCash, "
                       "Quantity, TotalAmount) VALUES (2, 1, 2, 1, 99, 1, 99), (2, 2, 2, 2, 15, 2, 30)"));
    c.Execute(
        QStringLiteral("INSERT INTO tbl_SV_PaymentDetail (PaymentPK, ServiceFK, CustomerFK, TotalAmount) "
                       "VALUES (2, 4, 2, 99), (2, 4, 2, 30)"));
    // A telephone made of blanks must count as none: the bank view has to show this customer's
    // name without brackets after it.
    AddPayment(3, QStringLiteral("RC_03"), 1, kDay2, 2520, QStringLiteral("   "));
    c.Execute(QStringLiteral(
        "INSERT INTO tbl_SV_PaymentBank (BankPK, PaymentPK, ItemNo, CustomerFK, ServiceFK, BankNumber, "
        "BankOwner, "
        "PayBank, FeeCharge, TotalAmount) VALUES (1, 3, 1, 1, 7, '123-4-56789', 'บัญชีลับ', 2500, 20, 2520)"));
    c.Execute(
        QStringLiteral("INSERT INTO tbl_SV_PaymentDetail (PaymentPK, ServiceFK, CustomerFK, TotalAmount) "
                       "VALUES (3, 7, 1, 2520)"));
    // RCX03 differs from RC_03 in one character. If a search passed "_" on as a wildcard, "C_0"
    // would find both.
    AddPayment(4, QStringLiteral("RCX03"), 3, kDay2, 40);
    c.Execute(QStringLiteral(
        "INSERT INTO tbl_SV_PaymentPublic (PublicPK, PaymentPK, ItemNo, CustomerFK, ServiceFK, PublicNumber, "
        "PublicOwner, PayPublic, FeeCharge, TotalAmount) VALUES (3, 4, 1, 3, 5, 'T-1', '', 30, 10, 40)"));
    c.Execute(
        QStringLiteral("INSERT INTO tbl_SV_PaymentDetail (PaymentPK, ServiceFK, CustomerFK, TotalAmount) "
                       "VALUES (4, 5, 3, 40)"));
    // A transaction whose customer row is gone is never listed.
    AddPayment(5, QStringLiteral("RC005"), 99, kDay2, 1);
}

// Both factory flags go back to off, so a test that needs the counter, or needs it to fail, has to
// say so itself.
void TestRecords::cleanup() {
    ResetSeams();
    delete m_dir;
    m_dir = nullptr;
    g_counterBuilt = false;
    g_counterThrows = false;
}

// Opens the window by name through the registry instead of constructing it; MakeCounter() can then
// find it there too. The cast gives null for a form of another class, which the assertion catches
// in builds that keep assertions.
frmPAYMain* TestRecords::Open() {
    auto* w = qobject_cast<frmPAYMain*>(FormRegistry::ShowChild(QStringLiteral("frmPAYMain")));
    Q_ASSERT(w);
    return w;
}

// Expects from not to be later than to. A date that changes while no view is chosen loads view 1,
// so a test that wants another view chooses it after this call.
void TestRecords::SetRange(frmPAYMain* w, const QDate& from, const QDate& to) {
    // The end first when moving forward, so the range never runs backwards in between.
    End(w)->setDate(to);
    Begin(w)->setDate(from);
}

// Rows count from 1 up to and including RowCount(), in the order of the list.
QStringList TestRecords::Column(frmPAYMain* w, int col) {
    QStringList out;
    for (int r = 1; r <= Grid(w)->RowCount(); ++r)
        out << Grid(w)->CellText(col, r);
    return out;
}

// The table name is put into the text because SQL cannot bind a name; the key is bound.
int TestRecords::RowsOf(const QString& table, qint64 pk) {
    return MainConnection
        ->Scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE PaymentPK = ?").arg(table), {pk})
        .toInt();
}

// ---- the shared filter ----

void TestRecords::filterBindsDaysAndEscapesSearch_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("blanks cut") << QStringLiteral("  abc ") << QStringLiteral("%abc%");
    // Without the C++ escapes, a_b\c becomes %a\_b\\c%. The backslash is the escape character of
    // the pattern, so one that was typed is doubled.
    QTest::newRow("underscore and backslash escaped")
        << QStringLiteral("a_b\\c") << QStringLiteral("%a\\_b\\\\c%");
    QTest::newRow("quote and percent dropped") << QStringLiteral("O'B%r") << QStringLiteral("%OBr%");
}

void TestRecords::filterBindsDaysAndEscapesSearch() {
    QFETCH(QString, typed);
    QFETCH(QString, pattern);
    const SqlCondition s = SearchFilter(typed, {QStringLiteral("a"), QStringLiteral("b")});
    // The pattern comes once for each column searched: two columns, two equal parameters.
    QCOMPARE(s.params, (QVariantList{pattern, pattern}));
    // The typed text may not appear in the SQL itself; it travels as a parameter.
    QVERIFY(!s.sql.contains(typed.trimmed()) || typed.trimmed().isEmpty());
    const SqlCondition d = DateRangeFilter(QDate(2018, 12, 28), QDate(2019, 1, 5));
    QCOMPARE(d.params, (QVariantList{QStringLiteral("2018-12-28"), QStringLiteral("2019-01-05")}));
    const SqlCondition own{QStringLiteral("k = ?"), {7}};
    const SqlCondition where = ListWhere(true, s, own, d);
    // The parameters come in the order search, own condition, days. They must follow the order of
    // the question marks in the joined SQL, or a day would be compared with a search pattern.
    QCOMPARE(where.params,
             (QVariantList{pattern, pattern, 7, QStringLiteral("2018-12-28"), QStringLiteral("2019-01-05")}));
    // With false as first argument the search is left out although it was passed, and the empty
    // condition adds nothing, so the two days remain.
    QCOMPARE(ListWhere(false, s, {}, d).params, d.params);
}

void TestRecords::handOnStatus_data() {
    QTest::addColumn<QVariant>("ready");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("shown");
    const QString notYet = QStringLiteral("ยังไม่นำส่ง");
    QTest::newRow("never ticked") << QVariant(0) << QString() << QString() << notYet;
    QTest::newRow("missing") << QVariant() << QString() << QString() << notYet;
    // The tick decides, not the stamp: a line with a date and a time but a tick of 0 counts as not
    // handed on.
    QTest::newRow("tick taken back keeps its stamp")
        << QVariant(0) << QStringLiteral("27/12/69") << QStringLiteral("09:05") << notYet;
    // An hour of one digit is padded, so 9:05 reads 09:05.
    QTest::newRow("ticked") << QVariant(1) << QStringLiteral("27/12/69") << QStringLiteral("9:05")
                            << QStringLiteral("27/12/69 09:05");
    // A tick of -1 counts like 1. The Buddhist year 2570 is cut to 70 and the seconds are dropped.
    QTest::newRow("any non-zero") << QVariant(-1) << QStringLiteral("01/01/2570")
                                  << QStringLiteral("23:59:10") << QStringLiteral("01/01/70 23:59");
    // A four-digit year below 2400 counts in the Christian era, whatever form carries it.
    QTest::newRow("Christian-era year") << QVariant(1) << QStringLiteral("27/12/2026") << QStringLiteral("09:05")
                                        << QStringLiteral("27/12/69 09:05");
    // 2026 + 543 = 2569, so this form too ends as 27/12/69.
    QTest::newRow("ISO day") << QVariant(1) << QStringLiteral("2026-12-27") << QStringLiteral("09:05")
                             << QStringLiteral("27/12/69 09:05");
    QTest::newRow("unreadable stamp as stored")
        << QVariant(1) << QStringLiteral("พรุ่งนี้") << QStringLiteral("เช้า") << QStringLiteral("พรุ่งนี้ เช้า");
    // 31 February does not exist, so the text stays as it is; not even its year is turned into the
    // Buddhist era.
    QTest::newRow("no such day as stored") << QVariant(1) << QStringLiteral("31/02/2026") << QStringLiteral("09:05")
                                           << QStringLiteral("31/02/2026 09:05");
    QTest::newRow("no such day or time in the short forms")
        << QVariant(1) << QStringLiteral("31/02/69") << QStringLiteral("25:61") << QStringLiteral("31/02/69 25:61");
}

void TestRecords::handOnStatus() {
    QFETCH(QVariant, ready);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, shown);
    QCOMPARE(HandOnStatusText(ready, date, time), shown);
}

// The conversions a list remembers from row to row give each row its own result, whatever
// came before it: a stamp or tick that changes, a pair of texts that comes back after others.
void TestRecords::rememberedCellsFollowEachRow() {
    struct Stamp {
        QVariant ready;
        QString date, time;
    };
    // The second entry repeats the first. The later ones change the tick, the minute, the day or
    // several at once, so a memory that compared fewer than the three values would give some row
    // the text of the row before.
    const QList<Stamp> stamps = {{1, QStringLiteral("27/12/69"), QStringLiteral("09:05")},
                                 {1, QStringLiteral("27/12/69"), QStringLiteral("09:05")},
                                 {0, QStringLiteral("27/12/69"), QStringLiteral("09:05")},
                                 {1, QStringLiteral("27/12/69"), QStringLiteral("09:05")},
                                 {1, QStringLiteral("27/12/69"), QStringLiteral("09:06")},
                                 {1, QStringLiteral("28/12/69"), QStringLiteral("09:06")},
                                 {QVariant(), QString(), QString()},
                                 {1, QString(), QString()},
                                 {1, QStringLiteral("28/12/69"), QStringLiteral("09:06")}};
    DayCache cache;
    // In the second pass the memory already holds the last stamp, so the first entry has to
    // replace it. HandOnStatusText(), which is given no cache, supplies the expected text.
    for (int pass = 0; pass < 2; ++pass)
        for (const Stamp& s : stamps)
            QCOMPARE(cache.HandOn(s.ready, s.date, s.time).toString(), HandOnStatusText(s.ready, s.date, s.time));
    // More pairs than are kept, coming round again, and one pair under two separators.
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < 11; ++i) {
            // Eleven services share four groups: services 0, 4 and 8 all fall in group 0. A memory
            // that compared the group alone would hand back the wrong service.
            const QVariant group = QStringLiteral("กลุ่ม %1").arg(i % 4), special = QStringLiteral("บริการ %1").arg(i);
            QCOMPARE(cache.Joined(group, u"/", special).toString(), group.toString() + u'/' + special.toString());
            QCOMPARE(cache.Joined(group, u" : ", special).toString(),
                     group.toString() + QStringLiteral(" : ") + special.toString());
        }
    // A null group turns into empty text but the separator stays, and the number 5 is written out
    // as text.
    QCOMPARE(cache.Joined(QVariant(), u"/", 5).toString(), QStringLiteral("/5"));
}

// ---- the window ----

void TestRecords::opensEmptyWithTodaysRange() {
    // Set beforehand so that the check after Open() proves that loading the window clears the
    // flag.
    DataSaved = true;
    frmPAYMain* w = Open();
    QVERIFY(!DataSaved);
    // QCOMPARE needs the same type on both sides, hence the short.
    QCOMPARE(w->ServiceView(), short(0));
    QCOMPARE(w->windowTitle(), QStringLiteral("รับชำระค่าบริการ"));
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : 0 รายการ.]"));
    QCOMPARE(Begin(w)->date(), kDay2);
    QCOMPARE(End(w)->date(), kDay2);
    QCOMPARE(Grid(w)->RowCount(), 0);
    QCOMPARE(Grid(w)->ColumnCount(), 6);
    QCOMPARE(Grid(w)->ColumnCaption(2), QStringLiteral("เลขที่ใบเสร็จ"));
    QVERIFY(Grid(w)->IsColumnHidden(1));
    // Commands 512 to 524 choose the views, 512 giving view 1 and 514 view 3. In view 0 none of
    // them may be checked.
    for (int id = 512; id <= 524; ++id)
        QVERIFY(!FindCommand(w, id)->isChecked());
}

void TestRecords::dateChangeLoadsViewOneAndKeepsSearchText() {
    frmPAYMain* w = Open();
    Search(w)->setText(QStringLiteral("RC002"));
    // Changing a date is enough to load view 1. The four rows show that the text waiting in the
    // search box was not used as a filter.
    Begin(w)->setDate(kDay1);
    QCOMPARE(w->ServiceView(), short(1));
    QVERIFY(FindCommand(w, 512)->isChecked());
    QCOMPARE(Search(w)->text(), QStringLiteral("RC002")); // neither read nor emptied
    QCOMPARE(Grid(w)->RowCount(), 4);
    // Choosing the current view again reloads it unfiltered; the box keeps its text.
    MainConnection->Execute(QStringLiteral("DELETE FROM tbl_SV_Payment WHERE PaymentPK = 4"));
    // The row was deleted behind the window's back, so a count that falls from 4 to 3 proves that
    // the data was read again.
    w->Execute(512);
    QCOMPARE(Grid(w)->RowCount(), 3);
    QCOMPARE(Search(w)->text(), QStringLiteral("RC002"));
    // A search in view 0 loads view 1; here the view stays and the box empties.
    Search(w)->setText(QStringLiteral("RC002"));
    QTest::keyClick(Search(w), Qt::Key_Return);
    QCOMPARE(Column(w, 2), QStringList{QStringLiteral("RC002")});
    QCOMPARE(Search(w)->text(), QString());
}

void TestRecords::allTransactionsListByDayWithTotals() {
    frmPAYMain* w = Open();
    Begin(w)->setDate(kDay1);
    // View 1: newest day first, receipt numbers descending as text; key hidden, date shown.
    QCOMPARE(Column(w, 2), (QStringList{QStringLiteral("RCX03"), QStringLiteral("RC_03"),
                                        QStringLiteral("RC002"), QStringLiteral("RC001")}));
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : 4 รายการ.]"));
    // Row 4 is RC001, the one transaction of day 1. The amount is checked with its thousands comma
    // and two decimals, the day in its short Buddhist form.
    QCOMPARE(Grid(w)->CellText(6, 4), QStringLiteral("1,234.50"));
    QCOMPARE(Grid(w)->CellText(5, 4), QStringLiteral("25/12/69"));
    QCOMPARE(Grid(w)->CellText(4, 4), QStringLiteral("0811111111"));
    QCOMPARE(Grid(w)->CellText(1, 4), QStringLiteral("1"));
    QVERIFY(Grid(w)->IsColumnHidden(1));
    QVERIFY(!Grid(w)->IsColumnHidden(5));
    QVERIFY(!Grid(w)->IsGrouped());

    // View 2: the same rows grouped by day with each day's total.
    w->Execute(513);
    QCOMPARE(w->windowTitle(), QStringLiteral("รับชำระค่าบริการ"));
    QVERIFY(FindCommand(w, 513)->isChecked());
    QVERIFY(!FindCommand(w, 512)->isChecked());
    QCOMPARE(Grid(w)->RowCount(), 4);
    QVERIFY(Grid(w)->IsColumnHidden(1));
    QVERIFY(Grid(w)->IsColumnHidden(5));
    // Day 2 adds 129 + 2520 + 40 = 2,689. The transaction without a customer row would make it
    // 2,690 if it were counted.
    QCOMPARE(Grid(w)->GroupFooterTexts(), (QStringList{QStringLiteral("รวมจำนวนเงินรายรับ (บาท): 2,689.00"),
                                                       QStringLiteral("รวมจำนวนเงินรายรับ (บาท): 1,234.50")}));
    QCOMPARE(Grid(w)->GroupHeadingTexts(0).size(), 2);
    QVERIFY(Grid(w)->GroupHeadingTexts(0).first().startsWith(QStringLiteral("วันที่")));
    // Collapse and expand work on the groups.
    const int shown = Grid(w)->VisibleRowCount();
    // Command 509 collapses the groups and 510 expands them. Collapsing is only asked to show
    // fewer rows, expanding to bring back the exact number.
    w->Execute(509);
    QVERIFY(Grid(w)->VisibleRowCount() < shown);
    w->Execute(510);
    QCOMPARE(Grid(w)->VisibleRowCount(), shown);
}

void TestRecords::dateRangeAcrossMonthAndYear_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("one day") << kDay2 << kDay2
                             << QStringList{QStringLiteral("RCX03"), QStringLiteral("RC_03"),
                                            QStringLiteral("RC002")};
    QTest::newRow("ends included") << kDay1 << kDay1 << QStringList{QStringLiteral("RC001")};
    QTest::newRow("turn of the year") << QDate(2026, 12, 28) << QDate(2027, 1, 5)
                                      << QStringList{QStringLiteral("Y2"), QStringLiteral("Y1")};
    QTest::newRow("turn of a month") << QDate(2027, 1, 31) << QDate(2027, 2, 1)
                                     << QStringList{QStringLiteral("M2"), QStringLiteral("M1")};
    // A range that runs backwards gives an empty list; the two dates are not swapped.
    QTest::newRow("begin after end") << kDay2 << kDay1 << QStringList{};
}

void TestRecords::dateRangeAcrossMonthAndYear() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, ids);
    // Y1 and Y2 stand on the ends of the new-year range, while Y0 and Y3 lie one day outside it. A
    // comparison that is off by a day, or that looks at day and month without the year, lists the
    // wrong ones.
    AddPayment(10, QStringLiteral("Y0"), 1, QDate(2026, 12, 27), 1);
    AddPayment(11, QStringLiteral("Y1"), 1, QDate(2026, 12, 28), 1);
    AddPayment(12, QStringLiteral("Y2"), 1, QDate(2027, 1, 5), 1);
    AddPayment(13, QStringLiteral("Y3"), 1, QDate(2027, 1, 6), 1);
    AddPayment(14, QStringLiteral("M1"), 1, QDate(2027, 1, 31), 1);
    AddPayment(15, QStringLiteral("M2"), 1, QDate(2027, 2, 1), 1);
    frmPAYMain* w = Open();
    w->Execute(512);
    if (from <= to) {
        SetRange(w, from, to);
    } else {
        // SetRange() is for ranges that run forward. Begin already stands on day 2 here, so it is
        // the change of the end date that has to reload the list.
        Begin(w)->setDate(from);
        End(w)->setDate(to);
    }
    QCOMPARE(Column(w, 2), ids);
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : %1 รายการ.]").arg(ids.size()));
}

void TestRecords::searchText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("ids");
    // The blanks around the text are cut, and the rest may match inside a receipt number.
    QTest::newRow("receipt part") << QStringLiteral(" 002 ") << QStringList{QStringLiteral("RC002")};
    QTest::newRow("underscore matches itself")
        << QStringLiteral("C_0") << QStringList{QStringLiteral("RC_03")};
    QTest::newRow("percent dropped") << QStringLiteral("RC%X") << QStringList{QStringLiteral("RCX03")};
    // The apostrophe is taken out of the typed text but not out of the stored name, so OBrien is
    // looked for and O'Brien is not found.
    QTest::newRow("apostrophe dropped, not matched") << QStringLiteral("O'Brien") << QStringList{};
    // 08111 is the start of the contact number on transaction 1. RC_03 belongs to the same
    // customer but holds a blank contact number, so it stays out.
    QTest::newRow("contact telephone") << QStringLiteral("08111") << QStringList{QStringLiteral("RC001")};
    QTest::newRow("customer's own telephone not searched") << QStringLiteral("029999") << QStringList{};
    QTest::newRow("customer name") << QStringLiteral("สมชาย")
                                   << QStringList{QStringLiteral("RC_03"), QStringLiteral("RC001")};
}

void TestRecords::searchText() {
    QFETCH(QString, typed);
    QFETCH(QStringList, ids);
    AddPayment(20, QStringLiteral("RC002"), 1, QDate(2026, 11, 1), 5); // matches, but out of range
    frmPAYMain* w = Open();
    // Loads view 1 over both days, so the search that follows filters a list already on the
    // screen.
    Begin(w)->setDate(kDay1);
    Search(w)->setText(typed);
    QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("cmdSearch")), Qt::LeftButton);
    QCOMPARE(Column(w, 2), ids);
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : %1 รายการ.]").arg(ids.size()));
    QCOMPARE(Search(w)->text(), QString());
    // Finding nothing is no error: the rows that expect an empty list must pass without a box too.
    QVERIFY(MessageBox::Records().isEmpty());
}

void TestRecords::blankSearchReloadsNothing() {
    frmPAYMain* w = Open();
    w->Execute(512);
    QCOMPARE(Grid(w)->RowCount(), 3);
    MainConnection->Execute(QStringLiteral("DELETE FROM tbl_SV_Payment WHERE PaymentPK = 4"));
    // Without the quotes and the percent sign two blanks are left, which trim to nothing, so no
    // search runs. The box keeps those two blanks, whereas a real search empties it.
    Search(w)->setText(QStringLiteral(" '% '"));
    QTest::keyClick(Search(w), Qt::Key_Return);
    QCOMPARE(Search(w)->text(), QStringLiteral("  "));
    QCOMPARE(Grid(w)->RowCount(), 3); // not reloaded
    QVERIFY(MessageBox::Records().isEmpty());
}

void TestRecords::searchBeforeAnyViewLoadsViewOne() {
    frmPAYMain* w = Open();
    // The search has to load view 1 and filter it in one go: without the filter, day 2 would list
    // three rows.
    Search(w)->setText(QStringLiteral("RCX"));
    QTest::keyClick(Search(w), Qt::Key_Return);
    QCOMPARE(w->ServiceView(), short(1));
    QVERIFY(FindCommand(w, 512)->isChecked());
    QCOMPARE(Column(w, 2), QStringList{QStringLiteral("RCX03")});
    QCOMPARE(Search(w)->text(), QString());
}

void TestRecords::lineViews_data() {
    QTest::addColumn<int>("command");
    // Checked only in rows without a search, so the search rows leave it empty.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("search");
    // The names col3, customer and status fit the bill, bank and postal views. For the goods view
    // the same three lists hold the columns 4, 5 and 8.
    QTest::addColumn<QStringList>("col3");
    QTest::addColumn<QStringList>("customer");
    QTest::addColumn<QStringList>("status");
    QTest::addColumn<QStringList>("footers");

    const QString notYet = QStringLiteral("ยังไม่นำส่ง");
    const QString day = QStringLiteral("รวมจำนวนเงินรายรับ (บาท): ");
    // The postal view joins name and telephone with a colon; the bill views put the telephone in
    // brackets.
    QTest::newRow("postal") << 514 << QStringLiteral("รับชำระค่าบริการ/บริการงานไปรษณีย์") << QString()
                            << QStringList{QStringLiteral("EMS01")}
                            << QStringList{QStringLiteral("สมชาย ใจดี : 0811111111")}
                            << QStringList{QStringLiteral("27/12/69 09:05")}
                            << QStringList{day + QStringLiteral("84.50")};
    QTest::newRow("postal by address")
        << 514 << QString() << QStringLiteral("เชียงใหม่") << QStringList{QStringLiteral("EMS01")}
        << QStringList{QStringLiteral("สมชาย ใจดี : 0811111111")}
        << QStringList{QStringLiteral("27/12/69 09:05")} << QStringList{day + QStringLiteral("84.50")};
    QTest::newRow("water") << 515 << QStringLiteral("รับชำระค่าบริการ/ชำระค่าน้ำ") << QString()
                           << QStringList{QStringLiteral("W-100")}
                           << QStringList{QStringLiteral("สมชาย ใจดี (0811111111)")} << QStringList{notYet}
                           << QStringList{day + QStringLiteral("650.00")};
    QTest::newRow("electricity with second reference")
        << 516 << QStringLiteral("รับชำระค่าบริการ/ชำระค่าไฟฟ้า") << QString()
        << QStringList{QStringLiteral("REF9/E-200")} << QStringList{QStringLiteral("สมชาย ใจดี (0811111111)")}
        << QStringList{notYet} << QStringList{day + QStringLiteral("500.00")};
    QTest::newRow("bill owner searched")
        << 515 << QString() << QStringLiteral("เจ้าของน้ำ") << QStringList{QStringLiteral("W-100")}
        << QStringList{QStringLiteral("สมชาย ใจดี (0811111111)")} << QStringList{notYet}
        << QStringList{day + QStringLiteral("650.00")};
    QTest::newRow("telephone bills") << 517 << QStringLiteral("รับชำระค่าบริการ/ชำระค่าโทรศัพท์") << QString()
                                     << QStringList{QStringLiteral("T-1")}
                                     << QStringList{QStringLiteral("ร้าน_ดี")} << QStringList{notYet}
                                     << QStringList{day + QStringLiteral("40.00")};
    // A view without lines still takes its caption, but shows no footer, since there is no day to
    // add up.
    QTest::newRow("internet: none") << 518 << QStringLiteral("รับชำระค่าบริการ/ชำระค่าอินเทอร์เน็ต") << QString()
                                    << QStringList{} << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("bank, blank telephone")
        << 519 << QStringLiteral("รับชำระค่าบริการ/โอนเงินธนาคาร") << QString()
        << QStringList{QStringLiteral("123-4-56789")} << QStringList{QStringLiteral("สมชาย ใจดี")}
        << QStringList{notYet} << QStringList{day + QStringLiteral("2,520.00")};
    QTest::newRow("bank owner searched")
        << 519 << QString() << QStringLiteral("บัญชีลับ") << QStringList{QStringLiteral("123-4-56789")}
        << QStringList{QStringLiteral("สมชาย ใจดี")} << QStringList{notYet}
        << QStringList{day + QStringLiteral("2,520.00")};
    // Both lines fall on day 2, so a single footer adds 99 + 30 = 129.
    QTest::newRow("goods: two lines, one day total")
        << 523 << QStringLiteral("สรุปรายงานการขายสินค้า") << QString()
        << QStringList{QStringLiteral("O'Brien"), QStringLiteral("O'Brien")}
        << QStringList{QStringLiteral("P01"), QStringLiteral("P02")}
        << QStringList{QStringLiteral("1"), QStringLiteral("2")}
        << QStringList{day + QStringLiteral("129.00")};
    // The search picks lines, not transactions: the other line of the same receipt stays out, and
    // the footer falls to 30.
    QTest::newRow("goods name searched")
        << 523 << QString() << QStringLiteral("ปากกา") << QStringList{QStringLiteral("O'Brien")}
        << QStringList{QStringLiteral("P02")} << QStringList{QStringLiteral("2")}
        << QStringList{day + QStringLiteral("30.00")};
    QTest::newRow("other services: none") << 524 << QStringLiteral("รับชำระค่าสินค้า/บริการอื่นๆ") << QString()
                                          << QStringList{} << QStringList{} << QStringList{} << QStringList{};
}

void TestRecords::lineViews() {
    QFETCH(int, command);
    QFETCH(QString, caption);
    QFETCH(QString, search);
    QFETCH(QStringList, col3);
    QFETCH(QStringList, customer);
    QFETCH(QStringList, status);
    QFETCH(QStringList, footers);
    frmPAYMain* w = Open();
    SetRange(w, kDay1, kDay2);
    w->Execute(command);
    // The search runs within the view just chosen; the check of the command below shows that it
    // did not switch back to view 1.
    if (!search.isEmpty()) {
        Search(w)->setText(search);
        w->SearchData();
    } else {
        QCOMPARE(w->windowTitle(), caption);
    }
    QVERIFY(FindCommand(w, command)->isChecked());
    SGGrid* g = Grid(w);
    QCOMPARE(g->RowCount(), col3.size());
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : %1 รายการ.]").arg(col3.size()));
    QVERIFY(g->IsColumnHidden(1));
    // Goods: customer in column 4, goods code in 5 and quantity in 8; the others: number in 3,
    // customer in 5 and the hand-on state in 6.
    const bool goods = command == 523;
    QCOMPARE(Column(w, goods ? 4 : 3), col3);
    QCOMPARE(Column(w, goods ? 5 : 5), customer);
    QCOMPARE(Column(w, goods ? 8 : 6), status);
    QCOMPARE(g->GroupFooterTexts(), footers);
    // Every row carries its transaction's key and receipt number.
    for (int r = 1; r <= g->RowCount(); ++r)
        QVERIFY(g->CellText(1, r).toInt() > 0 && !g->CellText(2, r).isEmpty());
}

void TestRecords::billNumberCaption_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("caption");
    const QString bill = QStringLiteral("ใบแจ้งหนี้/หมายเลขผู้ใช้");
    const QString reference = QStringLiteral("เลขที่อ้างอิง");
    QTest::newRow("water") << 515 << bill;
    QTest::newRow("electricity") << 516 << bill;
    QTest::newRow("telephone") << 517 << bill;
    QTest::newRow("internet") << 518 << bill;
    QTest::newRow("credit card") << 520 << reference;
    QTest::newRow("hire purchase") << 521 << reference;
    QTest::newRow("insurance") << 522 << reference;
    QTest::newRow("other services") << 524 << bill;
}

void TestRecords::billNumberCaption() {
    QFETCH(int, command);
    QFETCH(QString, caption);
    frmPAYMain* w = Open();
    w->Execute(command);
    QCOMPARE(Grid(w)->ColumnCaption(3), caption);
    // The heading changes from view to view, the key of the column does not, so code that looks
    // for PublicNumber finds it in these views.
    QCOMPARE(Grid(w)->ColumnKey(3), QStringLiteral("PublicNumber"));
    // The water and electricity layouts name the column the same whatever view is current.
    w->Execute(512);
    w->SetupSGGridServiceWater();
    QCOMPARE(Grid(w)->ColumnCaption(3), QStringLiteral("ใบแจ้งหนี้/หมายเลขผู้ใช้"));
    w->SetupSGGridServiceElectric();
    QCOMPARE(Grid(w)->ColumnCaption(3), QStringLiteral("ใบแจ้งหนี้/หมายเลขผู้ใช้"));
}

void TestRecords::postalItemsGroupByDayThenCustomer() {
    // Day 2: two transactions of one customer with another customer's between them in receipt
    // order, and the first customer again on day 1 (RC001).
    Connection& c = *MainConnection;
    AddPayment(40, QStringLiteral("RP1"), 1, kDay2, 10, QStringLiteral("0811111111"));
    AddPayment(41, QStringLiteral("RP2"), 2, kDay2, 20);
    AddPayment(42, QStringLiteral("RP3"), 1, kDay2, 30, QStringLiteral("0811111111"));
    // Day 2 comes to 10 + 20 + 30 + 5 = 65. RP3 has a header total of 30 but lines of 35, so a
    // footer built from the headers would show 60.
    c.Execute(QStringLiteral("INSERT INTO tbl_SV_PaymentPost (PostPK, PaymentPK, ItemNo, CustomerFK, PostID, "
                             "TotalAmount) VALUES (40, 40, 1, 1, 'A1', 10), (41, 41, 1, 2, 'B1', 20), "
                             "(42, 42, 1, 1, 'A2', 30), (43, 42, 2, 1, 'A3', 5)"));
    frmPAYMain* w = Open();
    SetRange(w, kDay1, kDay2);
    w->Execute(514);
    SGGrid* g = Grid(w);
    QCOMPARE(g->RowCount(), 5);
    QVERIFY(g->IsColumnHidden(4) && g->IsColumnHidden(5) && !g->IsColumnHidden(6));
    const QList<SGGroupInfo> days = g->Groups(0);
    QCOMPARE(days.size(), 2);
    // By falling receipt number the order is RP3, RP2, RP1, with the customers 1, 2, 1. Unless the
    // rows are brought together by customer, day 2 would get three headings instead of two.
    const QList<SGGroupInfo> customers = g->Groups(1);
    // One heading per customer within a day: day 2 has two, day 1 one.
    QCOMPARE(customers.size(), 3);
    QStringList headings = g->GroupHeadingTexts(1);
    // Customer 1 appears on both days and gets a heading under each, since customers are grouped
    // inside a day.
    QCOMPARE(headings.filter(QStringLiteral("สมชาย ใจดี : 0811111111")).size(), 2);
    QVERIFY(headings.first().startsWith(QStringLiteral("ลูกค้า")));
    QCOMPARE(customers.first().count, 3); // RP3 (two items) and RP1
    // Only the days have footers, each adding that day's items whatever the customers.
    QCOMPARE(g->GroupFooterTexts(), (QStringList{QStringLiteral("รวมจำนวนเงินรายรับ (บาท): 65.00"),
                                                 QStringLiteral("รวมจำนวนเงินรายรับ (บาท): 84.50")}));
}

// A list long enough to be built on two threads: every row keeps its own receipt, customer and
// hand-on texts (each thread has its own cache of repeated texts), in the list's order.
void TestRecords::longListKeepsEachRowsOwnCells() {
    Connection& c = *MainConnection;
    constexpr int payments = 1500;
    {
        // One transaction takes in the 1500 headers and 3000 items, which spares a commit for each
        // insert. It is committed before the window opens and reads them.
        Transaction tx(c);
        for (int k = 0; k < payments; ++k) {
            // Starting at 100 keeps clear of the fixture's keys 1 to 5.
            const qint64 pk = 100 + k;
            // The number is padded to five digits, so key 100 gives R00100 and the text order of
            // the receipts is their number order. Customer, day and telephone follow from k, with
            // cycles of 3, 2 and 7, so neighbouring rows differ.
            AddPayment(pk, QStringLiteral("R%1").arg(pk, 5, 10, QLatin1Char('0')), 1 + k % 3,
                       k % 2 ? kDay1 : kDay2, 10, QStringLiteral("08%1").arg(k % 7));
            for (int item = 1; item <= 2; ++item) {
                // Numbers the items without a gap: k = 0 gives 1 and 2, k = 1 gives 3 and 4. This
                // one number, also written into PostID, is enough to work out later what the row
                // must show.
                const int line = 2 * k + item;
                // Every third item is ticked, and its stamp follows from its number: item 3 gets
                // 04/12/69 and 10:03.
                const bool ready = line % 3 == 0;
                c.Execute(
                    QStringLiteral("INSERT INTO tbl_SV_PaymentPost (PostPK, PaymentPK, ItemNo, CustomerFK, "
                                   "PostID, TotalAmount, PayReady, PayDate, PayTime) "
                                   "VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?)"),
                    {100 + line, pk, item, 1 + k % 3, QStringLiteral("P%1").arg(line), ready ? 1 : 0,
                     ready ? QStringLiteral("%1/12/69").arg(1 + line % 28, 2, 10, QLatin1Char('0'))
                           : QString(),
                     ready ? QStringLiteral("10:%1").arg(line % 60, 2, 10, QLatin1Char('0')) : QString()});
            }
        }
        tx.Commit();
    }
    frmPAYMain* w = Open();
    SetRange(w, kDay1, kDay2);
    w->Execute(514);
    SGGrid* g = Grid(w);
    // The columns are found by key, so this test does not depend on their positions.
    const int receiptCol = g->ColumnIndex(QStringLiteral("PaymentID")),
              postCol = g->ColumnIndex(QStringLiteral("PostID")),
              customerCol = g->ColumnIndex(QStringLiteral("CustomerName")),
              statusCol = g->ColumnIndex(QStringLiteral("PayReady"));
    const QStringList names{QStringLiteral("สมชาย ใจดี"), QStringLiteral("O'Brien"), QStringLiteral("ร้าน_ดี")};
    int seen = 0;
    // Day 2 first, then by receipt number falling, then the transaction's items in turn.
    std::vector<std::tuple<int, qint64, int>> order;
    for (int r = 1; r <= g->RowCount(); ++r) {
        const QString post = g->CellText(postCol, r);
        if (!post.startsWith(u'P'))
            continue; // the fixture's own line
        ++seen;
        const int line = post.mid(1).toInt();
        // Takes the item number back to its payment: items 3 and 4 both give k = 1, since the
        // division drops the remainder.
        const int k = (line - 1) / 2;
        const qint64 pk = 100 + k;
        const QString receipt = g->CellText(receiptCol, r);
        const bool ready = line % 3 == 0;
        const QString status = ready ? QStringLiteral("%1/12/69 10:%2")
                                           .arg(1 + line % 28, 2, 10, QLatin1Char('0'))
                                           .arg(line % 60, 2, 10, QLatin1Char('0'))
                                     : QStringLiteral("ยังไม่นำส่ง");
        if (receipt != QStringLiteral("R%1").arg(pk, 5, 10, QLatin1Char('0')) ||
            g->CellText(customerCol, r) != names[k % 3] + QStringLiteral(" : 08%1").arg(k % 7) ||
            g->CellText(statusCol, r) != status)
            QFAIL(qPrintable(QStringLiteral("line %1 shows another row's cells").arg(post)));
        // The tuple turns the expected order into a rising one: an even k is day 2 and gives 0,
        // which comes before 1; the negated key makes falling receipts rise; the item number rises
        // as it is.
        order.emplace_back(k % 2, -pk, line);
    }
    // Two items for each payment make 3000. The comparison above would not notice a row that is
    // missing; this count does.
    QCOMPARE(seen, 2 * payments);
    QVERIFY(std::is_sorted(order.begin(), order.end()));
}

void TestRecords::toolBarTakesIconStrip() {
    // Twelve 16-pixel icons side by side, each of its own colour.
    const QString before = ProgramFolder();
    SetProgramFolder(m_dir->path());
    // Puts the old program folder back on any way out, including a failed check that returns
    // early.
    const auto restore = qScopeGuard([&before] { SetProgramFolder(before); });
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Icons")));
    QImage strip(12 * 16, 16, QImage::Format_RGB32);
    for (int i = 0; i < 12; ++i)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                strip.setPixel(i * 16 + x, y, qRgb(i * 20, 255 - i * 20, 7));
    // The strip is on disk before the window opens, as the icons are checked straight after
    // Open(). PNG keeps colours exactly, so they can be compared for equality.
    QVERIFY(strip.save(m_dir->filePath(QStringLiteral("Icons/SubMenu.PNG")), "PNG"));
    frmPAYMain* w = Open();
    // Command 500 + n takes icon n of the strip. For 506 that is icon 6, with red 6 x 20 = 120 and
    // green 255 - 120 = 135; the pixel read is in the middle of the icon.
    for (int id : {500, 501, 502, 506, 507, 509, 510, 511}) {
        const QImage shown = FindCommand(w, id)->icon().pixmap(16, 16).toImage();
        QCOMPARE(QColor(shown.pixel(8, 8)), QColor(qRgb((id - 500) * 20, 255 - (id - 500) * 20, 7)));
    }
}

void TestRecords::deleteTransaction_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestRecords::deleteTransaction() {
    QFETCH(bool, confirm);
    frmPAYMain* w = Open();
    SetRange(w, kDay1, kDay2);
    w->Execute(514); // the postal view: the whole transaction goes, not only its postal lines
    // The arguments are column, then row. The single postal row belongs to RC001.
    Grid(w)->SetCurrentCell(2, 1);
    // The answer has to be waiting before the key is pressed, because the question comes up while
    // the key is being handled.
    MessageBox::SetNextAnswer(confirm ? MsgAnswer::Ok : MsgAnswer::Cancel);
    QTest::keyClick(Grid(w)->View(), Qt::Key_F5);
    QCOMPARE(MessageBox::Records().size(), 1);
    const auto& ask = MessageBox::Records().first();
    QCOMPARE(ask.text, QStringLiteral("คุณแน่ใจว่าต้องการลบรายการรับชำระ: RC001 นี้?"));
    QCOMPARE(ask.title, QStringLiteral("ยืนยันการลบข้อมูล"));
    QCOMPARE(ask.buttons, MsgButtons::OkCancel);
    if (confirm) {
        // RC001 has rows in the postal, bill, ledger and header tables. The bank and goods tables
        // held none for it and are checked along with them.
        for (const QString& t : {QStringLiteral("tbl_SV_PaymentPost"), QStringLiteral("tbl_SV_PaymentPublic"),
                                 QStringLiteral("tbl_SV_PaymentBank"), QStringLiteral("tbl_SV_Product"),
                                 QStringLiteral("tbl_SV_PaymentDetail"), QStringLiteral("tbl_SV_Payment")})
            QCOMPARE(RowsOf(t, 1), 0);
        QCOMPARE(RowsOf(QStringLiteral("tbl_SV_Product"), 2), 2); // others untouched
        // The postal view stays, reloaded.
        QCOMPARE(w->ServiceView(), short(3));
        QCOMPARE(w->windowTitle(), QStringLiteral("รับชำระค่าบริการ/บริการงานไปรษณีย์"));
        // The only postal item belonged to RC001, so the reloaded view is empty.
        QCOMPARE(Grid(w)->RowCount(), 0);
    } else {
        // After a cancel the rows of the fixture must all be there: one postal item, two bills and
        // three ledger rows.
        QCOMPARE(RowsOf(QStringLiteral("tbl_SV_PaymentPost"), 1), 1);
        QCOMPARE(RowsOf(QStringLiteral("tbl_SV_PaymentPublic"), 1), 2);
        QCOMPARE(RowsOf(QStringLiteral("tbl_SV_PaymentDetail"), 1), 3);
        QCOMPARE(RowsOf(QStringLiteral("tbl_SV_Payment"), 1), 1);
        QCOMPARE(Grid(w)->RowCount(), 1);
    }
}

void TestRecords::deleteKeyFromSearchBoxActsOnce() {
    // The search box passes F5 on to its parents, and the delete's wait window runs an event loop
    // of its own before the key has gone all the way up: one key, one delete, one question.
    frmPAYMain* w = Open();
    SetRange(w, kDay1, kDay2);
    w->Execute(512);
    Grid(w)->SetCurrentCell(2, 4); // RC001
    // Two answers wait here, so a second question would be accepted as well and would show as a
    // second record and a further row gone.
    MessageBox::SetNextAnswer(MsgAnswer::Ok);
    MessageBox::SetNextAnswer(MsgAnswer::Ok);
    QTest::keyClick(Search(w), Qt::Key_F5);
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(RowsOf(QStringLiteral("tbl_SV_Payment"), 1), 0);
    QCOMPARE(Grid(w)->RowCount(), 3);
    // Five headers less one leave four. The grid shows three, because one of the four has no
    // customer row and is not listed.
    QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_Payment")).toInt(), 4);
}

void TestRecords::failedDeleteRollsBack() {
    frmPAYMain* w = Open();
    SetRange(w, kDay1, kDay2);
    w->Execute(512);
    // The trigger lets the deletes on the other tables pass and fails the one on the header. Lines
    // that went before it can come back only through a rollback.
    MainConnection->Execute(QStringLiteral("CREATE TRIGGER keep_header BEFORE DELETE ON tbl_SV_Payment "
                                           "BEGIN SELECT RAISE(ABORT, 'header is locked'); END"));
    Grid(w)->SetCurrentCell(2, 4); // RC001
    // A text that the reload has to clear: if it were used as a filter, the four rows expected
    // below would not all be listed.
    Search(w)->setText(QStringLiteral("x"));
    MessageBox::SetNextAnswer(MsgAnswer::Ok);
    w->DeleteData();
    QCOMPARE(RowsOf(QStringLiteral("tbl_SV_PaymentPost"), 1), 1);
    QCOMPARE(RowsOf(QStringLiteral("tbl_SV_PaymentPublic"), 1), 2);
    QCOMPARE(RowsOf(QStringLiteral("tbl_SV_PaymentDetail"), 1), 3);
    QCOMPARE(RowsOf(QStringLiteral("tbl_SV_Payment"), 1), 1);
    QVERIFY(!MainConnection->InTransaction());
    // Two boxes: the question that was answered with Ok, then the error.
    QCOMPARE(MessageBox::Records().size(), 2);
    const auto& err = MessageBox::Records().last();
    QVERIFY(err.text.startsWith(QStringLiteral("Error : ")));
    QVERIFY(err.text.contains(QStringLiteral("header is locked")));
    QCOMPARE(err.title, QStringLiteral("รายงานความผิดพลาด"));
    // The view was reloaded as a plain refresh does.
    QCOMPARE(Grid(w)->RowCount(), 4);
    QCOMPARE(Search(w)->text(), QString());
}

void TestRecords::deleteRefusedWhileOpenInCounter() {
    g_counterBuilt = true;
    frmPAYMain* w = Open();
    SetRange(w, kDay1, kDay2);
    w->Execute(512);
    Grid(w)->SetCurrentCell(2, 4); // RC001, key 1
    w->EditData();
    QCOMPARE(g_counter.loads, 1);
    CurrentPaymentPK = 1; // the counter holds the transaction it corrects
    w->activateWindow();
    // Editing moved the current cell to the key column, so the row is chosen again before the
    // delete.
    Grid(w)->SetCurrentCell(2, 4);
    w->DeleteData();
    // The single box is the warning. The refusal comes before the question, so no answer had to be
    // queued.
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานสถานะ"));
    QCOMPARE(MessageBox::Records().first().icon, MsgIcon::Warning);
    QCOMPARE(RowsOf(QStringLiteral("tbl_SV_Payment"), 1), 1);
    // Another transaction can still go.
    MessageBox::ClearRecords();
    // The list runs RCX03, RC_03, RC002, RC001, so row 3 is RC002.
    Grid(w)->SetCurrentCell(2, 3); // RC002
    MessageBox::SetNextAnswer(MsgAnswer::Ok);
    w->DeleteData();
    QCOMPARE(RowsOf(QStringLiteral("tbl_SV_Payment"), 2), 0);
}

void TestRecords::exportWritesXlsxAndOpensIt() {
    frmPAYMain* w = Open();
    w->Execute(507); // empty grid: no dialog
    QVERIFY(FileDialog::Records().isEmpty());
    w->Execute(513);
    const QString typed = m_dir->filePath(QStringLiteral("รายการ.xls"));
    FileDialog::SetNextFileName(typed);
    w->Execute(507);
    QCOMPARE(FileDialog::Records().size(), 1);
    QCOMPARE(FileDialog::Records().first().title, QStringLiteral("ส่งออกเป็นไฟล์ Microsoft Excel"));
    QCOMPARE(FileDialog::Records().first().filter, QStringLiteral("Microsoft Excel (*.xlsx)"));
    const QString written = m_dir->filePath(QStringLiteral("รายการ.xls.xlsx")); // added, not swapped in
    QVERIFY(QFile::exists(written));
    QFile f(written);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(2), QByteArray("PK")); // a zip container
    QCOMPARE(Shell::OpenedFiles(), QStringList{written});
    // A cancelled dialog writes and opens nothing.
    Shell::ClearOpened();
    // No file name is queued this time, which the dialog answers as a cancel.
    w->Execute(507);
    QVERIFY(Shell::OpenedFiles().isEmpty());
    QVERIFY(MessageBox::Records().isEmpty());
    // No program for workbooks on this desktop: the file is written and a warning names it.
    Shell::SetOpenFails(true);
    // This name already ends in .xlsx and is kept as it is. The file exists from the first export,
    // yet one box appears in all, the warning: the export itself does not ask before it
    // overwrites.
    FileDialog::SetNextFileName(written);
    w->Execute(507);
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานสถานะ"));
    QVERIFY(MessageBox::Records().first().text.contains(written));
}

void TestRecords::exportFailureOpensNothing() {
    frmPAYMain* w = Open();
    w->Execute(512);
    // The folder is missing, so writing the file fails after the dialog has been answered.
    FileDialog::SetNextFileName(m_dir->filePath(QStringLiteral("no-such-folder/list")));
    w->ExportExcel();
    QVERIFY(Shell::OpenedFiles().isEmpty());
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
    QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Error : ")));
}

void TestRecords::failingQueryLeavesEmptyList() {
    frmPAYMain* w = Open();
    w->Execute(512);
    QCOMPARE(Grid(w)->RowCount(), 3);
    // The lists need the customer table, so renaming it makes the next query fail.
    MainConnection->Execute(QStringLiteral("ALTER TABLE tbl_AR_Customer RENAME TO tbl_AR_Gone"));
    w->RefreshData();
    // The three rows loaded before may not stay on the screen after a failed query, nor may the
    // count beside them.
    QCOMPARE(Grid(w)->RowCount(), 0);
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : 0 รายการ.]"));
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
    // Every other view does the same.
    MessageBox::ClearRecords();
    w->Execute(519);
    QCOMPARE(Grid(w)->RowCount(), 0);
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : 0 รายการ.]"));
    QCOMPARE(MessageBox::Records().size(), 1);
}

void TestRecords::addAndEditHandOffToCounter() {
    g_counterBuilt = true;
    frmPAYMain* w = Open();
    SetRange(w, kDay1, kDay2);
    // Edit and delete on an empty grid do nothing and show nothing.
    w->Execute(518);
    w->Execute(501);
    w->Execute(502);
    QCOMPARE(g_counter.loads, 0);
    QVERIFY(MessageBox::Records().isEmpty());

    w->Execute(513);
    // Set so that the false seen by the factory proves that the window cleared the flag before it
    // showed the counter.
    DataSaved = true;
    // Column 3, row 2. The edit has to move to column 1 first, since the counter takes the key
    // from the current cell; the checks below see "3" there and find the cell still in column 1.
    Grid(w)->SetCurrentCell(3, 2); // RC_03, key 3
    w->Execute(501);
    QCOMPARE(g_counter.loads, 1);
    QCOMPARE(g_counter.addNewMode, false);
    QCOMPARE(g_counter.dataSaved, false);
    QCOMPARE(g_counter.keyCell, QStringLiteral("3"));
    QCOMPARE(Grid(w)->CurrentColumn(), 1);

    // With the counter open, add only brings it forward.
    w->Execute(500);
    // The factory did not run again, but AddNewMode has changed, so an open counter learns of the
    // switch through the global.
    QCOMPARE(g_counter.loads, 1);
    QCOMPARE(AddNewMode, true);
    // Once the counter is unloaded, the next add has to build a new one and the count rises to 2.
    FormRegistry::Unload(FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    DataSaved = true;
    w->AddData();
    QCOMPARE(g_counter.loads, 2);
    QCOMPARE(g_counter.addNewMode, true);
    QCOMPARE(g_counter.dataSaved, false);
}

void TestRecords::functionKeysWorkFromAnyControl() {
    g_counterBuilt = true;
    frmPAYMain* w = Open();
    w->Execute(512);
    // The key is sent to the search box, not to the window, and with Shift held down; both must
    // still add.
    QTest::keyClick(Search(w), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(g_counter.loads, 1);
    QCOMPARE(g_counter.addNewMode, true);
    // An open counter would only be brought forward and the load count would not rise, so it is
    // unloaded between the steps.
    FormRegistry::Unload(FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    Grid(w)->SetCurrentCell(2, 1);
    QTest::keyClick(Grid(w)->View(), Qt::Key_F4);
    QCOMPARE(g_counter.loads, 2);
    QCOMPARE(g_counter.addNewMode, false);
    QCOMPARE(g_counter.keyCell, Grid(w)->CellText(1, 1));
    FormRegistry::Unload(FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    // Enter and a double-click on the grid edit too.
    QTest::keyClick(Grid(w)->View(), Qt::Key_Return);
    QCOMPARE(g_counter.loads, 3);
}

void TestRecords::enterInDatePickerMovesFocusOnce() {
    frmPAYMain* w = Open();
    // Without an active window no widget has the keyboard focus and the checks below would compare
    // with null.
    QVERIFY(QTest::qWaitForWindowActive(w));
    Begin(w)->setFocus();
    QCOMPARE(QApplication::focusWidget(), Begin(w));
    QTest::keyClick(Begin(w), Qt::Key_Return);
    // Delivers the key strokes still waiting in the queue, so the focus has settled before it is
    // read.
    FlushSendKeys();
    QCOMPARE(QApplication::focusWidget(), End(w));
    // A typed character is dropped: the day stays.
    QTest::keyClick(End(w), Qt::Key_1);
    QCOMPARE(End(w)->date(), kDay2);
    // Neither the Enter nor the typed digit changed a date, so no view was loaded.
    QCOMPARE(w->ServiceView(), short(0));
}

// Keys typed ahead in the date boxes and the search box: Enter goes on from a date box at once,
// so the keys behind it change no date; a search typed with its Enter finds what was typed.
void TestRecords::dateAndSearchBoxesTypedAhead_data() {
    QTest::addColumn<QString>("from");
    // Written in SendKeys notation: ~ stands for Enter and {DOWN} for the arrow key.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("ids"); // the search's rows; none: no search
    // The two Enters go from the begin date to the end date and past it. The arrow must then land
    // outside both boxes, where it cannot change a day.
    QTest::newRow("Enter Enter Down") << "dtpDateBegin"
                                      << "~~{DOWN}" << QStringList{};
    QTest::newRow("digits between the Enters") << "dtpDateBegin"
                                               << "~1~2{DOWN}" << QStringList{};
    QTest::newRow("search and Enter") << "txtSearch"
                                      << "08111~" << QStringList{QStringLiteral("RC001")};
}

void TestRecords::dateAndSearchBoxesTypedAhead() {
    QFETCH(QString, from);
    QFETCH(QString, keys);
    QFETCH(QStringList, ids);
    frmPAYMain* w = Open();
    QVERIFY(QTest::qWaitForWindowActive(w));
    Begin(w)->setDate(kDay1);
    // Typing ahead depends on timing, so the burst is repeated. The runs start from the same
    // dates, because each one checks that they have not moved.
    for (int run = 0; run < kBurstRuns; ++run) {
        w->findChild<QWidget*>(from)->setFocus();
        QVERIFY(TypeBurst(keys));
        QCOMPARE(Begin(w)->date(), kDay1);
        QCOMPARE(End(w)->date(), kDay2);
        if (ids.isEmpty()) {
            // The focus may sit on a child inside the picker, so both the picker and its children
            // are ruled out.
            QVERIFY(!Begin(w)->isAncestorOf(QApplication::focusWidget()) &&
                    QApplication::focusWidget() != Begin(w));
            QVERIFY(!End(w)->isAncestorOf(QApplication::focusWidget()) &&
                    QApplication::focusWidget() != End(w));
        } else {
            QCOMPARE(Column(w, 2), ids);
        }
    }
    QVERIFY(MessageBox::Records().isEmpty());
}

void TestRecords::reloadsOnActivationAfterSave() {
    QMdiArea area;
    FormRegistry::SetChildHost([&area](QWidget* form) {
        QMdiSubWindow* sub = area.addSubWindow(form);
        sub->show();
    });
    area.show();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    frmPAYMain* w = Open();
    QTRY_VERIFY(w->isVisible());
    w->Execute(512);
    QCOMPARE(Grid(w)->RowCount(), 3);
    auto* other = area.addSubWindow(new QWidget);
    other->show();
    area.setActiveSubWindow(other);

    // A save elsewhere whose DataSaved was cleared again by another window still reloads once.
    AddPayment(30, QStringLiteral("RC030"), 1, kDay2, 10);
    MarkDataSaved();
    // With the flag cleared again, the reload has to come from what else MarkDataSaved() left
    // behind.
    DataSaved = false;
    // The host wraps the form in a QMdiSubWindow, which becomes its parent and is what the area
    // activates.
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QTRY_COMPARE(Grid(w)->RowCount(), 4);
    QVERIFY(w->parentWidget()->isMaximized());
    area.setActiveSubWindow(other);
    AddPayment(31, QStringLiteral("RC031"), 1, kDay2, 10);
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    // RC031 is in the table but was not marked as saved. The count staying at 4 shows that an
    // activation alone does not read the data again.
    QCOMPARE(Grid(w)->RowCount(), 4); // nothing saved since: no reload
    // While DataSaved stays set, every activation reloads.
    DataSaved = true;
    area.setActiveSubWindow(other);
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    // Three rows of the fixture plus RC030 and RC031.
    QCOMPARE(Grid(w)->RowCount(), 5);
    // The host function holds a reference to the local area, so it is taken out before the area
    // goes. The forms are closed next, while the sub windows around them still exist.
    FormRegistry::SetChildHost(nullptr);
    CloseAllForms();
}

void TestRecords::closeReleasesAndNextLoadStartsAfresh() {
    frmPAYMain* w = Open();
    // Gives the window a view and a date that differ from a fresh one, so anything carried over to
    // the next load would show.
    w->Execute(519);
    Begin(w)->setDate(kDay1);
    w->Execute(506);
    // The unload may need the event loop, so the check is retried until the form is gone.
    QTRY_VERIFY(!IsFormLoaded(QStringLiteral("frmPAYMain")));
    w = Open();
    QCOMPARE(w->ServiceView(), short(0));
    QCOMPARE(Begin(w)->date(), kDay2);
    QCOMPARE(Grid(w)->RowCount(), 0);
    QCOMPARE(w->windowTitle(), QStringLiteral("รับชำระค่าบริการ"));
}

// The macro writes main() at this place. The slots defined further down are declared in the class
// above and are linked in all the same.
QTEST_MAIN(TestRecords)
#include "tst_records.moc"

void TestRecords::failingCommandShowsErrorBox_data() {
    // The tool bar row calls Execute() directly. The key row arrives through Qt's event delivery,
    // and Qt does not support exceptions that pass through it, so the key handling has to catch
    // the error too.
    QTest::addColumn<bool>("byKey");
    QTest::newRow("tool bar") << false;
    QTest::newRow("F3") << true;
}

void TestRecords::failingCommandShowsErrorBox() {
    QFETCH(bool, byKey);
    g_counterThrows = true;
    frmPAYMain* w = Open();
    if (byKey)
        QTest::keyClick(Search(w), Qt::Key_F3);
    else
        w->Execute(frmPAYMain::ID_ADD);
    QCOMPARE(MessageBox::Records().size(), 1);
    const auto& box = MessageBox::Records().first();
    // Number and text come from the DbError thrown by MakeCounter(), set on two lines.
    QCOMPARE(box.text, QStringLiteral("Error : 3001\nthe counter cannot load"));
    QCOMPARE(box.title, QStringLiteral("รายงานความผิดพลาด"));
    // The window goes on working after the failure.
    w->Execute(512);
    QCOMPARE(Grid(w)->RowCount(), 3);
}

void TestRecords::deleteAdvancesSaveCounter() {
    frmPAYMain* w = Open();
    SetRange(w, kDay1, kDay2);
    w->Execute(512);
    const quint64 before = DataSavedCount;
    MainConnection->Execute(QStringLiteral("CREATE TRIGGER keep_header BEFORE DELETE ON tbl_SV_Payment "
                                           "BEGIN SELECT RAISE(ABORT, 'header is locked'); END"));
    Grid(w)->SetCurrentCell(2, 4); // RC001
    MessageBox::SetNextAnswer(MsgAnswer::Ok);
    w->DeleteData();
    // The trigger made the delete roll back, and a count that rose would make other lists reload
    // for nothing.
    QCOMPARE(DataSavedCount, before); // nothing deleted, nothing to reload
    MainConnection->Execute(QStringLiteral("DROP TRIGGER keep_header"));
    // The failed delete reloaded the list, so the row is chosen again.
    Grid(w)->SetCurrentCell(2, 4);
    MessageBox::SetNextAnswer(MsgAnswer::Ok);
    w->DeleteData();
    QCOMPARE(RowsOf(QStringLiteral("tbl_SV_Payment"), 1), 0);
    // Other lists see the delete as they see a save; this one has reloaded already.
    QCOMPARE(DataSavedCount, before + 1);
    // Four transactions were listed and one is gone.
    QCOMPARE(Grid(w)->RowCount(), 3);
}

void TestRecords::opensMaximisedInMainWindow() {
    // Hosted as the main window hosts its children: shown, then activated.
    QMdiArea area;
    area.resize(900, 600);
    FormRegistry::SetChildHost([&area](QWidget* form) {
        QMdiSubWindow* sub = area.addSubWindow(form);
        form->show();
        sub->show();
        area.setActiveSubWindow(sub);
    });
    area.show();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    frmPAYMain* w = Open();
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    QVERIFY(sub);
    // It is the sub window around the form that is maximised. The change may come a few events
    // later, hence the retry.
    QTRY_VERIFY(sub->isMaximized());
    // Made normal and activated again, it is maximised again.
    auto* other = area.addSubWindow(new QWidget);
    other->show();
    // Made normal first, then left and entered again, so being maximised at the end can only come
    // from the activation.
    sub->showNormal();
    area.setActiveSubWindow(other);
    area.setActiveSubWindow(sub);
    QTRY_VERIFY(sub->isMaximized());
}

void TestRecords::viewsPopUpCarriesPlainCheckMark() {
    frmPAYMain* w = Open();
    w->Execute(515);
    auto* views = w->findChild<QMenu*>(QStringLiteral("mnuViews"));
    QVERIFY(views);
    // Sent by hand, so the menu prepares itself without being opened on the screen.
    emit views->aboutToShow();
    // One entry for each of the commands 512 to 524.
    QCOMPARE(views->actions().size(), 13);
    for (QAction* a : views->actions()) {
        QVERIFY(a->icon().isNull());
        QVERIFY(a->isCheckable());
        // An action carries its command number as data, so exactly the current view, 515, may be
        // checked.
        QCOMPARE(a->isChecked(), a->data().toInt() == 515);
    }
}

void TestRecords::postalCustomerHeadingByName() {
    // Day 2: customer 1 in three transactions with two telephones and none, customer 2 once.
    Connection& c = *MainConnection;
    AddPayment(60, QStringLiteral("RP60"), 1, kDay2, 10, QStringLiteral("0811111111"));
    AddPayment(61, QStringLiteral("RP61"), 1, kDay2, 20, QStringLiteral("0822222222"));
    AddPayment(62, QStringLiteral("RP62"), 1, kDay2, 30);
    AddPayment(63, QStringLiteral("RP63"), 2, kDay2, 40, QStringLiteral("0833333333"));
    c.Execute(QStringLiteral("INSERT INTO tbl_SV_PaymentPost (PostPK, PaymentPK, ItemNo, CustomerFK, PostID, "
                             "TotalAmount) VALUES (60, 60, 1, 1, 'A1', 10), (61, 61, 1, 1, 'A2', 20), "
                             "(62, 62, 1, 1, 'A3', 30), (63, 63, 1, 2, 'B1', 40)"));
    frmPAYMain* w = Open();
    w->Execute(514);
    SGGrid* g = Grid(w);
    // The range stays at day 2, so the fixture's postal item of day 1 is not counted: four new
    // items, four rows.
    QCOMPARE(g->RowCount(), 4);
    // Column 5 keeps each transaction's own text.
    QVERIFY(Column(w, 5).contains(QStringLiteral("สมชาย ใจดี : ")));
    const QStringList headings = g->GroupHeadingTexts(1);
    QCOMPARE(headings.size(), 2);
    // Three rows of this customer carry different telephone texts and still share one heading.
    // Grouping by the text of column 5 would give four headings instead of two.
    QVERIFY(headings.contains(QStringLiteral("ลูกค้า สมชาย ใจดี : ")));
    QVERIFY(headings.contains(QStringLiteral("ลูกค้า O'Brien : 0833333333")));
    // The groups hold 3 and 1 rows. Only their sum is compared, so the order of the customers is
    // left open.
    QCOMPARE(g->Groups(1).first().count + g->Groups(1).last().count, 4);
    QVERIFY(g->IsColumnHidden(4) && g->IsColumnHidden(5) && g->IsColumnHidden(8));
}

void TestRecords::twoLinesOfOneTransaction_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("lines");
    QTest::newRow("postal") << 514
                            << QStringLiteral("INSERT INTO tbl_SV_PaymentPost (PostPK, PaymentPK, ItemNo, CustomerFK, "
                                              "PostID, TotalAmount) VALUES (70, 70, 1, 2, 'X1', 10.25), "
                                              "(71, 70, 2, 2, 'X2', 20)");
    QTest::newRow("bill") << 515
                          << QStringLiteral("INSERT INTO tbl_SV_PaymentPublic (PublicPK, PaymentPK, ItemNo, CustomerFK, "
                                            "ServiceFK, PublicNumber, TotalAmount) VALUES (70, 70, 1, 2, 2, 'W1', "
                                            "10.25), (71, 70, 2, 2, 2, 'W2', 20)");
    QTest::newRow("bank") << 519
                          << QStringLiteral("INSERT INTO tbl_SV_PaymentBank (BankPK, PaymentPK, ItemNo, CustomerFK, "
                                            "ServiceFK, BankNumber, TotalAmount) VALUES (70, 70, 1, 2, 7, 'B1', "
                                            "10.25), (71, 70, 2, 2, 7, 'B2', 20)");
    // Two statements in one text. The ledger gets a single row of 30.25 for two goods lines, and
    // the view must still list both lines.
    QTest::newRow("goods") << 523
                           << QStringLiteral("INSERT INTO tbl_SV_Product (PaymentPK, ItemNo, CustomerFK, ProductFK, "
                                             "PriceCash, Quantity, TotalAmount) VALUES (70, 1, 2, 1, 10.25, 1, "
                                             "10.25), (70, 2, 2, 2, 10, 2, 20); INSERT INTO tbl_SV_PaymentDetail "
                                             "(PaymentPK, ServiceFK, CustomerFK, TotalAmount) VALUES (70, 4, 2, 30.25)");
}

void TestRecords::twoLinesOfOneTransaction() {
    QFETCH(int, command);
    QFETCH(QString, lines);
    g_counterBuilt = true;
    // A day on which the fixture has nothing, so the list holds just the two lines under test.
    const QDate day(2026, 12, 20);
    AddPayment(70, QStringLiteral("RC070"), 2, day, 30.25);
    MainConnection->Execute(lines);
    frmPAYMain* w = Open();
    SetRange(w, day, day);
    w->Execute(command);
    SGGrid* g = Grid(w);
    QCOMPARE(g->RowCount(), 2);
    QCOMPARE(Column(w, 1), (QStringList{QStringLiteral("70"), QStringLiteral("70")}));
    QCOMPARE(Column(w, 2), (QStringList{QStringLiteral("RC070"), QStringLiteral("RC070")}));
    // 10.25 + 20 = 30.25: the footer adds the lines, and a header total counted once per line
    // would give 60.50.
    QCOMPARE(g->GroupFooterTexts(), QStringList{QStringLiteral("รวมจำนวนเงินรายรับ (บาท): 30.25")});
    // F4 on the second line hands its transaction to the counter.
    g->SetCurrentCell(2, 2);
    QTest::keyClick(g->View(), Qt::Key_F4);
    QCOMPARE(g_counter.loads, 1);
    QCOMPARE(g_counter.keyCell, QStringLiteral("70"));
}

void TestRecords::lineViewsListOnlyTheirOwn() {
    Connection& c = *MainConnection;
    // A transaction with a water and a telephone line, and a bank line with a reference; one
    // postal item without a telephone, and one out of the range.
    AddPayment(80, QStringLiteral("RC080"), 2, kDay2, 100);
    // One transaction with a water line and a telephone line. The views must pick lines by
    // ServiceFK; choosing whole transactions would show both lines in both views.
    c.Execute(QStringLiteral(
        "INSERT INTO tbl_SV_PaymentPublic (PublicPK, PaymentPK, ItemNo, CustomerFK, ServiceFK, PublicNumber, "
        "PublicOwner, TotalAmount) VALUES (80, 80, 1, 2, 2, 'W-80', 'น้ำเท่านั้น', 50), "
        "(81, 80, 2, 2, 5, 'T-80', 'โทรเท่านั้น', 50)"));
    c.Execute(QStringLiteral("INSERT INTO tbl_SV_PaymentBank (BankPK, PaymentPK, ItemNo, CustomerFK, ServiceFK, "
                             "BankNumber, BankID, TotalAmount) VALUES (80, 80, 3, 2, 7, '999-9', 'KB01', 10)"));
    c.Execute(QStringLiteral("INSERT INTO tbl_SV_PaymentPost (PostPK, PaymentPK, ItemNo, CustomerFK, PostID, "
                             "TotalAmount, AddressFrom) VALUES (80, 80, 4, 2, 'P80', 5, 'ผู้ส่งลำปาง')"));
    AddPayment(81, QStringLiteral("RC081"), 2, QDate(2026, 11, 2), 5);
    c.Execute(QStringLiteral("INSERT INTO tbl_SV_PaymentPost (PostPK, PaymentPK, ItemNo, CustomerFK, PostID, "
                             "TotalAmount, AddressFrom) VALUES (81, 81, 1, 2, 'P81', 5, 'ผู้ส่งลำปาง')"));
    frmPAYMain* w = Open();
    // Without a change of range the list covers day 2 alone, so the fixture's water bill of day 1
    // is absent.
    w->Execute(515);
    QCOMPARE(Column(w, 3), QStringList{QStringLiteral("W-80")}); // the telephone line is not water
    Search(w)->setText(QStringLiteral("โทรเท่านั้น"));
    w->SearchData();
    // The text belongs to the telephone line of the same transaction, so searching the water view
    // for it must find nothing.
    QCOMPARE(Grid(w)->RowCount(), 0);
    w->Execute(517);
    QCOMPARE(Column(w, 3), (QStringList{QStringLiteral("T-1"), QStringLiteral("T-80")})); // receipts descending
    w->Execute(519);
    // A bank line with a reference shows it before the account number, KB01/999-9; the one without
    // shows the number alone.
    QCOMPARE(Column(w, 3), (QStringList{QStringLiteral("123-4-56789"), QStringLiteral("KB01/999-9")}));
    w->Execute(514);
    // Without a telephone the postal view keeps the colon after the name, while the bill and bank
    // views drop their brackets.
    QCOMPARE(Column(w, 5), QStringList{QStringLiteral("O'Brien : ")});
    Search(w)->setText(QStringLiteral("ลำปาง"));
    w->SearchData();
    QCOMPARE(Column(w, 3), QStringList{QStringLiteral("P80")}); // P81 matches too, but out of range
}

void TestRecords::goodsLinesKeepTheirSale() {
    // RC002 also gets ledger rows of two other kinds; the goods' price changes after the sale.
    MainConnection->Execute(
        QStringLiteral("INSERT INTO tbl_SV_PaymentDetail (PaymentPK, ServiceFK, CustomerFK, TotalAmount) "
                       "VALUES (2, 1, 2, 5), (2, 7, 2, 5); UPDATE tbl_IC_Product SET PriceCash = 120 WHERE ProductPK = 1"));
    frmPAYMain* w = Open();
    w->Execute(523);
    // The ledger now holds four rows for RC002, two for goods and two for other services. Joined
    // to the two goods lines by payment alone, they would give 2 x 4 = 8 rows.
    QCOMPARE(Grid(w)->RowCount(), 2);
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : 2 รายการ.]"));
    // Prices come from the sale lines: 99.00 stays although the product now costs 120.
    QCOMPARE(Column(w, 7), (QStringList{QStringLiteral("99.00"), QStringLiteral("15.00")}));
    QCOMPARE(Column(w, 8), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    QCOMPARE(Grid(w)->GroupFooterTexts(), QStringList{QStringLiteral("รวมจำนวนเงินรายรับ (บาท): 129.00")});
}

void TestRecords::handOnStampsInTheViews() {
    // Ticked lines show their stamp, a cleared tick (stamp kept) shows the line as not handed on.
    MainConnection->Execute(QStringLiteral(
        "UPDATE tbl_SV_PaymentPublic SET PayReady = 1, PayDate = '28/12/69', PayTime = '10:30' WHERE PublicPK = 1; "
        "UPDATE tbl_SV_PaymentBank SET PayReady = 1, PayDate = '2026-12-28', PayTime = '11:00' WHERE BankPK = 1; "
        "UPDATE tbl_SV_PaymentPost SET PayReady = 0 WHERE PostPK = 1"));
    frmPAYMain* w = Open();
    SetRange(w, kDay1, kDay2);
    w->Execute(515);
    QCOMPARE(Column(w, 6), QStringList{QStringLiteral("28/12/69 10:30")});
    w->Execute(519);
    // The stamp was stored as 2026-12-28 and is shown in the same short Buddhist form as the
    // others.
    QCOMPARE(Column(w, 6), QStringList{QStringLiteral("28/12/69 11:00")});
    w->Execute(514);
    QCOMPARE(Column(w, 6), QStringList{QStringLiteral("ยังไม่นำส่ง")});
}

void TestRecords::postalExportKeepsGroupsNotHiddenColumns() {
    frmPAYMain* w = Open();
    SetRange(w, kDay1, kDay2);
    w->Execute(514);
    const QString file = m_dir->filePath(QStringLiteral("post.xlsx"));
    FileDialog::SetNextFileName(file);
    w->Execute(507);
    QVERIFY(QFile::exists(file));
    QProcess unzip;
    // An xlsx file is a zip archive. unzip -p writes both parts to standard output one after the
    // other, so one text holds the shared strings and the sheet. The test needs the unzip program
    // on the search path.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/sharedStrings.xml"),
                                          QStringLiteral("xl/worksheets/sheet1.xml")});
    QVERIFY(unzip.waitForFinished());
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    // Day headings, customer headings and day totals are written out as text in the sheet, not
    // only shown on the screen.
    QVERIFY(xml.contains(QStringLiteral("วันที่ 25/12/69")));
    QVERIFY(xml.contains(QStringLiteral("ลูกค้า สมชาย ใจดี : 0811111111")));
    QVERIFY(xml.contains(QStringLiteral("รวมจำนวนเงินรายรับ (บาท): 84.50")));
    QVERIFY(xml.contains(QStringLiteral("EMS01")));
    // The hidden key and heading columns and the grouped ones stay out.
    QVERIFY(!xml.contains(QStringLiteral("PaymentPK")) && !xml.contains(QStringLiteral("CustomerHeading")));
    QVERIFY(!xml.contains(QStringLiteral("วันที่ทำรายการ")) && !xml.contains(QStringLiteral("ลูกค้า/สมาชิก")));
}
