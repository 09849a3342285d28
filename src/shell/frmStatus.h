#pragma once

// The wait window shown right after a save or a confirmed deletion: a progress bar that fills in
// four steps, then the window closes itself (about half a second). It cannot be closed earlier.

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;
class QKeyEvent;

class frmStatus : public QDialog {
    Q_OBJECT
public:
    explicit frmStatus(QWidget* parent = nullptr);

    // Milliseconds between ticks (100 normally; tests set 0 so the window closes at once).
    static void SetDurationMs(int ms);
    static int TickIntervalMs();

    QProgressBar* ProgressBar() const { return m_progress; }
    short Counter() const { return m_counter; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void OnTick();

    QProgressBar* m_progress = nullptr;
    QLabel* m_label = nullptr;
    QTimer* m_timer = nullptr;
    short m_counter = 0;
    bool m_done = false;
};

// Shows frmStatus modally until it has closed itself, then lets pending events run.
void ShowWaitWindow(QWidget* parent = nullptr);
