#pragma once

#include "receipts/PrintWindow.h"
#include "receipts/ReceiptLayout.h"

#include <functional>
#include <memory>

// The receipt of the transaction the counter has just saved (CurrentPaymentPK): read once into
// the shop strings and the paper setting, run in the layout of that paper, previewed, printed
// at once under automatic printing, again with F7, saved as PDF with the viewer's tool 5.
class frmPrintSlip : public PrintWindow {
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
    void Load() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Runs a step; a database or other error is shown in the standard error box and closes the
    // window (true), nothing printed.
    bool ClosesOnError(const std::function<void()>& step);
    void OnToolClick(int id, const QString& caption, bool printed);
    void SavePdf();

    int m_paymentPK = 0;
    int m_receiptKind = 0;
    std::unique_ptr<ReceiptLayout> m_report;
    ReportViewer* ARViewerSlip = nullptr;
};
