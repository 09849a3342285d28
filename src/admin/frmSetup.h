#pragma once

// The shop settings: the receipt header, the formats of the automatic codes and the receipt paper,
// all in the settings row 1 of tbl_SM_System. Readers take the row afresh at their next read.

#include "shell/lists/DetailDialog.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmSetup : public DetailDialog {
    Q_OBJECT
public:
    explicit frmSetup(QWidget* parent = nullptr);

    // The settings columns of one kind of automatic code.
    struct CodeRow {
        QString kind; // "Customer", "Payment", "Post", "Product": the column names' stem
        QLineEdit* prefix = nullptr;
        QCheckBox* minus = nullptr;
        QCheckBox* year = nullptr;
        QComboBox* length = nullptr;
    };

protected:
    void SetupScreen() override;
    void FillChoiceLists() override;
    int KeyToEdit() override { return 1; }
    bool RecordToScreen(int key) override;
    bool CheckData() override;
    int SetupNewData(Connection& conn) override;
    void SaveData(Connection& conn) override;

private:
    FieldValues Fields() const;

    QTabWidget* tabSetup = nullptr;
    QLineEdit* txtCompanyName = nullptr;
    QLineEdit* txtAddress = nullptr;
    QLineEdit* txtAmphur = nullptr;
    QComboBox* cmbProvince = nullptr;
    QLineEdit* txtPostCode = nullptr;
    QLineEdit* txtTelephone = nullptr;
    QLineEdit* txtFacsimile = nullptr;
    QLineEdit* txtTaxNo = nullptr;
    QList<CodeRow> m_codes;
    QList<QRadioButton*> optPrintSize;
    QCheckBox* chkAutoPrintBill = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;
    bool m_rowExists = true; // false: the settings row is missing and the save inserts it
};
