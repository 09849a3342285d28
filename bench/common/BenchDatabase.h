#pragma once

// The benchmarks' start: the main connection on the generated database, and the file's last day
// of business as the program's business date, as a clerk logging in on that day.

#include <QDate>
#include <QString>

// False, after a message on stderr naming tool, when the file cannot be opened or holds no
// transactions.
bool OpenBenchDatabase(const QString& path, const char* tool);
