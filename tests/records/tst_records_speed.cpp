// Timing of the service records lists on a busy shop's database (five years of work). The
// database is named by VELMORA_RECORDS_DB (a copy is used, the file is never written); without
// it the test is skipped.

#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MessageBox.h"
#include "records/frmPAYMain.h"
#include "shell/common/modPublicVar.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// Copies the named database into a temporary folder, opens one frmPAYMain window on the copy and
// measures how long its lists take to fill. initTestCase builds the connection and the window that
// the data rows share, and takes the last payment day as the business date so that the ranges end
// where there is data. viewsLoadInTime repeats a view command or a search three times per row and
// holds the fastest run against the row's limit.
class TestRecordsSpeed : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void viewsLoadInTime_data();
    void viewsLoadInTime();

private:
    QTemporaryDir m_dir;
    QDate m_lastDay;
    frmPAYMain* m_window = nullptr;
};

void TestRecordsSpeed::initTestCase() {
    const QString source = qEnvironmentVariable("VELMORA_RECORDS_DB");
    if (source.isEmpty() || !QFile::exists(source))
        QSKIP("VELMORA_RECORDS_DB names no database");
    const QString copy = m_dir.filePath(QStringLiteral("Velmora.mdb"));
    QVERIFY(QFile::copy(source, copy));
    MessageBox::SetTestMode(true);
    MainConnection = std::make_unique<Connection>();
    MainConnection->Open(copy);
    // An empty payment table gives a null maximum, hence an empty string and an invalid date, and
    // the check below then ends the run before a window is opened.
    m_lastDay = QDate::fromString(
        MainConnection->Scalar(QStringLiteral("SELECT max(DatePayment) FROM tbl_SV_Payment")).toString(),
        Qt::ISODate);
    QVERIFY(m_lastDay.isValid());
    qInfo()
        << "transactions"
        << MainConnection->Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_Payment")).toLongLong()
        << "ledger rows"
        << MainConnection->Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PaymentDetail")).toLongLong();
    Clock::SetBusinessDate(m_lastDay);
    m_window = new frmPAYMain;
    m_window->show();
}

void TestRecordsSpeed::cleanupTestCase() {
    // The window goes before the connection it lists from. If initTestCase skipped, m_window is
    // still null and the delete does nothing.
    delete m_window;
    MainConnection.reset();
    Clock::Reset();
}

void TestRecordsSpeed::viewsLoadInTime_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("limitMs");
    QTest::newRow("today, all") << 512 << 1 << QString() << 100;
    QTest::newRow("today, by day") << 513 << 1 << QString() << 100;
    QTest::newRow("month, all") << 512 << 31 << QString() << 300;
    QTest::newRow("month, by day") << 513 << 31 << QString() << 300;
    QTest::newRow("month, search") << 513 << 31 << QStringLiteral("0") << 300;
    QTest::newRow("month, postal") << 514 << 31 << QString() << 300;
    QTest::newRow("month, postal search") << 514 << 31 << QStringLiteral("ก") << 300;
    QTest::newRow("month, water") << 515 << 31 << QString() << 300;
    QTest::newRow("month, electricity") << 516 << 31 << QString() << 300;
    QTest::newRow("month, telephone") << 517 << 31 << QString() << 300;
    QTest::newRow("month, bank") << 519 << 31 << QString() << 300;
    QTest::newRow("month, goods") << 523 << 31 << QString() << 300;
    QTest::newRow("month, goods search") << 523 << 31 << QStringLiteral("1") << 300;
}

void TestRecordsSpeed::viewsLoadInTime() {
    QFETCH(int, command);
    QFETCH(int, days);
    QFETCH(QString, search);
    QFETCH(int, limitMs);
    auto* begin = m_window->findChild<DatePicker*>(QStringLiteral("dtpDateBegin"));
    auto* end = m_window->findChild<DatePicker*>(QStringLiteral("dtpDateEnd"));
    auto* grid = m_window->findChild<SGGrid*>(QStringLiteral("SGGridService"));
    auto* box = m_window->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    m_window->Execute(command);
    {
        // With their signals blocked the pickers start no listing of their own, so the new range
        // is first read inside the timed part. Both ends count: 31 days begin 30 days before the
        // last day, and 1 day begins and ends on it.
        const QSignalBlocker b1(begin), b2(end);
        end->setDate(m_lastDay);
        begin->setDate(m_lastDay.addDays(1 - days));
    }
    // -1 stands for no run yet. Runs of 120, 95 and 110 ms leave 120, 95 and 95, so one run slowed
    // by other work on the machine does not fail the row.
    qint64 best = -1;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        if (search.isEmpty()) {
            m_window->Execute(command);
        } else {
            box->setText(search);
            m_window->SearchData();
        }
        // Events posted by the fill, such as repaints, are handled before the clock is read and so
        // count in the time.
        QCoreApplication::processEvents();
        const qint64 ms = t.elapsed();
        best = best < 0 ? ms : qMin(best, ms);
    }
    qInfo() << QTest::currentDataTag() << "rows" << grid->RowCount() << "ms" << best;
    // An empty list would meet the limit without proving anything.
    QVERIFY(grid->RowCount() > 0);
    QVERIFY2(best <= limitMs, qPrintable(QStringLiteral("%1 ms").arg(best)));
}

QTEST_MAIN(TestRecordsSpeed)
#include "tst_records_speed.moc"
