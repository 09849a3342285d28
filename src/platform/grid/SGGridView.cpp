#include "platform/grid/SGGridView.h"

#include "platform/grid/SGGrid.h"
#include "platform/grid/SGGridModel.h"
#include "platform/ui/KeyFilters.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyleOptionHeaderV2>
#include <QStyleOptionSlider>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

namespace {

constexpr int TwipsPerPx = 15;

bool InsideGrid(const QWidget* w, const SGGrid* grid) {
    for (; w; w = w->parentWidget())
        if (w == grid)
            return true;
    return false;
}

// The character code of a key, as the typing notifications pass it; 0 for keys that type
// nothing (arrows, function keys, shortcuts).
short CodeOf(const QKeyEvent* ke) {
    switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const QString t = ke->text();
    if (t.isEmpty() || !t[0].isPrint())
        return 0;
    return short(t[0].unicode());
}

// Draws a picture of the given size tile by tile, each tile at most 64 device pixels a side and
// drawn on an image of its own. Qt's raster engine hands any fill or line of 96 or more spans to
// its thread pool and waits for it; where threads are slow to wake, each hand-off costs more than
// the drawing itself, and a scroll bar's or heading's picture makes several. On a small image
// every fill stays on this thread (a clip would not do: the styles set their own), and the
// picture comes out the same.
template <typename Draw> void DrawInTiles(QPainter& p, const QSize& size, qreal ratio, const Draw& draw) {
    // On a fractional scale the tiles would not meet on whole device pixels: drawn whole.
    if (ratio != std::floor(ratio) || ratio < 1) {
        draw(p);
        return;
    }
    const int tile = std::max(1, int(64 / ratio));
    for (int y = 0; y < size.height(); y += tile)
        for (int x = 0; x < size.width(); x += tile) {
            const QSize part(std::min(tile, size.width() - x), std::min(tile, size.height() - y));
            QImage image(part * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            {
                QPainter t(&image);
                t.setFont(p.font());
                t.setPen(p.pen());
                t.setBrush(p.brush());
                t.translate(-x, -y);
                draw(t);
            }
            p.drawImage(QPoint(x, y), image);
        }
}

// A scroll bar that keeps its last picture while nothing about it changes. The style draws the
// groove and its edges with gradients and translucent lines the length of the bar, which cost
// more than all of the list's cells on every paint of the window. Hovered or pressed, it is
// drawn by the style each time, as its parts light up.
class SGScrollBar : public QScrollBar {
public:
    SGScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        if (isSliderDown() || underMouse()) {
            m_picture = QPixmap();
            QScrollBar::paintEvent(event);
            return;
        }
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        opt.subControls = QStyle::SC_All;
        const Look look{opt.rect.size(),    opt.state,    opt.minimum,        opt.maximum,
                        opt.sliderPosition, opt.pageStep, opt.singleStep,     opt.upsideDown,
                        palette(),          style(),      devicePixelRatioF()};
        if (m_picture.isNull() || !(look == m_look)) {
            m_picture = QPixmap(opt.rect.size() * look.ratio);
            m_picture.setDevicePixelRatio(look.ratio);
            m_picture.fill(Qt::transparent);
            QPainter p(&m_picture);
            DrawInTiles(p, opt.rect.size(), look.ratio, [&](QPainter& t) {
                style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &t, this);
            });
            m_look = look;
        }
        QPainter p(this);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    // Everything the picture depends on.
    struct Look {
        QSize size;
        QStyle::State state;
        int minimum = 0, maximum = 0, position = 0, pageStep = 0, singleStep = 0;
        bool upsideDown = false;
        // By its colours: a palette set again with the same colours has a new cache key.
        QPalette palette;
        const QStyle* style = nullptr;
        qreal ratio = 1;
        bool operator==(const Look&) const = default;
    };
    Look m_look;
    QPixmap m_picture;
};

// Column headings that keep each section's picture while nothing about it changes: the style
// draws a section with gradients and lines and lays out its caption on every paint.
class SGHeaderView : public QHeaderView {
public:
    explicit SGHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    // A heading of fixed height is as high as it is set: the view asks for its size after every
    // fill, and measuring each caption for it would lay out their texts again each time.
    QSize sizeHint() const override {
        if (minimumHeight() == maximumHeight())
            return QSize(length(), maximumHeight());
        return QHeaderView::sizeHint();
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid() || logicalIndex < 0)
            return;
        QStyleOptionHeaderV2 opt;
        initStyleOption(&opt);
        initStyleOptionForIndex(&opt, logicalIndex);
        const Look look{rect.size(),
                        opt.text,
                        opt.state,
                        int(opt.position) * 16 + int(opt.selectedPosition),
                        int(opt.sortIndicator),
                        opt.textAlignment | opt.iconAlignment,
                        opt.icon.cacheKey(),
                        opt.palette,
                        painter->font(),
                        model() ? model()->headerData(logicalIndex, orientation(), Qt::FontRole) : QVariant(),
                        int(opt.textElideMode) * 2 + int(opt.isSectionDragTarget),
                        style(),
                        devicePixelRatioF()};
        if (size_t(logicalIndex) >= m_pictures.size())
            m_pictures.resize(size_t(logicalIndex) + 1);
        Picture& pic = m_pictures[size_t(logicalIndex)];
        if (pic.pixmap.isNull() || !(pic.look == look)) {
            if (const Picture* drawn = Drawn(look)) {
                pic = *drawn;
                painter->drawPixmap(rect.topLeft(), pic.pixmap);
                return;
            }
            pic.pixmap = QPixmap(rect.size() * look.ratio);
            pic.pixmap.setDevicePixelRatio(look.ratio);
            pic.pixmap.fill(Qt::transparent);
            QPainter p(&pic.pixmap);
            p.setFont(painter->font());
            p.setPen(painter->pen());
            p.setBrush(painter->brush());
            DrawInTiles(p, rect.size(), look.ratio, [&](QPainter& t) {
                QHeaderView::paintSection(&t, QRect(QPoint(0, 0), rect.size()), logicalIndex);
            });
            pic.look = look;
            Keep(pic);
        }
        painter->drawPixmap(rect.topLeft(), pic.pixmap);
    }

private:
    // Everything a section's picture depends on.
    struct Look {
        QSize size;
        QString text;
        QStyle::State state;
        int position = 0;
        int sort = 0;
        Qt::Alignment align;
        qint64 icon = 0;
        // By its colours: the style option's palette is a fresh copy whenever the heading has a
        // colour of its own.
        QPalette palette;
        QFont font;
        QVariant sectionFont;
        int elide = 0;
        const QStyle* style = nullptr;
        qreal ratio = 1;
        bool operator==(const Look&) const = default;
    };
    struct Picture {
        Look look;
        QPixmap pixmap;
    };
    mutable std::vector<Picture> m_pictures;

    // The pictures drawn lately by any heading: a list opened again, or another list with the same
    // headings, takes them as they are. Drawing them afresh costs each new window more than its
    // rows do: the style's lines are handed to the painting threads one by one, and each hand-off
    // waits for a thread to wake.
    // Never freed: pixmaps must not outlive the application object, and a static would.
    static std::deque<Picture>& Shared() {
        static auto* pictures = new std::deque<Picture>;
        return *pictures;
    }
    static const Picture* Drawn(const Look& look) {
        for (const Picture& p : Shared())
            if (p.look == look)
                return &p;
        return nullptr;
    }
    static void Keep(const Picture& pic) {
        constexpr size_t kKept = 64;
        std::deque<Picture>& pictures = Shared();
        if (pictures.size() >= kKept)
            pictures.pop_front();
        pictures.push_back(pic);
    }
};

} // namespace

// ======================================================================== delegate

SGGridDelegate::SGGridDelegate(SGGrid* grid, SGGridModel* model, QObject* parent)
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
            if (auto* view = qobject_cast<SGGridView*>(self->parent()))
                view->AfterListChoice(chosen);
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

    const int fontId = m_texts.FontId(CellFont(option.font, over));
    const SGTextCache::Entry& e = m_texts.Get(text, fontId, textRect.width());

    painter->save();
    // A line taller than the cell is cut at its edges, as the style cuts it.
    if (e.height > option.rect.height())
        painter->setClipRect(option.rect, Qt::IntersectClip);
    painter->setFont(m_texts.Font(fontId));
    painter->setPen(fore);
    painter->drawStaticText(SGTextCache::Origin(e, textRect, align), e.text);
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
        emit m_grid->KeyTyped(m_model->DataRowOf(idx), idx.column(), &code);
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
        if (list->isVisible() || !focus || focus == list || !InsideGrid(focus, m_grid))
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
            !InsideGrid(now, m_grid))
            emit m_grid->FocusLost();
        return result;
    }
    if (event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);

    auto* ke = static_cast<QKeyEvent*>(event);
    if (TakeChoosingEnter(ke))
        return true;
    const short original = CodeOf(ke);
    auto* cb = qobject_cast<QComboBox*>(m_editor);
    auto* le = qobject_cast<QLineEdit*>(m_editor);
    if (original == 0) {
        // Keys that type nothing: the editor's own (caret keys, the list's arrows), Tab moves on.
        return QStyledItemDelegate::eventFilter(object, event);
    }
    const QPersistentModelIndex idx = m_editorIndex;
    short code = original;
    emit m_grid->KeyTyped(m_model->DataRowOf(idx), idx.column(), &code);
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
    if (c && c->maxLength > 0 && le->text().size() - le->selectedText().size() >= c->maxLength)
        return true;
    if (code == original)
        return false;
    le->insert(QString(QChar(char16_t(code))));
    return true;
}

// ======================================================================== view

SGGridView::SGGridView(SGGrid* grid, SGGridModel* model) : QTreeView(grid), m_grid(grid), m_model(model) {
    setObjectName(QStringLiteral("SGGridView"));
    // The model is set by the grid, after it has connected its own handlers (they must run
    // before the view's).
    m_delegate = new SGGridDelegate(grid, model, this);
    setItemDelegate(m_delegate);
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
    quiet = true;
    if (index.isValid()) {
        QItemSelectionModel::SelectionFlags f = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == QAbstractItemView::SelectRows)
            f |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(index, f);
    } else {
        selectionModel()->clearCurrentIndex();
    }
    quiet = false;
    lastRow = m_model->DataRowOf(currentIndex());
    lastCol = currentIndex().isValid() ? currentIndex().column() : 0;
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
    propagated = event->isAccepted() ? nullptr : event;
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
        if (editor && (CodeOf(event) != 0 || event->matches(QKeySequence::Paste))) {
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
    emit m_grid->KeyDown(event, &handled);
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
        m_grid->EditCell();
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
    const short original = event->key() == Qt::Key_Escape ? short(27) : CodeOf(event);
    if (original != 0 && original != 8) {
        short code = original;
        emit m_grid->KeyPressed(row, col, &code);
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
    emit m_grid->KeyPressed(row, col, &code);
    if (code != 0)
        emit m_grid->EnterPressed(row, col);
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
    emit m_grid->KeyPressed(m_model->DataRowOf(cur), cur.column(), &code);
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
    if (now && InsideGrid(now, m_grid))
        return;
    emit m_grid->FocusLost();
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
        InsideGrid(focus, m_grid))
        setFocus(Qt::OtherFocusReason);
    const QModelIndex cur = currentIndex();
    EnterOnClosedCell(m_model->DataRowOf(cur), cur.isValid() ? cur.column() : 0);
}

void SGGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    viewport()->update();
    if (quiet)
        return;
    const int prevRow = lastRow;
    const bool prevValid = previous.isValid();
    int row = m_model->DataRowOf(current);
    int col = current.isValid() ? current.column() : 0;
    const bool sameLine = prevValid && current.isValid() && previous.row() == current.row() &&
                          previous.parent() == current.parent();
    if (prevRow > 0 && !sameLine) {
        emit m_grid->LeftRow(prevRow);
        // The handler may have removed rows: read the current cell again.
        row = m_model->DataRowOf(currentIndex());
        col = currentIndex().isValid() ? currentIndex().column() : 0;
    }
    lastRow = row;
    lastCol = col;
    emit m_grid->CurrentCellChanged(row, col);
}

void SGGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const QPersistentModelIndex idx = m_delegate->EditorIndex();
    const bool wasCurrent = editor == m_delegate->CurrentEditor();
    if (wasCurrent)
        m_delegate->ForgetEditor(); // before the view moves on and perhaps opens the next cell
    QTreeView::closeEditor(editor, hint);
    if (!wasCurrent)
        return;
    emit m_grid->EditEnded(m_model->DataRowOf(idx), idx.column());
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
