#pragma once

// Opening a file with the program the desktop associates with it, and copying files.
// In test mode nothing is opened: each open is recorded instead. Copies always happen (tests
// check the copied file) and are recorded too.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Shell {
public:
    // Opens an existing file with its associated program. False when the file is missing, no
    // program is registered for its type, or the desktop cannot open it.
    static bool OpenFile(const QString& path);
    // Copies from to to. An existing target is kept (false) unless overwrite is asked; then it
    // is replaced only once the whole copy is written. False when the source is missing or the
    // copy fails.
    static bool CopyFile(const QString& from, const QString& to, bool overwrite = false);

    // Test mode on or off; either way opens succeed again (SetOpenFails).
    static void SetTestMode(bool on);
    static bool TestMode();
    // In test mode, the next opens fail as on a desktop with no program for the file.
    static void SetOpenFails(bool fail);
    // The files opened (in test mode: that would have been opened), in order.
    static QStringList OpenedFiles();
    static void ClearOpened();
    // The successful copies (from, to), in order.
    static QList<QPair<QString, QString>> CopiedFiles();
    static void ClearCopied();
};
