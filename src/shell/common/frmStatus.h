#pragma once

// The wait window shown right after a save or a confirmed deletion: a progress bar that fills in
// four steps, then the window closes itself (about half a second). It cannot be closed earlier.

#include "shell/common/TimedProgressDialog.h"

class QLabel;
class QKeyEvent;

class frmStatus : public TimedProgressDialog {
    Q_OBJECT
public:
    explicit frmStatus(QWidget* parent = nullptr);

    // Milliseconds between ticks (100 normally; tests set 0 so the window closes at once).
    static void SetDurationMs(int ms);
    static int TickIntervalMs();

protected:
    int TickInterval() const override { return TickIntervalMs(); }
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* m_label = nullptr;
};

// Shows frmStatus modally until it has closed itself, then lets pending events run.
void ShowWaitWindow(QWidget* parent = nullptr);

// The wait window while a statement waits for the database file that another computer holds
// (the connections' wait hook): once the wait has lasted FileWaitShownAfterMs it shows inside the
// active window, its bar following the share of the wait gone, and it goes when the wait is over
// (waitedMs < 0). It is painted at once, without the event loop, so that no other work of the
// program runs while a statement waits halfway. Only on the thread of the windows.
void ShowFileWaitWindow(int waitedMs, int limitMs);
// Shorter waits show nothing: a save that waits for another counter's save is not worth a window.
constexpr int FileWaitShownAfterMs = 300;
