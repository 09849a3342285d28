#pragma once

// DetailDialog: the base of every master-data detail dialog (one row of one table, added or
// corrected). It owns what the dialogs share: the add flag taken from AddNewMode, the row key,
// loading, the keys of the window (F8 save, Esc close, optional F1), focus movement by Enter,
// Down, Up (Right, Left where asked) straight along the tab order, number boxes, typing caps,
// choice lists that carry their row keys, and the save sequence.
//
// Writing a dialog on it:
//
//   class frmThingDetail : public DetailDialog {
//   public:
//       frmThingDetail() {
//           // 1. Build the controls (objectName = the control's own name), the layout and the
//           //    tab order; connect the buttons:
//           connect(cmdSave, &QPushButton::clicked, this, &DetailDialog::cmdSave_Click);
//           connect(cmdExit, &QPushButton::clicked, this, &DetailDialog::cmdExit_Click);
//           // 2. Give the fields their behaviour:
//           SetupTextBox(txtName, 125);                      // Enter/Down next, Up previous
//           SetupTextBox(txtPostCode, 5, DigitKeyOnly);      // the same, digits only
//           SetupNumberBox(txtFee, NumberBox::Money, 7);     // select all on entry, "." once
//           SetMoves(cmbGroup, EnterNext | RightNext | LeftPrevious);
//           EnableHelpKey();                                 // F1 "No help now." (optional)
//           SetDesignSize(9000, 2940);                       // twips; grown to fit the fonts
//           SetFirstFocus(txtName);
//           // 3. Last: run the load (calls the overrides below in order).
//           Load();
//       }
//   protected:
//       void SetupScreen() override;                 // empty the boxes
//       void FillChoiceLists() override;             // FillChoiceList(cmbGroup, "SELECT key, name ...")
//       void SetupAddMode() override;                // add-mode caption, buttons, settings
//       int KeyToEdit() override { return PickedPK; } // edit mode: the key handed over
//       bool RecordToScreen(int key) override;       // false when the row does not exist
//       bool CheckData() override;                   // return Refuse(text, box) on the first failure
//       int SetupNewData(Connection& c) override { return int(c.NextKey("tbl_X", "XPK")); }
//       void SaveData(Connection& c) override;       // insert (IsAddMode()) or update RowKey()
//   };
//
// Copy as new (a cmdCopy click): if (ConfirmCopyAsNew(question)) { setWindowTitle(...); ... }.
// Control helpers usable from any override: Refuse, ShowRecordCaption, CheckNull, InsertStamps /
// ChangeStamps, FillChoiceList / ChoiceKey / SelectChoiceKey, TrimSpaces (below).
//
// Opening: the opener sets AddNewMode (and the key to edit) and DataSaved = false, then shows the
// dialog by class name through frmMain::ShowModalForm, which makes a new instance for every
// opening and deletes it after exec() returns; the opener reloads when DataSaved is true.
//
// Loading (Load): add flag := AddNewMode; SetupScreen; FillChoiceLists; then SetupAddMode, or
// RecordToScreen(KeyToEdit()). A database failure shows the "Error : " box, a missing row the
// warning "ไม่พบข้อมูลที่คุณต้องการค้นหา."; either way the dialog is closed: exec() returns
// Rejected at once, without showing anything, and nothing can be saved.
//
// Saving (cmdSave_Click, F8): CheckData; on success, in one database transaction: in add mode
// RowKey() := SetupNewData(conn), then SaveData(conn); commit; the wait window; add flag cleared,
// MarkDataSaved(), accept(). Any failure (DbError, std::exception) rolls the whole write back,
// shows the "Error : " box, keeps every value on screen, keeps the mode (an add keeps no key) and
// leaves DataSaved alone. Esc, cmdExit_Click and the close box close without writing.
//
// Typing caps (SetupTextBox, SetupNumberBox) limit typing only: a longer loaded value is shown
// whole and saved whole unless the clerk shortens it (QLineEdit::setMaxLength would cut it).

#include "platform/db/Connection.h"
#include "platform/ui/Currency.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/MessageBox.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QSize>

class QComboBox;
class QHBoxLayout;
class QPushButton;
class QLineEdit;

// Leading and trailing blanks (U+0020) removed; tabs and line breaks are kept (a memo keeps
// its lines). This is what the dialogs mean by a trimmed text.
QString TrimSpaces(const QString& text);

class DetailDialog : public QDialog {
    Q_OBJECT
public:
    // Which keys move the focus from a control; keys not named keep the control's own meaning.
    enum Move : unsigned {
        EnterNext = 1,    // Enter (either key) moves on and is not typed
        DownNext = 2,     // Down moves on
        UpPrevious = 4,   // Up moves back
        RightNext = 8,    // Right moves on
        LeftPrevious = 16 // Left moves back
    };
    static constexpr unsigned TextMoves = EnterNext | DownNext | UpPrevious;
    static constexpr unsigned ButtonMoves = DownNext | UpPrevious | RightNext | LeftPrevious;

    enum class NumberBox {
        Money, // digits, Backspace and one "."
        Whole  // digits and Backspace
    };

    explicit DetailDialog(QWidget* parent = nullptr);

    bool IsAddMode() const { return m_addMode; }
    // Edit mode: the loaded row's key; add mode: 0 until a save has taken the new key.
    int RowKey() const { return m_rowKey; }
    // True when the load failed: exec() returns Rejected without showing the dialog.
    bool LoadFailed() const { return m_loadFailed; }

    int exec() override;

    // A number box read for saving: empty or blank text, and text that is no amount (a lone
    // "."), read as 0; anything else as its amount ("1,250.00" included), not yet rounded.
    static Currency CheckNull(const QString& text);
    // Stamps of a saved row: DateAdded/DateModified as today's short date, and with withUser
    // AddedByFK/LastUserFK = CurrentUserPK. InsertStamps holds both pairs, ChangeStamps the
    // changing half (DateModified, LastUserFK).
    static FieldValues InsertStamps(bool withUser);
    static FieldValues ChangeStamps(bool withUser);

    // Fills a drop-down choice list from a query whose first column is the row key and second
    // the name, in the query's order; an empty or NULL name shows as " ". No item is selected.
    static void FillChoiceList(QComboBox* list, const QString& sql, const QVariantList& params = {});
    // The key of the chosen item, or none when nothing is chosen.
    static int ChoiceKey(const QComboBox* list, int none = 0);
    // Chooses the item carrying key; false (nothing chosen) when no item carries it.
    static bool SelectChoiceKey(QComboBox* list, int key);

public slots:
    void cmdSave_Click();
    void cmdExit_Click();

protected:
    // The steps of the load and the save (see the top of this file).
    virtual void SetupScreen() {}
    virtual void FillChoiceLists() {}
    virtual void SetupAddMode() {}
    virtual int KeyToEdit() = 0;
    virtual bool RecordToScreen(int key) = 0;
    virtual bool CheckData() { return true; }
    virtual int SetupNewData(Connection& conn) = 0;
    virtual void SaveData(Connection& conn) = 0;

    // The row of the two usual buttons, right-aligned: cmdSave "&บันทึกข้อมูล F8" (saves) and
    // cmdExit "&ปิดหน้าจอ Esc" (closes without writing).
    QHBoxLayout* SaveExitRow(QPushButton*& save, QPushButton*& exit);

    // The database the save writes (the main database unless a dialog keeps its rows elsewhere).
    virtual Connection* SaveConnection() const;

    // Runs the load; the last call of a subclass constructor. A dialog that only ever edits one
    // row (the settings) passes EditOnly and ignores AddNewMode.
    enum class LoadMode { FromAddNewMode, EditOnly };
    void Load(LoadMode mode = LoadMode::FromAddNewMode);
    // For a dialog that finds before Load that it cannot open (it has said why): exec() then
    // returns Rejected at once and nothing can be saved.
    void SetLoadFailed() { m_loadFailed = true; }
    // Copy as new: asks the question (title "ยืนยันการคัดลอกข้อมูล", OK/Cancel, Cancel the
    // default). OK switches to add mode, so the next save inserts the shown values under a new
    // key and the loaded row stays as it was; returns true then. The caller sets the caption.
    bool ConfirmCopyAsNew(const QString& question);
    // Shows a refused check: warning box (title "รายงานสถานะ"), focus to the control; returns
    // false so CheckData can return Refuse(...).
    bool Refuse(const QString& text, QWidget* focusTo);
    // "รายละเอียด : " + the name trimmed, as the window title.
    void ShowRecordCaption(const QString& name);

    void SetMoves(QWidget* control, unsigned moves);
    // A text box: TextMoves, whole text selected on entry, typing capped at cap characters
    // (0: no cap), typed characters through filter when one is given.
    void SetupTextBox(QLineEdit* box, int cap, KeyFilterFn filter = {});
    // A number box: as a text box, with the money or whole-number filter. With zeroWhenEmpty,
    // leaving a box whose trimmed text is empty (or, for money, reads as 0) puts "0" in it.
    void SetupNumberBox(QLineEdit* box, NumberBox kind, int cap, bool zeroWhenEmpty = false);
    // F1 shows "No help now." with an OK button and the program's title.
    void EnableHelpKey(MsgIcon icon = MsgIcon::None);
    void SetDesignSize(int twipsWidth, int twipsHeight) { m_designTwips = QSize(twipsWidth, twipsHeight); }
    void SetFirstFocus(QWidget* control) { m_firstFocus = control; }

    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool WindowKey(QKeyEvent* e);
    void WatchControls();

    bool m_addMode = false;
    int m_rowKey = 0;
    bool m_loadFailed = false;
    bool m_helpKey = false;
    MsgIcon m_helpIcon = MsgIcon::None;
    QSize m_designTwips;
    QPointer<QWidget> m_firstFocus;
    QHash<QObject*, unsigned> m_moves;
    bool m_keysPreviewed = false;
    QHash<QObject*, int> m_zeroWhenLeft; // 1 money, 2 whole
    QHash<QObject*, int> m_caps;
};
