/*
 * Filters the whole application's events and passes on only key presses whose target is the window
 * or one of its descendants.
 */
#include "counter/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler)) {
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    // The QPointer turns null once the window is destroyed, and keys then pass untouched.
    if (event->type() != QEvent::KeyPress || !m_window || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w != m_window && !m_window->isAncestorOf(w))
        return false;
    return m_handler(static_cast<QKeyEvent*>(event));
}
