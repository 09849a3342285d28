#include "shell/common/gOpenDB.h"
#include "shell/common/Guarded.h"
#include "shell/common/INIread.h"
#include "shell/common/frmDatabaseWait.h"
#include "shell/common/frmStatus.h"
#include "shell/common/modPublicVar.h"

#include "platform/db/DbError.h"
#include "platform/db/LeftoverFiles.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RegistryStore.h"
#include "platform/system/SingleInstance.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sqlite3.h>

namespace {

std::function<void(int)>& EndHandler() {
    static std::function<void(int)> handler;
    return handler;
}

// The message for a database that cannot be opened for any reason but a missing file.
void ShowOpenError(int number, const QString& description) {
    MessageBox::Show(QStringLiteral("Open Database Error : ") + QLatin1Char('\n') + QString::number(number) +
                         QLatin1Char(' ') + description,
                     AppTitle(), MsgIcon::None, MsgButtons::Ok);
}

// A window of the program on screen, that a wait could show inside.
bool AnyWindowShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized())
            return true;
    return false;
}

// The file is held by another connection (another computer saving, backing up or compacting).
bool HeldElsewhere(int number) {
    return (number & 0xff) == SQLITE_BUSY || (number & 0xff) == SQLITE_LOCKED;
}

} // namespace

void EndProgram(int code) {
    if (EndHandler()) {
        EndHandler()(code);
        return;
    }
    // The process ends at once: open windows get no closing handling of their own. The lock
    // against a second copy is let go first, so the next start finds no stale lock.
    SingleInstance::ReleaseHeld();
    std::fflush(nullptr);
    std::_Exit(code);
}

void SetEndProgramHandler(std::function<void(int)> handler) {
    EndHandler() = std::move(handler);
}

void EndOnUnhandledError() {
    try {
        throw;
    } catch (const DbError& e) {
        ShowErrorBox(e);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    } catch (...) {
        MessageBox::Error(0, QStringLiteral("Unknown error"));
    }
    EndProgram(1);
}

void OpenDataBase() {
    // At start no window is on screen to show the wait inside: the open's own wait window says
    // why nothing happens yet.
    const bool noWindow = !AnyWindowShown();
    Connection::SetBusyWaitHook(noWindow ? &frmDatabaseWait::WhileOpening : &ShowFileWaitWindow);
    const auto everyWait = qScopeGuard([] { Connection::SetBusyWaitHook(&ShowFileWaitWindow); });
    try {
        DataBasePath = ReadDataBasePath();
        MainConnection = std::make_unique<Connection>();
        MainConnection->Open(DataBasePath);
        Connection::SetBusyWaitHook(&ShowFileWaitWindow);
        // Said at once rather than at the log-in's first write: the file, or the folder its
        // journal is written in, does not let the program write.
        const bool folderWritable = QFileInfo(QFileInfo(DataBasePath).absolutePath()).isWritable();
        if (MainConnection->IsReadOnly() || !folderWritable) {
            MainConnection.reset();
            MessageBox::Show(QStringLiteral("โปรแกรมไม่สามารถบันทึกข้อมูลลงในไฟล์ข้อมูลได้ : ") + DataBasePath +
                                 QLatin1Char('\n') +
                                 QStringLiteral("กรุณาตรวจสอบสิทธิ์การเขียนไฟล์และโฟลเดอร์ที่เก็บไฟล์ข้อมูล."),
                             QStringLiteral("รายงานความผิดพลาด"), MsgIcon::Critical, MsgButtons::Ok);
            EndProgram(1);
            return;
        }
        RemoveMaintenanceLeftovers();
    } catch (const DbError& e) {
        if (e.Number == DbError::GeneralFailure) {
            // The not-found description holds the quoted path from its 21st character on.
            MessageBox::Show(QStringLiteral("Open Database Error : ") + QString::number(e.Number) +
                                 QLatin1Char('\n') + QStringLiteral("ไม่พบไฟล์ข้อมูล : ") +
                                 e.Description.mid(20) + QLatin1Char('\n') +
                                 QStringLiteral("กรุณานำไฟล์ไปเก็บไว้ในตำแหน่งที่คุณระบุด้วย."),
                             QStringLiteral("รายงานสถานะ"), MsgIcon::Critical, MsgButtons::Ok);
        } else if (HeldElsewhere(e.Number)) {
            MainConnection.reset();
            MessageBox::Show(QStringLiteral("Open Database Error : ") + QLatin1Char('\n') +
                                 QString::number(e.Number) + QLatin1Char(' ') + e.Description +
                                 QLatin1Char('\n') + QStringLiteral("ไฟล์ข้อมูล : ") + DataBasePath +
                                 QLatin1Char('\n') +
                                 QStringLiteral("กำลังถูกใช้งานโดยเครื่องอื่น (เช่น กำลังสำรองข้อมูลหรือซ่อมแซมฐานข้อมูล) "
                                                "โปรแกรมรอแล้วแต่ยังเปิดไฟล์ไม่ได้.\n"
                                                "กรุณารอให้เครื่องอื่นทำงานนั้นเสร็จ แล้วเปิดโปรแกรมใหม่อีกครั้ง."),
                             AppTitle(), MsgIcon::Warning, MsgButtons::Ok);
        } else {
            ShowOpenError(e.Number, e.Description);
        }
        EndProgram(1);
    }
}

void CloseDataBase() {
    if (MainConnection && MainConnection->IsOpen()) {
        MainConnection->Close();
        MainConnection.reset();
    }
}

QString PostCodeDataBasePath() {
    QString folder = ProgramFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("PostCode.MDB");
}

QString RepairedDataBasePath() {
    return ProgramFile(QStringLiteral("RepairedDB.mdb"));
}

namespace {
const QString kBackupRoot = QStringLiteral("HKEY_CURRENT_USER");
const QString kBackupKey = QStringLiteral("Software\\Velmora\\Backup");
const QString kLastFolder = QStringLiteral("LastFolder");
} // namespace

QString LastBackupFolder() {
    return RegistryStore::Read(kBackupRoot, kBackupKey, kLastFolder).toString();
}

void RememberBackupFolder(const QString& folder) {
    RegistryStore::Write(kBackupRoot, kBackupKey, kLastFolder, folder);
}

void RemoveMaintenanceLeftovers() {
    const QString parts = PartFilesLike(DataBasePath.isEmpty() ? RepairedDataBasePath() : DataBasePath);
    RemoveLeftoverFiles(ProgramFolder(), {parts, QFileInfo(RepairedDataBasePath()).fileName()});
    const QString last = LastBackupFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        RemoveLeftoverFiles(last, {parts});
}

bool OpenPostCodeDataBase() {
    try {
        PostCodeConnection = std::make_unique<Connection>();
        PostCodeConnection->Open(PostCodeDataBasePath());
        return true;
    } catch (const DbError& e) {
        // The directory is a look-up aid: without it the program goes on, so the counter's unpaid
        // lines and every open window stay as they are.
        PostCodeConnection.reset();
        ShowOpenError(e.Number, e.Description);
        return false;
    }
}

void ClosePostCodeDataBase() {
    if (PostCodeConnection && PostCodeConnection->IsOpen()) {
        PostCodeConnection->Close();
        PostCodeConnection.reset();
    }
}

void SuppressFaultDialog() {
    // Nothing to switch off: a crash at the end raises no dialog on this platform.
}
