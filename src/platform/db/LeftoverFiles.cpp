#include "platform/db/LeftoverFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kJournal = QStringLiteral("-journal");

// Where the engine's unix locks lie: the pending byte at 1 GiB, the reserved byte and the shared
// range after it (the same for every file, whatever its size).
constexpr off_t LockBytesStart = 0x40000000;
constexpr off_t LockBytesLength = 2 + 510;
// The in-use mark of a copy being written: the first byte after the engine's lock bytes, which the
// engine never locks.
constexpr off_t MarkByte = LockBytesStart + LockBytesLength;

// The name itself is a regular file (a link to one is not).
bool IsRegularFile(const QByteArray& path, struct stat* st) {
    return ::lstat(path.constData(), st) == 0 && S_ISREG(st->st_mode);
}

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
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::lstat(name.constData(), &before) != 0)
        return false; // gone: nothing to remove
    if (!S_ISREG(before.st_mode))
        return true;
    // Neither a link put in its place since nor a pipe makes the open follow or wait.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno != ENOENT; // not ours to read: not judged, left alone
    struct stat opened {};
    bool held = ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != before.st_ino ||
                opened.st_dev != before.st_dev;
    if (!held) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = LockBytesStart;
        lock.l_len = MarkByte + 1 - LockBytesStart;
        // F_GETLK only asks: it takes no lock. It reports the engine's locks of other processes and
        // every in-use mark, since a mark is a lock of its own open file.
        held = ::fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    }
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
    // Listing reads the names and their kinds only; nothing found is opened here.
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    const QStringList names = dir.entryList();
    QSet<QString> present(names.begin(), names.end());
    auto removeIfRegular = [&](const QString& name) {
        struct stat st {};
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        if (IsRegularFile(path, &st) && ::unlink(path.constData()) == 0)
            removed << name;
    };
    for (const QString& name : names) {
        const bool journal = name.endsWith(kJournal);
        const QString file = journal ? name.chopped(kJournal.size()) : name;
        if (journal && present.contains(file))
            continue; // goes with its file below, or stays with it
        if (!journal && HeldByAnotherProcess(dir.filePath(file)))
            continue;
        removeIfRegular(name);
        if (!journal && present.contains(file + kJournal))
            removeIfRegular(file + kJournal);
    }
    return removed;
}

CopyInUseMark::CopyInUseMark(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (m_fd < 0) {
        m_errno = errno;
        m_error = QString::fromLocal8Bit(std::strerror(m_errno));
        return;
    }
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = MarkByte;
    lock.l_len = 1;
    // A lock of this open file, not of the process: the engine's closing of its own descriptor of
    // the same file leaves it in place.
    if (::fcntl(m_fd, F_OFD_SETLK, &lock) != 0) {
        m_errno = errno;
        m_error = QString::fromLocal8Bit(std::strerror(m_errno));
        ::close(m_fd);
        ::unlink(name.constData());
        m_fd = -1;
    }
}

CopyInUseMark::~CopyInUseMark() {
    if (m_fd >= 0)
        ::close(m_fd);
}
