#pragma once

// One special postal service: its group, its service identity (picked from the services of the
// group), the registration flag, fees and flags. Opened by the special service list on the row it
// stands on; a new row is made only by copying the shown one.

#include "rates/RateCore.h"
#include "shell/lists/DetailDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmPostSpecialDetail : public DetailDialog {
    Q_OBJECT
public:
    explicit frmPostSpecialDetail(QWidget* parent = nullptr);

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
    // Refills the service list with the chosen group's services and picks the first.
    void GroupChosen();

    QComboBox* cmbPostGroupName;
    QComboBox* cmbPostSpecialName;
    QCheckBox* chkRegister;
    QCheckBox* chkDomestic;
    QRadioButton* optFee[2];
    QLineEdit* txtFeePost;
    QLineEdit* txtFeeOwn;
    QLineEdit* txtFeeCharge;
    QCheckBox* chkVatInclude;
    QPushButton* cmdSave;
    QPushButton* cmdExit;
    QPushButton* cmdCopy;

    int m_loadedKey = 0;    // the row shown (the source of a copy)
    int m_loadedGroup = -1; // the loaded pair of group and service identity
    int m_loadedService = -1;
};
