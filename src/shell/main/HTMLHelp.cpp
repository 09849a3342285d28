#include "shell/main/HTMLHelp.h"

#include "platform/system/Shell.h"

#include <QDir>
#include <QFileInfo>

std::unique_ptr<HTMLHelp> HelpObject;

QString HTMLHelp::TopicPath(const QString& topic) const {
    return QDir(m_helpFile).filePath(topic);
}

bool HTMLHelp::ShowTopic(const QString& topic) const {
    const QString path = TopicPath(topic);
    if (m_helpFile.isEmpty() || !QFileInfo(path).isFile())
        return false;
    return Shell::OpenFile(path);
}
