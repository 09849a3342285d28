#include "platform/db/LeftoverFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kJournal = QStringLiteral("-journal");

// Where the engine's unix locks lie: the pending byte at 1 GiB, the reserved byte and the shared
// range after it (the same for every file, whatever its size).
constexpr off_t LockBytesStart = 0x40000000;
constexpr off_t LockBytesLength = 2 + 510;

} // namespace

QString PartFileBeside(const QString& target) {
    const QFileInfo fi(target);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".part");
}

QString PartFilesLike(const QString& target) {
    const QString suffix = QFileInfo(target).suffix();
    return suffix.isEmpty() ? QStringLiteral(".*.part")
                            : QStringLiteral(".*.") + suffix + QStringLiteral(".part");
}

bool HeldByAnotherProcess(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false; // gone, or not ours to read: either way nothing to remove
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = LockBytesStart;
    lock.l_len = LockBytesLength;
    // F_GETLK only asks: it takes no lock, and it reports the locks of other processes only.
    const bool held = ::fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

QStringList RemoveLeftoverFiles(const QString& folder, const QStringList& wildcards) {
    QStringList removed;
    if (folder.isEmpty() || wildcards.isEmpty())
        return removed;
    QDir dir(folder);
    QStringList filters = wildcards;
    for (const QString& w : wildcards)
        filters << w + kJournal;
    dir.setNameFilters(filters);
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    const QStringList names = dir.entryList();
    QSet<QString> present(names.begin(), names.end());
    for (const QString& name : names) {
        const bool journal = name.endsWith(kJournal);
        const QString file = journal ? name.chopped(kJournal.size()) : name;
        if (journal && present.contains(file))
            continue; // goes with its file below
        if (!journal && HeldByAnotherProcess(dir.filePath(file)))
            continue;
        if (QFile::remove(dir.filePath(name)))
            removed << name;
        if (!journal && present.contains(file + kJournal) && QFile::remove(dir.filePath(file + kJournal)))
            removed << file + kJournal;
    }
    return removed;
}
