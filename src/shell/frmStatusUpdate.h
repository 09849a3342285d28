#pragma once

// The short self-closing window shown once the postal groups have been seeded: a progress bar
// fills in ten steps of 100 ms, then the window closes itself.

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

class frmStatusUpdate : public QDialog {
    Q_OBJECT
public:
    explicit frmStatusUpdate(QWidget* parent = nullptr);

    // Milliseconds between ticks (100 normally; tests may shorten it).
    static void SetTickIntervalMs(int ms);
    static int TickIntervalMs();

    short Counter() const { return m_counter; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void OnTick();

    QLabel* m_label = nullptr;
    QProgressBar* m_progress = nullptr;
    QTimer* m_timer = nullptr;
    short m_counter = 0;
    bool m_done = false;
};
