// Settings file, database opening, the error guard, month names, the wait window and the
// temporary-file clean-up.

#include "LockHolder.h"
#include "WindowTest.h"

#include "shell/common/Guarded.h"
#include "shell/common/INIread.h"
#include "shell/common/INIwrite.h"
#include "shell/common/frmStatus.h"
#include "shell/common/gHelpers.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

#include "platform/db/Connection.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// Opened without text mode, so line breaks come back exactly as stored. A file that cannot be
// opened reads as empty; a case that must tell the two apart asks QFile::exists as well.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes without changing line breaks and closes the file on return, so the code under
// test finds it complete. A failed QVERIFY in here marks the case as failed but returns only from
// this helper.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct Ended {};

// Hands every event of the application to a function until stopped.
class EventWatch : public QObject {
public:
    // A filter on the application object sees events before their receivers do. The function
    // usually refers to locals of the test, so the watch is declared after them and is gone before
    // they are.
    explicit EventWatch(std::function<void(QObject*, QEvent*)> seen) : m_seen(std::move(seen)) {
        qApp->installEventFilter(this);
    }
    ~EventWatch() override { Stop(); }
    // Removing a filter that is no longer installed does nothing, so the destructor may call this
    // again after an explicit stop.
    void Stop() { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        m_seen(o, e);
        // False lets the event go on to its receiver: the watch looks on and swallows nothing.
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> m_seen;
};

} // namespace

class TestShellCommon : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // -1 means that no end of the program was asked for. The handler set in init only notes the
    // code and returns, so the process lives on and a case can look at what the failed start left
    // behind.
    int m_endCode = -1;
    int m_endCount = 0;

    // The settings file is looked for in the program folder, which init points at the temporary
    // folder.
    QString Ini() const { return m_dir->filePath(QStringLiteral("Velmora.ini")); }

private slots:
    // Runs before each case and each data row, giving it an empty program folder of its own. The
    // cases count message boxes from zero, so no record may survive from the one before.
    void init() {
        ResetSeams();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        SetProgramFolder(m_dir->path());
        m_endCode = -1;
        m_endCount = 0;
        SetEndProgramHandler([this](int code) {
            m_endCode = code;
            ++m_endCount;
        });
    }
    // Runs after a failed case too. The databases are closed before their folder is deleted, and
    // closing one that was never opened does nothing.
    void cleanup() {
        CloseDataBase();
        ClosePostCodeDataBase();
        ResetSeams();
        m_dir.reset();
    }

    void readValue_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QByteArray("[Default]\r\nData=/srv/a.mdb\r\n") << "Default"
                               << "Data"
                               << "/srv/a.mdb";
        // Section and key are matched without regard to case, while the value comes back in the
        // case it was written.
        QTest::newRow("names in capitals") << QByteArray("[DEFAULT]\r\nDATA=/srv/A.mdb\r\n") << "Default"
                                           << "data"
                                           << "/srv/A.mdb";
        QTest::newRow("value keeps case and blanks")
            << QByteArray("[Default]\r\nData= /Srv/A b \r\n") << "Default"
            << "Data"
            << " /Srv/A b ";
        // A header counts only when the line break follows the closing bracket directly, so here
        // there is no section to search.
        QTest::newRow("blank after ] is no header") << QByteArray("[Default] \r\nData=x\r\n") << "Default"
                                                    << "Data"
                                                    << "";
        QTest::newRow("blank before = is no key") << QByteArray("[Default]\r\nData =x\r\n") << "Default"
                                                  << "Data"
                                                  << "";
        // The key has to stand in the section asked for; the o of the other section must not be
        // returned.
        QTest::newRow("key only in another section")
            << QByteArray("[Other]\r\nData=o\r\n[Default]\r\nName=n\r\n") << "Default"
            << "Data"
            << "";
        // The bracket inside /a[1] is taken for the start of the next section, so keys after such
        // a value are no longer found.
        QTest::newRow("bracket in a value ends the section")
            << QByteArray("[Default]\r\nPath=/a[1]\r\nData=d\r\n") << "Default"
            << "Data"
            << "";
        // The first [Default] has no Data, so the search passes over [Other] and goes on into the
        // second one.
        QTest::newRow("same section twice")
            << QByteArray("[Default]\r\nA=1\r\n[Other]\r\nData=o\r\n[Default]\r\nData=z\r\n") << "Default"
            << "Data"
            << "z";
        QTest::newRow("first match wins") << QByteArray("[Default]\r\nData=1\r\nData=2\r\n") << "Default"
                                          << "Data"
                                          << "1";
        QTest::newRow("line break LF only") << QByteArray("[Default]\nData=/lf.mdb\n") << "Default"
                                            << "Data"
                                            << "/lf.mdb";
        QTest::newRow("line break CR only") << QByteArray("[Default]\rData=cr\r") << "Default"
                                            << "Data"
                                            << "cr";
        QTest::newRow("Thai value") << QString::fromUtf8("[Default]\r\nData=/ร้าน/ข้อมูล.mdb\r\n").toUtf8()
                                    << "Default"
                                    << "Data" << QString::fromUtf8("/ร้าน/ข้อมูล.mdb");
        QTest::newRow("empty file") << QByteArray() << "Default"
                                    << "Data"
                                    << "";
    }
    void readValue() {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        WriteAll(Ini(), content);
        QCOMPARE(ReadIniValue(Ini(), section, key), expected);
        QCOMPARE(ReadAll(Ini()), content); // reading never changes the file
    }

    // Reading has a side effect here: a missing file is created with no bytes in it and the value
    // is empty.
    void readMissingFileCreatesIt() {
        QVERIFY(!QFile::exists(Ini()));
        QCOMPARE(ReadIniValue(Ini(), QStringLiteral("Default"), QStringLiteral("Data")), QString());
        QVERIFY(QFile::exists(Ini()));
        QCOMPARE(QFileInfo(Ini()).size(), 0);
    }

    void writeValue_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("stable"); // a second write of the same value changes nothing
        QTest::newRow("empty file") << QByteArray() << "Data"
                                    << "/a.mdb" << QByteArray("[Default]\r\nData=/a.mdb\r\n") << true;
        // The line is written anew with the key as the caller spells it, so DATA becomes Data,
        // while the header keeps its capitals.
        QTest::newRow("replace in any case")
            << QByteArray("[DEFAULT]\r\nDATA=/old\r\nName=n\r\n") << "Data"
            << "/new" << QByteArray("[DEFAULT]\r\nData=/new\r\nName=n\r\n") << true;
        QTest::newRow("same value again") << QByteArray("[Default]\r\nData=/a.mdb\r\n") << "Data"
                                          << "/a.mdb" << QByteArray("[Default]\r\nData=/a.mdb\r\n") << true;
        // The replaced line gets the line break it lacked, so a later addition cannot run into it.
        QTest::newRow("replace last line without break")
            << QByteArray("[Default]\r\nData=/old") << "Data"
            << "/new" << QByteArray("[Default]\r\nData=/new\r\n") << true;
        // A new key goes directly below its header, ahead of the keys already there. The Data of
        // the other section is left alone.
        QTest::newRow("key only in earlier section")
            << QByteArray("[Other]\r\nData=o\r\n[Default]\r\nName=n\r\n") << "Data"
            << "/a" << QByteArray("[Other]\r\nData=o\r\n[Default]\r\nData=/a\r\nName=n\r\n") << true;
        QTest::newRow("key only in later section")
            << QByteArray("[Default]\r\nName=n\r\n[Other]\r\nData=o\r\n") << "Data"
            << "/a" << QByteArray("[Default]\r\nData=/a\r\nName=n\r\n[Other]\r\nData=o\r\n") << true;
        // By the reading rule this line is no header, so a proper section is added at the end
        // after one blank line. Reader and writer have to agree on what a header is, or a written
        // value could not be read back.
        QTest::newRow("blank after ] adds a section")
            << QByteArray("[Default] \r\nData=x\r\n") << "Data"
            << "/a" << QByteArray("[Default] \r\nData=x\r\n\r\n[Default]\r\nData=/a\r\n") << true;
        QTest::newRow("blank before = adds a key")
            << QByteArray("[Default]\r\nData =x\r\n") << "Data"
            << "/a" << QByteArray("[Default]\r\nData=/a\r\nData =x\r\n") << true;
        // The value is the same as before, yet the file changes: each write also drops leading
        // blank lines and cuts longer runs to one.
        QTest::newRow("blank lines reduced, leading ones dropped")
            << QByteArray("\r\n\r\n[A]\r\nk=1\r\n\r\n\r\n\r\n\r\n[Default]\r\nData=x\r\n") << "Data"
            << "x" << QByteArray("[A]\r\nk=1\r\n\r\n[Default]\r\nData=x\r\n") << true;
        QTest::newRow("LF-only file gets CRLF lines")
            << QByteArray("[Default]\nData=/old\nName=n\n") << "Data"
            << "/new" << QByteArray("[Default]\r\nData=/new\r\nName=n\r\n") << true;
        // A header without a line break is not recognised, so a second section is added and the
        // old line gets its break. The next write then meets a complete first header and the bytes
        // change once more, hence false; the value still reads back correctly.
        QTest::newRow("header at end without break")
            << QByteArray("[A]\r\nk=1\r\n[Default]") << "Data"
            << "/a" << QByteArray("[A]\r\nk=1\r\n[Default]\r\n\r\n[Default]\r\nData=/a\r\n") << false;
    }
    void writeValue() {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        QFETCH(bool, stable);
        WriteAll(Ini(), content);
        WriteIniValue(Ini(), QStringLiteral("Default"), key, value);
        QCOMPARE(ReadAll(Ini()), expected);
        // Reads with section and key in another case than they were written, so the written file
        // is checked against the reader's own matching rule.
        QCOMPARE(ReadIniValue(Ini(), QStringLiteral("default"), key.toUpper()), value);
        WriteIniValue(Ini(), QStringLiteral("Default"), key, value);
        // Compares the outcome with the flag instead of demanding equality, so a row marked false
        // fails as well if the file stays the same.
        QCOMPARE(ReadAll(Ini()) == expected, stable);
        QCOMPARE(ReadIniValue(Ini(), QStringLiteral("Default"), key), value);
    }

    void writeMissingFileAndReadOnlyFile() {
        WriteIniValue(Ini(), QStringLiteral("Default"), QStringLiteral("Data"), QStringLiteral("/a"));
        QCOMPARE(ReadAll(Ini()), QByteArray("[Default]\r\nData=/a\r\n"));
        // The write that follows must still succeed: a read-only mark on the settings file does
        // not keep a new path from being stored.
        QFile::setPermissions(Ini(), QFileDevice::ReadOwner);
        WriteIniValue(Ini(), QStringLiteral("Default"), QStringLiteral("Data"), QStringLiteral("/b"));
        QCOMPARE(ReadAll(Ini()), QByteArray("[Default]\r\nData=/b\r\n"));
    }

    void dataBasePathDefault_data() {
        QTest::addColumn<bool>("haveFile");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no settings file") << false << QByteArray();
        QTest::newRow("key present but empty") << true << QByteArray("[Default]\r\nData=\r\n");
    }
    // Whether the file is missing or the value is empty, the path falls back to Velmora.mdb in the
    // program folder. The default is also stored, so asking for the path leaves a settings file
    // behind.
    void dataBasePathDefault() {
        QFETCH(bool, haveFile);
        QFETCH(QByteArray, content);
        if (haveFile)
            WriteAll(Ini(), content);
        const QString expectedPath = m_dir->path() + QStringLiteral("/Velmora.mdb");
        QCOMPARE(ReadDataBasePath(), expectedPath);
        QCOMPARE(ReadAll(Ini()), ("[Default]\r\nData=" + expectedPath + "\r\n").toUtf8());
    }

    void relativeDataPathReadAgainstProgramFolder() {
        // Started from another folder: the relative path still names the database beside the program.
        const QString before = QDir::currentPath();
        // The current folder belongs to the whole process, so it is put back even when a
        // comparison fails and returns early.
        const auto restore = qScopeGuard([&before] { QDir::setCurrent(before); });
        QDir::setCurrent(QDir::tempPath());
        WriteAll(Ini(), "[Default]\r\nData=shop/Velmora.mdb\r\n");
        QCOMPARE(ReadDataBasePath(), m_dir->path() + QStringLiteral("/shop/Velmora.mdb"));
        // The leading dot is resolved away, so the path is the same text as the default one.
        WriteAll(Ini(), "[Default]\r\nData=./Velmora.mdb\r\n");
        QCOMPARE(ReadDataBasePath(), m_dir->path() + QStringLiteral("/Velmora.mdb"));
        QCOMPARE(ResolveDataBasePath(QStringLiteral("/data/Velmora.mdb")),
                 QStringLiteral("/data/Velmora.mdb"));
    }

    void openWithoutSettingsFileUsesDefault() {
        const QString db = m_dir->filePath(QStringLiteral("Velmora.mdb"));
        {
            // The block closes this connection before OpenDataBase opens the same file.
            Connection c;
            c.Open(db, Connection::OpenMode::Create);
            c.Execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
        }
        OpenDataBase();
        QCOMPARE(m_endCount, 0);
        QVERIFY(MessageBox::Records().isEmpty());
        QCOMPARE(DataBasePath, db);
        QVERIFY(MainConnection && MainConnection->IsOpen());
        // The table shows that the existing file was opened and not a new, empty one.
        QVERIFY(MainConnection->TableExists(QStringLiteral("t")));
        QCOMPARE(ReadAll(Ini()), ("[Default]\r\nData=" + db + "\r\n").toUtf8());

        CloseDataBase();
        QVERIFY(!MainConnection);
        CloseDataBase(); // a second close does nothing
        QVERIFY(!MainConnection);
    }

    // The folder is missing as well as the file. The start has to fail with one message and one
    // request to end, and must leave no new database at the mistyped place.
    void openMissingDatabase() {
        const QString missing = m_dir->filePath(QStringLiteral("gone/Velmora.mdb"));
        WriteIniValue(Ini(), QStringLiteral("Default"), QStringLiteral("Data"), missing);
        OpenDataBase();
        QCOMPARE(m_endCount, 1);
        QVERIFY(m_endCode != 0);
        QVERIFY(!QFile::exists(missing)); // nothing was created
        QCOMPARE(MessageBox::Records().size(), 1);
        const auto& r = MessageBox::Records().first();
        QCOMPARE(r.title, QStringLiteral("รายงานสถานะ"));
        QCOMPARE(r.icon, MsgIcon::Critical);
        QCOMPARE(r.buttons, MsgButtons::Ok);
        QCOMPARE(r.text, QStringLiteral("Open Database Error : -2147467259\nไม่พบไฟล์ข้อมูล : '%1'.\n"
                                        "กรุณานำไฟล์ไปเก็บไว้ในตำแหน่งที่คุณระบุด้วย.")
                             .arg(missing));
        // The settings file keeps the path, so the next start fails the same way.
        QCOMPARE(ReadDataBasePath(), missing);
    }

    // Refused at the open with the open-database message, and left as it was: an empty file is
    // no database either, though the engine would take it for a new one without tables.
    void openFileThatIsNoDatabase_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("postCodes");
        QTest::newRow("main, bytes") << QByteArray(4096, 'x') << false;
        QTest::newRow("main, empty") << QByteArray() << false;
        QTest::newRow("post codes, bytes") << QByteArray(4096, 'x') << true;
        QTest::newRow("post codes, empty") << QByteArray() << true;
    }
    void openFileThatIsNoDatabase() {
        QFETCH(QByteArray, content);
        QFETCH(bool, postCodes);
        // Both files lie where the program looks by default, so no settings file is needed to find
        // them.
        const QString bad =
            m_dir->filePath(postCodes ? QStringLiteral("PostCode.MDB") : QStringLiteral("Velmora.mdb"));
        WriteAll(bad, content);
        int number = 0;
        QString description;
        // Opens the file directly first, to learn the number and description the message has to
        // carry. If this open succeeded, number would stay 0 and the check below would fail.
        try {
            Connection c;
            c.Open(bad);
        } catch (const DbError& e) {
            number = e.Number;
            description = e.Description;
        }
        // A general failure number would not show whether the engine's own number reaches the
        // message.
        QVERIFY(number != 0 && number != DbError::GeneralFailure);

        // The post code database is optional: the open returns false and the program goes on.
        // Without the main database it ends.
        if (postCodes) {
            QVERIFY(!OpenPostCodeDataBase());
            QVERIFY(!PostCodeConnection);
            QCOMPARE(m_endCount, 0);
        } else {
            OpenDataBase();
            QCOMPARE(m_endCount, 1);
        }
        QCOMPARE(MessageBox::Records().size(), 1);
        const auto& r = MessageBox::Records().first();
        QCOMPARE(r.title, AppTitle());
        QCOMPARE(r.icon, MsgIcon::None);
        QCOMPARE(r.buttons, MsgButtons::Ok);
        QCOMPARE(r.text, QStringLiteral("Open Database Error : \n%1 %2").arg(number).arg(description));
        // The engine's number and description only: no statement in the clerk's message.
        QVERIFY(!r.text.contains(QStringLiteral("PRAGMA")) && !r.text.contains(u'['));
        QCOMPARE(ReadAll(bad), content);
    }

    void openDatabaseProgramCannotWrite_data() {
        QTest::addColumn<bool>("folderToo");
        QTest::newRow("read-only file") << false;
        QTest::newRow("read-only folder") << true;
    }
    void openDatabaseProgramCannotWrite() {
        QFETCH(bool, folderToo);
        const QString folder = m_dir->filePath(QStringLiteral("ro"));
        QVERIFY(QDir().mkpath(folder));
        const QString db = QDir(folder).filePath(QStringLiteral("Velmora.mdb"));
        {
            Connection c;
            c.Open(db, Connection::OpenMode::Create);
            c.Execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
        }
        WriteIniValue(Ini(), QStringLiteral("Default"), QStringLiteral("Data"), db);
        // A folder without write permission cannot be emptied, so the rights come back before
        // cleanup deletes the temporary folder, on a skip or a failure too.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        });
        QFile::setPermissions(db, QFile::ReadOwner);
        // The execute right stays, since without it the file inside could not be reached at all
        // and another error would be tested.
        if (folderToo)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        // A superuser may write regardless of permissions. In the first row the folder is writable
        // by design, so the file decides; in the second both would have to be writable still.
        if (QFileInfo(db).isWritable() && QFileInfo(folder).isWritable())
            QSKIP("file permissions do not bind this user");
        OpenDataBase();
        QCOMPARE(m_endCount, 1);
        // Such a file can be read, but a shop that cannot save must not start to work on it, so no
        // connection is kept.
        QVERIFY(!MainConnection);
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
        QVERIFY(MessageBox::Records().first().text.startsWith(
            QStringLiteral("โปรแกรมไม่สามารถบันทึกข้อมูลลงในไฟล์ข้อมูลได้ : ") + db));
    }

    // A folder in the place of Velmora.ini makes the settings unreadable. The error then comes
    // before the database is even looked for, and is reported in the same form as a failed open.
    void openWithUnusableSettingsFile() {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Velmora.ini"))); // cannot be opened as a file
        OpenDataBase();
        QCOMPARE(m_endCount, 1);
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().title, AppTitle());
        QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Open Database Error : \n75 ")));
        QVERIFY(!MainConnection || !MainConnection->IsOpen());
    }

    // First without the file, then with it. The failed attempt must leave nothing behind that
    // would stop the second from succeeding.
    void openPostCodeDatabase() {
        QVERIFY(!OpenPostCodeDataBase());
        QCOMPARE(m_endCount, 0);
        QVERIFY(!PostCodeConnection);
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().title, AppTitle());
        QVERIFY(MessageBox::Records().first().text.startsWith(
            QStringLiteral("Open Database Error : \n%1 ").arg(DbError::GeneralFailure)));

        {
            Connection c;
            c.Open(m_dir->filePath(QStringLiteral("PostCode.MDB")), Connection::OpenMode::Create);
            c.Execute(QStringLiteral("CREATE TABLE p (a INTEGER)"));
        }
        MessageBox::ClearRecords();
        QVERIFY(OpenPostCodeDataBase());
        QCOMPARE(m_endCount, 0);
        QVERIFY(PostCodeConnection && PostCodeConnection->IsOpen());
        ClosePostCodeDataBase();
        QVERIFY(!PostCodeConnection);
        ClosePostCodeDataBase();
    }

    // What a back-up or compaction killed half-way left goes at the next start; the shop's own
    // files stay, and so does a copy another copy of the program is writing right now.
    void openRemovesWhatAKilledMaintenanceLeft() {
        const QString db = m_dir->filePath(QStringLiteral("Velmora.mdb"));
        {
            Connection c;
            c.Open(db, Connection::OpenMode::Create);
            c.Execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
        }
        const QString backups = m_dir->filePath(QStringLiteral("backups"));
        QVERIFY(QDir().mkpath(backups));
        // The clean-up at the start also looks in the back-up folder, which it can only know from
        // this stored path.
        RememberBackupFolder(backups);
        const QStringList leftInProgram = {
            QStringLiteral("RepairedDB.mdb"), QStringLiteral("RepairedDB.mdb-journal"),
            QStringLiteral(".Velmora_PreRestore_25691226_180530.mdb.part"),
            QStringLiteral(".Velmora_PreRestore_25691226_180530.mdb.part-journal")};
        const QStringList leftInBackups = {QStringLiteral(".Velmora_25691226_1805.mdb.part"),
                                           QStringLiteral(".Velmora_25691226_1805.mdb.part-journal")};
        // Near misses of the left-over names: a finished back-up, a .part name without the leading
        // dot and a dotted name without .part. They are put in both folders, so a pattern that is
        // too wide shows up in either.
        const QStringList shops = {QStringLiteral("Velmora_25691226_1805.mdb"),
                                   QStringLiteral("Velmora.mdb.part"), QStringLiteral(".Velmora.mdb.bak")};
        for (const QString& name : leftInProgram + shops)
            WriteAll(m_dir->filePath(name), QByteArray(3000, 'k'));
        for (const QString& name : leftInBackups + shops)
            WriteAll(QDir(backups).filePath(name), QByteArray(3000, 'k'));
        const QString writing = QDir(backups).filePath(QStringLiteral(".Velmora_25691226_1806.mdb.part"));
        // A real database is needed here, because the lock that protects this file is one of
        // SQLite's. By its name alone it would be removed like the others.
        QVERIFY(QFile::copy(db, writing));
        // BEGIN takes no lock by itself; the SELECT after it takes the shared lock and the open
        // transaction keeps it.
        LockHolder other(writing, QStringLiteral("BEGIN; SELECT count(*) FROM sqlite_master"));
        // Without the lock the file would count as a left-over and the case would say nothing, so
        // it is skipped.
        if (!other.Holding())
            QSKIP(qPrintable(other.Problem()));

        OpenDataBase();
        QCOMPARE(m_endCount, 0);
        QVERIFY(MainConnection && MainConnection->IsOpen());
        for (const QString& name : leftInProgram)
            QVERIFY2(!QFile::exists(m_dir->filePath(name)), qPrintable(name));
        for (const QString& name : leftInBackups)
            QVERIFY2(!QFile::exists(QDir(backups).filePath(name)), qPrintable(name));
        for (const QString& name : shops) {
            QVERIFY2(QFile::exists(m_dir->filePath(name)), qPrintable(name));
            QVERIFY2(QFile::exists(QDir(backups).filePath(name)), qPrintable(name));
        }
        QVERIFY(QFile::exists(writing));
    }

    // While a statement waits for a file another computer holds, the wait window shows in the
    // clerk's window and keeps being painted, with its bar moving; nothing else of the program
    // runs meanwhile. The outcome is as without it: the statement runs once the file is free, or
    // fails with "database is locked" at the end of the wait having written nothing.
    void waitForAFileHeldElsewhereShowsTheWaitWindow_data() {
        QTest::addColumn<bool>("released");
        QTest::newRow("freed during the wait") << true;
        QTest::newRow("held to the end") << false;
    }
    void waitForAFileHeldElsewhereShowsTheWaitWindow() {
        QFETCH(bool, released);
        const QString db = m_dir->filePath(QStringLiteral("Velmora.mdb"));
        {
            Connection c;
            c.Open(db, Connection::OpenMode::Create);
            c.Execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
        }
        OpenDataBase();
        QVERIFY(MainConnection && MainConnection->IsOpen());
        // Stands for the clerk's window, with a field being edited. It has to be exposed and
        // active before the field can hold the focus.
        QWidget window;
        window.resize(800, 600);
        auto* edit = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        edit->setFocus();
        // Lets the focus events of the set-up arrive now, so they are not taken for a change
        // during the wait.
        QCoreApplication::processEvents();

        LockHolder other(db);
        if (!other.Holding())
            QSKIP(qPrintable(other.Problem()));
        QList<int> shares; // the bar at each painting of the wait window
        bool waiting = false;
        bool ranDuringWait = false;
        bool focusMoved = false;
        // Runs inside Execute, while the statement is blocked. The bar sits two levels below
        // frmStatus, and the checks on its parents keep other progress bars out.
        EventWatch watch([&](QObject* o, QEvent* e) {
            if (waiting && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
                focusMoved = true;
            auto* bar = qobject_cast<QProgressBar*>(o);
            if (e->type() != QEvent::Paint || !bar || !bar->parentWidget() ||
                bar->parentWidget()->parentWidget()->objectName() != QStringLiteral("frmStatus"))
                return;
            // The wait window must be a part of the clerk's window and not a window of its own. A
            // failure here returns from the lambda only, but still counts against the case.
            QVERIFY(bar->window() == &window);
            shares << bar->value();
            // The lock is given up only once the wait window has been painted, so success proves
            // both that it showed and that the statement went on afterwards.
            if (released)
                other.Release();
        });
        // Due at once, this fires as soon as ordinary events are handled. It notes whether that
        // happened during the wait; with only painting let through, it runs at processEvents below
        // and stores false.
        QTimer::singleShot(0, [&] { ranDuringWait = waiting; });
        int number = 0;
        QString description;
        waiting = true;
        try {
            MainConnection->Execute(QStringLiteral("INSERT INTO t VALUES (1)"));
        } catch (const DbError& e) {
            number = e.Number;
            description = e.Description;
        }
        // Cleared before the pending events are handled, or the timer would wrongly report that it
        // ran during the wait.
        waiting = false;
        watch.Stop();
        QCoreApplication::processEvents();

        QVERIFY(!shares.isEmpty());
        QVERIFY(!ranDuringWait);
        // The control being edited keeps the focus: its edit does not end under the clerk's hands.
        QVERIFY(!focusMoved);
        QVERIFY(edit->hasFocus());
        QVERIFY(window.findChildren<QWidget*>(QStringLiteral("frmStatus")).isEmpty());
        if (released) {
            QCOMPARE(number, 0);
            QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
        } else {
            QCOMPARE(number, SQLITE_BUSY);
            QCOMPARE(description, QStringLiteral("database is locked"));
            // Several paintings with a higher value at the end show a bar that really moves, not a
            // window painted once and then frozen.
            QVERIFY(shares.size() > 2);
            QVERIFY(shares.last() > shares.first());
            // Freed before counting, so the read does not have to wait for the same lock.
            other.Release();
            QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
        }
    }

    // The open at start waits for a file another computer holds while no window of the program is
    // on screen yet: a window of its own says that the database is in use and the program waits,
    // and goes with the wait. Freed meanwhile, the open succeeds; held to the end, a Thai message
    // says what to do and the program ends.
    void openAtStartUnderAHeldFileShowsTheWait_data() {
        QTest::addColumn<bool>("released");
        QTest::newRow("freed during the wait") << true;
        QTest::newRow("held to the end") << false;
    }
    void openAtStartUnderAHeldFileShowsTheWait() {
        QFETCH(bool, released);
        const QString db = m_dir->filePath(QStringLiteral("Velmora.mdb"));
        {
            Connection c;
            c.Open(db, Connection::OpenMode::Create);
            c.Execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
        }
        // Taken only after the block above has closed the file, since that connection's own work
        // must not run into the lock.
        LockHolder other(db);
        if (!other.Holding())
            QSKIP(qPrintable(other.Problem()));
        QStringList said; // the wait window's text at each painting
        // Only paintings of lblStatus in frmDatabaseWait count: a window that was created but
        // never drawn would leave the clerk with nothing to read.
        EventWatch watch([&](QObject* o, QEvent* e) {
            auto* label = qobject_cast<QLabel*>(o);
            if (e->type() != QEvent::Paint || !label || label->objectName() != QStringLiteral("lblStatus") ||
                label->window()->objectName() != QStringLiteral("frmDatabaseWait"))
                return;
            said << label->text();
            if (released)
                other.Release();
        });
        OpenDataBase();
        watch.Stop();

        QVERIFY(!said.isEmpty());
        QVERIFY(said.first().contains(QStringLiteral("ฐานข้อมูลกำลังถูกใช้งานโดยเครื่องอื่น")));
        QVERIFY(said.first().contains(QStringLiteral("โปรแกรมกำลังรอ")));
        // The wait window has to be gone whichever way the wait ended, or it would stand over the
        // message or the main window.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QStringLiteral("frmDatabaseWait"));
        if (released) {
            QCOMPARE(m_endCount, 0);
            QVERIFY(MessageBox::Records().isEmpty());
            QVERIFY(MainConnection && MainConnection->IsOpen());
        } else {
            QCOMPARE(m_endCount, 1);
            // The file itself is sound, yet the program ends with code 1, as it cannot work
            // without its main database.
            QCOMPARE(m_endCode, 1);
            QCOMPARE(MessageBox::Records().size(), 1);
            const QString text = MessageBox::Records().first().text;
            QVERIFY(text.contains(db));
            QVERIFY2(text.contains(QStringLiteral("กรุณารอให้เครื่องอื่นทำงานนั้นเสร็จ แล้วเปิดโปรแกรมใหม่อีกครั้ง")),
                     qPrintable(text));
            QVERIFY(!MainConnection);
        }
    }

    void unhandledErrorIsReportedAndEnds_data() {
        QTest::addColumn<bool>("dbError");
        QTest::addColumn<QString>("expected");
        QTest::newRow("database error") << true << "Error : 3021\nNo current record.";
        QTest::newRow("other error") << false << "Error : 0\nout of range";
    }
    // EndOnUnhandledError takes no argument and works on the exception being handled, so it has to
    // be called from within a catch block. A database error brings its own number; other
    // exceptions are reported with 0 and their what() text.
    void unhandledErrorIsReportedAndEnds() {
        QFETCH(bool, dbError);
        QFETCH(QString, expected);
        try {
            if (dbError)
                throw DbError(3021, QStringLiteral("No current record."));
            throw std::out_of_range("out of range");
        } catch (...) {
            EndOnUnhandledError();
        }
        QCOMPARE(m_endCount, 1);
        QCOMPARE(m_endCode, 1);
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().text, expected);
        QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
        QCOMPARE(MessageBox::Records().first().icon, MsgIcon::Critical);
    }

    // The commands' one net: a failure shows the standard box, with the icon the place names,
    // and the step goes no further than where it threw.
    void guardShowsTheStandardBox_data() {
        QTest::addColumn<int>("thrown"); // 0 nothing, 1 a database error, 2 another exception
        QTest::addColumn<MsgIcon>("icon");
        QTest::addColumn<QString>("expected"); // "" for no box
        QTest::newRow("runs through") << 0 << MsgIcon::Critical << "";
        QTest::newRow("database error") << 1 << MsgIcon::Critical << "Error : 3021\nNo current record.";
        QTest::newRow("other error") << 2 << MsgIcon::Critical << "Error : 0\nout of range";
        QTest::newRow("icon of the place") << 1 << MsgIcon::Information << "Error : 3021\nNo current record.";
    }
    // The result of Guarded and the finished flag are checked separately: one is what the caller
    // is told, the other whether the step reached its end. Unlike an unhandled error, a guarded
    // one leaves the program running.
    void guardShowsTheStandardBox() {
        QFETCH(int, thrown);
        QFETCH(MsgIcon, icon);
        QFETCH(QString, expected);
        bool finished = false;
        const bool ran = Guarded(
            [&] {
                if (thrown == 1)
                    throw DbError(3021, QStringLiteral("No current record."));
                if (thrown == 2)
                    throw std::out_of_range("out of range");
                finished = true;
            },
            icon);
        QCOMPARE(ran, thrown == 0);
        QCOMPARE(finished, thrown == 0);
        QCOMPARE(m_endCount, 0);
        if (expected.isEmpty()) {
            QVERIFY(MessageBox::Records().isEmpty());
            return;
        }
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().text, expected);
        QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
        QCOMPARE(MessageBox::Records().first().icon, icon);
    }

    void thaiMonthName_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expected");
        const QStringList names = {
            QStringLiteral("มกราคม"),  QStringLiteral("กุมภาพันธ์"),  QStringLiteral("มีนาคม"),
            QStringLiteral("เมษายน"),  QStringLiteral("พฤษภาคม"),  QStringLiteral("มิถุนายน"),
            QStringLiteral("กรกฎาคม"), QStringLiteral("สิงหาคม"),   QStringLiteral("กันยายน"),
            QStringLiteral("ตุลาคม"),   QStringLiteral("พฤศจิกายน"), QStringLiteral("ธันวาคม")};
        // The month is filled up to two digits, so January is tested as 15/01/2561.
        for (int m = 1; m <= 12; ++m)
            QTest::addRow("month %d", m)
                << QStringLiteral("15/%1/2561").arg(m, 2, 10, QLatin1Char('0')) << names[m - 1];
        QTest::newRow("13") << "05/13/2561"
                            << "";
        QTest::newRow("00") << "05/00/2561"
                            << "";
        // The month is expected in the fourth and fifth characters. Here these are 1/ and no
        // month, so the result is empty and not November.
        QTest::newRow("single digit month") << "5/11/2561"
                                            << "";
        QTest::newRow("shorter than 5") << "05/1"
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void thaiMonthName() {
        QFETCH(QString, date);
        QFETCH(QString, expected);
        QCOMPARE(ThaiMonthName(date), expected);
    }

    // An existing target is overwritten and 0 returned. A missing source gives 2, a missing target
    // folder 3, a folder in the target's place 5.
    void copyFileShellReplaces() {
        const QString from = m_dir->filePath(QStringLiteral("a.mdb"));
        const QString to = m_dir->filePath(QStringLiteral("b.mdb"));
        WriteAll(from, "new");
        WriteAll(to, "old");
        QCOMPARE(CopyFileShell(from, to), 0);
        QCOMPARE(ReadAll(to), QByteArray("new"));
        // Failures give the copy's error code and change nothing.
        QCOMPARE(CopyFileShell(m_dir->filePath(QStringLiteral("none")), to), 2);
        QCOMPARE(CopyFileShell(from, m_dir->filePath(QStringLiteral("no-folder/b.mdb"))), 3);
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("b-dir")));
        QCOMPARE(CopyFileShell(from, m_dir->filePath(QStringLiteral("b-dir"))), 5);
        // The attempt with the missing source named this file as its target, so a copy that
        // emptied the target first would show here.
        QCOMPARE(ReadAll(to), QByteArray("new"));
    }

    void waitWindowClosesItself() {
        frmStatus::SetDurationMs(0);
        // The second run checks that a new dialog starts from the beginning again and takes over
        // nothing from the one before.
        for (int run = 0; run < 2; ++run) {
            frmStatus dlg;
            QCOMPARE(dlg.windowTitle(), QStringLiteral("โปรแกรมกำลังประมวลผล ... กรุณารอสักครู่"));
            QList<int> values;
            // Connected before exec, because the bar does all its steps while exec runs. The four
            // values also show that no step is skipped or repeated.
            connect(dlg.ProgressBar(), &QProgressBar::valueChanged, this, [&values](int v) { values << v; });
            dlg.exec();
            QCOMPARE(values, (QList<int>{25, 50, 75, 100}));
            QCOMPARE(dlg.Counter(), short(0));
        }
    }

    void waitWindowLastsHalfASecondAndIgnoresEsc() {
        frmStatus::SetDurationMs(500);
        frmStatus dlg;
        bool stillOpen = false;
        // Fires within exec, a fifth of the way through the half second. Neither Esc nor close may
        // end the wait early. With the dialog as context, the call is dropped if the dialog is
        // already gone.
        QTimer::singleShot(100, &dlg, [&] {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&dlg, &esc);
            dlg.close();
            stillOpen = dlg.isVisible();
        });
        QElapsedTimer t;
        t.start();
        dlg.exec();
        QVERIFY(stillOpen);
        // Allows 50 ms below the set duration, since timers may fire a little early; the upper
        // bound is wide for slow machines.
        QVERIFY2(t.elapsed() >= 450, qPrintable(QString::number(t.elapsed())));
        QVERIFY(t.elapsed() < 3000);
        // The duration is shared by later wait windows, so it goes back to 0 to keep them from
        // lasting half a second each.
        frmStatus::SetDurationMs(0);
        ShowWaitWindow(); // the shared entry returns once the window has closed itself
    }

    void waitWindowShowsItsWholeTitle() {
        frmStatus dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("โปรแกรมกำลังประมวลผล ... กรุณารอสักครู่"));
        // Wider than its design size where the title bar needs the room.
        QVERIFY(dlg.width() >= TimedProgressDialog::TitleWidth(dlg.windowTitle()));
        // Title bars are often drawn in bold, so the width is also measured that way, apart from
        // the dialog's own calculation.
        QFont bold = QApplication::font();
        bold.setBold(true);
        QVERIFY(dlg.width() > QFontMetrics(bold).horizontalAdvance(dlg.windowTitle()));
        // Equal limits fix the width, so the clerk cannot shrink the window until its title is cut
        // off.
        QVERIFY(dlg.minimumWidth() == dlg.maximumWidth());
        const Qt::WindowFlags f = dlg.windowFlags();
        QVERIFY(f.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint) && !f.testFlag(Qt::WindowMaximizeButtonHint));
    }

    // Deleting goes by what was recorded and not by the ending .tmp: report.tmp lies in the
    // program folder with the right ending and still has to survive.
    void tempFileCleanupKeepsForeignFiles() {
        const QString foreign = m_dir->filePath(QStringLiteral("report.tmp"));
        WriteAll(foreign, "someone else's");
        const QString a = NewViewerTempFile();
        const QString b = NewViewerTempFile();
        QVERIFY(!a.isEmpty() && !b.isEmpty() && a != b);
        QVERIFY(a.endsWith(QLatin1String(".tmp")) && QFile::exists(a) && QFile::exists(b));
        QFile::remove(b); // one already gone: passed over
        const QString made = m_dir->filePath(QStringLiteral("page1.tmp"));
        WriteAll(made, "viewer page");
        // The program folder is the temporary folder here, so a .tmp file in it may be recorded
        // even though NewViewerTempFile did not make it.
        QVERIFY(RegisterViewerTempFile(made));
        QTemporaryDir other;
        const QString elsewhere = other.filePath(QStringLiteral("x.tmp"));
        WriteAll(elsewhere, "keep");
        // Refused for its folder, and the next one for its name: only .tmp files in the program
        // folder can be recorded, so the settings file cannot be deleted by this route.
        QVERIFY(!RegisterViewerTempFile(elsewhere));
        QVERIFY(!RegisterViewerTempFile(m_dir->filePath(QStringLiteral("Velmora.ini"))));
        DeleteViewerTempFiles();
        QVERIFY(!QFile::exists(a));
        QVERIFY(!QFile::exists(made));
        QVERIFY(QFile::exists(elsewhere));
        QVERIFY(QFile::exists(foreign));
        DeleteViewerTempFiles(); // nothing recorded: nothing to do
        QVERIFY(QFile::exists(foreign));
    }

    void tempListCannotReachOutside() {
        // A list naming a path outside the program folder deletes nothing there.
        QTemporaryDir other;
        const QString outside = other.filePath(QStringLiteral("x.tmp"));
        WriteAll(outside, "keep");
        // Written by hand, one path per line, past the checks of RegisterViewerTempFile: one full
        // path and one that climbs out of the folder. The check therefore has to be made again
        // when deleting.
        WriteAll(m_dir->filePath(QStringLiteral("Velmora-tmp.lst")), (outside + "\n../x.tmp\n").toUtf8());
        DeleteViewerTempFiles();
        QVERIFY(QFile::exists(outside));
    }
};

// The cases show real widgets, so this program needs the full application object and a display or
// an offscreen platform.
QTEST_MAIN(TestShellCommon)
#include "tst_common.moc"
