/*
 * Puts one widget in front of a model that holds columns, rows, styles and groups, a view that
 * shows them, and the view's delegate that runs the cell editor. Setters write to the model and
 * then tell the view; inside a batch the view waits for the model's reset, whose handler in the
 * constructor copies the column settings over at once. Cell reads prefer the text of an open line
 * editor to the stored value. Calls that replace the rows or remove the edited one cancel the open
 * edit first. Signals of the view and delegate are passed on as the grid's own.
 */
#include "platform/grid/SGGrid.h"

#include "platform/grid/SGGridDelegate.h"
#include "platform/grid/SGGridModel.h"
#include "platform/grid/SGGridValues.h"
#include "platform/grid/SGGridView.h"

#include "platform/ui/CommandBars.h"
#include "platform/ui/KeyFilters.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

constexpr int TwipsPerPx = 15;
constexpr int DefaultWidthTwips = 1500;

int Px(int twips) {
    // Rounds to the nearest pixel: 360 twips give 367 / 15 = 24. A small positive width such as 5
    // still gives 1, because 0 means closed to ApplyWidth.
    return twips <= 0 ? 0 : std::max(1, (twips + TwipsPerPx / 2) / TwipsPerPx);
}

// The room a heading's caption needs: its text in the heading's own font, with the style's margin
// either side and a little air, so no heading is ever cut.
int HeadingPx(const QHeaderView* header, const SGGridModel* model, int col) {
    const QString caption = model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    if (caption.isEmpty())
        return 0;
    const QFont font = model->headerData(col, Qt::Horizontal, Qt::FontRole).value<QFont>();
    // Every fill lays the columns out again with the same few headings: each is measured once.
    static QHash<QString, int> measured;
    // The zero character keeps the font's key and the caption apart, so that two different pairs
    // cannot run together into the same key.
    const QString key = font.key() + QChar(0) + caption;
    auto it = measured.constFind(key);
    if (it == measured.constEnd())
        it = measured.insert(key, QFontMetrics(font).horizontalAdvance(caption));
    // The margin belongs to the header's style and is read afresh, outside the cache. A caption 50
    // pixels wide with a margin of 4 needs 50 + 8 + 4 = 62.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return it.value() + 2 * margin + 4;
}

// A data column's width on screen: the width it was given (or the default one), never narrower
// than its heading; a column given no width at all stays closed.
void ApplyWidth(SGGridView* view, const SGGridModel* model, int col) {
    const SGColumn* c = model->Column(col);
    if (!c)
        return;
    // A negative width means none was set and takes the default, 1500 twips or 100 pixels. A width
    // of 0 stays 0 and skips the heading's minimum, or a closed column would open to fit its
    // caption.
    const int px = Px(c->widthTwips < 0 ? DefaultWidthTwips : c->widthTwips);
    view->setColumnWidth(col, px == 0 ? 0 : std::max(px, HeadingPx(view->header(), model, col)));
}

// A window that is told to close ends (or discards) the open edits inside it while it is still
// whole (a window being destroyed could no longer take its EditEnded).
class CloseWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, this sees the events of its objects before they do, hence the
    // test for a widget. Returning false lets the close go on to the window. The edits have ended
    // by then, even if the window goes on to refuse the close.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && watched->isWidgetType())
            SGGrid::CloseEditsIn(static_cast<QWidget*>(watched));
        return false;
    }
};

// Set up with the first grid: closing windows end their edits, and the commands of the command
// bars end the open edits of their window before they run (a command that closes windows treats
// them as their close does).
void WatchCloses() {
    // The watcher is a child of the application and goes with it. The guarded pointer then turns
    // null, so a grid made under a later application sets up a new one.
    static QPointer<CloseWatcher> watcher;
    if (watcher || !qApp)
        return;
    watcher = new CloseWatcher(qApp);
    qApp->installEventFilter(watcher);
    SetCommandPrelude([](QWidget* root, bool closing) {
        if (closing)
            SGGrid::CloseEditsIn(root);
        else
            SGGrid::EndEditsIn(root);
    });
}

// The property of a window whose close discards its grids' open edits.
constexpr char kDiscardOnClose[] = "SGGridDiscardsOnClose";

// True when grid stands in a window (root or one between) that discards its edits on close.
bool DiscardsOnClose(const QWidget* grid, const QWidget* root) {
    // Climbs from the grid to root, both included: the mark is tested before the stop at root, so
    // a mark on root itself counts. A marked window further out does not, as it is not the one
    // being closed.
    for (const QWidget* w = grid; w; w = w->parentWidget()) {
        if (w->property(kDiscardOnClose).toBool())
            return true;
        if (w == root)
            break;
    }
    return false;
}

} // namespace

// The order of the connections below matters. Qt calls a signal's direct receivers in the order
// they were connected, and the view connects its own handlers to the model in setModel, so what
// has to happen before the view reacts is connected above that call and what has to happen after
// it below.
SGGrid::SGGrid(QWidget* parent) : QWidget(parent) {
    WatchCloses();
    m_model = new SGGridModel(this);
    m_view = new SGGridView(this, m_model);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Focus given to the grid lands in the view, which takes the keys.
    setFocusProxy(m_view);
    // What the clerk does in the view and in its open cell, told as the grid's own.
    connect(m_view, &SGGridView::KeyDown, this, &SGGrid::KeyDown);
    connect(m_view, &SGGridView::KeyPressed, this, &SGGrid::KeyPressed);
    connect(m_view, &SGGridView::EnterPressed, this, &SGGrid::EnterPressed);
    connect(m_view, &SGGridView::EditEnded, this, &SGGrid::EditEnded);
    connect(m_view, &SGGridView::CurrentCellChanged, this, &SGGrid::CurrentCellChanged);
    connect(m_view, &SGGridView::LeftRow, this, &SGGrid::LeftRow);
    connect(m_view, &SGGridView::FocusLost, this, &SGGrid::FocusLost);
    connect(m_view->Delegate(), &SGGridDelegate::KeyTyped, this, &SGGrid::KeyTyped);
    connect(m_view->Delegate(), &SGGridDelegate::FocusLost, this, &SGGrid::FocusLost);
    // The starting sizes: rows of 24 pixels, a heading of 28 and a column 0 of 40.
    m_model->rowHeightPx = Px(360);
    m_view->header()->setFixedHeight(Px(420));
    m_view->setColumnWidth(0, Px(600));

    connect(m_model, &SGGridModel::UserChanged, this, &SGGrid::CellChanged);
    // A filled grid always has a current cell: the first shown cell of data row 1.
    auto FirstCell = [this]() -> QModelIndex {
        if (m_model->RowCount() < 1)
            return {};
        for (int c = 1; c <= m_model->ColumnCount(); ++c)
            if (!m_model->Column(c)->hidden)
                return m_model->IndexOf(c, 1);
        // With every column hidden, column 1 is taken all the same, so that a row is still
        // current.
        return m_model->ColumnCount() > 0 ? m_model->IndexOf(1, 1) : QModelIndex();
    };
    // Structural changes (a refill, a regroup, rows removed) keep the clerk's place without
    // raising the move notifications. These handlers run before the view's own, so the view's
    // moves of the current cell are already quiet.
    auto saved = std::make_shared<std::pair<int, int>>(0, 0);
    // The place is kept behind a shared pointer because two handlers need the same pair: this one
    // writes it before the reset, the modelReset handler reads it afterwards. The pointer lives as
    // long as the connections do.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this, saved] {
        saved->first = m_view->LastRow();
        saved->second = m_view->LastColumn();
        m_view->SetQuiet(true);
    });
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_view->SetQuiet(true); });

    // From here on the view has its own handlers on the model's signals; see the order described
    // at the constructor.
    m_view->setModel(m_model);

    // These run after the view has taken the change in.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this, saved, FirstCell] {
        {
            // The header forgot its sections in the reset. Their sizes are set quietly: each
            // resize would otherwise have the view lay out and repaint its columns once more
            // after the list is shown. The one layout and repaint follow below.
            const QSignalBlocker quietHeader(m_view->header());
            for (int c = 0; c <= m_model->ColumnCount(); ++c) {
                const SGColumn* col = m_model->Column(c);
                // Column 0 takes its width from headerColumnTwips and skips the hidden flag and
                // the heading's minimum.
                if (c == 0) {
                    m_view->setColumnWidth(0, Px(m_model->headerColumnTwips));
                    continue;
                }
                m_view->setColumnHidden(c, col->hidden);
                ApplyWidth(m_view, m_model, c);
            }
        }
        // Groups come out open after a reset, whichever were collapsed before it.
        m_view->expandAll();
        // A new layout's rows start at the top, as after the empty grid of a layout on its own.
        const bool forget = std::exchange(m_forgetPlace, false);
        if (forget)
            m_view->verticalScrollBar()->setValue(0);
        // The row is cut to the new list: from row 40 of a list that now has 12 the clerk lands on
        // row 12. An empty list gives 0, as does forgetting, and then FirstCell decides.
        const int row = forget ? 0 : std::min(saved->first, m_model->RowCount());
        const QModelIndex idx =
            row > 0 && saved->second > 0 ? m_model->IndexOf(saved->second, row) : QModelIndex();
        // The current cell is set before the quiet ends, so putting it back is not reported as a
        // move by the clerk.
        m_view->SetCurrentQuiet(idx.isValid() ? idx : FirstCell());
        m_view->SetQuiet(false);
    });
    connect(m_model, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                // A column added outside a batch gets its hidden state and width here, since no
                // reset follows to set them.
                for (int c = first; c <= last; ++c) {
                    const SGColumn* col = m_model->Column(c);
                    if (!col)
                        continue;
                    m_view->setColumnHidden(c, col->hidden);
                    ApplyWidth(m_view, m_model, c);
                }
            });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        // Ends the quiet begun in rowsAboutToBeRemoved. Qt sends the two signals as a pair, so one
        // removal does not leave the grid silent.
        m_view->SetQuiet(false);
        m_view->ResyncLastCell();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this, FirstCell] {
        // The first rows put into an empty grid get a current cell here; later insertions leave
        // the one there is.
        if (!m_view->currentIndex().isValid())
            m_view->SetCurrentQuiet(FirstCell());
        m_view->ResyncLastCell();
    });

    // The signals carry the data row number and the column, not the position on screen, which
    // group headings would shift.
    connect(m_view, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit Clicked(m_model->DataRowOf(i), i.column()); });
    connect(m_view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit DoubleClicked(m_model->DataRowOf(i), i.column()); });
}

SGGrid::~SGGrid() = default;

QWidget* SGGrid::View() const {
    return m_view;
}

QWidget* SGGrid::Viewport() const {
    return m_view->viewport();
}

// The rectangle is in the viewport's coordinates; a cell that does not exist gives an empty one.
QRect SGGrid::CellRect(int col, int row) const {
    const QModelIndex idx = m_model->IndexOf(col, row);
    return idx.isValid() ? m_view->visualRect(idx) : QRect();
}

// Sorts a key into three cases, in this order. During forwarding it is our copy, left unused, and
// its climb stops here. A key that TakePropagated claims has already been through the view and
// goes on to the parent. Otherwise the key came to the grid itself, and a copy of it is sent to
// the open editor or the view.
void SGGrid::keyPressEvent(QKeyEvent* event) {
    // A key the view or the editor left unused comes back up here: it ends with the grid.
    static bool forwarding = false;
    // Both flags are static and so shared by the grids. sendEvent returns only when the copy has
    // been handled, so forwarding is set just for the length of that call.
    static bool unused = false;
    if (forwarding) {
        // Our own copy coming back: stop it here; the original goes on instead.
        unused = true;
        m_view->ForgetPropagated();
        event->accept();
        return;
    }
    if (m_view->TakePropagated(event)) {
        // Ignoring it lets Qt pass the key on to the grid's parent.
        event->ignore();
        return;
    }
    QWidget* target = m_view;
    if (m_view->Editing() && m_view->Delegate()->CurrentEditor())
        target = m_view->Delegate()->CurrentEditor();
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()));
    forwarding = true;
    unused = false;
    QCoreApplication::sendEvent(target, &copy);
    forwarding = false;
    // The original counts as used unless the copy came back. If it did, Qt offers the original to
    // the parent, so an unused key still reaches the window.
    event->setAccepted(!unused);
}

// ---------------------------------------------------------------- columns

// Inside a batch the headings are read afresh when it ends: telling the view of each change
// would have it lay out its header again every time.
void SGGrid::HeadingsChanged(int first, int last) {
    // The reset at the end of the batch sets the widths again, so nothing is lost by returning
    // here.
    if (m_model->InUpdate())
        return;
    // The view is told of column 0 too, but the widths below start at column 1, because column 0
    // has a width of its own.
    emit m_model->headerDataChanged(Qt::Horizontal, first, last);
    // A longer caption or a bolder font may need a wider column.
    for (int c = std::max(first, 1); c <= last; ++c)
        ApplyWidth(m_view, m_model, c);
}

int SGGrid::AddColumn(const QString& key, const QString& caption, int widthTwips) {
    return m_model->AddColumn(key, caption, widthTwips);
}

void SGGrid::RemoveAllColumns() {
    if (m_view->Editing())
        m_view->Delegate()->Finish(false);
    m_model->RemoveAllColumns();
}

int SGGrid::ColumnCount() const {
    return m_model->ColumnCount();
}

int SGGrid::ColumnIndex(const QString& key) const {
    // Compares without regard to case, and the first match wins. Columns count from 1, so the -1
    // for an unknown key cannot be taken for column 0.
    for (int c = 1; c <= m_model->ColumnCount(); ++c)
        if (m_model->Column(c)->key.compare(key, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString SGGrid::ColumnKey(int col) const {
    const SGColumn* c = m_model->Column(col);
    return c ? c->key : QString();
}

void SGGrid::SetColumnCaption(int col, const QString& caption) {
    if (SGColumn* c = m_model->Column(col)) {
        c->caption = caption;
        HeadingsChanged(col, col);
    }
}

QString SGGrid::ColumnCaption(int col) const {
    const SGColumn* c = m_model->Column(col);
    return c ? c->caption : QString();
}

// Inside a batch the view still shows the columns from before it: column settings go to the model
// only, and the view takes them all in once when the batch ends (the reset handler above).
void SGGrid::SetColumnWidth(int col, int widthTwips) {
    if (col == 0) {
        // A negative width puts column 0 back to the 600 twips it has from the start.
        m_model->headerColumnTwips = widthTwips < 0 ? 600 : widthTwips;
        if (!m_model->InUpdate())
            m_view->setColumnWidth(0, Px(m_model->headerColumnTwips));
        return;
    }
    if (SGColumn* c = m_model->Column(col)) {
        // The width is stored as given, negative included. On screen the column may be wider, as
        // ApplyWidth makes room for its heading.
        c->widthTwips = widthTwips;
        if (!m_model->InUpdate())
            ApplyWidth(m_view, m_model, col);
    }
}

// Gives the width that was set, in twips, with 1500 for a column left at the default. It does not
// tell how far the heading widened the column on screen. An unknown column gives 0.
int SGGrid::ColumnWidth(int col) const {
    if (col == 0)
        return m_model->headerColumnTwips;
    const SGColumn* c = m_model->Column(col);
    if (!c)
        return 0;
    return c->widthTwips < 0 ? DefaultWidthTwips : c->widthTwips;
}

void SGGrid::SetColumnHidden(int col, bool hidden) {
    if (SGColumn* c = m_model->Column(col)) {
        c->hidden = hidden;
        // Inside a batch the flag in the model is enough: the reset handler hides or shows the
        // column.
        if (m_model->InUpdate())
            return;
        m_view->setColumnHidden(col, hidden);
        m_view->viewport()->update();
    }
}

bool SGGrid::IsColumnHidden(int col) const {
    const SGColumn* c = m_model->Column(col);
    return c && c->hidden;
}

void SGGrid::SetColumnLocked(int col, bool locked) {
    if (SGColumn* c = m_model->Column(col))
        c->locked = locked;
}

bool SGGrid::IsColumnLocked(int col) const {
    const SGColumn* c = m_model->Column(col);
    return c && c->locked;
}

void SGGrid::SetColumnFormat(int col, SGColumnFormat format) {
    if (SGColumn* c = m_model->Column(col)) {
        c->format = format;
        m_model->ColumnChanged(col);
    }
}

SGColumnFormat SGGrid::ColumnFormat(int col) const {
    const SGColumn* c = m_model->Column(col);
    return c ? c->format : SGColumnFormat::Text;
}

void SGGrid::SetColumnAlignment(int col, SGAlign align) {
    if (SGColumn* c = m_model->Column(col)) {
        c->align = align;
        m_model->ColumnChanged(col);
    }
}

void SGGrid::SetHeadingAlignment(int col, SGAlign align) {
    if (SGColumn* c = m_model->Column(col)) {
        c->headAlign = align;
        // This goes through HeadingsChanged, so the width is checked against the heading again as
        // well.
        HeadingsChanged(col, col);
    }
}

void SGGrid::SetHeadingBold(int col, bool bold) {
    if (SGColumn* c = m_model->Column(col)) {
        c->headBold = bold;
        HeadingsChanged(col, col);
    }
}

void SGGrid::SetColumnMaxLength(int col, int maxLength) {
    // A negative length is stored as 0, which is also what ColumnMaxLength gives for an unknown
    // column.
    if (SGColumn* c = m_model->Column(col))
        c->maxLength = std::max(0, maxLength);
}

int SGGrid::ColumnMaxLength(int col) const {
    const SGColumn* c = m_model->Column(col);
    return c ? c->maxLength : 0;
}

void SGGrid::SetColumnDropDown(int col, bool dropDown) {
    if (SGColumn* c = m_model->Column(col))
        c->dropDown = dropDown;
}

bool SGGrid::IsColumnDropDown(int col) const {
    const SGColumn* c = m_model->Column(col);
    return c && c->dropDown;
}

void SGGrid::AddDropDownItem(int col, const QString& text) {
    // Items keep the order they are added in, and a text added twice is listed twice.
    if (SGColumn* c = m_model->Column(col))
        c->items.append(text);
}

void SGGrid::ClearDropDownItems(int col) {
    if (SGColumn* c = m_model->Column(col))
        c->items.clear();
}

QStringList SGGrid::DropDownItems(int col) const {
    const SGColumn* c = m_model->Column(col);
    return c ? c->items : QStringList();
}

void SGGrid::SetDropDownListWidth(int col, int widthTwips) {
    if (SGColumn* c = m_model->Column(col))
        c->listWidthTwips = widthTwips;
}

void SGGrid::SetDropDownVisibleItems(int col, int count) {
    // The count is held at 1 or more, so that 0 does not give a list without a row to pick from.
    if (SGColumn* c = m_model->Column(col))
        c->listVisible = std::max(1, count);
}

// ---------------------------------------------------------------- grid-wide

void SGGrid::SetHeadingHeight(int twips) {
    m_view->header()->setFixedHeight(Px(twips));
}

void SGGrid::SetRowHeight(int twips) {
    // The height is a plain field of the model and changing it sends no signal, so the view has to
    // be told to lay its rows out again.
    m_model->rowHeightPx = Px(twips);
    m_view->doItemsLayout();
}

void SGGrid::SetReadOnly(bool readOnly) {
    // An open edit is cancelled before the grid turns read-only, so its text is not stored
    // afterwards. Lifting read-only touches no edit.
    if (readOnly && m_view->Editing())
        m_view->Delegate()->Finish(false);
    m_model->readOnly = readOnly;
}

bool SGGrid::IsReadOnly() const {
    return m_model->readOnly;
}

void SGGrid::SetRowSelection(bool wholeRow) {
    m_view->SetRowSelection(wholeRow);
}

// The model keeps the whole style, while the view's font and palette take over just the parts that
// are set. An empty family, a size of 0, no bold value or an invalid colour leaves the view as it
// is, so a barer style given later does not undo an earlier one there.
void SGGrid::SetStyle(SGStylePart part, const SGStyle& style) {
    m_model->styles[int(part)] = style;
    QPalette pal = m_view->palette();
    switch (part) {
    case SGStylePart::Normal: {
        QFont f = m_view->font();
        if (!style.fontFamily.isEmpty())
            f.setFamily(style.fontFamily);
        if (style.pointSize > 0)
            f.setPointSizeF(style.pointSize);
        if (style.bold)
            f.setBold(*style.bold);
        m_view->setFont(f);
        if (style.foreColor.isValid())
            pal.setColor(QPalette::Text, style.foreColor);
        if (style.backColor.isValid())
            pal.setColor(QPalette::Base, style.backColor);
        break;
    }
    // The two selection styles go to separate palette groups, and Qt picks the active or the
    // inactive one by whether the window is active.
    case SGStylePart::Selection:
        if (style.backColor.isValid())
            pal.setColor(QPalette::Active, QPalette::Highlight, style.backColor);
        if (style.foreColor.isValid())
            pal.setColor(QPalette::Active, QPalette::HighlightedText, style.foreColor);
        break;
    case SGStylePart::InactiveSelection:
        if (style.backColor.isValid())
            pal.setColor(QPalette::Inactive, QPalette::Highlight, style.backColor);
        if (style.foreColor.isValid())
            pal.setColor(QPalette::Inactive, QPalette::HighlightedText, style.foreColor);
        break;
    case SGStylePart::Tip: {
        QFont f = m_view->font();
        if (style.pointSize > 0)
            f.setPointSizeF(style.pointSize);
        Q_UNUSED(f);
        break;
    }
    default:
        break;
    }
    m_view->setPalette(pal);
    // A new font can make captions wider, so the headings from column 0 on are announced again and
    // their widths checked.
    HeadingsChanged(0, m_model->ColumnCount());
    m_view->viewport()->update();
}

SGStyle SGGrid::Style(SGStylePart part) const {
    return m_model->styles[int(part)];
}

void SGGrid::SetRowStyle(int row, const SGStyle& style) {
    // Rows outside 1 to RowCount are turned away before Extra is asked for them.
    if (row < 1 || row > RowCount())
        return;
    m_model->Extra(row).rowStyle = style;
    m_view->viewport()->update();
}

void SGGrid::SetCellStyle(int col, int row, const SGStyle& style) {
    if (row < 1 || row > RowCount() || col < 1 || col > ColumnCount())
        return;
    // Stored under the column's number in the row's record; a second style for the same cell
    // replaces the first.
    m_model->Extra(row).cellStyles.insert(col, style);
    m_view->viewport()->update();
}

void SGGrid::ClearRowStyles() {
    m_model->ClearRowStyles();
    m_view->viewport()->update();
}

// ---------------------------------------------------------------- rows and cells

int SGGrid::RowCount() const {
    return m_model->RowCount();
}

void SGGrid::SetRowCount(int n) {
    // The edit is cancelled only when its row is about to go. Cutting to 5 rows closes an editor
    // in row 8 and leaves one in row 3 open.
    if (m_view->Editing() && m_model->DataRowOf(m_view->Delegate()->EditorIndex()) > n)
        m_view->Delegate()->Finish(false);
    m_model->SetRowCount(n);
}

int SGGrid::AppendRow() {
    return m_model->AppendRow();
}

void SGGrid::RemoveRow(int row) {
    // Removing another row leaves the editor open; just the edited row's own removal cancels the
    // edit.
    if (m_view->Editing() && m_model->DataRowOf(m_view->Delegate()->EditorIndex()) == row)
        m_view->Delegate()->Finish(false);
    m_model->RemoveRow(row);
}

void SGGrid::Clear() {
    // With a count of 0 the test in SetRowCount covers an editor in any data row, so the open edit
    // is cancelled too.
    SetRowCount(0);
}

// The rows come by value and are moved on, so a caller that moves them in pays for no copy. The
// open edit is cancelled first, because its cell belongs to the old rows.
void SGGrid::SetRows(QVector<QVector<QVariant>> rows) {
    if (m_view->Editing())
        m_view->Delegate()->Finish(false);
    m_model->SetRows(std::move(rows));
}

// Works at the next reset of the model, so call it before the refill that should start at the top.
void SGGrid::ForgetPlace() {
    m_forgetPlace = true;
}

QVector<QVector<QVariant>> SGGrid::TakeRows() {
    // An open edit is cancelled, so text still in the editor is not part of the rows handed out.
    if (m_view->Editing())
        m_view->Delegate()->Finish(false);
    return m_model->TakeRows();
}

void SGGrid::BeginUpdate() {
    // Batches may be nested: painting is switched off by the outermost one, before the model
    // starts its count.
    if (!m_model->InUpdate())
        m_view->setUpdatesEnabled(false);
    m_model->BeginUpdate();
}

void SGGrid::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate does nothing.
    if (!m_model->InUpdate())
        return;
    // The model ends its batch while painting is still off, so the reset handler can set widths,
    // groups and the current cell unseen. Painting comes back with the outermost end.
    m_model->EndUpdate();
    if (!m_model->InUpdate())
        m_view->setUpdatesEnabled(true);
}

namespace {
// While a cell is open its text is what the clerk has typed so far.
std::optional<QString> LiveText(const SGGridView* view, const SGGridModel* model, int col, int row) {
    if (!view->Editing())
        return std::nullopt;
    const QModelIndex idx = view->Delegate()->EditorIndex();
    if (!idx.isValid() || idx.column() != col || model->DataRowOf(idx) != row)
        return std::nullopt;
    // A line editor is the one kind read here. While a drop-down's combo box is open the answer is
    // empty, and the callers use the stored value.
    if (auto* le = qobject_cast<QLineEdit*>(view->Delegate()->CurrentEditor()))
        return le->text();
    return std::nullopt;
}
} // namespace

QVariant SGGrid::CellValue(int col, int row) const {
    // Typed text comes back as a string even in a column that stores numbers, so a caller must not
    // count on the stored value's type while the cell is open.
    if (auto live = LiveText(m_view, m_model, col, row))
        return *live;
    return m_model->Value(col, row);
}

QString SGGrid::CellText(int col, int row) const {
    if (auto live = LiveText(m_view, m_model, col, row))
        return *live;
    return m_model->Text(col, row);
}

Currency SGGrid::CellMoney(int col, int row) const {
    if (row < 1)
        return Currency();
    // Reads through CellValue, so an amount still being typed counts already. Text that is no
    // amount gives 0.
    return Currency::FromRaw(SGValues::AmountOf(CellValue(col, row)).value_or(0));
}

void SGGrid::SetCellValue(int col, int row, const QVariant& value) {
    m_model->SetValue(col, row, value);
}

// ---------------------------------------------------------------- current cell

int SGGrid::CurrentRow() const {
    return m_model->DataRowOf(m_view->currentIndex());
}

int SGGrid::CurrentColumn() const {
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.column() : 0;
}

bool SGGrid::IsGroupRowCurrent() const {
    return m_model->IsGroupRow(m_view->currentIndex());
}

void SGGrid::SetCurrentCell(int col, int row) {
    // A column out of range means the current one, or column 1 when there is none. A row that does
    // not exist makes the call do nothing, and an open edit stays open.
    if (col < 1 || col > ColumnCount())
        col = CurrentColumn() > 0 ? CurrentColumn() : 1;
    const QModelIndex idx = m_model->IndexOf(col, row);
    if (!idx.isValid())
        return;
    // An edit in another cell is ended and kept before the move; an edit in the target cell itself
    // goes on.
    if (m_view->Editing() && m_view->Delegate()->EditorIndex() != idx)
        m_view->Delegate()->Finish(true);
    // A row inside a collapsed group is shown before it becomes current.
    for (QModelIndex p = idx.parent(); p.isValid(); p = p.parent())
        m_view->expand(p);
    QItemSelectionModel::SelectionFlags f = QItemSelectionModel::ClearAndSelect;
    // The selection model does not know the view's selection mode, so without the Rows flag a grid
    // that selects whole rows would mark one cell.
    if (m_view->selectionBehavior() == QAbstractItemView::SelectRows)
        f |= QItemSelectionModel::Rows;
    m_view->selectionModel()->setCurrentIndex(idx, f);
    m_view->scrollTo(idx);
}

void SGGrid::SetCurrentRow(int row) {
    SetCurrentCell(CurrentColumn(), row);
}

void SGGrid::SetCurrentColumn(int col) {
    const QModelIndex cur = m_view->currentIndex();
    if (!cur.isValid()) {
        // Without a current cell the move starts in row 1. In an empty grid it asks for row 0,
        // which is no data row.
        SetCurrentCell(col, RowCount() > 0 ? 1 : 0);
        return;
    }
    if (col < 1 || col > ColumnCount())
        return;
    if (m_model->DataRowOf(cur) > 0) {
        SetCurrentCell(col, m_model->DataRowOf(cur));
        return;
    }
    // On a group row there is no data row to go by, so the move goes sideways along the same
    // screen row.
    m_view->selectionModel()->setCurrentIndex(cur.sibling(cur.row(), col),
                                              QItemSelectionModel::ClearAndSelect);
}

QString SGGrid::CurrentCellText() const {
    const int row = CurrentRow();
    // A group row has no data row and gives an empty text.
    return row > 0 ? CellText(CurrentColumn(), row) : QString();
}

void SGGrid::ScrollToTop() {
    m_view->scrollToTop();
}

// ---------------------------------------------------------------- editing

bool SGGrid::EditCell() {
    return m_view->OpenEditor(m_view->currentIndex());
}

void SGGrid::EndEdit() {
    if (m_view->Editing())
        m_view->Delegate()->Finish(true);
}

void SGGrid::EndEditsIn(QWidget* root) {
    if (!root)
        return;
    // findChildren looks below root only, so a root that is itself a grid is handled separately.
    if (auto* g = qobject_cast<SGGrid*>(root))
        g->EndEdit();
    for (SGGrid* g : root->findChildren<SGGrid*>()) {
        if (g->IsEditing())
            g->EndEdit();
    }
}

void SGGrid::DiscardEditsOnClose(QWidget* window) {
    if (window)
        window->setProperty(kDiscardOnClose, true);
}

void SGGrid::CloseEditsIn(QWidget* root) {
    if (!root)
        return;
    QList<SGGrid*> grids = root->findChildren<SGGrid*>();
    if (auto* g = qobject_cast<SGGrid*>(root))
        grids.prepend(g);
    // Whether a grid is editing is asked when its turn comes, and the choice is made grid by grid:
    // in one window, grids inside a marked part lose their text while the others keep it.
    for (SGGrid* g : grids) {
        if (!g->IsEditing())
            continue;
        if (DiscardsOnClose(g, root))
            g->DiscardEdit();
        else
            g->EndEdit();
    }
}

void SGGrid::DiscardEdit() {
    if (!m_view->Editing())
        return;
    // The view is told for the length of the call that this is a discard. CancelEdit ends the edit
    // the same way but without that notice.
    m_view->SetDiscarding(true);
    m_view->Delegate()->Finish(false);
    m_view->SetDiscarding(false);
}

bool SGGrid::event(QEvent* event) {
    // Qt sends this when a modal window opens over the grid's own. The typed text is kept first,
    // so that the dialog works with the finished value. The event still goes to QWidget, which
    // hands it on to child widgets.
    if (event->type() == QEvent::WindowBlocked)
        EndEdit();
    return QWidget::event(event);
}

void SGGrid::CancelEdit() {
    if (m_view->Editing())
        m_view->Delegate()->Finish(false);
}

bool SGGrid::IsEditing() const {
    return m_view->Editing();
}

QString SGGrid::EditorText() const {
    if (!m_view->Editing())
        return QString();
    QWidget* e = m_view->Delegate()->CurrentEditor();
    // Unlike the cell reads, this covers both kinds of editor and gives a combo box's current text
    // too.
    if (auto* le = qobject_cast<QLineEdit*>(e))
        return le->text();
    if (auto* cb = qobject_cast<QComboBox*>(e))
        return cb->currentText();
    return QString();
}

bool SGGrid::EditorHasRoom(int cap) const {
    if (!m_view->Editing())
        return false;
    const auto* le = qobject_cast<const QLineEdit*>(m_view->Delegate()->CurrentEditor());
    // A combo box, like no editor at all, counts as having no room.
    return le && RoomToType(le, cap);
}

// ---------------------------------------------------------------- grouping

void SGGrid::SetGroupBy(const QList<int>& cols) {
    auto& levels = m_model->Levels();
    QVector<SGGroupLevel> next;
    // Two levels at most: columns 3, 5 and 7 group by 3 and then 5. The levels start bare, so
    // captions, sums and texts have to be set after this call. An empty list ends the grouping but
    // leaves the grand total, which ClearGrouping drops as well.
    for (int i = 0; i < cols.size() && i < 2; ++i) {
        SGGroupLevel lv;
        lv.col = cols[i];
        next.append(lv);
    }
    levels = next;
    m_model->Rebuild();
}

QList<int> SGGrid::GroupBy() const {
    QList<int> out;
    for (const SGGroupLevel& lv : m_model->Levels())
        out.append(lv.col);
    return out;
}

namespace {
SGGroupLevel* LevelOf(SGGridModel* m, int level) {
    auto& levels = m->Levels();
    // Levels count from 0. The pointer goes into the model's own list, which SetGroupBy replaces,
    // so use it at once and do not keep it.
    if (level < 0 || level >= levels.size())
        return nullptr;
    return &levels[level];
}
} // namespace

void SGGrid::SetGroupCaption(int level, const QString& caption) {
    if (SGGroupLevel* lv = LevelOf(m_model, level)) {
        lv->caption = caption;
        m_view->viewport()->update();
    }
}

void SGGrid::SetGroupHeadingText(int level, SGGroupTextFn text) {
    if (SGGroupLevel* lv = LevelOf(m_model, level)) {
        lv->headingText = std::move(text);
        m_view->viewport()->update();
    }
}

int SGGrid::AddGroupSum(int level, int col) {
    SGGroupLevel* lv = LevelOf(m_model, level);
    if (!lv)
        return 0;
    lv->sumCols.append(col);
    // The result is the sum's place within its level, counted from 1; 0 means there is no such
    // level. A column added twice gets two places.
    const int n = lv->sumCols.size();
    m_model->RefreshSums();
    return n;
}

void SGGrid::SetGroupFooterText(int level, SGGroupTextFn text) {
    if (SGGroupLevel* lv = LevelOf(m_model, level)) {
        lv->footerText = std::move(text);
        m_model->RefreshSums();
    }
}

void SGGrid::SetGrandTotal(const QList<int>& sumCols, SGGroupTextFn text) {
    m_model->GrandCols() = sumCols;
    m_model->GrandText() = std::move(text);
    // The grand total is a row of its own in the model's tree, so the tree is rebuilt rather than
    // the sums refreshed.
    m_model->Rebuild();
}

void SGGrid::ClearGrouping() {
    // Levels, total columns and total text are emptied together before the single rebuild.
    m_model->Levels().clear();
    m_model->GrandCols().clear();
    m_model->GrandText() = nullptr;
    m_model->Rebuild();
}

void SGGrid::Regroup() {
    m_model->Rebuild();
}

void SGGrid::CollapseAll() {
    // The edit is ended and its text kept while its row is still in view.
    if (m_view->Editing())
        m_view->Delegate()->Finish(true);
    m_view->collapseAll();
    // The current row may have been folded away: its group heading becomes current.
    QModelIndex cur = m_view->currentIndex();
    // Climbs to the outermost heading: from a row through its inner group to the outer one. In an
    // ungrouped grid the row is its own top and stays current. The column is held at 1 or more, as
    // column 0 is no data column.
    QModelIndex top = cur;
    while (top.isValid() && top.parent().isValid())
        top = top.parent();
    if (top != cur && top.isValid())
        m_view->setCurrentIndex(top.sibling(top.row(), std::max(1, cur.column())));
}

void SGGrid::ExpandAll() {
    m_view->expandAll();
}

bool SGGrid::IsGrouped() const {
    return m_model->IsGrouped();
}

namespace {
void Walk(const SGNode* n, const std::function<void(const SGNode*)>& f) {
    // Visits a node before its children, which is the order on screen. The node passed in at the
    // start is not visited itself.
    for (const SGNode* c : n->children) {
        f(c);
        Walk(c, f);
    }
}
} // namespace

QStringList SGGrid::GroupHeadingTexts(int level) const {
    QStringList out;
    // Without a tree there are no headings, and the list is empty.
    if (!m_model->Root())
        return out;
    Walk(m_model->Root(), [&](const SGNode* n) {
        // A negative level takes the headings of all levels. The walk follows the model's tree and
        // not the view, so headings inside collapsed groups are included.
        if (n->kind == SGNode::Header && (level < 0 || n->level == level))
            out.append(m_model->GroupRowText(m_model->IndexOfNode(n, 0)));
    });
    return out;
}

QStringList SGGrid::GroupFooterTexts() const {
    QStringList out;
    if (!m_model->Root())
        return out;
    Walk(m_model->Root(), [&](const SGNode* n) {
        // Gathers the group footers and the grand total in one list, in screen order.
        if (n->kind == SGNode::Footer || n->kind == SGNode::Grand)
            out.append(m_model->GroupRowText(m_model->IndexOfNode(n, 0)));
    });
    return out;
}

QList<SGGroupInfo> SGGrid::Groups(int level) const {
    QList<SGGroupInfo> out;
    if (!m_model->Root())
        return out;
    // In screen order.
    Walk(m_model->Root(), [&](const SGNode* n) {
        // A heading's group number is its place in the model's Groups(). Going through the tree
        // instead of that list is what gives the screen order.
        if (n->kind == SGNode::Header && n->level == level)
            out.append(m_model->InfoOf(m_model->Groups()[size_t(n->group)]));
    });
    return out;
}

int SGGrid::VisibleRowCount() const {
    int count = 0;
    // Counts the rows that scrolling can reach, headings and footers included, not just those in
    // the window at the moment. Two top rows with three children each, one of them collapsed, give
    // 2 + 3 = 5.
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        const int n = m_model->rowCount(parent);
        for (int r = 0; r < n; ++r) {
            ++count;
            // Column 0 is used because the view keeps a row's expanded state under its first
            // column.
            const QModelIndex child = m_model->index(r, 0, parent);
            if (m_model->rowCount(child) > 0 && m_view->isExpanded(child))
                walk(child);
        }
    };
    walk(QModelIndex());
    return count;
}

// ---------------------------------------------------------------- sorting

void SGGrid::SortByColumn(int col, Qt::SortOrder order) {
    // The typed text is kept before sorting, so that the row is placed by its new value and no
    // editor is open while rows move.
    if (m_view->Editing())
        m_view->Delegate()->Finish(true);
    m_model->SortBy(col, order);
}
