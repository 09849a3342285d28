/*
 * Checks the rate functions of RateCore against a small database: finding a price band, pricing a
 * postal line, listing services, and saving, copying and deleting rate rows. Each test function or
 * data row gets a new temporary folder and RateFixture from init(), fills in just the rows it
 * needs, calls RateCore through m_f->Db(), and compares either the returned value or the stored
 * row. The clock is fixed for the duration of a test, so date stamps can be compared with a
 * constant. The last test leaves the hand-made rows aside and checks that the shipped rows agree
 * with the keys fixed in the code.
 */
#include "FixtureDb.h"
#include "RateFixtures.h"

#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "rates/RateCore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace RateCore;

namespace {

const QDateTime kNow(QDate(2026, 12, 26), QTime(10, 0));
// The day of kNow as the tables store it, with a two-digit Buddhist year: 2026 + 543 = 2569,
// written 69.
const QString kToday = QStringLiteral("26/12/69");

// Amounts are given as text so that a value such as 15.005 does not pass through a binary double
// first. The result of Parse is dereferenced unchecked, so the text must be a valid amount.
Currency Baht(const char* text) {
    return *Currency::Parse(QString::fromLatin1(text));
}

// Group 1 with bands 20, 100, 250 and a later band 50 that comes after them in key order;
// group 6 priced by amount; group 9 with no bands.
void PostalRates(RateFixture& f) {
    // A band is given as key, group, upper bound, own fee and charge. The trailing false marks a
    // band that goes by amount instead of weight.
    f.Group(1, QStringLiteral("จดหมาย"))
        .Group(6, QStringLiteral("ธนาณัติ"))
        .Group(9, QStringLiteral("ไม่มีพิกัด"))
        .Band(1, 1, 20, 3, 5)
        .Band(2, 1, 100, 5, 5)
        .Band(3, 1, 250, 9, 5)
        .Band(4, 1, 50, 99, 99)
        .Band(5, 6, 1000, 15, 10, false)
        .Band(6, 6, 5000, 50, 10, false)
        .Band(7, 77, 1000, 1, 1); // its group row is missing
    // A special service is given as key, group, name, own fee, charge, add-on flag, registered
    // flag and the key of its registration row. Row 3 points to row 2 for registration, while row
    // 4 points to key 99, which does not exist.
    f.Special({1, 1, QStringLiteral("ธรรมดา")})
        .Special({2, 1, QStringLiteral("ลงทะเบียน"), 18, 5, true})
        .Special({3, 1, QStringLiteral("ตอบรับ"), 3, 2, true, true, 2})
        .Special({4, 1, QStringLiteral("ตอบรับ ไม่มีแถวลงทะเบียน"), 3, 2, true, true, 99})
        .Special({5, 1, QStringLiteral("ไม่คิดเพิ่ม แต่ลงทะเบียน"), 7, 7, false, true, 2})
        .Special({6, 6, QStringLiteral("ธนาณัติ")});
}

} // namespace

class TestRateCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void fixedKeys();
    void bandIsFirstInKeyOrderReachingTheNumber_data();
    void bandIsFirstInKeyOrderReachingTheNumber();
    void pricesAPostalLine_data();
    void pricesAPostalLine();
    void pricesWhatTheTablesHoldAtTheCall();
    void servicePairsLeaveOutGroupsNotOffered();
    void billAndBankListsAndLookUps();
    void nextKeyIsLastPlusOne();
    void gridMoneyWriteStampsAndReportsAGoneRow_data();
    void gridMoneyWriteStampsAndReportsAGoneRow();
    void bandSaveStoresTheChosenGroupKey();
    void specialCopyTakesTheSourceColumns();
    void serviceSaveStampsAndCounts();
    void deleteChecksBothLineTables_data();
    void deleteChecksBothLineTables();
    void shippedRowsFitTheFixedKeys();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so that it is also destroyed first and the database is let go before
    // its folder is deleted.
    std::unique_ptr<RateFixture> m_f;
};

// The clock is fixed before the fixture is built, so nothing in the test sees the real date.
void TestRateCore::init() {
    Clock::SetFixedNow(kNow);
    m_dir = std::make_unique<QTemporaryDir>();
    m_f = std::make_unique<RateFixture>(m_dir->path());
}

// Undoes init() with the fixture first: the folder can be removed reliably only when its database
// is no longer held open.
void TestRateCore::cleanup() {
    m_f.reset();
    m_dir.reset();
    Clock::Reset();
}

void TestRateCore::fixedKeys() {
    for (int g : {2, 3, 7})
        QVERIFY(!IsGroupOffered(g));
    for (int g : {1, 4, 5, 6, 8, 11})
        QVERIFY(IsGroupOffered(g));

    QVERIFY(FollowsWithCompanion(6) && FollowsWithCompanion(8) && !FollowsWithCompanion(1));
    // Turns the optional into a plain pair that QCOMPARE can handle; (-1, -1) stands for no
    // companion.
    const auto keys = [](std::optional<ServiceKeys> k) {
        return k ? qMakePair(k->postGroupPK, k->postSpecialPK) : qMakePair(-1, -1);
    };
    QCOMPARE(keys(CompanionFor(6, 25)), qMakePair(1, 1));
    QCOMPARE(keys(CompanionFor(8, 28)), qMakePair(1, 1));
    // The group and the special service decide together: with group 8, special 28 leads to pair
    // 1/1 but special 26 to pair 4/20.
    QCOMPARE(keys(CompanionFor(8, 26)), qMakePair(4, 20));
    QCOMPARE(keys(CompanionFor(6, 24)), qMakePair(-1, -1));
    QCOMPARE(keys(CompanionFor(1, 25)), qMakePair(-1, -1)); // only after a money order
    QCOMPARE(CompanionWeight, 20);

    // The edit lock goes by the key of a service row, while the delete rule below goes by its
    // kind. In the shipped rows keys 1 and 2 have kinds 2 and 3, so both rules meet on the same
    // two rows.
    QVERIFY(IsServiceEditLocked(1) && IsServiceEditLocked(2) && !IsServiceEditLocked(3));
    QVERIFY(!IsKindDeletable(2) && !IsKindDeletable(3) && IsKindDeletable(1) && IsKindDeletable(7));
    QVERIFY(!IsKindOffered(4) && !IsKindOffered(1) && IsKindOffered(5) && IsKindOffered(11));
}

void TestRateCore::bandIsFirstInKeyOrderReachingTheNumber_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("band"); // 0: none

    QTest::newRow("equal to a bound") << 1 << 20.0 << 1;
    QTest::newRow("one above a bound") << 1 << 21.0 << 2;
    QTest::newRow("top bound") << 1 << 250.0 << 3;
    QTest::newRow("above every bound") << 1 << 251.0 << 0;
    // Band 4 with bound 50 would be the closer fit for 30, but band 2 with bound 100 has the lower
    // key and is reached first.
    QTest::newRow("later band of a lower bound never chosen") << 1 << 30.0 << 2;
    // 1001 is one above the bound 1000 of band 5, so band 6 with bound 5000 takes it.
    QTest::newRow("amount band") << 6 << 1001.0 << 6;
    QTest::newRow("group without bands") << 9 << 10.0 << 0;
    // Band 7 would take the number 10, yet without a row for group 77 it must not be found.
    QTest::newRow("band of a missing group") << 77 << 10.0 << 0;
}

void TestRateCore::bandIsFirstInKeyOrderReachingTheNumber() {
    QFETCH(int, group);
    QFETCH(double, number);
    QFETCH(int, band);
    PostalRates(*m_f);
    const std::optional<Band> b = FindBand(m_f->Db(), group, number);
    // No fixture band has key 0, so 0 can stand for no band found.
    QCOMPARE(b ? b->postFeePK : 0, band);
}

// The fee sums the own fees and the charge sums the charges of the band, of the add-on and of its
// registration row, as far as each applies. The total is both together, plus the typed amount in
// an amount band.
void TestRateCore::pricesAPostalLine_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("special");
    QTest::addColumn<bool>("hasFee");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("fee");    // postal fee
    QTest::addColumn<QString>("charge"); // extra charge
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("registrationFound");

    // 80 is above bound 20 and within bound 100, so band 2 gives 5 and 5, and the special service
    // adds nothing.
    QTest::newRow("plain service") << 1 << 1 << false << 80 << "5.00"
                                   << "5.00"
                                   << "10.00" << false;
    // Band 1 and special 2 together: 3 + 18 = 21 for the fee and 5 + 5 = 10 for the charge.
    QTest::newRow("add-on without registration") << 1 << 2 << true << 20 << "21.00"
                                                 << "10.00"
                                                 << "31.00" << false;
    // Band 1, special 3 and registration row 2 together: 3 + 3 + 18 = 24 for the fee and 5 + 2 + 5
    // = 12 for the charge.
    QTest::newRow("add-on with registration") << 1 << 3 << true << 20 << "24.00"
                                              << "12.00"
                                              << "36.00" << true;
    // The registration row is gone: it adds nothing and is reported as not found.
    QTest::newRow("registration row missing") << 1 << 4 << true << 20 << "6.00"
                                              << "7.00"
                                              << "13.00" << false;
    // PostSpecial No: the row adds nothing, its Register is not consulted.
    QTest::newRow("register without add-on") << 1 << 5 << false << 20 << "3.00"
                                             << "5.00"
                                             << "8.00" << false;
    // An amount band adds the typed amount to the line total.
    QTest::newRow("amount band") << 6 << 6 << false << 5000 << "50.00"
                                 << "10.00"
                                 << "5,060.00" << false;
}

void TestRateCore::pricesAPostalLine() {
    QFETCH(int, group);
    QFETCH(int, special);
    QFETCH(bool, hasFee);
    QFETCH(int, number);
    QFETCH(QString, fee);
    QFETCH(QString, charge);
    QFETCH(QString, total);
    QFETCH(bool, registrationFound);
    PostalRates(*m_f);

    const PostalPrice p = PricePostalLine(m_f->Db(), group, special, hasFee, number);
    QVERIFY(p.priced);
    QCOMPARE(p.postalFee.Format(), fee);
    QCOMPARE(p.extraCharge.Format(), charge);
    // Format groups thousands, so the amount band's 50 + 10 + 5000 is compared as 5,060.00.
    QCOMPARE(p.total.Format(), total);
    QCOMPARE(p.registrationFound, registrationFound);
    // The flag comes from the band used; only the bands of group 6 were set up with false.
    QCOMPARE(p.checkWeight, group != 6);
    // A dangling registration stays visible to the caller: the line still counts as registered and
    // keeps the key 99, while the amount for it is zero.
    if (special == 4) {
        QVERIFY(p.registered);
        QCOMPARE(p.registerFK, 99);
        QCOMPARE(p.registerOwn, Currency());
    }
}

void TestRateCore::pricesWhatTheTablesHoldAtTheCall() {
    PostalRates(*m_f);
    Connection& db = m_f->Db();
    // 251 is above the highest bound of 250. The result says that the line is not priced, so a
    // caller must test priced before using the amounts.
    QVERIFY(!PricePostalLine(db, 1, 1, false, 251).priced);

    // Each amount is rounded to two decimals before it is summed: 0.125 twice gives 0.26.
    db.Execute(QStringLiteral("UPDATE tbl_SV_PostFee SET FeeOwn = 0.125 WHERE PostFeePK = 1"));
    db.Execute(QStringLiteral("UPDATE tbl_SV_PostSpecial SET FeeOwn = 0.125 WHERE PostSpecialPK = 2"));
    PostalPrice p = PricePostalLine(db, 1, 2, true, 20);
    QCOMPARE(p.bandOwn.Format(), QStringLiteral("0.13"));
    // 0.13 + 0.13 = 0.26, whereas rounding only the sum of the two unrounded amounts would give
    // 0.25.
    QCOMPARE(p.postalFee.Format(), QStringLiteral("0.26"));

    // A rate changed a moment ago prices the next call.
    db.Execute(QStringLiteral("UPDATE tbl_SV_PostFee SET FeeCharge = 1234.5 WHERE PostFeePK = 1"));
    p = PricePostalLine(db, 1, 2, true, 20);
    QCOMPARE(p.bandCharge.Format(), QStringLiteral("1,234.50"));
    // 1,234.50 from the band plus 5.00 from the special service, plus the fee of 0.26. Nothing may
    // be kept from the call before the update.
    QCOMPARE(p.total.Format(), QStringLiteral("1,239.76"));
}

void TestRateCore::servicePairsLeaveOutGroupsNotOffered() {
    m_f->Group(1, QStringLiteral("ก"))
        .Group(2, QStringLiteral("ข"))
        .Group(3, QStringLiteral("ค"))
        .Group(4, QStringLiteral("ง"))
        .Group(7, QStringLiteral("จ"))
        .Group(8, QStringLiteral("ฉ")); // no special services
    // The rows go in out of order on purpose, since the expected list is sorted by group key and
    // then by special key. Group 8 is offered but has no special service, so it yields no pair.
    m_f->Special({5, 4, QStringLiteral("ง2"), 0, 0, true, true})
        .Special({2, 1, QStringLiteral("ก2")})
        .Special({1, 1, QStringLiteral("ก1")})
        .Special({3, 2, QStringLiteral("ข1")})
        .Special({4, 3, QStringLiteral("ค1")})
        .Special({6, 7, QStringLiteral("จ1")});
    QStringList seen;
    // Joining the fields into one text per pair lets a single comparison check order, content and
    // the registered flag, which prints as 0 or 1.
    for (const ServicePair& p : ServicePairs(m_f->Db()))
        seen << QStringLiteral("%1/%2 %3 %4")
                    .arg(p.postGroupPK)
                    .arg(p.postSpecialPK)
                    .arg(p.postSpecialName)
                    .arg(p.registered);
    QCOMPARE(seen, (QStringList{QStringLiteral("1/1 ก1 0"), QStringLiteral("1/2 ก2 0"),
                                QStringLiteral("4/5 ง2 1")}));

    // The pair look-up serves the counter's edit and companion paths, for any group.
    QVERIFY(FindServicePair(m_f->Db(), 2, 3).has_value());
    QVERIFY(!FindServicePair(m_f->Db(), 1, 3).has_value()); // special 3 belongs to group 2
    QCOMPARE(FindServicePair(m_f->Db(), 4, 5)->postSpecial, true);
}

void TestRateCore::billAndBankListsAndLookUps() {
    // Thai order puts the leading vowel after its consonant: "เงิน" sorts under ง, before "ออม".
    m_f->Service(1, 2, QStringLiteral("ประปา"), 10)
        .Service(2, 5, QStringLiteral("โทรศัพท์"), 12)
        .Service(3, 5, QStringLiteral("กสท"), 11)
        .Service(4, 7, QStringLiteral("ออมสิน"), 25)
        .Service(5, 7, QStringLiteral("เงินทุน"), 20)
        .Service(6, 7, QStringLiteral("กรุงไทย"), 22)
        .Service(7, 8, QStringLiteral("กรุงไทย"), 15); // a bill service sharing a bank's name
    Connection& db = m_f->Db();
    QStringList bills, banks;
    for (const ServiceRow& r : BillServices(db))
        bills << r.serviceDetailName;
    for (const ServiceRow& r : BankServices(db))
        banks << r.serviceDetailName;
    // Bills are ordered by kind before name: kind 2 comes first, then the two of kind 5 by name,
    // then kind 8, although its name would sort before the first one.
    QCOMPARE(bills, (QStringList{QStringLiteral("ประปา"), QStringLiteral("กสท"), QStringLiteral("โทรศัพท์"),
                                 QStringLiteral("กรุงไทย")}));
    // A plain code-point sort would put "เงินทุน" last, because the vowel sign it begins with has
    // a higher code than any Thai consonant.
    QCOMPARE(banks,
             (QStringList{QStringLiteral("กรุงไทย"), QStringLiteral("เงินทุน"), QStringLiteral("ออมสิน")}));

    // Row 6 of kind 7 has the same name and a lower key, so the look-up must filter by kind and
    // not just take the first match.
    const std::optional<ServiceRow> bill = FindBillService(db, QStringLiteral("กรุงไทย"));
    QVERIFY(bill);
    QCOMPARE(bill->serviceDetailPK, 7);
    QCOMPARE(bill->serviceFK, 8);
    QCOMPARE(bill->serviceRate.Format(), QStringLiteral("15.00"));
    QCOMPARE(FindBank(db, QStringLiteral("กรุงไทย"))->serviceDetailPK, 6);
    // Each look-up sees its own side only: a bill service is no bank, and a bank is no bill
    // service.
    QVERIFY(!FindBank(db, QStringLiteral("ประปา")));
    QVERIFY(!FindBillService(db, QStringLiteral("ออมสิน")));
}

void TestRateCore::nextKeyIsLastPlusOne() {
    // An empty table starts at key 1.
    QCOMPARE(NextKey(m_f->Db(), RateTable::ServiceDetail), 1);
    m_f->Service(1, 5, QStringLiteral("a"), 1)
        .Service(2, 5, QStringLiteral("b"), 1)
        .Service(5, 5, QStringLiteral("c"), 1);
    // The gap at 3 and 4 is not filled: the highest key is 5, so the next is 6.
    QCOMPARE(NextKey(m_f->Db(), RateTable::ServiceDetail), 6);
    m_f->Group(1, QStringLiteral("g")).Band(9, 1, 20, 1, 1);
    QCOMPARE(NextKey(m_f->Db(), RateTable::PostFee), 10);
    // Keys are counted per table. The band with key 9 has no effect on the special services, which
    // are still empty here.
    QCOMPARE(NextKey(m_f->Db(), RateTable::PostSpecial), 1);
}

// Each query returns the money column first and a column that must stay untouched last, so one
// test body can check all three tables by position.
void TestRateCore::gridMoneyWriteStampsAndReportsAGoneRow_data() {
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("sql");
    QTest::newRow("band")
        << int(RateTable::PostFee)
        << "SELECT FeeCharge, DateModified, LastUserFK, FeeOwn FROM tbl_SV_PostFee WHERE PostFeePK = 1";
    QTest::newRow("special") << int(RateTable::PostSpecial)
                             << "SELECT FeeCharge, DateModified, LastUserFK, FeeOwn FROM tbl_SV_PostSpecial "
                                "WHERE PostSpecialPK = 1";
    QTest::newRow("service")
        << int(RateTable::ServiceDetail)
        << "SELECT ServiceRate, DateModified, LastUserFK, ServiceFK FROM tbl_SV_ServiceDetail "
           "WHERE ServiceDetailPK = 1";
}

// Each table gets a row with key 1, so the same key works whichever table the data row names.
void TestRateCore::gridMoneyWriteStampsAndReportsAGoneRow() {
    QFETCH(int, table);
    QFETCH(QString, sql);
    m_f->Group(1, QStringLiteral("g")).Band(1, 1, 20, 3, 5).Special({1, 1, QStringLiteral("s"), 3, 5});
    m_f->Service(1, 5, QStringLiteral("บริการ"), 10);
    Connection& db = m_f->Db();

    // The third decimal is rounded half up on writing: 15.005 is stored as 15.01. The last
    // argument is the user recorded in LastUserFK.
    WriteGridMoney(db, RateTable(table), 1, Baht("15.005"), 7);
    Recordset rs = db.Query(sql);
    QCOMPARE(rs.Value(0).toDouble(), 15.01);
    QCOMPARE(rs.Text(QStringLiteral("DateModified")), kToday);
    QCOMPARE(rs.Int(QStringLiteral("LastUserFK")), 7);
    // The neighbouring column keeps its fixture value, which is 3 for the two fee tables and 5 for
    // the service.
    QVERIFY(rs.Value(3).toDouble() != 15.01); // only the one money column

    try {
        // Key 42 is in none of the tables. An SQL update that matches no row is not an error by
        // itself, so the function has to report it as RowNotFound.
        WriteGridMoney(db, RateTable(table), 42, Baht("1"), 7);
        QFAIL("a write to a missing row must fail");
    } catch (const DbError& e) {
        QCOMPARE(e.Number, RowNotFound);
    }
}

void TestRateCore::bandSaveStoresTheChosenGroupKey() {
    // A blank group name and two groups of one name: the save stores the key it is given.
    m_f->Group(1, QStringLiteral("จดหมาย"))
        .Group(4, QString())
        .Group(5, QStringLiteral("พัสดุ"))
        .Group(6, QStringLiteral("พัสดุ"));
    m_f->Band(1, 5, 20, 3, 5, true, QStringLiteral("เดิม"));
    Connection& db = m_f->Db();

    std::optional<BandRecord> band = LoadBand(db, 1);
    QVERIFY(band);
    QCOMPARE(band->postGroupName, QStringLiteral("พัสดุ"));
    // Only the key is changed; the group name in the record still fits both groups, so a save that
    // looked the group up by name could not tell them apart.
    band->postGroupFK = 6; // the second "พัสดุ"
    band->postFeeName = QStringLiteral("  ใหม่  ");
    // Both numbers have a third decimal to show the rounding on save: 250.456 becomes 250.46 and
    // 12.345 becomes 12.35.
    band->numberMax = 250.456;
    band->feeOwn = Baht("12.345");
    // With true a new row is inserted under the next key, 2, even though the loaded record carries
    // key 1.
    QCOMPARE(SaveBand(db, *band, true), 2);
    band->postGroupFK = 4; // the blank name
    // The record still holds key 1 after the insert, so with false this call updates the original
    // row.
    QCOMPARE(SaveBand(db, *band, false), 1);

    // 250 lies within the stored bound of 250.46. The band moved to the group with a blank name
    // must be found as well, because the look-up goes by key.
    QCOMPARE(FindBand(db, 6, 250)->postFeePK, 2);
    QCOMPARE(FindBand(db, 4, 100)->postFeePK, 1);
    Recordset rs = db.Query(QStringLiteral("SELECT * FROM tbl_SV_PostFee WHERE PostFeePK = 2"));
    QCOMPARE(rs.Text(QStringLiteral("PostFeeName")), QStringLiteral("ใหม่"));
    QCOMPARE(rs.Double(QStringLiteral("NumberMax")), 250.46);
    QCOMPARE(rs.Double(QStringLiteral("FeeOwn")), 12.35);
    QCOMPARE(rs.Text(QStringLiteral("DateAdded")), kToday);
    QCOMPARE(rs.Text(QStringLiteral("DateModified")), kToday);
    // The name is trimmed before counting. Both rows bear it by now, since the insert and the
    // update saved the same record.
    QCOMPARE(CountBandsNamed(db, QStringLiteral(" ใหม่ ")), 2);

    // Inside a caller's transaction the save joins it: a rollback takes the insert back.
    {
        // There is no commit, so leaving the block rolls the insert back. The last argument of
        // SaveBand asks for key 7; the next free key would be 3.
        Transaction tx(db);
        QCOMPARE(SaveBand(db, *band, true, 7), 7);
        QVERIFY(LoadBand(db, 7));
    }
    QVERIFY(!LoadBand(db, 7));

    // An update whose row has disappeared must throw instead of passing as saved.
    band->postFeePK = 99; // gone meanwhile
    QVERIFY_THROWS_EXCEPTION(DbError, SaveBand(db, *band, false));
}

void TestRateCore::specialCopyTakesTheSourceColumns() {
    m_f->Group(1, QStringLiteral("จดหมาย")).Group(4, QStringLiteral("EMS"));
    m_f->Special({1, 1, QStringLiteral("ธรรมดา")})
        .Special({3, 1, QStringLiteral("ตอบรับ"), 3, 2, true, true, 1, true});
    Connection& db = m_f->Db();
    // These two columns get distinctive values so that the copy can be seen to take them from the
    // source row.
    db.Execute(
        QStringLiteral("UPDATE tbl_SV_PostSpecial SET CheckWeight = 0, ZoneFK = 9 WHERE PostSpecialPK = 3"));

    std::optional<SpecialRecord> s = LoadSpecial(db, 3);
    QVERIFY(s);
    QCOMPARE(s->postSpecialName, QStringLiteral("ตอบรับ"));
    s->postGroupFK = 4;
    s->postSpecialFK = 3;
    s->feeCharge = Baht("4.5");
    // The record carries source key 3, and the new row gets the last key plus one, 4. Columns not
    // changed in the record are expected to match row 3.
    QCOMPARE(SaveSpecial(db, *s, true), 4);

    Recordset copy = db.Query(QStringLiteral("SELECT * FROM tbl_SV_PostSpecial WHERE PostSpecialPK = 4"));
    QCOMPARE(copy.Text(QStringLiteral("PostSpecialName")), QStringLiteral("ตอบรับ"));
    QVERIFY(copy.Bool(QStringLiteral("PostSpecial")));
    QCOMPARE(copy.Int(QStringLiteral("RegisterFK")), 1);
    QVERIFY(copy.Bool(QStringLiteral("PostSpecialLocked")));
    QVERIFY(!copy.Bool(QStringLiteral("CheckWeight")));
    QCOMPARE(copy.Int(QStringLiteral("ZoneFK")), 9);
    QCOMPARE(copy.Int(QStringLiteral("PostGroupFK")), 4);
    QCOMPARE(copy.Double(QStringLiteral("FeeCharge")), 4.5);
    QCOMPARE(copy.Text(QStringLiteral("DateAdded")), kToday);
    // The counter offers the copy under its name with its add-on and registration.
    const std::optional<ServicePair> offered = FindServicePair(db, 4, 4);
    QVERIFY(offered && offered->postSpecial && offered->registered);
    QCOMPARE(offered->postSpecialName, QStringLiteral("ตอบรับ"));
    // The pair is counted by group and by the service identity in PostSpecialFK, here 4 and 3, and
    // not by the row key 4.
    QCOMPARE(CountSpecialPair(db, 4, 3), 1);

    // An edit keeps the row's name and flags.
    s->postSpecialPK = 1;
    s->postGroupFK = 1;
    s->postSpecialFK = 1;
    SaveSpecial(db, *s, false);
    Recordset edited = db.Query(QStringLiteral("SELECT * FROM tbl_SV_PostSpecial WHERE PostSpecialPK = 1"));
    QCOMPARE(edited.Text(QStringLiteral("PostSpecialName")), QStringLiteral("ธรรมดา"));
    QVERIFY(!edited.Bool(QStringLiteral("PostSpecial")));
    // Only an insert fills DateAdded; the fixture row had none, and the edit leaves it empty.
    QCOMPARE(edited.Text(QStringLiteral("DateAdded")), QString());
}

void TestRateCore::serviceSaveStampsAndCounts() {
    m_f->Service(1, 2, QStringLiteral("ประปา"), 10);
    Connection& db = m_f->Db();

    ServiceDetailRecord r;
    r.serviceDetailName = QStringLiteral("  ธนาคารใหม่ ");
    r.serviceRate = Baht("0.5");
    // BankKind is stored as kind 7, as the check on ServiceFK below shows.
    r.serviceFK = BankKind;
    // The last argument is the user. An insert records it both as the one who added the row and as
    // the last to change it.
    QCOMPARE(SaveServiceDetail(db, r, true, 3), 2);
    Recordset rs = db.Query(QStringLiteral("SELECT * FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK = 2"));
    QCOMPARE(rs.Text(QStringLiteral("ServiceDetailName")), QStringLiteral("ธนาคารใหม่"));
    QCOMPARE(rs.Double(QStringLiteral("ServiceRate")), 0.5);
    QCOMPARE(rs.Int(QStringLiteral("ServiceFK")), 7);
    QCOMPARE(rs.Text(QStringLiteral("DateAdded")), kToday);
    QCOMPARE(rs.Int(QStringLiteral("AddedByFK")), 3);
    QCOMPARE(rs.Int(QStringLiteral("LastUserFK")), 3);
    QCOMPARE(CountServicesNamed(db, QStringLiteral("ธนาคารใหม่ ")), 1);

    // An edit keeps a kind the dialog does not offer (the water provider stays water).
    std::optional<ServiceDetailRecord> water = LoadServiceDetail(db, 1);
    QVERIFY(water);
    QCOMPARE(water->serviceFK, 2);
    water->serviceRate = Baht("12");
    SaveServiceDetail(db, *water, false, 4);
    rs = db.Query(QStringLiteral("SELECT * FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK = 1"));
    QCOMPARE(rs.Int(QStringLiteral("ServiceFK")), 2);
    QCOMPARE(rs.Double(QStringLiteral("ServiceRate")), 12.0);
    // An edit by user 4 changes LastUserFK only; the fixture row had no adder, which reads as 0.
    QCOMPARE(rs.Int(QStringLiteral("AddedByFK")), 0);
    QCOMPARE(rs.Int(QStringLiteral("LastUserFK")), 4);
}

void TestRateCore::deleteChecksBothLineTables_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<int>("count");
    using R = DeleteCheck::Refusal;
    // A locked kind is refused before use matters, and the line count stays 0.
    QTest::newRow("water, unused") << 1 << int(R::KindLocked) << 0;
    QTest::newRow("bill named by bill lines") << 3 << int(R::InUse) << 3;
    QTest::newRow("bill named by a bank line (kind changed)") << 4 << int(R::InUse) << 1;
    QTest::newRow("bank named by both tables") << 5 << int(R::InUse) << 2;
    // Service 6 does have a line, but one without a transaction, which does not count as use.
    QTest::newRow("line without its transaction") << 6 << int(R::None) << 0;
    QTest::newRow("unused bill") << 7 << int(R::None) << 0;
    QTest::newRow("kind 4, used") << 8 << int(R::InUse) << 1;
    QTest::newRow("kind 12, unused") << 9 << int(R::None) << 0;
    QTest::newRow("missing") << 99 << int(R::Missing) << 0;
}

// Eight services are set up, with lines in both tables that refer to them by the second argument:
// service 3 has three public lines, service 4 one bank line, and service 5 one of each.
void TestRateCore::deleteChecksBothLineTables() {
    QFETCH(int, key);
    QFETCH(int, refusal);
    QFETCH(int, count);
    m_f->Service(1, 2, QStringLiteral("ประปา"), 10)
        .Service(3, 5, QStringLiteral("โทรศัพท์"), 10)
        .Service(4, 6, QStringLiteral("เน็ต"), 10)
        .Service(5, 7, QStringLiteral("ธนาคาร"), 25)
        .Service(6, 8, QStringLiteral("บัตร"), 15)
        .Service(7, 9, QStringLiteral("เช่าซื้อ"), 15)
        .Service(8, 4, QStringLiteral("สินค้า"), 0)
        .Service(9, 12, QStringLiteral("อื่น"), 0);
    m_f->PublicLine(1, 3).PublicLine(2, 3).PublicLine(3, 3).BankLine(4, 4).BankLine(5, 5).PublicLine(5, 5);
    m_f->PublicLine(6, 6, false).PublicLine(7, 8);
    Connection& db = m_f->Db();

    const DeleteCheck before = CheckServiceDelete(db, key);
    QCOMPARE(int(before.refusal), refusal);
    QCOMPARE(before.lineCount, count);
    // The delete makes its own check and returns it, so it must give the same refusal as the
    // separate call before it.
    const DeleteCheck done = DeleteServiceDetail(db, key);
    QCOMPARE(int(done.refusal), refusal);
    const int left =
        db.Scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK = ?"),
                  {key})
            .toInt();
    // Key 99 never had a row, so none is left there either, although the delete was refused as
    // Missing.
    QCOMPARE(left, refusal == int(DeleteCheck::Refusal::None) || key == 99 ? 0 : 1);
    // Of the eight rows exactly one goes when nothing stands in the way; otherwise all eight
    // remain.
    QCOMPARE(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_ServiceDetail")).toInt(),
             refusal == int(DeleteCheck::Refusal::None) ? 7 : 8);
    // Holds for refused deletes too: no path may leave a transaction open on the connection.
    QVERIFY(!db.InTransaction());
}

// Uses a database of its own made from the shipped rows, not the fixture in m_f. The folder is
// declared before the connection so that the connection is closed first.
void TestRateCore::shippedRowsFitTheFixedKeys() {
    QTemporaryDir dir;
    Connection db;
    db.Open(CreateFixtureDatabase(dir.path()));

    // Every companion names a pair whose first band takes the companion's weight.
    for (int group : {6, 8})
        for (int special : {24, 25, 26, 27, 28, 29})
            if (const std::optional<ServiceKeys> c = CompanionFor(group, special)) {
                // Combinations without a companion are skipped by the condition above; each one
                // that exists must lead to a pair present in the tables.
                QVERIFY(FindServicePair(db, c->postGroupPK, c->postSpecialPK));
                const std::optional<Band> band = FindBand(db, c->postGroupPK, CompanionWeight);
                QVERIFY(band);
                // The bound must equal the companion's weight exactly, so a look-up with 20 ends
                // in the band that stops at 20.
                QCOMPARE(band->numberMax, double(CompanionWeight));
            }
    QCOMPARE(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_PostSpecial WHERE "
                                      "(PostSpecialPK IN (25, 26) AND PostGroupFK = 6) OR "
                                      "(PostSpecialPK = 28 AND PostGroupFK = 8)"))
                 .toInt(),
             3);
    // The groups the counter leaves out do carry special services, so leaving them out matters.
    QCOMPARE(db.Scalar(QStringLiteral("SELECT COUNT(DISTINCT PostGroupFK) FROM tbl_SV_PostSpecial "
                                      "WHERE PostGroupFK IN (2, 3, 7)"))
                 .toInt(),
             3);
    // Bands rise with their keys, one kind per group; each service identity is its own key.
    QCOMPARE(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_PostFee a JOIN tbl_SV_PostFee b "
                                      "ON a.PostGroupFK = b.PostGroupFK AND a.PostFeePK < b.PostFeePK "
                                      "WHERE a.NumberMax >= b.NumberMax OR a.CheckWeight <> b.CheckWeight"))
                 .toInt(),
             0);
    QCOMPARE(db.Scalar(QStringLiteral(
                           "SELECT COUNT(*) FROM tbl_SV_PostSpecial WHERE PostSpecialFK <> PostSpecialPK"))
                 .toInt(),
             0);
    // Keys 1 and 2 are the water and electricity providers.
    QCOMPARE(LoadServiceDetail(db, 1)->serviceFK, 2);
    QCOMPARE(LoadServiceDetail(db, 2)->serviceFK, 3);
}

// No widgets are involved, so the runner needs only a QCoreApplication and no display.
QTEST_GUILESS_MAIN(TestRateCore)
#include "tst_ratecore.moc"
