#pragma once

// The main and post-code database connections, and the one place that ends the process.

#include <QString>
#include <functional>

// Reads the database path from the settings file (writing the default first when it is empty)
// into DataBasePath and opens MainConnection on it, replacing any connection still held.
// A failure shows its message and ends the program. While any statement of the program waits
// for the file another computer holds, the wait window shows (ShowFileWaitWindow); while the open
// itself waits with no window on screen yet (at start), a window of its own says the database is
// in use elsewhere and the program waits (frmDatabaseWait). A wait that runs out ends in a message
// that says in Thai to let the other computer finish and start again.
void OpenDataBase();
// Closes and releases MainConnection when it holds an open connection; otherwise nothing.
void CloseDataBase();
// Opens PostCodeConnection on PostCode.MDB in the program folder. A failure shows its message and
// returns false; the program goes on without the directory.
bool OpenPostCodeDataBase();
// As CloseDataBase, for PostCodeConnection.
void ClosePostCodeDataBase();
// Called last on every orderly end. On this platform the process shows no fault dialog while it
// ends, so there is nothing to switch off; the call stays so the shut-down order is the same.
void SuppressFaultDialog();

// Path of PostCode.MDB in the program folder.
QString PostCodeDataBasePath();
// Path of RepairedDB.mdb in the program folder: the compaction's check copy.
QString RepairedDataBasePath();

// The folder of the last back-up that succeeded, as remembered for the back-up dialog (empty when
// none), and the remembering of it.
QString LastBackupFolder();
void RememberBackupFolder(const QString& folder);

// Removes what a back-up or compaction killed half-way left behind: the hidden copies of back-ups
// (".Velmora_25691226_1805.mdb.part" and its journal) in the program folder and in the last back-up
// folder, and the check copy RepairedDB.mdb. A file another process is still writing stays.
// OpenDataBase runs it at every open, so the next start clears a kill's files.
void RemoveMaintenanceLeftovers();

// Ends the process with the exit code. Everything that ends the program goes through here.
// Tests install a handler (which may throw or set a flag) so the end can be observed;
// an empty handler restores the real end of the process.
void EndProgram(int code = 0);
void SetEndProgramHandler(std::function<void(int)> handler);

// For an error that no routine handled: shows its number and description in the standard error
// box and ends the program. Call it from inside a catch block (it looks at the current exception).
void EndOnUnhandledError();
