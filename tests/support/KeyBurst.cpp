#include "KeyBurst.h"

#include "platform/ui/SendKeys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

// Qt Gui's own routine behind QTest's key events on a window: the key goes through the window
// system's key path (shortcuts first, then the window's focus object).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace {

int g_pending = 0;

// The window the next key reaches, resolved when its turn comes.
QWindow* TargetWindow() {
    QWidget* top = nullptr;
    if (QWidget* popup = QApplication::activePopupWidget())
        top = popup;
    QWidget* focus = QApplication::focusWidget();
    QWidget* modal = QApplication::activeModalWidget();
    if (!top && modal && !(focus && modal->isAncestorOf(focus)) && focus != modal)
        top = modal;
    if (!top && focus)
        top = focus->window();
    if (!top)
        top = QApplication::activeWindow();
    if (!top)
        top = modal;
    return top ? top->windowHandle() : nullptr;
}

class KeyTurn : public QEvent {
public:
    static QEvent::Type Kind() {
        static const auto kind = QEvent::Type(QEvent::registerEventType());
        return kind;
    }
    KeyTurn(QEvent::Type type, const KeyStroke& stroke) : QEvent(Kind()), m_type(type), m_stroke(stroke) {}
    void Deliver() const {
        if (QWindow* w = TargetWindow())
            qt_handleKeyEvent(w, m_type, m_stroke.key, m_stroke.mods, m_stroke.text, false, 1);
    }

private:
    QEvent::Type m_type;
    KeyStroke m_stroke;
};

// The receiver of the queued keys: posted events run in the order they were posted, so each key
// of a burst runs before anything its predecessors posted.
class KeyQueue : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != KeyTurn::Kind())
            return QObject::event(e);
        --g_pending;
        static_cast<KeyTurn*>(e)->Deliver();
        return true;
    }
};

KeyQueue* Queue() {
    static QPointer<KeyQueue> queue;
    if (!queue)
        queue = new KeyQueue;
    return queue;
}

void Post(QEvent::Type type, const KeyStroke& s) {
    ++g_pending;
    QCoreApplication::postEvent(Queue(), new KeyTurn(type, s));
}

} // namespace

bool QueueBurst(const QString& keys) {
    QList<KeyStroke> strokes;
    if (!ParseSendKeys(keys, &strokes)) {
        qWarning("QueueBurst: not a key text: %s", qPrintable(keys));
        return false;
    }
    for (const KeyStroke& s : std::as_const(strokes)) {
        Post(QEvent::KeyPress, s);
        Post(QEvent::KeyRelease, s);
        // The modifier keys let go after the chord, so the keyboard state holds no Shift or Ctrl
        // for what follows.
        if (s.mods & Qt::ShiftModifier)
            Post(QEvent::KeyRelease, {Qt::Key_Shift, s.mods & ~Qt::ShiftModifier, {}});
        if (s.mods & Qt::ControlModifier)
            Post(QEvent::KeyRelease,
                 {Qt::Key_Control, s.mods & ~(Qt::ShiftModifier | Qt::ControlModifier), {}});
        if (s.mods & Qt::AltModifier)
            Post(QEvent::KeyRelease, {Qt::Key_Alt, Qt::NoModifier, {}});
    }
    return true;
}

void DiscardBurst() {
    QCoreApplication::removePostedEvents(Queue(), KeyTurn::Kind());
    g_pending = 0;
}

int PendingBurstKeys() {
    return g_pending;
}

void SettleBurst() {
    QElapsedTimer waited;
    waited.start();
    while (g_pending > 0 && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The work the keys posted, then the keys the program queued for itself, until nothing is left.
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        FlushSendKeys();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (PendingSendKeys() == 0 && g_pending == 0)
            break;
    }
}

bool TypeBurst(const QString& keys) {
    if (!QueueBurst(keys))
        return false;
    SettleBurst();
    return true;
}
