/*
 * Builds a small framed window with a caption over a progress bar, on top of a base dialog that
 * supplies the bar and timer. The base reads its tick length through the TickInterval() override,
 * which returns one value shared by all instances.
 */
#include "shell/login/frmStatusUpdate.h"

#include "platform/ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
int g_tickMs = 100;
}

void frmStatusUpdate::SetTickIntervalMs(int ms) {
    // A negative interval is stored as 0: -5 becomes 0, while 250 stays 250.
    g_tickMs = ms < 0 ? 0 : ms;
}

int frmStatusUpdate::TickIntervalMs() {
    return g_tickMs;
}

frmStatusUpdate::frmStatusUpdate(QWidget* parent) : TimedProgressDialog(parent, 10) {
    setObjectName(QStringLiteral("frmStatusUpdate"));
    setWindowTitle(QStringLiteral("โปรแกรมกำลังปรับปรุงข้อมูล ... กรุณารอสักครู่"));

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

    m_progress->setParent(fraStatus);
    // At 15 twips to the pixel the bar is 253 by 19; the 2-pixel margins of both layouts bring the
    // width to at least 261, above the window's 259, so sizeHint() decides it.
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

    m_timer->setObjectName(QStringLiteral("Timer"));
    // Runs last, with title and fixed size already set.
    FitTitle();
}
