#pragma once

// The tender "ชำระเงิน": shows the counter's total, takes the cash in whole baht, keeps the change
// and the amount outstanding up to date, and on F8 (pay and print) or F9 (pay only) opens the
// cash drawer and hands the outcome to the counter through the process-wide tender variables.
// Every other way out is a cancel.

#include <QDialog>
#include <QPoint>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCheckBillPayment : public QDialog {
    Q_OBJECT
public:
    explicit frmCheckBillPayment(QWidget* parent = nullptr);
    ~frmCheckBillPayment() override;

    // Empties the five boxes.
    void SetupScreen();
    // Recomputes the change and the amount outstanding from the boxes.
    void CalPayment();

    void cmdSave_Click();
    void cmdSaveOnly_Click();
    void cmdExit_Click();

    // A close by any means but the three commands is a cancel.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void BuildControls();
    bool PreviewKey(QKeyEvent* e);
    bool BoxKey(QLineEdit* box, QKeyEvent* e);
    bool HeaderMouse(QEvent* e);
    void Pay(bool printReceipt);
    void RewriteCash();

    // Set while a payment runs: the events let through while the drawer opens must not start a
    // second payment or a cancel.
    bool m_paying = false;
    bool m_dragging = false;
    QPoint m_dragOffset;

    QLabel* imgHeader = nullptr;
    QLabel* lblHeader = nullptr;
    QLineEdit* txtGrandTotal = nullptr;
    QLineEdit* txtTotalCash = nullptr;
    QLineEdit* txtDiscount = nullptr;
    QLineEdit* txtTotalRemain = nullptr;
    QLineEdit* txtMoneyBack = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdSaveOnly = nullptr;
};
