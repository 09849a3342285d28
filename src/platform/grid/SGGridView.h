#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

class SGGridDelegate;
class SGGridModel;

// The grid's view: shows the model's rows (group rows drawn across the row), keeps a current
// cell, and runs the editing protocol told at the top of SGGrid.h on the keys and clicks it gets:
// it opens cells, moves on and ends edits, and tells what the clerk did by signals of its own,
// which the grid relays under the same names. Its SGGridDelegate paints the cells and holds the
// open editor. The view knows the grid only as the widget the focus stays inside of.
class SGGridView : public QTreeView {
    Q_OBJECT
public:
    SGGridView(QWidget* grid, SGGridModel* model);

    bool OpenEditor(const QModelIndex& index);
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
    SGGridDelegate* Delegate() const { return m_delegate; }
    void SetRowSelection(bool wholeRow);
    // Restores the current cell without notifications (after a rebuild).
    void SetCurrentQuiet(const QModelIndex& index);
    // While quiet, moves of the current cell raise no notifications: what a refill, a regroup or
    // a removal of rows does to it is no move of the clerk's.
    void SetQuiet(bool quiet) { m_quiet = quiet; }
    // While discarding, an editor closes without EditEnded: the edit is given up with its window.
    void SetDiscarding(bool discarding) { m_discarding = discarding; }
    // The cell last notified as current (0 and 0 for none): the line LeftRow names when the
    // clerk moves off it. ResyncLastCell takes the current cell as that one.
    int LastRow() const { return m_lastRow; }
    int LastColumn() const { return m_lastCol; }
    void ResyncLastCell();
    // The last key the view left unused travels on to the grid widget, which must not send it
    // back: true (and forgotten) when event is that key.
    bool TakePropagated(const QKeyEvent* event);
    void ForgetPropagated() { m_propagated = nullptr; }
    // Typing does not jump to a matching row: characters belong to the cells.
    void keyboardSearch(const QString&) override {}

signals:
    // As the grid's signals of the same names (see SGGrid.h).
    void KeyDown(QKeyEvent* event, bool* handled);
    void KeyPressed(int row, int col, short* keyCode);
    void EnterPressed(int row, int col);
    void EditEnded(int row, int col);
    void CurrentCellChanged(int row, int col);
    void LeftRow(int row);
    void FocusLost();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void HandleKey(QKeyEvent* event);
    // Enter on a cell with no open editor: KeyPressed with 13, then EnterPressed unless stopped.
    void EnterOnClosedCell(int row, int col);
    void PasteOnClosedCell(const QModelIndex& cur);
    // A list cell's choice was made and the cell closed: Enter's path on the closed cell, unless
    // the window already moved on from chosen when the edit ended.
    void AfterListChoice(const QModelIndex& chosen);
    int NextVisibleColumn(int from, int step) const;
    void ToggleGroup(const QModelIndex& index);
    // A group row's text, elided on the right when it does not fit.
    void DrawGroupText(QPainter* painter, const QRect& rect, Qt::Alignment align, const QFont& font,
                       const QString& text) const;

    QWidget* m_grid;
    SGGridModel* m_model;
    SGGridDelegate* m_delegate;
    bool m_quiet = false;
    bool m_discarding = false;
    const QKeyEvent* m_propagated = nullptr;
    int m_lastRow = 0;
    int m_lastCol = 0;
    // The cell pressed while it was already current: its release opens it.
    QPersistentModelIndex m_openOnRelease;
};
