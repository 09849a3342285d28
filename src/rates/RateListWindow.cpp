/*
 * Shows rate rows in a grid and lets one money column be edited in place, storing the row through
 * RateCore::WriteGridMoney when an edit ends or Enter is pressed. SetupMoneyEditing supplies the
 * settings and connects the grid's signals; loading, key handling and saving read those settings,
 * so it must run before the first load. The grid handlers keep m_gridRow on the row in use, and
 * RowKey and UpdateRowData work on that row. When a write fails, ShowStored later puts the stored
 * value back or reloads the list.
 */
#include "rates/RateListWindow.h"

#include "platform/ui/KeyFilters.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/modPublicVar.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

RateListWindow::RateListWindow(const QString& objectName, const QString& caption)
    : ListWindow(objectName, caption) {}

void RateListWindow::SetupMoneyEditing(const MoneyEditing& m) {
    m_edit = m;
    SGGrid* g = Grid();
    connect(g, &SGGrid::Clicked, this, [this](int row, int) { m_gridRow = row; });
    connect(g, &SGGrid::CurrentCellChanged, this, [this](int row, int) { m_gridRow = row; });
    connect(g, &SGGrid::KeyDown, this, &RateListWindow::OnKeyDown);
    connect(g, &SGGrid::KeyPressed, this, &RateListWindow::OnKeyPressed);
    connect(g, &SGGrid::KeyTyped, this, &RateListWindow::OnKeyTyped);
    connect(g, &SGGrid::EditEnded, this, &RateListWindow::OnEditEnded);
}

// Returns 0 for no valid row, a missing key column, or blank or non-numeric text; UpdateRowData
// stores nothing for such a key.
int RateListWindow::RowKey() const {
    const int col = Grid()->ColumnIndex(m_edit.keyColumn);
    if (m_gridRow < 1 || m_gridRow > Grid()->RowCount() || col < 1)
        return 0;
    const QString text = Grid()->CellText(col, m_gridRow).trimmed();
    return text.isEmpty() ? 0 : text.toInt();
}

void RateListWindow::AfterLoad() {
    if (m_edit.collapsed)
        Grid()->CollapseAll();
    Grid()->ScrollToTop();
    const int col = Grid()->ColumnIndex(m_edit.editColumn);
    // With capTakesBack the column is given 0 here, because OnKeyTyped then applies the cap
    // itself, key by key.
    if (col > 0)
        Grid()->SetColumnMaxLength(col, m_edit.capTakesBack ? 0 : m_edit.cap);
    // Row numbers from before the load may now name other records, so the row is taken from the
    // grid again.
    m_gridRow = Grid()->CurrentRow();
}

void RateListWindow::RefreshData() {
    ListWindow::RefreshData();
    AfterLoad();
    if (m_edit.focusOnShowAll && Grid()->RowCount() > 0)
        FocusGrid();
}

void RateListWindow::SearchData() {
    if (!PrepareSearchBox(SearchBox()))
        return;
    ReloadCurrent(true);
    AfterLoad();
    if (!m_edit.keepSearch)
        SearchBox()->clear();
    if (Grid()->RowCount() > 0)
        FocusGrid();
}

void RateListWindow::ReloadAll() {
    ReloadCurrent(false);
    AfterLoad();
}

void RateListWindow::FocusGrid() {
    Grid()->View()->setFocus(Qt::OtherFocusReason);
}

void RateListWindow::MoveToFirstShownColumn() {
    SGGrid* g = Grid();
    const int row = g->CurrentRow();
    if (row < 1)
        return;
    for (int col = 1; col <= g->ColumnCount(); ++col)
        if (!g->IsColumnHidden(col)) {
            g->SetCurrentCell(col, row);
            return;
        }
}

// Without a lock column no row is locked. Null and 0 mean unlocked; every other number locks, so
// -1 works like 1.
bool RateListWindow::RowLocked(int row) const {
    const int col = Grid()->ColumnIndex(m_edit.lockColumn);
    if (col < 1 || row < 1)
        return false;
    const QVariant v = Grid()->CellValue(col, row);
    return !v.isNull() && v.toDouble() != 0.0;
}

void RateListWindow::RefuseLockedRow() {
    MessageBox::Warning(QStringLiteral("ไม่สามารถแก้ไขรายการนี้ได้."));
    FocusGrid();
    MoveToFirstShownColumn();
}

void RateListWindow::OnEnterTyped(int, int) {}

void RateListWindow::OnKeyDown(QKeyEvent* e, bool* handled) {
    m_gridRow = Grid()->CurrentRow();
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        return;
    if (!m_edit.enterTogglesHeading && Grid()->IsGroupRowCurrent()) {
        *handled = true;
        return;
    }
    // The dialogs are opened by the Enter that follows as a typed key, on the column current now.
    m_enterColumn = Grid()->CurrentColumn();
    // The save comes before the move because UpdateRowData() tests the current column, which
    // MoveToFirstShownColumn changes.
    Guarded([this] { UpdateRowData(); });
    MoveToFirstShownColumn();
}

void RateListWindow::OnKeyPressed(int row, int col, short* code) {
    if (*code == 13) {
        *code = 0;
        // OnKeyDown has already moved the current cell, so col no longer tells where Enter was
        // pressed; the remembered column does.
        const int enterColumn = m_enterColumn;
        Guarded([this, row, enterColumn] { OnEnterTyped(row, enterColumn); });
        return;
    }
    // Typing on a cell opens its editor with the key: a locked row takes none.
    if (*code != 27 && col == Grid()->ColumnIndex(m_edit.editColumn) && RowLocked(row)) {
        *code = 0;
        m_gridRow = row;
        RefuseLockedRow();
    }
}

void RateListWindow::OnKeyTyped(int row, int, short* code) {
    m_gridRow = row;
    if (*code == 27)
        return;
    // OnKeyPressed stops only typing that would open the editor, so the lock is checked again for
    // keys typed inside it.
    if (RowLocked(row)) {
        *code = 0;
        Grid()->CancelEdit();
        RefuseLockedRow();
        return;
    }
    if (*code == 13) {
        // Enter keeps the text and closes the cell; the end of the edit stores it.
        m_editorEnter = true;
        return;
    }
    DecimalTextKeyOnly(*code, Grid()->EditorText());
    // A character typed over a selection replaces it, so a selected full cell takes it.
    if (m_edit.capTakesBack && !Grid()->EditorHasRoom(m_edit.cap))
        *code = 8;
}

void RateListWindow::OnEditEnded(int row, int col) {
    m_gridRow = row;
    // The flag is cleared before the save, so an Enter counts for this edit alone even if the
    // write fails.
    const bool byEnter = m_editorEnter;
    m_editorEnter = false;
    Guarded([this, col] { UpdateRowData(col); });
    // At once: keys typed after the Enter go on from where it leads.
    if (byEnter && m_edit.enterMovesOn)
        MoveToFirstShownColumn();
}

void RateListWindow::UpdateRowData() {
    UpdateRowData(Grid()->CurrentColumn());
}

// testCol only decides whether to go on: text there that does not parse as money, such as a name,
// ends the call with nothing changed. Otherwise the row's money cells are tidied and editColumn is
// stored, whichever column was tested.
void RateListWindow::UpdateRowData(int testCol) {
    SGGrid* g = Grid();
    const int row = m_gridRow;
    if (row < 1 || row > g->RowCount() || testCol < 1)
        return;
    if (!Currency::Parse(g->CellText(testCol, row)))
        return;
    for (const QString& key : m_edit.moneyColumns) {
        const int col = g->ColumnIndex(key);
        const QString text = g->CellText(col, row).trimmed();
        // A blank cell becomes 0. This runs before the write so that, when editColumn is among
        // these columns, the value stored is the rounded one shown.
        g->SetCellValue(col, row, text.isEmpty() ? 0.0 : g->CellMoney(col, row).Rounded().ToDouble());
    }
    const int key = RowKey();
    if (key <= 0)
        return;
    const int editCol = g->ColumnIndex(m_edit.editColumn);
    try {
        if (!MainConnection)
            throw DbError(DbError::GeneralFailure, QStringLiteral("The database is not open."));
        RateCore::WriteGridMoney(*MainConnection, m_edit.table, key, g->CellMoney(editCol, row),
                                 CurrentUserPK);
    } catch (...) {
        // Once the error box has been seen, the row shows what is stored, not what was typed.
        QTimer::singleShot(0, this,
                           [this, row, key] { Guarded([this, row, key] { ShowStored(row, key); }); });
        // Thrown again so the caller's Guarded still receives the error; the queued call has its
        // own Guarded because it runs after this one has ended.
        throw;
    }
}

void RateListWindow::ShowStored(int row, int key) {
    const int editCol = Grid()->ColumnIndex(m_edit.editColumn);
    const int keyCol = Grid()->ColumnIndex(m_edit.keyColumn);
    const std::optional<Currency> stored =
        MainConnection ? RateCore::GridMoney(*MainConnection, m_edit.table, key) : std::nullopt;
    // The call was queued, so the grid may have changed: if row 5 held key 12 and now holds key 9,
    // writing the cell would put one record's money on another. Then, or when the stored row is
    // gone, the whole list is reloaded.
    if (stored && row <= Grid()->RowCount() && Grid()->CellValue(keyCol, row).toInt() == key)
        Grid()->SetCellValue(editCol, row, stored->ToDouble());
    else
        ReloadAll();
}
