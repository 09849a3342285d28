/*
 * Checks how document numbers are put together from the settings: prefix, optional dash, optional
 * two-digit Buddhist year, then the running number in a chosen width. The first pair of functions
 * feeds setting values straight into the format and compares the finished code. The other two
 * store settings in a fixture database and go through LoadAutoCodeFormat, which picks the columns
 * of one kind. Each of these opens its own database, because they change or delete the settings
 * row.
 */
#include "FixtureDb.h"

#include "platform/db/Connection.h"
#include "shell/common/AutoCode.h"

#include <QTemporaryDir>
#include <QTest>

class TestAutoCode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buildsFromStoredSettings_data();
    void buildsFromStoredSettings();
    void loaderReadsEachKindsOwnColumns();
    void loaderReportsMissingSettingsRow();
};

void TestAutoCode::buildsFromStoredSettings_data() {
    QTest::addColumn<QVariant>("prefix");
    QTest::addColumn<QVariant>("minus");
    QTest::addColumn<QVariant>("year");
    // The width is stored as a position in a list of choices: 0 stands for five digits, 1 for six,
    // up to 4 for nine.
    QTest::addColumn<QVariant>("length");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("code");

    const QDate y2019(2019, 6, 1);
    // 2019 is the Buddhist year 2562, of which 62 is used; 42 is filled up to 00042.
    QTest::newRow("prefix dash year, five digits")
        << QVariant(QStringLiteral("RC")) << QVariant(1) << QVariant(1) << QVariant(0) << y2019 << qint64(42)
        << QStringLiteral("RC-6200042");
    QTest::newRow("all off, first key") << QVariant(QString()) << QVariant(0) << QVariant(0) << QVariant(0)
                                        << y2019 << qint64(1) << QStringLiteral("00001");
    // 123456 does not fit five digits and loses its first one, so numbers that far apart can give
    // the same code.
    QTest::newRow("longer number keeps its last digits")
        << QVariant(QString()) << QVariant(0) << QVariant(0) << QVariant(0) << y2019 << qint64(123456)
        << QStringLiteral("23456");
    QTest::newRow("nine digits") << QVariant(QStringLiteral("P")) << QVariant(0) << QVariant(0) << QVariant(4)
                                 << y2019 << qint64(7) << QStringLiteral("P000000007");
    QTest::newRow("six digits, dash only")
        << QVariant(QStringLiteral("C")) << QVariant(1) << QVariant(0) << QVariant(1) << y2019 << qint64(12)
        << QStringLiteral("C-000012");
    // 2057 + 543 = 2600, so the year part is 00 and must keep both zeros; seven digits of number
    // follow it.
    QTest::newRow("year only, Buddhist era 2600")
        << QVariant(QString()) << QVariant(0) << QVariant(1) << QVariant(2) << QDate(2057, 1, 1) << qint64(5)
        << QStringLiteral("000000005");
    // A position outside 0 to 4 leaves the number out altogether, so 42 appears nowhere in the
    // code.
    QTest::newRow("no width chosen") << QVariant(QStringLiteral("RC")) << QVariant(1) << QVariant(1)
                                     << QVariant(-1) << y2019 << qint64(42) << QStringLiteral("RC-62");
    QTest::newRow("width past the last choice")
        << QVariant(QStringLiteral("RC")) << QVariant(0) << QVariant(0) << QVariant(5) << y2019 << qint64(42)
        << QStringLiteral("RC");
    // NULL counts as an empty prefix, a switch that is off and no width, which together give an
    // empty code.
    QTest::newRow("all NULL") << QVariant() << QVariant() << QVariant() << QVariant() << y2019 << qint64(42)
                              << QString();
    QTest::newRow("Thai prefix") << QVariant(QStringLiteral("ลค")) << QVariant(1) << QVariant(0)
                                 << QVariant(3) << y2019 << qint64(310) << QStringLiteral("ลค-00000310");
}

void TestAutoCode::buildsFromStoredSettings() {
    QFETCH(QVariant, prefix);
    QFETCH(QVariant, minus);
    QFETCH(QVariant, year);
    QFETCH(QVariant, length);
    QFETCH(QDate, day);
    QFETCH(qint64, n);
    QFETCH(QString, code);
    QCOMPARE(BuildAutoCode(AutoCodeFormatFromSettings(prefix, minus, year, length, day), n), code);
}

void TestAutoCode::loaderReadsEachKindsOwnColumns() {
    QTemporaryDir dir;
    Connection conn;
    conn.Open(CreateFixtureDatabase(dir.path()));
    // The four kinds get settings that differ from each other, so reading a column of the wrong
    // kind changes the code. The NULLs check that values missing in the database act as they do in
    // the table above.
    conn.Execute(QStringLiteral(
        "UPDATE tbl_SM_System SET CustomerPrefix = 'C', CustomerMinus = 1, CustomerYear = 0, CustomerLength "
        "= 0, "
        "ProductPrefix = 'P', ProductMinus = 0, ProductYear = 1, ProductLength = 1, "
        "PaymentPrefix = 'RC', PaymentMinus = 1, PaymentYear = 1, PaymentLength = NULL, "
        "PostPrefix = NULL, PostMinus = NULL, PostYear = NULL, PostLength = 4 WHERE SetupID = 1"));
    const QDate day(2026, 12, 26); // 2569
    QCOMPARE(BuildAutoCode(LoadAutoCodeFormat(conn, AutoCodeKind::Customer, day), 3),
             QStringLiteral("C-00003"));
    // Six digits after the year: P, 69, 000003.
    QCOMPARE(BuildAutoCode(LoadAutoCodeFormat(conn, AutoCodeKind::Product, day), 3),
             QStringLiteral("P69000003"));
    // The NULL width leaves only prefix, dash and year.
    QCOMPARE(BuildAutoCode(LoadAutoCodeFormat(conn, AutoCodeKind::Payment, day), 3), QStringLiteral("RC-69"));
    QCOMPARE(BuildAutoCode(LoadAutoCodeFormat(conn, AutoCodeKind::Post, day), 3),
             QStringLiteral("000000003"));

    // Read afresh: a change to the settings shows in the next load.
    conn.Execute(QStringLiteral("UPDATE tbl_SM_System SET CustomerPrefix = 'K' WHERE SetupID = 1"));
    QCOMPARE(BuildAutoCode(LoadAutoCodeFormat(conn, AutoCodeKind::Customer, day), 3),
             QStringLiteral("K-00003"));
}

// Without a settings row the loader must throw and not fall back to an empty format, which would
// hand out empty codes. The number tells this failure from other database errors.
void TestAutoCode::loaderReportsMissingSettingsRow() {
    QTemporaryDir dir;
    Connection conn;
    conn.Open(CreateFixtureDatabase(dir.path()));
    conn.Execute(QStringLiteral("DELETE FROM tbl_SM_System"));
    try {
        LoadAutoCodeFormat(conn, AutoCodeKind::Customer, QDate(2026, 12, 26));
        QFAIL("no error for a missing settings row");
    } catch (const DbError& e) {
        QCOMPARE(e.Number, MissingSettingsRowError);
    }
}

QTEST_GUILESS_MAIN(TestAutoCode)
#include "tst_autocode.moc"
