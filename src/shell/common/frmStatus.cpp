#include "shell/common/frmStatus.h"

#include "platform/ui/Twips.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

int g_durationMs = 500; // five ticks

// frmStatus drawn as a child of the window the clerk is working in. A window of its own would
// appear only once the event loop had handled the window system's answer to it, and the event
// loop must not run while a statement waits: it would run timers and queued work of other windows
// halfway through this one. A child of a window already on screen is painted at once. It takes
// no focus, so the focused control sees nothing of it.
class FileWaitWindow : public frmStatus {
public:
    explicit FileWaitWindow(QWidget* host) : frmStatus(host) {
        setWindowFlags(Qt::Widget);
        setWindowModality(Qt::NonModal);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAutoFillBackground(true);
    }
    void SetShare(int percent) { m_progress->setValue(qBound(0, percent, 100)); }
    // The window is covered whole by its frame, which the engine would skip over if asked to
    // paint the window itself: the frame is painted, and with it what it holds.
    void PaintNow() {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->repaint();
    }

protected:
    // Neither the screen-centred place nor the timer of the window after a save.
    void showEvent(QShowEvent* e) override { QDialog::showEvent(e); }
};

QPointer<FileWaitWindow> g_fileWait;

// The window the clerk works in, on screen already: the active modal dialog, the active window,
// or else any window shown.
QWidget* FileWaitHost() {
    auto onScreen = [](QWidget* w) {
        return w && w->isVisible() && !w->isMinimized() && w->testAttribute(Qt::WA_Mapped);
    };
    for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (onScreen(w))
            return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (onScreen(w))
            return w;
    return nullptr;
}

} // namespace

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

void ShowFileWaitWindow(int waitedMs, int limitMs) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    if (waitedMs < 0) {
        delete g_fileWait.data();
        return;
    }
    if (waitedMs < FileWaitShownAfterMs)
        return;
    if (!g_fileWait) {
        QWidget* host = FileWaitHost();
        if (!host)
            return;
        g_fileWait = new FileWaitWindow(host);
        const QRect area = host->rect();
        g_fileWait->move(area.center() - QPoint(g_fileWait->width() / 2, g_fileWait->height() / 2));
        g_fileWait->show();
        g_fileWait->raise();
    }
    g_fileWait->SetShare(limitMs > 0 ? int(qint64(waitedMs) * 100 / limitMs) : 0);
    g_fileWait->PaintNow();
}

void ShowWaitWindow(QWidget* parent) {
    frmStatus dlg(parent);
    dlg.exec();
    QCoreApplication::processEvents();
}
