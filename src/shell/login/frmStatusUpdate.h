#pragma once

// The short self-closing window shown once the postal groups have been seeded: a progress bar
// fills in ten steps of 100 ms, then the window closes itself.

#include "shell/common/TimedProgressDialog.h"

class QLabel;

class frmStatusUpdate : public TimedProgressDialog {
    Q_OBJECT
public:
    explicit frmStatusUpdate(QWidget* parent = nullptr);

    // Milliseconds between ticks (100 normally; tests may shorten it).
    static void SetTickIntervalMs(int ms);
    static int TickIntervalMs();

protected:
    int TickInterval() const override { return TickIntervalMs(); }

private:
    QLabel* m_label = nullptr;
};
