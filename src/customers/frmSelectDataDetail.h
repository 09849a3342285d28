#pragma once

// Adds or renames one product group or unit (PickMode chooses which), opened only by the
// picker frmSelectData: AddNewMode true adds, false renames the picker's current row.

#include "shell/lists/DetailDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
struct SelectDataMode;

class frmSelectDataDetail : public DetailDialog {
    Q_OBJECT
public:
    explicit frmSelectDataDetail(QWidget* parent = nullptr);

protected:
    void SetupScreen() override;
    void SetupAddMode() override;
    int KeyToEdit() override;
    bool RecordToScreen(int key) override;
    bool CheckData() override;
    int SetupNewData(Connection& conn) override;
    void SaveData(Connection& conn) override;

private:
    QString Sql(const char* pattern) const;

    const SelectDataMode* m_mode = nullptr;
    QString m_loadedName;
    QLabel* lblData = nullptr;
    QLineEdit* txtDataName = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;
};
