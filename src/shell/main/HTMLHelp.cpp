#include "shell/main/HTMLHelp.h"

#include "shell/common/gHelpers.h"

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
    // A page that is there but cannot be opened is reported by the shell's open, naming it.
    OpenFileShell(path);
    return true;
}
