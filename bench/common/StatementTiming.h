#pragma once

// What the benchmarks share: the list statements a window runs, caught with SQLite's profile
// hook (their text with the bound values written in, and SQLite's own time for each), the same
// statements run again straight through the SQLite API, and the median of a step's runs.

#include <QString>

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
