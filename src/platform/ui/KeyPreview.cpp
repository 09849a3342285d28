#include "platform/ui/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler)) {
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    qApp->removeEventFilter(this);
}

bool KeyPreview::Aimed(QWidget* w) const {
    if (w == m_window || m_window->isAncestorOf(w))
        return true;
    // The frame of a child window: the sub-window that holds it, when it has the focus itself.
    if (m_window->isWindow())
        return false;
    for (QWidget* p = m_window->parentWidget(); p; p = p->parentWidget()) {
        if (p->windowType() == Qt::SubWindow)
            return p == w;
        if (p->isWindow())
            break;
    }
    return false;
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) {
        // The press before has been delivered: a later press is a new key, wherever it goes.
        m_offered = nullptr;
        return false;
    }
    if (type != QEvent::KeyPress || !m_window || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!Aimed(w))
        return false;
    if (m_offered == event && m_offeredAt && w->isAncestorOf(m_offeredAt))
        return false;
    const QPointer<QWidget> at = w;
    const QPointer<KeyPreview> self = this;
    m_offered = event;
    m_offeredAt = w;
    const bool kept = m_handler(static_cast<QKeyEvent*>(event), w);
    if (!self)
        return true; // the window closed on this key
    // The handler may have run an event loop (a question, a dialog) in which other keys came by:
    // this press still goes on to the parents and must not be offered there again.
    m_offered = event;
    m_offeredAt = at;
    return kept;
}
