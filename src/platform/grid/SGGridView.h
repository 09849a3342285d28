#pragma once

#include "platform/grid/SGGridText.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>

class QLineEdit;
class SGGrid;
class SGGridModel;
struct SGStyle;

// Editors of the grid's cells: a line edit with the typing notification and cap, or a
// drop-down list.
class SGGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    SGGridDelegate(SGGrid* grid, SGGridModel* model, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    QWidget* CurrentEditor() const { return m_editor; }
    QModelIndex EditorIndex() const { return m_editorIndex; }
    // Commits and closes the open editor.
    void Finish(bool commit);
    // Types a pasted text into the open line editor character by character, each one through
    // KeyTyped as a typed key; whole or not at all (false: refused, the editor as it was).
    bool PasteIntoEditor(QLineEdit* le, const QString& text);
    // The view closed the editor.
    void ForgetEditor() {
        m_editor = nullptr;
        m_editorIndex = QPersistentModelIndex();
    }
    // The prepared texts of the cells and group rows.
    SGTextCache& Texts() const { return m_texts; }
    // True for the press of the Enter that has just chosen in a list: the press is the rest of
    // that choice and is to be dropped wherever the focus went.
    bool TakeChoosingEnter(const QKeyEvent* press);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    // An ordinary cell: its background, its text through the cache. False when the cell needs
    // the full item paint (the current cell's focus frame, an open editor, wrapped text).
    bool PaintPlain(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The view's font with a cell's style applied.
    const QFont& CellFont(const QFont& base, const SGStyle* over) const;

    SGGrid* m_grid;
    // The release that ends a double-click, whose toggle the double-click already made.
    bool m_releaseOfDoubleClick = false;
    SGGridModel* m_model;
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_editorIndex;
    // The open list's item view, watched for the Enter that chooses in it.
    mutable QPointer<QObject> m_listView;
    // An Enter chose in the list on its shortcut check; its press, of the same time, is to come.
    bool m_choosingEnter = false;
    quint64 m_choosingEnterTime = 0;
    mutable SGTextCache m_texts;
    struct CellFontMemo {
        QFont base;
        QString family;
        qreal pointSize = 0;
        int bold = -1;
        QFont font;
    };
    mutable std::vector<CellFontMemo> m_cellFonts;
    mutable const QStyle* m_marginStyle = nullptr;
    mutable int m_textMargin = 0;
};

class SGGridView : public QTreeView {
    Q_OBJECT
public:
    SGGridView(SGGrid* grid, SGGridModel* model);

    bool OpenEditor(const QModelIndex& index);
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
    SGGridDelegate* Delegate() const { return m_delegate; }
    void SetRowSelection(bool wholeRow);
    // Restores the current cell without notifications (after a rebuild).
    void SetCurrentQuiet(const QModelIndex& index);
    bool quiet = false;
    // The last key the view left unused: it travels on to the grid widget, which must not send
    // it back.
    const QKeyEvent* propagated = nullptr;
    int lastRow = 0;
    int lastCol = 0;
    // A list cell's choice was made and the cell closed: Enter's path on the closed cell, unless
    // the window already moved on from chosen when the edit ended.
    void AfterListChoice(const QModelIndex& chosen);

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

public:
    // Typing does not jump to a matching row: characters belong to the cells.
    void keyboardSearch(const QString&) override {}

protected:
private:
    void HandleKey(QKeyEvent* event);
    // Enter on a cell with no open editor: KeyPressed with 13, then EnterPressed unless stopped.
    void EnterOnClosedCell(int row, int col);
    void PasteOnClosedCell(const QModelIndex& cur);
    int NextVisibleColumn(int from, int step) const;
    void ToggleGroup(const QModelIndex& index);
    // A group row's text, elided on the right when it does not fit.
    void DrawGroupText(QPainter* painter, const QRect& rect, Qt::Alignment align, const QFont& font,
                       const QString& text) const;

    SGGrid* m_grid;
    SGGridModel* m_model;
    SGGridDelegate* m_delegate;
    // The cell pressed while it was already current: its release opens it.
    QPersistentModelIndex m_openOnRelease;
};
