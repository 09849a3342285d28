/*
 * Tests the platform's system helpers: clock, registry store, shell, single-instance locks, cash
 * drawer and help. Each case works in a temporary folder of its own, which init makes and then
 * sets as the program folder and the home of the registry file. Cleanup points these away again
 * before deleting it. The tests use real files in that folder and check both the returned result
 * and what was recorded or left on disk.
 */
#include "platform/system/CashDrawer.h"
#include "platform/system/Clock.h"
#include "platform/system/Help.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RegistryStore.h"
#include "platform/system/Shell.h"
#include "platform/system/SingleInstance.h"

#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QFileInfo>
#include <QSysInfo>
#include <QTest>

// Qt Test runs each slot as a case, with init and cleanup around every one and around every data
// row. A slot ending in _data only supplies the rows for the slot of the same name.
class TestSystem : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void businessDateRunsWithTheClock_data();
    void businessDateRunsWithTheClock();
    void invalidBusinessDateDropsTheOffset();
    void registryStoreRoundTrip_data();
    void registryStoreRoundTrip();
    void registryStoreWritesOnlyTheRedirectedFile();
    void shellOpensExistingFilesOnly();
    void copyKeepsExistingTargetUnlessAsked();
    void secondLockFails();
    void databaseLockIsPerMachine();
    void deadCopysLockIsTakenOver();
    void drawerKickGoesToConfiguredDevice();
    void drawerWithoutDeviceSendsNothing_data();
    void drawerWithoutDeviceSendsNothing();
    void helpOpensIndexBesideProgram();

private:
    // Owned by the running case: created in init, deleted and set to null in cleanup, so it is
    // valid only between the two.
    QTemporaryDir* m_dir = nullptr;
    QString WriteFile(const QString& name, const QByteArray& content);
};

// Returns the path even if the file could not be opened, and does not create folders, so a
// subfolder in name must exist beforehand. An existing file is overwritten.
QString TestSystem::WriteFile(const QString& name, const QByteArray& content) {
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}

// The folder must exist first, since the registry file and the program folder are set to paths in
// it.
void TestSystem::init() {
    m_dir = new QTemporaryDir;
    RegistryStore::SetFile(m_dir->filePath(QStringLiteral("registry.ini")));
    SetProgramFolder(m_dir->path());
    Shell::SetTestMode(true);
    Shell::ClearOpened();
    Shell::ClearCopied();
    Clock::Reset();
}

// The drawer is reset here and not in init, so a recorder that captured a test's local variables
// does not outlast that test by more than this call.
void TestSystem::cleanup() {
    CashDrawer::ResetDevicePath();
    CashDrawer::SetRecorder({});
    // Store and program folder are released before the folder is deleted, so neither is left
    // naming a path that is gone.
    RegistryStore::SetFile({});
    SetProgramFolder({});
    delete m_dir;
    m_dir = nullptr;
}

// The offset is the chosen date minus the machine's date at log-in, and programLater is
// machineLater moved by that many days.
void TestSystem::businessDateRunsWithTheClock_data() {
    QTest::addColumn<QDateTime>("machineAtLogIn");
    QTest::addColumn<QDate>("chosen");
    QTest::addColumn<QDateTime>("machineLater");
    QTest::addColumn<QDateTime>("programLater");

    const QDateTime lateEvening(QDate(2026, 12, 26), QTime(23, 58));
    QTest::newRow("today chosen: no offset, past midnight")
        << lateEvening << lateEvening.date() << QDateTime(QDate(2026, 12, 27), QTime(0, 0, 1))
        << QDateTime(QDate(2026, 12, 27), QTime(0, 0, 1));
    QTest::newRow("today chosen: past new year")
        << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)) << QDate(2026, 12, 31)
        << QDateTime(QDate(2027, 1, 1), QTime(0, 0)) << QDateTime(QDate(2027, 1, 1), QTime(0, 0));
    // From the 26th to the 24th is -2 days, so 00:30 on the 27th reads as 00:30 on the 25th.
    QTest::newRow("a past day stays as many days behind")
        << lateEvening << QDate(2026, 12, 24) << QDateTime(QDate(2026, 12, 27), QTime(0, 30))
        << QDateTime(QDate(2026, 12, 25), QTime(0, 30));
    // The offset is +1, so one minute past midnight on 31 December is already 1 January 2027 for
    // the program.
    QTest::newRow("a day ahead crosses the year a day early")
        << QDateTime(QDate(2026, 12, 30), QTime(23, 58)) << QDate(2026, 12, 31)
        << QDateTime(QDate(2026, 12, 31), QTime(0, 1)) << QDateTime(QDate(2027, 1, 1), QTime(0, 1));
    QTest::newRow("behind across the machine's new year")
        << QDateTime(QDate(2026, 12, 31), QTime(23, 0)) << QDate(2026, 12, 30)
        << QDateTime(QDate(2027, 1, 1), QTime(0, 5)) << QDateTime(QDate(2026, 12, 31), QTime(0, 5));
    // 2028 is a leap year: from 1 March back to 28 February is -2 days, so 2 March reads as 29
    // February.
    QTest::newRow("offset counts calendar days, not month lengths")
        << QDateTime(QDate(2028, 3, 1), QTime(8, 0)) << QDate(2028, 2, 28)
        << QDateTime(QDate(2028, 3, 2), QTime(8, 0)) << QDateTime(QDate(2028, 2, 29), QTime(8, 0));
}

// Whatever the chosen day, the program's clock is the machine's moved by whole days: it keeps
// the machine's time of day and runs on with it past midnight and into a new year.
void TestSystem::businessDateRunsWithTheClock() {
    QFETCH(QDateTime, machineAtLogIn);
    QFETCH(QDate, chosen);
    QFETCH(QDateTime, machineLater);
    QFETCH(QDateTime, programLater);

    // The machine time has to be fixed before the business date is chosen, because the offset is
    // taken from the machine's date at that moment.
    Clock::SetFixedNow(machineAtLogIn);
    Clock::SetBusinessDate(chosen);
    QCOMPARE(Clock::Now(), QDateTime(chosen, machineAtLogIn.time()));
    QCOMPARE(Clock::OffsetDays(), machineAtLogIn.date().daysTo(chosen));

    // Only the machine's time moves on here; the business date is not set again, so a match proves
    // the offset is kept rather than a fixed date.
    Clock::SetFixedNow(machineLater);
    QCOMPARE(Clock::Now(), programLater);
    QCOMPARE(Clock::Today(), programLater.date());
    QCOMPARE(Clock::Time(), machineLater.time());
    // The program's clock must have moved forward from log-in, even when it lags behind the
    // machine.
    QVERIFY(Clock::Now() > QDateTime(chosen, machineAtLogIn.time()));
}

void TestSystem::invalidBusinessDateDropsTheOffset() {
    const QDateTime machine(QDate(2019, 3, 5), QTime(23, 59, 30));
    Clock::SetFixedNow(machine);
    // Sets an offset of -5 days first, so that dropping it below is a visible change.
    Clock::SetBusinessDate(QDate(2019, 2, 28));
    QCOMPARE(Clock::Today(), QDate(2019, 2, 28));

    // An invalid choice falls back to the machine's date rather than an empty one.
    Clock::SetBusinessDate(QDate());
    QCOMPARE(Clock::OffsetDays(), qint64(0));
    QCOMPARE(Clock::Now(), machine);
}

// writtenKey and readKey differ only in the trailing backslash row, where both spellings must
// reach the same value.
void TestSystem::registryStoreRoundTrip_data() {
    QTest::addColumn<QString>("writtenKey");
    QTest::addColumn<QString>("readKey");
    QTest::addColumn<QString>("name");

    QTest::newRow("name with both separators")
        << "Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers"
        << "Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers"
        << "/opt/velmora 1\\Velmora.exe";
    QTest::newRow("trailing backslash names the same key")
        << "SYSTEM\\CurrentControlSet\\Control\\Nls\\Language\\"
        << "SYSTEM\\CurrentControlSet\\Control\\Nls\\Language"
        << "Default";
    // The name contains text that looks like percent escapes, so it comes back unchanged only if
    // the store does not decode characters it never encoded.
    QTest::newRow("percent and slash in a name") << "Software\\A"
                                                 << "Software\\A"
                                                 << "50%/2F%5C";
    QTest::newRow("Thai name") << "Software\\ร้าน"
                               << "Software\\ร้าน"
                               << "ชื่อ";
}

void TestSystem::registryStoreRoundTrip() {
    QFETCH(QString, writtenKey);
    QFETCH(QString, readKey);
    QFETCH(QString, name);
    const QString root = QStringLiteral("HKEY_CURRENT_USER");

    // Holds because init gave the store a new folder; it also shows that a later hit comes from
    // the write below.
    QVERIFY(!RegistryStore::Contains(root, readKey, name));
    RegistryStore::Write(root, writtenKey, name, QStringLiteral("ค่า ~ 874"));
    QCOMPARE(RegistryStore::Read(root, readKey, name).toString(), QStringLiteral("ค่า ~ 874"));
    // The list must hold exactly one name in its original spelling, so neither an escaped form nor
    // a stray entry may appear.
    QCOMPARE(RegistryStore::ValueNames(root, readKey), QStringList{name});
    // Another root is another tree.
    QVERIFY(!RegistryStore::Contains(QStringLiteral("HKEY_LOCAL_MACHINE"), readKey, name));
}

void TestSystem::registryStoreWritesOnlyTheRedirectedFile() {
    const QString file = RegistryStore::FilePath();
    QCOMPARE(file, m_dir->filePath(QStringLiteral("registry.ini")));
    RegistryStore::Write(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("Software\\T"),
                         QStringLiteral("v"), 1);
    QVERIFY(QFile::exists(file));

    // An empty path sends the store back to its default file. The value must be missing there too,
    // which shows that the write went only to the redirected one.
    RegistryStore::SetFile({});
    QVERIFY(RegistryStore::FilePath() != file);
    QVERIFY(!RegistryStore::Contains(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("Software\\T"),
                                     QStringLiteral("v")));
}

void TestSystem::shellOpensExistingFilesOnly() {
    const QString doc = WriteFile(QStringLiteral("a.pdf"), "%PDF");
    QVERIFY(Shell::OpenFile(doc));
    QVERIFY(!Shell::OpenFile(m_dir->filePath(QStringLiteral("missing.pdf"))));
    QVERIFY(!Shell::OpenFile(QString()));
    // Only the successful open is listed; the missing file and the empty path leave no record.
    QCOMPARE(Shell::OpenedFiles(), QStringList{doc});
}

void TestSystem::copyKeepsExistingTargetUnlessAsked() {
    const QString from = WriteFile(QStringLiteral("new.mdb"), "new");
    const QString to = WriteFile(QStringLiteral("old.mdb"), "old data");
    // A file that cannot be opened reads as empty, which never equals the non-empty contents
    // expected below.
    const auto content = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // Without the third argument an existing target is refused and its data left untouched.
    QVERIFY(!Shell::CopyFile(from, to));
    QCOMPARE(content(to), QByteArray("old data"));

    QVERIFY(Shell::CopyFile(from, to, true));
    QCOMPARE(content(to), QByteArray("new"));

    const QString fresh = m_dir->filePath(QStringLiteral("fresh.mdb"));
    QVERIFY(Shell::CopyFile(from, fresh));
    QCOMPARE(content(fresh), QByteArray("new"));

    // A missing source must not remove or truncate the target.
    QVERIFY(!Shell::CopyFile(m_dir->filePath(QStringLiteral("none.mdb")), to, true));
    QCOMPARE(content(to), QByteArray("new"));

    // The two successful copies are recorded in the order made; the refused copy and the one with
    // a missing source are not.
    const QList<QPair<QString, QString>> copies{{from, to}, {from, fresh}};
    QCOMPARE(Shell::CopiedFiles(), copies);
    // No temporary copy left behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// Two objects in one process stand for two copies of the program, so the lock must hold between
// instances and not just between processes.
void TestSystem::secondLockFails() {
    SingleInstance first;
    SingleInstance second;
    QVERIFY(first.TryLock(m_dir->path()));
    QVERIFY(!second.TryLock(m_dir->path()));
    QVERIFY(!second.IsLocked());

    // A restarting copy lets go so the copy it starts can run.
    SingleInstance::ReleaseHeld();
    QVERIFY(!first.IsLocked());
    QVERIFY(second.TryLock(m_dir->path()));
}

// Neither database file nor its folder exists, so the lock has to work from the path alone.
void TestSystem::databaseLockIsPerMachine() {
    const QString db = m_dir->filePath(QStringLiteral("shared/Velmora.mdb"));
    SingleInstance first;
    SingleInstance second;
    SingleInstance otherDb;
    QVERIFY(first.TryLockDatabase(db));
    // A second copy on this machine on the same database is refused, one on another database not.
    QVERIFY(!second.TryLockDatabase(m_dir->filePath(QStringLiteral("shared/../shared/Velmora.mdb"))));
    QVERIFY(otherDb.TryLockDatabase(m_dir->filePath(QStringLiteral("other/Velmora.mdb"))));
    // Nothing is left beside the shared database for another computer to trip over.
    QVERIFY(!first.LockFilePath().startsWith(m_dir->path()));
    QVERIFY(first.LockFilePath().startsWith(SingleInstance::MachineLockFolder()));
    // Taking the lock must not create the database's folder either.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("shared"))));
}

void TestSystem::deadCopysLockIsTakenOver() {
    // The lock of a copy that crashed: its process is gone, its file stayed.
    QProcess gone;
    // The command ends at once and has to be on the search path; waiting for it makes sure that
    // the process is gone.
    gone.start(QStringLiteral("true"));
    QVERIFY(gone.waitForFinished());
    // A finished QProcess reports process id 0, and in that case 999999 is written as the dead
    // owner's number.
    const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 999999;
    const QString db = m_dir->filePath(QStringLiteral("Velmora.mdb"));
    // The lock is written by hand before any TryLockDatabase call in this test, so the folder may
    // not exist yet.
    QDir().mkpath(SingleInstance::MachineLockFolder());
    const QString lock = QDir(SingleInstance::MachineLockFolder()).filePath(SingleInstance::LockNameFor(db));
    {
        // The inner scope closes the file, so its contents are on disk before the lock is tried.
        QFile f(lock);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One entry to a line: process number, program name, host name. The host is this machine,
        // so the number can be checked against the processes running here.
        f.write(QByteArray::number(deadPid) + "\nVelmora\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    SingleInstance next;
    QVERIFY(next.TryLockDatabase(db));
}

// An ordinary empty file plays the device, so the bytes sent can be read back afterwards.
void TestSystem::drawerKickGoesToConfiguredDevice() {
    // The device path comes from the registry store when nothing overrides it.
    const QString device = WriteFile(QStringLiteral("lp0"), QByteArray());
    // Root, key and name come from CashDrawer itself, so the test follows them if they change.
    // SetDevicePath is not called, because it would override the stored value.
    RegistryStore::Write(CashDrawer::StoreRoot(), CashDrawer::StoreKey(), CashDrawer::StoreName(), device);
    QStringList calls;
    CashDrawer::SetRecorder([&calls](QString call) { calls << call; });

    QVERIFY(CashDrawer::OpenUSBcr());
    QVERIFY(CashDrawer::DrawerOpen());
    QVERIFY(CashDrawer::DrawerOpen());

    QFile f(device);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The length is given because the bytes contain a zero; without it the array would end after
    // the first two.
    const QByteArray kick("\x1B\x70\x00\x19\xFA", 5);
    // Three calls but only two kicks, ten bytes in all: OpenUSBcr succeeds without sending
    // anything, and the second kick is added after the first.
    QCOMPARE(f.readAll(), kick + kick);
    QCOMPARE(calls, (QStringList{"OpenUSBcr", "DrawerOpen", "DrawerOpen"}));
}

// The first two rows both end with no device but by different ways: one never calls SetDevicePath,
// the other calls it with an empty path.
void TestSystem::drawerWithoutDeviceSendsNothing_data() {
    QTest::addColumn<bool>("override");
    QTest::addColumn<QString>("path");
    QTest::newRow("nothing stored") << false << QString();
    QTest::newRow("empty device set") << true << QString("");
    QTest::newRow("device missing") << true << QString("no-such-lp");
}

void TestSystem::drawerWithoutDeviceSendsNothing() {
    QFETCH(bool, override);
    QFETCH(QString, path);
    // An empty path stays empty, since joining it to the folder would name the folder itself
    // instead of no device.
    const QString full = path.isEmpty() ? path : m_dir->filePath(path);
    if (override)
        CashDrawer::SetDevicePath(full);
    int calls = 0;
    CashDrawer::SetRecorder([&calls](QString) { ++calls; });

    QVERIFY(!CashDrawer::OpenUSBcr());
    QVERIFY(!CashDrawer::DrawerOpen());
    // The recorder hears of both calls although both fail, so a recorded call does not mean that
    // the drawer was reached.
    QCOMPARE(calls, 2);
    // A mistyped device must not turn into a new file.
    if (!full.isEmpty())
        QVERIFY(!QFile::exists(full));
}

void TestSystem::helpOpensIndexBesideProgram() {
    // The Help folder does not exist yet, so the call must fail and leave nothing recorded as
    // opened.
    QVERIFY(!ShowHelpTopic(QStringLiteral("index.html")));
    QVERIFY(Shell::OpenedFiles().isEmpty());

    // Made first because WriteFile cannot create the folder.
    QDir(m_dir->path()).mkdir(QStringLiteral("Help"));
    const QString page = WriteFile(QStringLiteral("Help/index.html"), "<html></html>");
    QVERIFY(ShowHelpTopic(QStringLiteral("index.html")));
    QVERIFY(ShowHelpTopic(QStringLiteral("index.html")));
    // Showing the same page twice is recorded twice, with the full path under the program folder
    // set in init.
    QCOMPARE(Shell::OpenedFiles(), (QStringList{page, page}));
}

// The guiless main starts a QCoreApplication, so these tests run without a display. The moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSystem)
#include "tst_system.moc"
