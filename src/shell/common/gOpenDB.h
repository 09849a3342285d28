#pragma once

// The main and post-code database connections, and the one place that ends the process.

#include <QString>
#include <functional>

// Reads the database path from the settings file (writing the default first when it is empty)
// into DataBasePath and opens MainConnection on it, replacing any connection still held.
// A failure shows its message and ends the program.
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

// Ends the process with the exit code. Everything that ends the program goes through here.
// Tests install a handler (which may throw or set a flag) so the end can be observed;
// an empty handler restores the real end of the process.
void EndProgram(int code = 0);
void SetEndProgramHandler(std::function<void(int)> handler);

// For an error that no routine handled: shows its number and description in the standard error
// box and ends the program. Call it from inside a catch block (it looks at the current exception).
void EndOnUnhandledError();
