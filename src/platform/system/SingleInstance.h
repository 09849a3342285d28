#pragma once

// Keeps a second copy of the program from running on the same database on this machine: a lock
// file held for as long as the object lives. The lock lives in the user's runtime folder (not
// beside the database), so other computers sharing the database file start normally and a lock
// left by a dead process is taken over.

#include <QLockFile>
#include <QString>
#include <memory>

class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock in folder (or already held it). False when
    // another running copy holds it. A lock left by a copy that has died is taken over. When the
    // folder allows no lock file at all (read-only medium) nothing can be told apart, so the
    // program may run: true.
    bool TryLock(const QString& folder, const QString& lockName = QStringLiteral("Velmora.lock"));
    // The lock of this user on this machine for the database at databasePath.
    bool TryLockDatabase(const QString& databasePath);

    // The per-user folder the database locks live in (the runtime folder, else the config one).
    static QString MachineLockFolder();
    // The lock file name for a database: named after its absolute path, so two databases on one
    // machine each allow one copy.
    static QString LockNameFor(const QString& databasePath);
    bool IsLocked() const;
    void Unlock();
    QString LockFilePath() const;

    // Lets go of the lock this process holds, if any: a restarting program frees it for the copy
    // it starts.
    static void ReleaseHeld();

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_path;
    bool m_held = false;
};
