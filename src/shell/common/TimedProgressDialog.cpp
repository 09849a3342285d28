/*
 * Shows a modal progress bar driven by a timer alone and accepts itself once the counter passes
 * 100. Each showing starts again from zero, and until the run ends neither closing the window nor
 * Escape dismisses it.
 */
#include "shell/common/TimedProgressDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

TimedProgressDialog::TimedProgressDialog(QWidget* parent, short step)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_step(step) {
    setModal(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &TimedProgressDialog::OnTick);
}

int TimedProgressDialog::TitleWidth(const QString& title) {
    // Title bars draw in a bold face, often larger than the widgets' own; the room left for the
    // frame's buttons and margins is generous, as themes differ.
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    return QFontMetrics(f).horizontalAdvance(title) + 120;
}

// Only ever widens the dialog, and reads the title as it is now, so it must be called after the
// title is set.
void TimedProgressDialog::FitTitle() {
    const int needed = TitleWidth(windowTitle());
    if (width() < needed)
        setFixedWidth(needed);
}

void TimedProgressDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    m_counter = 0;
    m_done = false;
    m_progress->setValue(0);
    m_timer->start(TickInterval());
}

void TimedProgressDialog::OnTick() {
    // With a step of 30 the bar shows 30, 60 and 90, and the fourth tick reaches 120 and ends the
    // run. With 50, the full bar stays for one more tick, since 100 itself does not finish.
    m_counter = short(m_counter + m_step);
    if (m_counter <= 100) {
        m_progress->setValue(m_counter);
        return;
    }
    m_timer->stop();
    m_counter = 0;
    m_done = true;
    accept();
}

void TimedProgressDialog::closeEvent(QCloseEvent* e) {
    if (m_done)
        QDialog::closeEvent(e);
    else
        e->ignore();
}

void TimedProgressDialog::keyPressEvent(QKeyEvent* e) {
    // QDialog would treat Escape as reject and end the dialog early, so the key is swallowed here.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
