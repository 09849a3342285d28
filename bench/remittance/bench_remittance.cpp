// bench_remittance: how long the remittance list takes to list each kind, over the business day
// and over a month ending on it, next to the time SQLite alone needs for the same statements.
//
//   bench_remittance [--db PATH] [--runs N]
//
// Each step is the kind's view command from the pop-up, timed from the command to the painted
// window, with the pickers already on the range.

#include "BenchDatabase.h"
#include "RemittanceBench.h"

#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MessageBox.h"
#include "remittance/RegisterRemittanceForms.h"
#include "remittance/RemittanceGrids.h"
#include "remittance/frmJobDailyMain.h"

#include <QFileInfo>

using namespace RemittanceBench;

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
            std::fprintf(stderr, "usage: bench_remittance [--db PATH] [--runs N]\n");
            return 2;
        }
    }
    if (!OpenBenchDatabase(dbPath, "bench_remittance"))
        return 1;
    const QDate last = Clock::Today();
    MessageBox::SetTestMode(true);
    RegisterRemittanceForms();
    std::printf("remittance list on %s, business date %s, %d runs each (median)\n",
                qPrintable(QFileInfo(dbPath).absoluteFilePath()), qPrintable(last.toString(Qt::ISODate)),
                runs);

    Host host;
    auto* w = qobject_cast<frmJobDailyMain*>(FormRegistry::ShowChild(QStringLiteral("frmJobDailyMain")));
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
                    end->setDate(last);
                    begin->setDate(month ? last.addMonths(-1).addDays(1) : last);
                },
                [&] { w->Execute(frmJobDailyMain::ID_VIEW_FIRST + kind - 1); },
                [&] { return grid->RowCount(); });
            Print(l);
            allMet = allMet && l.met;
        }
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
