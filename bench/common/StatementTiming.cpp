/*
 * Times a window's step against the SELECT statements it ran. TimeStep turns the profile hook on
 * around the step, and the hook adds finished queries to the vector given to CatchStatements;
 * TimeStep then replays them through RunBare and takes medians. The target vector is held in one
 * global pointer, so only one catch can be active at a time. PrintPlans stands apart and asks
 * SQLite how it would run given statements.
 */
#include "StatementTiming.h"

#include "platform/db/Connection.h"
#include "shell/common/modPublicVar.h"

#include <sqlite3.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

std::vector<CaughtStatement>* g_caught = nullptr;

// SQLite calls this as a statement finishes, with the statement in p and its nanoseconds in x, so
// 2500000 is stored as 2.5 ms. SQLite counts a plain BEGIN or COMMIT as read-only too, hence the
// further test on the text.
int ProfileHook(unsigned type, void*, void* p, void* x) {
    if (type != SQLITE_TRACE_PROFILE || !g_caught)
        return 0;
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    if (!sqlite3_stmt_readonly(stmt))
        return 0;
    char* text = sqlite3_expanded_sql(stmt);
    if (!text)
        return 0;
    const QString sql = QString::fromUtf8(text);
    sqlite3_free(text);
    // Only the list queries: the pragma and schema look-ups of the layer itself are not the view.
    if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
        sql.contains(QLatin1String("FROM")))
        g_caught->push_back({sql, double(*static_cast<sqlite3_int64*>(x)) / 1e6});
    return 0;
}

} // namespace

void CatchStatements(sqlite3* db, std::vector<CaughtStatement>* into) {
    g_caught = into;
    if (into)
        sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, ProfileHook, nullptr);
    else
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
}

int RunBare(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare query failed: %s\n", sqlite3_errmsg(db));
        return -1;
    }
    int rows = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            // Reading by the stored type keeps conversions out of the bare time; NULLs and blobs
            // are passed over unread.
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                (void)sqlite3_column_int64(st, i);
                break;
            case SQLITE_FLOAT:
                (void)sqlite3_column_double(st, i);
                break;
            case SQLITE_TEXT:
                (void)sqlite3_column_text(st, i);
                break;
            default:
                break;
            }
        }
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

// v is a copy, so sorting leaves the caller's order alone. For 1, 2, 4, 10 the result is (2 + 4) /
// 2 = 3.
double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

StepTimes TimeStep(sqlite3* db, int runs, const std::function<void()>& prepare,
                   const std::function<void()>& step) {
    StepTimes out;
    std::vector<double> times, inWindow, bare;
    for (int i = 0; i <= runs; ++i) {
        prepare();
        out.statements.clear();
        CatchStatements(db, &out.statements);
        QElapsedTimer t;
        t.start();
        step();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // Has to come before the replay: the bare SELECTs would otherwise be caught too, growing
        // out.statements while the loop walks it.
        CatchStatements(db, nullptr);
        // The same statements bare straight after, so that both halves of the ratio are timed
        // side by side, whatever else the machine is doing meanwhile.
        t.restart();
        for (const CaughtStatement& c : out.statements)
            RunBare(db, c.sql);
        const double bareMs = double(t.nsecsElapsed()) / 1e6;
        if (i == 0)
            continue; // the warm-up
        times.push_back(ms);
        bare.push_back(bareMs);
        double sql = 0;
        for (const CaughtStatement& c : out.statements)
            sql += c.ms;
        inWindow.push_back(sql);
    }
    out.windowMs = Median(times);
    out.bareMs = Median(bare);
    out.sqlInWindowMs = Median(inWindow);
    return out;
}

void PrintPlans(const QString& sqlLines) {
    for (const QString& sql : sqlLines.split(u'\n', Qt::SkipEmptyParts)) {
        std::printf("  %s\n", qPrintable(sql));
        // Field 3 of a plan row is the readable detail, after the id, the parent and an unused
        // field.
        const Recordset plan = MainConnection->Query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        for (const QVector<QVariant>& row : plan.Rows())
            std::printf("    plan: %s\n", qPrintable(row.value(3).toString()));
    }
}
