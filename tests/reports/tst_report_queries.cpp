/*
 * Runs the report queries against one small shop database and compares the results with rows
 * worked out by hand. initTestCase fills that database once, the later cases read it through
 * m_conn, and the case that alters it works inside a transaction that is rolled back. A function
 * ending in _data supplies the rows for the function of the same name, and result rows are turned
 * into text so that a failed comparison shows what differed. One group of cases checks SQLite's
 * query plans instead of results, so that a report on a short range does not come to read the
 * whole history.
 */
#include "FixtureDb.h"
#include "ReportFixtures.h"

#include "platform/db/Connection.h"
#include "reports/ReportQueries.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QDate kDayA(2026, 12, 20);
const QDate kDayB(2026, 12, 21);
const QDate kDayC(2026, 12, 22);
const QDate kDayD(2026, 12, 23); // after the ranges of most cases
// Earlier than day A, so no range from A to D takes it in and the payment stored on it cannot
// disturb their totals.
const QDate kOrphanDay(2026, 11, 30);

QString Iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// One text per row, in the order the query gave them, so comparing the lists also checks order and
// duplicates. The three texts go in with a single arg call and the count then fills the %4 left
// over.
QStringList Texts(const QVector<PostalCountRow>& rows) {
    QStringList out;
    for (const auto& r : rows)
        out << QStringLiteral("%1|%2|%3|%4").arg(Iso(r.day), r.groupName, r.specialName).arg(r.count);
    return out;
}

// Latin-1 is enough for receipt numbers, which are plain ASCII here; Thai text must not go through
// this helper.
QStringList Receipts(std::initializer_list<const char*> ids) {
    QStringList out;
    for (const char* id : ids)
        out << QString::fromLatin1(id);
    return out;
}

// Amounts are compared in their plain form, two decimals and no thousands comma, as in
// 2026-12-20|1234.80|20.20.
QStringList Texts(const QVector<DayTotalRow>& rows) {
    QStringList out;
    for (const auto& r : rows)
        out << QStringLiteral("%1|%2|%3").arg(Iso(r.day), r.income.FormatPlain(), r.profit.FormatPlain());
    return out;
}

// The kind ends the text, so a row that carries the wrong service kind fails even when its amounts
// are right.
QStringList Texts(const QVector<ServiceDayRow>& rows) {
    QStringList out;
    for (const auto& r : rows)
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(Iso(r.day), r.income.FormatPlain(), r.profit.FormatPlain())
                   .arg(r.kind);
    return out;
}

// These must equal the names stored in the fixture database: kLetters and kEms are groups 1 and 4,
// kPlain, kRegistered and kEmsPlain the special services 1, 2 and 17.
const QString kLetters = QStringLiteral("จดหมายในประเทศ");
const QString kEms = QStringLiteral("ไปรษณีย์ด่วนพิเศษในประเทศ (EMS)");
const QString kPlain = QStringLiteral("จดหมายธรรมดา");
const QString kRegistered = QStringLiteral("จดหมายลงทะเบียน");
const QString kEmsPlain = QStringLiteral("EMS ในประเทศ");

} // namespace

class TestReportQueries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void postalCounts_data();
    void postalCounts();
    void paymentList_data();
    void paymentList();
    void dailyTotals_data();
    void dailyTotals();
    void paymentListAndDailyTotalsAgree();
    void serviceDailyTotals_data();
    void serviceDailyTotals();
    void plansReadPaymentsByDay_data();
    void plansReadPaymentsByDay();
    void failuresThrow();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so it is destroyed first and the database file is closed before its
    // folder is removed.
    std::unique_ptr<Connection> m_conn;
};

// Runs once before the cases. The expected rows below are worked out from exactly these payments
// and lines, so a line added here changes the counts and sums of every case whose range covers its
// day.
void TestReportQueries::initTestCase() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_conn = std::make_unique<Connection>();
    m_conn->Open(CreateFixtureDatabase(m_dir->path()));
    TransactionFixture f(*m_conn);
    f.Customer(1, QStringLiteral("สมชาย ใจดี"));
    // An underscore is a wildcard in SQL LIKE and a backslash a common escape character. These
    // names and the receipts RC_004 and RC\005 let the search cases show that both are taken
    // literally.
    f.Customer(2, QStringLiteral("ร้าน_ดี"));
    f.Customer(3, QStringLiteral("ร้านXดี"));
    f.Customer(4, QStringLiteral("C:\\ลูกค้า"));
    // A special service named as group 1's registered letter, kept as a row of its own.
    m_conn->Execute(
        QStringLiteral("INSERT INTO tbl_SV_PostSpecial (PostSpecialPK, PostGroupFK, PostSpecialName) "
                       "VALUES (900, 1, 'จดหมายลงทะเบียน')"));

    // Day A: three registered and two plain letters, one EMS item; two water bills, an
    // electricity bill, goods, a bank transfer; a postal line whose special service and one whose
    // group has no row; a line of kind 11, whose row start-up adds only later.
    f.Payment(QStringLiteral("RC0001"), 1, kDayA, 1234.5, 20);
    // A line belongs to the payment added last, so the calls have to follow their own Payment.
    // Line amounts are independent of the payment's total: the day totals come from the payment,
    // the service totals from the lines.
    f.Post(1, 2);
    f.Post(1, 2);
    f.Post(1, 1);
    f.Bill(2, 510, 10);
    f.Bill(3, 1000, 15);
    f.Payment(QStringLiteral("RC0002"), 0, kDayA, 0.1, 0.1);
    f.Post(1, 2);
    f.Post(1, 1);
    f.Post(4, 17);
    // This line and the next must stay out of the postal counts: special service 999 and group 99
    // have no rows to take a name from.
    f.Post(1, 999);
    f.Post(99, 1);
    f.Bill(2, 310, 10);
    f.Payment(QStringLiteral("RC0003"), 2, kDayA, 0.2, 0.1);
    f.Goods(50, 40, 3);
    f.Bank(2520, 20);
    f.Bill(11, 70, 5);
    // Day B: the registered letter under two groups, and the same-named special service of group 1.
    f.Payment(QStringLiteral("RC_004"), 3, kDayB, 20, 5);
    f.Post(1, 2, 18, 5);
    f.Post(4, 2, 18, 5);
    f.Post(1, 900, 18, 5);
    // A payment without lines: its 84.50 counts in the day totals of day B and appears in no
    // service total.
    f.Payment(QStringLiteral("RC\\005"), 4, kDayB, 84.5, 0);
    // Day C: one EMS item and one water bill. Day D: the day after.
    f.Payment(QStringLiteral("RC0006"), 1, kDayC, 40, 10);
    f.Post(4, 17, 40, 10);
    f.Bill(2, 99.99, 0.01);
    f.Payment(QStringLiteral("RC0007"), 1, kDayD, 100, 10);
    f.Post(4, 17);
    f.Bill(2, 100, 10);
    // A payment whose customer row is missing.
    f.Payment(QStringLiteral("RC0008"), 77, kOrphanDay, 300, 30);
}

void TestReportQueries::cleanupTestCase() {
    // The connection goes first, since an open database file can keep the folder from being
    // removed.
    m_conn.reset();
    m_dir.reset();
}

void TestReportQueries::postalCounts_data() {
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QStringList>("rows");
    const QString a = Iso(kDayA), b = Iso(kDayB), c = Iso(kDayC);
    // Days run backwards while the names within a day run forwards. The 2 on day B joins special
    // services 2 and 900, which share a name within group 1; the same special service 2 under
    // group 4 keeps a row of its own. Day A has three registered letters, two from RC0001 and one
    // from RC0002.
    QTest::newRow("three days, newest first, names in Thai order")
        << kDayA << kDayC
        << QStringList{c + u'|' + kEms + u'|' + kEmsPlain + QStringLiteral("|1"),
                       b + u'|' + kLetters + u'|' + kRegistered + QStringLiteral("|2"),
                       b + u'|' + kEms + u'|' + kRegistered + QStringLiteral("|1"),
                       a + u'|' + kLetters + u'|' + kPlain + QStringLiteral("|2"),
                       a + u'|' + kLetters + u'|' + kRegistered + QStringLiteral("|3"),
                       a + u'|' + kEms + u'|' + kEmsPlain + QStringLiteral("|1")};
    QTest::newRow("one day") << kDayC << kDayC
                             << QStringList{c + u'|' + kEms + u'|' + kEmsPlain + QStringLiteral("|1")};
    // A range that ends before it begins gives no rows and is no error.
    QTest::newRow("reversed range") << kDayC << kDayA << QStringList{};
    // The day does have a payment, but one without lines, so there is nothing postal to count.
    QTest::newRow("no postal items") << kOrphanDay << kOrphanDay << QStringList{};
}

void TestReportQueries::postalCounts() {
    QFETCH(QDate, begin);
    QFETCH(QDate, end);
    QFETCH(QStringList, rows);
    QCOMPARE(Texts(PostalItemCounts(*m_conn, begin, end)), rows);
}

void TestReportQueries::paymentList_data() {
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("receipts");
    // On day B the underscore has a higher character code than the backslash, so descending order
    // puts RC_004 before RC\005.
    const QStringList all{QStringLiteral("RC0006"), QStringLiteral("RC_004"), QStringLiteral("RC\\005"),
                          QStringLiteral("RC0003"), QStringLiteral("RC0002"), QStringLiteral("RC0001")};
    QTest::newRow("every payment, newest day first, receipts descending")
        << kDayA << kDayC << QString() << all;
    QTest::newRow("blank search is no search") << kDayA << kDayC << QStringLiteral("  ") << all;
    // RC_004 and RC\005 drop out because they hold only two zeros in a row.
    QTest::newRow("receipt number anywhere")
        << kDayA << kDayC << QStringLiteral("000") << Receipts({"RC0006", "RC0003", "RC0002", "RC0001"});
    QTest::newRow("customer name, blanks trimmed")
        << kDayA << kDayC << QStringLiteral(" สมชาย ") << Receipts({"RC0006", "RC0001"});
    QTest::newRow("walk-in customer row")
        << kDayA << kDayC << QStringLiteral("ลูกค้าทั่วไป") << Receipts({"RC0002"});
    // RC_004 matches by its number, RC0003 by its customer's name. Taken as a wildcard, the
    // underscore would bring back all six payments.
    QTest::newRow("underscore matches itself")
        << kDayA << kDayC << QStringLiteral("_") << Receipts({"RC_004", "RC0003"});
    QTest::newRow("backslash matches itself")
        << kDayA << kDayC << QStringLiteral("\\") << Receipts({"RC\\005"});
    // The same customer also has RC0001 and RC0006, both outside day D.
    QTest::newRow("search stays in the range")
        << kDayD << kDayD << QStringLiteral("สมชาย") << Receipts({"RC0007"});
    QTest::newRow("no match") << kDayA << kDayC << QStringLiteral("ไม่มี") << QStringList{};
    QTest::newRow("payment without its customer row is left out")
        << kOrphanDay << kOrphanDay << QString() << QStringList{};
    QTest::newRow("reversed range") << kDayC << kDayA << QString() << QStringList{};
}

// Only the receipt numbers are compared, in order; the amounts of the list are checked against the
// day totals in paymentListAndDailyTotalsAgree.
void TestReportQueries::paymentList() {
    QFETCH(QDate, begin);
    QFETCH(QDate, end);
    QFETCH(QString, search);
    QFETCH(QStringList, receipts);
    QStringList got;
    for (const PaymentRow& r : PaymentList(*m_conn, begin, end, search))
        got << r.receiptNo;
    QCOMPARE(got, receipts);
}

void TestReportQueries::dailyTotals_data() {
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("rows");
    const QString a = Iso(kDayA), b = Iso(kDayB), c = Iso(kDayC);
    // Day A adds 1234.5 + 0.1 + 0.2 as REALs: the sums come back to the satang.
    QTest::newRow("every day of the range")
        << kDayA << kDayC << QString()
        << QStringList{c + QStringLiteral("|40.00|10.00"), b + QStringLiteral("|104.50|5.00"),
                       a + QStringLiteral("|1234.80|20.20")};
    // The payment list leaves this payment out, while the day totals count it, so they must not
    // depend on a customer row being there.
    QTest::newRow("payment without its customer row still counts")
        << kOrphanDay << kOrphanDay << QString()
        << QStringList{Iso(kOrphanDay) + QStringLiteral("|300.00|30.00")};
    // Only the matching payment is summed, so day A shows RC0001's 1234.50 and not the 1234.80 of
    // the whole day.
    QTest::newRow("amount in plain two-decimal form")
        << kDayA << kDayC << QStringLiteral("1234.50") << QStringList{a + QStringLiteral("|1234.50|20.00")};
    QTest::newRow("comma ignored") << kDayA << kDayC << QStringLiteral("1,234.5")
                                   << QStringList{a + QStringLiteral("|1234.50|20.00")};
    // Of day B's two payments only RC_004 has 5.00 in an amount, namely its fee. RC\005 reads
    // 84.50 and 0.00 and stays out of the sum.
    QTest::newRow("fee matches too") << kDayA << kDayC << QStringLiteral("5.00")
                                     << QStringList{b + QStringLiteral("|20.00|5.00")};
    // RC0002 matches with 0.10 and 0.10, RC0003 by its fee of 0.10 alone, yet its total counts
    // too: 0.10 + 0.20 gives 0.30 and the two fees 0.20.
    QTest::newRow("matching payments of a day add up")
        << kDayA << kDayC << QStringLiteral(".10") << QStringList{a + QStringLiteral("|0.30|0.20")};
    // As a wildcard the underscore would stand for the 2 and find 1234.50.
    QTest::newRow("underscore is no wildcard") << kDayA << kDayC << QStringLiteral("1_34") << QStringList{};
    QTest::newRow("no match gives no days") << kDayA << kDayC << QStringLiteral("999") << QStringList{};
}

void TestReportQueries::dailyTotals() {
    QFETCH(QDate, begin);
    QFETCH(QDate, end);
    QFETCH(QString, search);
    QFETCH(QStringList, rows);
    QCOMPARE(Texts(DailyTotals(*m_conn, begin, end, search)), rows);
}

// Every payment of the shop has its customer row (the customer list refuses to delete a customer
// with payments), so the payment list and the day totals must tell the same story.
void TestReportQueries::paymentListAndDailyTotalsAgree() {
    // Indexing a day for the first time creates a pair of zero amounts, so the sums can be added
    // without a check.
    QMap<QDate, QPair<Currency, Currency>> fromList;
    const auto payments = PaymentList(*m_conn, kDayA, kDayD);
    // Days A to D hold RC0001 to RC0007. Without this count two empty results would agree with
    // each other and the case would prove nothing.
    QCOMPARE(payments.size(), 7);
    for (const PaymentRow& p : payments) {
        fromList[p.day].first += p.total;
        fromList[p.day].second += p.fee;
    }
    const auto days = DailyTotals(*m_conn, kDayA, kDayD);
    // Equal numbers of days, together with a match for each day below, rule out a day known to
    // only one of the two queries.
    QCOMPARE(days.size(), fromList.size());
    for (const DayTotalRow& d : days) {
        QCOMPARE(d.income, fromList.value(d.day).first);
        QCOMPARE(d.profit, fromList.value(d.day).second);
    }
}

void TestReportQueries::serviceDailyTotals_data() {
    QTest::addColumn<int>("member");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QStringList>("rows");
    const QString a = Iso(kDayA), b = Iso(kDayB), c = Iso(kDayC), d = Iso(kDayD);
    const int post = int(ServiceMember::Post), bills = int(ServiceMember::Public),
              bank = int(ServiceMember::Bank), goods = int(ServiceMember::Product);
    // Day A has bills of 510 and 310 with fees of 10 each, hence 820 and 20. Day B has no water
    // bill and gets no row, not a row of zeros.
    QTest::newRow("water: two bills of a day add up, only days with lines")
        << bills << 2 << kDayA << kDayC
        << QStringList{c + QStringLiteral("|99.99|0.01|2"), a + QStringLiteral("|820.00|20.00|2")};
    QTest::newRow("electricity apart from water")
        << bills << 3 << kDayA << kDayC << QStringList{a + QStringLiteral("|1000.00|15.00|3")};
    // The end day counts in full: day D's bill of 100 is in here, while the range ending on day C
    // above leaves it out.
    QTest::newRow("begin and end days included, the day after not")
        << bills << 2 << kDayC << kDayD
        << QStringList{d + QStringLiteral("|100.00|10.00|2"), c + QStringLiteral("|99.99|0.01|2")};
    QTest::newRow("postal items") << post << 1 << kDayB << kDayC
                                  << QStringList{c + QStringLiteral("|40.00|10.00|1"),
                                                 b + QStringLiteral("|54.00|15.00|1")};
    QTest::newRow("bank transfers") << bank << 7 << kDayA << kDayC
                                    << QStringList{a + QStringLiteral("|2520.00|20.00|7")};
    // Goods are stored as sale price 50, cost 40 and quantity 3: income is 50 * 3 = 150, profit
    // (50 - 40) * 3 = 30.
    QTest::newRow("goods: sale price times quantity, margin")
        << goods << 4 << kDayA << kDayC << QStringList{a + QStringLiteral("|150.00|30.00|4")};
    // Day A does have a bill line of kind 11, but without a service row for the kind nothing is
    // reported.
    QTest::newRow("kind without its service row") << bills << 11 << kDayA << kDayC << QStringList{};
    // Water lines are kept with the bills; asking for kind 2 among the bank lines must not find
    // them.
    QTest::newRow("kind of another table") << bank << 2 << kDayA << kDayC << QStringList{};
    QTest::newRow("reversed range") << bills << 2 << kDayC << kDayA << QStringList{};
}

void TestReportQueries::serviceDailyTotals() {
    QFETCH(int, member);
    QFETCH(int, kind);
    QFETCH(QDate, begin);
    QFETCH(QDate, end);
    QFETCH(QStringList, rows);
    QCOMPARE(Texts(ServiceDailyTotals(*m_conn, ServiceMember(member), kind, begin, end)), rows);
}

// Takes the statements from the same builders the reports offer, so the plans are checked on the
// SQL and parameters themselves and not on a copy kept here.
void TestReportQueries::plansReadPaymentsByDay_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QString>("lineIndex"); // empty: the statement reads no line table
    auto add = [](const char* name, const ReportStatement& st, const QString& lineIndex) {
        QTest::newRow(name) << st.sql << st.params << lineIndex;
    };
    add("postal counts", PostalItemCountsStatement(kDayA, kDayC),
        QStringLiteral("ix_SV_PaymentPost_Payment"));
    add("payment list", PaymentListStatement(kDayA, kDayC), {});
    add("payment search", PaymentListStatement(kDayA, kDayC, QStringLiteral("RC")), {});
    add("day totals", DailyTotalsStatement(kDayA, kDayC), {});
    add("day totals search", DailyTotalsStatement(kDayA, kDayC, QStringLiteral("10")), {});
    add("postal kind", ServiceDailyTotalsStatement(ServiceMember::Post, 1, kDayA, kDayC),
        QStringLiteral("ix_SV_PaymentPost_Payment"));
    add("bill kind", ServiceDailyTotalsStatement(ServiceMember::Public, 2, kDayA, kDayC),
        QStringLiteral("ix_SV_PaymentPublic_Payment"));
    add("bank kind", ServiceDailyTotalsStatement(ServiceMember::Bank, 7, kDayA, kDayC),
        QStringLiteral("ix_SV_PaymentBank_Payment"));
    add("goods kind", ServiceDailyTotalsStatement(ServiceMember::Product, 4, kDayA, kDayC),
        QStringLiteral("ix_SV_PaymentDetail_Payment"));
}

// Years of payments lie outside a month's range: the statements start from the payments of the
// range and reach their lines by payment, never by kind.
void TestReportQueries::plansReadPaymentsByDay() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    QFETCH(QString, lineIndex);
    // SQLite only describes how it would run the statement and reads no report rows. The readable
    // step is the last column of each plan row.
    const Recordset plan = m_conn->Query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
    QStringList steps;
    for (const auto& row : plan.Rows())
        steps << row.last().toString();
    const QString text = steps.join(u'\n');
    // The first step is the outermost loop, so payments must come first and be narrowed by date.
    // The word USING after the table name keeps tbl_SV_PaymentPost and its like from matching.
    // SQLite prints > and < in a plan for >= and <= as well.
    QVERIFY2(!steps.isEmpty() && steps.first().contains(QStringLiteral("tbl_SV_Payment USING")) &&
                 steps.first().contains(
                     QStringLiteral("INDEX ix_SV_Payment_Date (DatePayment>? AND DatePayment<?)")),
             qPrintable(text));
    // The bracket is left open in the searched text because an index with further columns may add
    // conditions after PaymentPK.
    if (!lineIndex.isEmpty())
        QVERIFY2(text.contains(QStringLiteral("INDEX %1 (PaymentPK=?").arg(lineIndex)), qPrintable(text));
    // An index whose name ends in _Service would mean that lines are looked up by kind, across all
    // years.
    QVERIFY2(!text.contains(QStringLiteral("_Service (")), qPrintable(text));
}

void TestReportQueries::failuresThrow() {
    // SQLite undoes table changes with a transaction as it does rows. The destructor does this
    // also when a failed check leaves the function early.
    Transaction undo(*m_conn); // rolled back: the cases before and after share the fixture
    m_conn->Execute(QStringLiteral("DROP TABLE tbl_SV_ServiceMain"));
    m_conn->Execute(QStringLiteral("DROP TABLE tbl_SV_PostSpecial"));
    m_conn->Execute(QStringLiteral("ALTER TABLE tbl_SV_Payment RENAME COLUMN TotalFeeCharge TO Gone"));
    QVERIFY_THROWS_EXCEPTION(DbError, PostalItemCounts(*m_conn, kDayA, kDayC));
    QVERIFY_THROWS_EXCEPTION(DbError, PaymentList(*m_conn, kDayA, kDayC));
    QVERIFY_THROWS_EXCEPTION(DbError, DailyTotals(*m_conn, kDayA, kDayC));
    QVERIFY_THROWS_EXCEPTION(DbError, ServiceDailyTotals(*m_conn, ServiceMember::Public, 2, kDayA, kDayC));
}

// No windows are involved, so the program runs without a GUI application object and needs no
// display.
QTEST_GUILESS_MAIN(TestReportQueries)
#include "tst_report_queries.moc"
