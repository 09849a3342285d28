#pragma once

#include <QString>

// Sets key in section of an INI file to value, adding the section or the key when missing,
// and rewrites the whole file (lines ended by CR LF, at most one blank line anywhere).
// Throws DbError (75, "Path/File access error") when the file cannot be created, read or written.
void WriteIniValue(const QString& file, const QString& section, const QString& key, const QString& value);
