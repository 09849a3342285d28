#pragma once

#include "platform/grid/SGGrid.h"

#include <QAbstractItemModel>
#include <QHash>
#include <memory>
#include <vector>

// One data column of the grid.
struct SGColumn {
    QString key;
    QString caption;
    int widthTwips = -1;
    bool hidden = false;
    bool locked = false;
    SGColumnFormat format = SGColumnFormat::Text;
    SGAlign align = SGAlign::Default;
    SGAlign headAlign = SGAlign::Default;
    bool headBold = false;
    int maxLength = 0;
    bool dropDown = false;
    QStringList items;
    int listWidthTwips = -1;
    int listVisible = 8;
};

// Styles of one data row, kept only for rows that have any.
struct SGRowExtra {
    std::optional<SGStyle> rowStyle;
    QHash<int, SGStyle> cellStyles;
};

struct SGRow {
    QVector<QVariant> cells; // index col - 1
    std::shared_ptr<SGRowExtra> extra;
};

// A visual row while the grid is grouped.
struct SGNode {
    enum Kind : quint8 { Root, Data, Header, Footer, Grand };
    Kind kind = Data;
    int level = 0;
    int dataRow = -1; // 0-based data row (Data)
    int group = -1;   // index into the model's groups (Header, Footer)
    int line = 0;     // footer line
    SGNode* parent = nullptr;
    int indexInParent = 0;
    std::vector<SGNode*> children;
};

struct SGGroup {
    int level = 0;
    int parentGroup = -1;
    QVariant value;
    QString valueText;
    int count = 0;
    QVector<qint64> sums;
    QStringList footerLines;
    SGNode* header = nullptr;
};

struct SGGroupLevel {
    int col = 0;
    QString caption;
    SGGroupTextFn headingText;
    QList<int> sumCols;
    SGGroupTextFn footerText;
};

// The grid's data: columns, rows, and while grouped the tree of visual rows. Rows are stored
// flat in data order; grouping only builds the visual tree over them.
class SGGridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit SGGridModel(QObject* parent = nullptr);
    ~SGGridModel() override;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;

    // Columns (col numbers from 1).
    int AddColumn(const QString& key, const QString& caption, int widthTwips);
    void RemoveAllColumns();
    int ColumnCount() const { return int(m_cols.size()); }
    SGColumn* Column(int col);
    const SGColumn* Column(int col) const;
    void ColumnChanged(int col); // repaint after a column setting changed

    // Rows (row numbers from 1).
    int RowCount() const { return int(m_rows.size()); }
    void SetRowCount(int n);
    int AppendRow();
    void RemoveRow(int row);
    void SetRows(QVector<QVector<QVariant>> rows);
    // Every row's cells, taken out of the grid, which is left without rows.
    QVector<QVector<QVariant>> TakeRows();
    QVariant Value(int col, int row) const;
    QString Text(int col, int row) const;
    void SetValue(int col, int row, const QVariant& value);
    SGRowExtra& Extra(int row);
    const SGRowExtra* ExtraOf(int row) const;
    void ClearRowStyles();
    void SortBy(int col, Qt::SortOrder order);

    // Bulk updates: no signals per cell; EndUpdate resets the model once.
    void BeginUpdate();
    void EndUpdate();
    bool InUpdate() const { return m_updateDepth > 0; }

    // Grouping.
    QVector<SGGroupLevel>& Levels() { return m_levels; }
    const QVector<SGGroupLevel>& Levels() const { return m_levels; }
    QList<int> GroupSumCols(int level) const;
    QList<int>& GrandCols() { return m_grandCols; }
    SGGroupTextFn& GrandText() { return m_grandText; }
    bool IsGrouped() const { return !m_levels.isEmpty() || m_grandText != nullptr; }
    void Rebuild(); // rebuild the visual tree (model reset)
    // Recounts the sums and footer texts over the same groups (a rebuild only when the number
    // of footer lines changes).
    void RefreshSums();
    const std::vector<SGGroup>& Groups() const { return m_groups; }
    SGGroupInfo InfoOf(const SGGroup& g) const;
    SGGroupInfo GrandInfo() const;
    const QStringList& GrandLines() const { return m_grandLines; }

    // Mapping between data rows and indexes.
    QModelIndex IndexOf(int col, int row) const;   // row from 1
    int DataRowOf(const QModelIndex& index) const; // from 1; 0 for group rows
    SGNode* NodeOf(const QModelIndex& index) const;
    bool IsGroupRow(const QModelIndex& index) const;
    QString GroupRowText(const QModelIndex& index) const;
    bool IsHeaderRow(const QModelIndex& index) const;
    const SGNode* Root() const { return m_root; }
    QModelIndex IndexOfNode(const SGNode* node, int col) const;

    // Styles.
    SGStyle styles[7];
    bool readOnly = false;
    int rowHeightPx = 24;
    int headerColumnTwips = 600; // the leading header column
    bool editable(const QModelIndex& index) const;
    bool checkable(const QModelIndex& index) const;

signals:
    // A cell's value changed through its editor or its check box.
    void UserChanged(int row, int col);
    // The visual tree was rebuilt.
    void Rebuilt();

private:
    void ClearTree();
    void BuildTree(); // the visual tree from the rows now held (no reset signals)
    SGNode* NewNode(SGNode::Kind kind, SGNode* parent);
    void ComputeFooterText(SGGroup& g);
    void ComputeGrand();
    // A summed or grouped cell changed: refresh sums (or regroup).
    void AfterCellChange(int col, int row0, const QVariant& oldValue);
    QFont FontFor(const SGStyle& base, const SGStyle* over) const;

    QVector<SGColumn> m_cols;
    std::vector<SGRow> m_rows;
    QVector<SGGroupLevel> m_levels;
    QList<int> m_grandCols;
    SGGroupTextFn m_grandText;
    QVector<qint64> m_grandSums;
    QStringList m_grandLines;

    // Visual tree (grouped mode only); nodes live in the pool until the next rebuild, in blocks
    // that never move (the tree and the views' indexes point at them).
    std::vector<std::unique_ptr<SGNode[]>> m_pool;
    size_t m_poolBlock = 0; // the block nodes are taken from
    size_t m_poolUsed = 0;  // nodes taken from that block
    SGNode* m_root = nullptr;
    std::vector<SGNode*> m_rowNode; // data row -> node
    std::vector<SGGroup> m_groups;
    bool m_grouped = false; // the tree is in use
    int m_updateDepth = 0;
    bool m_resetPending = false;
    bool m_regroupPending = false;
};
