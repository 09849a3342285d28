#pragma once

// Files that a copy of a database leaves behind when the process writing it is killed half-way.
//
// A copy is written under a hidden temporary name beside its target (PartFileBeside) and renamed
// into place once whole; a check copy is written under a fixed name and deleted after its check.
// A kill leaves such a file, often with its rollback journal, and nothing else would ever remove
// it. RemoveLeftoverFiles removes them by their names, never a file another process is still
// writing: a copy being written carries the in-use mark of a CopyInUseMark from its creation until
// it has been renamed, and the engine's lock while the engine works on it.
//
// The clean-up runs at every start on folders a user chose (a USB stick, a shared folder), so it
// judges a name without ever waiting: only a regular file, looked at by its own name (a link is
// never followed), opened without blocking; whatever else matches a pattern (a pipe, a socket, a
// device, a link, a folder) is left alone.

#include <QString>
#include <QStringList>

// The hidden name a copy of target is written under: "<folder>/.<name>.part".
QString PartFileBeside(const QString& target);
// The wildcard that matches PartFileBeside of any file named with target's suffix (".*.mdb.part").
QString PartFilesLike(const QString& target);

// True when another process holds an engine lock on the database file at path (it is reading or
// writing it at this moment), or the file carries the in-use mark of a copy being written (this
// process's own mark included). Nothing is read or written. A path that is not a regular file
// of its own (a link, a pipe, a device), and a lock that cannot be asked about, count as held.
bool HeldByAnotherProcess(const QString& path);

// Removes from folder the regular files whose names match one of the wildcards (compared without
// regard to case), each with its "-journal", unless the file is held (HeldByAnotherProcess); a
// journal whose file is gone goes too. Never blocks on what it finds. Returns the names removed.
QStringList RemoveLeftoverFiles(const QString& folder, const QStringList& wildcards);

// The in-use mark of a copy being written: it creates the copy's file and marks it until it is
// destroyed, so that no clean-up in any process (HeldByAnotherProcess) removes the file meanwhile,
// between the engine's steps and through the check and the rename into place alike (the mark
// moves with the file). The mark is a lock of its own open file, on a byte the engine never
// locks, so it neither hinders the engine writing the file nor goes when the engine closes it.
// Destroy it only after every engine connection of this process to the file has closed: closing
// a file's descriptor drops the engine's own locks on it in this process.
class CopyInUseMark {
public:
    // Creates the file at path, which must not exist yet, and marks it.
    explicit CopyInUseMark(const QString& path);
    ~CopyInUseMark();
    CopyInUseMark(const CopyInUseMark&) = delete;
    CopyInUseMark& operator=(const CopyInUseMark&) = delete;

    // True when the file was created and is marked; otherwise Error() says why ("File exists" when
    // another copy holds the name).
    bool Held() const { return m_fd >= 0; }
    QString Error() const { return m_error; }
    // The errno of a failed creation or mark (EEXIST when the name is taken), 0 when held.
    int ErrorNumber() const { return m_errno; }

private:
    int m_fd = -1;
    int m_errno = 0;
    QString m_error;
};
