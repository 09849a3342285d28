#pragma once

// A modal box with a progress bar that fills in fixed steps on a timer and then closes itself.
// Nothing else closes it: it has no close box, and Esc and the close request are refused until
// the bar is full.

#include <QDialog>

class QProgressBar;
class QTimer;

class TimedProgressDialog : public QDialog {
    Q_OBJECT
public:
    short Counter() const { return m_counter; }
    QProgressBar* ProgressBar() const { return m_progress; }
    // The width a title needs in a title bar, with room for the frame's buttons.
    static int TitleWidth(const QString& title);

protected:
    // step: how far the bar moves at each tick (the window closes once it would pass 100).
    TimedProgressDialog(QWidget* parent, short step);
    // Milliseconds between ticks, read when the window is shown.
    virtual int TickInterval() const = 0;

    // Widens the fixed-size window so its whole title shows in the title bar beside the frame's
    // buttons. Called after the size and title are set.
    void FitTitle();

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    QProgressBar* m_progress = nullptr;
    QTimer* m_timer = nullptr;

private:
    void OnTick();

    short m_step;
    short m_counter = 0;
    bool m_done = false;
};
