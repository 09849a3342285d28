#pragma once

// The skeleton of the three pickers (customers, goods, product groups and units): a modal window
// with a tool bar, a search row, a read-only list and the choose and close buttons.
//
// Calling contract: the caller sets PickedPK = -1 and PickMode, shows the picker by class name
// with frmMain::ShowModalForm, then reads PickedPK. A choice on a current row sets PickedPK to
// that row's key (0 for the placeholder or walk-in row) and exec() returns Accepted; every other
// way out (Esc, cmdExit, command 506, the close box, a choice with no current row) leaves -1,
// also when a picker opened from this one wrote PickedPK in between, and exec() returns Rejected.
//
// The activation step (reload when DataSaved is set) runs when the picker is shown and again
// after every editor it opened has closed, never from window activation events.

#include <QDialog>
#include <QVariantList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class SGGrid;

class PickerWindow : public QDialog {
    Q_OBJECT
public:
    enum Command { ID_ADD = 500, ID_EDIT = 501, ID_DELETE = 502, ID_REFRESH = 504, ID_CLOSE = 506 };

    // Key text of the current row ("" when no data row is current).
    QString CurrentKeyText() const;
    bool LoadFailed() const { return m_loadFailed; }

    int exec() override;
    void done(int r) override;

public slots:
    void Execute(int id);
    // The picker's operations, as its keys, buttons and tool bar run them.
    virtual void SearchData() = 0;
    virtual void RefreshData() = 0;
    virtual void NewData() = 0;
    virtual void EditData() = 0;
    virtual void DeleteData() = 0;
    void Choose();
    void CloseWithoutChoice();
    // Reloads with the text in the search box when DataSaved is set, then clears it.
    void Activated();

protected:
    // Builds the common controls; designTwips is the window's inner size, minTwips its
    // smallest outer size.
    PickerWindow(QSize designTwips, QSize minTwips, QWidget* parent = nullptr);

    // Empties the list and gives it its columns.
    virtual void SetupSGGridData() = 0;
    // The list query over the given search text (already trimmed).
    virtual void ListQuery(const QString& text, QString& sql, QVariantList& params) const = 0;
    // Where the focus goes after the activation step.
    virtual QWidget* FocusAfterActivation() const;
    // Keys this picker answers besides F3, F4, F9 and Esc.
    virtual bool ExtraKey(int key);

    // Runs the list query over the trimmed text of the search box into the list; a failure shows
    // the error box and leaves the list empty with the count 0. Returns the rows loaded.
    int RecordToSGGridData();
    // Removes "'" and "%" from the search box; false when nothing but blanks is left.
    bool CleanSearchBox();
    // The grid look every picker shares; column helpers.
    void ApplyGridLook();
    int AddListColumn(const QString& key, const QString& caption, int widthTwips = -1,
                      bool boldHeading = true);
    // The key of the current row as a number; -1 when it is no number (no current row).
    int CurrentKey() const;
    // Opens an editor by class name modally; the activation step runs when it has closed.
    void OpenEditor(const QString& name);
    void FocusList();
    // Marks the picker as unable to open (its load reported why): exec() returns Rejected at once.
    void SetLoadFailed() { m_loadFailed = true; }

    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

    QToolBar* CommandBars = nullptr;
    QGroupBox* fraData = nullptr;
    QLabel* lblSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QToolButton* cmdSearch = nullptr;
    QLabel* lblCount = nullptr;
    SGGrid* SGGridData = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    bool WindowKey(QKeyEvent* e);
    bool m_loadFailed = false;
    bool m_shown = false;
    bool m_chosen = false;
};
