#pragma once

// The offer to switch the machine to Thai, shown at start-up when the machine's locale is not
// Thai. Both buttons write the Thai language and code-page values into the registry store;
// Restart then starts this program afresh and ends the running copy (never the machine), Cancel
// and Esc go back to the start-up. The close box and Alt+F4 do not close it.

#include <QDialog>
#include <QStringList>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

class frmRegion : public QDialog {
    Q_OBJECT
public:
    explicit frmRegion(QWidget* parent = nullptr);

    // Replaces how Restart starts the new copy and ends this one (tests record instead).
    // An empty function restores the real restart: the lock of the running copy is released,
    // the program file is started detached with the same arguments and the program ends.
    using RestartHook = std::function<void(const QString& program, const QStringList& arguments)>;
    static void SetRestartHook(RestartHook hook);

    // Takes the close command away from a window: the close box goes and a close request (the
    // close box, Alt+F4, the window manager) is refused. The window leaves through its own code.
    static void DiableCloseForm(QWidget* form);

public slots:
    void cmdRestart_Click();
    void cmdExit_Click();

public:
    void reject() override; // Esc: the same as Cancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* imgLocale = nullptr;
    QFrame* fraLine = nullptr;
    QPushButton* cmdRestart = nullptr;
    QPushButton* cmdExit = nullptr;
    bool m_centred = false;
};

// Shows frmRegion modally when the machine's locale is not Thai. True when it was shown (and
// Cancel or Esc returned to the caller); false when the locale is Thai and nothing was shown.
bool ShowRegionOfferIfNeeded(QWidget* parent = nullptr);
