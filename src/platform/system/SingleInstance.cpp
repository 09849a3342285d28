/*
 * Guards a database against a second running copy by way of a QLockFile. TryLockDatabase picks a
 * per-user folder and a name derived from the database path, then hands both to TryLock, which
 * records success in m_held and in g_holder. Through that shared pointer the static ReleaseHeld
 * reaches the holding object without being given it. Unlock, also run by the destructor, undoes
 * both.
 */
#include "platform/system/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
SingleInstance* g_holder = nullptr;
}

SingleInstance::~SingleInstance() {
    Unlock();
}

bool SingleInstance::TryLock(const QString& folder, const QString& lockName) {
    if (m_held)
        return true;
    m_path = QDir(folder).absoluteFilePath(lockName);
    m_lock = std::make_unique<QLockFile>(m_path);
    // Never stale by age: a running copy may hold it for days. A dead owner is still detected.
    m_lock->setStaleLockTime(0);
    // A wait of 0 makes this a single attempt, so a start is not delayed while another copy runs.
    if (m_lock->tryLock(0)) {
        m_held = true;
        g_holder = this;
        return true;
    }
    if (m_lock->error() == QLockFile::LockFailedError)
        return false;
    // Permission or other failure creating the file: no copy can be detected this way.
    m_lock.reset();
    // The caller may go on, yet m_held stays false, so IsLocked tells this case from a real lock.
    return true;
}

bool SingleInstance::TryLockDatabase(const QString& databasePath) {
    const QString folder = MachineLockFolder();
    // QLockFile does not create missing folders.
    QDir().mkpath(folder);
    return TryLock(folder, LockNameFor(databasePath));
}

QString SingleInstance::MachineLockFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("velmora"));
}

QString SingleInstance::LockNameFor(const QString& databasePath) {
    // Cleaning the path gives "/d/x/../a.db" and "/d/a.db" the same lock name.
    const QString absolute = QDir::cleanPath(QFileInfo(databasePath).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("Velmora-%1.lock").arg(QString::fromLatin1(hash.left(16)));
}

bool SingleInstance::IsLocked() const {
    return m_held;
}

void SingleInstance::Unlock() {
    if (m_held && m_lock)
        m_lock->unlock();
    m_held = false;
    m_lock.reset();
    // Another object may have locked since; its registration must survive this one's release.
    if (g_holder == this)
        g_holder = nullptr;
}

QString SingleInstance::LockFilePath() const {
    return m_path;
}

void SingleInstance::ReleaseHeld() {
    if (g_holder)
        g_holder->Unlock();
}
