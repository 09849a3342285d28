#pragma once

#include <functional>

// The counter: one customer's transaction (one receipt) built from postal items, bills, bank
// transfers and goods in four grids, the running total, and the pay that hands the total to the
// tender and saves. The rules live in PaymentDraft and PaymentStore; this window keeps the grids,
// the header and the keys, and drives them.
//
// What other windows rely on:
// - the postal item dialog reads and writes SGGridPost through PostalRows (cast the loaded
//   "frmPaymentMain" to PostalRows*) and the tender reads txtTotalAmount;
// - the records window reads the property AddNewMode (false while a saved transaction is being
//   corrected; CurrentPaymentPK then holds its key); the customer and goods lists read
//   HeldCustomerPK (-1 for none) and HeldProductPKs, so they refuse to delete what is held here.

#include "counter/PaymentDraft.h"
#include "counter/PostalRows.h"
#include "shell/common/AutoCode.h"

#include <QPointer>
#include <QVariantList>
#include <QWidget>

class DatePicker;
class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class SGGrid;

class frmPaymentMain : public QWidget, public PostalRows {
    Q_OBJECT
    Q_PROPERTY(bool AddNewMode READ IsNewTransaction)
    Q_PROPERTY(int HeldCustomerPK READ HeldCustomerPK)
    Q_PROPERTY(QVariantList HeldProductPKs READ HeldProductPKs)
public:
    enum Command {
        ID_POST = 900,
        ID_BILL = 901,
        ID_BANK = 906,
        ID_GOODS = 905,
        ID_CLOSE = 907,
        // The window's buttons.
        ID_EDIT = 950,
        ID_DELETE,
        ID_ENVELOPE,
        ID_PAY,
        ID_PICK_CUSTOMER
    };

    explicit frmPaymentMain(QWidget* parent = nullptr);
    ~frmPaymentMain() override;

    bool IsNewTransaction() const { return m_newTransaction; }
    int HeldCustomerPK() const;
    QVariantList HeldProductPKs() const;

    // PostalRows over SGGridPost.
    int RowCount() const override;
    QStringList Row(int row) const override;
    void AppendRow(const QStringList& columns) override;
    void RewriteRow(int row, const QStringList& columns) override;
    // The running total into txtTotalAmount.
    void CalFee() override;

    // The transaction as the window holds it now.
    PaymentDraft Draft() const;

public slots:
    void Execute(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void BuildControls();
    void CreateToolBars();
    bool PreviewKey(QKeyEvent* e);
    void OnActivated();
    void Layout();

    void LoadSetup();
    void SetupScreen();
    void SetupNewData();
    void ApplyAutoCode();
    bool SearchCustomer();
    void PickCustomer();
    void LoadPayment();

    void AddData();
    void EditData();
    void DeleteData();
    void PrintEnvelopes();
    void Pay();
    void SaveData();
    int CheckExistCode();
    // Shows a refused check and takes the clerk where it points.
    void Refuse(const CheckFailure& f);
    bool RequireCustomer();
    void SelectTab(int index);
    SGGrid* GridOf(int lineKind) const;
    void EndEdits();

    // Grid rows as lines and back.
    static CounterLine LineOf(const SGGrid* grid, int row);
    static void PutLine(SGGrid* grid, int row, const CounterLine& line);
    static void ApplyGridLook(SGGrid* grid);

    // Postal items.
    void SetupSGGRidPost();
    void RecordToSGGRidPost();
    // Bills.
    void SetupSGGRidPublic();
    // The events the bill and bank grids answer alike: the current row kept, the line stored on
    // Enter and when the grid loses the focus, and a choice in the look-up column's list.
    void ConnectLookupGrid(SGGrid* g, int lookupCol, std::function<void()> update, std::function<void()> lookup);
    void SetupPublicGroup();
    void RecordToSGGRidPublic();
    bool AddPublicToGrid();
    void AddDataToGridPublic();
    void UpdateRowDataPublic();
    void LookupBillService();
    void SetBillNumberCaption();
    void OnPublicKeyTyped(int row, int col, short* code);
    // Bank transfers.
    void SetupSGGRidBank();
    void SetupBankList();
    void SetupBankDetail();
    void RecordToSGGRidBank();
    bool AddBankToGrid();
    void AddDataToGridBank();
    void UpdateRowDataBank();
    void LookupBankService();
    void OnBankKeyTyped(int row, int col, short* code);
    // Goods.
    void SetupSGGridProduct();
    void RecordToSGGridProduct();
    void AddDataToGridProduct();
    bool AddProductToGrid();
    void SearchProductFromGrid();
    void UpdateRowDataProduct();
    void DropEmptyGoodsLine(int row);
    void OnProductKeyTyped(int row, int col, short* code);

    bool m_newTransaction = true;
    qint64 m_transactionPK = 0;
    short m_lineKind = 1;
    int m_gridRow = 0;
    QString m_lastCustomerID;
    AutoCodeFormat m_paymentIDFormat;
    bool m_paying = false;
    bool m_shownOnce = false;
    bool m_closing = false;
    QPointer<QMdiSubWindow> m_subWindow;

    QToolBar* m_toolBar = nullptr;
    QGroupBox* fraHead = nullptr;
    QLineEdit* txtPaymentID = nullptr;
    QCheckBox* chkAutoCode = nullptr;
    QLineEdit* txtCustomerID = nullptr;
    QToolButton* cmdCustomerName = nullptr;
    QLineEdit* txtCustomerName = nullptr;
    DatePicker* dtpDatePayment = nullptr;
    QLineEdit* txtTelephone = nullptr;
    QLineEdit* txtTotalAmount = nullptr;
    QTabWidget* tabData = nullptr;
    SGGrid* SGGridPost = nullptr;
    SGGrid* SGGridPublic = nullptr;
    SGGrid* SGGridBank = nullptr;
    SGGrid* SGGridProduct = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdPrintEnvelop = nullptr;
    QPushButton* cmdSave = nullptr;
};
