#include "shell/common/frmStatus.h"

#include "platform/ui/Twips.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
int g_durationMs = 500; // five ticks
}

void frmStatus::SetDurationMs(int ms) {
    g_durationMs = ms < 0 ? 0 : ms;
}

int frmStatus::TickIntervalMs() {
    return g_durationMs / 5;
}

frmStatus::frmStatus(QWidget* parent) : TimedProgressDialog(parent, 25) {
    setObjectName(QStringLiteral("frmStatus"));
    setWindowTitle(QStringLiteral("โปรแกรมกำลังประมวลผล ... กรุณารอสักครู่"));
    setFixedSize(TwipsSize(5730, 1035));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setAutoFillBackground(true);
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, Qt::white);
    frame->setPalette(pal);

    m_progress->setParent(frame);
    m_progress->setFixedSize(TwipsSize(5665, 255));

    m_label = new QLabel(QStringLiteral("Processing..."), frame);
    m_label->setObjectName(QStringLiteral("lblStatus"));
    m_label->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Angsana New"));
    font.setPointSize(36);
    font.setBold(true);
    m_label->setFont(font);
    QPalette lp = m_label->palette();
    lp.setColor(QPalette::WindowText, Qt::red);
    m_label->setPalette(lp);
    // The label's font may stand taller than the one the window was laid out for: grow to fit.
    const int needed = m_progress->height() + QFontMetrics(font).height();
    if (needed > height())
        setFixedHeight(needed);

    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    inner->addWidget(m_progress, 0, Qt::AlignHCenter | Qt::AlignTop);
    inner->addWidget(m_label, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    m_timer->setObjectName(QStringLiteral("Timer1"));
    FitTitle();
}

void frmStatus::keyPressEvent(QKeyEvent* e) {
    // Esc must not end the wait early.
    e->accept();
}

void ShowWaitWindow(QWidget* parent) {
    frmStatus dlg(parent);
    dlg.exec();
    QCoreApplication::processEvents();
}
