#pragma once

// One row of the post-code directory, added or corrected: province, district, sub-district and
// post code. The province list comes from the shop's database, the row goes to PostCode.MDB.

#include "shell/lists/DetailDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class frmPostCodeDetail : public DetailDialog {
    Q_OBJECT
public:
    explicit frmPostCodeDetail(QWidget* parent = nullptr);

protected:
    Connection* SaveConnection() const override;
    void SetupScreen() override;
    void FillChoiceLists() override;
    void SetupAddMode() override;
    int KeyToEdit() override;
    bool RecordToScreen(int key) override;
    bool CheckData() override;
    int SetupNewData(Connection& conn) override;
    void SaveData(Connection& conn) override;

private:
    QComboBox* cmbProvince = nullptr;
    QLineEdit* txtAmphur = nullptr;
    QLineEdit* txtTambol = nullptr;
    QLineEdit* txtPostCode = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;
};
