/*
 * Checks how the hand-on mark of a payment line is stamped, written and read back by table, line
 * key and transaction key. Each test gets a fresh database file in a temporary folder and a frozen
 * clock, so the expected stamps can be plain literals. Several tests write through WriteHandOn and
 * then look at the row with a SELECT of their own, so a mistake shared by writer and reader still
 * shows. Two tests open a second connection on the same file to play another computer.
 */
#include "FixtureDb.h"
#include "RemittanceFixtures.h"

#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "remittance/HandOn.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sqlite3.h>

using namespace RemittanceFixture;

class TestHandOn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void stampIsBusinessDateAndTime();
    void storesWhatTheBoxShows_data();
    void storesWhatTheBoxShows();
    void writesOnlyTheLineOfItsTable();
    void lineMustStillBelongToItsTransaction_data();
    void lineMustStillBelongToItsTransaction();
    void lastOfTwoWritersWins();
    void lockedFileFailsAndWritesNothing();

private:
    // Reads the three hand-on columns without going through ReadHandOn. A missing row gives an
    // empty list, which can never equal a stored row of three values.
    QVariantList Stored(const QString& table, const QString& key, qint64 pk);

    QTemporaryDir* m_dir = nullptr;
    QString m_path;
    std::unique_ptr<Connection> m_conn;
};

void TestHandOn::init() {
    Clock::Reset();
    // The machine's day is set apart from the business date on purpose: a stamp taken from this
    // clock's day would read 27/12/69, while the test expects 26/12/69.
    Clock::SetFixedNow(QDateTime(QDate(2026, 12, 27), QTime(14, 7, 41)));
    Clock::SetBusinessDate(Day3);
    m_dir = new QTemporaryDir;
    m_path = CreateFixtureDatabase(m_dir->path());
    m_conn = std::make_unique<Connection>();
    m_conn->Open(m_path);
    AddStandardSet(*m_conn);
}

void TestHandOn::cleanup() {
    // The connection goes first because some platforms refuse to remove a folder that holds an
    // open file.
    m_conn.reset();
    delete m_dir;
    m_dir = nullptr;
    Clock::Reset();
}

QVariantList TestHandOn::Stored(const QString& table, const QString& key, qint64 pk) {
    // Table and column names cannot be bound in SQL, so they are put into the text; the key is
    // bound.
    Recordset rs = m_conn->Query(
        QStringLiteral("SELECT PayReady, PayDate, PayTime FROM %1 WHERE %2 = ?").arg(table, key), {pk});
    if (rs.Eof())
        return {};
    return {rs.Value(0), rs.Value(1), rs.Value(2)};
}

void TestHandOn::stampIsBusinessDateAndTime() {
    // The log-in's business date, not the machine's day; Buddhist-era two-digit year; no seconds.
    const HandOnStamp s = HandOnStampNow();
    QCOMPARE(s.payDate, QStringLiteral("26/12/69"));
    QCOMPARE(s.payTime, QStringLiteral("14:07"));
}

void TestHandOn::storesWhatTheBoxShows_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("box");
    QTest::addColumn<int>("expected");
    QTest::newRow("clear line ticked") << 0 << true << 1;
    QTest::newRow("ticked line cleared") << 1 << false << 0;
    // Another computer ticked the line after this list was read: the box the clerk now ticks
    // must not store "not handed on".
    QTest::newRow("already ticked, ticked again") << 1 << true << 1;
    QTest::newRow("already clear, cleared again") << 0 << false << 0;
    // The stored number must not matter: 5 with the box cleared becomes 0, just as 1 does.
    QTest::newRow("any non-zero cleared") << 5 << false << 0;
}

void TestHandOn::storesWhatTheBoxShows() {
    QFETCH(int, stored);
    QFETCH(bool, box);
    QFETCH(int, expected);
    // The seeded stamp differs from the frozen clock, so the rows where the mark stays the same
    // still prove that date and time are rewritten.
    SetHandOn(*m_conn, QStringLiteral("tbl_SV_PaymentPost"), QStringLiteral("PostPK"), 2, stored,
              QStringLiteral("01/01/69"), QStringLiteral("08:00"));
    QCOMPARE(WriteHandOn(*m_conn, HandOnTable::Post, 2, 2, box, HandOnStampNow()), HandOnWrite::Written);
    QCOMPARE(Stored(QStringLiteral("tbl_SV_PaymentPost"), QStringLiteral("PostPK"), 2),
             (QVariantList{qint64(expected), QStringLiteral("26/12/69"), QStringLiteral("14:07")}));
    QCOMPARE(ReadHandOn(*m_conn, HandOnTable::Post, 2, 2), std::optional<bool>(expected != 0));
    QVERIFY(!m_conn->InTransaction());
}

void TestHandOn::writesOnlyTheLineOfItsTable() {
    // Bill line 1 and bank line 1 share the key number; post line 3 shares transaction 2 with
    // post line 2.
    const QVariantList bill1 = Stored(QStringLiteral("tbl_SV_PaymentPublic"), QStringLiteral("PublicPK"), 1);
    const QVariantList post3 = Stored(QStringLiteral("tbl_SV_PaymentPost"), QStringLiteral("PostPK"), 3);
    // Marking a line must leave the transaction's own modification date alone.
    const QVariant header =
        m_conn->Scalar(QStringLiteral("SELECT DateModified FROM tbl_SV_Payment WHERE PaymentPK = 2"));

    QCOMPARE(WriteHandOn(*m_conn, HandOnTable::Bank, 1, 2, true, HandOnStampNow()), HandOnWrite::Written);
    QCOMPARE(WriteHandOn(*m_conn, HandOnTable::Post, 2, 2, true, HandOnStampNow()), HandOnWrite::Written);

    QCOMPARE(Stored(QStringLiteral("tbl_SV_PaymentBank"), QStringLiteral("BankPK"), 1).value(0),
             QVariant(qint64(1)));
    QCOMPARE(Stored(QStringLiteral("tbl_SV_PaymentBank"), QStringLiteral("BankPK"), 2).value(0),
             QVariant(qint64(0)));
    QCOMPARE(Stored(QStringLiteral("tbl_SV_PaymentPublic"), QStringLiteral("PublicPK"), 1), bill1);
    QCOMPARE(Stored(QStringLiteral("tbl_SV_PaymentPost"), QStringLiteral("PostPK"), 3), post3);
    QCOMPARE(m_conn->Scalar(QStringLiteral("SELECT DateModified FROM tbl_SV_Payment WHERE PaymentPK = 2")),
             header);
}

void TestHandOn::lineMustStillBelongToItsTransaction_data() {
    QTest::addColumn<qint64>("lineKey");
    QTest::addColumn<qint64>("paymentPK");
    // A correction re-inserts a transaction's lines under new keys; a delete removes them.
    QTest::newRow("line of another transaction") << qint64(2) << qint64(1);
    QTest::newRow("deleted line") << qint64(77) << qint64(2);
    // Keys that match no line must end as NoSuchLine, not as an error.
    QTest::newRow("empty key cell") << qint64(0) << qint64(2);
    QTest::newRow("negative key") << qint64(-2) << qint64(2);
}

void TestHandOn::lineMustStillBelongToItsTransaction() {
    QFETCH(qint64, lineKey);
    QFETCH(qint64, paymentPK);
    // SQLite counts every row this connection has inserted, updated or deleted, so an equal count
    // afterwards shows that no table was touched, not just this one.
    const int before = sqlite3_total_changes(m_conn->Handle());
    QCOMPARE(WriteHandOn(*m_conn, HandOnTable::Public, lineKey, paymentPK, true, HandOnStampNow()),
             HandOnWrite::NoSuchLine);
    QCOMPARE(sqlite3_total_changes(m_conn->Handle()), before);
    QVERIFY(!m_conn->InTransaction());
    // The empty optional means there is no such line; a line that exists but is clear would give
    // false.
    QCOMPARE(ReadHandOn(*m_conn, HandOnTable::Public, lineKey, paymentPK), std::optional<bool>());
}

void TestHandOn::lastOfTwoWritersWins() {
    Connection other;
    other.Open(m_path);
    // The writers take turns, so the values cover both a change of the other's mark (true to false
    // at step 1) and a repeat of it (false again at step 2). Both connections read after each
    // write, which would show a stale value on either side.
    const bool states[] = {true, false, false, true, true, false};
    for (int i = 0; i < 6; ++i) {
        Connection& writer = (i % 2 == 0) ? *m_conn : other;
        QCOMPARE(WriteHandOn(writer, HandOnTable::Public, 3, 2, states[i], HandOnStampNow()),
                 HandOnWrite::Written);
        QCOMPARE(ReadHandOn(*m_conn, HandOnTable::Public, 3, 2), std::optional<bool>(states[i]));
        QCOMPARE(ReadHandOn(other, HandOnTable::Public, 3, 2), std::optional<bool>(states[i]));
    }
}

void TestHandOn::lockedFileFailsAndWritesNothing() {
    Connection other;
    other.Open(m_path);
    // Takes the write lock at once without changing a row. Reading stays possible, so Stored still
    // works below.
    other.Execute(QStringLiteral("BEGIN IMMEDIATE"));
    // With no waiting time the blocked write fails at once.
    sqlite3_busy_timeout(m_conn->Handle(), 0);
    const QVariantList before = Stored(QStringLiteral("tbl_SV_PaymentPost"), QStringLiteral("PostPK"), 2);
    bool failed = false;
    try {
        WriteHandOn(*m_conn, HandOnTable::Post, 2, 2, true, HandOnStampNow());
    } catch (const DbError& e) {
        // Without this flag the test would also pass when nothing is thrown.
        failed = true;
        QCOMPARE(e.Number, SQLITE_BUSY);
    }
    QVERIFY(failed);
    QVERIFY(!m_conn->InTransaction());
    // Frees the lock; the last write below depends on it.
    other.Execute(QStringLiteral("ROLLBACK"));
    QCOMPARE(Stored(QStringLiteral("tbl_SV_PaymentPost"), QStringLiteral("PostPK"), 2), before);
    // The connection goes on working once the other writer is done.
    QCOMPARE(WriteHandOn(*m_conn, HandOnTable::Post, 2, 2, true, HandOnStampNow()), HandOnWrite::Written);
}

QTEST_GUILESS_MAIN(TestHandOn)
#include "tst_handon.moc"
