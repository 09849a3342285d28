// Back-up, compaction and restore on real database files: every copy whole or absent, the shop's
// file never left half-written.

#include "FixtureDb.h"
#include "LockHolder.h"
#include "admin/DatabaseMaintenance.h"
#include "platform/db/Connection.h"
#include "platform/db/LeftoverFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace DbMaintenance;
using Cause = CompactOutcome::Cause;
// Lets Cause travel as a column type in the data-driven tests: QTest::addColumn<Cause> and QFETCH
// keep values in a QVariant, which needs the type declared to Qt's meta-type system.
Q_DECLARE_METATYPE(Cause)

namespace {

// Gives the 16-byte digest of the file's contents, or an empty array when the file can't be
// opened. An absent file therefore compares equal to itself before and after a call, yet differs
// from an empty file, whose digest still has 16 bytes.
QByteArray Md5(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
}

// Opens a connection of its own for each call and closes it on return, so the count comes from
// what is committed in the file and no handle stays behind to disturb a later back-up or
// compaction.
qint64 Count(const QString& path, const QString& sql) {
    Connection c;
    c.Open(path);
    return c.Scalar(sql).toLongLong();
}

QString IntegrityOf(const QString& path) {
    Connection c;
    c.Open(path);
    return c.Scalar(QStringLiteral("PRAGMA integrity_check")).toString();
}

// Grows the fixture with a table of several megabytes, so a back-up takes many steps.
void AddBulk(const QString& path, int rows) {
    // One transaction round all the inserts means one commit, not one per row. Each row holds 4000
    // random bytes, so 1500 rows come to about 6 MB. A second call on the same file adds to the
    // table and the ids run on.
    Connection c;
    c.Open(path);
    Transaction t(c);
    c.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS bulk (id INTEGER PRIMARY KEY, pad BLOB)"));
    for (int i = 0; i < rows; ++i)
        c.Execute(QStringLiteral("INSERT INTO bulk (pad) VALUES (randomblob(4000))"));
    t.Commit();
}

// A failed check marks the running test as failed but returns from this helper only; the caller
// goes on with its next line.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// QDir::Hidden is needed because part files begin with a dot. The names are sorted with
// QStringList::sort, so a caller must sort its expected list the same way before comparing.
QStringList FilesIn(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

// Every row of every table, table by table, as text: two files with the same list hold the same data.
QStringList Dump(const QString& path) {
    // Each table gives a "== name" line followed by one line per row, with cells joined by "|".
    // ORDER BY rowid fixes the row order, so two files compare equal even when their pages are
    // laid out differently. It also means the tables read must have a rowid.
    Connection c;
    c.Open(path);
    QStringList out;
    const Recordset tables = c.Query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (const QVector<QVariant>& table : tables.Rows()) {
        const QString name = table.value(0).toString();
        out << QStringLiteral("== ") + name;
        const Recordset rows = c.Query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(name));
        for (const QVector<QVariant>& row : rows.Rows()) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << v.toString();
            out << cells.join(u'|');
        }
    }
    return out;
}

// The name itself is there, whatever it is (a dangling link included).
bool NamePresent(const QString& path) {
    // lstat looks at the name itself, where QFile::exists would follow a link and report a
    // dangling one as absent.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// A second copy of the program: this test program started again, running the start-up's clean-up
// on folder and printing the names it removed.
const char* const RemoveLeftoversOption = "--remove-leftovers";
// Works together with main, which sees the option, cleans the folder and prints one name per line.
// If the child has not ended within 10 seconds it is killed and a marker text comes back in place
// of names, so a comparison with an expected list fails instead of passing on an empty answer.
QStringList CleanUpInAnotherProcess(const QString& folder) {
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(RemoveLeftoversOption), folder});
    if (!other.waitForFinished(10000)) {
        other.kill();
        other.waitForFinished();
        return {QStringLiteral("<the clean-up did not end>")};
    }
    return QString::fromUtf8(other.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// Holds the tests for back-up, compaction and restore. Before each test init builds a new shop
// database and post-code file in a folder named after the test function and clears the step and
// compact hooks. Tests then drive the DbMaintenance functions, steering them from within through
// those hooks, and judge the outcome by file digests, row counts and folder listings. The
// temporary folder is shared by the whole run, so a test that makes its own subfolder empties it
// first.
class TestMaintenance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the live database for the current test, set anew by init.
    QString m_db;
    QString m_postCodes;

private slots:
    // Qt Test calls this before each test function and before each data row. Rows of one function
    // share a folder name, so the folder is removed first or a row would find the files of the row
    // before it.
    void init() {
        QVERIFY(m_dir.isValid());
        const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()));
        QDir(folder).removeRecursively();
        m_db = CreateFixtureDatabase(folder);
        m_postCodes = CreatePostCodeFixture(folder, 20);
        // The hooks outlive the test that set them, and some capture that test's local variables
        // by reference. Clearing them here keeps a later back-up or compaction from calling into a
        // function that has ended.
        SetBackupStepHook({});
        SetCompactHook({});
    }

    void backupIsConsistentWhileAnotherConnectionWrites() {
        // About 6 MB, so the copy needs enough steps for the writer to commit in between.
        AddBulk(m_db, 1500);
        Connection writer;
        writer.Open(m_db);
        writer.Execute(QStringLiteral("CREATE TABLE pairs (a INTEGER, b INTEGER)"));
        int written = 0;
        // Between steps another computer commits whole transactions of two rows each.
        SetBackupStepHook([&](int step) {
            // Commits at every third step and stops after 20 transactions. The limit lets the
            // source come to rest, so the copy can finish even if a commit makes it start over.
            // Each transaction adds the pair (n, 1) and (n, 2).
            if (step % 3 == 0 && written < 20) {
                Transaction t(writer);
                writer.Execute(QStringLiteral("INSERT INTO pairs VALUES (?, 1)"), {written});
                writer.Execute(QStringLiteral("INSERT INTO pairs VALUES (?, 2)"), {written});
                t.Commit();
                ++written;
            }
            // Zero tells the back-up to carry on; the failure tests return an SQLite error code
            // from the same hook.
            return 0;
        });
        const QString target = QFileInfo(m_db).absolutePath() + QStringLiteral("/copy.mdb");
        const Outcome out = BackupDatabase(m_db, target, m_postCodes);
        QVERIFY2(out.Ok(), qPrintable(out.description));
        // Guards against an empty proof: if the hook never wrote, the even count below would hold
        // for no reason.
        QVERIFY(written > 0);
        QCOMPARE(IntegrityOf(target), QStringLiteral("ok"));
        // Every transaction is in the copy whole or not at all.
        QCOMPARE(Count(target, QStringLiteral("SELECT count(*) FROM pairs")) % 2, 0);
        QCOMPARE(Count(target, QStringLiteral("SELECT count(*) FROM bulk")), 1500);
        QCOMPARE(Count(target, QStringLiteral("SELECT count(*) FROM tbl_SM_User")),
                 Count(m_db, QStringLiteral("SELECT count(*) FROM tbl_SM_User")));
        // While it is being written the copy has the target's name with a dot in front and ".part"
        // behind; after success only the final name may be left.
        QVERIFY(!QFile::exists(QFileInfo(target).absolutePath() + QStringLiteral("/.copy.mdb.part")));
    }

    void failedBackupLeavesNoFileAndKeepsTheOldTarget_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("under a regular file") << QStringLiteral("file");
        QTest::newRow("full disk mid-copy, no old target") << QStringLiteral("inject");
        QTest::newRow("full disk mid-copy, old target kept") << QStringLiteral("inject-existing");
        QTest::newRow("onto the database itself") << QStringLiteral("self");
        QTest::newRow("onto the post-code file") << QStringLiteral("postcode");
    }
    void failedBackupLeavesNoFileAndKeepsTheOldTarget() {
        QFETCH(QString, kind);
        // Large enough for the copy to reach the second step, where the injected failure waits.
        AddBulk(m_db, 600);
        const QString folder = QFileInfo(m_db).absolutePath();
        QString target = folder + QStringLiteral("/copy.mdb");
        const QByteArray before = Md5(m_db);
        // plain.txt is a regular file, so a path that goes through it as if it were a folder can't
        // be created.
        if (kind == QStringLiteral("file")) {
            QFile f(folder + QStringLiteral("/plain.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            f.close();
            target = folder + QStringLiteral("/plain.txt/copy.mdb");
        } else if (kind.startsWith(QStringLiteral("inject"))) {
            // Fails at step 2, when part of the copy has already been written, so there is an
            // unfinished file to clear away. Other steps return 0 and go on.
            SetBackupStepHook([](int step) { return step == 2 ? SQLITE_FULL : 0; });
            if (kind == QStringLiteral("inject-existing")) {
                // The old target is plain text, not a database: what counts is that its bytes
                // survive a failed back-up.
                QFile f(target);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("old back-up");
                f.close();
            }
        } else if (kind == QStringLiteral("self")) {
            target = m_db;
        } else {
            target = m_postCodes;
        }
        // Where the target does not exist this is an empty array, and the same comparison after
        // the call then proves that no file was created under that name, not even an empty one.
        // For the rows aimed at the database or the post-code file it proves that those were not
        // overwritten.
        const QByteArray targetBefore = Md5(target);
        const Outcome out = BackupDatabase(m_db, target, m_postCodes);
        QVERIFY(!out.Ok());
        QVERIFY(out.code != 0);
        QCOMPARE(Md5(m_db), before);
        QCOMPARE(Md5(target), targetBefore);
        // The part file's name starts with a dot, so without QDir::Hidden this list would be empty
        // whatever was left.
        const QStringList left =
            QDir(folder).entryList(QStringList{QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u',')));
    }

    void compactShrinksAndKeepsEveryRow() {
        // 800 rows of 4000 bytes are about 3.2 MB, and the delete below keeps ids 1 to 100, about
        // 0.4 MB. SQLite puts the emptied pages on its free list and the file keeps its length,
        // which gives the compaction something to win back: the result has to be under half the
        // old size.
        AddBulk(m_db, 800);
        {
            // The inner scope closes this connection before the compaction starts, so the test
            // itself does not hold the file.
            Connection c;
            c.Open(m_db);
            c.Execute(QStringLiteral("DELETE FROM bulk WHERE id > 100"));
        }
        const qint64 users = Count(m_db, QStringLiteral("SELECT count(*) FROM tbl_SM_User"));
        const QString copy = QFileInfo(m_db).absolutePath() + QStringLiteral("/RepairedDB.mdb");
        // A stale copy of an earlier run is replaced, never taken for this run's check.
        QFile stale(copy);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        stale.close();
        const CompactOutcome out = CompactDatabase(m_db, copy);
        QVERIFY2(out.result.Ok(), qPrintable(out.result.description));
        QCOMPARE(out.cause, Cause::None);
        QVERIFY(out.sizeAfter < out.sizeBefore / 2);
        QCOMPARE(Count(m_db, QStringLiteral("SELECT count(*) FROM bulk")), 100);
        QCOMPARE(Count(m_db, QStringLiteral("SELECT count(*) FROM tbl_SM_User")), users);
        QCOMPARE(IntegrityOf(m_db), QStringLiteral("ok"));
        // The check copy serves the run only and must be gone after success as well as after
        // failure.
        QVERIFY(!QFile::exists(copy));
    }

    void damagedDatabaseIsLeftUnchanged() {
        AddBulk(m_db, 50);
        // Overwrite the middle of a table page of the bulk table.
        {
            QFile f(m_db);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The 50 bulk rows were added last and take about 200,000 bytes, so a point 40,960
            // bytes before the end lies among them. Overwriting 3000 bytes in place leaves the
            // file's length as it was. The scope closes the file, and so flushes it, before the
            // digest is taken.
            const qint64 size = f.size();
            f.seek(size - 4096 * 10);
            f.write(QByteArray(3000, '\x5a'));
        }
        const QByteArray before = Md5(m_db);
        const QString copy = QFileInfo(m_db).absolutePath() + QStringLiteral("/RepairedDB.mdb");
        const CompactOutcome out = CompactDatabase(m_db, copy);
        QVERIFY(!out.result.Ok());
        // The file itself is at fault here, so the cause is Damaged. The injected SQLITE_CORRUPT
        // in failedInPlaceCompactionKeepsTheFile, on a sound file, must give Other.
        QCOMPARE(out.cause, Cause::Damaged);
        QCOMPARE(Md5(m_db), before);
        QVERIFY(!QFile::exists(copy));
    }

    // A sound file whose compaction fails is never called damaged, whatever stopped it.
    void failedInPlaceCompactionKeepsTheFile_data() {
        // The first column is the SQLite code the hook returns, the second the cause the caller
        // must be given for it.
        QTest::addColumn<int>("code");
        QTest::addColumn<Cause>("cause");
        QTest::newRow("disk full") << SQLITE_FULL << Cause::DiskFull;
        QTest::newRow("held by another computer") << SQLITE_BUSY << Cause::InUse;
        QTest::newRow("write error") << SQLITE_IOERR << Cause::Other;
        // The code alone must not decide: SQLITE_CORRUPT on a file that is sound is reported as
        // Other, so a shop is not told that its data is damaged when it is not.
        QTest::newRow("read as malformed, yet sound") << SQLITE_CORRUPT << Cause::Other;
    }
    void failedInPlaceCompactionKeepsTheFile() {
        QFETCH(int, code);
        QFETCH(Cause, cause);
        AddBulk(m_db, 100);
        const QByteArray before = Md5(m_db);
        // The hook's return value takes the place of an SQLite result, which lets one sound file
        // play out each failure. The code must also come back unchanged in the outcome, as checked
        // below.
        SetCompactHook([code] { return code; });
        const QString copy = QFileInfo(m_db).absolutePath() + QStringLiteral("/R.mdb");
        const CompactOutcome out = CompactDatabase(m_db, copy);
        QVERIFY(!out.result.Ok());
        QCOMPARE(out.result.code, code);
        QCOMPARE(out.cause, cause);
        QCOMPARE(Md5(m_db), before);
        QVERIFY(!QFile::exists(copy));
    }

    void compactionOnAFullDiskSaysSoAndKeepsTheFile() {
        const QString disk = m_dir.filePath(QStringLiteral("small-disk"));
        QVERIFY(QDir().mkpath(disk));
        // A 16 MB tmpfs gives a disk that really fills up, so SQLITE_FULL comes from the system
        // and not from a hook. A non-zero exit from mount skips the test.
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=16m"), QStringLiteral("tmpfs"), disk}) != 0)
            QSKIP("no small disk can be mounted here (mounting needs root)");
        // Runs on each way out from here, a failed check included, since those return early. The
        // lazy option -l detaches the disk even if something on it is still open.
        const auto unmount = qScopeGuard([&] {
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), disk});
        });
        // The database lies on the small disk itself, in place of the one init made, so that the
        // copy beside it runs out of room.
        const QString db = CreateFixtureDatabase(disk);
        AddBulk(db, 500);
        const qint64 size = QFileInfo(db).size();
        // Leaves less free space than the database takes, so its copy cannot be written.
        const QString filler = disk + QStringLiteral("/filler.bin");
        {
            QFile f(filler);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray block(64 * 1024, '\x01');
            // Writes 64 KiB blocks until no more than half the database's size is free: with a
            // database of 2,000,000 bytes it stops at 1,000,000 or less. Flushing after each block
            // hands it to the file system, so the next reading of the free space counts it. A
            // short write ends the loop too.
            while (QStorageInfo(disk).bytesAvailable() > size / 2 && f.write(block) == block.size())
                f.flush();
        }
        // Confirms the condition the test rests on before compacting; with more room than this the
        // copy could succeed.
        QVERIFY(QStorageInfo(disk).bytesAvailable() < size);
        const QByteArray before = Md5(db);
        const QString copy = disk + QStringLiteral("/RepairedDB.mdb");
        const CompactOutcome out = CompactDatabase(db, copy);
        QVERIFY(!out.result.Ok());
        QCOMPARE(out.result.code, SQLITE_FULL);
        QCOMPARE(out.cause, Cause::DiskFull);
        QCOMPARE(Md5(db), before);
        QVERIFY(!QFile::exists(copy));
        QCOMPARE(IntegrityOf(db), QStringLiteral("ok"));

        // Once there is room again the same file compacts.
        QVERIFY(QFile::remove(filler));
        const CompactOutcome again = CompactDatabase(db, copy);
        QVERIFY2(again.result.Ok(), qPrintable(again.result.description));
        QCOMPARE(Count(db, QStringLiteral("SELECT count(*) FROM bulk")), 500);
    }

    void compactionOfAFileHeldElsewhereSaysSo() {
        AddBulk(m_db, 50);
        // The digest is taken before the lock is held and again after its release, so neither
        // reading of the file meets the lock.
        const QByteArray before = Md5(m_db);
        LockHolder other(m_db);
        // Without a lock in place the test would prove nothing, so it is skipped with the holder's
        // own reason.
        if (!other.Holding())
            QSKIP(qPrintable(other.Problem()));
        const QString copy = QFileInfo(m_db).absolutePath() + QStringLiteral("/RepairedDB.mdb");
        const CompactOutcome out = CompactDatabase(m_db, copy);
        QVERIFY(!out.result.Ok());
        QCOMPARE(out.result.code, SQLITE_BUSY);
        QCOMPARE(out.cause, Cause::InUse);
        QVERIFY(!QFile::exists(copy));
        other.Release();
        QCOMPARE(Md5(m_db), before);
    }

    // What a kill half-way left goes at the next run into that folder; the shop's own files, and
    // a copy another process is writing at this moment, stay.
    void leftoversOfAKilledRunGoAtTheNextRun_data() {
        QTest::addColumn<bool>("compaction");
        QTest::newRow("back-up") << false;
        QTest::newRow("compaction") << true;
    }
    void leftoversOfAKilledRunGoAtTheNextRun() {
        QFETCH(bool, compaction);
        // The folder name differs between the two rows, so neither sees the other's files.
        const QString folder = m_dir.filePath(QStringLiteral("leftovers-%1").arg(compaction));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        // Names a stopped run can leave: a part file, its rollback journal, one with the extension
        // in capitals, and the journal of a copy made before a restore.
        const QStringList killed = {QStringLiteral(".Velmora_25691226_1805.mdb.part"),
                                    QStringLiteral(".Velmora_25691226_1805.mdb.part-journal"),
                                    QStringLiteral(".Velmora_25691225_0900.MDB.part"),
                                    QStringLiteral(".Velmora_PreRestore_25691224_101010.mdb.part-journal")};
        // The compaction's check copy and its journal. Only a compaction that uses this name
        // clears them; a back-up into the same folder leaves them, which is why the back-up row
        // adds them to its expected list.
        const QStringList checkCopy = {QStringLiteral("RepairedDB.mdb"),
                                       QStringLiteral("RepairedDB.mdb-journal")};
        // Near misses that must stay: a finished back-up, a part name without the leading dot, an
        // ending that only begins like ".part", and a check copy's name with more behind it.
        const QStringList shops = {QStringLiteral("Velmora_25691226_1805.mdb"),
                                   QStringLiteral("notes.mdb.part"), QStringLiteral(".Velmora.mdb.partial"),
                                   QStringLiteral("RepairedDB.mdb.bak")};
        for (const QString& name : killed + checkCopy + shops)
            WriteFile(folder + u'/' + name, QByteArray(5000, 'j'));
        // Named just like a leftover, so only the lock held on it can tell it from one. It has to
        // be a real database, because the holder runs SQL on it; hence the copy of seed.mdb.
        const QString writing = folder + QStringLiteral("/.Velmora_25691226_1810.mdb.part");
        QVERIFY(BackupDatabase(m_db, folder + QStringLiteral("/seed.mdb")).Ok());
        QVERIFY(QFile::copy(folder + QStringLiteral("/seed.mdb"), writing));
        // BEGIN alone takes no lock in SQLite; the SELECT takes a shared one, which then lasts as
        // long as the transaction is open.
        LockHolder other(writing, QStringLiteral("BEGIN; SELECT count(*) FROM sqlite_master"));
        if (!other.Holding())
            QSKIP(qPrintable(other.Problem()));

        QStringList expected = shops + QStringList{QStringLiteral("seed.mdb"), QFileInfo(writing).fileName()};
        if (compaction) {
            // The copy gets the same name as the stale RepairedDB.mdb, so the run has to replace
            // that file and then remove its own; neither it nor the journal is in the expected
            // list.
            const CompactOutcome out = CompactDatabase(m_db, folder + QStringLiteral("/RepairedDB.mdb"));
            QVERIFY2(out.result.Ok(), qPrintable(out.result.description));
        } else {
            QVERIFY(BackupDatabase(m_db, folder + QStringLiteral("/Velmora_25691226_1830.mdb"), m_postCodes)
                        .Ok());
            expected << QStringLiteral("Velmora_25691226_1830.mdb") << checkCopy;
        }
        expected.sort();
        QCOMPARE(FilesIn(folder), expected);
    }

    // A folder a user chose may hold anything under a name the clean-up looks for: only the
    // regular leftover goes, at once, and nothing else is opened, followed or removed.
    void cleanUpTakesOnlyRegularFilesAndNeverWaits() {
        const QString folder = m_dir.filePath(QStringLiteral("odd-names"));
        const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
        for (const QString& f : {folder, elsewhere}) {
            QDir(f).removeRecursively();
            QVERIFY(QDir().mkpath(f));
        }
        const QStringList leftovers = {QStringLiteral(".Velmora_25691226_1805.mdb.part"),
                                       QStringLiteral(".Velmora_25691226_1805.mdb.part-journal")};
        for (const QString& name : leftovers)
            WriteFile(folder + u'/' + name, QByteArray(5000, 'j'));
        // A regular file under a name the clean-up looks for, but in another folder. If the
        // clean-up followed the link made below, this file would be lost; its size is checked at
        // the end.
        const QString linkedFile = elsewhere + QStringLiteral("/.Velmora_25691201_0800.mdb.part");
        WriteFile(linkedFile, QByteArray(5000, 'k'));

        // Gives the full path in the file system's encoding, as the POSIX calls need it. The
        // returned bytes last until the end of the statement that uses them, so constData() may be
        // passed straight on.
        auto at = [&](const char* name) { return QFile::encodeName(folder + u'/' + QLatin1String(name)); };
        QStringList odd;
        // Opening a pipe for reading waits until someone opens it for writing, and nobody does
        // here. A clean-up that opened this name in the ordinary way would hang.
        QVERIFY(::mkfifo(at(".stream.mdb.part").constData(), 0600) == 0);
        QVERIFY(::mkfifo(at(".pipe.mdb.part-journal").constData(), 0600) == 0);
        odd << QStringLiteral(".stream.mdb.part") << QStringLiteral(".pipe.mdb.part-journal");
        const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(sock >= 0);
        const auto closeSocket = qScopeGuard([sock] { ::close(sock); });
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = at(".socket.mdb.part");
        // A socket path has a small fixed room in sun_path. Strictly less leaves space for the
        // closing zero, which memcpy does not copy but the zero-initialised structure already
        // holds.
        QVERIFY(size_t(socketPath.size()) < sizeof(address.sun_path));
        std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
        QVERIFY(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);
        QVERIFY(::listen(sock, 1) == 0);
        odd << QStringLiteral(".socket.mdb.part");
        // Three kinds of link: to a regular file, to a device that can be read without end, and to
        // nothing. In each case the link itself must stay.
        QVERIFY(::symlink(QFile::encodeName(linkedFile).constData(), at(".link.mdb.part").constData()) == 0);
        QVERIFY(::symlink("/dev/zero", at(".zero.mdb.part").constData()) == 0);
        QVERIFY(::symlink("/no/such/file", at(".gone.mdb.part-journal").constData()) == 0);
        odd << QStringLiteral(".link.mdb.part") << QStringLiteral(".zero.mdb.part")
            << QStringLiteral(".gone.mdb.part-journal");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/.folder.mdb.part")));
        odd << QStringLiteral(".folder.mdb.part");
        // A device node itself can only be made with the right to (as root); a link to one is above.
        if (::mknod(at(".null.mdb.part").constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
            odd << QStringLiteral(".null.mdb.part");

        // Runs in a thread of its own so the test can stop waiting after 5 seconds. The pattern
        // names part files only, yet the expected result holds the journal too: a part file's
        // journal goes with it.
        auto cleanUp = std::async(std::launch::async,
                                  [&] { return RemoveLeftoverFiles(folder, {QStringLiteral(".*.mdb.part")}); });
        if (cleanUp.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Free the clean-up blocked on the pipe before failing, so the test can end.
            const int w = ::open(at(".stream.mdb.part").constData(), O_WRONLY | O_NONBLOCK);
            cleanUp.wait();
            if (w >= 0)
                ::close(w);
            QFAIL("the clean-up waited on a name it found");
        }
        QStringList removed = cleanUp.get();
        // The order of removal is not promised, so the names are sorted; leftovers is already
        // written in sorted order.
        removed.sort();
        QCOMPARE(removed, leftovers);
        // Uses NamePresent because the dangling link would count as missing to a check that
        // follows links.
        for (const QString& name : odd)
            QVERIFY2(NamePresent(folder + u'/' + name), qPrintable(name));
        QCOMPARE(QFileInfo(linkedFile).size(), 5000);
    }

    // The moment between the last copy step and the rename: another copy of the program that
    // starts then and cleans up the back-up folder leaves the finished copy alone.
    void backupWholeButNotYetRenamedOutlivesAnotherCleanUp() {
        AddBulk(m_db, 300);
        const QString folder = m_dir.filePath(QStringLiteral("usb-stick"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/Velmora_25691227_1000.mdb");
        bool partThere = false;
        QStringList removedByOther;
        // Called from inside BackupDatabase, when the copy is complete but still has its part
        // name. The findings go into variables and are checked after the call, because a failed
        // QVERIFY in the lambda would leave only the lambda.
        SetBackupRenameHook([&] {
            partThere = QFile::exists(PartFileBeside(target));
            removedByOther = CleanUpInAnotherProcess(folder);
        });
        // init resets the step and compact hooks but not this one, and the lambda refers to this
        // function's locals, so it must be taken off on each way out.
        const auto unhook = qScopeGuard([] { SetBackupRenameHook({}); });
        const Outcome out = BackupDatabase(m_db, target, m_postCodes);
        QVERIFY2(out.Ok(), qPrintable(out.description));
        QVERIFY(partThere);
        QCOMPARE(removedByOther, QStringList());
        QCOMPARE(IntegrityOf(target), QStringLiteral("ok"));
        QCOMPARE(Count(target, QStringLiteral("SELECT count(*) FROM bulk")), 300);
        QCOMPARE(FilesIn(folder), QStringList{QFileInfo(target).fileName()});
        // Once renamed the mark is gone with the copy's name: a killed copy's file would go.
        WriteFile(PartFileBeside(target), QByteArray(100, 'x'));
        // The same clean-up now does remove a file of that name, since nobody is writing it. This
        // gives the empty list above its meaning: the other process did look in this folder and
        // did know the name.
        QCOMPARE(CleanUpInAnotherProcess(folder), QStringList{QFileInfo(PartFileBeside(target)).fileName()});
    }

    // What a restore takes: this program's database (an older version's included, and one with
    // more than the program reads), restored whole; anything else is refused before a byte of
    // the live file changes, with what it lacks named.
    void restoreTakesOnlyThisProgramsDatabase_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("accepted");
        // Text the refusal must contain, such as the missing table or "table.column". Rows that
        // name nothing check only that the source is refused.
        QTest::addColumn<QString>("named");
        QTest::newRow("a back-up") << QStringLiteral("backup") << true << QString();
        QTest::newRow("previous version's back-up") << QStringLiteral("older") << true << QString();
        QTest::newRow("extra table and column") << QStringLiteral("extra") << true << QString();
        QTest::newRow("users and settings only")
            << QStringLiteral("usersonly") << false << QStringLiteral("tbl_SM_UserLog");
        QTest::newRow("another program's file")
            << QStringLiteral("foreign") << false << QStringLiteral("tbl_SM_User");
        QTest::newRow("a column missing")
            << QStringLiteral("nocolumn") << false << QStringLiteral("tbl_SM_User.CompleteName");
        QTest::newRow("truncated copy") << QStringLiteral("truncated") << false << QString();
        QTest::newRow("empty file") << QStringLiteral("empty") << false << QStringLiteral("empty");
        QTest::newRow("random bytes") << QStringLiteral("random") << false << QString();
        QTest::newRow("post-code file") << QStringLiteral("postcode") << false << QString();
        QTest::newRow("the live file") << QStringLiteral("live") << false << QString();
        QTest::newRow("missing file") << QStringLiteral("missing") << false << QString();
        QTest::newRow("database without users") << QStringLiteral("nousers") << false << QString();
    }
    void restoreTakesOnlyThisProgramsDatabase() {
        QFETCH(QString, kind);
        QFETCH(bool, accepted);
        QFETCH(QString, named);
        AddBulk(m_db, 100);
        const QString folder = QFileInfo(m_db).absolutePath();
        QString source = folder + QStringLiteral("/chosen.mdb");
        // Makes a valid back-up of the live database, then adds a marker table the live file
        // lacks. Without it a restore that did nothing could still match the source. The
        // connection closes when the lambda returns, before the digests are taken.
        auto backupThen = [&](const QStringList& statements) {
            QVERIFY(BackupDatabase(m_db, source).Ok());
            Connection c;
            c.Open(source);
            c.Execute(QStringLiteral("CREATE TABLE marker (v TEXT)"));
            c.Execute(QStringLiteral("INSERT INTO marker VALUES ('chosen')"));
            for (const QString& sql : statements)
                c.Execute(sql);
        };
        if (kind == QStringLiteral("backup")) {
            backupThen({});
        } else if (kind == QStringLiteral("older")) {
            // An older file lacks these four settings columns. The check must accept that, whereas
            // a missing CompleteName in tbl_SM_User is refused in the "nocolumn" row.
            backupThen({QStringLiteral("ALTER TABLE tbl_SM_System DROP COLUMN PrintSize"),
                        QStringLiteral("ALTER TABLE tbl_SM_System DROP COLUMN TaxType"),
                        QStringLiteral("ALTER TABLE tbl_SM_System DROP COLUMN AutoPrintBill"),
                        QStringLiteral("ALTER TABLE tbl_SM_System DROP COLUMN ProvinceFK")});
        } else if (kind == QStringLiteral("extra")) {
            backupThen({QStringLiteral("CREATE TABLE tbl_XX_Notes (PK INTEGER PRIMARY KEY, Note TEXT)"),
                        QStringLiteral("ALTER TABLE tbl_SV_Payment ADD COLUMN Remark TEXT")});
        } else if (kind == QStringLiteral("usersonly")) {
            Connection c;
            // Create mode is needed because no file exists at this path yet; the other branches
            // that edit the source work on a finished back-up.
            c.Open(source, Connection::OpenMode::Create);
            c.Execute(QStringLiteral("CREATE TABLE tbl_SM_User (PK INTEGER PRIMARY KEY, UserID TEXT, Password TEXT)"));
            c.Execute(QStringLiteral("INSERT INTO tbl_SM_User VALUES (1, 'admin', 'x')"));
            c.Execute(QStringLiteral("CREATE TABLE tbl_SM_System (SetupID INTEGER PRIMARY KEY)"));
        } else if (kind == QStringLiteral("foreign")) {
            Connection c;
            c.Open(source, Connection::OpenMode::Create);
            c.Execute(QStringLiteral("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)"));
            c.Execute(QStringLiteral("INSERT INTO customers VALUES (1, 'x')"));
        } else if (kind == QStringLiteral("nocolumn")) {
            backupThen({QStringLiteral("ALTER TABLE tbl_SM_User DROP COLUMN CompleteName")});
        } else if (kind == QStringLiteral("truncated")) {
            QVERIFY(BackupDatabase(m_db, source).Ok());
            QFile f(source);
            // The first half stays as it was, so the file still begins like a proper database and
            // only its missing pages give it away.
            QVERIFY(f.resize(f.size() / 2));
        } else if (kind == QStringLiteral("empty")) {
            WriteFile(source, {});
        } else if (kind == QStringLiteral("random")) {
            QByteArray junk;
            // A fixed formula gives the same bytes in each run, so a failure can be repeated: i =
            // 0 gives 0 and i = 1 gives 7919 & 0xff = 239. The largest product, 8191 * 7919, still
            // fits an int.
            for (int i = 0; i < 8192; ++i)
                junk.append(char((i * 7919) & 0xff));
            WriteFile(source, junk);
        } else if (kind == QStringLiteral("postcode")) {
            source = m_postCodes;
        } else if (kind == QStringLiteral("live")) {
            source = m_db;
        } else if (kind == QStringLiteral("nousers")) {
            backupThen({QStringLiteral("DELETE FROM tbl_SM_User")});
        }
        // The "missing" row has no branch above, so its source does not exist and the digest is
        // empty. The comparison after the check then also shows that looking at a missing file did
        // not create it.
        const QByteArray sourceBefore = Md5(source);
        const QByteArray before = Md5(m_db);
        // The check comes before the restore and must leave both files as they are, whether it
        // accepts or refuses.
        const Outcome check = CheckRestoreSource(source, m_db, m_postCodes);
        QCOMPARE(Md5(source), sourceBefore);
        if (!accepted) {
            QVERIFY(!check.Ok());
            QVERIFY2(check.description.contains(named), qPrintable(check.description));
            QCOMPARE(Md5(m_db), before);
            return;
        }
        QVERIFY2(check.Ok(), qPrintable(check.description));
        // Taken before the restore, so the comparison is with what the user chose. For the older
        // back-up it also means the restore brings back the rows with the columns they had; it
        // adds none.
        const QStringList wanted = Dump(source);
        const Outcome out = RestoreDatabase(source, m_db);
        QVERIFY2(out.Ok(), qPrintable(out.description));
        QCOMPARE(Dump(m_db), wanted);
        QCOMPARE(IntegrityOf(m_db), QStringLiteral("ok"));
    }

    void restoreWritesTheBackupInPlace() {
        const QString folder = QFileInfo(m_db).absolutePath();
        const QString backup = folder + QStringLiteral("/backup.mdb");
        {
            // The marker goes from 'old', which is backed up, to 'new' in the live file, and must
            // read 'old' again after the restore. Each connection closes at the end of its scope,
            // before the next whole-file operation.
            Connection c;
            c.Open(m_db);
            c.Execute(QStringLiteral("CREATE TABLE marker (v TEXT)"));
            c.Execute(QStringLiteral("INSERT INTO marker VALUES ('old')"));
        }
        QVERIFY(BackupDatabase(m_db, backup).Ok());
        {
            Connection c;
            c.Open(m_db);
            c.Execute(QStringLiteral("UPDATE marker SET v = 'new'"));
        }
        QVERIFY(CheckRestoreSource(backup, m_db, m_postCodes).Ok());
        const Outcome out = RestoreDatabase(backup, m_db);
        QVERIFY2(out.Ok(), qPrintable(out.description));
        Connection c;
        c.Open(m_db);
        QCOMPARE(c.Scalar(QStringLiteral("SELECT v FROM marker")).toString(), QStringLiteral("old"));
        // The restored file must use SQLite's rollback journal, which is deleted after each
        // transaction, whatever mode was in use during the copying.
        QCOMPARE(c.Scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    }

    void logLineHasItsFieldsAndOneLineEnd() {
        // The target path holds a line break on purpose: the line must still split into eight
        // tab-separated fields with a single line end. Outcome carries the code 14 and its text,
        // which come out as the last two fields.
        const QString line =
            LogLine(QStringLiteral("admin"), QStringLiteral("Backup"), QStringLiteral("/a/Velmora.mdb"),
                    QStringLiteral("/b/x\ny.mdb"), Outcome{14, QStringLiteral("unable to open")});
        QVERIFY(line.endsWith(QStringLiteral("\r\n")));
        QCOMPARE(line.count(QStringLiteral("\r\n")), 1);
        // Cuts off the two characters of the line end first, or they would cling to the last
        // field.
        const QStringList fields = line.chopped(2).split(u'\t');
        QCOMPARE(fields.size(), 8);
        QCOMPARE(fields.at(2), QStringLiteral("admin"));
        QCOMPARE(fields.at(3), QStringLiteral("Backup"));
        QCOMPARE(fields.at(6), QStringLiteral("14"));
        QCOMPARE(fields.at(7), QStringLiteral("unable to open"));
        const QString log = m_dir.filePath(QStringLiteral("Logging.txt"));
        // Writing the same line twice must leave two line ends in the file, which shows that the
        // second call adds to the log and does not replace it.
        QVERIFY(AppendLog(log, line));
        QVERIFY(AppendLog(log, line));
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().count("\r\n"), 2);
        // The folder does not exist, so the call has to report failure through its return value.
        QVERIFY(!AppendLog(m_dir.filePath(QStringLiteral("no/such/folder/Logging.txt")), line));
    }
};

int main(int argc, char* argv[]) {
    // Has to exist before either path below: the tests start child processes and ask for the
    // program's own file path.
    QCoreApplication app(argc, argv);
    // The child mode used by CleanUpInAnotherProcess. It is tested before Qt Test reads the
    // arguments, and returns without running a test, so a child does not start the whole suite
    // again.
    if (argc == 3 && qstrcmp(argv[1], RemoveLeftoversOption) == 0) {
        const QStringList removed =
            RemoveLeftoverFiles(QString::fromLocal8Bit(argv[2]), {PartFilesLike(QStringLiteral("x.mdb"))});
        // One name per line in UTF-8, with nothing else on standard output, because the parent
        // splits the text at line breaks and takes each piece as a removed name.
        std::fputs(removed.join(u'\n').toUtf8().constData(), stdout);
        return 0;
    }
    TestMaintenance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_maintenance.moc"
