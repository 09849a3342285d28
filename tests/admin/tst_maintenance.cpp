// Back-up, compaction and restore on real database files: every copy whole or absent, the shop's
// file never left half-written.

#include "FixtureDb.h"
#include "LockHolder.h"
#include "admin/DatabaseMaintenance.h"
#include "platform/db/Connection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace DbMaintenance;
using Cause = CompactOutcome::Cause;
Q_DECLARE_METATYPE(Cause)

namespace {

QByteArray Md5(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
}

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
    Connection c;
    c.Open(path);
    Transaction t(c);
    c.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS bulk (id INTEGER PRIMARY KEY, pad BLOB)"));
    for (int i = 0; i < rows; ++i)
        c.Execute(QStringLiteral("INSERT INTO bulk (pad) VALUES (randomblob(4000))"));
    t.Commit();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList FilesIn(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

} // namespace

class TestMaintenance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;
    QString m_postCodes;

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()));
        QDir(folder).removeRecursively();
        m_db = CreateFixtureDatabase(folder);
        m_postCodes = CreatePostCodeFixture(folder, 20);
        SetBackupStepHook({});
        SetCompactHook({});
    }

    void backupIsConsistentWhileAnotherConnectionWrites() {
        AddBulk(m_db, 1500);
        Connection writer;
        writer.Open(m_db);
        writer.Execute(QStringLiteral("CREATE TABLE pairs (a INTEGER, b INTEGER)"));
        int written = 0;
        // Between steps another computer commits whole transactions of two rows each.
        SetBackupStepHook([&](int step) {
            if (step % 3 == 0 && written < 20) {
                Transaction t(writer);
                writer.Execute(QStringLiteral("INSERT INTO pairs VALUES (?, 1)"), {written});
                writer.Execute(QStringLiteral("INSERT INTO pairs VALUES (?, 2)"), {written});
                t.Commit();
                ++written;
            }
            return 0;
        });
        const QString target = QFileInfo(m_db).absolutePath() + QStringLiteral("/copy.mdb");
        const Outcome out = BackupDatabase(m_db, target, m_postCodes);
        QVERIFY2(out.Ok(), qPrintable(out.description));
        QVERIFY(written > 0);
        QCOMPARE(IntegrityOf(target), QStringLiteral("ok"));
        // Every transaction is in the copy whole or not at all.
        QCOMPARE(Count(target, QStringLiteral("SELECT count(*) FROM pairs")) % 2, 0);
        QCOMPARE(Count(target, QStringLiteral("SELECT count(*) FROM bulk")), 1500);
        QCOMPARE(Count(target, QStringLiteral("SELECT count(*) FROM tbl_SM_User")),
                 Count(m_db, QStringLiteral("SELECT count(*) FROM tbl_SM_User")));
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
        AddBulk(m_db, 600);
        const QString folder = QFileInfo(m_db).absolutePath();
        QString target = folder + QStringLiteral("/copy.mdb");
        const QByteArray before = Md5(m_db);
        if (kind == QStringLiteral("file")) {
            QFile f(folder + QStringLiteral("/plain.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            f.close();
            target = folder + QStringLiteral("/plain.txt/copy.mdb");
        } else if (kind.startsWith(QStringLiteral("inject"))) {
            SetBackupStepHook([](int step) { return step == 2 ? SQLITE_FULL : 0; });
            if (kind == QStringLiteral("inject-existing")) {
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
        const QByteArray targetBefore = Md5(target);
        const Outcome out = BackupDatabase(m_db, target, m_postCodes);
        QVERIFY(!out.Ok());
        QVERIFY(out.code != 0);
        QCOMPARE(Md5(m_db), before);
        QCOMPARE(Md5(target), targetBefore);
        const QStringList left =
            QDir(folder).entryList(QStringList{QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u',')));
    }

    void compactShrinksAndKeepsEveryRow() {
        AddBulk(m_db, 800);
        {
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
        QVERIFY(!QFile::exists(copy));
    }

    void damagedDatabaseIsLeftUnchanged() {
        AddBulk(m_db, 50);
        // Overwrite the middle of a table page of the bulk table.
        {
            QFile f(m_db);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 size = f.size();
            f.seek(size - 4096 * 10);
            f.write(QByteArray(3000, '\x5a'));
        }
        const QByteArray before = Md5(m_db);
        const QString copy = QFileInfo(m_db).absolutePath() + QStringLiteral("/RepairedDB.mdb");
        const CompactOutcome out = CompactDatabase(m_db, copy);
        QVERIFY(!out.result.Ok());
        QCOMPARE(out.cause, Cause::Damaged);
        QCOMPARE(Md5(m_db), before);
        QVERIFY(!QFile::exists(copy));
    }

    // A sound file whose compaction fails is never called damaged, whatever stopped it.
    void failedInPlaceCompactionKeepsTheFile_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<Cause>("cause");
        QTest::newRow("disk full") << SQLITE_FULL << Cause::DiskFull;
        QTest::newRow("held by another computer") << SQLITE_BUSY << Cause::InUse;
        QTest::newRow("write error") << SQLITE_IOERR << Cause::Other;
        QTest::newRow("read as malformed, yet sound") << SQLITE_CORRUPT << Cause::Other;
    }
    void failedInPlaceCompactionKeepsTheFile() {
        QFETCH(int, code);
        QFETCH(Cause, cause);
        AddBulk(m_db, 100);
        const QByteArray before = Md5(m_db);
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
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=16m"), QStringLiteral("tmpfs"), disk}) != 0)
            QSKIP("no small disk can be mounted here (mounting needs root)");
        const auto unmount = qScopeGuard([&] {
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), disk});
        });
        const QString db = CreateFixtureDatabase(disk);
        AddBulk(db, 500);
        const qint64 size = QFileInfo(db).size();
        // Leaves less free space than the database takes, so its copy cannot be written.
        const QString filler = disk + QStringLiteral("/filler.bin");
        {
            QFile f(filler);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray block(64 * 1024, '\x01');
            while (QStorageInfo(disk).bytesAvailable() > size / 2 && f.write(block) == block.size())
                f.flush();
        }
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
        const QByteArray before = Md5(m_db);
        LockHolder other(m_db);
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
        const QString folder = m_dir.filePath(QStringLiteral("leftovers-%1").arg(compaction));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QStringList killed = {QStringLiteral(".Velmora_25691226_1805.mdb.part"),
                                    QStringLiteral(".Velmora_25691226_1805.mdb.part-journal"),
                                    QStringLiteral(".Velmora_25691225_0900.MDB.part"),
                                    QStringLiteral(".Velmora_PreRestore_25691224_101010.mdb.part-journal")};
        const QStringList checkCopy = {QStringLiteral("RepairedDB.mdb"),
                                       QStringLiteral("RepairedDB.mdb-journal")};
        const QStringList shops = {QStringLiteral("Velmora_25691226_1805.mdb"),
                                   QStringLiteral("notes.mdb.part"), QStringLiteral(".Velmora.mdb.partial"),
                                   QStringLiteral("RepairedDB.mdb.bak")};
        for (const QString& name : killed + checkCopy + shops)
            WriteFile(folder + u'/' + name, QByteArray(5000, 'j'));
        const QString writing = folder + QStringLiteral("/.Velmora_25691226_1810.mdb.part");
        QVERIFY(BackupDatabase(m_db, folder + QStringLiteral("/seed.mdb")).Ok());
        QVERIFY(QFile::copy(folder + QStringLiteral("/seed.mdb"), writing));
        LockHolder other(writing, QStringLiteral("BEGIN; SELECT count(*) FROM sqlite_master"));
        if (!other.Holding())
            QSKIP(qPrintable(other.Problem()));

        QStringList expected = shops + QStringList{QStringLiteral("seed.mdb"), QFileInfo(writing).fileName()};
        if (compaction) {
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

    void restoreRefusesWhatIsNotABackup_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("random bytes") << QStringLiteral("random");
        QTest::newRow("truncated copy") << QStringLiteral("truncated");
        QTest::newRow("post-code file") << QStringLiteral("postcode");
        QTest::newRow("the live file") << QStringLiteral("live");
        QTest::newRow("missing file") << QStringLiteral("missing");
        QTest::newRow("database without users") << QStringLiteral("nousers");
    }
    void restoreRefusesWhatIsNotABackup() {
        QFETCH(QString, kind);
        AddBulk(m_db, 100);
        const QString folder = QFileInfo(m_db).absolutePath();
        QString source = folder + QStringLiteral("/chosen.mdb");
        if (kind == QStringLiteral("random")) {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray junk;
            for (int i = 0; i < 8192; ++i)
                junk.append(char((i * 7919) & 0xff));
            f.write(junk);
        } else if (kind == QStringLiteral("truncated")) {
            QVERIFY(BackupDatabase(m_db, source).Ok());
            QFile f(source);
            QVERIFY(f.resize(f.size() / 2));
        } else if (kind == QStringLiteral("postcode")) {
            source = m_postCodes;
        } else if (kind == QStringLiteral("live")) {
            source = m_db;
        } else if (kind == QStringLiteral("nousers")) {
            QVERIFY(BackupDatabase(m_db, source).Ok());
            Connection c;
            c.Open(source);
            c.Execute(QStringLiteral("DELETE FROM tbl_SM_User"));
        }
        const QByteArray sourceBefore = Md5(source);
        const QByteArray before = Md5(m_db);
        QVERIFY(!CheckRestoreSource(source, m_db, m_postCodes).Ok());
        QCOMPARE(Md5(m_db), before);
        QCOMPARE(Md5(source), sourceBefore);
    }

    void restoreWritesTheBackupInPlace() {
        const QString folder = QFileInfo(m_db).absolutePath();
        const QString backup = folder + QStringLiteral("/backup.mdb");
        {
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
        QCOMPARE(c.Scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    }

    void logLineHasItsFieldsAndOneLineEnd() {
        const QString line =
            LogLine(QStringLiteral("admin"), QStringLiteral("Backup"), QStringLiteral("/a/Velmora.mdb"),
                    QStringLiteral("/b/x\ny.mdb"), Outcome{14, QStringLiteral("unable to open")});
        QVERIFY(line.endsWith(QStringLiteral("\r\n")));
        QCOMPARE(line.count(QStringLiteral("\r\n")), 1);
        const QStringList fields = line.chopped(2).split(u'\t');
        QCOMPARE(fields.size(), 8);
        QCOMPARE(fields.at(2), QStringLiteral("admin"));
        QCOMPARE(fields.at(3), QStringLiteral("Backup"));
        QCOMPARE(fields.at(6), QStringLiteral("14"));
        QCOMPARE(fields.at(7), QStringLiteral("unable to open"));
        const QString log = m_dir.filePath(QStringLiteral("Logging.txt"));
        QVERIFY(AppendLog(log, line));
        QVERIFY(AppendLog(log, line));
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().count("\r\n"), 2);
        QVERIFY(!AppendLog(m_dir.filePath(QStringLiteral("no/such/folder/Logging.txt")), line));
    }
};

QTEST_GUILESS_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
