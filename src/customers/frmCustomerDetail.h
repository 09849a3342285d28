#pragma once

// Adds one customer (AddNewMode true) or corrects the one whose key is in SelectedPK, with a
// typed or an automatic code. The only writer of tbl_AR_Customer rows.

#include "shell/common/AutoCode.h"
#include "shell/lists/DetailDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmCustomerDetail : public DetailDialog {
    Q_OBJECT
public:
    explicit frmCustomerDetail(QWidget* parent = nullptr);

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
    void chkAutoCode_Toggled(bool on);
    // Rows other than the edited one whose column equals the value (NOCASE).
    qint64 CountOthers(const char* column, const QString& value);

    AutoCodeFormat m_format;
    QString m_loadedCode;
    QString m_loadedName;

    QLineEdit* txtCustomerID = nullptr;
    QCheckBox* chkAutoCode = nullptr;
    QLineEdit* txtCustomerName = nullptr;
    QLineEdit* txtAddress = nullptr;
    QLineEdit* txtAmphur = nullptr;
    QComboBox* cmbProvince = nullptr;
    QLineEdit* txtPostCode = nullptr;
    QLineEdit* txtTelephone = nullptr;
    QLineEdit* txtFacsimile = nullptr;
    QTabWidget* tabCustomer = nullptr;
    QLineEdit* txtWaterMeter = nullptr;
    QLineEdit* txtElectricMeter = nullptr;
    QLineEdit* txtElectricCode = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;
};
