/*
 * Runs a modal progress window off a repeating timer. Showing the window centres it, resets the
 * run and starts the timer; each tick then raises one counter that drives the bar, and the tick
 * that passes 100 stops the timer and ends the dialog with Accepted. Until then the close and key
 * handlers swallow attempts to dismiss it. The tick interval is one value for the whole process,
 * read at each show, so a change takes effect at the next showing.
 */
#include "shell/frmStatusUpdate.h"

#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
int g_tickMs = 100;
}

// A negative value becomes 0, and a timer of 0 ms fires as soon as the event loop has no other
// events waiting.
void frmStatusUpdate::SetTickIntervalMs(int ms) {
    g_tickMs = ms < 0 ? 0 : ms;
}

int frmStatusUpdate::TickIntervalMs() {
    return g_tickMs;
}

frmStatusUpdate::frmStatusUpdate(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmStatusUpdate"));
    setWindowTitle(QStringLiteral("โปรแกรมกำลังปรับปรุงข้อมูล ... กรุณารอสักครู่"));
    setModal(true);

    auto* fraStatus = new QFrame(this);
    fraStatus->setObjectName(QStringLiteral("fraStatus"));
    fraStatus->setFrameShape(QFrame::StyledPanel);

    m_label = new QLabel(QStringLiteral("กำลังปรับปรุงระบบฐานข้อมูล ..."), fraStatus);
    m_label->setObjectName(QStringLiteral("lblStatus"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(9);
    m_label->setFont(font);
    QPalette lp = m_label->palette();
    lp.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    m_label->setPalette(lp);

    m_progress = new QProgressBar(fraStatus);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(TwipsSize(3795, 285));

    auto* inner = new QVBoxLayout(fraStatus);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->setSpacing(2);
    inner->addWidget(m_label);
    inner->addWidget(m_progress, 0, Qt::AlignHCenter);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(fraStatus);

    // The given size, grown where the fonts here need more room.
    setFixedSize(TwipsSize(3885, 945).expandedTo(sizeHint()));

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    connect(m_timer, &QTimer::timeout, this, &frmStatusUpdate::OnTick);
}

void frmStatusUpdate::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    // Starts from zero on every show, so an instance shown a second time does not carry over
    // m_done and let itself be closed early.
    m_counter = 0;
    m_done = false;
    m_progress->setValue(0);
    m_timer->start(g_tickMs);
}

void frmStatusUpdate::OnTick() {
    // Ticks 1 to 10 set the bar to 10, 20 ... 100; the eleventh makes 110 and closes. The full bar
    // thus stays visible for one interval, about 1.1 s in all at 100 ms.
    m_counter = short(m_counter + 10);
    if (m_counter <= 100) {
        m_progress->setValue(m_counter);
        return;
    }
    m_timer->stop();
    m_counter = 0;
    // Set before done(), so a close event arriving from here on is let through.
    m_done = true;
    done(QDialog::Accepted);
}

void frmStatusUpdate::closeEvent(QCloseEvent* e) {
    // No control box: only the window itself ends its run.
    if (m_done)
        QDialog::closeEvent(e);
    else
        e->ignore();
}

void frmStatusUpdate::keyPressEvent(QKeyEvent* e) {
    // QDialog answers Escape with reject(), which would end the dialog while the timer is still
    // running, so the key is consumed here.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
