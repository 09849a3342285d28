#pragma once

// Back-up, compaction and restore of the shop's database file, without windows or message boxes.
//
// Every copy is taken by SQLite itself (online backup API or VACUUM) from a private connection,
// never by copying bytes of a file another computer may be writing: a copy is either a whole,
// consistent database or it is not made. A file the shop relies on is only ever replaced by a
// rename of a finished, checked copy, or rewritten in place by SQLite under its own lock and
// journal, so a failure or a crash half-way leaves the previous file as it was.

#include <QString>
#include <functional>

namespace DbMaintenance {

// The result of one operation: code 0 when it succeeded, otherwise the failing step's SQLite or
// file error number with a description fit for a message and the log.
struct Outcome {
    int code = 0;
    QString description;
    bool Ok() const { return code == 0; }
};

// Reports the share done, 0 to 100. Called on the thread running the operation.
using Progress = std::function<void(int percent)>;

// Writes a consistent snapshot of the database at source into target. The copy is made in a
// temporary file beside the target, must pass quick_check and read the user table, and only then
// replaces the target; the temporary file stays marked in use (CopyInUseMark) until it has been
// renamed, so no clean-up of another process takes it. On failure the temporary file is removed
// and an existing target is left as it was. The target may not be the source itself or the post-code file named by postCodePath.
// Temporary files that an earlier, killed back-up left in the target's folder go first.
Outcome BackupDatabase(const QString& source, const QString& target, const QString& postCodePath = {},
                       const Progress& progress = {});

struct CompactOutcome {
    // Why a compaction failed. Only a live file that fails integrity_check is damaged; a copy
    // that could not be written says so by its own cause, and the file is sound as it was.
    enum class Cause { None, Damaged, DiskFull, InUse, Other };
    Outcome result;
    Cause cause = Cause::None;
    qint64 sizeBefore = 0;
    qint64 sizeAfter = 0;
};

// Compacts the database at path in place. First a fresh check copy (repairedCopyPath) is written
// with VACUUM INTO and must pass integrity_check and hold every table of the original; otherwise
// the database is left byte for byte as it was. Then the file is vacuumed in place (atomic under
// SQLite's exclusive lock and journal), checked, and the copy deleted. On any failure the cause
// tells a full disk and a file another computer holds from a damaged file, which is only said
// when the live file fails integrity_check. Copies an earlier run left in the copy's folder go
// first. The caller closes its own connection to the file first and reopens it afterwards.
CompactOutcome CompactDatabase(const QString& path, const QString& repairedCopyPath,
                               const Progress& progress = {});

// Whether the file at source may be restored over the live database: it is neither the live
// database nor the post-code file, it opens read-only, passes integrity_check, is this program's
// database by the same definition the start-up's open applies (DatabaseSchema: every table and
// column the program reads, save what the start-up upgrade adds to an older one) and holds at
// least one user. A refusal names what is missing. Nothing is written. It reads the whole file:
// run it off the window's thread.
Outcome CheckRestoreSource(const QString& source, const QString& livePath, const QString& postCodePath);

// Writes the database at source into the live file in place, in one step of the backup API, then
// runs quick_check on the result. The caller has checked the source, closed every connection of
// its own and taken a back-up of the live file first.
Outcome RestoreDatabase(const QString& source, const QString& livePath, const Progress& progress = {});

// One line of Logging.txt: short date, "HH:mm:ss", user, operation ("Backup" or "Restore"),
// source, target, result code and description, separated by tabs, ended by CR LF.
QString LogLine(const QString& userId, const QString& operation, const QString& source, const QString& target,
                const Outcome& outcome);
// Appends one line to the log file (created when missing). False when it cannot be written.
bool AppendLog(const QString& logPath, const QString& line);

// Tests: called between the steps of a back-up (with the step number from 1); returning a non-zero
// SQLite error code makes the copy fail there as a full disk would. An empty hook removes it.
void SetBackupStepHook(std::function<int(int step)> hook);
// Tests: called once a back-up's copy is whole and checked, right before it is renamed into place.
void SetBackupRenameHook(std::function<void()> hook);
// Tests: called before the in-place VACUUM of a compaction; a non-zero code makes it fail there.
void SetCompactHook(std::function<int()> hook);

} // namespace DbMaintenance
