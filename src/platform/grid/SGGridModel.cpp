/*
 * Holds the grid's cells as flat rows and, when grouping is on, builds a tree of header, data,
 * footer and grand total nodes over them for Qt's views. Callers count rows and columns from 1,
 * while the nodes keep 0-based row numbers and index column 0 is an extra one that carries the
 * group row texts. A write outside an update is signalled at once; between BeginUpdate and
 * EndUpdate writes gather into one reset, and the tree is built when it ends. Sums are kept as raw
 * integers, adjusted in place where possible and otherwise recomputed by BuildTree.
 */
#include "platform/grid/SGGridModel.h"

#include "platform/grid/SGGridValues.h"

#include <QBrush>
#include <QDate>
#include <QFont>
#include <algorithm>
#include <span>
#include <utility>

namespace {

// Default hands back the fallback, which lets callers chain the layers: each result is the
// fallback of the next, so the last layer with an alignment of its own wins.
Qt::Alignment AlignOf(SGAlign a, Qt::Alignment fallback) {
    switch (a) {
    case SGAlign::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case SGAlign::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case SGAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case SGAlign::Default:
        break;
    }
    return fallback;
}

int Part(SGStylePart p) {
    return int(p);
}

} // namespace

SGGridModel::SGGridModel(QObject* parent) : QAbstractItemModel(parent) {}

SGGridModel::~SGGridModel() = default;

// ---------------------------------------------------------------- tree access

SGNode* SGGridModel::NodeOf(const QModelIndex& index) const {
    // Indexes of the flat list carry a null pointer. Callers read null as "no tree node" and go by
    // the row number instead.
    if (!index.isValid() || !m_grouped)
        return nullptr;
    return static_cast<SGNode*>(index.internalPointer());
}

QModelIndex SGGridModel::index(int row, int column, const QModelIndex& parent) const {
    // A column equal to ColumnCount() is still valid, because column 0 stands before the data
    // columns: with 3 columns the indexes run from 0 to 3.
    if (column < 0 || column > ColumnCount() || row < 0)
        return {};
    if (!m_grouped) {
        if (parent.isValid() || row >= RowCount())
            return {};
        return createIndex(row, column, nullptr);
    }
    const SGNode* p = parent.isValid() ? NodeOf(parent) : m_root;
    if (!p || row >= int(p->children.size()))
        return {};
    return createIndex(row, column, p->children[size_t(row)]);
}

// Rows directly under the root are top level to the view, so their parent is the invalid index.
// Other parents are named by their column 0, the column whose index has the children.
QModelIndex SGGridModel::parent(const QModelIndex& child) const {
    SGNode* n = NodeOf(child);
    if (!n || !n->parent || n->parent == m_root)
        return {};
    return createIndex(n->parent->indexInParent, 0, n->parent);
}

int SGGridModel::rowCount(const QModelIndex& parent) const {
    if (!m_grouped)
        return parent.isValid() ? 0 : RowCount();
    // By Qt's convention children hang on column 0 only; answering for other columns would show
    // the same rows again under each of them.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const SGNode* p = parent.isValid() ? NodeOf(parent) : m_root;
    return p ? int(p->children.size()) : 0;
}

bool SGGridModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

int SGGridModel::columnCount(const QModelIndex&) const {
    return ColumnCount() + 1;
}

// indexInParent serves as the model row, which holds because NewNode only ever appends to a
// parent's child list. The root has no index of its own.
QModelIndex SGGridModel::IndexOfNode(const SGNode* node, int col) const {
    if (!node || node == m_root)
        return {};
    return createIndex(node->indexInParent, col, const_cast<SGNode*>(node));
}

// Turns the callers' 1-based row into an index. In the flat list row 1 is simply model row 0; in
// the tree the row's node is looked up in m_rowNode, because grouping moves a row away from its
// number.
QModelIndex SGGridModel::IndexOf(int col, int row) const {
    if (row < 1 || row > RowCount() || col < 0 || col > ColumnCount())
        return {};
    if (!m_grouped)
        return createIndex(row - 1, col, nullptr);
    if (size_t(row - 1) >= m_rowNode.size() || !m_rowNode[size_t(row - 1)])
        return {}; // rows written inside an update have no place yet
    return IndexOfNode(m_rowNode[size_t(row - 1)], col);
}

// 0 stands for a group row or an invalid index. flags, data and setData must sort that case out
// before they read a cell, since row 0 means the column captions in Value and Text.
int SGGridModel::DataRowOf(const QModelIndex& index) const {
    if (!index.isValid())
        return 0;
    if (!m_grouped)
        return index.row() + 1;
    const SGNode* n = NodeOf(index);
    return n && n->kind == SGNode::Data ? n->dataRow + 1 : 0;
}

bool SGGridModel::IsGroupRow(const QModelIndex& index) const {
    const SGNode* n = NodeOf(index);
    return n && n->kind != SGNode::Data;
}

bool SGGridModel::IsHeaderRow(const QModelIndex& index) const {
    const SGNode* n = NodeOf(index);
    return n && n->kind == SGNode::Header;
}

QString SGGridModel::GroupRowText(const QModelIndex& index) const {
    const SGNode* n = NodeOf(index);
    if (!n)
        return {};
    switch (n->kind) {
    case SGNode::Header: {
        const SGGroup& g = m_groups[size_t(n->group)];
        const SGGroupLevel& lv = m_levels[g.level];
        // A heading callback replaces the whole text. Without one the caption and the value are
        // joined, so "Month" and "May" give "Month May", and an empty caption leaves the value
        // alone.
        if (lv.headingText)
            return lv.headingText(InfoOf(g));
        return lv.caption.isEmpty() ? g.valueText : lv.caption + QLatin1Char(' ') + g.valueText;
    }
    case SGNode::Footer: {
        const SGGroup& g = m_groups[size_t(n->group)];
        return n->line < g.footerLines.size() ? g.footerLines[n->line] : QString();
    }
    case SGNode::Grand:
        return n->line < m_grandLines.size() ? m_grandLines[n->line] : QString();
    default:
        return {};
    }
}

// ---------------------------------------------------------------- data

QFont SGGridModel::FontFor(const SGStyle& base, const SGStyle* over) const {
    QFont f;
    auto apply = [&f](const SGStyle& s) {
        if (!s.fontFamily.isEmpty())
            f.setFamily(s.fontFamily);
        if (s.pointSize > 0)
            f.setPointSizeF(s.pointSize);
        if (s.bold)
            f.setBold(*s.bold);
    };
    apply(base);
    if (over)
        apply(*over);
    return f;
}

// Check columns are left out because they change through the check state and not through a text
// editor.
bool SGGridModel::editable(const QModelIndex& index) const {
    if (readOnly || index.column() < 1 || DataRowOf(index) == 0)
        return false;
    const SGColumn* c = Column(index.column());
    return c && !c->locked && c->format != SGColumnFormat::Check;
}

// Tells only that the cell shows a check box, also when the grid or the column is locked; flags
// adds the right to toggle it.
bool SGGridModel::checkable(const QModelIndex& index) const {
    if (index.column() < 1 || DataRowOf(index) == 0)
        return false;
    const SGColumn* c = Column(index.column());
    return c && c->format == SGColumnFormat::Check;
}

Qt::ItemFlags SGGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable(index))
        f |= Qt::ItemIsEditable;
    if (checkable(index)) {
        const SGColumn* c = Column(index.column());
        if (!readOnly && !c->locked)
            f |= Qt::ItemIsUserCheckable;
    }
    // Only group headings hold rows. Saying so spares the view an expanded mark (a persistent
    // index) for every data row when it opens all groups.
    const SGNode* n = NodeOf(index);
    if (!n || n->kind != SGNode::Header)
        f |= Qt::ItemNeverHasChildren;
    return f;
}

QVariant SGGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int col = index.column();
    const int row = DataRowOf(index);
    // Group rows give the views their text and nothing else, and only in column 0.
    if (row == 0) {
        if (role == Qt::DisplayRole && col == 0)
            return GroupRowText(index);
        return {};
    }
    const SGColumn* c = col >= 1 ? Column(col) : nullptr;
    const SGRowExtra* extra = ExtraOf(row);
    const SGStyle* over = nullptr;
    // A cell's own style hides the row's style completely: the two are not merged, so a property
    // the cell style leaves unset comes from the normal style, not from the row.
    if (extra) {
        auto it = extra->cellStyles.constFind(col);
        if (it != extra->cellStyles.constEnd())
            over = &it.value();
        else if (extra->rowStyle)
            over = &*extra->rowStyle;
    }
    const SGStyle& normal = styles[Part(SGStylePart::Normal)];
    switch (role) {
    case Qt::DisplayRole:
        // A check cell has no display text, otherwise "True" would be painted beside its box. Its
        // text is still given for the edit role.
        if (!c || c->format == SGColumnFormat::Check)
            return {};
        return Text(col, row);
    case Qt::EditRole:
        return c ? Text(col, row) : QString();
    case Qt::CheckStateRole:
        if (c && c->format == SGColumnFormat::Check)
            return Text(col, row) == QLatin1String("True") ? Qt::Checked : Qt::Unchecked;
        return {};
    // From weakest to strongest: the normal style, the column, then the cell or row style.
    case Qt::TextAlignmentRole: {
        Qt::Alignment a = AlignOf(normal.align, Qt::AlignLeft | Qt::AlignVCenter);
        if (c)
            a = AlignOf(c->align, a);
        if (over)
            a = AlignOf(over->align, a);
        return int(a);
    }
    case Qt::FontRole:
        return FontFor(normal, over);
    case Qt::ForegroundRole: {
        QColor fc = over && over->foreColor.isValid() ? over->foreColor : normal.foreColor;
        return fc.isValid() ? QVariant(QBrush(fc)) : QVariant();
    }
    case Qt::BackgroundRole: {
        QColor bc = over && over->backColor.isValid() ? over->backColor : normal.backColor;
        return bc.isValid() ? QVariant(QBrush(bc)) : QVariant();
    }
    default:
        return {};
    }
}

// The way in for changes made by the user: only here is UserChanged emitted, while code that calls
// SetValue directly stays silent. Setting what the cell already holds counts as success but emits
// nothing.
bool SGGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int row = DataRowOf(index);
    const int col = index.column();
    if (row == 0 || col < 1)
        return false;
    if (role == Qt::CheckStateRole) {
        if (!checkable(index) || !(flags(index) & Qt::ItemIsUserCheckable))
            return false;
        const bool on = value.toInt() == Qt::Checked;
        const bool was = Text(col, row) == QLatin1String("True");
        if (on == was)
            return true;
        // Row and column were read from the index beforehand, since SetValue may rebuild the tree
        // and leave the index pointing at a reused node.
        SetValue(col, row, on);
        emit UserChanged(row, col);
        return true;
    }
    if (role != Qt::EditRole || !editable(index))
        return false;
    const QString text = value.toString();
    if (text == Text(col, row))
        return true;
    SetValue(col, row, text);
    emit UserChanged(row, col);
    return true;
}

QVariant SGGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section > ColumnCount())
        return {};
    const SGColumn* c = section >= 1 ? Column(section) : nullptr;
    const SGStyle& heading = styles[Part(SGStylePart::Heading)];
    switch (role) {
    case Qt::DisplayRole:
        return c ? c->caption : QString();
    case Qt::TextAlignmentRole: {
        Qt::Alignment a = AlignOf(heading.align, Qt::AlignLeft | Qt::AlignVCenter);
        // The alignment of the column's heading comes first, then that of its cells, then that of
        // the heading style.
        if (c)
            a = AlignOf(c->headAlign != SGAlign::Default ? c->headAlign : c->align, a);
        return int(a);
    }
    case Qt::FontRole: {
        // The heading style lies over the normal one, so headings take the grid's family and size
        // unless they set their own.
        QFont f = FontFor(styles[Part(SGStylePart::Normal)], &heading);
        if (c && c->headBold)
            f.setBold(true);
        return f;
    }
    case Qt::ForegroundRole:
        return heading.foreColor.isValid() ? QVariant(QBrush(heading.foreColor)) : QVariant();
    default:
        return {};
    }
}

// ---------------------------------------------------------------- columns

SGColumn* SGGridModel::Column(int col) {
    // Column 1 is m_cols[0]. Column 0 and numbers out of range give null, which callers have to
    // test. The pointer holds only until columns are added or removed.
    return col >= 1 && col <= ColumnCount() ? &m_cols[col - 1] : nullptr;
}

const SGColumn* SGGridModel::Column(int col) const {
    return col >= 1 && col <= ColumnCount() ? &m_cols[col - 1] : nullptr;
}

int SGGridModel::AddColumn(const QString& key, const QString& caption, int widthTwips) {
    const int col = ColumnCount() + 1;
    // Inside an update a model reset is already open, and Qt does not allow other structural
    // signals within it; the reset covers the new column.
    if (!InUpdate())
        beginInsertColumns({}, col, col);
    SGColumn c;
    c.key = key;
    c.caption = caption;
    c.widthTwips = widthTwips;
    m_cols.append(c);
    // Each row must keep exactly one cell per column, because Value and Text check the column
    // number and then index the cells without looking at their size.
    for (SGRow& r : m_rows)
        r.cells.resize(m_cols.size());
    if (!InUpdate())
        endInsertColumns();
    else
        m_resetPending = true;
    return col;
}

// The rows, levels and grand total go along with the columns: cells and sum columns are bound to
// column numbers that no longer mean anything.
void SGGridModel::RemoveAllColumns() {
    if (InUpdate()) {
        m_cols.clear();
        m_rows.clear();
        m_levels.clear();
        m_grandCols.clear();
        m_grandText = nullptr;
        ClearTree();
        return;
    }
    beginResetModel();
    m_cols.clear();
    m_rows.clear();
    m_levels.clear();
    m_grandCols.clear();
    m_grandText = nullptr;
    ClearTree();
    endResetModel();
    emit Rebuilt();
}

void SGGridModel::ColumnChanged(int col) {
    if (InUpdate()) {
        m_resetPending = true;
        return;
    }
    // With a tree, the indexes below span just the top-level rows. The layout signal that follows
    // makes the view lay out again the rows inside the groups too.
    emit headerDataChanged(Qt::Horizontal, col, col);
    if (RowCount() > 0)
        emit dataChanged(index(0, col), index(rowCount() - 1, col));
    if (m_grouped)
        emit layoutChanged();
}

// ---------------------------------------------------------------- rows

QVariant SGGridModel::Value(int col, int row) const {
    // Row 0 is the heading row, so its value is the caption. Other rows out of range give an
    // invalid variant.
    if (row == 0) {
        const SGColumn* c = Column(col);
        return c ? QVariant(c->caption) : QVariant();
    }
    if (row < 1 || row > RowCount() || col < 1 || col > ColumnCount())
        return {};
    return m_rows[size_t(row - 1)].cells[col - 1];
}

QString SGGridModel::Text(int col, int row) const {
    if (row == 0)
        return Value(col, 0).toString();
    const SGColumn* c = Column(col);
    if (!c || row < 1 || row > RowCount())
        return {};
    return SGValues::DisplayText(m_rows[size_t(row - 1)].cells[col - 1], c->format);
}

void SGGridModel::SetValue(int col, int row, const QVariant& value) {
    if (row < 1 || row > RowCount() || col < 1 || col > ColumnCount())
        return;
    QVariant& cell = m_rows[size_t(row - 1)].cells[col - 1];
    // The old value is copied before it is overwritten, because AfterCellChange adjusts the sums
    // by the difference between the two.
    const QVariant old = cell;
    cell = value;
    if (InUpdate()) {
        m_resetPending = true;
        return;
    }
    // The index is made and reported before the totals are adjusted: AfterCellChange may rebuild
    // the tree, after which it would be stale.
    const QModelIndex i = IndexOf(col, row);
    emit dataChanged(i, i);
    AfterCellChange(col, row - 1, old);
}

// Brings the totals up to date after one cell has changed, without reading the other rows. It
// falls back to Rebuild when nodes would have to move, appear or go.
void SGGridModel::AfterCellChange(int col, int row0, const QVariant& oldValue) {
    if (!IsGrouped())
        return;
    // A new value in a grouped column can move the row into another group, which may not exist
    // yet, so the tree is built anew.
    for (const SGGroupLevel& lv : m_levels) {
        if (lv.col == col) {
            Rebuild();
            return;
        }
    }
    if (!m_grouped)
        return;
    const QVariant& now = m_rows[size_t(row0)].cells[col - 1];
    // A cell without an amount counts as 0. Changing 100 to 130 adds the raw difference of 30 to
    // each sum over this column, and clearing 100 takes it away again.
    const qint64 delta = SGValues::AmountOf(now).value_or(0) - SGValues::AmountOf(oldValue).value_or(0);
    if (delta == 0)
        return;
    const SGNode* n = m_rowNode[size_t(row0)];
    bool changed = false;
    // Climbs from the row to its inner and then its outer group. Once changed is set it stays set,
    // so the footers of the groups further out are computed again too.
    for (const SGNode* p = n->parent; p && p != m_root; p = p->parent) {
        if (p->kind != SGNode::Header)
            continue;
        SGGroup& g = m_groups[size_t(p->group)];
        const QList<int>& cols = m_levels[g.level].sumCols;
        // The loop runs on after a match, as a column may be listed more than once and each place
        // has a sum of its own.
        for (int k = 0; k < cols.size(); ++k) {
            if (cols[k] == col) {
                g.sums[k] += delta;
                changed = true;
            }
        }
        if (changed) {
            const int lines = g.footerLines.size();
            ComputeFooterText(g);
            // Each footer line is a node of its own, so another number of lines needs another
            // tree. Leaving halfway loses nothing, because Rebuild takes every sum from the cells
            // again.
            if (g.footerLines.size() != lines) {
                Rebuild();
                return;
            }
        }
    }
    bool grandChanged = false;
    for (int k = 0; k < m_grandCols.size(); ++k) {
        if (m_grandCols[k] == col) {
            m_grandSums[k] += delta;
            grandChanged = true;
        }
    }
    if (grandChanged) {
        const int lines = m_grandLines.size();
        ComputeGrand();
        if (m_grandLines.size() != lines) {
            Rebuild();
            return;
        }
    }
    if (changed || grandChanged) {
        // Footer texts are painted from the model; one repaint of the group rows is enough.
        emit layoutChanged();
    }
}

void SGGridModel::SetRowCount(int n) {
    n = std::max(0, n);
    if (n == RowCount())
        return;
    // Inserts and removals are signalled one by one only for the flat list, where model rows match
    // row numbers. In an update the open reset covers them, and a tree is rebuilt.
    const bool signal = !InUpdate() && !m_grouped;
    if (n > RowCount()) {
        // Growing from 3 rows to 5 announces model rows 3 and 4.
        if (signal)
            beginInsertRows({}, RowCount(), n - 1);
        const size_t old = m_rows.size();
        m_rows.resize(size_t(n));
        // New rows get their empty cells at once, to keep one cell per column.
        for (size_t i = old; i < m_rows.size(); ++i)
            m_rows[i].cells.resize(m_cols.size());
        if (signal)
            endInsertRows();
    } else {
        if (signal)
            beginRemoveRows({}, n, RowCount() - 1);
        m_rows.resize(size_t(n));
        if (signal)
            endRemoveRows();
    }
    if (InUpdate())
        m_resetPending = true;
    else if (m_grouped || IsGrouped())
        Rebuild();
}

int SGGridModel::AppendRow() {
    SetRowCount(RowCount() + 1);
    return RowCount();
}

// The rows below move up by one number, which puts the dataRow of their nodes and m_rowNode out of
// step until the tree is rebuilt.
void SGGridModel::RemoveRow(int row) {
    if (row < 1 || row > RowCount())
        return;
    const bool signal = !InUpdate() && !m_grouped;
    if (signal)
        beginRemoveRows({}, row - 1, row - 1);
    m_rows.erase(m_rows.begin() + (row - 1));
    if (signal)
        endRemoveRows();
    if (InUpdate())
        m_resetPending = true;
    else if (m_grouped || IsGrouped())
        Rebuild();
}

// Replaces all rows by moving the given cells in, without copying them when the caller hands over
// its own. Short rows are filled with empty cells and long ones cut to the columns. The rows are
// made new, so earlier row and cell styles are gone.
void SGGridModel::SetRows(QVector<QVector<QVariant>> rows) {
    BeginUpdate();
    m_rows.clear();
    m_rows.resize(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QVector<QVariant>& cells = m_rows[size_t(i)].cells;
        cells = std::move(rows[i]);
        // Resizing a vector that is still shared copies it, even to the same size.
        if (cells.size() != m_cols.size())
            cells.resize(m_cols.size());
    }
    m_resetPending = true;
    EndUpdate();
}

// Moves the cells out and leaves the model without rows but with its columns. The rows have no
// cells for a moment, so it happens inside an update, while the views hold off.
QVector<QVector<QVariant>> SGGridModel::TakeRows() {
    BeginUpdate();
    QVector<QVector<QVariant>> cells;
    cells.reserve(qsizetype(m_rows.size()));
    for (SGRow& r : m_rows)
        cells.push_back(std::move(r.cells));
    m_rows.clear();
    m_resetPending = true;
    EndUpdate();
    return cells;
}

// row must lie between 1 and RowCount(), which is not checked here. The extra is made at first
// use, so a row without styles costs only an empty pointer.
SGRowExtra& SGGridModel::Extra(int row) {
    std::shared_ptr<SGRowExtra>& e = m_rows[size_t(row - 1)].extra;
    if (!e)
        e = std::make_shared<SGRowExtra>();
    return *e;
}

const SGRowExtra* SGGridModel::ExtraOf(int row) const {
    if (row < 1 || row > RowCount())
        return nullptr;
    return m_rows[size_t(row - 1)].extra.get();
}

void SGGridModel::ClearRowStyles() {
    for (SGRow& r : m_rows)
        r.extra.reset();
    if (!InUpdate() && RowCount() > 0)
        emit layoutChanged();
}

// Sorts the rows themselves, so each row's styles travel with it and the row numbers change.
void SGGridModel::SortBy(int col, Qt::SortOrder order) {
    const SGColumn* c = Column(col);
    if (!c)
        return;
    const bool numeric = c->format == SGColumnFormat::Money || c->format == SGColumnFormat::Integer;
    const bool isDate = c->format == SGColumnFormat::Date;
    // Amounts are compared as numbers, with 0 for a cell that has none, and dates as dates when
    // both cells hold one. Everything else goes by the displayed text, ignoring case.
    auto less = [&](const SGRow& a, const SGRow& b) {
        const QVariant& va = a.cells[col - 1];
        const QVariant& vb = b.cells[col - 1];
        if (numeric) {
            return SGValues::AmountOf(va).value_or(0) < SGValues::AmountOf(vb).value_or(0);
        }
        if (isDate && va.typeId() == QMetaType::QDate && vb.typeId() == QMetaType::QDate)
            return va.toDate() < vb.toDate();
        return QString::compare(SGValues::DisplayText(va, c->format), SGValues::DisplayText(vb, c->format),
                                Qt::CaseInsensitive) < 0;
    };
    if (InUpdate()) {
        // Descending order swaps the arguments instead of reversing the result, so that rows that
        // compare equal keep their earlier order in both directions.
        if (order == Qt::AscendingOrder)
            std::stable_sort(m_rows.begin(), m_rows.end(), less);
        else
            std::stable_sort(m_rows.begin(), m_rows.end(),
                             [&](const SGRow& a, const SGRow& b) { return less(b, a); });
        return;
    }
    beginResetModel();
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_rows.begin(), m_rows.end(), less);
    else
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [&](const SGRow& a, const SGRow& b) { return less(b, a); });
    endResetModel();
    // Rebuild emits Rebuilt itself, so listeners hear it once with or without groups.
    if (IsGrouped())
        Rebuild();
    else
        emit Rebuilt();
}

// An update is one model reset: views hold off until it ends and then read everything again.
void SGGridModel::BeginUpdate() {
    // Updates nest: only the outermost one opens the reset, and EndUpdate closes it when the depth
    // is back at 0.
    if (m_updateDepth++ == 0)
        beginResetModel();
}

void SGGridModel::EndUpdate() {
    // An end without a beginning is ignored, which keeps the depth from going negative.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth > 0)
        return;
    // The tree is built while the reset is still open, so views that read again at its end find it
    // complete. Rebuilt follows last, when indexes can be used.
    BuildTree();
    m_resetPending = false;
    endResetModel();
    emit Rebuilt();
}

// ---------------------------------------------------------------- grouping

QList<int> SGGridModel::GroupSumCols(int level) const {
    return level >= 0 && level < m_levels.size() ? m_levels[level].sumCols : QList<int>();
}

// Makes every node pointer and tree index void, so it may run only while a reset is open. A tree
// that ended in block 2 of 5 leaves three blocks for the next one.
void SGGridModel::ClearTree() {
    // The node blocks stay for the next tree, which is mostly as long as this one: freeing and
    // taking them again for every fill costs more than the nodes themselves. Blocks beyond what
    // this tree used go; clearing again before the next tree is built keeps them.
    if (m_root && m_pool.size() > m_poolBlock + 1)
        m_pool.resize(m_poolBlock + 1);
    m_poolBlock = 0;
    m_poolUsed = 0;
    m_root = nullptr;
    m_rowNode.clear();
    m_groups.clear();
    m_grouped = false;
    m_grandSums.clear();
    m_grandLines.clear();
}

// Takes the next node from blocks of 1024 and appends it to parent. The blocks are held by
// pointer, so nodes stay where they are when m_pool grows, as indexes and parent links require.
SGNode* SGGridModel::NewNode(SGNode::Kind kind, SGNode* parent) {
    constexpr size_t kBlock = 1024;
    if (m_pool.empty()) {
        m_pool.push_back(std::make_unique<SGNode[]>(kBlock));
    } else if (m_poolUsed == kBlock) {
        // The 1025th node finds the first block full and moves to the second, which is allocated
        // only if no earlier tree left one.
        if (++m_poolBlock == m_pool.size())
            m_pool.push_back(std::make_unique<SGNode[]>(kBlock));
        m_poolUsed = 0;
    }
    SGNode* n = &m_pool[m_poolBlock][m_poolUsed++];
    // A node of an earlier tree keeps the room of its child list, not the children.
    n->kind = kind;
    n->level = 0;
    n->dataRow = -1;
    n->group = -1;
    n->line = 0;
    n->indexInParent = 0;
    n->children.clear();
    n->parent = parent;
    if (parent) {
        // The position is read before the push, when the size of the list is still the index of
        // the new child.
        n->indexInParent = int(parent->children.size());
        parent->children.push_back(n);
    }
    return n;
}

// Gathers what the text callbacks are given. The sums follow the order of the level's sumCols and
// are turned from raw integers into currency values.
SGGroupInfo SGGridModel::InfoOf(const SGGroup& g) const {
    SGGroupInfo info;
    info.level = g.level;
    info.value = g.value;
    info.valueText = g.valueText;
    info.caption = m_levels[g.level].caption;
    info.count = g.count;
    for (qint64 s : g.sums)
        info.sums.append(Currency::FromRaw(s));
    return info;
}

SGGroupInfo SGGridModel::GrandInfo() const {
    SGGroupInfo info;
    // Level -1 marks the whole list, as it does on the grand total nodes.
    info.level = -1;
    info.count = RowCount();
    for (qint64 s : m_grandSums)
        info.sums.append(Currency::FromRaw(s));
    return info;
}

void SGGridModel::ComputeFooterText(SGGroup& g) {
    const SGGroupLevel& lv = m_levels[g.level];
    // No callback means no footer line, but a callback that returns an empty text still gives one
    // blank line, because split keeps empty parts. "a\r\nb" becomes the lines "a" and "b" once the
    // carriage return is cut.
    g.footerLines = lv.footerText ? lv.footerText(InfoOf(g)).split(QLatin1Char('\n')) : QStringList();
    for (QString& l : g.footerLines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
}

void SGGridModel::ComputeGrand() {
    m_grandLines = m_grandText ? m_grandText(GrandInfo()).split(QLatin1Char('\n')) : QStringList();
    for (QString& l : m_grandLines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
}

// Reads all sums from the cells again but keeps the nodes, so indexes into the tree stay valid
// unless the number of footer or grand total lines changes.
void SGGridModel::RefreshSums() {
    // Without a usable tree there is nothing to refresh in place. Rebuild makes one, or within an
    // update only notes that it is wanted.
    if (InUpdate() || !m_grouped) {
        Rebuild();
        return;
    }
    for (SGGroup& g : m_groups)
        g.sums.fill(0, m_levels[g.level].sumCols.size());
    for (size_t r = 0; r < m_rows.size(); ++r) {
        // Adds the row to each group it lies in, from the innermost outwards. With no grouping
        // levels the parent is the root and the loop does nothing.
        for (const SGNode* p = m_rowNode[r]->parent; p && p != m_root; p = p->parent) {
            SGGroup& g = m_groups[size_t(p->group)];
            const QList<int>& cols = m_levels[g.level].sumCols;
            for (int k = 0; k < cols.size(); ++k) {
                const int col = cols[k];
                if (col >= 1 && col <= ColumnCount())
                    g.sums[k] += SGValues::AmountOf(m_rows[r].cells[col - 1]).value_or(0);
            }
        }
    }
    m_grandSums.fill(0, m_grandCols.size());
    for (int k = 0; k < m_grandCols.size(); ++k) {
        const int col = m_grandCols[k];
        if (col < 1 || col > ColumnCount())
            continue;
        for (const SGRow& r : m_rows)
            m_grandSums[k] += SGValues::AmountOf(r.cells[col - 1]).value_or(0);
    }
    for (SGGroup& g : m_groups) {
        const int lines = g.footerLines.size();
        ComputeFooterText(g);
        if (g.footerLines.size() != lines) {
            Rebuild();
            return;
        }
    }
    const int lines = m_grandLines.size();
    ComputeGrand();
    if (m_grandLines.size() != lines) {
        Rebuild();
        return;
    }
    emit layoutChanged();
}

void SGGridModel::Rebuild() {
    // An update that is open builds the tree when it ends, so building it here would be wasted
    // work inside a foreign reset.
    if (InUpdate()) {
        m_resetPending = true;
        return;
    }
    beginResetModel();
    BuildTree();
    m_resetPending = false;
    endResetModel();
    emit Rebuilt();
}

// Must run inside a reset, as it discards all nodes. It first assigns the rows to groups while
// summing them, then sorts the row numbers by group, and last creates the nodes in display order.
// Without grouping it only clears, which leaves the model flat.
void SGGridModel::BuildTree() {
    ClearTree();
    if (IsGrouped()) {
        m_grouped = true;
        m_root = NewNode(SGNode::Root, nullptr);
        m_rowNode.assign(m_rows.size(), nullptr);
        // The tree has two grouping levels at most; further entries of m_levels get no groups
        // here.
        const int levels = std::min<int>(int(m_levels.size()), 2);

        // Groups in the order of their first row; the rows of a group keep their data order.
        // Level 0 groups, then level 1 groups within each level 0 group.
        struct Pending {
            // An index and not a pointer, since m_groups is still growing while the rows are read.
            int group;
            int first = 0; // the group's own rows: rowsInGroups[first, first + count)
            int count = 0;
            std::vector<int> children; // level 1 groups (indexes into pend)
            QHash<QString, int> childByKey;
        };
        // The innermost group of each row, then all rows bucketed by it in one array: no list
        // of its own for each of a long month's many groups.
        std::vector<int> groupOfRow(m_rows.size(), -1);
        std::vector<int> rowsInGroups;
        std::vector<Pending> pend;
        std::vector<int> top;
        QHash<QString, int> topByKey;
        // Adds to m_groups and pend together, and returns the place in pend. References into
        // either vector must not be held across a call, because the growth may move them.
        auto newGroup = [&](int level, int parentGroup, int row0) {
            SGGroup g;
            g.level = level;
            g.parentGroup = parentGroup;
            const int col = m_levels[level].col;
            const SGColumn* c = Column(col);
            g.value = c ? m_rows[size_t(row0)].cells[col - 1] : QVariant();
            g.valueText = c ? SGValues::DisplayText(g.value, c->format) : QString();
            g.sums.fill(0, m_levels[level].sumCols.size());
            m_groups.push_back(std::move(g));
            pend.push_back(Pending{int(m_groups.size()) - 1, 0, 0, {}, {}});
            return int(pend.size()) - 1;
        };
        // Groups are told apart by the displayed text, so values that differ but look the same in
        // the column's format share one group.
        auto keyOf = [&](int level, int row0) {
            const int col = m_levels[level].col;
            const SGColumn* c = Column(col);
            return c ? SGValues::DisplayText(m_rows[size_t(row0)].cells[col - 1], c->format) : QString();
        };
        // Rows mostly come sorted by their groups: a row whose grouped cell holds the same value
        // as the row before belongs to the same group (the same value shows the same text), so
        // only the first row of each run is formatted and looked up.
        auto sameAsBefore = [&](int level, int r) {
            const int col = m_levels[level].col;
            if (r == 0 || col < 1 || col > ColumnCount())
                return false;
            // The const access keeps Qt from detaching, that is copying, a row's cells when they
            // are shared with another vector.
            const QVariant& now = std::as_const(m_rows[size_t(r)].cells)[col - 1];
            const QVariant& before = std::as_const(m_rows[size_t(r - 1)].cells)[col - 1];
            // A wrong "no" does no harm: the row is then looked up by its text and still finds its
            // group.
            if (now.typeId() != before.typeId())
                return false;
            // The usual grouped cells compared directly, without the variant's type look-ups.
            switch (now.typeId()) {
            case QMetaType::QString:
                return *static_cast<const QString*>(now.constData()) ==
                       *static_cast<const QString*>(before.constData());
            case QMetaType::QDate:
                return *static_cast<const QDate*>(now.constData()) ==
                       *static_cast<const QDate*>(before.constData());
            case QMetaType::LongLong:
                return *static_cast<const qlonglong*>(now.constData()) ==
                       *static_cast<const qlonglong*>(before.constData());
            case QMetaType::Int:
                return *static_cast<const int*>(now.constData()) ==
                       *static_cast<const int*>(before.constData());
            default:
                return now == before;
            }
        };
        // Counts and sums, taken as each row is grouped: a long list's rows are read once here,
        // not again for every total.
        auto addSums = [&](QVector<qint64>& sums, const QList<int>& cols, const SGRow& row) {
            for (int k = 0; k < cols.size(); ++k) {
                const int col = cols[k];
                // Sum columns may name a column that does not exist; it is passed over and its sum
                // stays 0.
                if (col >= 1 && col <= ColumnCount())
                    sums[k] += SGValues::AmountOf(row.cells[col - 1]).value_or(0);
            }
        };
        auto addRow = [&](SGGroup& g, const SGRow& row) {
            ++g.count;
            addSums(g.sums, m_levels[g.level].sumCols, row);
        };
        m_grandSums.fill(0, m_grandCols.size());
        // The cells this pass reads, asked for some rows ahead: each row's cells are a block of
        // their own somewhere in memory, and waiting for each in turn costs more than the work.
        std::vector<int> touched;
        auto touch = [&](int col) {
            if (col >= 1 && col <= ColumnCount() &&
                std::find(touched.begin(), touched.end(), col - 1) == touched.end())
                touched.push_back(col - 1);
        };
        for (int level = 0; level < levels; ++level) {
            touch(m_levels[level].col);
            for (int col : m_levels[level].sumCols)
                touch(col);
        }
        for (int col : m_grandCols)
            touch(col);
        constexpr int ahead = 16;
        // The current outer and inner group, carried from row to row so that a run of equal values
        // needs no look-up.
        int p0 = -1, p1 = -1;
        for (int r = 0; r < RowCount(); ++r) {
            // This is only a hint to the processor and changes no result; the last 16 rows have
            // nothing left to ask for.
            if (r + ahead < RowCount()) {
                const QVector<QVariant>& cells = m_rows[size_t(r + ahead)].cells;
                for (int c : touched)
                    if (c < cells.size())
                        __builtin_prefetch(cells.constData() + c);
            }
            const SGRow& row = m_rows[size_t(r)];
            // Comes before the test for levels, because a list with only a grand total needs these
            // sums too.
            addSums(m_grandSums, m_grandCols, row);
            if (levels == 0)
                continue;
            const bool sameTop = p0 >= 0 && sameAsBefore(0, r);
            // For the values A, A, B, A the first row makes group A, the second reuses it, the
            // third makes B, and the fourth finds the first A again through its key. Equal values
            // that lie apart therefore end up together.
            if (!sameTop) {
                const QString k0 = keyOf(0, r);
                auto it = topByKey.constFind(k0);
                if (it == topByKey.constEnd()) {
                    p0 = newGroup(0, -1, r);
                    topByKey.insert(k0, p0);
                    top.push_back(p0);
                } else {
                    p0 = it.value();
                }
            }
            addRow(m_groups[size_t(pend[size_t(p0)].group)], row);
            if (levels == 1) {
                groupOfRow[size_t(r)] = p0;
                continue;
            }
            // When the outer group has changed, the inner one is looked up even if its value is
            // the same as before, since inner groups belong to one outer group.
            if (!sameTop || p1 < 0 || !sameAsBefore(1, r)) {
                const QString k1 = keyOf(1, r);
                auto it1 = pend[size_t(p0)].childByKey.constFind(k1);
                if (it1 == pend[size_t(p0)].childByKey.constEnd()) {
                    // pend is indexed afresh after this call instead of through a kept reference,
                    // as the call may move its contents.
                    p1 = newGroup(1, pend[size_t(p0)].group, r);
                    pend[size_t(p0)].childByKey.insert(k1, p1);
                    pend[size_t(p0)].children.push_back(p1);
                } else {
                    p1 = it1.value();
                }
            }
            addRow(m_groups[size_t(pend[size_t(p1)].group)], row);
            groupOfRow[size_t(r)] = p1;
        }
        if (levels > 0) {
            // Counts the rows of each group. With two levels only the inner groups are counted,
            // and the outer ones stay at 0 because their rows hang on the inner ones.
            for (int g : groupOfRow)
                ++pend[size_t(g)].count;
            int at = 0;
            // Groups of 2 and 3 rows start at 0 and 2. The count is then set back to 0, to serve
            // as the fill position in the next loop, which brings it to its old value.
            for (Pending& P : pend) {
                P.first = at;
                at += P.count;
                P.count = 0;
            }
            rowsInGroups.resize(size_t(at));
            for (int r = 0; r < RowCount(); ++r) {
                Pending& P = pend[size_t(groupOfRow[size_t(r)])];
                // Rows are placed in ascending order, which keeps the data order within each
                // group.
                rowsInGroups[size_t(P.first + P.count++)] = r;
            }
        }
        auto rowsOf = [&](const Pending& P) {
            return std::span<const int>(rowsInGroups.data() + P.first, size_t(P.count));
        };

        // A footer hangs beside its group's header, under the same parent, and not inside it, so
        // it stays in sight when the group is collapsed.
        auto emitFooter = [&](SGGroup& g, SGNode* parent, int groupIndex) {
            ComputeFooterText(g);
            for (int l = 0; l < g.footerLines.size(); ++l) {
                SGNode* f = NewNode(SGNode::Footer, parent);
                f->level = g.level;
                f->group = groupIndex;
                f->line = l;
            }
        };
        auto addData = [&](SGNode* parent, int r) {
            SGNode* d = NewNode(SGNode::Data, parent);
            d->dataRow = r;
            d->level = levels;
            // Links the data row back to its node; IndexOf and the sum updates start from here.
            m_rowNode[size_t(r)] = d;
        };
        for (int p0 : top) {
            Pending& P0 = pend[size_t(p0)];
            // References into m_groups can be held from here on, as no group is added any more.
            SGGroup& g0 = m_groups[size_t(P0.group)];
            SGNode* h0 = NewNode(SGNode::Header, m_root);
            h0->level = 0;
            h0->group = P0.group;
            g0.header = h0;
            if (levels == 1) {
                for (int r : rowsOf(P0))
                    addData(h0, r);
            } else {
                for (int p1 : P0.children) {
                    Pending& P1 = pend[size_t(p1)];
                    SGGroup& g1 = m_groups[size_t(P1.group)];
                    SGNode* h1 = NewNode(SGNode::Header, h0);
                    h1->level = 1;
                    h1->group = P1.group;
                    g1.header = h1;
                    for (int r : rowsOf(P1))
                        addData(h1, r);
                    // The inner footer follows its header under the outer one; the outer footer
                    // comes after all inner groups, directly under the root.
                    emitFooter(g1, h0, P1.group);
                }
            }
            emitFooter(g0, m_root, P0.group);
        }
        // With a grand total but no levels the rows hang directly under the root.
        if (levels == 0) {
            for (int r = 0; r < RowCount(); ++r)
                addData(m_root, r);
        }
        // The grand total lines come last under the root, below all groups or rows.
        ComputeGrand();
        for (int l = 0; l < m_grandLines.size(); ++l) {
            SGNode* g = NewNode(SGNode::Grand, m_root);
            g->level = -1;
            g->line = l;
        }
    }
}
