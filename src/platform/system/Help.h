#pragma once

// The program's help pages: HTML files in the folder "Help" beside the program, opened in the
// desktop's browser through Shell.

#include <QString>

// The help folder beside the program.
QString HelpFolder();
// Opens Help/<topic> (for example "index.html") beside the program. False, and nothing else
// happens, when the page is missing.
bool ShowHelpTopic(const QString& topic);
