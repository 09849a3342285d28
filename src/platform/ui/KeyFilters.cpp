#include "platform/ui/KeyFilters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
constexpr short Backspace = 8;
constexpr short Enter = 13;

bool IsDigit(short c) {
    return c >= '0' && c <= '9';
}
bool IsUpper(short c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(short c) {
    return c >= 'a' && c <= 'z';
}
bool IsEditKey(short c) {
    return c == Backspace || c == Enter;
}

short Discard(short& code) {
    code = 0;
    return 0;
}

short DecimalWith(short& code, const QString& current) {
    if (IsDigit(code) || IsEditKey(code))
        return code;
    // A second point is refused even when the first is selected and would be replaced.
    if (code == '.' && !current.contains(QLatin1Char('.')))
        return code;
    return Discard(code);
}

QString g_requestedLayout;
} // namespace

short DigitKeyOnly(short& code) {
    if (IsDigit(code) || IsEditKey(code))
        return code;
    return Discard(code);
}

short DecimalKeyOnly(short& code, const QLineEdit* field) {
    return DecimalWith(code, field ? field->text() : QString());
}

short DecimalTextKeyOnly(short& code, const QString& text) {
    return DecimalWith(code, text);
}

short LetterKeyOnly(short& code) {
    if (IsUpper(code) || IsLower(code) || IsEditKey(code))
        return code;
    return Discard(code);
}

short LetterOrDigitKeyOnly(short& code) {
    if (IsUpper(code) || IsLower(code) || IsDigit(code) || IsEditKey(code))
        return code;
    return Discard(code);
}

short CodeKeyOnly(short& code) {
    if (IsUpper(code) || IsDigit(code) || code == '_' || code == '-' || IsEditKey(code))
        return code;
    if (IsLower(code))
        return short(code - 32);
    return Discard(code);
}

void SelectAllText(QLineEdit* box) {
    if (box)
        box->setSelection(0, int(box->text().size()));
}

bool SwitchKeyboardLayout(const QString& layoutId) {
    g_requestedLayout = layoutId;
    // The program types through whatever layout the desktop has; US English is what every
    // caller asks for and what Latin key codes amount to.
    return layoutId.compare(QLatin1String("00000409"), Qt::CaseInsensitive) == 0;
}

QString RequestedKeyboardLayout() {
    return g_requestedLayout;
}

short KeyEventCode(const QKeyEvent* e) {
    const int key = e->key();
    switch (key) {
    case Qt::Key_Backspace:
        return Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Enter;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = e->modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return short(key - Qt::Key_A + 1);
    const QString text = e->text();
    if (text.isEmpty())
        return 0;
    const char32_t ch = text.toUcs4().value(0);
    // Tab, Delete and the other control characters some platforms put in the text move the
    // focus or edit; they are no typed character, so no filter sees them.
    if (ch < 32 || ch == 127 || ch > 0x7FFF)
        return 0;
    return short(ch);
}

namespace {
// Set while a rewritten key is delivered, so the filter does not run on it again.
bool g_delivering = false;

class KeyFilterObject : public QObject {
public:
    KeyFilterObject(QObject* parent, KeyFilterFn filter) : QObject(parent), m_filter(std::move(filter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            return ApplyKeyFilter(watched, static_cast<QKeyEvent*>(event), m_filter);
        return false;
    }

private:
    KeyFilterFn m_filter;
};
} // namespace

bool ApplyKeyFilter(QObject* target, QKeyEvent* e, const KeyFilterFn& filter) {
    if (g_delivering || !filter || e->type() != QEvent::KeyPress)
        return false;
    const short original = KeyEventCode(e);
    // A character beyond the key codes (full-width forms, emoji) is one no filter allows.
    if (original == 0 && !e->text().isEmpty() && e->text().toUcs4().value(0) > 0x7FFF) {
        e->accept();
        return true;
    }
    // Keys that type nothing and the editing keys the filters always pass stay with the window;
    // Esc types nothing in a field, so the window's own Esc handling keeps working.
    if (original == 0 || original == Backspace || original == Enter || original == 27)
        return false;
    short code = original;
    const short result = filter(code);
    if (result == 0) {
        e->accept();
        return true;
    }
    if (result == original)
        return false;
    // The filter changed the character (CodeKeyOnly's capitals): type the new one instead.
    const QString text{QChar(char16_t(result))};
    int key = e->key();
    if (result >= 'A' && result <= 'Z')
        key = Qt::Key_A + (result - 'A');
    QKeyEvent rewritten(QEvent::KeyPress, key, e->modifiers(), text, e->isAutoRepeat(), e->count());
    g_delivering = true;
    if (target)
        QApplication::sendEvent(target, &rewritten);
    g_delivering = false;
    e->accept();
    return true;
}

bool ApplyKeyFilter(QKeyEvent* e, const KeyFilterFn& filter) {
    return ApplyKeyFilter(QApplication::focusWidget(), e, filter);
}

void InstallKeyFilter(QLineEdit* box, KeyFilterFn filter) {
    if (!box)
        return;
    // An input method would hand its text over without a key press, past the filter; a box
    // that takes codes or digits only has no use for one.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->installEventFilter(new KeyFilterObject(box, std::move(filter)));
}
