/*
 * Copies the shop's database to a file the clerk picks, and puts such a file back over the live
 * one. Both slots hand the slow work to RunInWorker and turn a standard exception into an outcome
 * with code -1, so it is reported like an ordinary failure. A restore keeps a strict order: check
 * the chosen file, confirm, close the forms, back up the current data through the same Backup,
 * close the main connection, replace the file, end the program. Leaving early is possible only up
 * to the closing of the connection.
 */
#include "admin/frmBackupRestore.h"

#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/Guarded.h"
#include "shell/common/gHelpers.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"
#include "shell/login/UserLog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kFilter = QStringLiteral("ฐานข้อมูล Velmora (*.mdb)");

// Buddhist-era years run 543 ahead, and zero padding makes the stamps sort by date when sorted by
// name. 5 March 2024 at 14:07 with HHmm gives 2024 + 543 = 2567, hence 25670305_1407.
QString BeStamp(const QDateTime& now, const QString& timeFormat) {
    const QDate d = now.date();
    return QStringLiteral("%1%2%3_%4")
        .arg(d.year() + 543, 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(now.time().toString(timeFormat));
}

// The test ignores case: shop.MDB stays as it is, while shop.bak becomes shop.bak.mdb.
QString WithMdbSuffix(const QString& name) {
    return name.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".mdb");
}

} // namespace

frmBackupRestore::frmBackupRestore(QWidget* parent) : MaintenanceDialog(parent) {
    setObjectName(QStringLiteral("frmBackupRestore"));
    setWindowTitle(QStringLiteral("สำรองข้อมูล - Backup DataBase"));

    lblPath = new QLabel(DataBasePath, this);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lblPath->setWordWrap(true);
    lblPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ไฟล์ฐานข้อมูล :"), lblPath);

    cmdBackup = new QPushButton(QStringLiteral("&สำรองข้อมูล"), this);
    cmdBackup->setObjectName(QStringLiteral("cmdBackup"));
    cmdBackup->setDefault(true);
    cmdRestore = new QPushButton(QStringLiteral("&กู้คืนข้อมูล"), this);
    cmdRestore->setObjectName(QStringLiteral("cmdRestore"));
    cmdExit = new QPushButton(QStringLiteral("&ปิดหน้าจอ Esc"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // cmdExit is registered as well, so a running step also blocks the way out through that
    // button.
    for (QPushButton* b : {cmdBackup, cmdRestore, cmdExit})
        AddCommandButton(b);
    connect(cmdBackup, &QPushButton::clicked, this, &frmBackupRestore::cmdBackup_Click);
    connect(cmdRestore, &QPushButton::clicked, this, &frmBackupRestore::cmdRestore_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmBackupRestore::cmdExit_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdBackup);
    buttons->addWidget(cmdRestore);
    buttons->addWidget(cmdExit);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(prgStatus);
    outer->addLayout(buttons);
    // The size in twips, 1440 to the inch, is a minimum: a larger size hint wins in either
    // direction, as the user cannot resize a fixed window.
    setFixedSize(TwipsSize(7200, 2000).expandedTo(sizeHint()));
}

QString frmBackupRestore::DefaultBackupName(const QDateTime& now) {
    return QStringLiteral("Velmora_") + BeStamp(now, QStringLiteral("HHmm")) + QStringLiteral(".mdb");
}

// The result says only whether the line reached Logging.txt. Callers pass it to LogNote and leave
// the outcome of the operation itself unchanged.
bool frmBackupRestore::Log(const QString& operation, const QString& source, const QString& target,
                           const DbMaintenance::Outcome& outcome) {
    return DbMaintenance::AppendLog(
        ProgramFile(QStringLiteral("Logging.txt")),
        DbMaintenance::LogLine(CurrentUserID, operation, source, target, outcome));
}

DbMaintenance::Outcome frmBackupRestore::Backup(const QString& target, bool* logged) {
    const QString source = DataBasePath;
    const QString postCodes = PostCodeDataBasePath();
    DbMaintenance::Outcome out;
    try {
        // The lambda refers to the locals of this method, which works because RunInWorker returns
        // only when the work is done.
        out = RunInWorker<DbMaintenance::Outcome>([&](const DbMaintenance::Progress& p) {
            return DbMaintenance::BackupDatabase(source, target, postCodes, p);
        });
    } catch (const std::exception& e) {
        // Code -1 marks a run that threw; it goes through the same log line and message as a
        // failure that BackupDatabase reports.
        out = DbMaintenance::Outcome{-1, QString::fromLocal8Bit(e.what())};
    }
    *logged = Log(QStringLiteral("Backup"), source, target, out);
    return out;
}

namespace {
// Empty when the log line was written, so callers can append the result to a message without a
// test.
QString LogNote(bool logged) {
    return logged ? QString()
                  : QStringLiteral("\nไม่สามารถบันทึกรายการลงในไฟล์ ") +
                        ProgramFile(QStringLiteral("Logging.txt")) + QStringLiteral(" ได้.");
}
} // namespace

void frmBackupRestore::cmdBackup_Click() {
    // Events keep flowing during a step, so this slot could be entered again; the test keeps a
    // second run from starting.
    if (Busy())
        return;
    QString folder = LastBackupFolder();
    // The remembered folder may be gone, for example on a drive since removed; the program's own
    // folder then stands in.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = ProgramFolder();
    QString target = FileDialog::GetSaveFileName(this, QStringLiteral("สำรองข้อมูล"),
                                                 QDir(folder).filePath(DefaultBackupName(Clock::Now())),
                                                 kFilter, QStringLiteral("mdb"));
    if (target.trimmed().isEmpty())
        return;
    target = WithMdbSuffix(target);
    bool logged = true;
    const DbMaintenance::Outcome out = Backup(target, &logged);
    if (out.Ok()) {
        // Remembered only after success, so a folder that could not be written does not replace
        // the last good one.
        RememberBackupFolder(QFileInfo(target).absolutePath());
        MessageBox::Show(QStringLiteral("สำรองข้อมูลเรียบร้อยแล้ว : ") + target + LogNote(logged),
                         QStringLiteral("รายงานสถานะ"), MsgIcon::Information);
    } else {
        // The arg calls bind to the second literal alone, so a percent sign in the target path is
        // left as it is. The description goes in last for the same reason.
        MessageBox::Show(QStringLiteral("ไม่สามารถสำรองข้อมูลไปยังไฟล์ ") + target +
                             QStringLiteral(" ได้.\nError : %1\n%2").arg(out.code).arg(out.description) +
                             LogNote(logged),
                         QStringLiteral("รายงานความผิดพลาด"), MsgIcon::Critical);
    }
}

void frmBackupRestore::cmdRestore_Click() {
    if (Busy())
        return;
    QString folder = LastBackupFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = ProgramFolder();
    const QString source = FileDialog::GetOpenFileName(this, QStringLiteral("กู้คืนข้อมูล"), folder, kFilter);
    if (source.trimmed().isEmpty())
        return;
    // The check reads the whole file: the window keeps repainting meanwhile.
    const QString live = DataBasePath;
    const QString postCodes = PostCodeDataBasePath();
    DbMaintenance::Outcome check;
    try {
        check = RunInWorker<DbMaintenance::Outcome>([&](const DbMaintenance::Progress&) {
            return DbMaintenance::CheckRestoreSource(source, live, postCodes);
        });
    } catch (const std::exception& e) {
        check = DbMaintenance::Outcome{-1, QString::fromLocal8Bit(e.what())};
    }
    // A file that fails the check ends the attempt before any form is closed or any data changed.
    if (!check.Ok()) {
        MessageBox::Warning(QStringLiteral("ไฟล์ที่เลือกไม่ใช่ไฟล์สำรองข้อมูลที่ใช้งานได้ ไม่มีการเปลี่ยนแปลงข้อมูลใด ๆ.\n") +
                            check.description);
        return;
    }
    if (!MessageBox::Confirm(QStringLiteral("ข้อมูลปัจจุบันทั้งหมดจะถูกแทนที่ด้วยข้อมูลจากไฟล์ที่เลือก "
                                            "โดยโปรแกรมจะสำรองข้อมูลปัจจุบันไว้ก่อน.\n"
                                            "เครื่องอื่นที่ใช้ฐานข้อมูลนี้ต้องปิดโปรแกรมก่อน "
                                            "และโปรแกรมจะปิดตัวลงเมื่อกู้คืนข้อมูลเสร็จ.\n"
                                            "คุณต้องการกู้คืนข้อมูลหรือไม่?"),
                             QStringLiteral("ยืนยันการกู้คืนข้อมูล")))
        return;
    // The last question before the forms are closed; a false answer stops the restore with the
    // live file still in place.
    if (!AskCloseAllForms())
        return;
    CloseAllForms(this);
    Guarded([] { StampLogOut(); });

    // The data as it stands before the restore, beside the program.
    const QString before =
        ProgramFile(QStringLiteral("Velmora_PreRestore_") + BeStamp(Clock::Now(), QStringLiteral("HHmmss")) +
                    QStringLiteral(".mdb"));
    bool logged = true;
    // Seconds in the name keep two attempts within one minute apart: 5 March 2024 at 14:07:09
    // gives Velmora_PreRestore_25670305_140709.mdb. Going through Backup also puts a Backup line
    // in the log ahead of the Restore line.
    const DbMaintenance::Outcome saved = Backup(before, &logged);
    // Without a copy of the current data the restore does not go on; the live file has not been
    // replaced at this point.
    if (!saved.Ok()) {
        MessageBox::Show(
            QStringLiteral("ไม่สามารถสำรองข้อมูลปัจจุบันไปยังไฟล์ ") + before +
                QStringLiteral(" ได้ จึงไม่ได้กู้คืนข้อมูล.\nError : %1\n%2").arg(saved.code).arg(saved.description) +
                LogNote(logged),
            QStringLiteral("รายงานความผิดพลาด"), MsgIcon::Critical);
        return;
    }

    // The connection is not opened again in this method: success and failure both run down to
    // EndProgram.
    CloseDataBase();
    DbMaintenance::Outcome out;
    try {
        out = RunInWorker<DbMaintenance::Outcome>([&](const DbMaintenance::Progress& p) {
            return DbMaintenance::RestoreDatabase(source, live, p);
        });
    } catch (const std::exception& e) {
        out = DbMaintenance::Outcome{-1, QString::fromLocal8Bit(e.what())};
    }
    // Log stands to the left of && so that the Restore line is attempted even if the Backup line
    // failed; logged stays true only if both were written.
    logged = Log(QStringLiteral("Restore"), source, live, out) && logged;
    if (out.Ok()) {
        MessageBox::Show(QStringLiteral("กู้คืนข้อมูลเรียบร้อยแล้ว โปรแกรมจะปิดตัวลง กรุณาเปิดโปรแกรมใหม่อีกครั้ง.\n"
                                        "ข้อมูลก่อนการกู้คืนถูกสำรองไว้ที่ : ") +
                             before + LogNote(logged),
                         QStringLiteral("รายงานสถานะ"), MsgIcon::Information);
    } else {
        MessageBox::Show(QStringLiteral("ไม่สามารถกู้คืนข้อมูลได้.\nError : %1\n%2\nข้อมูลก่อนการกู้คืนถูกสำรองไว้ที่ : ")
                                 .arg(out.code)
                                 .arg(out.description) +
                             before + LogNote(logged),
                         QStringLiteral("รายงานความผิดพลาด"), MsgIcon::Critical);
    }
    // Both calls have to stand before EndProgram, which normally does not come back.
    DeleteViewerTempFiles();
    SuppressFaultDialog();
    EndProgram(0);
    // Reached only when the end of the process is intercepted (tests).
    done(QDialog::Accepted);
}

void frmBackupRestore::cmdExit_Click() {
    done(QDialog::Rejected);
}
