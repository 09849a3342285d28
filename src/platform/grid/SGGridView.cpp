#include "platform/grid/SGGridView.h"

#include "platform/grid/SGGridDelegate.h"
#include "platform/grid/SGGridKeys.h"
#include "platform/grid/SGGridModel.h"
#include "platform/grid/SGHeaderView.h"
#include "platform/grid/SGScrollBar.h"
#include "platform/ui/KeyFilters.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

SGGridView::SGGridView(QWidget* grid, SGGridModel* model) : QTreeView(grid), m_grid(grid), m_model(model) {
    setObjectName(QStringLiteral("SGGridView"));
    // The model is set by the grid, after it has connected its own handlers (they must run
    // before the view's).
    m_delegate = new SGGridDelegate(grid, model, this);
    setItemDelegate(m_delegate);
    connect(m_delegate, &SGGridDelegate::ListChosen, this, &SGGridView::AfterListChoice);
    setHeader(new SGHeaderView(this));
    setVerticalScrollBar(new SGScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new SGScrollBar(Qt::Horizontal, this));
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(false);
    // F2, typing, and a click on the current cell open an editable cell, each at once, by the
    // view's own handlers: no trigger of the item view opens a cell later.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setAllColumnsShowFocus(false);
    setSortingEnabled(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header()->setMinimumSectionSize(0);
}

void SGGridView::SetRowSelection(bool wholeRow) {
    setSelectionBehavior(wholeRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setAllColumnsShowFocus(wholeRow);
}

void SGGridView::SetCurrentQuiet(const QModelIndex& index) {
    m_quiet = true;
    if (index.isValid()) {
        QItemSelectionModel::SelectionFlags f = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == QAbstractItemView::SelectRows)
            f |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(index, f);
    } else {
        selectionModel()->clearCurrentIndex();
    }
    m_quiet = false;
    ResyncLastCell();
}

void SGGridView::ResyncLastCell() {
    m_lastRow = m_model->DataRowOf(currentIndex());
    m_lastCol = currentIndex().isValid() ? currentIndex().column() : 0;
}

bool SGGridView::TakePropagated(const QKeyEvent* event) {
    if (event != m_propagated)
        return false;
    m_propagated = nullptr;
    return true;
}

bool SGGridView::OpenEditor(const QModelIndex& index) {
    if (!index.isValid() || !m_model->editable(index))
        return false;
    if (Editing())
        return m_delegate->EditorIndex() == index;
    if (currentIndex() != index)
        setCurrentIndex(index);
    scrollTo(index);
    if (!edit(index, QAbstractItemView::AllEditTriggers, nullptr))
        return false;
    // Opened by F2 or a click, the cell holds its text selected: typing replaces it.
    if (auto* le = qobject_cast<QLineEdit*>(m_delegate->CurrentEditor()))
        le->selectAll();
    return true;
}

bool SGGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool wasEditing = Editing();
    if (!QTreeView::edit(index, trigger, event))
        return false;
    // A list cell shows its list as soon as it opens, however it was opened.
    if (!wasEditing && Editing()) {
        if (auto* cb = qobject_cast<QComboBox*>(m_delegate->CurrentEditor())) {
            cb->showPopup();
            // The list chooses on Enter's shortcut check, before the key is pressed anywhere.
            // Typed before the list took the keyboard, the Enter is aimed at the window behind
            // it, and its press then reaches whatever has the focus once the choice went on:
            // the delegate watches the list ahead of the pop-up's own filter, so that press is
            // told from an Enter of its own.
            cb->view()->installEventFilter(m_delegate);
        }
    }
    return true;
}

int SGGridView::NextVisibleColumn(int from, int step) const {
    for (int c = from + step; c >= 1 && c <= m_model->ColumnCount(); c += step) {
        if (!isColumnHidden(c))
            return c;
    }
    return -1;
}

QModelIndex SGGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex cur = currentIndex();
    auto sibling = [&](int col) { return cur.sibling(cur.row(), col); };
    switch (cursorAction) {
    case MoveLeft:
    case MovePrevious: {
        if (!cur.isValid())
            break;
        const int c = NextVisibleColumn(cur.column(), -1);
        return c > 0 ? sibling(c) : cur;
    }
    case MoveRight:
    case MoveNext: {
        if (!cur.isValid())
            break;
        const int c = NextVisibleColumn(cur.column(), 1);
        return c > 0 ? sibling(c) : cur;
    }
    case MoveHome:
        if (cur.isValid() && !(modifiers & Qt::ControlModifier)) {
            const int c = NextVisibleColumn(0, 1);
            return c > 0 ? sibling(c) : cur;
        }
        break;
    case MoveEnd:
        if (cur.isValid() && !(modifiers & Qt::ControlModifier)) {
            const int c = NextVisibleColumn(m_model->ColumnCount() + 1, -1);
            return c > 0 ? sibling(c) : cur;
        }
        break;
    default:
        break;
    }
    QModelIndex next = QTreeView::moveCursor(cursorAction, modifiers);
    // Never rest on the leading header column.
    if (next.isValid() && next.column() == 0) {
        const int keep = cur.isValid() && cur.column() > 0 ? cur.column() : NextVisibleColumn(0, 1);
        if (keep > 0)
            next = next.sibling(next.row(), keep);
    }
    return next;
}

void SGGridView::ToggleGroup(const QModelIndex& index) {
    if (!m_model->IsHeaderRow(index))
        return;
    const QModelIndex first = index.sibling(index.row(), 0);
    setExpanded(first, !isExpanded(first));
}

void SGGridView::keyPressEvent(QKeyEvent* event) {
    HandleKey(event);
    m_propagated = event->isAccepted() ? nullptr : event;
}

void SGGridView::HandleKey(QKeyEvent* event) {
    if (m_delegate->TakeChoosingEnter(event)) {
        event->accept();
        return;
    }
    if (Editing()) {
        // A character sent to the view while a cell is open (keys that came faster than the
        // focus moved to the editor) belongs to that cell. The editor takes every character
        // itself, so none of these is one it passed back up.
        QWidget* editor = m_delegate->CurrentEditor();
        if (editor && (SGKeys::CodeOf(event) != 0 || event->matches(QKeySequence::Paste))) {
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                           event->isAutoRepeat(), ushort(event->count()));
            QApplication::sendEvent(editor, &copy);
            event->accept();
            return;
        }
        QTreeView::keyPressEvent(event);
        return;
    }
    bool handled = false;
    emit KeyDown(event, &handled);
    if (handled) {
        event->accept();
        return;
    }
    // Read after the handler, which may have moved the current cell or removed rows.
    const QModelIndex cur = currentIndex();
    const int row = m_model->DataRowOf(cur);
    const int col = cur.isValid() ? cur.column() : 0;
    if (m_model->IsHeaderRow(cur) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // A heading opens with Right or "+", closes with Left or "-"; Enter and Space toggle it.
        const QModelIndex first = cur.sibling(cur.row(), 0);
        switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Plus:
            setExpanded(first, true);
            event->accept();
            return;
        case Qt::Key_Left:
        case Qt::Key_Minus:
            setExpanded(first, false);
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            setExpanded(first, !isExpanded(first));
            event->accept();
            return;
        default:
            break;
        }
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteOnClosedCell(cur);
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_F2:
        OpenEditor(currentIndex());
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EnterOnClosedCell(row, col);
        event->accept();
        return;
    default:
        break;
    }
    const short original = event->key() == Qt::Key_Escape ? short(27) : SGKeys::CodeOf(event);
    if (original != 0 && original != 8) {
        short code = original;
        emit KeyPressed(row, col, &code);
        if (code == 0) {
            event->accept();
            return;
        }
        if (code != 27 && code != 13 && cur.isValid() && m_model->editable(cur) &&
            !m_model->Column(col)->dropDown) {
            // Typing on an editable cell opens it with the character typed.
            if (OpenEditor(cur)) {
                if (auto* le = qobject_cast<QLineEdit*>(m_delegate->CurrentEditor())) {
                    le->clear();
                    const QString t = QString(QChar(char16_t(code)));
                    QKeyEvent typed(QEvent::KeyPress, code == original ? event->key() : Qt::Key_unknown,
                                    Qt::NoModifier, t);
                    QApplication::sendEvent(le, &typed);
                }
            }
            event->accept();
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

void SGGridView::EnterOnClosedCell(int row, int col) {
    short code = 13;
    emit KeyPressed(row, col, &code);
    if (code != 0)
        emit EnterPressed(row, col);
}

void SGGridView::PasteOnClosedCell(const QModelIndex& cur) {
    // A paste on a closed cell opens it as typing does, its first character through KeyPressed.
    if (!cur.isValid() || !m_model->editable(cur) || m_model->Column(cur.column())->dropDown)
        return;
    const QString clip = QGuiApplication::clipboard()->text();
    const QString typed = PasteText(clip);
    if (typed.isEmpty() || RefusedInPaste(typed[0]))
        return;
    short code = short(typed[0].unicode());
    emit KeyPressed(m_model->DataRowOf(cur), cur.column(), &code);
    if (code == 0 || !OpenEditor(cur))
        return;
    auto* le = qobject_cast<QLineEdit*>(m_delegate->CurrentEditor());
    if (!le)
        return;
    le->clear();
    if (!m_delegate->PasteIntoEditor(le, clip) && m_delegate->CurrentEditor() == le)
        m_delegate->Finish(false);
}

void SGGridView::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    const auto reason = event->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    QWidget* now = QApplication::focusWidget();
    if (now && SGKeys::InsideGrid(now, m_grid))
        return;
    emit FocusLost();
}

void SGGridView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex idx = indexAt(event->position().toPoint());
    // A click selects; a click on the cell that was already current opens it on the release.
    const bool onCurrent = idx.isValid() && idx == currentIndex() && event->button() == Qt::LeftButton &&
                           !Editing() && m_model->editable(idx);
    QTreeView::mousePressEvent(event);
    m_openOnRelease =
        onCurrent && idx == currentIndex() ? QPersistentModelIndex(idx) : QPersistentModelIndex();
    if (idx.isValid() && m_model->IsHeaderRow(idx) && event->button() == Qt::LeftButton)
        ToggleGroup(idx);
}

void SGGridView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    const QPersistentModelIndex open = std::exchange(m_openOnRelease, QPersistentModelIndex());
    if (open.isValid() && event->button() == Qt::LeftButton && open == currentIndex() &&
        indexAt(event->position().toPoint()) == open && !Editing())
        OpenEditor(open);
}

void SGGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    m_openOnRelease = QPersistentModelIndex();
    QTreeView::mouseDoubleClickEvent(event);
}

void SGGridView::AfterListChoice(const QModelIndex& chosen) {
    // A window that moved on by itself when the edit ended (another cell current or open) has
    // taken its Enter chain already.
    if (Editing() || currentIndex() != chosen)
        return;
    // The list's pop-up gave the focus back to the closed list, which is going: the grid takes
    // it, so the next typed keys reach the cell the chain moves to.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == this || !focus->isVisible() || focus->isAncestorOf(this) ||
        SGKeys::InsideGrid(focus, m_grid))
        setFocus(Qt::OtherFocusReason);
    const QModelIndex cur = currentIndex();
    EnterOnClosedCell(m_model->DataRowOf(cur), cur.isValid() ? cur.column() : 0);
}

void SGGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    viewport()->update();
    if (m_quiet)
        return;
    const int prevRow = m_lastRow;
    const bool prevValid = previous.isValid();
    int row = m_model->DataRowOf(current);
    int col = current.isValid() ? current.column() : 0;
    const bool sameLine = prevValid && current.isValid() && previous.row() == current.row() &&
                          previous.parent() == current.parent();
    if (prevRow > 0 && !sameLine) {
        emit LeftRow(prevRow);
        // The handler may have removed rows: read the current cell again.
        row = m_model->DataRowOf(currentIndex());
        col = currentIndex().isValid() ? currentIndex().column() : 0;
    }
    m_lastRow = row;
    m_lastCol = col;
    emit CurrentCellChanged(row, col);
}

void SGGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const QPersistentModelIndex idx = m_delegate->EditorIndex();
    const bool wasCurrent = editor == m_delegate->CurrentEditor();
    if (wasCurrent)
        m_delegate->ForgetEditor(); // before the view moves on and perhaps opens the next cell
    QTreeView::closeEditor(editor, hint);
    if (!wasCurrent || m_discarding)
        return;
    emit EditEnded(m_model->DataRowOf(idx), idx.column());
}

void SGGridView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const SGNode* n = m_model->NodeOf(index);
    if (!n || n->kind == SGNode::Data) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    const bool isHeader = n->kind == SGNode::Header;
    const SGStyle& st = m_model->styles[int(isHeader ? SGStylePart::GroupHeader : SGStylePart::GroupFooter)];
    const SGStyle& normal = m_model->styles[int(SGStylePart::Normal)];
    QRect r = option.rect;
    r.setLeft(header()->sectionViewportPosition(0));
    r.setRight(std::max(viewport()->width(), header()->length() - header()->offset()));

    const bool current = currentIndex().isValid() && currentIndex().row() == index.row() &&
                         currentIndex().parent() == index.parent();
    QColor back = st.backColor.isValid() ? st.backColor : palette().color(QPalette::AlternateBase);
    QColor fore = st.foreColor.isValid() ? st.foreColor : palette().color(QPalette::Text);
    if (current) {
        const QPalette::ColorGroup cg = hasFocus() ? QPalette::Active : QPalette::Inactive;
        back = palette().color(cg, QPalette::Highlight);
        fore = palette().color(cg, QPalette::HighlightedText);
    }
    painter->save();
    painter->fillRect(r, back);
    if (st.accentColor.isValid()) {
        painter->setPen(st.accentColor);
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    }
    QFont f = font();
    if (!normal.fontFamily.isEmpty())
        f.setFamily(normal.fontFamily);
    if (!st.fontFamily.isEmpty())
        f.setFamily(st.fontFamily);
    if (st.pointSize > 0)
        f.setPointSizeF(st.pointSize);
    f.setBold(st.bold.value_or(isHeader));
    painter->setPen(fore);
    const QString text = m_model->GroupRowText(index);
    // Group rows start after the leading header column, like the data.
    QRect tr = r;
    tr.setLeft(header()->sectionViewportPosition(0) + header()->sectionSize(0) + 4);
    if (isHeader) {
        tr.setLeft(tr.left() + n->level * 16);
        const QModelIndex first = index.sibling(index.row(), 0);
        const QString marker = isExpanded(first) ? QStringLiteral("\u25BE ") : QStringLiteral("\u25B8 ");
        Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter;
        if (st.align == SGAlign::Center)
            a = Qt::AlignHCenter | Qt::AlignVCenter;
        else if (st.align == SGAlign::Right)
            a = Qt::AlignRight | Qt::AlignVCenter;
        DrawGroupText(painter, tr, a, f, marker + text);
    } else {
        // Footers end at the right edge of the last shown column.
        int right = tr.left();
        for (int c = m_model->ColumnCount(); c >= 1; --c) {
            if (!isColumnHidden(c)) {
                right = header()->sectionViewportPosition(c) + header()->sectionSize(c);
                break;
            }
        }
        tr.setRight(std::max(right, tr.left() + 10) - 4);
        Qt::Alignment a = Qt::AlignRight | Qt::AlignVCenter;
        if (st.align == SGAlign::Left)
            a = Qt::AlignLeft | Qt::AlignVCenter;
        else if (st.align == SGAlign::Center)
            a = Qt::AlignHCenter | Qt::AlignVCenter;
        DrawGroupText(painter, tr, a, f, text);
    }
    painter->restore();
}

void SGGridView::DrawGroupText(QPainter* painter, const QRect& rect, Qt::Alignment align, const QFont& font,
                               const QString& text) const {
    if (text.isEmpty() || rect.width() <= 0)
        return;
    SGTextCache& cache = m_delegate->Texts();
    const int fontId = cache.FontId(font);
    const SGTextCache::Entry& e = cache.Get(text, fontId, rect.width());
    painter->setFont(cache.Font(fontId));
    painter->drawStaticText(SGTextCache::Origin(e, rect, align), e.text);
}
