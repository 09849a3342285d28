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
