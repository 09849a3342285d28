/*
 * Drives the shared life of an edit dialog: Load wires the keys and calls the subclass steps that
 * fill the screen, and cmdSave_Click checks, writes in one transaction and accepts. m_loadFailed
 * blocks both showing and saving, while m_addMode and m_rowKey tell the save which row it writes.
 * Keys are handled in three places: WindowKey for the window's own keys, eventFilter for typing
 * caps and focus moves, and keyPressEvent for an Enter the focused control left unused. The setup
 * functions record settings per control in hashes that eventFilter looks up, so they belong before
 * the window is used.
 */
#include "shell/lists/DetailDialog.h"

#include "platform/system/Clock.h"
#include "platform/ui/FocusChain.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/ThaiDate.h"
#include "platform/ui/Twips.h"
#include "shell/common/Guarded.h"
#include "shell/common/frmStatus.h"
#include "shell/common/modPublicVar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <QValidator>
#include <algorithm>
#include <utility>

namespace {

// Refuses an edit (typing or pasting) that would leave the box longer than its cap. A value set by
// the program is not validated, so it stays whole; the line edit then lets every edit of an
// over-long text through, which is why typed characters are also checked in eventFilter.
class TypingCap : public QValidator {
public:
    TypingCap(int cap, QObject* parent) : QValidator(parent), m_cap(cap) {}
    // Never answers Intermediate, so an edit that is too long is refused at once. Length counts
    // UTF-16 units: a Thai consonant with a tone mark above it counts as two.
    State validate(QString& input, int&) const override {
        return input.size() > m_cap ? Invalid : Acceptable;
    }

private:
    int m_cap;
};

bool IsEnterKey(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

// Moves both ends inwards, with from < to stopping an all-blank text at the empty string. For "  a
// b " from ends at 2 and to at 5, so mid(2, 3) gives "a b" and the inner blank stays.
QString TrimSpaces(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.mid(from, to - from);
}

DetailDialog::DetailDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

// Calls virtual functions, so it must run from the constructor of the final subclass, after its
// controls exist; from this class's own constructor the overrides would not be reached. It does
// nothing when the subclass has already called SetLoadFailed.
void DetailDialog::Load(LoadMode mode) {
    if (m_loadFailed)
        return;
    // The global is read once, here; a later change to AddNewMode does not switch the mode of a
    // dialog that is already open.
    m_addMode = mode == LoadMode::FromAddNewMode && AddNewMode;
    m_rowKey = 0;
    WatchControls();
    if (!m_designTwips.isEmpty())
        setFixedSize(TwipsSize(m_designTwips.width(), m_designTwips.height()).expandedTo(sizeHint()));
    const bool loaded = Guarded([this] {
        SetupScreen();
        FillChoiceLists();
        if (m_addMode) {
            SetupAddMode();
        } else {
            m_rowKey = KeyToEdit();
            if (!RecordToScreen(m_rowKey)) {
                MessageBox::Warning(QStringLiteral("ไม่พบข้อมูลที่คุณต้องการค้นหา."));
                // The dialog is still being constructed and cannot be closed yet, so the failure
                // is only noted here and acted on by exec and cmdSave_Click.
                m_loadFailed = true;
            }
        }
    });
    if (!loaded)
        m_loadFailed = true;
}

int DetailDialog::exec() {
    if (m_loadFailed) {
        // Sets the stored result as well, so result() agrees with the value returned although the
        // event loop never ran.
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// Covers the controls that exist at this moment; one created later gets no caps, moves or zero
// filling. Running it again is harmless: the preview is made once, and Qt keeps a single entry
// when the same filter is installed twice. Qt calls the filter installed last first.
void DetailDialog::WatchControls() {
    // The window keys, wherever the focus is in the window.
    if (!std::exchange(m_keysPreviewed, true))
        new KeyPreview(this, [this](QKeyEvent* e, QWidget*) { return WindowKey(e); });
    // Every control of this window, so the window sees each key before the control does (a
    // drop-down's pop-up is a window of its own and keeps its keys).
    for (QWidget* w : findChildren<QWidget*>())
        if (w->window() == this)
            w->installEventFilter(this);
}

// The buttons belong to the dialog at once, but the row has no parent until the caller adds it to
// a layout. Both clicks are connected here; connecting cmdSave again in a subclass would run the
// save twice per click.
QHBoxLayout* DetailDialog::SaveExitRow(QPushButton*& save, QPushButton*& exit) {
    save = new QPushButton(QStringLiteral("&บันทึกข้อมูล F8"), this);
    save->setObjectName(QStringLiteral("cmdSave"));
    exit = new QPushButton(QStringLiteral("&ปิดหน้าจอ Esc"), this);
    exit->setObjectName(QStringLiteral("cmdExit"));
    connect(save, &QPushButton::clicked, this, &DetailDialog::cmdSave_Click);
    connect(exit, &QPushButton::clicked, this, &DetailDialog::cmdExit_Click);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(save);
    row->addWidget(exit);
    return row;
}

Connection* DetailDialog::SaveConnection() const {
    return MainConnection.get();
}

void DetailDialog::cmdSave_Click() {
    if (m_loadFailed)
        return;
    // A failed check leaves the lambda by a plain return, so this flag, set after the commit, is
    // what tells a finished save from a refused or failed one.
    bool saved = false;
    Guarded([this, &saved] {
        if (!CheckData())
            return;
        Connection* target = SaveConnection();
        // Thrown inside Guarded so that a closed database takes the same path as any other failed
        // write.
        if (!target || !target->IsOpen())
            throw DbError(DbError::GeneralFailure, QStringLiteral("The database is not open."));
        Connection& conn = *target;
        // SetupNewData may have assigned a key before SaveData throws. The transaction has then
        // been undone and that key names no row: with 0 before and 57 taken, the catch puts 0
        // back, and the next attempt takes a key afresh.
        const int keyBefore = m_rowKey;
        try {
            Transaction t(conn);
            if (m_addMode)
                m_rowKey = SetupNewData(conn);
            // m_addMode is still true for a new row here, so the override can choose between
            // insert and update. It is cleared only after the commit.
            SaveData(conn);
            t.Commit();
        } catch (...) {
            m_rowKey = keyBefore;
            throw;
        }
        saved = true;
    });
    if (!saved)
        return;
    // Runs after the commit and outside Guarded, so nothing that happens during the wait can undo
    // the write.
    ShowWaitWindow(this);
    m_addMode = false;
    MarkDataSaved();
    accept();
}

void DetailDialog::cmdExit_Click() {
    reject();
}

bool DetailDialog::ConfirmCopyAsNew(const QString& question) {
    if (!MessageBox::Confirm(question, QStringLiteral("ยืนยันการคัดลอกข้อมูล")))
        return false;
    m_addMode = true;
    m_rowKey = 0;
    return true;
}

bool DetailDialog::Refuse(const QString& text, QWidget* focusTo) {
    MessageBox::Warning(text);
    // The focus moves after the warning has been dismissed, so the clerk lands in the refused
    // field; a null control leaves the focus alone.
    if (focusTo)
        focusTo->setFocus(Qt::OtherFocusReason);
    return false;
}

void DetailDialog::ShowRecordCaption(const QString& name) {
    setWindowTitle(QStringLiteral("รายละเอียด : ") + name.trimmed());
}

Currency DetailDialog::CheckNull(const QString& text) {
    if (text.trimmed().isEmpty())
        return Currency();
    return Currency::ParseOrZero(text);
}

FieldValues DetailDialog::InsertStamps(bool withUser) {
    // Read once, so both dates agree even when the save runs across midnight.
    const QString today = ThaiDate::ShortDate(Clock::Today());
    FieldValues f{{QStringLiteral("DateAdded"), today}, {QStringLiteral("DateModified"), today}};
    if (withUser) {
        f.append({QStringLiteral("AddedByFK"), CurrentUserPK});
        f.append({QStringLiteral("LastUserFK"), CurrentUserPK});
    }
    return f;
}

FieldValues DetailDialog::ChangeStamps(bool withUser) {
    FieldValues f{{QStringLiteral("DateModified"), ThaiDate::ShortDate(Clock::Today())}};
    if (withUser)
        f.append({QStringLiteral("LastUserFK"), CurrentUserPK});
    return f;
}

void DetailDialog::FillChoiceList(QComboBox* list, const QString& sql, const QVariantList& params) {
    // The query runs before the list is cleared, so one that throws leaves the old items in place.
    Recordset rs = MainConnection->Query(sql, params);
    list->clear();
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString name = rs.Value(1).isNull() ? QString() : rs.Value(1).toString();
        // The row key travels as the item's data, where ChoiceKey and SelectChoiceKey look for it.
        // A NULL key is stored as 0.
        list->addItem(name.isEmpty() ? QStringLiteral(" ") : name, rs.Value(0).toInt());
    }
    // Qt selects the first item added to an empty combo box, so the choice has to be removed
    // explicitly.
    list->setCurrentIndex(-1);
}

int DetailDialog::ChoiceKey(const QComboBox* list, int none) {
    // An item added without data also gives none, just like no choice at all.
    const QVariant key = list->currentIndex() < 0 ? QVariant() : list->currentData();
    return key.isValid() ? key.toInt() : none;
}

bool DetailDialog::SelectChoiceKey(QComboBox* list, int key) {
    // findData returns -1 for an unknown key, and setting that index clears the choice. When two
    // items carry the same key, the first is chosen.
    const int index = list->findData(key);
    list->setCurrentIndex(index);
    return index >= 0;
}

void DetailDialog::SetMoves(QWidget* control, unsigned moves) {
    // Replaces earlier moves of the same control, so a special set must be given after
    // SetupTextBox, which writes TextMoves.
    m_moves.insert(control, moves);
}

void DetailDialog::SetupTextBox(QLineEdit* box, int cap, KeyFilterFn filter) {
    SetMoves(box, TextMoves);
    SelectTextOnEntry(box);
    if (cap > 0) {
        box->setValidator(new TypingCap(cap, box));
        m_caps.insert(box, cap);
    }
    // A box with no filter still refuses pasted line breaks and control characters.
    if (filter)
        InstallKeyFilter(box, std::move(filter));
    else
        InstallPasteFilter(box, {});
}

void DetailDialog::SetupNumberBox(QLineEdit* box, NumberBox kind, int cap, bool zeroWhenEmpty) {
    if (kind == NumberBox::Money)
        SetupTextBox(box, cap, [box](short& code) { return DecimalKeyOnly(code, box); });
    else
        SetupTextBox(box, cap, DigitKeyOnly);
    if (zeroWhenEmpty)
        m_zeroWhenLeft.insert(box, kind == NumberBox::Money ? 1 : 2);
}

void DetailDialog::EnableHelpKey(MsgIcon icon) {
    m_helpKey = true;
    m_helpIcon = icon;
}

bool DetailDialog::WindowKey(QKeyEvent* e) {
    // Ctrl and Alt combinations are left to others, but Shift is not tested, so Shift+F8 saves
    // too.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_F8:
        cmdSave_Click();
        return true;
    case Qt::Key_Escape:
        cmdExit_Click();
        return true;
    case Qt::Key_F1:
        if (!m_helpKey)
            return false;
        MessageBox::Show(QStringLiteral("No help now."), AppTitle(), m_helpIcon);
        return true;
    default:
        return false;
    }
}

bool DetailDialog::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // Only printable characters are checked: Backspace, Enter and Ctrl combinations give
        // control characters, arrows give no text, and all of these pass. The cast below is valid
        // because SetupTextBox, which takes line edits, is what fills m_caps.
        if (const int cap = m_caps.value(watched, 0);
            cap > 0 && !ke->text().isEmpty() && ke->text().at(0).isPrint()) {
            if (!RoomToType(static_cast<QLineEdit*>(watched), cap, int(ke->text().size())))
                return true;
        }
        const unsigned moves = m_moves.value(watched, 0);
        // With Shift held the arrows keep their meaning in the control, such as extending a
        // selection. The keypad modifier is not in the mask, so the keypad's Enter moves on too.
        if (moves && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
            const int key = ke->key();
            if (((moves & EnterNext) && IsEnterKey(ke)) || ((moves & DownNext) && key == Qt::Key_Down) ||
                ((moves & RightNext) && key == Qt::Key_Right)) {
                FocusNextField(static_cast<QWidget*>(watched));
                return true;
            }
            if (((moves & UpPrevious) && key == Qt::Key_Up) ||
                ((moves & LeftPrevious) && key == Qt::Key_Left)) {
                FocusPreviousField(static_cast<QWidget*>(watched));
                return true;
            }
        }
    } else if (e->type() == QEvent::FocusOut && m_zeroWhenLeft.contains(watched)) {
        auto* box = static_cast<QLineEdit*>(watched);
        const QString t = box->text().trimmed();
        // For money, "0.00" becomes "0", while text that cannot be parsed falls back to 1, counts
        // as non-zero and stays as typed. The event is passed on, so the control still handles
        // losing the focus.
        const bool money = m_zeroWhenLeft.value(watched) == 1;
        if (t.isEmpty() || (money && Currency::Parse(t).value_or(Currency::FromInt(1)).IsZero()))
            box->setText(QStringLiteral("0"));
    }
    return QDialog::eventFilter(watched, e);
}

void DetailDialog::keyPressEvent(QKeyEvent* e) {
    // An Enter the focused control leaves (a check box, a box without moves) clicks no button
    // but the one given as the dialog's default: a button takes Enter only while it has the
    // focus, never as the last button that had it.
    if (IsEnterKey(e) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Needed because showEvent turns autoDefault off, and a push button that is neither
        // default nor autoDefault ignores Enter by itself.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isEnabled()) {
            b->click();
            return;
        }
        const QList<QPushButton*> buttons = findChildren<QPushButton*>();
        if (std::none_of(buttons.begin(), buttons.end(),
                         [](const QPushButton* b) { return b->isDefault(); })) {
            e->accept();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

void DetailDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // No button becomes the default by having had the focus (see keyPressEvent).
    for (QPushButton* b : findChildren<QPushButton*>())
        if (!b->isDefault())
            b->setAutoDefault(false);
    if (QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    // The pointer is a QPointer, so a control deleted before the show reads as null and the focus
    // stays where Qt put it.
    if (m_firstFocus)
        m_firstFocus->setFocus(Qt::OtherFocusReason);
}
