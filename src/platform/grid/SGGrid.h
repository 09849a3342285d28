#pragma once

// The grid layer: every table the program shows or edits is an SGGrid (see the class below for
// its cells, grouping and export). Editing follows one protocol, the same in every window.
//
// How to edit in a grid
// ---------------------
//   g->SetColumnLocked(colName, true);                        // what the clerk may not edit
//   connect(g, &SGGrid::KeyTyped, this, [](int, int, short* code) { DigitKeyOnly(*code); });
//   connect(g, &SGGrid::EditEnded, this, [this](int row, int col) { Recompute(row, col); });
//   void frmThing::Execute(int id) { SGGrid::EndEditsIn(this); ... }  // own key commands
//
// - Opening: a typed character opens an editable cell holding that character at once; F2 and a
//   click on the cell that is already current open it holding its text, selected. A click on
//   another cell only selects it. Nothing opens, reopens or resets a cell later: keys typed back
//   to back, faster than events are processed, all land in order.
// - Typing rules: every character typed into an open cell passes KeyTyped (set the code to 0 to
//   refuse it); what is pasted (Ctrl+V, Shift+Insert, the context menu, a middle click) is typed
//   the same way, character by character, whole or not at all.
// - Ending: an edit ends exactly once, and every way ends it: Enter, Tab, a move to another cell
//   or row, a click elsewhere, the focus leaving the grid for any reason, a modal dialog, the
//   window closing, and any command (commands of the command bars end the edits of their window
//   before they run; a window's own key commands call EndEditsIn first). Each end commits the
//   text and emits one EditEnded: hang the line's recompute on it, and call it nowhere else.
//   Esc in an open cell (or CancelEdit) restores what the cell held; EditEnded follows as well.
//   A window that discards what it holds when it closes (DiscardEditsOnClose) has its open edits
//   given up on every close instead, with no EditEnded.
// - Lists in cells: a choice made with Enter or a click is kept, the cell closes (EditEnded),
//   and the grid goes on as for Enter on a closed cell (KeyPressed 13, then EnterPressed), so
//   the window's Enter chain moves on and the next typed characters go to the next cell.
// - Headings of a grouped grid: Right or "+" opens, Left or "-" closes, Enter and Space toggle;
//   a window that gives one of these keys another job there stops it in KeyDown.
//
// Inside the layer
// ----------------
// SGGrid is the facade the windows use. Behind it SGGridModel holds the columns, rows and groups;
// SGGridView shows them and runs the protocol above on the keys and clicks it gets; its
// SGGridDelegate paints the cells and holds the open editor (SGHeaderView and SGScrollBar keep
// their pictures between paints). The view and the delegate tell what happens by signals of their
// own, which the facade relays as its signals below; nothing behind it calls back into it.

#include "platform/ui/Currency.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>

class QKeyEvent;
class SGGridModel;
class SGGridView;

// How a column shows and adds up its values.
enum class SGColumnFormat {
    Text,    // shown as stored
    Money,   // numbers shown "#,##0.00"; text kept as written; sums read separators ("1,234.50")
    Integer, // numbers shown "0"; sums as for Money
    Date,    // QDate/QDateTime shown dd/MM/yy on the Buddhist-era year; text kept as written
    Check    // a check box: bool, 0/1 or "True"/"False" written; a click or Space on an unlocked
             // cell toggles it and stores a bool
};

enum class SGAlign { Default, Left, Center, Right };

// The grid's parts that take a named style.
enum class SGStylePart { Normal, Heading, GroupHeader, GroupFooter, Selection, InactiveSelection, Tip };

// A style: every member left unset keeps the grid's default (or the part's style, for row and
// cell styles).
struct SGStyle {
    QString fontFamily;       // empty: keep the face
    qreal pointSize = 0;      // 0: keep the size
    std::optional<bool> bold; // unset: keep
    QColor foreColor;         // invalid: keep
    QColor backColor;         // invalid: keep
    QColor accentColor;       // group rows only: a line drawn along the row's lower edge
    SGAlign align = SGAlign::Default;
};

// What a group heading or footer text is built from.
struct SGGroupInfo {
    int level = 0;        // 0 outer group, 1 inner group; -1 for the grand total
    QVariant value;       // the grouped column's value of the group's rows (as stored)
    QString valueText;    // that value as the column shows it
    QString caption;      // the level's caption (SetGroupCaption)
    int count = 0;        // data rows in the group
    QList<Currency> sums; // one per sum of the level, in the order added: sums[0] is the first
};

using SGGroupTextFn = std::function<QString(const SGGroupInfo&)>;

// The program's one grid: an unbound table of cells with optional grouping, group footers with
// sums, named styles, in-cell editing (line edit with a typing cap, drop-down list, check box)
// and export to .xlsx. Numbering: data rows from 1 (row 0 is the heading row), data columns from
// 1 in the order added (column 0 is the leading header column). Group heading and footer rows
// are separate visual rows: data rows keep their numbers whatever the grouping.
class SGGrid : public QWidget {
    Q_OBJECT
public:
    explicit SGGrid(QWidget* parent = nullptr);
    ~SGGrid() override;

    // ---- columns ----
    // Adds a data column at the end and returns its number (1, 2, ...). widthTwips < 0: default.
    int AddColumn(const QString& key, const QString& caption, int widthTwips = -1);
    // Removes every data column, every row and the grouping.
    void RemoveAllColumns();
    // Number of data columns (column 0 not counted).
    int ColumnCount() const;
    // Number of the column with this key (case-insensitive), -1 when none.
    int ColumnIndex(const QString& key) const;
    // Key of column col ("" for column 0 or out of range).
    QString ColumnKey(int col) const;
    // Heading text of column col.
    void SetColumnCaption(int col, const QString& caption);
    QString ColumnCaption(int col) const;
    // Width in twips; column 0 is the leading header column. -1 restores the default width.
    void SetColumnWidth(int col, int widthTwips);
    int ColumnWidth(int col) const;
    // A hidden column keeps its cells; it is not shown nor exported.
    void SetColumnHidden(int col, bool hidden);
    bool IsColumnHidden(int col) const;
    // A locked column's cells cannot be edited or ticked by the user.
    void SetColumnLocked(int col, bool locked);
    bool IsColumnLocked(int col) const;
    void SetColumnFormat(int col, SGColumnFormat format);
    SGColumnFormat ColumnFormat(int col) const;
    // Horizontal alignment of the cells, and of the heading (Default follows the cells).
    void SetColumnAlignment(int col, SGAlign align);
    void SetHeadingAlignment(int col, SGAlign align);
    void SetHeadingBold(int col, bool bold);
    // Maximum number of characters the editor takes (0 = no limit); Backspace and Enter pass.
    void SetColumnMaxLength(int col, int maxLength);
    int ColumnMaxLength(int col) const;
    // Makes col edit through a drop-down list (typing refused; the cell changes through its list).
    void SetColumnDropDown(int col, bool dropDown);
    bool IsColumnDropDown(int col) const;
    void AddDropDownItem(int col, const QString& text); // entries in the order added
    void ClearDropDownItems(int col);
    QStringList DropDownItems(int col) const;
    void SetDropDownListWidth(int col, int widthTwips); // width of the opened list
    void SetDropDownVisibleItems(int col, int count);   // entries shown at a time

    // ---- grid-wide settings ----
    void SetHeadingHeight(int twips);
    void SetRowHeight(int twips);
    // Read-only: no cell can be edited and no check box ticked, whatever the column locks.
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;
    // Whole-row selection (list screens) or single-cell selection (counter grids).
    void SetRowSelection(bool wholeRow);
    void SetStyle(SGStylePart part, const SGStyle& style);
    SGStyle Style(SGStylePart part) const;
    // Font, colours, alignment of one data row or one cell over the Normal style; {} clears.
    void SetRowStyle(int row, const SGStyle& style);
    void SetCellStyle(int col, int row, const SGStyle& style);
    void ClearRowStyles();

    // ---- rows and cells ----
    int RowCount() const;
    // Rows beyond n are removed; new rows are empty.
    void SetRowCount(int n);
    // Appends an empty row and returns its number.
    int AppendRow();
    // Removes data row row; the rows below move up one.
    void RemoveRow(int row);
    // Removes every row (columns stay).
    void Clear();
    // Replaces every row at once: rows[i][j] goes to data row i+1, column j+1 (fast bulk fill).
    void SetRows(QVector<QVector<QVariant>> rows);
    // Removes every row and hands their cells to the caller, which frees them when it has time
    // (a list refilled frees its old rows while the new ones are read).
    QVector<QVector<QVariant>> TakeRows();
    // The rows of the next reset (the end of the update this is called in) start at the top: the
    // first cell current, scrolled to the first row, wherever the clerk was before. For a new
    // layout, whose rows have no place in the old one's.
    void ForgetPlace();
    // Between BeginUpdate and EndUpdate cell writes do not repaint or regroup (nesting allowed);
    // rows added inside an update cannot be made current until it ends. Columns added, resized or
    // hidden inside an update reach the view, all at once, when it ends.
    void BeginUpdate();
    void EndUpdate();
    // The stored value (row 0: the caption); invalid QVariant outside the grid. While a cell is
    // open for editing, CellValue and CellText of that cell give the text typed so far.
    QVariant CellValue(int col, int row) const;
    // The text the cell shows (money numbers as "#,##0.00"; a check cell "True"/"False").
    QString CellText(int col, int row) const;
    // The cell's amount: numbers as they are, text read with thousands separators; 0 otherwise.
    Currency CellMoney(int col, int row) const;
    // Writes a cell by program (no CellChanged notification).
    void SetCellValue(int col, int row, const QVariant& value);

    // ---- current cell ----
    // A grid with rows always has a current cell (the first shown cell of row 1 after a fill).
    // Current data row; 0 when there is none or a group heading/footer row is current.
    int CurrentRow() const;
    // Current column (1..ColumnCount), 0 when none.
    int CurrentColumn() const;
    // True while a group heading or footer row is current.
    bool IsGroupRowCurrent() const;
    void SetCurrentCell(int col, int row);
    void SetCurrentRow(int row);    // keeps the current column
    void SetCurrentColumn(int col); // keeps the current row
    // Text of the current cell; "" on group rows.
    QString CurrentCellText() const;
    // Scrolls to the first row (the current cell stays).
    void ScrollToTop();

    // ---- editing ----
    // A cell opens by F2, by typing on it, by a click on the current cell, or by EditCell.
    // Opens the current cell's editor (a drop-down cell shows its list); false when it cannot edit.
    bool EditCell();
    // Commits and closes an open editor (one EditEnded follows); nothing when none is open.
    void EndEdit();
    // Ends the open edit of every grid inside root (root itself included), each with its one
    // EditEnded: what a command does before it runs.
    static void EndEditsIn(QWidget* root);
    // Closing window (or a window inside it) gives up the open edits of its grids instead of
    // ending them: for a window that closes without a question and discards what it holds.
    static void DiscardEditsOnClose(QWidget* window);
    // What a close (and a command that closes windows) does to the grids inside root: their open
    // edits are discarded (DiscardEdit) in a window that discards on close, ended elsewhere.
    static void CloseEditsIn(QWidget* root);
    // Closes an open editor with the cell as it was and no EditEnded: nothing is recomputed for
    // an edit given up with its window.
    void DiscardEdit();
    // Closes an open editor without keeping its text.
    void CancelEdit();
    bool IsEditing() const;
    // Text in the open editor ("" when none).
    QString EditorText() const;
    // For KeyTyped handlers that cap a column's typing themselves: true while the character being
    // typed keeps the open editor within cap characters. It replaces the editor's selection, so a
    // full cell whose text is selected (F2) takes it. False when no line editor is open.
    bool EditorHasRoom(int cap) const;

    // ---- grouping ----
    // Groups the rows by these columns, outer first (one or two levels); {} ungroups. The levels
    // start afresh: captions, sums and footers are given after this call.
    void SetGroupBy(const QList<int>& cols);
    QList<int> GroupBy() const;
    // Caption of a level's heading rows; the heading reads caption, one blank and the value as
    // its column shows it ("วันที่ 26/12/69"; the value alone when the caption is empty) unless
    // SetGroupHeadingText gives a text of its own. Groups follow the order of their first rows.
    void SetGroupCaption(int level, const QString& caption);
    void SetGroupHeadingText(int level, SGGroupTextFn text);
    // Adds a sum of column col to the level's groups; returns its 1-based number (sums[n-1]).
    int AddGroupSum(int level, int col);
    // Gives the level's groups a footer row built by text; "\n" splits it into several lines.
    // No footer function: no footer rows. Sums are exact (ten-thousandths) and follow later
    // cell writes; a write to a grouped column regroups.
    void SetGroupFooterText(int level, SGGroupTextFn text);
    // A grand-total footer after the last row with sums of these columns over all data rows.
    void SetGrandTotal(const QList<int>& sumCols, SGGroupTextFn text);
    // Removes grouping, sums, footers and grand total.
    void ClearGrouping();
    // Rebuilds the groups and sums from the rows now held (after bulk writes).
    void Regroup();
    void CollapseAll();
    void ExpandAll();
    bool IsGrouped() const;
    // What is shown, for checks and export: the heading and footer texts in screen order.
    QStringList GroupHeadingTexts(int level = -1) const; // -1: all levels
    QStringList GroupFooterTexts() const;                // every footer line, grand total last
    QList<SGGroupInfo> Groups(int level) const;
    // Number of visual rows shown (group rows included, collapsed rows left out).
    int VisibleRowCount() const;

    // ---- sorting ----
    // Reorders the data rows by column col (stable; money and integer columns by amount); the
    // rows take their new numbers.
    void SortByColumn(int col, Qt::SortOrder order = Qt::AscendingOrder);

    // ---- export ----
    // Writes the shown columns and rows (group headings and footers as shown, collapsed groups
    // included) to an .xlsx file: money cells as numbers "#,##0.00", column widths. On failure
    // returns false with a reason in *error.
    bool ExportToXlsx(const QString& path, QString* error = nullptr) const;

    // The inner view, for focus and geometry.
    QWidget* View() const;
    // The widget that receives mouse clicks, and a cell's place in it (for tests and pop-ups);
    // an empty rectangle for a cell not shown.
    QWidget* Viewport() const;
    QRect CellRect(int col, int row) const;

signals:
    void Clicked(int row, int col);
    void DoubleClicked(int row, int col);
    // Enter on the grid while no cell is open for editing (after KeyDown and KeyPressed with 13,
    // unless they stopped it).
    void EnterPressed(int row, int col);
    // A key went down on the grid while no cell is open; set *handled to stop the grid's own use.
    void KeyDown(QKeyEvent* event, bool* handled);
    // A character typed on the grid while no cell is open (*keyCode = 0 cancels it); a character
    // not cancelled opens an editable line-edit cell with it.
    void KeyPressed(int row, int col, short* keyCode);
    // A character typed into an open cell: *keyCode is its code (13 Enter, 8 Backspace, 27 Esc);
    // set it to 0 to cancel the character or to another code to replace it. Enter not cancelled
    // keeps the text and closes the cell; Esc not cancelled closes it without keeping the text.
    void KeyTyped(int row, int col, short* keyCode);
    // A cell's value changed through its editor, its list or its check box.
    void CellChanged(int row, int col);
    // A cell's editing ended (Enter, leaving the cell, EndEdit or CancelEdit).
    void EditEnded(int row, int col);
    // The current cell moved (by the clerk or by SetCurrentCell; not by row removal or a fill).
    void CurrentCellChanged(int row, int col);
    // The current line was left for another line (row is the line left); raised before
    // CurrentCellChanged, and the handler may remove the line left.
    void LeftRow(int row);
    // The focus went outside the grid.
    void FocusLost();

protected:
    // Keys sent to the grid itself go on to the open editor or to the view.
    void keyPressEvent(QKeyEvent* event) override;
    // A modal dialog shown over the grid's window ends the open edit before the dialog runs.
    bool event(QEvent* event) override;

private:
    void HeadingsChanged(int first, int last);
    SGGridModel* m_model;
    SGGridView* m_view;
    bool m_forgetPlace = false;
};

// The save name of an export: the typed name with ".xlsx" added unless it ends so already
// ("rates 27.12.69" -> "rates 27.12.69.xlsx", "report" -> "report.xlsx", "a.XLSX" unchanged,
// "" stays "").
QString ForceXlsxSuffix(const QString& name);
