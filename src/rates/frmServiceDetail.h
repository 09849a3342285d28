#pragma once

// One bill service or bank: its name, its flat fee per line and its service kind. Opened by the
// rate list to add a row or to edit the row PickedPK names.

#include "shell/lists/DetailDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmServiceDetail : public DetailDialog {
    Q_OBJECT
public:
    explicit frmServiceDetail(QWidget* parent = nullptr);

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
    QLineEdit* txtServiceDetailName;
    QLineEdit* txtServiceRate;
    QComboBox* cmbServiceName;
    QPushButton* cmdSave;
    QPushButton* cmdExit;
    QString m_loadedName; // the name as loaded (edit mode): an unchanged name is not counted
};
