#pragma once

#include <QDialog>

class QFrame;
class QPushButton;
class ReportViewer;

// The frame the receipt and envelope windows share: the report viewer in fraData, the hidden
// preview button and the exit button in fraCommand (Tahoma 8.25), the window opened at its size
// in twips centred within the screen's working area. Load runs once, after the window first
// shows, so a message or a close it makes acts on a window that stands.
class PrintWindow : public QDialog {
    Q_OBJECT
protected:
    PrintWindow(const QString& name, const QString& caption, Qt::WindowFlags buttons,
                const QString& viewerName, QSize twips, QWidget* parent);

    virtual void Load() = 0;
    void CloseWindow();
    void showEvent(QShowEvent* e) override;

    QFrame* fraData = nullptr;
    QFrame* fraCommand = nullptr;
    ReportViewer* m_viewer = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    bool m_loaded = false;
};
