#include "shell/lists/ListWindow.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FocusChain.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/gHelpers.h"
#include "shell/common/modPublicVar.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>
#include <utility>

namespace {

// Error number shown when the spreadsheet file cannot be written (the classic "Path/File access
// error"), so the box reads like every other error box of the program.
constexpr int kFileWriteError = 75;

// The frame round a list: a plain grey border with the caption in dark red on it. Drawn here, not
// by a style sheet: a sheet on the frame would have every control inside it (the grid, its
// headings, the search row) drawn by the slower style-sheet style, its rules matched afresh for
// each window opened and each heading drawn anew; and the style's own frame stretches a pixmap
// over the whole box on every paint.
class ListFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QFontMetrics fm(font());
        p.setPen(QColor(160, 160, 160));
        p.drawRect(rect().adjusted(0, fm.height() / 2, -1, -1));
        if (title().isEmpty())
            return;
        const QRect caption(8, 0, fm.horizontalAdvance(title()) + 6, fm.height());
        p.fillRect(caption, palette().window());
        p.setPen(QColor(128, 0, 0));
        p.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
    }
};

void SetTextColour(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

// Cell writes and grouping of one load: the grid regroups and recomputes its sums once, when the
// batch ends, instead of after every step.
class GridBatch {
public:
    explicit GridBatch(SGGrid* grid) : m_grid(grid) { m_grid->BeginUpdate(); }
    ~GridBatch() { m_grid->EndUpdate(); }
    GridBatch(const GridBatch&) = delete;
    GridBatch& operator=(const GridBatch&) = delete;

private:
    SGGrid* m_grid;
};

// Lets a pool thread free a list's rows, so that the window goes on at once. The cells are plain
// values (texts, numbers, days) that no other object points into.
void FreeElsewhere(QVector<QVector<QVariant>>&& rows) {
    if (rows.isEmpty())
        return;
    QThreadPool::globalInstance()->start([rows = std::move(rows)]() mutable { rows = {}; });
}

QFont Tahoma(qreal points) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    return f;
}

} // namespace

void ApplyListGridLook(SGGrid* g) {
    g->SetReadOnly(true);
    g->SetRowSelection(true);
    const QString tahoma = QStringLiteral("Tahoma");
    SGStyle normal;
    normal.fontFamily = tahoma;
    normal.pointSize = 9;
    g->SetStyle(SGStylePart::Normal, normal);
    SGStyle heading;
    heading.fontFamily = tahoma;
    heading.pointSize = 10;
    heading.bold = true;
    heading.foreColor = Qt::black;
    g->SetStyle(SGStylePart::Heading, heading);
    SGStyle groupHeader;
    groupHeader.fontFamily = tahoma;
    groupHeader.pointSize = 10;
    groupHeader.bold = true;
    groupHeader.accentColor = QColor(255, 207, 0);
    g->SetStyle(SGStylePart::GroupHeader, groupHeader);
    SGStyle groupFooter;
    groupFooter.fontFamily = tahoma;
    groupFooter.pointSize = 10;
    groupFooter.bold = true;
    groupFooter.foreColor = QColor(0, 0, 255);
    groupFooter.backColor = QColor(255, 255, 224);
    groupFooter.align = SGAlign::Right;
    groupFooter.accentColor = QColor(255, 207, 0);
    g->SetStyle(SGStylePart::GroupFooter, groupFooter);
    SGStyle tip;
    tip.fontFamily = tahoma;
    tip.pointSize = 10;
    g->SetStyle(SGStylePart::Tip, tip);
    g->SetStyle(SGStylePart::Selection, SGStyle{});
    SGStyle inactive;
    inactive.foreColor = Qt::black;
    g->SetStyle(SGStylePart::InactiveSelection, inactive);

    g->RemoveAllColumns();
    g->SetHeadingHeight(420);
    g->SetColumnWidth(0, 0);
}

ListWindow::ListWindow(const QString& objectName, const QString& caption, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlag(Qt::FramelessWindowHint, true);
    setFont(Tahoma(8.25));
    resize(TwipsSize(9030, 5745));
    move(0, 0);
}

ListWindow::~ListWindow() = default;

void ListWindow::Setup(const ListSetup& s) {
    m_views = s.views;
    m_connection = s.connection;
    for (const ListKey& k : s.keys)
        m_keyCommand.insert(k.key, k.command);
    m_closeId = s.closeId;
    m_exportId = s.exportId;
    m_collapseId = s.collapseId;
    m_expandId = s.expandId;
    m_viewsId = s.viewsId;
    m_reloadOnActivation = s.reloadOnActivation;

    // Load: a fresh state, no query, an empty list under the first view's headings.
    SharedSQL2.clear();
    SharedSQL.clear();
    BuildFrame(s);
    BuildToolBar(s);
    if (m_begin) {
        // One reading for both, so a window loaded at midnight opens on one day.
        const QDate today = Clock::Today();
        m_begin->setDate(today);
        m_end->setDate(today);
        EnablePickers(s.pickersEnabled);
        // Connected only now, so setting today's dates above reloads nothing.
        if (s.reloadOnDateChange) {
            connect(m_begin, &QDateEdit::dateChanged, this, &ListWindow::OnDateChanged);
            connect(m_end, &QDateEdit::dateChanged, this, &ListWindow::OnDateChanged);
        }
    }
    if (!m_views.isEmpty())
        SetupView(m_views.first());
    DataSaved = false;
    MarkLoaded();
    UpdatePopupChecks();

    // The window previews the keys of every control it holds.
    new KeyPreview(this, [this](QKeyEvent* e, QWidget* to) { return PreviewKey(e, to); });
}

void ListWindow::BuildFrame(const ListSetup& s) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_frame = new ListFrame(s.frameCaption, this);
    m_frame->setObjectName(QStringLiteral("fraData"));
    const QFont f9 = Tahoma(9);

    auto* rows = new QGridLayout(m_frame);
    rows->setContentsMargins(Twips(90), Twips(150), Twips(15), Twips(20));
    rows->setHorizontalSpacing(Twips(15));
    rows->setVerticalSpacing(Twips(60));
    int row = 0;

    if (s.searchRow) {
        auto* lblCustomer = new QLabel(QStringLiteral("ค้นหาข้อมูล :"), m_frame);
        lblCustomer->setObjectName(QStringLiteral("lblCustomer"));
        lblCustomer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblCustomer->setFont(f9);
        lblCustomer->setMinimumWidth(Twips(975));

        m_search = new QLineEdit(m_frame);
        m_search->setObjectName(QStringLiteral("txtSearch"));
        m_search->setFont(f9);
        // Blue text by the palette: a style sheet of its own would be parsed, and the box drawn by
        // the slower style-sheet style, in every list window opened.
        SetTextColour(m_search, QPalette::Text, Qt::blue);
        m_search->setFixedWidth(Twips(2595));

        m_searchButton = new QToolButton(m_frame);
        m_searchButton->setObjectName(QStringLiteral("cmdSearch"));
        m_searchButton->setIcon(CommandIcon(QStringLiteral("edit-find")));
        m_searchButton->setToolTip(QStringLiteral("ค้นหาข้อมูล"));
        m_searchButton->setCursor(Qt::PointingHandCursor);
        m_searchButton->setFixedSize(TwipsSize(345, 345));
        connect(m_searchButton, &QToolButton::clicked, this, [this] { Guarded([this] { SearchData(); }); });

        m_count = new QLabel(CountLabelText(0), m_frame);
        m_count->setObjectName(QStringLiteral("lblSearch"));
        m_count->setFont(f9);
        SetTextColour(m_count, QPalette::WindowText, Qt::blue);
        m_count->setMinimumWidth(Twips(4485));

        auto* searchRow = new QHBoxLayout;
        searchRow->setSpacing(Twips(15));
        searchRow->addWidget(lblCustomer);
        searchRow->addWidget(m_search);
        searchRow->addWidget(m_searchButton);
        searchRow->addSpacing(Twips(45));
        searchRow->addWidget(m_count, 1);
        rows->addLayout(searchRow, row++, 0);
    }

    m_dateRow = new QHBoxLayout;
    m_dateRow->setSpacing(Twips(15));
    if (s.dateRange) {
        auto* lblPrint1 = new QLabel(QStringLiteral("วันที่เริ่ม :"), m_frame);
        lblPrint1->setObjectName(QStringLiteral("lblPrint_1"));
        lblPrint1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblPrint1->setFont(f9);
        lblPrint1->setMinimumWidth(Twips(915));

        m_begin = new DatePicker(m_frame);
        m_begin->setObjectName(QStringLiteral("dtpDateBegin"));
        m_begin->setFixedWidth(Twips(2415));

        auto* lblPrint0 = new QLabel(QStringLiteral("สิ้นสุด"), m_frame);
        lblPrint0->setObjectName(QStringLiteral("lblPrint_0"));
        lblPrint0->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblPrint0->setFont(f9);
        lblPrint0->setMinimumWidth(Twips(525));

        m_end = new DatePicker(m_frame);
        m_end->setObjectName(QStringLiteral("dtpDateEnd"));
        m_end->setFixedWidth(Twips(2415));

        m_dateRow->addWidget(lblPrint1);
        m_dateRow->addWidget(m_begin);
        m_dateRow->addWidget(lblPrint0);
        m_dateRow->addWidget(m_end);
    }
    m_dateRow->addStretch(1);
    rows->addLayout(m_dateRow, row++, 0);

    m_stack = new QStackedWidget(m_frame);
    m_stack->setObjectName(QStringLiteral("stkList"));
    m_grid = new SGGrid(m_stack);
    m_grid->setObjectName(s.gridName);
    m_grid->setMinimumSize(0, 0);
    m_stack->addWidget(m_grid);
    if (s.rowActivateId != 0) {
        const int id = s.rowActivateId;
        connect(m_grid, &SGGrid::DoubleClicked, this, [this, id](int, int) { Execute(id); });
        connect(m_grid, &SGGrid::EnterPressed, this, [this, id](int, int) { Execute(id); });
    }
    rows->addWidget(m_stack, row, 0);
    rows->setRowStretch(row, 1);

    outer->addWidget(m_frame, 1);

    if (m_search) {
        setTabOrder(m_search, m_searchButton);
        if (m_begin)
            setTabOrder(m_searchButton, m_begin);
    }
    if (m_begin) {
        setTabOrder(m_begin, m_end);
        setTabOrder(m_end, m_grid);
    }
}

void ListWindow::BuildToolBar(const ListSetup& s) {
    auto exec = [this](int id) { Execute(id); };
    m_toolBar = ::BuildToolBar(this, QStringLiteral("Standard"), s.toolBar, exec);
    if (!s.iconStrip.isEmpty() && s.stripCount > 0) {
        // The shop's own icon strip, when it is there, replaces the theme icons: the icons side by
        // side, for the ids from stripFirstId on, in order.
        const QPixmap strip(ProgramFile(s.iconStrip));
        if (!strip.isNull() && strip.width() >= s.stripCount) {
            const int iconWidth = strip.width() / s.stripCount;
            for (int i = 0; i < s.stripCount; ++i)
                if (QAction* a = FindCommand(this, s.stripFirstId + i))
                    a->setIcon(QIcon(strip.copy(i * iconWidth, 0, iconWidth, strip.height())));
        }
    }
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QFont tf = m_toolBar->font();
    tf.setPointSize(10);
    m_toolBar->setFont(tf);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_toolBar);

    if (m_viewsId != 0 && !m_views.isEmpty()) {
        ListPopup views;
        views.toolId = m_viewsId;
        views.objectName = QStringLiteral("mnuViews");
        for (const CommandDef& d : s.toolBar)
            if (d.id == m_viewsId)
                views.title = d.caption;
        for (const ListView& v : m_views)
            views.items << CommandDef{v.id, v.item, {}, {}};
        views.checkedId = [this] { return m_viewId; };
        AddPopup(views);
    }
}

QMenu* ListWindow::AddPopup(const ListPopup& p) {
    QMenu* menu = BuildMenu(this, p.title, p.items, [this](int id) { Execute(id); });
    menu->setObjectName(p.objectName);
    if (p.checkedId) {
        for (const CommandDef& d : p.items)
            if (QAction* a = FindCommand(this, d.id)) {
                // A plain check mark on the current item, no icon.
                a->setIcon(QIcon());
                a->setCheckable(true);
            }
        m_checks.insert(menu, p.checkedId);
        // The update step before the list shows: the current item carries the check mark.
        connect(menu, &QMenu::aboutToShow, this, &ListWindow::UpdatePopupChecks);
    }
    if (QAction* tool = FindCommand(this, p.toolId)) {
        tool->setMenu(menu);
        if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(tool)))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    m_popups.insert(p.toolId, menu);
    return menu;
}

void ListWindow::UpdatePopupChecks() {
    for (auto it = m_checks.constBegin(); it != m_checks.constEnd(); ++it) {
        const int checked = it.value()();
        for (QAction* a : it.key()->actions())
            if (a->isCheckable())
                a->setChecked(a->data().toInt() == checked);
    }
}

void ListWindow::AddFilterWidget(QWidget* w) {
    w->setParent(m_frame);
    // Before the stretch that closes the row.
    m_dateRow->insertWidget(m_dateRow->count() - 1, w);
}

void ListWindow::ShowInGridPlace(QWidget* w) {
    if (!w) {
        m_stack->setCurrentWidget(m_grid);
        return;
    }
    if (m_stack->indexOf(w) < 0)
        m_stack->addWidget(w);
    m_stack->setCurrentWidget(w);
}

void ListWindow::EnablePickers(bool on) {
    if (!m_begin)
        return;
    m_begin->setEnabled(on);
    m_end->setEnabled(on);
}

void ListWindow::MarkLoaded() {
    m_loadedAtSaveCount = DataSavedCount;
}

const ListView* ListWindow::View(int id) const {
    for (const ListView& v : m_views)
        if (v.id == id)
            return &v;
    return nullptr;
}

// ---- commands ----

void ListWindow::Execute(int id) {
    Guarded([this, id] {
        // A command, by key or by the tool bar, runs on what the open cell holds.
        SGGrid::EndEditsIn(this);
        if (!OnCommand(id))
            RunLayerCommand(id);
    });
}

bool ListWindow::RunLayerCommand(int id) {
    if (id == 0)
        return false;
    if (id == m_closeId) {
        // Released once the command that asked for it has returned: the tool button that was
        // clicked belongs to this window.
        QMetaObject::invokeMethod(
            this, [this] { FormRegistry::Unload(this); }, Qt::QueuedConnection);
        return true;
    }
    if (id == m_exportId) {
        ExportExcel();
        return true;
    }
    if (id == m_collapseId) {
        m_grid->CollapseAll();
        return true;
    }
    if (id == m_expandId) {
        m_grid->ExpandAll();
        return true;
    }
    if (View(id)) {
        SelectView(id);
        return true;
    }
    return false;
}

void ListWindow::SelectView(int id) {
    const ListView* v = View(id);
    if (!v)
        return;
    m_viewId = id;
    if (!v->caption.isEmpty())
        setWindowTitle(v->caption);
    UpdatePopupChecks();
    MarkLoaded();
    SetUpAndFill(*v, false);
    OnViewChanged(id);
}

void ListWindow::ReloadCurrent(bool search) {
    if (m_viewId == 0 && !m_views.isEmpty()) {
        m_viewId = m_views.first().id;
        UpdatePopupChecks();
    }
    const ListView* v = View(m_viewId);
    if (!v)
        return;
    MarkLoaded();
    SetUpAndFill(*v, search);
}

void ListWindow::RefreshData() {
    ReloadCurrent(false);
    if (m_search)
        m_search->clear();
}

void ListWindow::SearchData() {
    if (!m_search || !PrepareSearchBox(m_search))
        return;
    // The box is emptied whether or not the search worked.
    struct Clear {
        QLineEdit* box;
        ~Clear() { box->clear(); }
    } clear{m_search};
    ReloadCurrent(true);
}

void ListWindow::OnDateChanged() {
    Guarded([this] { ReloadCurrent(false); });
}

// ---- grid ----

void ListWindow::SetupView(const ListView& v) {
    // One model reset for the whole layout: the view measures its headings once, not once for
    // each column added.
    GridBatch batch(m_grid);
    // The rows go before the columns, freed on another thread.
    FreeElsewhere(m_grid->TakeRows());
    m_grid->ForgetPlace();
    ApplyListGridLook(m_grid);
    m_grid->SetReadOnly(!v.editable);
    for (const ListColumn& c : v.columns) {
        const int col = m_grid->AddColumn(c.key, c.caption, c.widthTwips);
        if (c.align != SGAlign::Default) {
            m_grid->SetColumnAlignment(col, c.align);
            m_grid->SetHeadingAlignment(col, c.align);
        }
        m_grid->SetColumnFormat(col, c.format);
        m_grid->SetHeadingBold(col, c.boldHeading);
        if (c.hidden)
            m_grid->SetColumnHidden(col, true);
        if (c.locked)
            m_grid->SetColumnLocked(col, true);
    }
}

SqlCondition ListWindow::DateFilter(const QString& column) const {
    if (!m_begin)
        return {};
    return DateRangeFilter(m_begin->date(), m_end->date(), column);
}

SqlCondition ListWindow::SearchOver(const QStringList& columns) const {
    return SearchFilter(m_search ? m_search->text() : QString(), columns);
}

ListQuery ListWindow::QueryOf(const ListView& v, bool search, short serviceKind) const {
    if (v.query)
        return v.query(*this, search);
    const SqlCondition own = v.restriction ? v.restriction(serviceKind) : SqlCondition{};
    const SqlCondition dates = v.dateColumn.isEmpty() ? SqlCondition{} : DateFilter(v.dateColumn);
    const SqlCondition where =
        ListWhere(search && !v.searchColumns.isEmpty(), SearchOver(v.searchColumns), own, dates);
    QString sql = v.select + where.sql;
    if (!v.orderBy.isEmpty()) {
        if (!sql.endsWith(u' '))
            sql += u' ';
        sql += v.orderBy;
    }
    return {sql, where.params};
}

bool ListWindow::SetUpAndFill(const ListView& v, bool search) {
    return FillView(v, search, -1, [this, &v] { SetupView(v); });
}

bool ListWindow::FillView(const ListView& v, bool search, short serviceKind,
                          const std::function<void()>& layout) {
    const ListQuery q = QueryOf(v, search, serviceKind < 0 ? v.serviceKind : serviceKind);
    const QList<ListGroup> groups = v.groups;
    const auto arrange = v.arrange;
    return FillQuery(
        q, v.row,
        [this, groups, arrange](SGGrid* g) {
            if (arrange)
                arrange(g);
            ApplyGroups(groups);
        },
        v.finishRows, layout);
}

bool ListWindow::FillQuery(const ListQuery& q,
                           const std::function<QVector<QVariant>(const StoredRow&, DayCache&)>& row,
                           const std::function<void(SGGrid*)>& arrange,
                           const std::function<void(QVector<QVector<QVariant>>&)>& finishRows,
                           const std::function<void()>& layout) {
    SharedRecordset = Recordset();
    SharedSQL = q.sql;
    QVector<QVector<QVariant>> rows;
    std::optional<DbError> failed;
    {
        // One batch: the grid regroups, sums and expands every group once, when the batch ends.
        GridBatch batch(m_grid);
        if (layout)
            layout();
        // A month's old rows take milliseconds to free: another thread frees them while the new
        // ones are read.
        FreeElsewhere(m_grid->TakeRows());
        // The count of the empty grid until the new rows are in, whatever stops the fill.
        if (m_count)
            m_count->setText(CountLabelText(0));
        try {
            // The cells are built on two threads; each keeps its own cache of repeated texts.
            DayCache days[2];
            rows =
                DataConnection().ReadCells(SharedSQL, q.params, [&row, &days](const StoredRow& r, int lane) {
                    return row(r, days[lane]);
                });
        } catch (const DbError& e) {
            // Never a stale or partial list: the grid stays empty.
            failed = e;
            rows.clear();
        }
        if (!failed) {
            if (m_count)
                m_count->setText(CountLabelText(int(rows.size())));
            m_grid->SetHeadingHeight(420);
            m_grid->SetColumnWidth(0, 0);
            if (finishRows)
                finishRows(rows);
            m_grid->SetRows(std::move(rows));
            if (arrange)
                arrange(m_grid);
        }
    }
    if (failed) {
        // A list that cannot be read says so with the exclamation icon, as every list does.
        MessageBox::Error(*failed, MsgIcon::Warning);
        return false;
    }
    return true;
}

void ListWindow::ApplyGroups(const QList<ListGroup>& groups) {
    if (groups.isEmpty())
        return;
    QList<int> cols;
    for (const ListGroup& g : groups)
        cols << m_grid->ColumnIndex(g.key);
    m_grid->SetGroupBy(cols);
    for (int level = 0; level < groups.size(); ++level) {
        const ListGroup& g = groups[level];
        m_grid->SetGroupCaption(level, g.caption);
        if (!g.sumKey.isEmpty()) {
            m_grid->AddGroupSum(level, m_grid->ColumnIndex(g.sumKey));
            const QString prefix = g.footerPrefix;
            m_grid->SetGroupFooterText(level, [prefix](const SGGroupInfo& info) {
                return prefix + (info.sums.isEmpty() ? Currency() : info.sums.first()).Format();
            });
        }
    }
    // Without rows there is no group heading to name the value: the column's heading stays.
    if (m_grid->RowCount() > 0)
        for (int col : cols)
            m_grid->SetColumnHidden(col, true);
}

QString ListWindow::CurrentRowText(int col) {
    const int row = m_grid->CurrentRow();
    if (row < 1 || row > m_grid->RowCount())
        return {};
    m_grid->SetCurrentCell(col, row);
    return m_grid->CellText(col, row);
}

Connection& ListWindow::DataConnection() const {
    Connection* conn = m_connection ? m_connection() : MainConnection.get();
    if (!conn || !conn->IsOpen())
        throw DbError(DbError::GeneralFailure,
                      QStringLiteral("Operation is not allowed when the object is closed."));
    return *conn;
}

bool ListWindow::DeleteInTransaction(const QList<ListQuery>& statements) {
    const bool deleted = Guarded([&] {
        Connection& conn = DataConnection();
        Transaction tx(conn);
        for (const ListQuery& q : statements) {
            SharedSQL2 = q.sql;
            conn.Execute(SharedSQL2, q.params);
        }
        tx.Commit();
    });
    if (!deleted)
        return false;
    // Like a save: every list loaded before the delete reloads when it is next activated.
    ++DataSavedCount;
    return true;
}

void ListWindow::ExportExcel() {
    if (m_grid->RowCount() < 1)
        return;
    // The dialog asks nothing: the file written is the one named after the extension is added,
    // and that is the one asked about.
    QString name = FileDialog::GetSaveFileName(this, QStringLiteral("ส่งออกเป็นไฟล์ Microsoft Excel"),
                                               ProgramFolder(), QStringLiteral("Microsoft Excel (*.xlsx)"),
                                               QStringLiteral("xlsx"), false);
    if (name.trimmed().isEmpty())
        return;
    name = ForceXlsxSuffix(name);
    if (QFileInfo::exists(name) &&
        !MessageBox::Confirm(QStringLiteral("มีไฟล์ ") + name + QStringLiteral(" อยู่แล้ว ต้องการบันทึกทับหรือไม่?"),
                             QStringLiteral("รายงานสถานะ")))
        return;
    QString error;
    if (!m_grid->ExportToXlsx(name, &error)) {
        MessageBox::Error(kFileWriteError, error.isEmpty() ? name : error);
        return;
    }
    OpenFileShell(name);
}

// ---- activation, keys ----

void ListWindow::OnActivated() {
    if (m_activating)
        return;
    m_activating = true;
    if (m_subWindow) {
        m_subWindow->raise();
        if (!m_subWindow->isMaximized())
            m_subWindow->showMaximized();
    } else {
        raise();
    }
    // A save since the list was loaded (the counter's among them) shows at once.
    if (m_reloadOnActivation && (DataSaved || DataSavedCount != m_loadedAtSaveCount))
        Guarded([this] { RefreshData(); });
    m_activating = false;
}

void ListWindow::HookSubWindow() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || sub == m_subWindow)
        return;
    m_subWindow = sub;
    m_maximisedOnce = false;
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                    OnActivated();
            });
}

void ListWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    HookSubWindow();
    // Maximised from the first show on, whether or not the frame was already active then.
    if (m_subWindow && !m_maximisedOnce) {
        m_maximisedOnce = true;
        QTimer::singleShot(0, m_subWindow, [sub = m_subWindow] {
            if (sub && !sub->isMaximized())
                sub->showMaximized();
        });
        if (!m_subWindow->isMaximized())
            m_subWindow->showMaximized();
    }
}

bool ListWindow::event(QEvent* e) {
    // The frame is known as soon as the window is put in it, before its first activation.
    if (e->type() == QEvent::ParentChange)
        HookSubWindow();
    // As a top-level window (never inside the main window's child area) activation arrives here;
    // as a child window the sub-window's state change reports it.
    if (e->type() == QEvent::WindowActivate && isWindow())
        OnActivated();
    return QWidget::event(e);
}

bool ListWindow::PreviewKey(QKeyEvent* key, QWidget* to) {
    // The keys of the window's table whatever control has the focus and whatever the shift
    // state; the key still goes on to the control.
    const auto command = m_keyCommand.constFind(key->key());
    if (command != m_keyCommand.constEnd()) {
        Execute(command.value());
        return false;
    }

    if (m_search && to == m_search) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Guarded([this] { SearchData(); });
            return true;
        }
        return false;
    }
    auto inPicker = [to](DatePicker* p) { return p && (to == p || p->isAncestorOf(to)); };
    if (inPicker(m_begin) || inPicker(m_end)) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FocusNextField(inPicker(m_begin) ? m_begin : m_end);
            return true;
        }
        // Arrows and the calendar drop-down type nothing and still work; typed characters are
        // dropped.
        if (KeyEventCode(key) != 0)
            return true;
        return false;
    }
    return false;
}
