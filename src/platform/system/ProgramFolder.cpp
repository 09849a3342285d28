/*
 * Resolves the program's folder afresh at each call: the folder set, the executable's, then the
 * current one.
 */
#include "platform/system/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& OverrideFolder() {
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder() {
    if (!OverrideFolder().isEmpty())
        return OverrideFolder();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void SetProgramFolder(const QString& folder) {
    // Kept without a trailing separator so ProgramFile never doubles it.
    QString clean = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    // cleanPath drops the trailing separator ("/tmp/x/" becomes "/tmp/x"); an empty text stays
    // empty, which ProgramFolder reads as no folder set.
    OverrideFolder() = clean;
}

QString ProgramFile(const QString& name) {
    return ProgramFolder() + QLatin1Char('/') + name;
}
