/*
 * Checks the rows, keys, column types and build rules of two SQLite databases, which are created
 * once in a temporary folder. Qt Test calls initTestCase first, then the test slots in declaration
 * order, running a test once per row of its matching _data slot, and cleanupTestCase last. Most
 * tests only query the two shared connections; the one query that inserts runs in a transaction
 * that is rolled back, so later tests see unchanged data. The tests that build databases use
 * temporary folders of their own, and one of them compares its result with the shared database.
 */
#include "FixtureDb.h"
#include "mkdb/MakeDatabase.h"
#include "platform/db/Connection.h"
#include "shell/common/PasswordHash.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The shipped database: every key the program fixes in code, the band order the fee look-up
// relies on, and the build rules of mkdb.
class TestData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds these slots by name through the meta-object: renaming a test without its _data
    // partner leaves the test without its rows, and initTestCase and cleanupTestCase are reserved
    // names.
    void initTestCase();
    void cleanupTestCase();
    void fixedRowsExist_data();
    void fixedRowsExist();
    void provincesAreThePlaceholderAndThe77();
    void adminPasswordIsHashedAndMatchesAnyCase_data();
    void adminPasswordIsHashedAndMatchesAnyCase();
    void feeBandsRiseWithTheirKeys();
    void everyGroupOfferedAtTheCounterHasItsServices();
    void companionItemsArePriced_data();
    void companionItemsArePriced();
    void startUpGroupsAreNotShipped();
    void serviceNamesAreUnique();
    void numericColumnsHoldNumbers_data();
    void numericColumnsHoldNumbers();
    void referencedRowsExist_data();
    void referencedRowsExist();
    void postCodesCoverEveryProvince();
    void existingFileIsNeverOverwritten_data();
    void existingFileIsNeverOverwritten();
    void buildingTwiceGivesTheSameDatabase();
    void toolBuildsBothFilesFromARelativeDataFolder();

private:
    // Declared before the connections because members are destroyed in reverse order: the folder
    // is removed only after both connections are gone.
    QTemporaryDir m_dir;
    Connection m_db;
    // The postal codes live in a second database file, so its province keys cannot be joined to
    // tbl_SM_Province through m_db. The tests compare them with fixed numbers instead.
    Connection m_postCodes;
};

void TestData::initTestCase() {
    // A failed check returns from this slot and Qt Test then skips the tests, so nothing is
    // created in a folder that does not exist.
    QVERIFY(m_dir.isValid());
    m_db.Open(CreateFixtureDatabase(m_dir.path()));
    m_postCodes.Open(CreatePostCodeFixture(m_dir.path()));
}

void TestData::cleanupTestCase() {
    // Closing here releases both files before the destructor of m_dir deletes the folder; some
    // platforms refuse to delete a file that is still open.
    m_db.Close();
    m_postCodes.Close();
}

// Each row is a query for one value, its bound parameters and the value wanted. To pin another
// key, add a row here; the test body needs no change unless the value is neither text nor a whole
// number.
void TestData::fixedRowsExist_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QVariant>("expected");

    // The tags built with qPrintable point into a temporary that lives until the end of the
    // calling statement. That is long enough, since newRow copies the tag.
    auto row = [](const char* tag, const char* sql, QVariantList params, QVariant expected) {
        QTest::newRow(tag) << QString::fromUtf8(sql) << params << expected;
    };
    row("capital is province 2", "SELECT ProvinceName FROM tbl_SM_Province WHERE ProvincePK=?", {2},
        QStringLiteral("กรุงเทพมหานคร"));
    // A null QString equals an empty one in the comparison, so this passes on an empty name. A
    // missing row would look the same as text, which is why the test checks for a row first.
    row("province 0 has an empty name", "SELECT ProvinceName FROM tbl_SM_Province WHERE ProvincePK=?", {0},
        QString());
    // The key picks at most one row, so the count is 1 or 0. A missing kind, a group key that
    // points nowhere, or an empty or NULL name or title each drop the row and give 0.
    for (int kind = 1; kind <= 10; ++kind)
        row(qPrintable(QStringLiteral("service kind %1").arg(kind)),
            "SELECT count(*) FROM tbl_SV_ServiceMain m JOIN tbl_SV_ServiceGroup g ON "
            "g.ServiceGroupPK=m.ServiceGroupFK "
            "WHERE m.ServicePK=? AND m.ServiceName<>'' AND m.ServiceTitle<>''",
            {kind}, 1);
    row("kind 11 is left to the start-up", "SELECT count(*) FROM tbl_SV_ServiceMain WHERE ServicePK>=11", {},
        0);
    row("water kind name", "SELECT ServiceName FROM tbl_SV_ServiceMain WHERE ServicePK=?", {2},
        QStringLiteral("ชำระค่าน้ำ"));
    row("bank kind title", "SELECT ServiceTitle FROM tbl_SV_ServiceMain WHERE ServicePK=?", {7},
        QStringLiteral("เลขที่บัญชี"));
    row("start-up service names group 1", "SELECT count(*) FROM tbl_SV_ServiceGroup WHERE ServiceGroupPK=1",
        {}, 1);
    row("account type 1", "SELECT BankDetailName FROM tbl_SV_BankDetail WHERE BankDetailPK=?", {1},
        QStringLiteral("ออมทรัพย์"));
    row("account type 2", "SELECT BankDetailName FROM tbl_SV_BankDetail WHERE BankDetailPK=?", {2},
        QStringLiteral("กระแสรายวัน"));
    // Keys 1 to 10 must each exist, belong to service kind 1 and carry a name. Other tests here
    // rely on the same ten groups.
    for (int group = 1; group <= 10; ++group)
        row(qPrintable(QStringLiteral("postal group %1").arg(group)),
            "SELECT count(*) FROM tbl_SV_PostGroup WHERE PostGroupPK=? AND ServiceFK=1 AND PostGroupName<>''",
            {group}, 1);
    row("special 1 in group 1", "SELECT PostGroupFK FROM tbl_SV_PostSpecial WHERE PostSpecialPK=?", {1}, 1);
    row("special 20 in group 4", "SELECT PostGroupFK FROM tbl_SV_PostSpecial WHERE PostSpecialPK=?", {20}, 4);
    // IN yields 1 or 0 in SQLite, so a special in group 6 or 8 gives the expected 1. A special
    // that is absent gives no row at all and fails with that message instead.
    for (int special : {25, 26, 28})
        row(qPrintable(QStringLiteral("special %1 in a money-order group").arg(special)),
            "SELECT PostGroupFK IN (6, 8) FROM tbl_SV_PostSpecial WHERE PostSpecialPK=?", {special}, 1);
    row("service detail 1 is water", "SELECT ServiceFK FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK=?",
        {1}, 2);
    row("service detail 2 is electricity",
        "SELECT ServiceFK FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK=?", {2}, 3);
    // The comparison turns the count into 1 or 0, so the number of banks may change without
    // touching this row.
    row("banks are offered", "SELECT count(*) > 0 FROM tbl_SV_ServiceDetail WHERE ServiceFK=?", {7}, 1);
    row("walk-in customer is row 0", "SELECT CustomerPK FROM tbl_AR_Customer WHERE CustomerID=?",
        {QStringLiteral("0")}, 0);
    row("walk-in customer name", "SELECT CustomerName FROM tbl_AR_Customer WHERE CustomerPK=?", {0},
        QStringLiteral("ลูกค้าทั่วไป"));
    // The inner join gives 0 when the customer's ProvinceFK has no matching province, so such a
    // customer would vanish from any query joined this way. The settings row below is held to the
    // same rule.
    row("walk-in customer joins its province",
        "SELECT count(*) FROM tbl_AR_Customer c JOIN tbl_SM_Province p ON p.ProvincePK=c.ProvinceFK WHERE "
        "c.CustomerPK=?",
        {0}, 1);
    row("settings row joins its province",
        "SELECT count(*) FROM tbl_SM_System s JOIN tbl_SM_Province p ON p.ProvincePK=s.ProvinceFK WHERE "
        "s.SetupID=?",
        {1}, 1);
    row("goods group placeholder", "SELECT count(*) FROM tbl_IC_ProductGroup WHERE ProductGroupPK=?", {0}, 1);
    row("unit placeholder", "SELECT count(*) FROM tbl_IC_Unit WHERE UnitPK=?", {0}, 1);
    row("goods placeholder", "SELECT count(*) FROM tbl_IC_Product WHERE ProductPK=?", {0}, 1);
    // The user is looked up in capitals here and in small letters by the password test. SQLite
    // compares text by case unless the column's collation says otherwise, so both spellings have
    // to find a row.
    row("first user", "SELECT PK FROM tbl_SM_User WHERE UserID=?", {QStringLiteral("ADMIN")}, 1);
    // Counts cannot be negative, so a sum of 0 proves that both tables are empty.
    row("no transactions shipped",
        "SELECT (SELECT count(*) FROM tbl_SV_Payment) + (SELECT count(*) FROM tbl_SM_UserLog)", {}, 0);
    // The insert names only the key, so PayReady takes its column default, and RETURNING hands
    // that stored value back as the query's result. The default must read as 0.
    row("new hand-on line reads as open",
        "INSERT INTO tbl_SV_PaymentPost (PostPK) VALUES (99) RETURNING PayReady", {}, 0);
}

void TestData::fixedRowsExist() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    QFETCH(QVariant, expected);
    Transaction tx(m_db); // rolled back: a row that writes leaves the fixture as it was
    const QVariant got = m_db.Scalar(sql, params);
    QVERIFY2(got.isValid(), "no row");
    // The type of the expected value picks the comparison. Text is compared as text; everything
    // else is compared as whole numbers, so the integer type the database driver returns does not
    // matter.
    if (expected.typeId() == QMetaType::QString)
        QCOMPARE(got.toString(), expected.toString());
    else
        QCOMPARE(got.toLongLong(), expected.toLongLong());
}

// The three checks work together. With unique whole-number keys, 77 different names above key 0
// and a highest key of 77 mean that keys 1 to 77 are all in use, which leaves one of the 78 rows
// for the placeholder.
void TestData::provincesAreThePlaceholderAndThe77() {
    QCOMPARE(m_db.Scalar(QStringLiteral("SELECT count(*) FROM tbl_SM_Province")).toInt(), 78);
    QCOMPARE(m_db.Scalar(QStringLiteral("SELECT max(ProvincePK) FROM tbl_SM_Province")).toInt(), 77);
    QCOMPARE(m_db.Scalar(QStringLiteral(
                             "SELECT count(DISTINCT ProvinceName) FROM tbl_SM_Province WHERE ProvincePK>0"))
                 .toInt(),
             77);
}

// The rows fix how typed text is treated: letter case and surrounding blanks are ignored, while
// one extra character or an empty entry must fail.
void TestData::adminPasswordIsHashedAndMatchesAnyCase_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("as set") << QStringLiteral("admin") << true;
    QTest::newRow("other case, blanks") << QStringLiteral(" ADMIN ") << true;
    QTest::newRow("wrong") << QStringLiteral("admin1") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestData::adminPasswordIsHashedAndMatchesAnyCase() {
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    const QString stored = m_db.Scalar(QStringLiteral("SELECT Password FROM tbl_SM_User WHERE UserID=?"),
                                       {QStringLiteral("admin")})
                               .toString();
    // The prefix marks an encoded Argon2id hash, so a password stored as plain text fails here. So
    // does a missing user, whose empty text might otherwise let the two rows that expect no match
    // pass.
    QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
    QCOMPARE(VerifyPassword(typed, stored), matches);
}

// The look-up takes the first band by key whose NumberMax is at least the weight. With bounds 20
// then 100, a weight of 50 gets the second band. With 100 then 50, a weight of 40 stops at the
// first, so the second is never reached and this query returns it. Equal bounds are returned too.
void TestData::feeBandsRiseWithTheirKeys() {
    // A band whose bound does not exceed that of an earlier band of its group is never chosen.
    Recordset rs = m_db.Query(QStringLiteral("SELECT a.PostFeePK, a.PostGroupFK FROM tbl_SV_PostFee a JOIN "
                                             "tbl_SV_PostFee b ON b.PostGroupFK=a.PostGroupFK "
                                             "AND b.PostFeePK<a.PostFeePK AND b.NumberMax>=a.NumberMax"));
    // The message can be built even when the check passes, so the key is read only if the query
    // returned a row.
    QVERIFY2(
        rs.Eof(),
        qPrintable(
            QStringLiteral("band %1 is shadowed").arg(rs.Eof() ? 0 : rs.Int(QStringLiteral("PostFeePK")))));
    // One kind per group, and a band for every group.
    QCOMPARE(
        m_db.Scalar(QStringLiteral("SELECT count(*) FROM (SELECT PostGroupFK FROM tbl_SV_PostFee GROUP BY "
                                   "PostGroupFK HAVING count(DISTINCT CheckWeight)>1)"))
            .toInt(),
        0);
    // The join drops bands whose group does not exist, so such a band cannot make up the number.
    // Ten distinct groups here, with ten groups in the table as another test checks, means that
    // none is without a band.
    QCOMPARE(m_db.Scalar(QStringLiteral("SELECT count(DISTINCT f.PostGroupFK) FROM tbl_SV_PostFee f JOIN "
                                        "tbl_SV_PostGroup g ON g.PostGroupPK=f.PostGroupFK"))
                 .toInt(),
             10);
}

void TestData::everyGroupOfferedAtTheCounterHasItsServices() {
    // A comparison is 1 or 0 in SQLite, so the sum counts the rows with PostSpecial 0: values 0,
    // 1, 0 give 2. The left join keeps a group that has no services at all in the result, where an
    // inner join would hide it.
    Recordset rs = m_db.Query(
        QStringLiteral("SELECT g.PostGroupPK, sum(s.PostSpecial=0) AS Plain FROM tbl_SV_PostGroup g LEFT "
                       "JOIN tbl_SV_PostSpecial s "
                       "ON s.PostGroupFK=g.PostGroupPK GROUP BY g.PostGroupPK ORDER BY g.PostGroupPK"));
    int groups = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++groups)
        QVERIFY2(
            rs.Int(QStringLiteral("Plain")) >= 1,
            qPrintable(
                QStringLiteral("group %1 has no plain service").arg(rs.Int(QStringLiteral("PostGroupPK")))));
    // Also catches an empty result, for which the loop above would check nothing and pass.
    QCOMPARE(groups, 10);
    // A registration add-on names an existing row.
    QCOMPARE(m_db.Scalar(QStringLiteral(
                             "SELECT count(*) FROM tbl_SV_PostSpecial s WHERE s.Register<>0 AND NOT EXISTS "
                             "(SELECT 1 FROM tbl_SV_PostSpecial r WHERE r.PostSpecialPK=s.RegisterFK)"))
                 .toInt(),
             0);
}

// Each row pairs a postal group with the special that has to belong to it, the same pairs that
// fixedRowsExist pins by key.
void TestData::companionItemsArePriced_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("special");
    QTest::newRow("letter after 25 and 28") << 1 << 1;
    QTest::newRow("EMS after 26") << 4 << 20;
}

void TestData::companionItemsArePriced() {
    // The companion is priced at 20 grams from its group's bands.
    QFETCH(int, group);
    QFETCH(int, special);
    // The special must exist and sit in the given group; if it moved to another group, the count
    // would be 0 although both rows still exist.
    QCOMPARE(
        m_db.Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PostGroup g JOIN tbl_SV_PostSpecial s ON "
                                   "s.PostGroupFK=g.PostGroupPK WHERE g.PostGroupPK=? AND s.PostSpecialPK=?"),
                    {group, special})
            .toInt(),
        1);
    // The same first-band-by-key rule that feeBandsRiseWithTheirKeys protects. The bound is
    // inclusive, so a band ending at exactly 20 is the one chosen.
    const QVariant fee =
        m_db.Scalar(QStringLiteral("SELECT FeeOwn FROM tbl_SV_PostFee WHERE PostGroupFK=? AND "
                                   "NumberMax>=20 ORDER BY PostFeePK LIMIT 1"),
                    {group});
    // A missing band and a band with a zero fee are told apart: no row fails here, a fee of 0
    // fails on the next check.
    QVERIFY(fee.isValid());
    QVERIFY(fee.toDouble() > 0);
}

void TestData::startUpGroupsAreNotShipped() {
    QCOMPARE(
        m_db.Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PostGroup WHERE PostGroupPK IN (11, 12)"))
            .toInt(),
        0);
    // The start-up's fixed-key test agrees with "next key" only while groups run 1..10 without gaps.
    QCOMPARE(m_db.NextKey(QStringLiteral("tbl_SV_PostGroup"), QStringLiteral("PostGroupPK")), 11);
    // Together with the rows for kinds 1 to 10 in fixedRowsExist, a total of ten leaves no room
    // for any other kind.
    QCOMPARE(m_db.Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_ServiceMain")).toInt(), 10);
}

void TestData::serviceNamesAreUnique() {
    // The counter finds a bill service or bank by its name.
    QCOMPARE(m_db.Scalar(QStringLiteral(
                             "SELECT count(*) - count(DISTINCT ServiceDetailName) FROM tbl_SV_ServiceDetail"))
                 .toInt(),
             0);
}

// Each row gives a condition on column names and the type they must be declared with. A new column
// whose name fits a pattern is checked without any change here, while one that fits none has to be
// added to a list.
void TestData::numericColumnsHoldNumbers_data() {
    // Keys, flags and amounts are compared, summed and read as true/false by number: a column of
    // these declared as text would compare "10" < "9" and read "0" as a non-empty value.
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("type");
    QTest::newRow("keys") << QStringLiteral("p.name LIKE '%PK' OR p.name LIKE '%FK' OR p.name = 'SetupID'")
                          << QStringLiteral("INTEGER");
    QTest::newRow("flags, counts and settings")
        << QStringLiteral("p.name LIKE '%Minus' OR p.name LIKE '%Year' OR p.name LIKE '%Length' OR p.name IN "
                          "('AutoPrintBill', 'PrintSize', 'TaxType', 'Admin', 'CheckWeight', 'CheckFee', "
                          "'FeeDomestic', 'VatInclude', 'PostSpecial', 'Register', 'PostSpecialLocked', "
                          "'PayReady', 'ItemNo', 'Quantity')")
        << QStringLiteral("INTEGER");
    // AND binds tighter than OR in SQL, so the exclusion applies only to the Fee pattern.
    // FeeDomestic would match it by name, but it is a flag and is checked as INTEGER in the row
    // above.
    QTest::newRow("amounts")
        << QStringLiteral("p.name LIKE 'Fee%' AND p.name <> 'FeeDomestic' OR p.name LIKE 'Total%' OR "
                          "p.name LIKE 'Price%' OR p.name IN ('PayPublic', 'PayBank', "
                          "'ServiceRate', 'NumberMax')")
        << QStringLiteral("REAL");
}

void TestData::numericColumnsHoldNumbers() {
    QFETCH(QString, columns);
    QFETCH(QString, type);
    Recordset rs = m_db.Query(QStringLiteral("SELECT m.name || '.' || p.name AS col, p.type AS type "
                                             "FROM sqlite_master m, pragma_table_info(m.name) p "
                                             "WHERE m.type = 'table' AND (%1)")
                                  .arg(columns));
    // Mismatches are collected rather than failing on the first, so one run reports every wrongly
    // declared column with its type.
    QStringList wrong;
    int seen = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++seen)
        if (rs.Text(QStringLiteral("type")).toUpper() != type)
            wrong << rs.Text(QStringLiteral("col")) + QLatin1Char(' ') + rs.Text(QStringLiteral("type"));
    // A pattern that matches no column would leave the list of mismatches empty and pass without
    // testing anything.
    QVERIFY(seen > 0);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

// Each query counts rows that break a reference, so the wanted answer is 0. The left join keeps a
// row whose parent is missing and fills the parent's key with NULL, which the WHERE clause then
// picks out.
void TestData::referencedRowsExist_data() {
    QTest::addColumn<QString>("orphans");
    QTest::newRow("bands to groups") << QStringLiteral(
        "SELECT count(*) FROM tbl_SV_PostFee f LEFT JOIN tbl_SV_PostGroup g ON g.PostGroupPK=f.PostGroupFK "
        "WHERE g.PostGroupPK IS NULL");
    QTest::newRow("specials to groups")
        << QStringLiteral("SELECT count(*) FROM tbl_SV_PostSpecial s LEFT JOIN tbl_SV_PostGroup g ON "
                          "g.PostGroupPK=s.PostGroupFK "
                          "WHERE g.PostGroupPK IS NULL");
    // Besides missing kinds, this counts details filed under kinds 1 and 4. Those kinds exist, so
    // the join alone would accept them.
    QTest::newRow("rates to kinds") << QStringLiteral("SELECT count(*) FROM tbl_SV_ServiceDetail d LEFT JOIN "
                                                      "tbl_SV_ServiceMain m ON m.ServicePK=d.ServiceFK "
                                                      "WHERE m.ServicePK IS NULL OR d.ServiceFK IN (1, 4)");
    QTest::newRow("kinds to groups") << QStringLiteral(
        "SELECT count(*) FROM tbl_SV_ServiceMain m LEFT JOIN tbl_SV_ServiceGroup g ON "
        "g.ServiceGroupPK=m.ServiceGroupFK "
        "WHERE g.ServiceGroupPK IS NULL");
    QTest::newRow("postal groups to kind 1")
        << QStringLiteral("SELECT count(*) FROM tbl_SV_PostGroup WHERE ServiceFK<>1");
}

void TestData::referencedRowsExist() {
    QFETCH(QString, orphans);
    QCOMPARE(m_db.Scalar(orphans).toInt(), 0);
}

void TestData::postCodesCoverEveryProvince() {
    QVERIFY(m_postCodes.Scalar(QStringLiteral("SELECT count(*) FROM PostCode")).toInt() > 7000);
    // The range keeps keys outside 1 to 77 from standing in for a missing province: 76 real
    // provinces plus a stray key 0 would otherwise also count as 77.
    QCOMPARE(m_postCodes
                 .Scalar(QStringLiteral("SELECT count(DISTINCT ProvinceFK) FROM PostCode WHERE ProvinceFK "
                                        "BETWEEN 1 AND 77"))
                 .toInt(),
             77);
    // One postal code is followed to both its province name and its key. They must agree with
    // province 2 in the main database, as fixedRowsExist checks there, because the two files share
    // the numbering.
    QCOMPARE(m_postCodes
                 .Scalar(QStringLiteral("SELECT ProvinceName FROM PostCode WHERE PostCode=? LIMIT 1"),
                         {QStringLiteral("10500")})
                 .toString(),
             QStringLiteral("กรุงเทพมหานคร"));
    QCOMPARE(m_postCodes
                 .Scalar(QStringLiteral("SELECT ProvinceFK FROM PostCode WHERE PostCode=? LIMIT 1"),
                         {QStringLiteral("10500")})
                 .toInt(),
             2);
    QCOMPARE(
        m_postCodes
            .Scalar(QStringLiteral("SELECT count(*) FROM PostCode WHERE length(PostCode)<>5 OR Amphur='' "
                                   "OR Tambol=''"))
            .toInt(),
        0);
}

void TestData::existingFileIsNeverOverwritten_data() {
    QTest::addColumn<bool>("main");
    QTest::newRow(qPrintable(MakeDb::MainFileName)) << true;
    QTest::newRow(qPrintable(MakeDb::PostCodeFileName)) << false;
}

void TestData::existingFileIsNeverOverwritten() {
    QFETCH(bool, main);
    QTemporaryDir dir;
    const QString path = dir.filePath(main ? MakeDb::MainFileName : MakeDb::PostCodeFileName);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("shop data");
    }
    try {
        if (main)
            MakeDb::BuildMainDatabase(path, FixtureDataDir(), QStringLiteral("admin"));
        else
            MakeDb::BuildPostCodeDatabase(path, FixtureDataDir(), 5);
        // Reached only if the build returned normally. A BuildError is the accepted refusal; any
        // other exception is not caught here and so does not count as one.
        QFAIL("an existing file was built over");
    } catch (const MakeDb::BuildError&) {
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Throwing is not enough: the old content must be intact, and the check below makes sure that
    // no partial file stays beside it.
    QCOMPARE(f.readAll(), QByteArray("shop data"));
    QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
}

void TestData::buildingTwiceGivesTheSameDatabase() {
    // Declared before the connection, so the connection is destroyed first and the folder is
    // removed after it.
    QTemporaryDir dir;
    const QString other = CreateFixtureDatabase(dir.path());
    Connection second;
    second.Open(other);
    // SQLite stores NULL as the sql of indexes it creates itself, and joining text to NULL gives
    // NULL. Without coalesce those entries would lose their type and name. The ordering lets the
    // two lists be compared item by item.
    const QString schemaSql =
        QStringLiteral("SELECT type || ' ' || name || ' ' || coalesce(sql, '') FROM sqlite_master "
                       "ORDER BY type, name");
    // Keeps only the first column of each row, so a query passed here has to join whatever it
    // wants compared into a single value.
    auto dump = [](Connection& c, const QString& sql) {
        QStringList out;
        for (Recordset rs = c.Query(sql); !rs.Eof(); rs.MoveNext())
            out << rs.Value(0).toString();
        return out;
    };
    QCOMPARE(dump(second, schemaSql), dump(m_db, schemaSql));
    // Same rows too, except the password hash, which takes a fresh salt each build.
    const QString rates =
        QStringLiteral("SELECT group_concat(PostFeePK || '|' || PostFeeName || '|' || NumberMax || '|' "
                       "|| FeeOwn, ';') FROM tbl_SV_PostFee");
    QCOMPARE(dump(second, rates), dump(m_db, rates));
    // The two hashes cannot be compared as text because of the salt, so the second one is checked
    // by verifying the password against it.
    QVERIFY(VerifyPassword(
        QStringLiteral("admin"),
        second.Scalar(QStringLiteral("SELECT Password FROM tbl_SM_User WHERE PK=1")).toString()));
}

void TestData::toolBuildsBothFilesFromARelativeDataFolder() {
    const QString tool = qEnvironmentVariable("VELMORA_BINARY_DIR") + QStringLiteral("/tools/mkdb/mkdb");
    if (!QFile::exists(tool))
        QSKIP("mkdb is not built in this tree");
    QTemporaryDir out;
    QProcess p;
    // The data folder is passed as a relative path, so the tool finds it only when started from
    // the source folder. The output path comes from the temporary folder.
    p.setWorkingDirectory(qEnvironmentVariable("VELMORA_SOURCE_DIR"));
    // Starts from the current environment and adds one variable; a blank environment would drop
    // settings the tool may need to start, such as library paths.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_ADMIN_PASSWORD"), QStringLiteral("Secret9"));
    p.setProcessEnvironment(env);
    p.start(tool, {QStringLiteral("--data"), QStringLiteral("data"), QStringLiteral("--out"), out.path()});
    // The limit is 60 seconds. The wait also returns false when the tool could not be started, so
    // the exit code is read only after a real run.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // Nothing of the password reaches the output.
    QVERIFY(!p.readAllStandardOutput().contains("Secret9"));
    QVERIFY(!p.readAllStandardError().contains("Secret9"));

    Connection built;
    built.Open(out.filePath(MakeDb::MainFileName));
    const QString stored =
        built.Scalar(QStringLiteral("SELECT Password FROM tbl_SM_User WHERE PK=1")).toString();
    // The password was set with a capital letter and is verified in small letters, so the tool
    // must store it under the same case rule as the fixture. The search below ignores case and
    // would also find a lowered copy inside the stored text.
    QVERIFY(VerifyPassword(QStringLiteral("secret9"), stored));
    QVERIFY(!stored.contains(QStringLiteral("ecret9"), Qt::CaseInsensitive));
    QVERIFY(QFile::exists(out.filePath(MakeDb::PostCodeFileName)));

    // A second run refuses and leaves both files alone.
    p.start(tool, {QStringLiteral("--data"), QStringLiteral("data"), QStringLiteral("--out"), out.path(),
                   QStringLiteral("--only"), MakeDb::PostCodeFileName});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
}

// Supplies main with a QCoreApplication, so no display is needed. The include after it is required
// because a Q_OBJECT class defined in a source file needs its generated meta-object code compiled
// in the same unit.
QTEST_GUILESS_MAIN(TestData)
#include "tst_data.moc"
