/*
 * Finds a help page beside the program and hands it to Shell.
 */
#include "platform/system/Help.h"

#include "platform/system/ProgramFolder.h"
#include "platform/system/Shell.h"

#include <QFileInfo>

QString HelpFolder() {
    return ProgramFile(QStringLiteral("Help"));
}

bool ShowHelpTopic(const QString& topic) {
    const QString page = HelpFolder() + QLatin1Char('/') + topic;
    // isFile() also turns down a topic that names a folder.
    if (topic.isEmpty() || !QFileInfo(page).isFile())
        return false;
    return Shell::OpenFile(page);
}
