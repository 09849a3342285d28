// A counter process killed at any moment of its saves leaves every transaction whole or absent.
//
// The test runs itself as a child ("--child <database> <seed>") that saves new transactions and
// corrections in a loop, kills it with SIGKILL after a random time, many times, and checks the
// file after each kill. Every saved version of a transaction marks its header and each of its
// lines with the same version text, so a correction that mixed old and new lines would show.

#include "CounterFixtures.h"
#include "FixtureDb.h"

#include "counter/PaymentStore.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>

namespace {

const QDate kToday(2026, 12, 26);

// The lines of version v: their number and amounts follow v, every text carries "v<v>".
void FillVersion(Connection& conn, PaymentDraft& d, int v) {
    const QString mark = QStringLiteral("v%1").arg(v);
    d.Telephone = mark;
    d.Post.clear();
    d.Bills.clear();
    d.Banks.clear();
    d.Goods.clear();
    for (int i = 0; i <= v % 3; ++i)
        d.Post.append(TestPostLine(QStringLiteral("20"), QString::number(3 + v % 7), QStringLiteral("2.50"),
                                   AutoPostIDMarker(), mark));
    for (int i = 0; i <= v % 2; ++i)
        d.Bills.append(TestBillLine(i + 1, QString::number(100 + v % 13) + QStringLiteral(".25"),
                                    QStringLiteral("9"), mark));
    CounterLine bank = TestBankLine(1, QString::number(500 + v % 11));
    SetCell(bank, BankCol::BankOwner, mark);
    d.Banks.append(bank);
    for (int i = 0; i <= (v + 1) % 3; ++i)
        d.Goods.append(TestGoodsLine(conn, 1 + i % 2, 1 + v % 4));
}

int RunChild(const QString& path, quint32 seed) {
    QRandomGenerator rnd(seed);
    Connection conn;
    conn.Open(path);
    SaveContext context;
    context.UserPK = 1;
    context.Today = kToday;
    context.PaymentFormat = {QStringLiteral("RC"), {}, {}, 5};
    for (int v = int(seed % 1000) * 1000;; ++v) {
        PaymentDraft d = TestDraft(kToday);
        const qint64 last = NextTransactionPK(conn) - 1;
        if (last > 0 && rnd.bounded(2) == 0) {
            const qint64 pk = 1 + rnd.bounded(last);
            if (!LoadPaymentHeader(conn, pk, d))
                continue;
            d.NewTransaction = false;
            d.CustomerKey = QStringLiteral("0");
            d.CustomerName = QStringLiteral("ลูกค้าทั่วไป");
        }
        FillVersion(conn, d, v);
        SaveData(conn, d, context);
        // Tells the test that this run has saved something, so a slow start never ends a run
        // before its first save.
        std::fputs("s\n", stdout);
        std::fflush(stdout);
    }
}

} // namespace

class TestCounterCrash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedSavesLeaveWholeTransactions();
};

void TestCounterCrash::killedSavesLeaveWholeTransactions() {
    QTemporaryDir dir;
    const QString path = CreateFixtureDatabase(dir.path());
    {
        Connection conn;
        conn.Open(path);
        AddTestGoods(conn);
    }
    QRandomGenerator rnd(20261226);
    int saved = 0;
    for (int round = 0; round < 30; ++round) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), path, QString::number(round + 1)});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(20000));
        QThread::msleep(rnd.bounded(200));
        child.kill(); // SIGKILL: no clean-up of any kind
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        Connection conn;
        conn.Open(path);
        QCOMPARE(conn.Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        const Recordset headers = conn.Query(
            QStringLiteral("SELECT PaymentPK, Telephone, TotalAmount, TotalFeeCharge FROM tbl_SV_Payment"));
        saved = headers.RecordCount();
        for (const auto& h : headers.Rows()) {
            const qint64 pk = h[0].toLongLong();
            const QString mark = h[1].toString();
            const int v = mark.mid(1).toInt();
            auto scalar = [&conn, pk](const QString& sql) { return conn.Scalar(sql, {pk}); };
            // Every line of the version the header carries, and no other.
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PaymentPost WHERE PaymentPK = ? AND "
                                           "AddressTo = '%1'")
                                .arg(mark))
                         .toInt(),
                     1 + v % 3);
            QCOMPARE(
                scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PaymentPost WHERE PaymentPK = ?")).toInt(),
                1 + v % 3);
            QCOMPARE(
                scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PaymentPublic WHERE PaymentPK = ? AND "
                                      "PublicOwner = '%1'")
                           .arg(mark))
                    .toInt(),
                1 + v % 2);
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PaymentPublic WHERE PaymentPK = ?"))
                         .toInt(),
                     1 + v % 2);
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PaymentBank WHERE PaymentPK = ? AND "
                                           "BankOwner = '%1'")
                                .arg(mark))
                         .toInt(),
                     1);
            QCOMPARE(
                scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PaymentBank WHERE PaymentPK = ?")).toInt(),
                1);
            const int goods = 1 + (v + 1) % 3;
            QCOMPARE(scalar(QStringLiteral(
                                "SELECT count(*) FROM tbl_SV_Product WHERE PaymentPK = ? AND Quantity = %1")
                                .arg(1 + v % 4))
                         .toInt(),
                     goods);
            QCOMPARE(
                scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_Product WHERE PaymentPK = ?")).toInt(),
                goods);
            // One ledger row per line, and the header's totals are the lines'.
            const int lines = 1 + v % 3 + 1 + v % 2 + 1 + goods;
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PaymentDetail WHERE PaymentPK = ?"))
                         .toInt(),
                     lines);
            const double lineTotal =
                scalar(QStringLiteral(
                           "SELECT round(sum(TotalAmount), 2) FROM tbl_SV_PaymentDetail WHERE PaymentPK = ?"))
                    .toDouble();
            QCOMPARE(Currency::FromDouble(h[2].toDouble()), Currency::FromDouble(lineTotal));
            const double feeTotal =
                scalar(QStringLiteral(
                           "SELECT round(sum(FeeCharge), 2) FROM tbl_SV_PaymentDetail WHERE PaymentPK = ?"))
                    .toDouble();
            QCOMPARE(Currency::FromDouble(h[3].toDouble()), Currency::FromDouble(feeTotal));
        }
        // No line or ledger row outlives its header.
        for (const char* table : {"tbl_SV_PaymentPost", "tbl_SV_PaymentPublic", "tbl_SV_PaymentBank",
                                  "tbl_SV_Product", "tbl_SV_PaymentDetail"})
            QCOMPARE(
                conn.Scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE PaymentPK NOT IN (SELECT PaymentPK "
                                           "FROM tbl_SV_Payment)")
                                .arg(QLatin1String(table)))
                    .toInt(),
                0);
        // Automatic postal codes never repeat.
        QCOMPARE(
            conn.Scalar(QStringLiteral("SELECT count(*) - count(DISTINCT PostID) FROM tbl_SV_PaymentPost"))
                .toInt(),
            0);
        QCOMPARE(
            conn.Scalar(QStringLiteral("SELECT count(*) - count(DISTINCT PaymentID) FROM tbl_SV_Payment"))
                .toInt(),
            0);
    }
    QVERIFY2(saved > 30, qPrintable(QStringLiteral("only %1 transactions saved").arg(saved)));
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc >= 4 && qstrcmp(argv[1], "--child") == 0)
        return RunChild(QString::fromLocal8Bit(argv[2]), quint32(QByteArray(argv[3]).toUInt()));
    TestCounterCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_counter_crash.moc"
