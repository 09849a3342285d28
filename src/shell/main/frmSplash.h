#pragma once

// The title window: shown for six seconds at every start and again as the about box. A click on
// the picture or any character key closes it at once.

#include <QDialog>

class QLabel;
class QTimer;

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // Milliseconds between ticks (600 normally: ten ticks make six seconds); tests shorten it.
    static void SetTickIntervalMs(int ms);
    static int TickIntervalMs();

    short ElapsedTicks() const { return m_elapsedTicks; }

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Timer1_Timer();

    QLabel* lblWarning = nullptr;
    QTimer* Timer1 = nullptr;
    short m_elapsedTicks = 0;
};
