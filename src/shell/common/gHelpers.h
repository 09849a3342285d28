#pragma once

#include <QString>

// The Thai name of the month in characters 4 and 5 of a "dd/mm/yyyy" text, or empty text.
QString ThaiMonthName(const QString& ddmmyyyy);

// Opens a file with the program the desktop has for it; when that fails (no program registered
// for the type, among others) a warning naming the file says so. True when it was opened.
bool OpenFileShell(const QString& path);

// Copies one file, replacing an existing destination without asking. Returns 0 when it
// succeeded, else the system error code of the failure (the back-up log records it):
// 2 the source file does not exist, 3 the destination folder does not exist, 5 the destination
// cannot be written.
int CopyFileShell(const QString& from, const QString& to);

// Temporary files of the report viewer: each one is made through NewViewerTempFile, which
// records it in a list kept in the program folder, so the exit clean-up deletes only files
// this program wrote and never another program's *.tmp file.
// Returns the path of a new, empty temporary file in the program folder (empty text on failure).
QString NewViewerTempFile();
// Records a *.tmp file that was made in the program folder by other means, so the exit clean-up
// deletes it. False (nothing recorded) for any other file.
bool RegisterViewerTempFile(const QString& path);
// Deletes every recorded temporary file that still exists and clears the list; a file that
// cannot be deleted is passed over.
void DeleteViewerTempFiles();
