#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QKeyEvent;

// A window's key preview: its window keys (F8, F9, Esc ...) work wherever the focus is in the
// window. Every key press aimed at the window, at any control inside it, or at the frame that
// holds it in the main window's child area (a click on a label or an empty part of the window
// leaves the focus there) reaches the handler first, before the control's own handling, keys
// queued by SendKeys included. The handler gets the key and the widget it was sent to, and returns
// true to keep the key from that widget; a key it lets through and the widget passes on to its
// parents is not offered again.
//
//   new KeyPreview(this, [this](QKeyEvent* e, QWidget*) { return WindowKey(e); });  // owned by this
class KeyPreview : public QObject {
public:
    using Handler = std::function<bool(QKeyEvent* e, QWidget* receiver)>;
    KeyPreview(QWidget* window, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Aimed(QWidget* w) const;

    QPointer<QWidget> m_window;
    Handler m_handler;
    // The key press last offered and where: the same press seen again at a parent of that
    // widget is the one press passed on, not a new key.
    const QEvent* m_offered = nullptr;
    QPointer<QWidget> m_offeredAt;
};
