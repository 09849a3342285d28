#pragma once

// The service records window: the saved transactions of a range of days in one of thirteen
// views (all transactions, all grouped by day, and one view per kind of line), with search,
// add and correct through the counter window, delete of a whole transaction and export of the
// list to a spreadsheet.

#include "shell/lists/ListWindow.h"

class frmPAYMain : public ListWindow {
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
    short ServiceView() const { return CurrentViewId() == 0 ? short(0) : short(CurrentViewId() - ID_VIEWS); }

    // The window's own operations (the tool bar and keys call them).
    void AddData();
    void EditData();
    void DeleteData();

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
    bool OnCommand(int id) override;

private:
    // The view of the given number (1..13).
    const ListView& ViewNo(int view) const { return *View(ID_VIEWS + view); }
    bool IsBillView(int id) const;
};
