// bench_closing: how long the closing window takes to list each kind and to store a tick, on a
// copy of the five-year file (the ticks write), next to SQLite alone doing the same.
//
//   bench_closing [--db PATH] [--runs N]
//
// Lists: each kind's view command over the business day and over a month ending on it, timed
// from the command to the painted window; bare, the statements it ran, through the SQLite API.
// Ticks: a click on the first box of a month's list of each line table, timed to the handler's
// return with the box painted; bare, BEGIN IMMEDIATE, the same UPDATE and COMMIT through the
// SQLite API. Ticks and clears alternate, so the copy ends as it began.

#include "BenchDatabase.h"
#include "remittance/RemittanceBench.h"

#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MessageBox.h"
#include "remittance/RegisterRemittanceForms.h"
#include "remittance/RemittanceGrids.h"
#include "remittance/frmJobDailyClose.h"

#include <QFile>
#include <QFileInfo>

#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace RemittanceBench;

namespace {

// The same write as the window's, straight through SQLite.
double BareTick(sqlite3* db, const QString& table, const QString& key, qint64 line, qint64 payment,
                int state) {
    const QString sql = QStringLiteral("BEGIN IMMEDIATE; UPDATE %1 SET PayReady = %2, PayDate = '26/12/69', "
                                       "PayTime = '14:07' WHERE %3 = %4 AND PaymentPK = %5; COMMIT;")
                            .arg(table)
                            .arg(state)
                            .arg(key)
                            .arg(line)
                            .arg(payment);
    QElapsedTimer t;
    t.start();
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "bare tick failed: %s\n", sqlite3_errmsg(db));
    return Ms(t);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString dbPath = qEnvironmentVariable("VELMORA_SOURCE_DIR", QStringLiteral(".")) +
                     QStringLiteral("/bench/data/Velmora.mdb");
    int runs = 7;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (i + 1 < args.size() && args[i] == QLatin1String("--db"))
            dbPath = args[++i];
        else if (i + 1 < args.size() && args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[++i].toInt());
        else {
            std::fprintf(stderr, "usage: bench_closing [--db PATH] [--runs N]\n");
            return 2;
        }
    }
    // Ticks write: a copy, never the generated file itself.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("Velmora.mdb"));
    if (!QFile::copy(dbPath, copy)) {
        std::fprintf(stderr, "bench_closing: cannot copy %s\n", qPrintable(dbPath));
        return 1;
    }
    if (!OpenBenchDatabase(copy, "bench_closing"))
        return 1;
    const QDate last = Clock::Today();
    MessageBox::SetTestMode(true);
    RegisterRemittanceForms();
    sqlite3* db = MainConnection->Handle();
    std::printf("closing window on a copy of %s, business date %s, %d runs each (median)\n",
                qPrintable(QFileInfo(dbPath).absoluteFilePath()), qPrintable(last.toString(Qt::ISODate)),
                runs);

    Host host;
    auto* w = qobject_cast<frmJobDailyClose*>(FormRegistry::ShowChild(QStringLiteral("frmJobDailyClose")));
    auto* begin = w->findChild<DatePicker*>(QStringLiteral("dtpDateBegin"));
    auto* end = w->findChild<DatePicker*>(QStringLiteral("dtpDateEnd"));
    auto* grid = w->findChild<SGGrid*>(QStringLiteral("SGGridService"));
    bool allMet = true;
    for (const bool month : {false, true}) {
        for (int kind = 1; kind <= RemittanceKindCount; ++kind) {
            const QString name = QStringLiteral("%1, %2").arg(
                FindRemittanceKind(kind)->viewItem, month ? QStringLiteral("month") : QStringLiteral("day"));
            const Line l = MeasureList(
                name, runs, w,
                [&] {
                    w->Execute(frmJobDailyClose::ID_VIEW_FIRST + kind - 1);
                    end->setDate(last);
                    begin->setDate(month ? last.addMonths(-1).addDays(1) : last);
                },
                [&] { w->Execute(frmJobDailyClose::ID_VIEW_FIRST + kind - 1); },
                [&] { return grid->RowCount(); });
            Print(l);
            allMet = allMet && l.met;
        }
    }

    // A tick and a clear on a month's list of each line table.
    for (const int kind : {1, 3, 6}) {
        w->Execute(frmJobDailyClose::ID_VIEW_FIRST + kind - 1);
        Settle(w);
        const RemittanceGrid g = GridOf(kind, GridUse::Closing);
        if (grid->RowCount() < 1) {
            std::printf("problem: no lines of kind %d in the month\n", kind);
            allMet = false;
            continue;
        }
        const QRect box = grid->CellRect(g.statusColumn, 1);
        const qint64 line = grid->CellValue(g.lineKeyColumn, 1).toLongLong();
        const qint64 payment = grid->CellValue(1, 1).toLongLong();
        std::vector<double> window, bare;
        const int stored = MainConnection
                               ->Scalar(QStringLiteral("SELECT PayReady FROM %1 WHERE %2 = ?")
                                            .arg(HandOnTableName(g.table), HandOnKeyColumn(g.table)),
                                        {line})
                               .toInt();
        // An even number of clicks after the warm-up pair, so the line ends as it began. Each
        // click is followed by the bare write of the value it stored, so that both are timed side
        // by side.
        for (int i = 0; i < 2 * (runs + 1); ++i) {
            QElapsedTimer t;
            t.start();
            QTest::mouseClick(grid->Viewport(), Qt::LeftButton, {}, box.center());
            grid->Viewport()->repaint(box);
            const double ms = Ms(t);
            const double bareMs = BareTick(db, HandOnTableName(g.table), HandOnKeyColumn(g.table), line, payment,
                                           (i % 2 == 0) ? 1 - stored : stored);
            if (i >= 2) {
                window.push_back(ms);
                bare.push_back(bareMs);
            }
        }
        Line l{QStringLiteral("tick and clear, %1").arg(HandOnTableName(g.table)), Median(window),
               Median(bare), 1, false};
        l.met = l.windowMs <= 2 * l.bareMs;
        Print(l);
        allMet = allMet && l.met;
    }
    for (const MessageBox::Record& rec : MessageBox::Records()) {
        std::printf("problem: message box \"%s\": %s\n", qPrintable(rec.title), qPrintable(rec.text));
        allMet = false;
    }
    std::printf("targets: %s\n", allMet ? "all met" : "NOT all met");
    CloseAllForms();
    MainConnection.reset();
    return allMet ? 0 : 1;
}
