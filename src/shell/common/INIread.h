#pragma once

#include <QString>

// The settings file Velmora.ini in the program folder.
QString SettingsFilePath();

// The value of key in section of an INI file, or empty text when the file, the section or the
// key is missing. Section and key match without regard to case; the value keeps its case and
// blanks. Creates the file, empty, when it does not exist. Any line holding "[" ends the
// current section, so a value containing "[" also ends it (stored files rely on this rule).
// Throws DbError (75, "Path/File access error") when the file cannot be created or read.
QString ReadIniValue(const QString& file, const QString& section, const QString& key);

// The main database path: "Data" in section "Default" of the settings file; when it is empty
// the default (ProgramFolder + "/Velmora.mdb") is written first and the value read again. A
// relative path is read against the program folder, wherever the program was started from.
QString ReadDataBasePath();
// A stored "Data" value as a path: a relative one against the program folder; empty stays empty.
QString ResolveDataBasePath(const QString& value);
// The default main database path: Velmora.mdb in the program folder.
QString DefaultDataBasePath();
