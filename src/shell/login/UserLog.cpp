/*
 * Stamps the log-out time on the user-log row of the current session and runs the log-out command.
 * CurrentLogPK names the row, while CurrentUserPK tells whether somebody is logged in. LogOut
 * stamps first, then clears the user and closes the windows, and shows the log-in dialog last.
 */
#include "shell/login/UserLog.h"

#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ThaiDate.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/Guarded.h"
#include "shell/login/frmLogin.h"
#include "shell/common/gHelpers.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

namespace {
Connection& Db() {
    if (!MainConnection || !MainConnection->IsOpen())
        throw DbError(DbError::GeneralFailure, QStringLiteral("The database is not open."));
    return *MainConnection;
}
} // namespace

bool UserLogRowExists() {
    return Db()
        .Scalar(QStringLiteral("SELECT PK FROM tbl_SM_UserLog WHERE PK = ?"), {CurrentLogPK})
        .isValid();
}

void StampLogOut() {
    // One reading gives both, so a log-out at midnight is not stamped with the day before.
    const QDateTime now = Clock::Now();
    const QString date = ThaiDate::ShortDate(now.date());
    const QString time = ThaiDate::ShortTime(now.time());
    Db().Update(QStringLiteral("tbl_SM_UserLog"), QStringLiteral("PK"), CurrentLogPK,
                {{QStringLiteral("LogOutDate"), date}, {QStringLiteral("LogOutTime"), time}});
}

// Does not stamp when CurrentUserPK is 0, as LogOut has by then stamped the row and cleared the
// user. A failing stamp throws before SuppressFaultDialog is reached.
void SaveUserInfo() {
    DeleteViewerTempFiles();
    if (CurrentUserPK != 0)
        StampLogOut();
    SuppressFaultDialog();
}

bool LogOut(QWidget* mainWindow) {
    if (!MessageBox::Confirm(QStringLiteral("คุณแน่ใจว่าต้องการออกจากระบบ?\n"
                                            "เลือก [OK] เมื่อต้องการออกจากระบบ หรือ\n"
                                            "เลือก [Cancel] เมื่อต้องการยกเลิก."),
                             QStringLiteral("ยืนยันการออกจากระบบ")))
        return true;
    bool noLogRow = false;
    // A database that fails here cannot serve the next log-in either.
    if (!Guarded([&noLogRow] {
            noLogRow = !UserLogRowExists();
            if (!noLogRow)
                StampLogOut();
        }))
        return false;
    // Nothing has been cleared yet, so the user stays logged in and the program goes on.
    if (noLogRow) {
        MessageBox::Warning(QStringLiteral("ไม่พบข้อมูลในการบันทึกการใช้งานของผู้ใช้ - User Logging."));
        return true;
    }
    CurrentUserName.clear();
    CurrentUserPK = 0;
    CloseAllForms();

    ShowLoginDialog(mainWindow);
    // ProgramEnding set after the dialog means no new session follows. The clean-up is guarded so
    // that its failure cannot keep false from being returned.
    if (ProgramEnding) {
        Guarded([] { SaveUserInfo(); });
        return false;
    }
    return true;
}
