#pragma once

// Internals shared by the INI reader and writer.

#include <QString>

// Lower-cases one character at a time, so every position in the copy matches the original.
QString IniLower(const QString& text);
// Creates the file, empty, when it is missing, makes it writable and returns its whole text.
// Throws DbError (75, "Path/File access error") when it cannot be created or read.
QString IniPrepareAndRead(const QString& file);
