#pragma once

// What the benchmarks share: the list statements a window runs, caught with SQLite's profile
// hook (their text with the bound values written in, and SQLite's own time for each), the same
// statements run again straight through the SQLite API, and the median of a step's runs.

#include <QString>

#include <functional>
#include <vector>

struct sqlite3;

struct CaughtStatement {
    QString sql; // with the bound values written in
    double ms;   // SQLite's own time for it inside the window
};

// From now on the SELECT statements run on db are added to *into; nullptr stops catching.
void CatchStatements(sqlite3* db, std::vector<CaughtStatement>* into);
// Runs one statement straight through SQLite: prepare, step every row reading every column,
// finalize. Returns the number of rows, -1 when it cannot be prepared.
int RunBare(sqlite3* db, const QString& sql);
double Median(std::vector<double> v);

// One step of a benchmark: prepare (untimed), then step, timed, runs times after a warm-up run
// that brings the file's pages into the cache. The statements of each run are caught and run
// again bare straight after it.
struct StepTimes {
    double windowMs = 0;      // median of the runs
    double bareMs = 0;        // median of the statements' bare runs
    double sqlInWindowMs = 0; // median of SQLite's own time for the statements inside the window
    std::vector<CaughtStatement> statements; // those of the last run
};
StepTimes TimeStep(sqlite3* db, int runs, const std::function<void()>& prepare,
                   const std::function<void()>& step);

// Prints each statement of sqlLines (one a line) with SQLite's plan for it, indented under it, on
// the main connection.
void PrintPlans(const QString& sqlLines);
