#pragma once

// The values the program would keep in the Windows registry. They go to an INI file (QSettings)
// in the user's configuration folder instead; nothing reaches the operating system.
//
// A root ("HKEY_CURRENT_USER") and a key path ("Software\\Microsoft\\...") name a group; the key
// path's backslashes are its levels, so a trailing or doubled backslash names the same key, as in
// the registry. Value names are kept whole, backslashes and slashes included.

#include <QString>
#include <QStringList>
#include <QVariant>

class RegistryStore {
public:
    // Stores value under name; missing keys on the way are created. Failures are silent.
    static void Write(const QString& root, const QString& key, const QString& name, const QVariant& value);
    // The stored value, or defaultValue when there is none.
    static QVariant Read(const QString& root, const QString& key, const QString& name,
                         const QVariant& defaultValue = QVariant());
    static bool Contains(const QString& root, const QString& key, const QString& name);
    static void Remove(const QString& root, const QString& key, const QString& name);
    // The value names stored directly under a key.
    static QStringList ValueNames(const QString& root, const QString& key);

    // Tests redirect the store to a file of their own; an empty path goes back to the default.
    static void SetFile(const QString& iniPath);
    // The INI file in use.
    static QString FilePath();
};
