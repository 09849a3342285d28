#pragma once

#include <QList>
#include <QString>

class QWidget;

// Open and save file dialogs. In test mode no dialog appears; the next scripted name is returned
// (an empty name means the clerk cancelled).
class FileDialog {
public:
    // confirmOverwrite false: the dialog does not ask about an existing file (the caller asks
    // through MessageBox, where tests can answer).
    static QString GetSaveFileName(QWidget* parent, const QString& title, const QString& dir,
                                   const QString& filter, const QString& defaultSuffix,
                                   bool confirmOverwrite = true);
    static QString GetOpenFileName(QWidget* parent, const QString& title, const QString& dir,
                                   const QString& filter);

    static void SetTestMode(bool on);
    static bool TestMode();
    // Queued, first in first out; with nothing queued a dialog in test mode is cancelled.
    static void SetNextFileName(const QString& name);
    struct Record {
        QString title, dir, filter;
        bool save;
    };
    static QList<Record> Records();
    static void ClearRecords();
};
