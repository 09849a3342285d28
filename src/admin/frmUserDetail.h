#pragma once

// The user dialog. Opened with AddNewMode false it changes the logged-in user's own full name and
// password, the old password checked against the stored hash first; with AddNewMode true it adds a
// user (no command of the program opens it so yet). Passwords are stored only as hashes.

#include "shell/lists/DetailDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class frmUserDetail : public DetailDialog {
    Q_OBJECT
public:
    explicit frmUserDetail(QWidget* parent = nullptr);

protected:
    void SetupScreen() override;
    void SetupAddMode() override;
    int KeyToEdit() override;
    bool RecordToScreen(int key) override;
    bool CheckData() override;
    int SetupNewData(Connection& conn) override;
    void SaveData(Connection& conn) override;
    void accept() override;

private:
    bool RefusePassword(const QString& text);

    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtCompleteName = nullptr;
    QLineEdit* txtOldPassword = nullptr;
    QLineEdit* txtNewPassword = nullptr;
    QLineEdit* txtConfirmPassword = nullptr;
    QCheckBox* chkAdmin = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

    int m_employeeFK = 0;
    QString m_savedHash; // the hash written by the save, published once it is committed
};
