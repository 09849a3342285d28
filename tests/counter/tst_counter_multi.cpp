// Three counters on one database file: each opens on the same next receipt number, and every pay
// is saved under a number of its own, the one the screen and the receipt then show.
//
// In one process the counter window pays while two other connections save sales between its
// opening and its pay. Across processes the test runs itself three times as a counter
// ("--counter <database>": the real counter window and the real tender, driven by keys) and tells
// them over their standard input to pay in turn and all at once.

#include "CounterFixtures.h"
#include "CounterKeys.h"
#include "FixtureDb.h"
#include "StandIn.h"
#include "WindowTest.h"

#include "counter/PaymentStore.h"
#include "counter/RegisterCounterForms.h"
#include "counter/frmCheckBillPayment.h"
#include "counter/frmPaymentMain.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QDate kToday(2026, 12, 26);

// What the receipt was asked to print: the transaction's key and the number the counter showed.
struct Printed {
    int paymentPK = 0;
    QString shownNumber;
};
Printed g_printed;

void RegisterReceipt() {
    FormRegistry::Register(QStringLiteral("frmPrintSlip"), [] {
        return new StandIn([] {
            g_printed.paymentPK = CurrentPaymentPK;
            if (QWidget* w = FormRegistry::Loaded(QStringLiteral("frmPaymentMain")))
                g_printed.shownNumber = w->findChild<QLineEdit*>(QStringLiteral("txtPaymentID"))->text();
        });
    });
}

void OpenSeams() {
    ResetSeams();
    RegisterCounterForms();
    RegisterReceipt();
    CurrentUserPK = 1;
    Clock::SetBusinessDate(kToday);
}

// A new counter with one goods line typed in; returns the number it shows.
QString OpenCounterWithGoods(int quantity) {
    AddNewMode = true;
    auto* w = qobject_cast<frmPaymentMain*>(FormRegistry::ShowChild(QStringLiteral("frmPaymentMain")));
    if (!w)
        return {};
    (void)QTest::qWaitForWindowActive(w);
    FlushKeys();
    TriggerCommand(w, frmPaymentMain::ID_GOODS);
    FlushKeys();
    TypeText(QStringLiteral("G001"));
    PressKey(Qt::Key_Return);
    TypeText(QString::number(quantity));
    PressKey(Qt::Key_Return);
    return w->findChild<QLineEdit*>(QStringLiteral("txtPaymentID"))->text();
}

// F8 on the counter, the tender paid with its F8 (pay and print). Returns "saved <key> <number
// shown at the receipt>" when the counter saved and closed, else "refused <messages>".
QString PayByKeys() {
    g_printed = Printed();
    MessageBox::ClearRecords();
    WhenModal<frmCheckBillPayment>([](frmCheckBillPayment* d) {
        QTest::keyClick(d, Qt::Key_F8);
        if (d->isVisible()) // refused: the clerk gives up
            d->reject();
    });
    PressKey(Qt::Key_F8);
    FlushKeys();
    if (!FormRegistry::Loaded(QStringLiteral("frmPaymentMain")) && g_printed.paymentPK > 0)
        return QStringLiteral("saved %1 %2").arg(g_printed.paymentPK).arg(g_printed.shownNumber);
    QStringList texts;
    for (const auto& r : MessageBox::Records())
        texts << r.text;
    return QStringLiteral("refused ") + texts.join(u'|');
}

int RunCounter(const QString& path, int quantity) {
    OpenSeams();
    MainConnection = std::make_unique<Connection>();
    MainConnection->Open(path);
    auto say = [](const QString& line) {
        std::fputs(qPrintable(line + u'\n'), stdout);
        std::fflush(stdout);
    };
    say(QStringLiteral("ready ") + OpenCounterWithGoods(quantity));
    char buf[64];
    while (std::fgets(buf, sizeof buf, stdin)) {
        if (qstrncmp(buf, "pay", 3) != 0)
            break;
        const QString outcome = PayByKeys();
        say(outcome);
        // A refused pay leaves the clerk on the same counter, to press F8 again.
        if (outcome.startsWith(QLatin1String("saved")))
            say(QStringLiteral("ready ") + OpenCounterWithGoods(quantity));
    }
    FormRegistry::Unload(FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    return 0;
}

// One line of a counter process, waiting for it as long as a slow machine may need.
QString ReadLine(QProcess& p) {
    while (!p.canReadLine())
        if (!p.waitForReadyRead(30000))
            return QStringLiteral("(no answer: %1)").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readLine()).trimmed();
}

qint64 HeaderCount(Connection& conn) {
    return conn.Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_Payment")).toLongLong();
}

qint64 RepeatedNumbers(Connection& conn) {
    return conn.Scalar(QStringLiteral("SELECT count(*) - count(DISTINCT PaymentID) FROM tbl_SV_Payment"))
        .toLongLong();
}

} // namespace

class TestCounterMulti : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void otherConnectionsSaveBetweenOpenAndPay();
    void threeCounterProcessesPayInTurnAndAtOnce();

private:
    QTemporaryDir* m_dir = nullptr;
    QString m_path;
};

void TestCounterMulti::init() {
    OpenSeams();
    m_dir = new QTemporaryDir;
    m_path = CreateFixtureDatabase(m_dir->path());
    Connection conn;
    conn.Open(m_path);
    AddTestGoods(conn);
}

void TestCounterMulti::cleanup() {
    ResetSeams();
    delete m_dir;
    m_dir = nullptr;
}

void TestCounterMulti::otherConnectionsSaveBetweenOpenAndPay() {
    MainConnection = std::make_unique<Connection>();
    MainConnection->Open(m_path);
    Connection other[2];
    for (Connection& c : other)
        c.Open(m_path);
    SaveContext context;
    context.UserPK = 2;
    context.Today = kToday;
    context.PaymentFormat = LoadAutoCodeFormat(other[0], AutoCodeKind::Payment, kToday);

    for (int round = 1; round <= 3; ++round) {
        const QString shown = OpenCounterWithGoods(round);
        QCOMPARE(shown, QStringLiteral("RC-69%1").arg(3 * round - 2, 5, 10, QLatin1Char('0')));
        // The two other counters sell while this one's customer counts the money.
        for (Connection& c : other) {
            PaymentDraft d = TestDraft(kToday);
            d.Goods = {TestGoodsLine(c, 2, 1)};
            const SaveOutcome out = SaveData(c, d, context);
            QVERIFY(!out.Refused);
        }
        const QString outcome = PayByKeys();
        QVERIFY2(outcome.startsWith(QLatin1String("saved")), qPrintable(outcome));
        // The receipt prints the saved transaction, whose number the screen shows.
        const QString stored =
            MainConnection
                ->Scalar(QStringLiteral("SELECT PaymentID FROM tbl_SV_Payment WHERE PaymentPK = ?"),
                         {g_printed.paymentPK})
                .toString();
        QCOMPARE(g_printed.shownNumber, stored);
        QCOMPARE(stored, QStringLiteral("RC-69%1").arg(3 * round, 5, 10, QLatin1Char('0')));
    }
    QCOMPARE(HeaderCount(*MainConnection), qint64(9));
    QCOMPARE(RepeatedNumbers(*MainConnection), qint64(0));

    // A number the clerk types is still checked before the tender.
    OpenCounterWithGoods(1);
    auto* w = FormRegistry::Loaded(QStringLiteral("frmPaymentMain"));
    w->findChild<QCheckBox*>(QStringLiteral("chkAutoCode"))->click();
    w->findChild<QLineEdit*>(QStringLiteral("txtPaymentID"))->setText(QStringLiteral("RC-6900004"));
    QCOMPARE(PayByKeys(), QStringLiteral("refused มีเลขที่ใบเสร็จรับเงิน: RC-6900004 เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย."));
    QCOMPARE(HeaderCount(*MainConnection), qint64(9));
}

void TestCounterMulti::threeCounterProcessesPayInTurnAndAtOnce() {
    std::unique_ptr<QProcess> counters[3];
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (int i = 0; i < 3; ++i) {
        counters[i] = std::make_unique<QProcess>();
        counters[i]->setProcessEnvironment(env);
        counters[i]->start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--counter"), m_path, QString::number(i + 1)});
        QVERIFY(counters[i]->waitForStarted());
    }
    // All three open before anyone pays: each shows the same next number.
    for (auto& p : counters)
        QCOMPARE(ReadLine(*p), QStringLiteral("ready RC-6900001"));

    QList<QPair<int, QString>> saved; // key and number each counter showed at its receipt
    auto take = [&saved](QProcess& p) {
        const QString outcome = ReadLine(p);
        const QStringList parts = outcome.split(u' ');
        if (parts.size() != 3 || parts[0] != QLatin1String("saved"))
            return outcome;
        saved.append({parts[1].toInt(), parts[2]});
        const QString ready = ReadLine(p);
        return ready.startsWith(QLatin1String("ready RC-69")) ? QString() : ready;
    };
    auto pay = [](QProcess& p) { p.write("pay\n"); };
    // In turn: each pays after the one before has saved.
    for (int round = 0; round < 3; ++round)
        for (auto& p : counters) {
            pay(*p);
            const QString wrong = take(*p);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    // At once: the three pays reach the file together.
    for (int round = 0; round < 3; ++round) {
        for (auto& p : counters)
            pay(*p);
        for (auto& p : counters) {
            const QString wrong = take(*p);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }
    for (auto& p : counters) {
        p->write("quit\n");
        p->closeWriteChannel();
        QVERIFY(p->waitForFinished(30000));
        QCOMPARE(p->exitCode(), 0);
    }

    Connection conn;
    conn.Open(m_path);
    QCOMPARE(saved.size(), 18);
    QCOMPARE(HeaderCount(conn), qint64(18));
    QCOMPARE(RepeatedNumbers(conn), qint64(0));
    for (const auto& [key, shown] : saved)
        QCOMPARE(
            conn.Scalar(QStringLiteral("SELECT PaymentID FROM tbl_SV_Payment WHERE PaymentPK = ?"), {key})
                .toString(),
            shown);
    // Each sale is whole: its goods line and its ledger row.
    QCOMPARE(conn.Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_Product")).toLongLong(), qint64(18));
    QCOMPARE(conn.Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PaymentDetail")).toLongLong(),
             qint64(18));
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc >= 4 && qstrcmp(argv[1], "--counter") == 0)
        return RunCounter(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    TestCounterMulti test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_counter_multi.moc"
