#pragma once

#include <functional>

// The service records window: the saved transactions of a range of days in one of thirteen
// views (all transactions, all grouped by day, and one view per kind of line), with search,
// add and correct through the counter window, delete of a whole transaction and export of the
// list to a spreadsheet.

#include "platform/db/Recordset.h"
#include "platform/grid/SGGrid.h"
#include "records/ListFilter.h"

#include <QPointer>
#include <QWidget>

class DatePicker;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;

class frmPAYMain : public QWidget {
    Q_OBJECT
public:
    // Command ids of the tool bar and of the views pop-up.
    enum Command {
        ID_ADD = 500,
        ID_EDIT = 501,
        ID_DELETE = 502,
        ID_CLOSE = 506,
        ID_EXPORT = 507,
        ID_COLLAPSE = 509,
        ID_EXPAND = 510,
        ID_VIEWS = 511,
        ID_VIEW_FIRST = 512, // view 1
        ID_VIEW_LAST = 524   // view 13
    };

    explicit frmPAYMain(QWidget* parent = nullptr);
    ~frmPAYMain() override;

    // The current view, 1 to 13; 0 until a view has been chosen or a reload ran.
    short ServiceView() const { return m_serviceView; }

    // The window's operations (the tool bar and keys call them).
    void RefreshData();
    void SearchData();
    void AddData();
    void EditData();
    void DeleteData();
    void ExportExcel();

public slots:
    // Runs a command of the tool bar or the views pop-up.
    void Execute(int id);

public:
    // What the window does each time it becomes the active child window: come to the front,
    // maximise, and reload when a save happened since the list was loaded.
    void OnActivated();

    // True when the transaction is open for correction in the counter window, which then holds
    // its key; such a transaction cannot be deleted here.
    static bool TransactionOpenInCounter(qint64 paymentPK);

    // Caption of a view (1..13) as the window shows it while the view is current.
    static QString ViewCaption(int view);

    // The view routines: each setup lays the grid out for its view, each fill runs the view's
    // query for the window's date range (and, with search set, the search box's text), fills
    // the grid, writes the count label and groups the rows.
    void SetupSGGridService();
    void RecordToSGGRidService(bool search);
    void SetupSGGridServicePost();
    void RecordToSGGRidServicePost(bool search);
    void SetupSGGridServiceWater();
    void RecordToSGGRidServiceWater(bool search);
    void SetupSGGridServiceElectric();
    void RecordToSGGRidServiceElectric(bool search);
    void SetupSGGridServiceReport();
    void RecordToSGGRidServiceReport(bool search, short serviceKind);
    void SetupSGGridServiceBank();
    void RecordToSGGRidServiceBank(bool search, short serviceKind);
    void SetupSGGridServiceProduct();
    void RecordToSGGRidServiceProduct(bool search, short serviceKind);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void CreateToolBars();
    void BuildControls();
    void UpdateViewChecks();
    // Setup and fill of the view with the given search flag (ServiceView 0 becomes 1 first).
    void ViewDispatch(bool search);
    void RunView(int view, bool search);
    void OnDateChanged();

    // Common to every view: the grid appearance, the layout reset and the closing steps.
    void ApplyGridAppearance();
    void LayoutReset();
    void ClosingSteps();
    // Adds a column with its heading, width, alignment, format and bold heading.
    int AddViewColumn(const QString& key, const QString& caption, int widthTwips, SGAlign align,
                      SGColumnFormat format = SGColumnFormat::Text, bool boldHeading = true);
    // Groups by the day column with the day heading and the day's total footer.
    void GroupByDay(const QString& sumKey);
    // Groups the rows by day with a day total of TotalAmount and hides the given columns.
    void GroupRowsByDay(const QList<int>& hiddenColumns);
    // Runs a list query; on failure shows the error box, leaves the grid empty with the count 0
    // and returns false.
    bool OpenListQuery(const QString& sql, const QVariantList& params, Recordset& out);
    void FillRows(const QVector<QVector<QVariant>>& rows);
    // Runs a view's query and fills the grid in one batch; arrange sets the view's grouping.
    void FillView(const QString& sql, const QVariantList& params,
                  const std::function<QVector<QVariant>(const QVector<QVariant>&)>& rowOf,
                  const std::function<void()>& arrange);
    SqlCondition DateFilter() const;
    SqlCondition SearchOver(const QStringList& columns) const;
    // Text of column col of the current data row ("" when no data row is current).
    QString CurrentRowText(int col);

    short m_serviceView = 0;
    quint64 m_loadedAtSaveCount = 0;
    bool m_activating = false;
    QPointer<QMdiSubWindow> m_subWindow;
    // The key event last previewed and the widget it first went to, so that the same event
    // passed on to a parent is not acted on twice.
    const void* m_lastKeyEvent = nullptr;
    QPointer<QWidget> m_lastKeyTarget;

    QToolBar* m_toolBar = nullptr;
    QMenu* m_viewsMenu = nullptr;
    QGroupBox* fraData = nullptr;
    QLabel* lblCustomer = nullptr;
    QLineEdit* txtSearch = nullptr;
    QToolButton* cmdSearch = nullptr;
    QLabel* lblSearch = nullptr;
    QLabel* lblPrint1 = nullptr;
    DatePicker* dtpDateBegin = nullptr;
    QLabel* lblPrint0 = nullptr;
    DatePicker* dtpDateEnd = nullptr;
    SGGrid* SGGridService = nullptr;
};
