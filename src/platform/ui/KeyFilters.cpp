#include "platform/ui/KeyFilters.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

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

bool RoomToType(const QLineEdit* box, int cap, int typed) {
    if (!box || cap <= 0)
        return true;
    return box->text().size() - box->selectedText().size() + typed <= cap;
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
    if (e->matches(QKeySequence::Paste)) {
        if (auto* box = qobject_cast<QLineEdit*>(target)) {
            PasteThroughFilter(box, QGuiApplication::clipboard()->text(), filter);
            e->accept();
            return true;
        }
    }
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
    box->installEventFilter(new KeyFilterObject(box, filter));
    InstallPasteFilter(box, std::move(filter));
}

void InstallPasteFilter(QLineEdit* box, KeyFilterFn filter) {
    if (!box)
        return;
    RoutePastes(box, [box, filter = std::move(filter)](const QString& text) {
        PasteThroughFilter(box, text, filter);
    });
}

QString PasteText(const QString& clipboard) {
    return clipboard.trimmed();
}

bool RefusedInPaste(QChar c) {
    const char16_t u = c.unicode();
    return u < 32 || u == 127;
}

bool PasteThroughFilter(QLineEdit* box, const QString& text, const KeyFilterFn& filter) {
    if (!box || box->isReadOnly())
        return false;
    const QString typed = PasteText(text);
    if (typed.isEmpty() || std::any_of(typed.begin(), typed.end(), RefusedInPaste))
        return false;
    const QString oldText = box->text();
    const int oldCursor = box->cursorPosition();
    const int selStart = box->selectionStart();
    const int selLength = int(box->selectedText().size());
    if (box->hasSelectedText())
        box->del();
    // Character by character, so a filter that reads the box (one decimal point) sees the text
    // as typing would have left it.
    bool taken = true;
    for (const QChar c : typed) {
        // A filter works on key codes: a character beyond them is one no filter allows.
        if (filter && c.unicode() > 0x7FFF) {
            taken = false;
            break;
        }
        short code = short(c.unicode());
        const short result = filter ? filter(code) : code;
        if (filter && result < 32) {
            taken = false;
            break;
        }
        // Refused when the box keeps its text (its length cap or validator); a box that tidies
        // its text on every edit (the tender's cash drops leading zeros) may change by more or
        // less than the one character, as it does when the character is typed.
        const QString before = box->text();
        box->insert(QString(filter ? QChar(char16_t(result)) : c));
        if (box->text() == before) {
            taken = false;
            break;
        }
    }
    if (taken)
        return true;
    box->setText(oldText);
    if (selLength > 0)
        box->setSelection(selStart, selLength);
    else
        box->setCursorPosition(oldCursor);
    return false;
}

namespace {
// Catches every way a text is pasted into its box and hands the text to the paste function.
class PasteRouter : public QObject {
public:
    PasteRouter(QLineEdit* box, std::function<void(const QString&)> paste)
        : QObject(box), m_box(box), m_paste(std::move(paste)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_box)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (!ke->matches(QKeySequence::Paste))
                return false;
            if (!m_box->isReadOnly())
                m_paste(QGuiApplication::clipboard()->text());
            ke->accept();
            return true;
        }
        case QEvent::ContextMenu: {
            // The box's own menu, its Paste pasting through here.
            auto* ce = static_cast<QContextMenuEvent*>(event);
            QMenu* menu = m_box->createStandardContextMenu();
            if (!menu)
                return false;
            // The box names its entry by the same translated text.
            const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
            for (QAction* a : menu->actions()) {
                if (a->text().section(u'\t', 0, 0) != pasteText)
                    continue;
                a->setObjectName(QStringLiteral("edit-paste"));
                QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
                connect(a, &QAction::triggered, this,
                        [this] { m_paste(QGuiApplication::clipboard()->text()); });
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(ce->globalPos());
            ce->accept();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            QClipboard* clip = QGuiApplication::clipboard();
            if (me->button() != Qt::MiddleButton || !clip->supportsSelection())
                return false;
            if (!m_box->isReadOnly() && m_box->rect().contains(me->position().toPoint())) {
                m_box->deselect();
                m_paste(clip->text(QClipboard::Selection));
            }
            me->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* de = static_cast<QDropEvent*>(event);
            if (m_box->isReadOnly() || !de->mimeData() || !de->mimeData()->hasText())
                return false;
            m_box->deselect();
            m_box->setCursorPosition(m_box->cursorPositionAt(de->position().toPoint()));
            m_paste(de->mimeData()->text());
            de->setDropAction(Qt::CopyAction);
            de->accept();
            return true;
        }
        default:
            return false;
        }
    }

private:
    QLineEdit* m_box;
    std::function<void(const QString&)> m_paste;
};
} // namespace

void RoutePastes(QLineEdit* box, std::function<void(const QString&)> paste) {
    if (box)
        box->installEventFilter(new PasteRouter(box, std::move(paste)));
}
