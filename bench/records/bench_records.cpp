// bench_records: how long the service records window takes to show its lists on a big database,
// next to the time SQLite alone needs for the same statements.
//
//   bench_records [--db PATH] [--runs N] [--search TEXT] [--all-views] [--sql]
//
// Each measured step is driven as the clerk drives the window: the window opened from the main
// window's host with view 1 chosen, the start-day picker moved back to a month, Enter in the
// search box. Every statement the window runs during a step is caught with SQLite's profile hook
// (with its bound values); the bare time is that statement run again straight through the SQLite
// API, every row stepped and every column read. Times are medians of several runs after one warm-up.
// Opening on today's list must take under 0.1 s and a month's search under 0.3 s; every view over a
// month or a year is held to its own statements: within twice the bare time, or the bare time and
// 10 ms, whichever is larger. A missed target makes the run exit non-zero.

#include "BenchDatabase.h"
#include "BenchHost.h"
#include "StatementTiming.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MessageBox.h"
#include "records/RegisterRecordsForms.h"
#include "records/frmPAYMain.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct Result {
    QString name;
    double windowMs = 0;
    double bareMs = 0;
    double sqlInWindowMs = 0;
    int rows = 0;
    int statements = 0;
    double targetMs = 0; // 0: no target
    // Held to its own query: within twice the bare time, or the bare time and 10 ms, whichever is
    // larger (and within targetMs when that is set too).
    bool ratioTarget = false;
    QString kind; // what the view lists, printed at the end of its line
    QString sql;

    double RatioLimitMs() const { return std::max(2.0 * bareMs, bareMs + 10.0); }
    bool Met() const {
        if (targetMs > 0 && windowMs > targetMs)
            return false;
        return !ratioTarget || windowMs <= RatioLimitMs();
    }
};

// ---------------------------------------------------------------- the bench

class Bench {
public:
    Bench(int runs, QString search) : m_runs(runs), m_search(std::move(search)) {}

    void Run(bool allViews);
    void Print(bool showSql) const;
    bool AllTargetsMet() const;
    QStringList Problems() const { return m_problems; }

private:
    frmPAYMain* Window() const {
        return qobject_cast<frmPAYMain*>(FormRegistry::Loaded(QStringLiteral("frmPAYMain")));
    }
    frmPAYMain* OpenOnToday();
    void CloseWindow();
    template <typename T> T* Control(const QString& name) const {
        frmPAYMain* w = Window();
        return w ? w->findChild<T*>(name) : nullptr;
    }
    // Lets the posted events run and paints the window, so a step's time includes what the
    // clerk waits for on screen.
    void Settle() {
        QCoreApplication::processEvents();
        if (QWidget* w = FormRegistry::Loaded(QStringLiteral("frmPAYMain")))
            w->repaint();
    }
    // Times step (after prepare, untimed) m_runs times after a warm-up, catching the statements.
    Result& Measure(const QString& name, double target, const std::function<void()>& prepare,
                    const std::function<void()>& step, bool ratioTarget = false);
    void SetMonth();
    void SetToday();

    int m_runs;
    QString m_search;
    QDate m_today;
    std::vector<Result> m_results;
    QStringList m_problems;
    std::unique_ptr<BenchHost> m_host;
};

frmPAYMain* Bench::OpenOnToday() {
    // As the main window does after the log-in: the window as a child, then view 1 of today.
    QWidget* w = FormRegistry::ShowChild(QStringLiteral("frmPAYMain"));
    auto* f = qobject_cast<frmPAYMain*>(w);
    if (f)
        f->Execute(frmPAYMain::ID_VIEW_FIRST);
    Settle();
    return f;
}

void Bench::CloseWindow() {
    if (QWidget* w = FormRegistry::Loaded(QStringLiteral("frmPAYMain")))
        FormRegistry::Unload(w);
    Settle();
}

void Bench::SetMonth() {
    if (auto* begin = Control<DatePicker>(QStringLiteral("dtpDateBegin")))
        begin->setDate(m_today.addMonths(-1).addDays(1));
    Settle();
}

void Bench::SetToday() {
    if (auto* begin = Control<DatePicker>(QStringLiteral("dtpDateBegin")))
        begin->setDate(m_today);
    if (auto* end = Control<DatePicker>(QStringLiteral("dtpDateEnd")))
        end->setDate(m_today);
    Settle();
}

Result& Bench::Measure(const QString& name, double target, const std::function<void()>& prepare,
                       const std::function<void()>& step, bool ratioTarget) {
    Result r;
    r.name = name;
    r.targetMs = target;
    r.ratioTarget = ratioTarget;
    sqlite3* db = MainConnection->Handle();
    const StepTimes times = TimeStep(db, m_runs, prepare, step);
    const std::vector<CaughtStatement>& caught = times.statements;
    r.windowMs = times.windowMs;
    r.sqlInWindowMs = times.sqlInWindowMs;
    r.statements = int(caught.size());
    if (const SGGrid* g = Control<SGGrid>(QStringLiteral("SGGridService")))
        r.rows = g->RowCount();
    // The same statements alone, run straight after each of the window's runs.
    r.bareMs = times.bareMs;
    for (const CaughtStatement& c : caught)
        r.sql += c.sql + u'\n';
    if (caught.empty())
        m_problems << QStringLiteral("%1: the window ran no list query").arg(name);
    m_results.push_back(r);
    return m_results.back();
}

void Bench::Run(bool allViews) {
    m_host = std::make_unique<BenchHost>();
    m_today = Clock::Today();

    // (a) the window opened on today's list.
    Measure(
        QStringLiteral("open, today (view 1)"), 100, [this] { CloseWindow(); }, [this] { OpenOnToday(); });

    // (b) the start day moved back to a month before the end day.
    if (!Window())
        OpenOnToday();
    Measure(
        QStringLiteral("one-month range (view 1)"), 300, [this] { SetToday(); }, [this] { SetMonth(); },
        true);

    // (c) a search over that month: the text typed, then Enter in the search box.
    Measure(
        QStringLiteral("search month '%1' (view 1)").arg(m_search), 300,
        [this] {
            if (auto* box = Control<QLineEdit>(QStringLiteral("txtSearch"))) {
                box->setFocus();
                box->setText(m_search);
            }
            Settle();
        },
        [this] {
            if (auto* box = Control<QLineEdit>(QStringLiteral("txtSearch")))
                QTest::keyClick(box, Qt::Key_Return);
            Settle();
        });

    if (allViews) {
        // Every other view over the same month, chosen from the views pop-up: each held to its own
        // query.
        for (int view = 2; view <= 13; ++view) {
            const int id = frmPAYMain::ID_VIEW_FIRST + view - 1;
            const ListView* v = Window() ? Window()->View(id) : nullptr;
            Result& r = Measure(
                QStringLiteral("month, view %1").arg(view), 300, [] {},
                [this, id] {
                    if (frmPAYMain* w = Window())
                        w->Execute(id);
                    Settle();
                },
                true);
            if (v)
                r.kind = v->item;
        }
        // A search over the month in the postal items and in the goods sold.
        for (const auto& [view, text] :
             {std::pair{3, QStringLiteral("ก")}, std::pair{12, QStringLiteral("1")}}) {
            const int id = frmPAYMain::ID_VIEW_FIRST + view - 1;
            Measure(
                QStringLiteral("search month '%1' (view %2)").arg(text).arg(view), 300,
                [this, id, text] {
                    if (frmPAYMain* w = Window())
                        w->Execute(id);
                    if (auto* box = Control<QLineEdit>(QStringLiteral("txtSearch"))) {
                        box->setFocus();
                        box->setText(text);
                    }
                    Settle();
                },
                [this] {
                    if (auto* box = Control<QLineEdit>(QStringLiteral("txtSearch")))
                        QTest::keyClick(box, Qt::Key_Return);
                    Settle();
                });
        }
        // A whole year in the two all-transactions views, to see how the window grows with the list.
        for (int view : {1, 2}) {
            if (frmPAYMain* w = Window())
                w->Execute(frmPAYMain::ID_VIEW_FIRST + view - 1);
            Measure(
                QStringLiteral("one-year range (view %1)").arg(view), 0, [this] { SetToday(); },
                [this] {
                    if (auto* begin = Control<DatePicker>(QStringLiteral("dtpDateBegin")))
                        begin->setDate(m_today.addYears(-1).addDays(1));
                    Settle();
                },
                true);
        }
    }
    CloseWindow();
    for (const MessageBox::Record& rec : MessageBox::Records())
        m_problems << QStringLiteral("message box \"%1\": %2").arg(rec.title, rec.text);
}

void Bench::Print(bool showSql) const {
    for (const Result& r : m_results) {
        const double ratio = r.bareMs > 0 ? r.windowMs / r.bareMs : 0;
        QStringList targets;
        if (r.ratioTarget)
            targets << QStringLiteral("target 2.0x (%1 ms)").arg(r.RatioLimitMs(), 0, 'f', 1);
        if (r.targetMs > 0)
            targets << QStringLiteral("%1 ms").arg(r.targetMs, 0, 'f', 0);
        const QString verdict = targets.isEmpty()
                                    ? QString()
                                    : targets.join(QStringLiteral(", ")) + u' ' +
                                          (r.Met() ? QStringLiteral("met") : QStringLiteral("MISSED"));
        std::printf("%s window %8.1f ms   bare %7.1f ms   ratio %6.1f   rows %6d   (sql in window %.1f ms, "
                    "%d stmt)  %s%s\n",
                    qPrintable(r.name.leftJustified(30)), r.windowMs, r.bareMs, ratio, r.rows,
                    r.sqlInWindowMs, r.statements, qPrintable(verdict),
                    qPrintable(r.kind.isEmpty() ? QString() : QStringLiteral("  ") + r.kind));
        if (showSql)
            PrintPlans(r.sql);
    }
    std::fflush(stdout);
}

bool Bench::AllTargetsMet() const {
    return std::all_of(m_results.begin(), m_results.end(), [](const Result& r) { return r.Met(); });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString dbPath = qEnvironmentVariable("VELMORA_SOURCE_DIR", QStringLiteral(".")) +
                     QStringLiteral("/bench/data/Velmora.mdb");
    int runs = 7;
    QString search = QStringLiteral("ใจดี");
    bool allViews = false;
    bool showSql = false;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--all-views"))
            allViews = true;
        else if (a == QLatin1String("--sql"))
            showSql = true;
        else if (i + 1 < args.size() && a == QLatin1String("--db"))
            dbPath = args[++i];
        else if (i + 1 < args.size() && a == QLatin1String("--runs"))
            runs = std::max(1, args[++i].toInt());
        else if (i + 1 < args.size() && a == QLatin1String("--search"))
            search = args[++i];
        else {
            std::fprintf(stderr, "usage: bench_records [--db PATH] [--runs N] [--search TEXT] [--all-views] "
                                 "[--sql]\n  --sql: each step's statements with their query plans\n");
            return 2;
        }
    }

    if (!OpenBenchDatabase(dbPath, "bench_records"))
        return 1;
    const QDate last = Clock::Today();
    MessageBox::SetTestMode(true);
    RegisterRecordsForms();

    const qint64 payments =
        MainConnection->Scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_Payment")).toLongLong();
    std::printf("database %s: %lld transactions, business date %s, %d runs each (median)\n",
                qPrintable(QFileInfo(dbPath).absoluteFilePath()), payments,
                qPrintable(last.toString(Qt::ISODate)), runs);

    Bench bench(runs, search);
    bench.Run(allViews);
    bench.Print(showSql);
    for (const QString& p : bench.Problems())
        std::printf("problem: %s\n", qPrintable(p));
    std::printf("targets: %s\n", bench.AllTargetsMet() ? "all met" : "NOT all met");
    MainConnection.reset();
    return bench.AllTargetsMet() && bench.Problems().isEmpty() ? 0 : 1;
}
