#pragma once

#include <array>

// The counter: one customer's transaction (one receipt) built from postal items, bills, bank
// transfers and goods in four grids, the running total, and the pay that hands the total to the
// tender and saves. The rules live in PaymentDraft and PaymentStore, each kind of line on its
// grid in a LineGrid of its own (PostLines, PublicLines, BankLines, ProductLines); this window
// keeps the header, the tool bar, the keys, the tabs and the pay, and reads its lines through
// the four.
// Every close (its own close command, the main window's log-out, compaction, relocation and exit)
// discards the lines not paid, the cell being typed in with them, without a question or a check.
//
// What other windows rely on:
// - the postal item dialog reads and writes SGGridPost through PostalRows (cast the loaded
//   "frmPaymentMain" to PostalRows*), the envelope window reads it the same way, and the tender
//   reads txtTotalAmount;
// - the records window reads the property AddNewMode (false while a saved transaction is being
//   corrected; CurrentPaymentPK then holds its key); the customer and goods lists read
//   HeldCustomerPK (-1 for none) and HeldProductPKs, so they refuse to delete what is held here.

#include "counter/LineHost.h"
#include "counter/PaymentDraft.h"
#include "shell/common/AutoCode.h"
#include "shell/common/PostalRows.h"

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
class LineGrid;
class PostLines;
class PublicLines;
class BankLines;
class ProductLines;

class frmPaymentMain : public QWidget, public PostalRows, public LineHost {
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
    ~frmPaymentMain() override = default;

    bool IsNewTransaction() const { return m_newTransaction; }
    int HeldCustomerPK() const;
    QVariantList HeldProductPKs() const;

    // PostalRows over SGGridPost.
    int RowCount() const override;
    QStringList Row(int row) const override;
    void AppendRow(const QStringList& columns) override;
    void RewriteRow(int row, const QStringList& columns) override;
    // The running total into txtTotalAmount (for the postal item dialog and the lines).
    void CalFee() override;
    // LineHost.
    bool RequireCustomer() override;
    void Refuse(const CheckFailure& f) override;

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
    void SelectTab(int index);
    // The lines of a kind: 1 postal items, 2 bills, 3 bank transfers, 4 goods.
    LineGrid* LinesOf(int lineKind) const;
    // Ends the open edit of every grid; each ending recomputes its line.
    void EndEdits();

    bool m_newTransaction = true;
    qint64 m_transactionPK = 0;
    short m_lineKind = 1;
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
    PostLines* m_post = nullptr;
    PublicLines* m_bills = nullptr;
    BankLines* m_banks = nullptr;
    ProductLines* m_goods = nullptr;
    // The four in the order of their tabs and line kinds.
    std::array<LineGrid*, 4> m_lines{};
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdPrintEnvelop = nullptr;
    QPushButton* cmdSave = nullptr;
};
