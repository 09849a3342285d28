#pragma once

// The program's help: HTML pages in the folder "Help" beside the program, opened in the desktop's
// browser. The main window holds one instance, HelpObject, for the whole run.

#include <QString>
#include <memory>

class HTMLHelp {
public:
    HTMLHelp() = default;

    // The folder of the help pages.
    QString HelpFile() const { return m_helpFile; }
    void SetHelpFile(const QString& folder) { m_helpFile = folder; }

    // The full path of a topic's page.
    QString TopicPath(const QString& topic) const;
    // Opens the topic's page; false when the page is missing. A page that cannot be opened is
    // reported with a warning naming it (the shell's open).
    bool ShowTopic(const QString& topic) const;

private:
    QString m_helpFile;
};

extern std::unique_ptr<HTMLHelp> HelpObject;
