// bench_admin: the back-up and the compaction as the owner runs them from their dialogs, next to
// the bare SQLite steps they are made of, on a copy of the five-year database.
//
//   bench_admin --db PATH
//
// Window time runs from the button click to the dialog's message; bare time is the online back-up
// API in one step into a file plus its quick_check (back-up), or VACUUM INTO, integrity_check and
// VACUUM on a second copy (compaction). A 50 ms timer on the UI thread measures the longest gap
// between its ticks while each dialog works: the window keeps repainting.

#include "admin/frmBackupRestore.h"
#include "admin/frmCompact.h"
#include "platform/db/Connection.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/frmStatus.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>

namespace {

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

double BareBackup(const QString& from, const QString& to) {
    QElapsedTimer t;
    t.start();
    sqlite3 *src = nullptr, *dst = nullptr;
    sqlite3_open_v2(QFile::encodeName(from).constData(), &src, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(QFile::encodeName(to).constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    Exec(dst, "PRAGMA quick_check");
    sqlite3_close(dst);
    sqlite3_close(src);
    return t.nsecsElapsed() / 1e6;
}

double BareCompact(const QString& path, const QString& copy) {
    QElapsedTimer t;
    t.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray into = QStringLiteral("VACUUM INTO '%1'").arg(copy).toUtf8();
    Exec(db, into.constData());
    sqlite3* c = nullptr;
    sqlite3_open_v2(QFile::encodeName(copy).constData(), &c, SQLITE_OPEN_READONLY, nullptr);
    Exec(c, "PRAGMA integrity_check");
    sqlite3_close(c);
    Exec(db, "VACUUM");
    Exec(db, "PRAGMA quick_check");
    sqlite3_close(db);
    QFile::remove(copy);
    return t.nsecsElapsed() / 1e6;
}

// Clicks a dialog's button and measures until its work is done, with the longest gap between the
// ticks of a 50 ms timer meanwhile.
double Click(QPushButton* b, double* longestGap) {
    QElapsedTimer since;
    since.start();
    double last = 0, gap = 0;
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double now = since.nsecsElapsed() / 1e6;
        gap = std::max(gap, now - last);
        last = now;
    });
    tick.start();
    QElapsedTimer t;
    t.start();
    b->click();
    const double ms = t.nsecsElapsed() / 1e6;
    gap = std::max(gap, since.nsecsElapsed() / 1e6 - last);
    *longestGap = gap;
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString db;
    for (int i = 1; i + 1 < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--db"))
            db = QString::fromLocal8Bit(argv[i + 1]);
    if (db.isEmpty() || !QFile::exists(db)) {
        std::fprintf(stderr, "bench_admin: --db PATH to an existing database (bench/run.sh makes it)\n");
        return 2;
    }
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    const QString live = dir.filePath(QStringLiteral("Velmora.mdb"));
    QFile::copy(db, live);
    QFile ini(dir.filePath(QStringLiteral("Velmora.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[Default]\r\nData=%1\r\n").arg(live).toUtf8());
    ini.close();
    MessageBox::SetTestMode(true);
    FileDialog::SetTestMode(true);
    frmStatus::SetDurationMs(0);
    OpenDataBase();
    CurrentUserID = QStringLiteral("admin");

    bool allMet = true;
    auto report = [&](const char* name, double window, double bare, double gap) {
        const bool met = window <= 1.5 * bare && gap <= 250;
        allMet = allMet && met;
        std::printf("%-12s window %9.1f ms   bare %9.1f ms   ratio %5.2f   longest UI gap %6.1f ms %s\n", name, window,
                    bare, bare > 0 ? window / bare : 0.0, gap, met ? "target met" : "MISSED");
    };

    {
        frmBackupRestore dlg;
        FileDialog::SetNextFileName(dir.filePath(QStringLiteral("copy.mdb")));
        double gap = 0;
        const double window = Click(dlg.findChild<QPushButton*>(QStringLiteral("cmdBackup")), &gap);
        const double bare = BareBackup(live, dir.filePath(QStringLiteral("bare.mdb")));
        report("back-up", window, bare, gap);
    }
    {
        const QString second = dir.filePath(QStringLiteral("second.mdb"));
        QFile::copy(live, second);
        frmCompact dlg;
        double gap = 0;
        const double window = Click(dlg.findChild<QPushButton*>(QStringLiteral("cmdStart")), &gap);
        const double bare = BareCompact(second, dir.filePath(QStringLiteral("second-copy.mdb")));
        report("compaction", window, bare, gap);
    }
    for (const auto& r : MessageBox::Records())
        if (r.title != QStringLiteral("รายงานสถานะ"))
            std::printf("problem: message box \"%s\": %s\n", qPrintable(r.title), qPrintable(r.text));
    CloseDataBase();
    return allMet ? 0 : 1;
}
