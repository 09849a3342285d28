#pragma once

// The postal item dialog "บริการงานไปรษณีย์": the clerk picks a postal service from the list
// grouped by postal group, types the item's code (or leaves it to automatic numbering), the
// weight or declared amount and the addresses; the dialog prices the item from the rate tables
// and commits it as a row of the counter's postal lines. Add mode appends item after item;
// edit mode reworks the counter's row EditRowIndex, priced again at the rates now in force.

#include "rates/RateCore.h"

#include <QDialog>

class PostalRows;
class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class SGGrid;

class frmPaymentPost : public QDialog {
    Q_OBJECT
public:
    // The code that stands for "number this item when the transaction is saved".
    static QString AutoCodeMarker();

    explicit frmPaymentPost(QWidget* parent = nullptr);
    ~frmPaymentPost() override;

    // Code, name and address boxes empty, weight "0", the six fee boxes "0.00", no registration line.
    void SetupScreen();
    // The reset after a refused band look-up (service name and fees gone, weight "0").
    void ClearScreen();
    // Prices the chosen service for the typed weight or amount and shows the fees.
    void CalFee();
    // The number in a box: 0 when it is blank or holds no number.
    static double CheckNull(const QLineEdit* box);
    // The PostPK the next appended item gets: the last saved one plus 1.
    void SetupNewPostPK();
    // How many saved postal items carry the typed code.
    int CheckNewCode();
    void SetupSGGRidPost();
    void RecordToSGGRidPost(bool search);
    // The commit (F8).
    void cmdAdd_Click();

    // Dialog state, for the counter's tests and the commit.
    bool ItemAddNewMode() const { return m_itemAddNewMode; }
    int ItemPostPK() const { return m_itemPostPK; }
    int ItemGroupFK() const { return m_itemGroupFK; }
    int ItemSpecialFK() const { return m_itemSpecialFK; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    bool PreviewKey(QKeyEvent* e);
    bool CodeBoxKey(QKeyEvent* e);
    bool MoveKey(QWidget* box, QKeyEvent* e);
    void LoadEditRow(PostalRows* rows);
    void ChooseService();
    void GoToList();
    void AutoCodeChanged(bool ticked);
    // Enables and unticks the automatic-code box (its handler runs when it was ticked).
    void ResetAutoCode();
    void ShowPrice(const RateCore::PostalPrice& price);
    void CompanionPreset();
    void SetCaption(const QString& caption);
    // Commit steps that may end it; false ends the commit.
    bool CheckEntries();
    PostalRows* Rows() const;

    bool m_itemAddNewMode = false;
    int m_itemPaymentPK = 0;
    int m_itemGroupFK = 0;
    int m_itemSpecialFK = 0;
    bool m_specialHasFee = false;
    int m_itemRegisterFK = 0;
    bool m_itemCheckWeight = false;
    int m_itemPostPK = 0;
    // The last run of CalFee found a band; m_price and m_pricedNumber then hold what it priced.
    bool m_priced = false;
    RateCore::PostalPrice m_price;
    qint64 m_pricedNumber = 0;
    // The code the edited row had when the dialog opened (empty in add mode), and the addresses
    // of the item last written, which a companion preset takes over.
    QString m_postIdTag;
    QString m_addressToTag;
    QString m_addressFromTag;

    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdExit = nullptr;
    QGroupBox* fraData = nullptr;
    QLineEdit* txtPostID = nullptr;
    QCheckBox* chkAutoCode = nullptr;
    QLineEdit* txtPostName = nullptr;
    QLineEdit* txtTotalCome = nullptr;
    QLineEdit* txtFee = nullptr;
    QLineEdit* txtFeeCharge = nullptr;
    QLineEdit* txtFeeRegister = nullptr;
    QLineEdit* txtFeeAdd = nullptr;
    QLineEdit* txtFeeAddCharge = nullptr;
    QLineEdit* txtFeeRegisterCharge = nullptr;
    QLabel* lblRegister = nullptr;
    QTabWidget* tabData = nullptr;
    SGGrid* SGGridPost = nullptr;
    QPlainTextEdit* txtAddressTo = nullptr;
    QPlainTextEdit* txtAddressFrom = nullptr;
};
