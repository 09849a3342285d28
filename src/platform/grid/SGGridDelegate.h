#pragma once

#include "platform/grid/SGGridText.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

#include <vector>

class QLineEdit;
class SGGridModel;
struct SGStyle;

// The grid's cells as the view paints and edits them: the texts through the layout cache (an
// amount too wide for its cell in a smaller size of its font, never cut), the
// check boxes, the tips of cells cut short, and the cell editors (a line edit with the typing
// notification and cap, or a drop-down list). One editor is open at a time; the view opens it and
// has it closed (Finish), and the delegate tells what happens in it by signals of its own, which
// the grid relays: every character typed or pasted (KeyTyped), the focus leaving the grid from the
// editor (FocusLost), and a choice kept in a list (ListChosen, once the cell has closed).
class SGGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // grid: the widget the focus stays inside of while it is still in the grid.
    SGGridDelegate(QWidget* grid, SGGridModel* model, QObject* parent);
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

signals:
    // A character typed or pasted into the open cell (as SGGrid::KeyTyped).
    void KeyTyped(int row, int col, short* keyCode);
    // The focus left the open editor for a widget outside the grid.
    void FocusLost();
    // A choice in a list cell was kept and the cell closed; chosen is that cell.
    void ListChosen(const QModelIndex& chosen);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // A money cell's text too wide for its cell gets a smaller font.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // An ordinary cell: its background, its text through the cache. False when the cell needs
    // the full item paint (the current cell's focus frame, an open editor, wrapped text).
    bool PaintPlain(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The view's font with a cell's style applied.
    const QFont& CellFont(const QFont& base, const SGStyle* over) const;

    QWidget* m_grid;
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
