#pragma once

// The list-window layer: every list window of the program (records, rates, customers, goods,
// remittance, closing, reports) is a ListWindow that describes its views as data and adds only
// its own commands. The layer owns the frame, the tool bar and its pop-ups, the filter row (search
// box, count label, date range), the grid's look and its batched fill, the key preview, the
// reload after saves, the error box of a failed command or query, the delete in one transaction
// and the spreadsheet export.
//
// How to write a list window
// --------------------------
//   class frmThingList : public ListWindow {
//   public:
//       enum Command { ID_ADD = 500, ID_EDIT = 501, ID_DELETE = 502, ID_CLOSE = 506,
//                      ID_EXPORT = 507, ID_VIEWS = 511, ID_VIEW_ALL = 512 };
//       frmThingList() : ListWindow(QStringLiteral("frmThingList"), QStringLiteral("Caption")) {
//           ListSetup s;
//           s.toolBar = {{ID_ADD, QStringLiteral("เพิ่ม F3"), QStringLiteral("list-add"), {}}, ...};
//           s.closeId = ID_CLOSE;        // the layer runs these four itself
//           s.exportId = ID_EXPORT;
//           s.viewsId = ID_VIEWS;        // the tool-bar item that drops the views pop-up
//           s.rowActivateId = ID_EDIT;   // double-click or Enter on a row
//           s.keys = {{Qt::Key_F3, ID_ADD}, {Qt::Key_F4, ID_EDIT}, {Qt::Key_F5, ID_DELETE}};
//           s.views = {ThingsView()};    // one ListView per view: see ListView below
//           Setup(s);                    // builds everything; the list starts empty
//       }
//   protected:
//       bool OnCommand(int id) override; // the window's own commands: add, edit, delete, ...
//   };
//
// - A view (ListView) is columns + a query (SELECT ... FROM, search columns, own restriction
//   with bound parameters, ORDER BY; the layer adds the search and the date range) + a row mapper
//   (query row -> grid cells, one per column, key column first) + grouping and footers.
//   Choosing a view's command id lays the grid out and fills it; RefreshData/SearchData reload
//   the current view (the first view when none was chosen yet).
// - Commands all go through Execute(id): it catches DbError and std::exception and shows the
//   standard error box, so OnCommand and everything it calls simply throw. Wrap a slot of your
//   own (a button, a grid signal) in Guarded([&] { ... }) (shell/common/Guarded.h) for the same
//   net.
// - Delete with DeleteInTransaction({statements}): all or nothing, other lists reload after it.
// - Keys: s.keys maps a key to a command id; one key press runs its command once, whatever
//   control has the focus (or the window's frame, after a click on a label). Keys not in the
//   table go on to the controls untouched. Keys of a window's own: override PreviewKey.
// - Seams for windows that are not plain lists: AddPopup (a second pop-up whose check mark
//   follows a value of yours), AddFilterWidget (extra controls in the date row), ShowInGridPlace
//   (a report viewer where the grid is), s.pickersEnabled = false (date pickers disabled until
//   EnablePickers), s.reloadOnActivation = false, ListView::editable (an editable grid).
// - Tests find controls by objectName: "fraData", "txtSearch", "cmdSearch", "lblSearch",
//   "dtpDateBegin", "dtpDateEnd", the grid (s.gridName, "SGGridService" by default), the tool
//   bar "Standard", the views pop-up "mnuViews" and every command as "cmd<id>".

#include "platform/db/StoredRow.h"
#include "platform/grid/SGGrid.h"
#include "platform/ui/CommandBars.h"
#include "shell/common/Guarded.h"
#include "shell/lists/ListCells.h"
#include "shell/lists/ListFilter.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class Connection;
class DatePicker;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QStackedWidget;
class QToolBar;
class QToolButton;
class ListWindow;

// One column of a view.
struct ListColumn {
    QString key;
    QString caption;
    int widthTwips = -1; // -1: the grid's default width
    SGAlign align = SGAlign::Default;
    SGColumnFormat format = SGColumnFormat::Text;
    bool hidden = false; // kept for the key, never shown
    bool locked = false;
    bool boldHeading = true;
};

// One grouping level of a view. The grouped column is hidden once the rows are grouped (its value
// is in the group heading; an empty list keeps its heading); with a sum column, every group ends in a footer
// line of footerPrefix followed by the group's sum ("#,##0.00").
struct ListGroup {
    QString key;
    QString caption;
    QString sumKey;
    QString footerPrefix;
};

// A query with its bound parameters.
struct ListQuery {
    QString sql;
    QVariantList params;
};

// A view of a list window, as data.
struct ListView {
    int id = 0;            // its command id (and views pop-up item)
    QString item;          // the pop-up item's text
    QString caption;       // the window's caption while the view is current (empty: unchanged)
    short serviceKind = 0; // the service the view lists (0: none of its own)
    QList<ListColumn> columns;

    // The query, composed by the layer as: select + " WHERE " search AND restriction AND date
    // range + " " + orderBy, each part only when present (ListWhere).
    QString select;            // "SELECT ... FROM ..." without WHERE
    QStringList searchColumns; // the columns the search text is looked for in
    // The view's own condition for a service kind (the view's serviceKind unless a caller passes
    // another); empty function: none.
    std::function<SqlCondition(short serviceKind)> restriction;
    QString orderBy;                                                   // "ORDER BY ..."
    QString dateColumn = QStringLiteral("tbl_SV_Payment.DatePayment"); // empty: no date range
    // Replaces the composed query when set.
    std::function<ListQuery(const ListWindow& w, bool search)> query;

    // One query row to the grid's cells, in the order of columns. The day cache lasts one fill.
    // It runs on two threads at once, each with its own day cache: it must read nothing but the
    // row and what it captured by value.
    std::function<QVector<QVariant>(const StoredRow& row, DayCache& days)> row;

    // All the mapped rows of one fill, before they go into the grid: for cells that depend on
    // other rows (may be empty).
    std::function<void(QVector<QVector<QVariant>>& rows)> finishRows;

    QList<ListGroup> groups;
    // Anything more the view does to the filled grid, before it regroups (may be empty).
    std::function<void(SGGrid* grid)> arrange;
    bool editable = false; // the grid stays editable (check boxes ticked in the list)
};

// A drop-down list of commands under a tool-bar item. checkedId tells which item carries the
// check mark each time the pop-up opens (0: none); empty function: no check marks.
struct ListPopup {
    int toolId = 0;
    QString objectName;
    QString title;
    QList<CommandDef> items;
    std::function<int()> checkedId;
};

// A key the window previews and the command it runs.
struct ListKey {
    int key;
    int command;
};

struct ListSetup {
    QList<CommandDef> toolBar;
    QList<ListView> views;
    QList<ListKey> keys;
    // Ids the layer runs itself (0: the window has no such command).
    int closeId = 0;
    int exportId = 0;
    int collapseId = 0;
    int expandId = 0;
    int viewsId = 0; // the tool-bar item dropping the views pop-up
    // The command a double-click or Enter on a grid row runs (0: none), the edit command mostly.
    int rowActivateId = 0;
    QString frameCaption = QStringLiteral(" ข้อมูลการให้บริการ ");
    QString gridName = QStringLiteral("SGGridService");
    // The shop's own icon strip (program folder) replacing the theme icons of the commands
    // stripFirstId .. stripFirstId + stripCount - 1; empty: theme icons only.
    QString iconStrip;
    int stripFirstId = 0;
    int stripCount = 0;
    bool searchRow = true;          // the search box, its button and the count label
    bool dateRange = true;          // the two date pickers (today to today at load)
    bool pickersEnabled = true;     // false: disabled until EnablePickers()
    bool reloadOnActivation = true; // reload when a save happened since the list was loaded
    bool reloadOnDateChange = true;
    // The database the lists read and the deletes write (empty: the main database). The post-code
    // directory lives in a file of its own.
    std::function<Connection*()> connection;
};

class ListWindow : public QWidget {
    Q_OBJECT
public:
    // objectName is the window's class name; caption the window's caption at load.
    ListWindow(const QString& objectName, const QString& caption, QWidget* parent = nullptr);
    ~ListWindow() override;

    // The current view's id; 0 until a view was chosen or a reload ran.
    int CurrentViewId() const { return m_viewId; }
    const ListView* CurrentView() const { return View(m_viewId); }
    const ListView* View(int id) const;
    const QList<ListView>& Views() const { return m_views; }

    SGGrid* Grid() const { return m_grid; }
    QLineEdit* SearchBox() const { return m_search; }
    QLabel* CountLabel() const { return m_count; }
    DatePicker* DateBegin() const { return m_begin; }
    DatePicker* DateEnd() const { return m_end; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QMenu* Popup(int toolId) const { return m_popups.value(toolId); }

    // The filters of a list query from the window's controls.
    SqlCondition DateFilter(const QString& column = QStringLiteral("tbl_SV_Payment.DatePayment")) const;
    SqlCondition SearchOver(const QStringList& columns) const;
    // The composed query of a view (see ListView) for the given service kind.
    ListQuery QueryOf(const ListView& view, bool search, short serviceKind) const;

    // Reloads the current view (the first view when none is current) and empties the search box.
    virtual void RefreshData();
    // Cleans the search box (PrepareSearchBox), reloads the current view with the search, then
    // empties the box; a blank search does nothing.
    virtual void SearchData();
    // Writes the grid to an .xlsx file chosen in the save dialog and opens it.
    virtual void ExportExcel();

    // What the window does each time it becomes the active child window: come to the front,
    // maximise, and reload when a save happened since the list was loaded (unless switched off).
    void OnActivated();

public slots:
    // Runs a command of the tool bar, a pop-up or a key: the window's own (OnCommand) first,
    // then the layer's (views, close, export, collapse, expand). Errors show the error box.
    void Execute(int id);

protected:
    // Builds the frame, tool bar, pop-ups, filter row and grid; lays out the first view's
    // columns with an empty list. Called once from the window's constructor.
    void Setup(const ListSetup& setup);

    // The window's own commands; true when it handled id. May throw.
    virtual bool OnCommand(int id) { return false; }
    // After a view became current (its caption, check mark and fill are done).
    virtual void OnViewChanged(int id) {}

    // Makes view id current (caption, check mark), lays out its columns and fills it.
    void SelectView(int id);
    // Lays out the grid for a view: look, columns, read-only unless editable; no rows.
    void SetupView(const ListView& view);
    // Runs a view's query and fills the grid in one batch, groups and sums it, writes the count
    // label. serviceKind -1 takes the view's own. A failed query shows the error box and leaves
    // an empty list with the count 0; returns false then.
    // layout, when given, lays the grid out first, inside the same batch: the view takes in the
    // new columns and the new rows in one reset.
    bool FillView(const ListView& view, bool search, short serviceKind = -1,
                  const std::function<void()>& layout = {});
    // The same for a query of the window's own.
    bool FillQuery(const ListQuery& query,
                   const std::function<QVector<QVariant>(const StoredRow&, DayCache&)>& row,
                   const std::function<void(SGGrid*)>& arrange,
                   const std::function<void(QVector<QVector<QVariant>>&)>& finishRows = {},
                   const std::function<void()>& layout = {});
    // SetupView and FillView of view, in one batch: the view takes in the new columns and the new
    // rows in one reset.
    bool SetUpAndFill(const ListView& view, bool search);
    // Setup and fill of the current view (view 1 when none is current) with the search flag.
    void ReloadCurrent(bool search);
    // Groups the filled grid as the levels say (inside a fill's batch).
    void ApplyGroups(const QList<ListGroup>& groups);

    // Runs the statements in one transaction (all or none) and advances the save counter, so
    // every other list reloads. A failure rolls back, shows the error box and returns false.
    bool DeleteInTransaction(const QList<ListQuery>& statements);

    // Text of column col of the current data row, making that cell current ("" when no data row
    // is current).
    QString CurrentRowText(int col);

    // Seams for the windows that are more than a list.
    QMenu* AddPopup(const ListPopup& popup);
    void UpdatePopupChecks();
    void AddFilterWidget(QWidget* w);
    // Shows w where the grid is (a report viewer); nullptr shows the grid again.
    void ShowInGridPlace(QWidget* w);
    void EnablePickers(bool on = true);
    // Marks the list as loaded at the current save count (a window filling on its own).
    void MarkLoaded();

    bool event(QEvent* e) override;
    // The window's key preview: every key press aimed at the window, a control in it or its
    // frame, before the control (KeyPreview). Runs the command of a key of the table (the key
    // still goes on), searches on Enter in the search box, moves on from a date box on Enter and
    // drops the characters typed there. True keeps the key from the control; a window adds keys
    // of its own and calls this for the rest.
    virtual bool PreviewKey(QKeyEvent* e, QWidget* to);
    void showEvent(QShowEvent* e) override;

private:
    void BuildFrame(const ListSetup& s);
    void BuildToolBar(const ListSetup& s);
    void HookSubWindow();
    void OnDateChanged();
    bool RunLayerCommand(int id);
    // The connection of ListSetup::connection; throws when it is not open.
    Connection& DataConnection() const;

    QList<ListView> m_views;
    std::function<Connection*()> m_connection;
    QHash<int, int> m_keyCommand; // Qt key -> command id
    int m_closeId = 0, m_exportId = 0, m_collapseId = 0, m_expandId = 0, m_viewsId = 0;
    bool m_reloadOnActivation = true;
    int m_viewId = 0;
    quint64 m_loadedAtSaveCount = 0;
    bool m_activating = false;
    bool m_maximisedOnce = false;
    QPointer<QMdiSubWindow> m_subWindow;

    QHash<int, QMenu*> m_popups;                  // tool id -> pop-up
    QHash<QMenu*, std::function<int()>> m_checks; // pop-up -> its checked id

    QToolBar* m_toolBar = nullptr;
    QGroupBox* m_frame = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_searchButton = nullptr;
    QLabel* m_count = nullptr;
    DatePicker* m_begin = nullptr;
    DatePicker* m_end = nullptr;
    QHBoxLayout* m_dateRow = nullptr;
    QStackedWidget* m_stack = nullptr;
    SGGrid* m_grid = nullptr;
};

// The grid appearance every list shares: Tahoma 9 cells, bold Tahoma 10 headings, yellow-lined
// group headers, blue footers on light yellow. Removes every column.
void ApplyListGridLook(SGGrid* grid);
