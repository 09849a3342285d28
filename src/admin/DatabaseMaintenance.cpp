#include "admin/DatabaseMaintenance.h"

#include "platform/db/DbError.h"
#include "platform/db/LeftoverFiles.h"
#include "platform/system/Clock.h"
#include "platform/ui/ThaiDate.h"
#include "shell/common/DatabaseSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringList>

#include <QDateTime>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace DbMaintenance {

namespace {

std::function<int(int)> g_backupHook;
std::function<int()> g_compactHook;
std::function<void()> g_renameHook;

constexpr int BusyTimeoutMs = 5000;
// Pages copied per backup step: small enough that a writer on another connection is never held
// off for long, large enough that a big file needs few steps.
constexpr int PagesPerStep = 256;

// A private connection, closed on every way out.
class Db {
public:
    Db() = default;
    ~Db() { Close(); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    int Open(const QString& path, int flags) {
        Close();
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (rc == SQLITE_OK)
            sqlite3_busy_timeout(m_db, BusyTimeoutMs);
        return rc;
    }
    void Close() {
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    sqlite3* h() const { return m_db; }
    QString Error() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString(); }

private:
    sqlite3* m_db = nullptr;
};

Outcome Fail(int code, const QString& description) {
    return Outcome{code == 0 ? SQLITE_ERROR : code, description};
}

// Runs one statement with an optional text parameter; every row stepped. SQLITE_OK or the error.
int Exec(sqlite3* db, const char* sql, const QString& param = {}, bool bind = false) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    if (bind) {
        const QByteArray p = param.toUtf8();
        sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// First column of every row of a statement, as text.
QStringList Column(sqlite3* db, const char* sql, int* rcOut = nullptr) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
        sqlite3_finalize(st);
    }
    if (rcOut)
        *rcOut = rc;
    return out;
}

// quick_check or integrity_check: SQLITE_OK when the file reads as sound.
Outcome Check(sqlite3* db, bool full) {
    int rc = SQLITE_OK;
    const QStringList rows = Column(db, full ? "PRAGMA integrity_check" : "PRAGMA quick_check", &rc);
    if (rc != SQLITE_OK)
        return Fail(rc, QString::fromUtf8(sqlite3_errmsg(db)));
    if (rows != QStringList{QStringLiteral("ok")})
        return Fail(SQLITE_CORRUPT,
                    rows.isEmpty() ? QStringLiteral("database disk image is malformed") : rows.first());
    return {};
}

// The column names of one table, empty when the file has no such table. Throws DbError when the
// file cannot be read, so a read failure is never taken for a missing table.
QStringList ColumnsOfTable(sqlite3* db, const QString& table) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = DatabaseSchema::ColumnsQuery().toUtf8();
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        throw DbError(rc, QString::fromUtf8(sqlite3_errmsg(db)));
    return out;
}

QStringList Tables(sqlite3* db, int* rc) {
    return Column(
        db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
        rc);
}

// The same file by identity (a link or another spelling of the path counts as the same file).
bool SameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

// Copies the open database src into the open database dst by the online backup API, in steps
// (stepPages < 0: in one step). A writer on another connection between steps restarts the copy
// from the changed pages, so the result is always one consistent state.
Outcome CopyByBackup(sqlite3* src, sqlite3* dst, int stepPages, const Progress& progress, bool hooked) {
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b)
        return Fail(sqlite3_errcode(dst), QString::fromUtf8(sqlite3_errmsg(dst)));
    int rc = SQLITE_OK;
    int step = 0;
    int busyTries = 0;
    for (;;) {
        rc = sqlite3_backup_step(b, stepPages);
        ++step;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // Another computer holds the file: wait as the busy timeout would, then give up.
            if (++busyTries * 20 > BusyTimeoutMs)
                break;
        } else {
            busyTries = 0;
        }
        if (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (hooked && g_backupHook) {
                const int injected = g_backupHook(step);
                if (injected != 0) {
                    rc = injected;
                    break;
                }
            }
            if (rc != SQLITE_OK)
                sqlite3_sleep(20);
            const int total = sqlite3_backup_pagecount(b);
            if (progress && total > 0)
                progress(int(100.0 * (total - sqlite3_backup_remaining(b)) / total));
            continue;
        }
        break;
    }
    sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE) {
        if (progress)
            progress(100);
        return {};
    }
    const int code = sqlite3_errcode(dst) != SQLITE_OK ? sqlite3_errcode(dst) : rc;
    return Fail(rc, QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errstr(rc))).arg(code));
}

using Cause = CompactOutcome::Cause;

Cause CauseOf(int code) {
    switch (code & 0xff) {
    case SQLITE_FULL:
        return Cause::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Cause::InUse;
    default:
        return Cause::Other;
    }
}

// The cause of a failed step of a compaction. A copy that could not be written or checked says
// nothing about the live file, so it is damaged only when its own integrity_check fails; a file
// held by another computer is not checked again (the check would only wait as long once more).
Cause Classify(sqlite3* live, const Outcome& failure, Outcome* shown) {
    const Cause cause = CauseOf(failure.code);
    if (cause == Cause::InUse)
        return cause;
    const Outcome check = Check(live, true);
    const int rc = check.code & 0xff;
    if (!check.Ok() && (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB)) {
        *shown = check;
        return Cause::Damaged;
    }
    if (!check.Ok() && CauseOf(check.code) == Cause::InUse)
        return Cause::InUse;
    return cause;
}

void RemoveWithJournal(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

Outcome BackupDatabase(const QString& source, const QString& target, const QString& postCodePath,
                       const Progress& progress) {
    if (target.trimmed().isEmpty())
        return Fail(SQLITE_CANTOPEN, QStringLiteral("no target file"));
    if (SameFile(source, target) || SameFile(postCodePath, target))
        return Fail(SQLITE_CANTOPEN,
                    QStringLiteral("the target is a database the program uses: %1").arg(target));

    Db src;
    int rc = src.Open(source, SQLITE_OPEN_READONLY);
    if (rc != SQLITE_OK)
        return Fail(rc, QStringLiteral("%1: %2").arg(source, src.Error()));

    const QString temp = PartFileBeside(target);
    RemoveLeftoverFiles(QFileInfo(target).absolutePath(), {PartFilesLike(target)});
    // The copy is marked in use from its creation until it has been renamed into place (or
    // removed), so a clean-up that another copy of the program starts meanwhile leaves it alone.
    const CopyInUseMark mark(temp);
    if (!mark.Held()) {
        if (mark.ErrorNumber() == EEXIST)
            return Fail(SQLITE_BUSY,
                        QStringLiteral("%1: another back-up to this file is being written").arg(target));
        return Fail(SQLITE_CANTOPEN, QStringLiteral("%1: %2").arg(target, mark.Error()));
    }
    Outcome out;
    {
        Db dst;
        rc = dst.Open(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (rc != SQLITE_OK) {
            out = Fail(rc, QStringLiteral("%1: %2").arg(target, dst.Error()));
        } else {
            out = CopyByBackup(src.h(), dst.h(), PagesPerStep, progress, true);
            if (out.Ok())
                out = Check(dst.h(), false);
            if (out.Ok()) {
                int qrc = SQLITE_OK;
                Column(dst.h(), "SELECT count(*) FROM tbl_SM_User", &qrc);
                if (qrc != SQLITE_OK)
                    out = Fail(qrc, QString::fromUtf8(sqlite3_errmsg(dst.h())));
            }
            if (out.Ok() && Exec(dst.h(), "PRAGMA journal_mode = DELETE") != SQLITE_OK)
                out = Fail(sqlite3_errcode(dst.h()), dst.Error());
            if (!out.Ok())
                out.description = QStringLiteral("%1: %2").arg(target, out.description);
        }
    }
    src.Close();
    if (out.Ok() && g_renameHook)
        g_renameHook();
    if (out.Ok() &&
        std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
        out = Fail(SQLITE_IOERR,
                   QStringLiteral("%1: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno))));
    if (!out.Ok())
        RemoveWithJournal(temp);
    return out;
}

CompactOutcome CompactDatabase(const QString& path, const QString& repairedCopyPath,
                               const Progress& progress) {
    CompactOutcome out;
    out.sizeBefore = QFileInfo(path).size();
    auto report = [&](int p) {
        if (progress)
            progress(p);
    };
    Db db;
    int rc = db.Open(path, SQLITE_OPEN_READWRITE);
    if (rc != SQLITE_OK) {
        out.result = Fail(rc, QStringLiteral("%1: %2").arg(path, db.Error()));
        out.cause = CauseOf(rc);
        return out;
    }
    auto fail = [&](const Outcome& failure) {
        RemoveWithJournal(repairedCopyPath);
        out.result = failure;
        out.cause = Classify(db.h(), failure, &out.result);
        return out;
    };
    report(5);

    // The check copy: a fresh file each time, so a copy left by an earlier run never passes for
    // this one. What a killed run left in the folder goes with it.
    RemoveLeftoverFiles(QFileInfo(repairedCopyPath).absolutePath(),
                        {QFileInfo(repairedCopyPath).fileName(), PartFilesLike(repairedCopyPath)});
    QFile::remove(repairedCopyPath);
    if (QFile::exists(repairedCopyPath)) {
        out.result = Fail(SQLITE_BUSY, QStringLiteral("%1: cannot be replaced").arg(repairedCopyPath));
        out.cause = Cause::InUse;
        return out;
    }
    rc = Exec(db.h(), "VACUUM INTO ?", repairedCopyPath, true);
    if (rc != SQLITE_OK)
        return fail(Fail(rc, db.Error()));
    report(40);
    {
        Db copy;
        rc = copy.Open(repairedCopyPath, SQLITE_OPEN_READONLY);
        if (rc != SQLITE_OK)
            return fail(Fail(rc, copy.Error()));
        const Outcome copyCheck = Check(copy.h(), true);
        if (!copyCheck.Ok())
            return fail(copyCheck);
        int a = SQLITE_OK, b = SQLITE_OK;
        const QStringList original = Tables(db.h(), &a);
        const QStringList copied = Tables(copy.h(), &b);
        if (a != SQLITE_OK || b != SQLITE_OK)
            return fail(Fail(a != SQLITE_OK ? a : b, QStringLiteral("the tables could not be read")));
        if (original != copied)
            return fail(Fail(SQLITE_ERROR, QStringLiteral("the copy lacks tables of the original")));
    }
    report(60);

    if (g_compactHook) {
        const int injected = g_compactHook();
        if (injected != 0)
            return fail(Fail(injected, QString::fromUtf8(sqlite3_errstr(injected))));
    }
    rc = Exec(db.h(), "VACUUM");
    if (rc != SQLITE_OK)
        return fail(Fail(rc, db.Error()));
    report(90);
    const Outcome after = Check(db.h(), false);
    if (!after.Ok())
        return fail(after);
    db.Close();
    RemoveWithJournal(repairedCopyPath);
    out.sizeAfter = QFileInfo(path).size();
    report(100);
    return out;
}

Outcome CheckRestoreSource(const QString& source, const QString& livePath, const QString& postCodePath) {
    const QFileInfo info(source);
    if (!info.isFile())
        return Fail(SQLITE_CANTOPEN, QStringLiteral("%1: file not found").arg(source));
    if (SameFile(source, livePath))
        return Fail(SQLITE_CANTOPEN, QStringLiteral("%1 is the database in use").arg(source));
    if (SameFile(source, postCodePath))
        return Fail(SQLITE_CANTOPEN, QStringLiteral("%1 is the post-code database").arg(source));
    if (info.size() == 0)
        return Fail(SQLITE_NOTADB, QStringLiteral("%1: the file is empty").arg(source));
    Db db;
    // Read-only: checking a file never changes a byte of it (a file with a pending journal fails to
    // open and is refused).
    int rc = db.Open(source, SQLITE_OPEN_READONLY);
    if (rc != SQLITE_OK)
        return Fail(rc, db.Error());
    Outcome out = Check(db.h(), true);
    if (!out.Ok())
        return out;
    // Exactly what the start-up accepts: an older version's back-up that lacks only what the
    // start-up upgrade adds is fine, a file that lacks anything else the program reads is not.
    QStringList missing;
    try {
        missing =
            DatabaseSchema::Missing([&](const QString& table) { return ColumnsOfTable(db.h(), table); });
    } catch (const DbError& e) {
        return Fail(e.Number, e.Description);
    }
    if (!missing.isEmpty())
        return Fail(SQLITE_NOTFOUND, QStringLiteral("not a database of this program, it lacks: %1")
                                         .arg(DatabaseSchema::MissingText(missing)));
    int qrc = SQLITE_OK;
    const QStringList users = Column(db.h(), "SELECT count(*) FROM tbl_SM_User", &qrc);
    if (qrc != SQLITE_OK || users.value(0).toInt() < 1)
        return Fail(qrc == SQLITE_OK ? SQLITE_NOTFOUND : qrc, QStringLiteral("no user table with a user"));
    return {};
}

Outcome RestoreDatabase(const QString& source, const QString& livePath, const Progress& progress) {
    Db src;
    int rc = src.Open(source, SQLITE_OPEN_READONLY);
    if (rc != SQLITE_OK)
        return Fail(rc, src.Error());
    Db dst;
    rc = dst.Open(livePath, SQLITE_OPEN_READWRITE);
    if (rc != SQLITE_OK)
        return Fail(rc, dst.Error());
    // One step: the live file changes from the old database to the new one in a single write
    // transaction, under SQLite's lock and journal.
    Outcome out = CopyByBackup(src.h(), dst.h(), -1, progress, false);
    if (!out.Ok())
        return out;
    out = Check(dst.h(), false);
    if (out.Ok() && Exec(dst.h(), "PRAGMA journal_mode = DELETE") != SQLITE_OK)
        out = Fail(sqlite3_errcode(dst.h()), dst.Error());
    return out;
}

QString LogLine(const QString& userId, const QString& operation, const QString& source, const QString& target,
                const Outcome& outcome) {
    const QDateTime now = Clock::Now();
    const QStringList fields{ThaiDate::ShortDate(now.date()),
                             now.time().toString(QStringLiteral("HH:mm:ss")),
                             userId,
                             operation,
                             source,
                             target,
                             QString::number(outcome.code),
                             outcome.Ok() ? QStringLiteral("OK") : outcome.description};
    QString line = fields.join(QLatin1Char('\t'));
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line + QStringLiteral("\r\n");
}

bool AppendLog(const QString& logPath, const QString& line) {
    QFile f(logPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = line.toUtf8();
    return f.write(bytes) == bytes.size() && f.flush();
}

void SetBackupStepHook(std::function<int(int)> hook) {
    g_backupHook = std::move(hook);
}
void SetCompactHook(std::function<int()> hook) {
    g_compactHook = std::move(hook);
}
void SetBackupRenameHook(std::function<void()> hook) {
    g_renameHook = std::move(hook);
}

} // namespace DbMaintenance
