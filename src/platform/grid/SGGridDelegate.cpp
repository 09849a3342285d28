#include "platform/grid/SGGridDelegate.h"

#include "platform/grid/SGGridKeys.h"
#include "platform/grid/SGGridModel.h"
#include "platform/ui/FitText.h"
#include "platform/ui/KeyFilters.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace {

constexpr int TwipsPerPx = 15;

} // namespace

SGGridDelegate::SGGridDelegate(QWidget* grid, SGGridModel* model, QObject* parent)
    : QStyledItemDelegate(parent), m_grid(grid), m_model(model) {}

QWidget* SGGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const SGColumn* c = m_model->Column(index.column());
    if (!c)
        return nullptr;
    QWidget* editor;
    if (c->dropDown) {
        auto* cb = new QComboBox(parent);
        cb->setObjectName(QStringLiteral("SGGridDropDown"));
        cb->setEditable(false);
        cb->addItems(c->items);
        cb->setMaxVisibleItems(std::max(1, c->listVisible));
        if (c->listWidthTwips > 0)
            cb->view()->setMinimumWidth(c->listWidthTwips / TwipsPerPx);
        auto* self = const_cast<SGGridDelegate*>(this);
        m_listView = cb->view();
        // A choice from the list (Enter or a click) is the change itself: keep it, close the
        // cell, and go on as Enter on the closed cell goes on, so the next typed characters land
        // where the grid's Enter leads.
        connect(cb, &QComboBox::activated, self, [self, cb](int) {
            if (self->m_editor != cb)
                return;
            const QPersistentModelIndex chosen = self->m_editorIndex;
            emit self->commitData(cb);
            emit self->closeEditor(cb, QAbstractItemDelegate::NoHint);
            emit self->ListChosen(chosen);
        });
        editor = cb;
    } else {
        auto* le = new QLineEdit(parent);
        le->setObjectName(QStringLiteral("SGGridEditor"));
        le->setFrame(false);
        if (c->maxLength > 0)
            le->setMaxLength(c->maxLength);
        le->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
        // What is pasted is typed: each character passes the window's typing rules.
        auto* self = const_cast<SGGridDelegate*>(this);
        RoutePastes(le, [self, le](const QString& text) { self->PasteIntoEditor(le, text); });
        editor = le;
    }
    editor->setFont(option.font);
    m_editor = editor;
    m_editorIndex = index;
    return editor;
}

void SGGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = m_model->Text(index.column(), m_model->DataRowOf(index));
    if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        cb->setCurrentIndex(cb->findText(text));
    } else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
        if (le->text() != text)
            le->setText(text);
    }
}

void SGGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        if (cb->currentIndex() >= 0)
            model->setData(index, cb->currentText(), Qt::EditRole);
    } else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, le->text(), Qt::EditRole);
    }
}

// Every row is as high as the grid says and every column as wide as it was set, so the hint lays
// out no text: the view asks for it at each layout, and a Thai text's layout (its line breaks
// looked up in a dictionary) costs more than the row it measures.
QSize SGGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Q_UNUSED(index);
    return QSize(option.rect.width(), m_model->rowHeightPx);
}

void SGGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    if (index.column() == 0) {
        // The leading header column: a button-coloured strip with a marker on the current row.
        painter->fillRect(option.rect, option.palette.button());
        painter->setPen(option.palette.mid().color());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        if (view && view->currentIndex().row() == index.row() &&
            view->currentIndex().parent() == index.parent() && option.rect.width() > 8) {
            const QPoint c = option.rect.center();
            QPolygon tri;
            tri << QPoint(c.x() - 3, c.y() - 4) << QPoint(c.x() + 2, c.y()) << QPoint(c.x() - 3, c.y() + 4);
            painter->setBrush(option.palette.text());
            painter->setPen(Qt::NoPen);
            painter->drawPolygon(tri);
        }
        return;
    }
    if (m_model->checkable(index)) {
        // The box sits where the column aligns its cells (centred columns in the middle).
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const Qt::CheckState state = opt.checkState;
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        QStyleOptionViewItem box(option);
        box.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect r = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, w);
        QRect target(QPoint(0, 0), r.size());
        const Qt::Alignment a = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        target.moveCenter(option.rect.center());
        if (a & Qt::AlignLeft)
            target.moveLeft(option.rect.left() + 4);
        else if (a & Qt::AlignRight)
            target.moveRight(option.rect.right() - 4);
        box.rect = target;
        box.state = option.state & ~QStyle::State_HasFocus;
        box.state |= state == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, w);
        return;
    }
    if (!PaintPlain(painter, option, index))
        QStyledItemDelegate::paint(painter, option, index);
}

void SGGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The current cell is drawn by the style: an amount too wide for it shrinks there too.
    const SGColumn* c = m_model->Column(index.column());
    if (!c || c->format != SGColumnFormat::Money || option->text.isEmpty())
        return;
    const QWidget* w = option->widget;
    QStyle* style = w ? w->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    option->font = FitText::Fitted(option->font, option->text, option->rect.width() - 2 * margin);
    option->fontMetrics = QFontMetrics(option->font);
}

const QFont& SGGridDelegate::CellFont(const QFont& base, const SGStyle* over) const {
    // The model's font for a cell is the normal style's face, size and weight, each replaced by
    // the cell's (or row's) own where it sets one, over the view's font.
    const SGStyle& normal = m_model->styles[int(SGStylePart::Normal)];
    const QString& family = over && !over->fontFamily.isEmpty() ? over->fontFamily : normal.fontFamily;
    const qreal pointSize = over && over->pointSize > 0 ? over->pointSize : normal.pointSize;
    const std::optional<bool>& b = over && over->bold ? over->bold : normal.bold;
    const int bold = b ? int(*b) : -1;
    for (const CellFontMemo& m : m_cellFonts) {
        if (m.pointSize == pointSize && m.bold == bold && m.family == family && m.base == base)
            return m.font;
    }
    if (m_cellFonts.size() >= size_t(SGTextCache::MaxFonts))
        m_cellFonts.clear();
    QFont f = base;
    if (!family.isEmpty())
        f.setFamily(family);
    if (pointSize > 0)
        f.setPointSizeF(pointSize);
    if (bold >= 0)
        f.setBold(bold != 0);
    m_cellFonts.push_back({base, family, pointSize, bold, f});
    return m_cellFonts.back().font;
}

bool SGGridDelegate::PaintPlain(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // The current cell keeps the style's focus frame; an open editor, wrapped or right-to-left
    // text the style's full layout. Each is one cell at most or none.
    if (option.state & (QStyle::State_HasFocus | QStyle::State_Editing))
        return false;
    if ((option.features & QStyleOptionViewItem::WrapText) || option.direction == Qt::RightToLeft ||
        option.textElideMode != Qt::ElideRight)
        return false;
    const int row = m_model->DataRowOf(index);
    const int col = index.column();
    const SGColumn* c = m_model->Column(col);
    if (row == 0 || !c)
        return false;
    if (m_editor && m_editorIndex == index)
        return false;

    const SGStyle& normal = m_model->styles[int(SGStylePart::Normal)];
    const SGStyle* over = nullptr;
    if (const SGRowExtra* extra = m_model->ExtraOf(row)) {
        auto it = extra->cellStyles.constFind(col);
        if (it != extra->cellStyles.constEnd())
            over = &it.value();
        else if (extra->rowStyle)
            over = &*extra->rowStyle;
    }
    const QString text = m_model->Text(col, row);
    if (text.contains(u'\n') || text.contains(QChar::LineSeparator))
        return false;

    // The colours as the item views choose them: the highlight for a selected cell, in the
    // inactive group when the window is not active.
    const bool enabled = option.state & QStyle::State_Enabled;
    QPalette::ColorGroup cg = enabled ? QPalette::Normal : QPalette::Disabled;
    if (cg == QPalette::Normal && !(option.state & QStyle::State_Active))
        cg = QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    QColor fore;
    if (selected) {
        painter->fillRect(option.rect, option.palette.brush(cg, QPalette::Highlight));
        fore = option.palette.color(cg, QPalette::HighlightedText);
    } else {
        const QColor back = over && over->backColor.isValid() ? over->backColor : normal.backColor;
        // The viewport has just filled the cell with its base colour: a cell of that colour is
        // not filled a second time.
        if (back.isValid() && back != option.palette.color(cg, QPalette::Base))
            painter->fillRect(option.rect, back);
        fore = over && over->foreColor.isValid() ? over->foreColor : normal.foreColor;
        if (!fore.isValid())
            fore = option.palette.color(cg, QPalette::Text);
    }
    if (text.isEmpty())
        return true;

    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    if (style != m_marginStyle) {
        m_marginStyle = style;
        m_textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    }
    const QRect textRect = option.rect.adjusted(m_textMargin, 0, -m_textMargin, 0);
    if (textRect.width() <= 0)
        return true;

    const Qt::Alignment align = Qt::Alignment(m_model->data(index, Qt::TextAlignmentRole).toInt());

    int fontId = m_texts.FontId(CellFont(option.font, over));
    const SGTextCache::Entry* e = &m_texts.Get(text, fontId, textRect.width());
    // An amount is never cut: one too wide for its column is drawn in a smaller size.
    if (e->elided && c->format == SGColumnFormat::Money) {
        const QFont fitted = FitText::Fitted(m_texts.Font(fontId), text, textRect.width());
        fontId = m_texts.FontId(fitted);
        e = &m_texts.Get(text, fontId, textRect.width());
    }

    painter->save();
    // A line taller than the cell is cut at its edges, as the style cuts it.
    if (e->height > option.rect.height())
        painter->setClipRect(option.rect, Qt::IntersectClip);
    painter->setFont(m_texts.Font(fontId));
    painter->setPen(fore);
    painter->drawStaticText(SGTextCache::Origin(*e, textRect, align), e->text);
    painter->restore();
    return true;
}

bool SGGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // A cell whose text does not fit shows it whole in a tip.
    const int row = m_model->DataRowOf(index);
    const QString text = row > 0 && index.column() > 0 && !m_model->checkable(index)
                             ? m_model->Text(index.column(), row)
                             : QString();
    QFont tipFont = option.font;
    const SGStyle& tip = m_model->styles[int(SGStylePart::Tip)];
    if (!tip.fontFamily.isEmpty())
        tipFont.setFamily(tip.fontFamily);
    if (tip.pointSize > 0)
        tipFont.setPointSizeF(tip.pointSize);
    if (text.isEmpty() || QFontMetrics(option.font).horizontalAdvance(text) + 6 <= option.rect.width()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::setFont(tipFont);
    QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    return true;
}

void SGGridDelegate::Finish(bool commit) {
    QWidget* editor = m_editor;
    if (!editor)
        return;
    if (commit)
        emit commitData(editor);
    emit closeEditor(editor,
                     commit ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
}

bool SGGridDelegate::PasteIntoEditor(QLineEdit* le, const QString& text) {
    if (!le || le != m_editor)
        return false;
    const QString typed = PasteText(text);
    if (typed.isEmpty() || std::any_of(typed.begin(), typed.end(), RefusedInPaste))
        return false;
    const QPersistentModelIndex idx = m_editorIndex;
    const SGColumn* c = m_model->Column(idx.column());
    const QString oldText = le->text();
    const int oldCursor = le->cursorPosition();
    const int selStart = le->selectionStart();
    const int selLength = int(le->selectedText().size());
    if (le->hasSelectedText())
        le->del();
    for (const QChar ch : typed) {
        short code = short(ch.unicode());
        emit KeyTyped(m_model->DataRowOf(idx), idx.column(), &code);
        if (m_editor != le) // the handler closed the cell: what it took stays with it
            return false;
        // A character cancelled or turned into an editing key, or one past the cap, is one the
        // cell does not take as typed.
        const bool full = c && c->maxLength > 0 && le->text().size() >= c->maxLength;
        if (code < 32 || full) {
            le->setText(oldText);
            if (selLength > 0)
                le->setSelection(selStart, selLength);
            else
                le->setCursorPosition(oldCursor);
            return false;
        }
        le->insert(QString(QChar(char16_t(code))));
    }
    return true;
}

bool SGGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    if (!m_model->checkable(index))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (!(m_model->flags(index) & Qt::ItemIsUserCheckable))
        return false;
    // A check cell toggles on a click anywhere in the cell, or on Space.
    const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    switch (event->type()) {
    // The second click of a double-click arrives as the double-click and toggles too: two clicks
    // are two changes however fast they come. Its release then toggles nothing.
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        const bool release = event->type() == QEvent::MouseButtonRelease;
        if (release && m_releaseOfDoubleClick) {
            m_releaseOfDoubleClick = false;
            return true;
        }
        if (me->button() != Qt::LeftButton || !option.rect.contains(me->position().toPoint()))
            return false;
        m_releaseOfDoubleClick = !release;
        return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    case QEvent::MouseButtonPress:
        m_releaseOfDoubleClick = false;
        return false;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() != Qt::Key_Space && ke->key() != Qt::Key_Select)
            return false;
        return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    default:
        return false;
    }
}

bool SGGridDelegate::TakeChoosingEnter(const QKeyEvent* press) {
    if (!std::exchange(m_choosingEnter, false))
        return false;
    return (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter) && !press->isAutoRepeat() &&
           press->timestamp() == m_choosingEnterTime;
}

bool SGGridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (object == m_listView) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::ShortcutOverride && m_editor &&
            (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
            m_choosingEnter = true;
            m_choosingEnterTime = ke->timestamp();
            return false;
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* list = static_cast<QWidget*>(object);
        if (event->type() == QEvent::KeyPress && TakeChoosingEnter(ke))
            return true; // the press came to the list after all
        // Keys the window system had sent to the pop-up before it went come to its list once
        // closed: they were typed after the choice and belong where the choice went on.
        QWidget* focus = QApplication::focusWidget();
        if (list->isVisible() || !focus || focus == list || !SGKeys::InsideGrid(focus, m_grid))
            return false;
        QKeyEvent copy(ke->type(), ke->key(), ke->modifiers(), ke->text(), ke->isAutoRepeat(),
                       ushort(ke->count()));
        QApplication::sendEvent(focus, &copy);
        return true;
    }
    if (object != m_editor)
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool result = QStyledItemDelegate::eventFilter(object, event);
        QWidget* now = QApplication::focusWidget();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && now &&
            !SGKeys::InsideGrid(now, m_grid))
            emit FocusLost();
        return result;
    }
    if (event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);

    auto* ke = static_cast<QKeyEvent*>(event);
    if (TakeChoosingEnter(ke))
        return true;
    const short original = SGKeys::CodeOf(ke);
    auto* cb = qobject_cast<QComboBox*>(m_editor);
    auto* le = qobject_cast<QLineEdit*>(m_editor);
    if (original == 0) {
        // Keys that type nothing: the editor's own (caret keys, the list's arrows), Tab moves on.
        return QStyledItemDelegate::eventFilter(object, event);
    }
    const QPersistentModelIndex idx = m_editorIndex;
    short code = original;
    emit KeyTyped(m_model->DataRowOf(idx), idx.column(), &code);
    if (m_editor != object) // the handler closed the cell
        return true;
    if (code == 0)
        return true;
    if (code == 13) {
        Finish(true);
        return true;
    }
    if (code == 27) {
        Finish(false);
        return true;
    }
    if (cb)
        return true; // a list cell changes only through its list
    if (!le)
        return true;
    if (code == 8) {
        if (original == 8)
            return false;
        le->backspace();
        return true;
    }
    const SGColumn* c = m_model->Column(idx.column());
    if (c && !RoomToType(le, c->maxLength))
        return true;
    if (code == original)
        return false;
    le->insert(QString(QChar(char16_t(code))));
    return true;
}
