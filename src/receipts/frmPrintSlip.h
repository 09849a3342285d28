#pragma once

#include "receipts/ReceiptLayout.h"

#include <QDialog>
#include <memory>

class QFrame;
class QPushButton;
class ReportViewer;

// The receipt of the transaction the counter has just saved (CurrentPaymentPK): read once into
// the shop strings and the paper setting, run in the layout of that paper, previewed, printed
// at once under automatic printing, again with F7, saved as PDF with the viewer's tool 5.
class frmPrintSlip : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintSlip(QWidget* parent = nullptr);
    ~frmPrintSlip() override;

    // Reads the settings row into the shop strings, AutoPrintReceipt and the paper choice.
    void LoadSetup();
    // Runs the receipt query, shows a new run of the paper's layout and prints it under
    // automatic printing. Database errors and a receipt without rows are reported and close the
    // window, nothing printed.
    void PrintSlip();

    // The receipt query: one row per ledger row of the transaction bound to its one "?".
    static const QString& ReceiptQuery();

    int PaymentKey() const { return m_paymentPK; }
    int ReceiptKind() const { return m_receiptKind; }
    const ReceiptLayout* CurrentLayout() const { return m_report.get(); }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Load();
    void RunSlip();
    void OnToolClick(int id, const QString& caption, bool printed);
    void SavePdf();
    void CloseWindow();

    int m_paymentPK = 0;
    int m_receiptKind = 0;
    bool m_loaded = false;
    std::unique_ptr<ReceiptLayout> m_report;
    QFrame* fraData = nullptr;
    QFrame* fraCommand = nullptr;
    ReportViewer* ARViewerSlip = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdExit = nullptr;
};
