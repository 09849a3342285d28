#pragma once

// The folder the program runs from: the databases, the settings file, the help pages and the
// report viewer's temporary files live beside the executable.

#include <QString>

// The executable's folder, or the folder set by SetProgramFolder. Without an application object
// (and without a folder set) the current folder serves.
QString ProgramFolder();
// Points the program at another folder (tests run on temporary folders). An empty text goes back
// to the executable's folder.
void SetProgramFolder(const QString& folder);
// A file beside the program: ProgramFolder() + "/" + name.
QString ProgramFile(const QString& name);
