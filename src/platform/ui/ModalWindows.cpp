#include "platform/ui/ModalWindows.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <utility>

namespace {

const char* const kKeepMinimise = "velmoraKeepsMinimiseButton";

ModalWindows* g_instance = nullptr;

// A window the clerk sees as a window of its own: not a menu, tip or splash.
bool IsFramedWindow(const QWidget* w) {
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

bool IsDialogLike(const QWidget* w) {
    return IsFramedWindow(w) && (qobject_cast<const QDialog*>(w) || w->isModal());
}

bool IsShownModal(const QWidget* w) {
    return IsFramedWindow(w) && w->isModal() && w->isVisible();
}

bool KeepsMinimise(const QWidget* w) {
    return w->property(kKeepMinimise).toBool();
}

// Back from minimised in the state it had before (a maximised window stays maximised).
void Unminimise(QWidget* w) {
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
}

} // namespace

void ModalWindows::Install() {
    if (g_instance || !qApp)
        return;
    g_instance = new ModalWindows;
    g_instance->setParent(qApp);
    connect(g_instance, &QObject::destroyed, [] { g_instance = nullptr; });
    qApp->installEventFilter(g_instance);
}

void ModalWindows::KeepMinimiseButton(QWidget* window) {
    if (window)
        window->setProperty(kKeepMinimise, true);
}

Qt::WindowFlags ModalWindows::Corrected(Qt::WindowFlags flags, bool keepMinimise) {
    if (flags.testFlag(Qt::FramelessWindowHint))
        return flags; // no title bar, no buttons to take away
    // Explicit hints: without CustomizeWindowHint the platform adds its default buttons to a
    // plain window, minimise and maximise among them.
    flags |= Qt::CustomizeWindowHint;
    flags &= ~(Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint);
    if (!keepMinimise)
        flags &= ~Qt::WindowMinimizeButtonHint;
    return flags;
}

bool ModalWindows::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (type != QEvent::Show && type != QEvent::WindowStateChange)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isWindow())
        return false;
    if (type == QEvent::Show)
        CorrectFlags(w);
    else
        StateChanged(w, static_cast<QWindowStateChangeEvent*>(e)->oldState());
    return false;
}

void ModalWindows::CorrectFlags(QWidget* w) {
    if (!IsDialogLike(w))
        return;
    const Qt::WindowFlags flags = Corrected(w->windowFlags(), KeepsMinimise(w));
    if (flags == w->windowFlags())
        return;
    // The show event comes before the window is mapped: the window manager reads these hints.
    // setWindowFlags would hide and re-create the window in the middle of its showing.
    w->overrideWindowFlags(flags);
    if (QWindow* handle = w->windowHandle())
        handle->setFlags(flags);
}

void ModalWindows::StateChanged(QWidget* w, Qt::WindowStates before) {
    const bool now = w->windowState().testFlag(Qt::WindowMinimized);
    const bool was = before.testFlag(Qt::WindowMinimized);
    if (now == was)
        return;
    if (now) {
        if (!IsShownModal(w))
            return;
        if (KeepsMinimise(w)) {
            TakeDownBehind(w);
            return;
        }
        // After the window system has finished minimising it.
        QTimer::singleShot(0, w, [this, w] { BringBack(w); });
        return;
    }
    if (IsShownModal(w)) {
        // The modal window is back: so are the windows that went down with it.
        const auto taken = std::exchange(m_takenDown, {});
        for (const QPointer<QWidget>& t : taken)
            if (t && t->isVisible())
                Unminimise(t);
        return;
    }
    // A window behind a minimised modal window came back: the modal window comes with it.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != w && IsShownModal(top) && top->isMinimized())
            QTimer::singleShot(0, top, [this, top] { BringBack(top); });
}

void ModalWindows::BringBack(QWidget* modal) {
    if (!modal->isVisible())
        return;
    // Everything behind a modal window waits on it: whatever went down goes up again first.
    m_takenDown.clear();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != modal && IsFramedWindow(top) && top->isVisible())
            Unminimise(top);
    Unminimise(modal);
    modal->raise();
    modal->activateWindow();
}

void ModalWindows::TakeDownBehind(QWidget* modal) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == modal || !IsFramedWindow(top) || !top->isVisible() || top->isMinimized())
            continue;
        m_takenDown << top;
        top->setWindowState(top->windowState() | Qt::WindowMinimized);
    }
}
