/*
 * Runs the remittance grid definitions against a small fixture database and compares what they
 * produce with literal expectations. The database is built once and then only read, so the tests
 * share one connection and do not depend on each other's order. Grid content takes one path: a
 * kind and a use select a grid, its query runs over the connection, its row function turns each
 * stored row into cells, and the cells are joined into one line of text. Column layout is checked
 * on the grid definition alone, without a query. Print groups are loaded straight from the same
 * connection.
 */
#include "FixtureDb.h"
#include "RemittanceFixtures.h"

#include "platform/db/Connection.h"
#include "platform/ui/Currency.h"
#include "remittance/PrintGroups.h"
#include "remittance/RemittanceGrids.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace RemittanceFixture;

namespace {

// One grid row as text: dates ISO, amounts "#,##0.00", check cells 0/1.
QString RowText(const QVector<QVariant>& cells) {
    // Keys and other cells of no listed type fall through to toString(), so an integer key 2
    // prints as "2" while a double 1000 prints as "1,000.00". The type of a cell is therefore part
    // of what the expected rows check.
    QStringList parts;
    for (const QVariant& v : cells) {
        if (v.typeId() == QMetaType::QDate)
            parts << v.toDate().toString(Qt::ISODate);
        else if (v.typeId() == QMetaType::Double)
            parts << Currency::FromDouble(v.toDouble()).Format();
        else if (v.typeId() == QMetaType::Bool)
            parts << (v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        else
            parts << v.toString();
    }
    // One string per row lets a whole result be compared as a QStringList, and a failure shows the
    // complete row.
    return parts.join(u'|');
}

} // namespace

// Qt Test runs each slot once per row of the _data slot with the same name, so the two must stay
// paired by name and agree on column names and types.
class TestRemittanceGrids : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void columnsAreContracts_data();
    void columnsAreContracts();
    void rowsOfEachKind_data();
    void rowsOfEachKind();
    void searchColumnsOfEachGrid_data();
    void searchColumnsOfEachGrid();
    void dayRangeIncludesBothEnds_data();
    void dayRangeIncludesBothEnds();
    void printGroupsCarryTheirKeys_data();
    void printGroupsCarryTheirKeys();

private:
    QStringList Rows(int kind, GridUse use, bool search, const QString& text, const QDate& begin,
                     const QDate& end);

    // Declared before the connection so that it is destroyed after it: the directory holding the
    // database outlives its user.
    QTemporaryDir m_dir;
    std::unique_ptr<Connection> m_conn;
};

void TestRemittanceGrids::initTestCase() {
    // Runs once before all tests. The rows added here are the whole data set, and every expected
    // count and key below depends on them.
    m_conn = std::make_unique<Connection>();
    m_conn->Open(CreateFixtureDatabase(m_dir.path()));
    AddStandardSet(*m_conn);
    // A second provider under a name already taken, and a placeholder row.
    m_conn->Execute(
        QStringLiteral("INSERT INTO tbl_SV_ServiceDetail (ServiceDetailPK, ServiceFK, ServiceDetailName) "
                       "VALUES (100, 5, 'AIS (เอไอเอส)'), (0, 5, '')"));
}

void TestRemittanceGrids::cleanupTestCase() {
    // Lets go of the database while its directory still exists.
    m_conn.reset();
}

// Returns the grid's rows as text, in the order the query delivers them, so callers also check the
// sorting. With search false the callers pass an empty text; the day range applies either way.
QStringList TestRemittanceGrids::Rows(int kind, GridUse use, bool search, const QString& text,
                                      const QDate& begin, const QDate& end) {
    const RemittanceGrid grid = GridOf(kind, use);
    const SqlCondition q = GridQuery(grid, search, text, begin, end);
    QStringList out;
    // One cache serves all rows of a run and is handed to the row function each time, so it must
    // live outside the callback.
    DayCache days;
    m_conn->ForEachRow(q.sql, q.params, [&](const StoredRow& r) {
        // The row function and the column list are defined separately and have to agree in length.
        // A mismatch is put into the result as a message, so a comparison of rows fails with the
        // two counts in its text.
        const QVector<QVariant> row = grid.view.row(r, days);
        if (row.size() != grid.view.columns.size())
            out << QStringLiteral("row of %1 cells for %2 columns").arg(row.size()).arg(grid.view.columns.size());
        else
            out << RowText(row);
    });
    return out;
}

void TestRemittanceGrids::columnsAreContracts_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<int>("columnCount");
    QTest::addColumn<int>("statusColumn");
    // Column positions here are 1-based, and lineKey 0 means that the grid has no line key. In the
    // closing grids the line key is the last column, so it equals columnCount.
    QTest::addColumn<int>("lineKey");
    QTest::addColumn<QString>("lineKeyName");
    QTest::addColumn<QString>("sumKey");
    QTest::addColumn<QString>("column3");

    // The caption of the third column depends on the use as well as the kind: internet shows the
    // generic caption in the list but the bill caption in the closing grid.
    const QString bill = QStringLiteral("ใบแจ้งหนี้/หมายเลขผู้ใช้");
    const QString generic = QStringLiteral("เลขที่อ้างอิง");
    QTest::newRow("post list") << 1 << false << 9 << 7 << 0 << QString() << "FeeCome"
                               << "รหัสบริการ";
    QTest::newRow("post closing") << 1 << true << 10 << 7 << 10 << "PostPK"
                                  << "FeeCome"
                                  << "รหัสบริการ";
    QTest::newRow("water list") << 2 << false << 7 << 6 << 0 << QString() << "PayPublic" << bill;
    QTest::newRow("water closing") << 2 << true << 8 << 6 << 8 << "PublicPK"
                                   << "PayPublic" << bill;
    QTest::newRow("telephone list") << 4 << false << 7 << 6 << 0 << QString() << "PayPublic" << bill;
    QTest::newRow("internet list") << 5 << false << 7 << 6 << 0 << QString() << "PayPublic" << generic;
    QTest::newRow("internet closing") << 5 << true << 8 << 6 << 8 << "PublicPK"
                                      << "PayPublic" << bill;
    QTest::newRow("other closing") << 10 << true << 8 << 6 << 8 << "PublicPK"
                                   << "PayPublic" << bill;
    QTest::newRow("bank list") << 6 << false << 8 << 7 << 0 << QString() << "PayBank"
                               << "ธนาคาร";
    QTest::newRow("bank closing") << 6 << true << 9 << 7 << 9 << "BankPK"
                                  << "PayBank"
                                  << "ธนาคาร";
}

void TestRemittanceGrids::columnsAreContracts() {
    QFETCH(int, kind);
    QFETCH(bool, closing);
    QFETCH(int, columnCount);
    QFETCH(int, statusColumn);
    QFETCH(int, lineKey);
    QFETCH(QString, lineKeyName);
    QFETCH(QString, sumKey);
    QFETCH(QString, column3);
    const RemittanceGrid grid = GridOf(kind, closing ? GridUse::Closing : GridUse::List);
    const ListView& g = grid.view;
    const int status = grid.statusColumn;
    // Each kind has its own grid id, the same for both uses: kind 1 gives 512 and kind 10 gives
    // 521.
    QCOMPARE(g.id, 511 + kind);
    QCOMPARE(g.editable, closing);
    QCOMPARE(g.columns.size(), columnCount);
    // Checked before it serves as an index. QCOMPARE leaves the test on failure, so the lookups
    // below run only with the expected position.
    QCOMPARE(status, statusColumn);
    QCOMPARE(g.columns[status - 1].key, QStringLiteral("PayReady"));
    QCOMPARE(g.columns[status - 1].caption, QStringLiteral("สถานะ"));
    QCOMPARE(grid.lineKeyColumn, lineKey);
    // List grids have no line key, and looking up position 0 would index -1.
    if (lineKey) {
        QCOMPARE(g.columns[lineKey - 1].key, lineKeyName);
        QVERIFY(g.columns[lineKey - 1].hidden);
    }
    QCOMPARE(g.columns[2].caption, column3);
    QCOMPARE(g.columns[0].key, QStringLiteral("PK"));
    QVERIFY(g.columns[0].hidden);
    // The size check guards the groups[0] lookups that follow.
    QCOMPARE(g.groups.size(), 1);
    QCOMPARE(g.groups[0].key, QStringLiteral("DatePayment"));
    QCOMPARE(g.groups[0].caption, QStringLiteral("วันที่"));
    QCOMPARE(g.groups[0].footerPrefix, QStringLiteral("รวมจำนวนเงินนำส่ง (บาท): "));
    // Only the closing box can change; the status of the list is text.
    for (int c = 0; c < g.columns.size(); ++c)
        QCOMPARE(g.columns[c].locked, !(closing && c == status - 1));
    // The same column has two forms: a check box with width -1 for closing, and text 2000 twips
    // wide in the list.
    QCOMPARE(g.columns[status - 1].format, closing ? SGColumnFormat::Check : SGColumnFormat::Text);
    QCOMPARE(g.columns[status - 1].widthTwips, closing ? -1 : 2000);
    QCOMPARE(g.groups[0].sumKey, sumKey);
    // The summed column is the last one, not counting the closing grid's line key or the extra
    // trailing column of kind 1. Post closing: 10 - 2 - 1 = index 7, the eighth column. Water
    // list: 7 - 1 = index 6, the last.
    QCOMPARE(g.columns[g.columns.size() - (lineKey ? 2 : 1) - (kind == 1 ? 1 : 0)].key, sumKey);
}

void TestRemittanceGrids::rowsOfEachKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<QStringList>("rows");

    // Newest day and transaction first; orphan lines (group, customer or bank row missing) left
    // out; postal amounts are the fee of a weighed item and amount plus fee of the others
    // (CheckWeight NULL counts as not weighed); fees never count.
    QTest::newRow("post list")
        << 1 << false
        << QStringList{"2|RC002|MO002|2026-12-25|ธนาณัติในประเทศ/จดหมายธรรมดา|1,000.00|ยังไม่นำส่ง|1,025.00|0",
                       "2|RC002|RR003|2026-12-25|จดหมายในประเทศ/จดหมายธรรมดา|100.00|ยังไม่นำส่ง|103.00|0",
                       "1|RC001|EE001TH|2026-12-24|จดหมายในประเทศ/จดหมายลงทะเบียน|250.00|25/12/69 "
                       "09:05|32.00|1"};
    // The same lines as the list, with two differences: the status text becomes 0 or 1, and the
    // line's own key is appended. A status holding a date and time, such as 25/12/69 09:05 with
    // its two-digit Buddhist year, corresponds to 1.
    QTest::newRow("post closing")
        << 1 << true
        << QStringList{"2|RC002|MO002|2026-12-25|ธนาณัติในประเทศ/จดหมายธรรมดา|1,000.00|0|1,025.00|0|2",
                       "2|RC002|RR003|2026-12-25|จดหมายในประเทศ/จดหมายธรรมดา|100.00|0|103.00|0|3",
                       "1|RC001|EE001TH|2026-12-24|จดหมายในประเทศ/จดหมายลงทะเบียน|250.00|1|32.00|1|1"};
    QTest::newRow("water") << 2 << false << QStringList{"1|RC001|W-100|2026-12-24|สมชาย ใจดี|ยังไม่นำส่ง|500.00"};
    // The second reference goes in front of the bill number with a slash, giving REF9/E-200 in a
    // single cell.
    QTest::newRow("electricity") << 3 << false
                                 << QStringList{
                                        "2|RC002|REF9/E-200|2026-12-25|มานี มีนา|26/12/69 10:30|490.00"};
    QTest::newRow("electricity closing")
        << 3 << true << QStringList{"2|RC002|REF9/E-200|2026-12-25|มานี มีนา|1|490.00|2"};
    QTest::newRow("telephone") << 4 << false
                               << QStringList{"2|RC002|T-300|2026-12-25|มานี มีนา|ยังไม่นำส่ง|300.00"};
    QTest::newRow("telephone closing")
        << 4 << true << QStringList{"2|RC002|T-300|2026-12-25|มานี มีนา|0|300.00|3"};
    QTest::newRow("internet") << 5 << false
                              << QStringList{"3|RC003|I-400|2026-12-26|สมชาย ใจดี|ยังไม่นำส่ง|599.00"};
    QTest::newRow("credit card") << 7 << false
                                 << QStringList{"3|RC003|C-500|2026-12-26|สมชาย ใจดี|ยังไม่นำส่ง|1,200.00"};
    QTest::newRow("hire purchase") << 8 << false
                                   << QStringList{"3|RC003|H-600|2026-12-26|สมชาย ใจดี|ยังไม่นำส่ง|3,000.00"};
    QTest::newRow("insurance") << 9 << false
                               << QStringList{"3|RC003|N-700|2026-12-26|สมชาย ใจดี|ยังไม่นำส่ง|800.00"};
    QTest::newRow("other") << 10 << true << QStringList{"3|RC003|O-800|2026-12-26|สมชาย ใจดี|0|150.00|8"};
    // Both lines belong to transaction 2. The account number and name take two cells, which moves
    // the date to the sixth position.
    QTest::newRow("bank") << 6 << false
                          << QStringList{
                                 "2|RC002|ธนาคารกรุงเทพ|123-4-56789|บัญชีหนึ่ง|2026-12-25|ยังไม่นำส่ง|1,500.00",
                                 "2|RC002|ธนาคารกสิกรไทย|987-6-54321|บัญชีสอง|2026-12-25|ยังไม่นำส่ง|2,000.00"};
    QTest::newRow("bank closing") << 6 << true
                                  << QStringList{
                                         "2|RC002|ธนาคารกรุงเทพ|123-4-56789|บัญชีหนึ่ง|2026-12-25|0|1,500.00|1",
                                         "2|RC002|ธนาคารกสิกรไทย|987-6-54321|บัญชีสอง|2026-12-25|0|2,000.00|2"};
}

void TestRemittanceGrids::rowsOfEachKind() {
    QFETCH(int, kind);
    QFETCH(bool, closing);
    QFETCH(QStringList, rows);
    // Day1 to Day3 spans all the expected lines, so a row that is missing or surplus comes from
    // the query and not from the range.
    QCOMPARE(Rows(kind, closing ? GridUse::Closing : GridUse::List, false, {}, Day1, Day3), rows);
}

void TestRemittanceGrids::searchColumnsOfEachGrid_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");

    // The transaction's telephone is searched by the generic and bank grids only; the closing
    // window lists telephone bills through its generic grid.
    QTest::newRow("telephone list, by telephone") << 4 << false << "02999" << 0;
    QTest::newRow("telephone closing, by telephone") << 4 << true << "02999" << 1;
    QTest::newRow("electricity, by telephone") << 3 << true << "02999" << 0;
    QTest::newRow("bank, by telephone") << 6 << false << "02999" << 2;
    QTest::newRow("bank, by customer") << 6 << true << "มานี" << 2;
    // A bank line named ธนาคารกสิกรไทย does exist in the range; 0 shows that the bank name is
    // displayed but not searched.
    QTest::newRow("bank, by bank name") << 6 << false << "กสิกร" << 0;
    QTest::newRow("post, by group") << 1 << false << "ธนาณัติ" << 1;
    QTest::newRow("post, by special service") << 1 << true << "ลงทะเบียน" << 1;
    QTest::newRow("post, by receipt") << 1 << false << "RC002" << 2;
    QTest::newRow("water, by customer") << 2 << false << "สมชาย" << 1;
    QTest::newRow("electricity, by second reference") << 3 << false << "REF9" << 1;
    // The search text is trimmed before matching, so the surrounding blanks do not prevent the hit
    // on W-100.
    QTest::newRow("blanks around") << 2 << false << "  W-100  " << 1;
    // In SQL LIKE an underscore stands for any one character, so unescaped it would find W-100.
    // Expecting 0 requires the query to treat it literally.
    QTest::newRow("underscore matches itself") << 2 << false << "W_100" << 0;
    // E-200 is an electricity bill, so a water search must not reach it even though the text
    // exists in the data.
    QTest::newRow("another kind's text") << 2 << false << "E-200" << 0;
}

void TestRemittanceGrids::searchColumnsOfEachGrid() {
    QFETCH(int, kind);
    QFETCH(bool, closing);
    QFETCH(QString, text);
    QFETCH(int, count);
    // Only the number of hits is compared; the content of the rows is covered by rowsOfEachKind.
    QCOMPARE(Rows(kind, closing ? GridUse::Closing : GridUse::List, true, text, Day1, Day3).size(), count);
}

void TestRemittanceGrids::dayRangeIncludesBothEnds_data() {
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<int>("count");
    // The counts are postal lines: two on Day2, one on Day1 and none on Day3.
    QTest::newRow("one day") << Day2 << Day2 << 2;
    QTest::newRow("begin day included") << Day1 << Day1 << 1;
    QTest::newRow("end day included") << Day3.addDays(-5) << Day1 << 1;
    QTest::newRow("day without lines") << Day3 << Day3 << 0;
    // A reversed range gives an empty result; the ends are not swapped.
    QTest::newRow("begin after end") << Day2 << Day1 << 0;
}

void TestRemittanceGrids::dayRangeIncludesBothEnds() {
    QFETCH(QDate, begin);
    QFETCH(QDate, end);
    QFETCH(int, count);
    QCOMPARE(Rows(1, GridUse::List, false, {}, begin, end).size(), count);
}

void TestRemittanceGrids::printGroupsCarryTheirKeys_data() {
    QTest::addColumn<int>("printKind");
    QTest::addColumn<QStringList>("groups");
    // Keys 6 and 100 carry the same name and must stay two groups, so a group is identified by its
    // key. The order follows the key, not the name.
    QTest::newRow("telephone: two of one name")
        << 4
        << QStringList{"5 บริษัท โทรคมนาคมแห่งชาติ จำกัด (มหาชน)", "6 AIS (เอไอเอส)", "7 TrueMove H (ทรูมูฟ เอช)",
                       "8 dtac (ดีแทค)", "100 AIS (เอไอเอส)"};
    QTest::newRow("water: none") << 2 << QStringList{};
    QTest::newRow("electricity: none") << 3 << QStringList{};
    // The row with key 0 and an empty name is stored under service 5 too, yet it must not appear
    // as a group.
    QTest::newRow("internet") << 5
                              << QStringList{"9 True Online (ทรูออนไลน์)", "10 3BB (ทรีบีบี)",
                                             "11 AIS Fibre (เอไอเอส ไฟเบอร์)"};
    // A kind beyond the last one gives an empty list rather than an error.
    QTest::newRow("outside the kinds") << 11 << QStringList{};
}

void TestRemittanceGrids::printGroupsCarryTheirKeys() {
    QFETCH(int, printKind);
    QFETCH(QStringList, groups);
    QStringList got;
    for (const PrintGroup& g : LoadPrintGroups(*m_conn, printKind))
        got << QStringLiteral("%1 %2").arg(g.key).arg(g.name);
    QCOMPARE(got, groups);
}

// Starts a QCoreApplication without a GUI, which is enough because the grids are examined as data
// and never shown. The moc include that follows is needed since the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(TestRemittanceGrids)
#include "tst_remittance_grids.moc"
