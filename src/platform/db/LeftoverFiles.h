#pragma once

// Files that a copy of a database leaves behind when the process writing it is killed half-way.
//
// A copy is written under a hidden temporary name beside its target (PartFileBeside) and renamed
// into place once whole; a check copy is written under a fixed name and deleted after its check.
// A kill leaves such a file, often with its rollback journal, and nothing else would ever remove
// it. RemoveLeftoverFiles removes them by their names, never a file another process is still
// writing: a copy being written holds the engine's lock on its file.

#include <QString>
#include <QStringList>

// The hidden name a copy of target is written under: "<folder>/.<name>.part".
QString PartFileBeside(const QString& target);
// The wildcard that matches PartFileBeside of any file named with target's suffix (".*.mdb.part").
QString PartFilesLike(const QString& target);

// True when another process holds an engine lock on the database file at path (it is reading or
// writing it at this moment). Nothing is read or written; a lock that cannot be asked about
// counts as held.
bool HeldByAnotherProcess(const QString& path);

// Removes from folder the files whose names match one of the wildcards (compared without regard
// to case), each with its "-journal", unless another process holds the file; a journal whose file
// is gone goes too. Returns the names removed.
QStringList RemoveLeftoverFiles(const QString& folder, const QStringList& wildcards);
