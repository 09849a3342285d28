// bench_summaries: how long the postal remittance summary and the service report take to show
// their sums on a big database, next to the time SQLite alone needs for the same statements.
//
//   bench_summaries [--db PATH] [--runs N] [--search TEXT] [--amount TEXT] [--sql]
//
// Each step is driven as the clerk drives the windows: the view chosen from its pop-up on today's
// range, then the start-day picker moved back to a month or a year before the end day, or Enter
// in the search box over the month. The window time runs from that change to the painted window;
// the bare time is the same bound statements through the SQLite API, every row stepped and every
// column read. Target of each step: within twice the bare time, or the bare time and 10 ms,
// whichever is larger. Times are medians of several runs after one warm-up.

#include "BenchDatabase.h"
#include "BenchHost.h"
#include "StatementTiming.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MessageBox.h"
#include "reports/RegisterReportsForms.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"
#include "shell/lists/ListWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Result {
    QString name;
    double windowMs = 0;
    double bareMs = 0;
    double sqlInWindowMs = 0;
    int rows = 0;
    int statements = 0;
    QString sql;
    double Target() const { return std::max(2 * bareMs, bareMs + 10); }
    bool Met() const { return statements > 0 && windowMs <= Target(); }
};

class Bench {
public:
    Bench(int runs, QString search, QString amount)
        : m_runs(runs), m_search(std::move(search)), m_amount(std::move(amount)) {}

    void Run();
    void Print(bool showSql) const;
    bool AllTargetsMet() const {
        return std::all_of(m_results.begin(), m_results.end(), [](const Result& r) { return r.Met(); });
    }
    QStringList Problems() const { return m_problems; }

private:
    ListWindow* Window() const { return qobject_cast<ListWindow*>(FormRegistry::Loaded(m_window)); }
    void Open(const QString& name, int viewId);
    void Close();
    // Lets the posted events run and paints the window, so a step's time includes what the
    // clerk waits for on screen.
    void Settle() {
        QCoreApplication::processEvents();
        if (ListWindow* w = Window())
            w->repaint();
    }
    void SetRange(const QDate& begin);
    void Measure(const QString& name, const std::function<void()>& prepare,
                 const std::function<void()>& step);
    // The view over a month and over a year ending today.
    void MeasureRanges(const QString& name);
    void MeasureSearch(const QString& name, const QString& text);

    int m_runs;
    QString m_search;
    QString m_amount;
    QString m_window;
    QDate m_today;
    std::vector<Result> m_results;
    QStringList m_problems;
    std::unique_ptr<BenchHost> m_host;
};

void Bench::Open(const QString& name, int viewId) {
    Close();
    m_window = name;
    FormRegistry::ShowChild(name);
    if (ListWindow* w = Window())
        w->Execute(viewId);
    Settle();
}

void Bench::Close() {
    if (ListWindow* w = Window())
        FormRegistry::Unload(w);
    Settle();
}

void Bench::SetRange(const QDate& begin) {
    ListWindow* w = Window();
    if (!w)
        return;
    w->DateEnd()->setDate(m_today);
    w->DateBegin()->setDate(begin);
    Settle();
}

void Bench::Measure(const QString& name, const std::function<void()>& prepare,
                    const std::function<void()>& step) {
    Result r;
    r.name = name;
    sqlite3* db = MainConnection->Handle();
    const StepTimes times = TimeStep(db, m_runs, prepare, step);
    const std::vector<CaughtStatement>& caught = times.statements;
    r.windowMs = times.windowMs;
    r.sqlInWindowMs = times.sqlInWindowMs;
    r.statements = int(caught.size());
    if (ListWindow* w = Window())
        r.rows = w->Grid()->RowCount();
    r.bareMs = times.bareMs;
    for (const CaughtStatement& c : caught)
        r.sql += c.sql + u'\n';
    if (caught.empty())
        m_problems << QStringLiteral("%1: the window ran no query").arg(name);
    m_results.push_back(r);
}

void Bench::MeasureRanges(const QString& name) {
    Measure(
        name + QStringLiteral(", month"), [this] { SetRange(m_today); },
        [this] { SetRange(m_today.addMonths(-1).addDays(1)); });
    Measure(
        name + QStringLiteral(", year"), [this] { SetRange(m_today); },
        [this] { SetRange(m_today.addYears(-1).addDays(1)); });
}

void Bench::MeasureSearch(const QString& name, const QString& text) {
    Measure(
        name,
        [this, text] {
            SetRange(m_today.addMonths(-1).addDays(1));
            if (ListWindow* w = Window()) {
                w->SearchBox()->setFocus();
                w->SearchBox()->setText(text);
            }
            Settle();
        },
        [this] {
            if (ListWindow* w = Window())
                QTest::keyClick(w->SearchBox(), Qt::Key_Return);
            Settle();
        });
}

void Bench::Run() {
    m_host = std::make_unique<BenchHost>();
    m_today = Clock::Today();

    Open(QStringLiteral("frmJobDailyPOST"), 512);
    MeasureRanges(QStringLiteral("postal count"));

    Open(QStringLiteral("frmReportMain"), 512);
    for (int view = 1; view <= 13; ++view) {
        if (ListWindow* w = Window())
            w->Execute(511 + view);
        MeasureRanges(QStringLiteral("report view %1").arg(view));
        if (view == 1)
            MeasureSearch(QStringLiteral("view 1 search '%1', month").arg(m_search), m_search);
        if (view == 2)
            MeasureSearch(QStringLiteral("view 2 search '%1', month").arg(m_amount), m_amount);
    }
    Close();
    for (const MessageBox::Record& rec : MessageBox::Records())
        m_problems << QStringLiteral("message box \"%1\": %2").arg(rec.title, rec.text);
}

void Bench::Print(bool showSql) const {
    for (const Result& r : m_results) {
        const double ratio = r.bareMs > 0 ? r.windowMs / r.bareMs : 0;
        std::printf("%s window %8.1f ms   bare %7.1f ms   ratio %6.1f   rows %6d   (sql in window %.1f ms, "
                    "%d stmt)  target %.1f ms %s\n",
                    qPrintable(r.name.leftJustified(34)), r.windowMs, r.bareMs, ratio, r.rows,
                    r.sqlInWindowMs, r.statements, r.Target(), r.Met() ? "met" : "MISSED");
        if (showSql)
            PrintPlans(r.sql);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString dbPath = qEnvironmentVariable("VELMORA_SOURCE_DIR", QStringLiteral(".")) +
                     QStringLiteral("/bench/data/Velmora.mdb");
    int runs = 5;
    QString search = QStringLiteral("ใจดี");
    QString amount = QStringLiteral("50.00");
    bool showSql = false;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--sql"))
            showSql = true;
        else if (i + 1 < args.size() && a == QLatin1String("--db"))
            dbPath = args[++i];
        else if (i + 1 < args.size() && a == QLatin1String("--runs"))
            runs = std::max(1, args[++i].toInt());
        else if (i + 1 < args.size() && a == QLatin1String("--search"))
            search = args[++i];
        else if (i + 1 < args.size() && a == QLatin1String("--amount"))
            amount = args[++i];
        else {
            std::fprintf(stderr,
                         "usage: bench_summaries [--db PATH] [--runs N] [--search TEXT] [--amount TEXT] "
                         "[--sql]\n  --sql: each step's statements with their query plans\n");
            return 2;
        }
    }

    if (!OpenBenchDatabase(dbPath, "bench_summaries"))
        return 1;
    const QDate last = Clock::Today();
    MessageBox::SetTestMode(true);
    RegisterReportsForms();

    std::printf("summaries on %s: business date %s, %d runs each (median)\n",
                qPrintable(QFileInfo(dbPath).absoluteFilePath()), qPrintable(last.toString(Qt::ISODate)),
                runs);
    Bench bench(runs, search, amount);
    bench.Run();
    bench.Print(showSql);
    for (const QString& p : bench.Problems())
        std::printf("problem: %s\n", qPrintable(p));
    std::printf("targets: %s\n", bench.AllTargetsMet() ? "all met" : "NOT all met");
    MainConnection.reset();
    return bench.AllTargetsMet() && bench.Problems().isEmpty() ? 0 : 1;
}
