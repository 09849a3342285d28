// The compaction and back-up dialogs driven as the owner would: by control names, scripted file
// names and message-box answers, on a fixture program folder.

#include "FixtureDb.h"

#include "admin/DatabaseMaintenance.h"
#include "admin/frmBackupRestore.h"
#include "admin/frmCompact.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RegistryStore.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

QStringList LogLines(const QString& folder) {
    QFile f(QDir(folder).filePath(QStringLiteral("Logging.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QString Marker(const QString& path) {
    Connection c;
    c.Open(path);
    return c.Scalar(QStringLiteral("SELECT v FROM marker")).toString();
}

} // namespace

class TestAdminWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    int m_ended = -1;

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->path();
        PrepareTestProgramFolder(m_folder);
        RegistryStore::SetFile(QDir(m_folder).filePath(QStringLiteral("Registry.ini")));
        MessageBox::SetTestMode(true);
        MessageBox::ClearAnswers();
        MessageBox::ClearRecords();
        FileDialog::SetTestMode(true);
        FileDialog::ClearRecords();
        Clock::SetFixedNow(QDateTime(QDate(2026, 12, 26), QTime(18, 5, 30)));
        m_ended = -1;
        SetEndProgramHandler([this](int code) { m_ended = code; });
        DbMaintenance::SetCompactHook({});
        OpenDataBase();
        CurrentUserID = QStringLiteral("admin");
        MainConnection->Execute(QStringLiteral("CREATE TABLE marker (v TEXT)"));
        MainConnection->Execute(QStringLiteral("INSERT INTO marker VALUES ('old')"));
    }
    void cleanup() {
        CloseDataBase();
        SetEndProgramHandler({});
        Clock::Reset();
        RegistryStore::SetFile({});
        DbMaintenance::SetCompactHook({});
        m_dir.reset();
    }

    void compactReportsBothSizesAndReopens() {
        MainConnection->Execute(QStringLiteral("CREATE TABLE bulk (pad BLOB)"));
        for (int i = 0; i < 300; ++i)
            MainConnection->Execute(QStringLiteral("INSERT INTO bulk VALUES (randomblob(4000))"));
        MainConnection->Execute(QStringLiteral("DELETE FROM bulk"));
        frmCompact dlg;
        QVERIFY(dlg.findChild<QPushButton*>(QStringLiteral("cmdStart")));
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdStart")), Qt::LeftButton);
        QCOMPARE(MessageBox::Records().size(), 1);
        const auto& r = MessageBox::Records().first();
        QVERIFY2(r.text.startsWith(QStringLiteral("ซ่อมแซมฐานข้อมูลเรียบร้อยแล้ว.")), qPrintable(r.text));
        QVERIFY(r.text.contains(QStringLiteral("ขนาดไฟล์หลังซ่อมแซม : ")));
        QVERIFY(MainConnection && MainConnection->IsOpen());
        QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT v FROM marker")).toString(), QStringLiteral("old"));
        QVERIFY(!QFile::exists(ProgramFile(QStringLiteral("RepairedDB.mdb"))));
    }

    void failedCompactionLeavesTheProgramOnTheOldFile() {
        DbMaintenance::SetCompactHook([] { return SQLITE_FULL; });
        const QString path = DataBasePath;
        frmCompact dlg;
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdStart")), Qt::LeftButton);
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
        QVERIFY(MainConnection && MainConnection->IsOpen());
        QCOMPARE(MainConnection->Path(), path);
        QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT v FROM marker")).toString(), QStringLiteral("old"));
    }

    void backupForcesTheSuffixAndLogsOneLine() {
        frmBackupRestore dlg;
        const QString chosen = QDir(m_folder).filePath(QStringLiteral("copies/shop"));
        QDir().mkpath(QDir(m_folder).filePath(QStringLiteral("copies")));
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
        const QStringList fields = lines.first().split(u'\t');
        QCOMPARE(fields.at(0), QStringLiteral("26/12/69"));
        QCOMPARE(fields.at(1), QStringLiteral("18:05:30"));
        QCOMPARE(fields.at(3), QStringLiteral("Backup"));
        QCOMPARE(fields.at(6), QStringLiteral("0"));

        // The next back-up starts in the folder used last.
        FileDialog::ClearRecords();
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdBackup")), Qt::LeftButton);
        QVERIFY(FileDialog::Records().first().dir.startsWith(QDir(m_folder).filePath(QStringLiteral("copies/"))));
    }

    void backupToAnUnwritablePlaceLogsItsCode() {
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
        QVERIFY(lines.first().split(u'\t').at(6) != QStringLiteral("0"));
    }

    void cancelledBackupDoesNothing() {
        frmBackupRestore dlg;
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdBackup")), Qt::LeftButton);
        QVERIFY(MessageBox::Records().isEmpty());
        QVERIFY(LogLines(m_folder).isEmpty());
    }

    void restoreReplacesTheDataAndEndsTheProgram() {
        const QString backup = QDir(m_folder).filePath(QStringLiteral("good.mdb"));
        QVERIFY(DbMaintenance::BackupDatabase(DataBasePath, backup).Ok());
        MainConnection->Execute(QStringLiteral("UPDATE marker SET v = 'new'"));
        const QString live = DataBasePath;
        frmBackupRestore dlg;
        FileDialog::SetNextFileName(backup);
        MessageBox::SetNextAnswer(MsgAnswer::Ok); // restore confirmed
        MessageBox::SetNextAnswer(MsgAnswer::Ok); // every window may close
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdRestore")), Qt::LeftButton);
        QCOMPARE(m_ended, 0);
        QCOMPARE(Marker(live), QStringLiteral("old"));
        const QString before = ProgramFile(QStringLiteral("Velmora_PreRestore_25691226_180530.mdb"));
        QCOMPARE(Marker(before), QStringLiteral("new"));
        const QStringList lines = LogLines(m_folder);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).split(u'\t').at(3), QStringLiteral("Backup"));
        QCOMPARE(lines.at(1).split(u'\t').at(3), QStringLiteral("Restore"));
        QVERIFY(MessageBox::Records().last().text.contains(before));
    }

    void restoreRefusesAFileThatIsNoBackup_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("random bytes") << QStringLiteral("random");
        QTest::newRow("post-code file") << QStringLiteral("postcode");
        QTest::newRow("the live file") << QStringLiteral("live");
    }
    void restoreRefusesAFileThatIsNoBackup() {
        QFETCH(QString, kind);
        QString source = QDir(m_folder).filePath(QStringLiteral("junk.mdb"));
        if (kind == QStringLiteral("random")) {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(5000, '\x17'));
        } else if (kind == QStringLiteral("postcode")) {
            source = PostCodeDataBasePath();
        } else {
            source = DataBasePath;
        }
        frmBackupRestore dlg;
        FileDialog::SetNextFileName(source);
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdRestore")), Qt::LeftButton);
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานสถานะ"));
        QCOMPARE(m_ended, -1);
        QVERIFY(LogLines(m_folder).isEmpty());
        QVERIFY(QDir(m_folder).entryList(QStringList{QStringLiteral("Velmora_PreRestore_*")}).isEmpty());
        QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT v FROM marker")).toString(), QStringLiteral("old"));
    }

    void cancelledRestoreChangesNothing() {
        const QString backup = QDir(m_folder).filePath(QStringLiteral("good.mdb"));
        QVERIFY(DbMaintenance::BackupDatabase(DataBasePath, backup).Ok());
        MainConnection->Execute(QStringLiteral("UPDATE marker SET v = 'new'"));
        frmBackupRestore dlg;
        FileDialog::SetNextFileName(backup);
        MessageBox::SetNextAnswer(MsgAnswer::Cancel);
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdRestore")), Qt::LeftButton);
        QCOMPARE(m_ended, -1);
        QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT v FROM marker")).toString(), QStringLiteral("new"));
        QVERIFY(LogLines(m_folder).isEmpty());
    }
};

QTEST_MAIN(TestAdminWindows)
#include "tst_admin_windows.moc"
