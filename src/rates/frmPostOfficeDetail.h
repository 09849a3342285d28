#pragma once

// One postal fee band: its group, name, weight or amount bound, fees and flags. Opened by the
// band list on the band it stands on; a new band is made only by copying the shown one.

#include "rates/RateCore.h"
#include "shell/lists/DetailDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmPostOfficeDetail : public DetailDialog {
    Q_OBJECT
public:
    explicit frmPostOfficeDetail(QWidget* parent = nullptr);

    void cmdCopy_Click();

protected:
    void SetupScreen() override;
    void FillChoiceLists() override;
    void SetupAddMode() override;
    int KeyToEdit() override;
    bool RecordToScreen(int key) override;
    bool CheckData() override;
    int SetupNewData(Connection& conn) override;
    void SaveData(Connection& conn) override;

private:
    QComboBox* cmbGroupName;
    QLineEdit* txtPostFeeName;
    QCheckBox* chkDomestic;
    QRadioButton* optWeight[2];
    QLineEdit* txtWeightBegin;
    QLineEdit* txtWeightEnd;
    QLineEdit* txtCashBegin;
    QLineEdit* txtCashEnd;
    QRadioButton* optFee[2];
    QLineEdit* txtFeePost;
    QLineEdit* txtFeeOwn;
    QLineEdit* txtFeeCharge;
    QCheckBox* chkVatInclude;
    QPushButton* cmdSave;
    QPushButton* cmdExit;
    QPushButton* cmdCopy;
};
