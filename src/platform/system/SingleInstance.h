#pragma once

// Keeps a second copy of the program from running on the same database: a lock file beside the
// database, held for as long as the object lives.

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
