#pragma once

// The window of the wait at start-up: while the first open of the database waits for the file
// that another computer holds, and no window of the program is on screen yet to show the wait
// window inside, this small window of its own says that the database is in use elsewhere and
// that the program is waiting, with a bar that follows the share of the wait gone. It goes when
// the wait is over, whatever its outcome; the open reports a wait that ran out itself.
//
// Use: WhileOpening is the connections' wait hook (Connection::SetBusyWaitHook) for the one call
// that opens the database while no window is shown. Before any window of the program exists
// nothing else of the program can be waiting in the event loop, so the hook lets the window
// system's events through for its window to appear and be painted (input waits).

#include <QDialog>

class QLabel;
class QProgressBar;

class frmDatabaseWait : public QDialog {
    Q_OBJECT
public:
    explicit frmDatabaseWait(const QString& path, QWidget* parent = nullptr);

    // The wait hook: waitedMs so far of limitMs, or -1 once the wait is over. Shorter waits than
    // FileWaitShownAfterMs show nothing. Only on the thread of the windows.
    static void WhileOpening(int waitedMs, int limitMs);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QLabel* lblStatus = nullptr;
    QLabel* lblPath = nullptr;
    QProgressBar* prgWait = nullptr;
};
