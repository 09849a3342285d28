/*
 * Drives a sqlite3 child process through its standard input and output to keep a transaction open
 * on a database file. The constructor blocks until the lock is known to be held or to have failed,
 * and Release and the destructor undo it in turn.
 */
#include "LockHolder.h"

#include <QStandardPaths>

LockHolder::LockHolder(const QString& path, const QString& begin) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (program.isEmpty()) {
        m_problem = QStringLiteral("the sqlite3 program is not installed");
        return;
    }
    m_process.start(program, {path});
    if (!m_process.waitForStarted()) {
        m_problem = m_process.errorString();
        return;
    }
    m_process.write((begin + QStringLiteral(";\nSELECT 'held';\n")).toUtf8());
    m_process.waitForBytesWritten();
    QByteArray out;
    // Output may arrive in pieces, so it is gathered until the marker shows; the 10 seconds apply
    // to each wait, not to the whole loop.
    while (!out.contains("held") && m_process.waitForReadyRead(10000))
        out += m_process.readAllStandardOutput();
    // The program goes on after a failed statement: a word on its error stream means no lock.
    const QByteArray errors = m_process.readAllStandardError();
    m_holding = out.contains("held") && errors.isEmpty();
    if (!m_holding)
        m_problem = QString::fromUtf8(out + errors);
}

LockHolder::~LockHolder() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    Release();
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished();
}

void LockHolder::Release() {
    if (!m_holding)
        return;
    // Cleared first, so a second Release, such as the destructor's, does nothing.
    m_holding = false;
    m_process.write("COMMIT;\nSELECT 'free';\n");
    m_process.waitForBytesWritten();
    QByteArray out;
    while (!out.contains("free") && m_process.waitForReadyRead(10000))
        out += m_process.readAllStandardOutput();
}
