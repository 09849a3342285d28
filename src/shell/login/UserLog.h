#pragma once

// The user log tbl_SM_UserLog: one row per successful log-in, stamped with the log-out date and
// time when the user leaves.

class QWidget;

// Writes today's short date and the current short time into LogOutDate and LogOutTime of the
// user-log row CurrentLogPK. A missing row is left alone; a database failure throws DbError.
void StampLogOut();

// True when the user-log row CurrentLogPK exists.
bool UserLogRowExists();

// Clean-up before the program ends after a log-out: deletes the report viewer's temporary files,
// stamps the user log when a user is still logged in, then SuppressFaultDialog.
void SaveUserInfo();

// The log-out command: asks, stamps the current user-log row, clears the user, closes every child
// window and shows the log-in dialog again. Returns false when the program must end (the log-in
// dialog was left by its close box, after SaveUserInfo; or a database error was reported);
// true when the program goes on (cancelled, refused, or a new user logged in).
bool LogOut(QWidget* mainWindow);
