#include "platform/ui/SendKeys.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QWidget>

// Qt Gui's own routine (the one QTest uses): offers a key to the shortcut system before the
// widget sees it, as the input path does for a real key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace {

using Stroke = KeyStroke;

QQueue<Stroke> g_queue;
bool g_scheduled = false;

const QHash<QString, int>& NamedKeys() {
    static const QHash<QString, int> keys = [] {
        QHash<QString, int> k{
            {QStringLiteral("TAB"), Qt::Key_Tab},       {QStringLiteral("ENTER"), Qt::Key_Return},
            {QStringLiteral("~"), Qt::Key_Return},      {QStringLiteral("ESC"), Qt::Key_Escape},
            {QStringLiteral("ESCAPE"), Qt::Key_Escape}, {QStringLiteral("RIGHT"), Qt::Key_Right},
            {QStringLiteral("LEFT"), Qt::Key_Left},     {QStringLiteral("UP"), Qt::Key_Up},
            {QStringLiteral("DOWN"), Qt::Key_Down},     {QStringLiteral("HOME"), Qt::Key_Home},
            {QStringLiteral("END"), Qt::Key_End},       {QStringLiteral("DEL"), Qt::Key_Delete},
            {QStringLiteral("DELETE"), Qt::Key_Delete}, {QStringLiteral("INS"), Qt::Key_Insert},
            {QStringLiteral("INSERT"), Qt::Key_Insert}, {QStringLiteral("BACKSPACE"), Qt::Key_Backspace},
            {QStringLiteral("BS"), Qt::Key_Backspace},  {QStringLiteral("BKSP"), Qt::Key_Backspace},
            {QStringLiteral("PGUP"), Qt::Key_PageUp},   {QStringLiteral("PGDN"), Qt::Key_PageDown},
        };
        for (int f = 1; f <= 16; ++f)
            k.insert(QStringLiteral("F%1").arg(f), Qt::Key_F1 + (f - 1));
        return k;
    }();
    return keys;
}

QString TextOf(int key) {
    switch (key) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QString(QChar(8));
    default:
        return {};
    }
}

int KeyOfChar(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 'a' && u <= 'z')
        return Qt::Key_A + (u - 'a');
    if (u < 0x80)
        return u; // Qt's key codes for printable ASCII are the character codes of their unshifted form
    return Qt::Key_unknown;
}

// Parses the text; false on an unknown key name or a lone brace.
bool Parse(const QString& keys, QList<Stroke>* out) {
    Qt::KeyboardModifiers mods;
    int i = 0;
    const int n = keys.size();
    while (i < n) {
        const QChar c = keys[i];
        if (c == QLatin1Char('+')) {
            mods |= Qt::ShiftModifier;
            ++i;
            continue;
        }
        if (c == QLatin1Char('^')) {
            mods |= Qt::ControlModifier;
            ++i;
            continue;
        }
        if (c == QLatin1Char('%')) {
            mods |= Qt::AltModifier;
            ++i;
            continue;
        }
        if (c == QLatin1Char('}') || c == QLatin1Char('(') || c == QLatin1Char(')'))
            return false;
        int key = 0;
        QString text;
        int repeat = 1;
        if (c == QLatin1Char('{')) {
            // "{}}" stands for a closing brace itself, so the name is at least one character.
            const int close = keys.indexOf(QLatin1Char('}'), i + 2);
            if (close < 0)
                return false;
            QString name = keys.mid(i + 1, close - i - 1);
            i = close + 1;
            const int blank = name.indexOf(QLatin1Char(' '));
            if (blank > 0) {
                bool ok = false;
                repeat = name.mid(blank + 1).trimmed().toInt(&ok);
                if (!ok || repeat < 0 || repeat > 1000)
                    return false;
                name = name.left(blank);
            }
            const auto it = NamedKeys().constFind(name.toUpper());
            if (it != NamedKeys().constEnd()) {
                key = it.value();
                text = TextOf(key);
            } else if (name.size() == 1) {
                key = KeyOfChar(name[0]);
                text = name;
            } else {
                return false;
            }
        } else if (c == QLatin1Char('~')) {
            key = Qt::Key_Return;
            text = TextOf(key);
            ++i;
        } else {
            key = KeyOfChar(c);
            text = QString(c);
            ++i;
        }
        if (key == Qt::Key_Tab && (mods & Qt::ShiftModifier))
            key = Qt::Key_Backtab;
        if (mods & Qt::ControlModifier)
            text.clear(); // a Ctrl chord types nothing
        else if ((mods & Qt::ShiftModifier) && text.size() == 1 && text[0].isLower())
            text = text.toUpper();
        if (out) {
            for (int r = 0; r < repeat; ++r)
                out->append({key, mods, text});
        }
        mods = {};
    }
    return true;
}

QWidget* Target() {
    if (QWidget* w = QApplication::focusWidget())
        return w;
    return QApplication::activeWindow();
}

void SendEvent(QWidget* target, QEvent::Type type, const Stroke& s) {
    QKeyEvent event(type, s.key, s.mods, s.text);
    QApplication::sendEvent(target, &event);
}

void DeliverOne() {
    if (g_queue.isEmpty())
        return;
    const Stroke s = g_queue.dequeue();
    // Resolved per key: a Tab moves the focus and the next key goes where it landed.
    QPointer<QWidget> target = Target();
    if (!target)
        return;
    // Only plain keys are offered to the shortcut system: it records the chord's modifiers as
    // the keyboard state, and a Shift left "held" after "+{TAB}" would change later clicks.
    const bool shortcut =
        s.mods == Qt::NoModifier && qt_sendShortcutOverrideEvent(target, 0, s.key, s.mods, s.text, false, 1);
    if (!shortcut) {
        if (target)
            SendEvent(target, QEvent::KeyPress, s);
        if (target)
            SendEvent(target, QEvent::KeyRelease, s);
    }
}

void Schedule();

void Pump() {
    g_scheduled = false;
    DeliverOne();
    if (!g_queue.isEmpty())
        Schedule();
}

// One key per turn of the event loop: whatever a key posts (a deferred editor, a queued call)
// runs before the next key, as with keys from the keyboard.
void Schedule() {
    if (g_scheduled || !qApp)
        return;
    g_scheduled = true;
    QTimer::singleShot(0, qApp, &Pump);
}

} // namespace

void SendKeys(const QString& keys, bool wait) {
    QList<Stroke> strokes;
    if (!Parse(keys, &strokes))
        return;
    for (const Stroke& s : std::as_const(strokes))
        g_queue.enqueue(s);
    if (wait)
        FlushSendKeys();
    else if (!g_queue.isEmpty())
        Schedule();
}

void FlushSendKeys() {
    while (!g_queue.isEmpty()) {
        DeliverOne();
        QCoreApplication::sendPostedEvents();
    }
}

int PendingSendKeys() {
    return int(g_queue.size());
}

bool IsValidSendKeys(const QString& keys) {
    return Parse(keys, nullptr);
}

bool ParseSendKeys(const QString& keys, QList<KeyStroke>* out) {
    QList<KeyStroke> strokes;
    if (!Parse(keys, &strokes))
        return false;
    if (out)
        *out = strokes;
    return true;
}
