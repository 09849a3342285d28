#pragma once

// The three rate lists: a ListWindow whose one money column is typed into straight in the grid
// and stored at once (FeeCharge of a band or special service, ServiceRate of a bill service or
// bank), with the row's other amounts reformatted and the write stamped with the day and user.
// A row whose lock column is set refuses typing. Enter on the grid outside a cell stores the row
// again and puts the cursor on the row's first shown cell; the window then hears of the Enter
// with the column that was current when the key went down (OnEnterTyped), which is how the lists
// open their dialogs. A list whose headings do not take Enter (enterTogglesHeading) leaves it
// unused there; its headings open and close by Right, Left, "+" and "-".

#include "rates/RateCore.h"
#include "shell/lists/ListWindow.h"

class RateListWindow : public ListWindow {
    Q_OBJECT
public:
    struct MoneyEditing {
        RateCore::RateTable table = RateCore::RateTable::PostFee;
        QString keyColumn;        // the row key
        QString editColumn;       // the money column typed into and stored
        QStringList moneyColumns; // the row's amounts, reformatted with every write
        QString lockColumn;       // a Yes/No column: set rows take no typing ("" none)
        int cap = 5;              // characters the editor takes
        // true: at the cap a typed key takes the character before the caret away instead;
        // false: keys beyond the cap do nothing.
        bool capTakesBack = true;
        bool enterMovesOn = false;   // Enter in the editor also puts the cursor on the first shown cell
        // false: Enter on a group heading row does nothing (Right, Left, "+" and "-" still open
        // and close it); true: Enter opens and closes it as the grid does.
        bool enterTogglesHeading = true;
        bool collapsed = false;      // groups closed after every load
        bool keepSearch = false;     // the search box keeps its text after a search
        bool focusOnShowAll = false; // show-all gives the grid the focus when it has rows
    };

    RateListWindow(const QString& objectName, const QString& caption);

    // The data row the list last saw current (clicks, moves, keys); 0 for none.
    int GridRow() const { return m_gridRow; }
    // The key of the row GridRow, 0 for a heading row or none.
    int RowKey() const;

    // Stores the money cell of row GridRow when the current cell holds a number: reformats the
    // row's amounts, then writes the value with today's date and the user. A failed write, or one
    // whose row is gone, shows the error box and the stored values again.
    void UpdateRowData();
    // The same with the number test on column testCol of row GridRow (the cell whose edit ended).
    void UpdateRowData(int testCol);

    void RefreshData() override;
    void SearchData() override;
    // The whole list again after a dialog saved; the search box as it is.
    void ReloadAll();

protected:
    // After Setup(): the in-grid editing and the per-list load settings.
    void SetupMoneyEditing(const MoneyEditing& m);
    // Enter typed on the grid outside a cell; col is the column current when the key went down.
    virtual void OnEnterTyped(int row, int col);
    void FocusGrid();
    void MoveToFirstShownColumn();

private:
    void AfterLoad();
    bool RowLocked(int row) const;
    void RefuseLockedRow();
    void ShowStored(int row, int key);
    void OnKeyDown(QKeyEvent* e, bool* handled);
    void OnKeyPressed(int row, int col, short* code);
    void OnKeyTyped(int row, int col, short* code);
    void OnEditEnded(int row, int col);

    MoneyEditing m_edit;
    int m_gridRow = 0;
    int m_enterColumn = 0;
    bool m_editorEnter = false;
};
