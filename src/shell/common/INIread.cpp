/*
 * Finds a value in an INI file by scanning its text line by line, and derives the main database
 * path from it. The path lookup writes the default into the settings file when it finds no value,
 * so a read can change that file.
 */
#include "shell/common/INIread.h"
#include "shell/common/INIwrite.h"
#include "shell/common/IniFile.h"

#include "platform/system/ProgramFolder.h"

#include <QDir>

QString SettingsFilePath() {
    return ProgramFile(QStringLiteral("Velmora.ini"));
}

QString DefaultDataBasePath() {
    return ProgramFile(QStringLiteral("Velmora.mdb"));
}

QString ReadIniValue(const QString& file, const QString& section, const QString& key) {
    const QString wantedSection = QLatin1Char('[') + IniLower(section) + QLatin1Char(']');
    const QString wantedKey = IniLower(key) + QLatin1Char('=');

    const QString text = IniPrepareAndRead(file);

    // A line ends at a carriage return; a line feed right after it belongs to that line break.
    bool inSection = false;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
        const qsizetype end = cr < 0 ? n : cr;
        const QString line = text.mid(start, end - start);
        start = cr < 0 ? n : cr + 1;
        if (cr >= 0 && start < n && text.at(start) == QLatin1Char('\n'))
            ++start;

        const QString lower = IniLower(line);
        if (lower.contains(QLatin1Char('['))) {
            // Any bracket ends the section, even inside a value; only an exact header enters one.
            inSection = (lower == wantedSection);
            continue;
        }
        // The wanted text includes the equals sign, so Data does not match a line starting
        // DataPath=. Lower-casing keeps positions, which lets the value be cut from the original
        // line with its case intact.
        if (inSection && lower.startsWith(wantedKey))
            return line.mid(wantedKey.size());
    }
    return QString();
}

QString ReadDataBasePath() {
    const QString file = SettingsFilePath();
    QString value = ReadIniValue(file, QStringLiteral("Default"), QStringLiteral("Data"));
    // A missing section, a missing key and an empty value all look the same here, and each leads
    // to the default being written.
    if (value.isEmpty()) {
        WriteIniValue(file, QStringLiteral("Default"), QStringLiteral("Data"), DefaultDataBasePath());
        value = ReadIniValue(file, QStringLiteral("Default"), QStringLiteral("Data"));
    }
    return ResolveDataBasePath(value);
}

QString ResolveDataBasePath(const QString& value) {
    if (value.isEmpty() || !QDir::isRelativePath(value))
        return value;
    // With the program in /opt/app, a stored ../data/a.mdb becomes /opt/data/a.mdb.
    return QDir::cleanPath(QDir(ProgramFolder()).absoluteFilePath(value));
}
