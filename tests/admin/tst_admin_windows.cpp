// The compaction and back-up dialogs driven as the owner would: by control names, scripted file
// names and message-box answers, on a fixture program folder.

#include "FixtureDb.h"
#include "WindowTest.h"

#include "admin/DatabaseMaintenance.h"
#include "admin/frmBackupRestore.h"
#include "admin/frmCompact.h"
#include "admin/frmSetup.h"
#include "admin/frmUserDetail.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RegistryStore.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/PasswordHash.h"
#include "shell/common/frmStatus.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// Reads the whole log and splits it at CRLF, dropping the empty piece after the last line. A log
// that does not exist gives an empty list, so the tests that expect no entry need not care whether
// the file was created.
QStringList LogLines(const QString& folder) {
    QFile f(QDir(folder).filePath(QStringLiteral("Logging.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Reads the row of the user that init() logs in, straight from the database, so it can be compared
// with the copy held in CurrentUserPassword.
QString StoredHash() {
    return MainConnection->Scalar(QStringLiteral("SELECT Password FROM tbl_SM_User WHERE PK = 1")).toString();
}

// Finds a control by its object name. A missing one ends the whole test program through qFatal, so
// callers may use the result without a null check; renaming a control in a dialog therefore shows
// up here by name.
template <class T> T* Child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// setText sends no key events and bypasses validators, so it acts like a paste: whatever the
// dialog filters key by key is not exercised, and the check at saving has to catch bad text.
void Type(QWidget& w, const char* box, const QString& text) {
    Child<QLineEdit>(w, box)->setText(text);
}

// The click is delivered synchronously, so the dialog's save handler has finished when this
// returns and the results can be checked at once.
void Save(QWidget& w) {
    QTest::mouseClick(Child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
}

// Opens the given file on a connection of its own instead of MainConnection, so it can look into a
// back-up copy, or into the live file after a restore has ended the program.
QString Marker(const QString& path) {
    Connection c;
    c.Open(path);
    return c.Scalar(QStringLiteral("SELECT v FROM marker")).toString();
}

} // namespace

// Each test gets a fresh program folder, a fixed clock and a logged-in user. The one-row marker
// table tells copies of the database apart: init() writes 'old', and the restore tests change it
// to 'new' after taking a back-up, so the value read later shows which copy a file holds.
class TestAdminWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Kept beside m_dir for building paths; it is valid just as long as m_dir holds the folder,
    // that is from init() to cleanup().
    QString m_folder;

private slots:
    // Runs before each test and before each row of a data-driven one. The order matters: the
    // folder must be filled before OpenDataBase() can open its database, and the hash and marker
    // statements need that open connection.
    void init() {
        ResetSeams();
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->path();
        PrepareTestProgramFolder(m_folder);
        // The expected stamps below all follow from this moment: 2026 + 543 is the Buddhist year
        // 2569, giving 25691226 in file names and 26/12/69 in the log and the settings.
        Clock::SetFixedNow(QDateTime(QDate(2026, 12, 26), QTime(18, 5, 30)));
        // An empty hook lets the compaction do its real work, whatever result an earlier test had
        // scripted.
        DbMaintenance::SetCompactHook({});
        OpenDataBase();
        // The log-in window is not run; its results are set by hand. The password global takes the
        // stored hash, not the clear text.
        CurrentUserID = QStringLiteral("admin");
        CurrentUserPK = 1;
        CurrentUserName = QStringLiteral("ผู้ดูแลระบบ");
        CurrentUserPassword = StoredHash();
        MainConnection->Execute(QStringLiteral("CREATE TABLE marker (v TEXT)"));
        MainConnection->Execute(QStringLiteral("INSERT INTO marker VALUES ('old')"));
    }
    // Also runs after a failed test, so a scripted answer or compaction hook cannot leak into the
    // next one. The temporary folder is deleted last.
    void cleanup() {
        ResetSeams();
        DbMaintenance::SetCompactHook({});
        m_dir.reset();
    }

    void compactReportsBothSizesAndReopens() {
        // Writes 300 blobs of 4000 bytes, about 1.2 MB, and deletes them again. SQLite keeps the
        // emptied pages in the file, so the compaction has real space to give back.
        MainConnection->Execute(QStringLiteral("CREATE TABLE bulk (pad BLOB)"));
        for (int i = 0; i < 300; ++i)
            MainConnection->Execute(QStringLiteral("INSERT INTO bulk VALUES (randomblob(4000))"));
        MainConnection->Execute(QStringLiteral("DELETE FROM bulk"));
        frmCompact dlg;
        QVERIFY(dlg.findChild<QPushButton*>(QStringLiteral("cmdStart")));
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdStart")), Qt::LeftButton);
        // Message boxes are recorded instead of waiting for a person. One record means that the
        // result was reported and that nothing was asked or complained about besides.
        QCOMPARE(MessageBox::Records().size(), 1);
        const auto& r = MessageBox::Records().first();
        QVERIFY2(r.text.startsWith(QStringLiteral("ซ่อมแซมฐานข้อมูลเรียบร้อยแล้ว.")), qPrintable(r.text));
        QVERIFY(r.text.contains(QStringLiteral("ขนาดไฟล์หลังซ่อมแซม : ")));
        // The test's own connection was open before the click, so this checks that the dialog
        // leaves the program with a usable one, and the marker that the data came through.
        QVERIFY(MainConnection && MainConnection->IsOpen());
        QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT v FROM marker")).toString(),
                 QStringLiteral("old"));
        // The intermediate file must not stay behind in the program folder.
        QVERIFY(!QFile::exists(ProgramFile(QStringLiteral("RepairedDB.mdb"))));
    }

    // The clerk is told what stopped the compaction and that the data are as they were; a sound
    // file is never called damaged, so nobody restores a back-up over the day's sales.
    void failedCompactionLeavesTheProgramOnTheOldFile_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        // Each expected text ends with SQLite's own result number and English message: 13 for
        // SQLITE_FULL, 5 for SQLITE_BUSY and 10 for SQLITE_IOERR. The Thai part before it depends
        // on the code.
        QTest::newRow("disk full") << SQLITE_FULL
                                   << QStringLiteral(
                                          "ไม่สามารถซ่อมแซมฐานข้อมูลได้ เนื่องจากพื้นที่ว่างในดิสก์ไม่พอ (ดิสก์เต็ม) "
                                          "ข้อมูลในฐานข้อมูลยังคงเดิม ไม่มีการเปลี่ยนแปลงข้อมูลใด ๆ.\n"
                                          "กรุณาเพิ่มพื้นที่ว่างในดิสก์ แล้วลองใหม่อีกครั้ง.\n"
                                          "Error : 13\ndatabase or disk is full");
        QTest::newRow("held by another computer")
            << SQLITE_BUSY
            << QStringLiteral("ไม่สามารถซ่อมแซมฐานข้อมูลได้ เนื่องจากไฟล์ฐานข้อมูลกำลังถูกใช้งานจากเครื่องอื่น "
                              "ข้อมูลในฐานข้อมูลยังคงเดิม ไม่มีการเปลี่ยนแปลงข้อมูลใด ๆ.\n"
                              "กรุณาปิดโปรแกรมที่เครื่องอื่นก่อน แล้วลองใหม่อีกครั้ง.\n"
                              "Error : 5\ndatabase is locked");
        // A code without wording of its own gets the general sentence, with no cause and no
        // advice, but still with the promise that the data are unchanged.
        QTest::newRow("any other failure")
            << SQLITE_IOERR
            << QStringLiteral("ไม่สามารถซ่อมแซมฐานข้อมูลได้ ข้อมูลในฐานข้อมูลยังคงเดิม "
                              "ไม่มีการเปลี่ยนแปลงข้อมูลใด ๆ.\nError : 10\ndisk I/O error");
    }
    void failedCompactionLeavesTheProgramOnTheOldFile() {
        QFETCH(int, code);
        QFETCH(QString, expected);
        // The hook supplies the result code, so a full disk or a locked file need not be produced
        // for real.
        DbMaintenance::SetCompactHook([code] { return code; });
        // Copied before the click, so the later comparison does not depend on what the dialog does
        // to the global.
        const QString path = DataBasePath;
        frmCompact dlg;
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdStart")), Qt::LeftButton);
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
        QCOMPARE(MessageBox::Records().first().text, expected);
        QVERIFY(MainConnection && MainConnection->IsOpen());
        // An open connection alone would not prove much; the path and the marker show that it is
        // the old file with the old row.
        QCOMPARE(MainConnection->Path(), path);
        QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT v FROM marker")).toString(),
                 QStringLiteral("old"));
    }

    void backupForcesTheSuffixAndLogsOneLine() {
        frmBackupRestore dlg;
        // The name is given without a suffix on purpose; the checks below look for shop.mdb.
        const QString chosen = QDir(m_folder).filePath(QStringLiteral("copies/shop"));
        QDir().mkpath(QDir(m_folder).filePath(QStringLiteral("copies")));
        // Scripts what the next file dialog returns. The records show what the dialog was offered,
        // which is how the suggested name is checked separately from the chosen one.
        FileDialog::SetNextFileName(chosen);
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdBackup")), Qt::LeftButton);
        QCOMPARE(FileDialog::Records().size(), 1);
        // The offered name carries the Buddhist-era stamp in the program folder.
        QCOMPARE(FileDialog::Records().first().dir,
                 QDir(ProgramFolder()).filePath(QStringLiteral("Velmora_25691226_1805.mdb")));
        QVERIFY(QFile::exists(chosen + QStringLiteral(".mdb")));
        QCOMPARE(Marker(chosen + QStringLiteral(".mdb")), QStringLiteral("old"));
        QCOMPARE(MessageBox::Records().size(), 1);
        QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("สำรองข้อมูลเรียบร้อยแล้ว : ")));
        const QStringList lines = LogLines(m_folder);
        QCOMPARE(lines.size(), 1);
        // A log line is split at tabs: field 0 is the date, 1 the time, 3 the operation and 6 the
        // result code, where 0 stands for success.
        const QStringList fields = lines.first().split(u'\t');
        QCOMPARE(fields.at(0), QStringLiteral("26/12/69"));
        QCOMPARE(fields.at(1), QStringLiteral("18:05:30"));
        QCOMPARE(fields.at(3), QStringLiteral("Backup"));
        QCOMPARE(fields.at(6), QStringLiteral("0"));

        // The next back-up starts in the folder used last.
        FileDialog::ClearRecords();
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdBackup")), Qt::LeftButton);
        QVERIFY(
            FileDialog::Records().first().dir.startsWith(QDir(m_folder).filePath(QStringLiteral("copies/"))));
    }

    void backupToAnUnwritablePlaceLogsItsCode() {
        // An ordinary file stands where the path needs a folder, so plain.txt/copy.mdb cannot be
        // created whatever rights the user running the tests has.
        QFile plain(QDir(m_folder).filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        frmBackupRestore dlg;
        FileDialog::SetNextFileName(QDir(m_folder).filePath(QStringLiteral("plain.txt/copy.mdb")));
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdBackup")), Qt::LeftButton);
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
        QVERIFY(MessageBox::Records().first().text.contains(QStringLiteral("plain.txt/copy.mdb")));
        const QStringList lines = LogLines(m_folder);
        QCOMPARE(lines.size(), 1);
        // A failed back-up is logged too. The test asks just for a code other than 0 and does not
        // fix which one.
        QVERIFY(lines.first().split(u'\t').at(6) != QStringLiteral("0"));
    }

    // No file name is scripted, which the dialog sees as a cancelled choice: no message and no log
    // line may follow.
    void cancelledBackupDoesNothing() {
        frmBackupRestore dlg;
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdBackup")), Qt::LeftButton);
        QVERIFY(MessageBox::Records().isEmpty());
        QVERIFY(LogLines(m_folder).isEmpty());
    }

    void restoreReplacesTheDataAndEndsTheProgram() {
        const QString backup = QDir(m_folder).filePath(QStringLiteral("good.mdb"));
        // The back-up is taken while the marker is 'old' and the live data are changed to 'new'
        // afterwards, so the two files can be told apart. Calling BackupDatabase directly writes
        // no log line, as cancelledRestoreChangesNothing confirms.
        QVERIFY(DbMaintenance::BackupDatabase(DataBasePath, backup).Ok());
        MainConnection->Execute(QStringLiteral("UPDATE marker SET v = 'new'"));
        const QString live = DataBasePath;
        frmBackupRestore dlg;
        FileDialog::SetNextFileName(backup);
        // Answers are queued in the order in which the questions come; both are needed for the
        // restore to go through.
        MessageBox::SetNextAnswer(MsgAnswer::Ok); // restore confirmed
        MessageBox::SetNextAnswer(MsgAnswer::Ok); // every window may close
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdRestore")), Qt::LeftButton);
        // The end of the program is recorded with its exit code instead of stopping the test run,
        // so the files can still be examined.
        QCOMPARE(EndProgramCodes(), QList<int>{0});
        QCOMPARE(Marker(live), QStringLiteral("old"));
        // Before the live file is replaced its data are saved under a name stamped to the second:
        // 18:05:30 gives 180530. That copy must hold 'new', the state the restore overwrote.
        const QString before = ProgramFile(QStringLiteral("Velmora_PreRestore_25691226_180530.mdb"));
        QCOMPARE(Marker(before), QStringLiteral("new"));
        const QStringList lines = LogLines(m_folder);
        // The Backup line comes from the safety copy that the restore makes itself, so it stands
        // before the Restore line.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).split(u'\t').at(3), QStringLiteral("Backup"));
        QCOMPARE(lines.at(1).split(u'\t').at(3), QStringLiteral("Restore"));
        // The closing message must name the safety copy, so that the user can find it.
        QVERIFY(MessageBox::Records().last().text.contains(before));
    }

    // Four files to refuse for different reasons: one that is no database, a database of the
    // program with another purpose, the file in use, and one that has log-in tables but lacks the
    // rest.
    void restoreRefusesAFileThatIsNoBackup_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("random bytes") << QStringLiteral("random");
        QTest::newRow("post-code file") << QStringLiteral("postcode");
        QTest::newRow("the live file") << QStringLiteral("live");
        QTest::newRow("users and settings only") << QStringLiteral("usersonly");
    }
    void restoreRefusesAFileThatIsNoBackup() {
        QFETCH(QString, kind);
        QString source = QDir(m_folder).filePath(QStringLiteral("junk.mdb"));
        if (kind == QStringLiteral("random")) {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 5000 equal bytes are enough, since a SQLite file has to begin with a fixed text
            // header.
            f.write(QByteArray(5000, '\x17'));
        } else if (kind == QStringLiteral("usersonly")) {
            // The log-in's own tables, and nothing of the shop's sales, customers or rates.
            Connection c;
            // This connection goes out of scope at the end of the branch, before the dialog looks
            // at the file.
            c.Open(source, Connection::OpenMode::Create);
            c.Execute(QStringLiteral("CREATE TABLE tbl_SM_User (PK INTEGER PRIMARY KEY, UserID TEXT, "
                                     "Password TEXT, CompleteName TEXT, Admin INTEGER)"));
            c.Execute(QStringLiteral("INSERT INTO tbl_SM_User VALUES (1, 'admin', 'x', 'Admin', 1)"));
            c.Execute(QStringLiteral("CREATE TABLE tbl_SM_System (SetupID INTEGER PRIMARY KEY)"));
        } else if (kind == QStringLiteral("postcode")) {
            source = PostCodeDataBasePath();
        } else {
            source = DataBasePath;
        }
        frmBackupRestore dlg;
        FileDialog::SetNextFileName(source);
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdRestore")), Qt::LeftButton);
        // A single message means the file was refused before any question about going on; no
        // answer is scripted for one.
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานสถานะ"));
        // Here the log-in tables are present, so the message has to name a table that is absent.
        if (kind == QStringLiteral("usersonly"))
            QVERIFY2(MessageBox::Records().first().text.contains(QStringLiteral("tbl_SM_UserLog")),
                     qPrintable(MessageBox::Records().first().text));
        // A refusal must come before any side effect: the program goes on, nothing is logged, no
        // safety copy is made and the live marker is untouched.
        QVERIFY(EndProgramCodes().isEmpty());
        QVERIFY(LogLines(m_folder).isEmpty());
        QVERIFY(QDir(m_folder).entryList(QStringList{QStringLiteral("Velmora_PreRestore_*")}).isEmpty());
        QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT v FROM marker")).toString(),
                 QStringLiteral("old"));
    }

    void cancelledRestoreChangesNothing() {
        const QString backup = QDir(m_folder).filePath(QStringLiteral("good.mdb"));
        QVERIFY(DbMaintenance::BackupDatabase(DataBasePath, backup).Ok());
        MainConnection->Execute(QStringLiteral("UPDATE marker SET v = 'new'"));
        frmBackupRestore dlg;
        FileDialog::SetNextFileName(backup);
        // The first question is refused. The marker must then still read 'new', because 'old'
        // would mean that the back-up had been copied in.
        MessageBox::SetNextAnswer(MsgAnswer::Cancel);
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdRestore")), Qt::LeftButton);
        QVERIFY(EndProgramCodes().isEmpty());
        QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT v FROM marker")).toString(),
                 QStringLiteral("new"));
        QVERIFY(LogLines(m_folder).isEmpty());
    }

    void passwordChangeStoresOnlyTheNewHash() {
        frmUserDetail dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("เปลี่ยนรหัสผ่าน"));
        QCOMPARE(Child<QLineEdit>(dlg, "txtUserID")->text(), QStringLiteral("admin"));
        QVERIFY(Child<QLineEdit>(dlg, "txtUserID")->isReadOnly());
        // The case differs on purpose, here and between the new password and its confirmation:
        // passwords are compared without regard to case, so the change must be accepted.
        Type(dlg, "txtOldPassword", QStringLiteral("ADMIN"));
        Type(dlg, "txtNewPassword", QStringLiteral("Secret9"));
        Type(dlg, "txtConfirmPassword", QStringLiteral("secret9"));
        Type(dlg, "txtCompleteName", QStringLiteral("  สมชาย ใจดี  "));
        Save(dlg);
        // value(0) gives an empty record when there is none, so the failure text can be built even
        // while the list is empty.
        QVERIFY2(MessageBox::Records().isEmpty(), qPrintable(MessageBox::Records().value(0).text));
        const QString hash = StoredHash();
        QVERIFY(VerifyPassword(QStringLiteral("SECRET9"), hash));
        QVERIFY(!VerifyPassword(QStringLiteral("admin"), hash));
        // The log-in globals have to follow the row; a stale hash here would no longer match the
        // stored one. The name is expected without the blanks typed around it.
        QCOMPARE(CurrentUserPassword, hash);
        QCOMPARE(CurrentUserPK, 1);
        QCOMPARE(CurrentUserName, QStringLiteral("สมชาย ใจดี"));
        QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT CompleteName FROM tbl_SM_User WHERE PK = 1"))
                     .toString(),
                 QStringLiteral("สมชาย ใจดี"));
        // Neither clear text is anywhere on disk.
        CloseDataBase();
        // Searches the files lying directly in the program folder. Lower-casing the bytes lets one
        // search find both Secret9 and secret9.
        for (const QString& file : QDir(m_folder).entryList(QDir::Files)) {
            QFile f(QDir(m_folder).filePath(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll().toLower();
            QVERIFY2(!bytes.contains("secret9"), qPrintable(file));
        }
        // Puts back the open connection that init() had set up.
        OpenDataBase();
    }

    void refusedPasswordWritesNothing_data() {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        // Each row breaks one rule and keeps the others: with the wrong old password, for
        // instance, the new one and its confirmation agree, so the message can have just one
        // cause.
        QTest::newRow("wrong old") << "wrong"
                                   << "abc1"
                                   << "abc1"
                                   << "รหัสผ่านเดิมไม่ถูกต้อง กรุณาป้อนใหม่อีกครั้งด้วย.";
        QTest::newRow("no old") << ""
                                << "abc1"
                                << "abc1"
                                << "กรุณาป้อนรหัสผ่านเดิมให้เรียบร้อยก่อนด้วย.";
        // Three blanks count as no password, although the two boxes agree.
        QTest::newRow("blank new") << "admin"
                                   << "   "
                                   << "   "
                                   << "กรุณาป้อนรหัสผ่านใหม่ให้เรียบร้อยก่อนด้วย.";
        QTest::newRow("mistyped confirmation") << "admin"
                                               << "abc1"
                                               << "abc2"
                                               << "รหัสผ่านใหม่กับการยืนยันรหัสผ่านไม่ตรงกัน กรุณาป้อนใหม่อีกครั้งด้วย.";
    }
    void refusedPasswordWritesNothing() {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        // The stored text itself is compared afterwards, as is the global, so a partial change of
        // either would show.
        const QString before = StoredHash();
        frmUserDetail dlg;
        Type(dlg, "txtOldPassword", oldPassword);
        Type(dlg, "txtNewPassword", newPassword);
        Type(dlg, "txtConfirmPassword", confirm);
        Save(dlg);
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().text, message);
        QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานสถานะ"));
        QCOMPARE(StoredHash(), before);
        QCOMPARE(CurrentUserPassword, before);
        // After a refusal all three password boxes must be empty, so the user types them again
        // from the start.
        for (const char* box : {"txtOldPassword", "txtNewPassword", "txtConfirmPassword"})
            QVERIFY(Child<QLineEdit>(dlg, box)->text().isEmpty());
    }

    void addedUserLeavesTheLogInAlone() {
        // Set before the dialog is built, because the window title checked right after
        // construction already depends on it.
        AddNewMode = true;
        {
            frmUserDetail dlg;
            QCOMPARE(dlg.windowTitle(), QStringLiteral("เพิ่มข้อมูลรายชื่อผู้ใช้งานใหม่"));
            Type(dlg, "txtUserID", QStringLiteral("ADMIN"));
            Type(dlg, "txtNewPassword", QStringLiteral("pw1"));
            Type(dlg, "txtConfirmPassword", QStringLiteral("pw1"));
            Save(dlg);
            QCOMPARE(MessageBox::Records().size(), 1); // the name is taken, whatever its case
            QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT count(*) FROM tbl_SM_User")).toInt(), 1);
            // Without this the refusal just checked would still be counted after the second save.
            MessageBox::ClearRecords();
            // Every box is filled again, so the second save does not depend on what the refusal
            // left in them.
            Type(dlg, "txtUserID", QStringLiteral("clerk"));
            Type(dlg, "txtNewPassword", QStringLiteral("pw1"));
            Type(dlg, "txtConfirmPassword", QStringLiteral("pw1"));
            Save(dlg);
            QVERIFY(MessageBox::Records().isEmpty());
        }
        // Adding a user must not switch the log-in to the new row; this differs from a password
        // change, which does update the globals.
        QCOMPARE(CurrentUserPK, 1);
        QCOMPARE(CurrentUserID, QStringLiteral("admin"));
        const QString hash =
            MainConnection->Scalar(QStringLiteral("SELECT Password FROM tbl_SM_User WHERE UserID = 'clerk'"))
                .toString();
        QVERIFY(VerifyPassword(QStringLiteral("PW1"), hash));
    }

    // Checks what the form shows from the fixture row, changes several kinds of control, saves,
    // and reads the columns back through a query of its own rather than through the form.
    void settingsLoadAndSave() {
        frmSetup dlg;
        QCOMPARE(Child<QLineEdit>(dlg, "txtCompanyName")->text(),
                 QStringLiteral("ร้านรับชำระค่าบริการและไปรษณีย์อนุญาต"));
        QCOMPARE(Child<QLineEdit>(dlg, "txtPaymentPrefix")->text(), QStringLiteral("RC"));
        QVERIFY(Child<QCheckBox>(dlg, "chkPaymentMinus")->isChecked());
        QCOMPARE(Child<QComboBox>(dlg, "cmbPostLength")->currentIndex(), 1);
        QVERIFY(Child<QRadioButton>(dlg, "optPrintSize_0")->isChecked());
        Type(dlg, "txtCompanyName", QStringLiteral("ร้านสมใจ"));
        Type(dlg, "txtPostCode", QStringLiteral("10200"));
        Type(dlg, "txtCustomerPrefix", QStringLiteral("CUS"));
        // The list position is expected back as the stored number: index 4 becomes CustomerLength
        // 4. The paper works alike, optPrintSize_3 becoming PrintSize 3.
        Child<QComboBox>(dlg, "cmbCustomerLength")->setCurrentIndex(4);
        Child<QRadioButton>(dlg, "optPrintSize_3")->setChecked(true);
        Child<QCheckBox>(dlg, "chkAutoPrintBill")->setChecked(true);
        Save(dlg);
        QVERIFY2(MessageBox::Records().isEmpty(), qPrintable(MessageBox::Records().value(0).text));
        Recordset rs = MainConnection->Query(QStringLiteral("SELECT * FROM tbl_SM_System WHERE SetupID = 1"));
        QCOMPARE(rs.Text(QStringLiteral("CompanyName")), QStringLiteral("ร้านสมใจ"));
        QCOMPARE(rs.Text(QStringLiteral("PostCode")), QStringLiteral("10200"));
        QCOMPARE(rs.Text(QStringLiteral("CustomerPrefix")), QStringLiteral("CUS"));
        QCOMPARE(rs.Value(QStringLiteral("CustomerLength")).toInt(), 4);
        QCOMPARE(rs.Value(QStringLiteral("PrintSize")).toInt(), 3);
        QCOMPARE(rs.Value(QStringLiteral("AutoPrintBill")).toInt(), 1);
        // The test picks no province, so this value must pass through loading and saving unharmed.
        QCOMPARE(rs.Value(QStringLiteral("ProvinceFK")).toInt(), 2);
        // The save also stamps the row with the fixed date and with CurrentUserPK.
        QCOMPARE(rs.Text(QStringLiteral("DateModified")), QStringLiteral("26/12/69"));
        QCOMPARE(rs.Value(QStringLiteral("LastUserFK")).toInt(), 1);
    }

    void settingsRefusals_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        // Each row spoils one box: a digit in a prefix, five letters where three were accepted
        // above, and a post code one digit short of 10200.
        QTest::newRow("pasted digits in a prefix") << "txtPostPrefix"
                                                   << "P1";
        QTest::newRow("prefix of five letters") << "txtProductPrefix"
                                                << "ABCDE";
        QTest::newRow("post code of four digits") << "txtPostCode"
                                                  << "1020";
    }
    void settingsRefusals() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        // A successful save stamps this column, so an unchanged value shows that nothing was
        // written. That works as long as the fixture row carries another date than the fixed
        // clock.
        const QString before =
            MainConnection->Scalar(QStringLiteral("SELECT DateModified FROM tbl_SM_System WHERE SetupID = 1"))
                .toString();
        frmSetup dlg;
        dlg.findChild<QLineEdit*>(box)->setText(text);
        Save(dlg);
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานสถานะ"));
        QCOMPARE(
            MainConnection->Scalar(QStringLiteral("SELECT DateModified FROM tbl_SM_System WHERE SetupID = 1"))
                .toString(),
            before);
    }

    void settingsWithoutAPaperOrARow() {
        // The five paper buttons are numbered 0 to 4, so 7 matches none, and 999 refers to no
        // province.
        MainConnection->Execute(QStringLiteral("UPDATE tbl_SM_System SET PrintSize = 7, ProvinceFK = 999"));
        {
            frmSetup dlg;
            // A dangling province leaves only the province empty; an unknown paper checks none.
            QCOMPARE(Child<QLineEdit>(dlg, "txtCompanyName")->text(),
                     QStringLiteral("ร้านรับชำระค่าบริการและไปรษณีย์อนุญาต"));
            QCOMPARE(Child<QComboBox>(dlg, "cmbProvince")->currentIndex(), -1);
            for (int i = 0; i < 5; ++i)
                QVERIFY(!dlg.findChild<QRadioButton*>(QStringLiteral("optPrintSize_%1").arg(i))->isChecked());
            // With no paper checked the save is refused with one message, so the user has to
            // choose one first.
            Save(dlg);
            QCOMPARE(MessageBox::Records().size(), 1);
        }
        MessageBox::ClearRecords();
        // The second half starts from an empty settings table. That is not a load failure: the
        // form opens blank, and saving has to create the row with SetupID 1.
        MainConnection->Execute(QStringLiteral("DELETE FROM tbl_SM_System"));
        frmSetup dlg;
        QVERIFY(!dlg.LoadFailed());
        QVERIFY(Child<QLineEdit>(dlg, "txtCompanyName")->text().isEmpty());
        Type(dlg, "txtCompanyName", QStringLiteral("ร้านใหม่"));
        // Needed because a save without a paper is refused, as the first half has shown.
        Child<QRadioButton>(dlg, "optPrintSize_1")->setChecked(true);
        Save(dlg);
        QVERIFY(MessageBox::Records().isEmpty());
        QCOMPARE(
            MainConnection->Scalar(QStringLiteral("SELECT CompanyName FROM tbl_SM_System WHERE SetupID = 1"))
                .toString(),
            QStringLiteral("ร้านใหม่"));
    }
};

// Supplies main() with the application object that widgets need and runs the private slots as
// tests. The .moc include below is required because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestAdminWindows)
#include "tst_admin_windows.moc"
