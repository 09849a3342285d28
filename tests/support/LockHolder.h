#pragma once

// Another computer on the shop's file, played by a second process: the sqlite3 command-line
// program holding a transaction open on a database file until it is released or destroyed.

#include <QProcess>
#include <QString>

class LockHolder {
public:
    // Starts sqlite3 on path and runs begin ("BEGIN EXCLUSIVE" holds the file against every
    // other use; "BEGIN; SELECT count(*) FROM sqlite_master" holds it for reading).
    LockHolder(const QString& path, const QString& begin = QStringLiteral("BEGIN EXCLUSIVE"));
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // True once the transaction is open; otherwise Problem() says why (no sqlite3 program, ...).
    bool Holding() const { return m_holding; }
    QString Problem() const { return m_problem; }
    // Commits and lets the file go. It does not wait on the event loop, so it may be called from
    // inside a statement that waits for the file.
    void Release();

private:
    QProcess m_process;
    bool m_holding = false;
    QString m_problem;
};
