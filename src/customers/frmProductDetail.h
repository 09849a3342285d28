#pragma once

// Adds one goods row (AddNewMode true), corrects the one whose key is in EditProductPK, or copies
// the shown row into a new one; code typed or automatic, group and unit chosen in frmSelectData.
// The only writer of tbl_IC_Product rows.

#include "shell/common/AutoCode.h"
#include "shell/lists/DetailDialog.h"

#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmProductDetail : public DetailDialog {
    Q_OBJECT
public:
    explicit frmProductDetail(QWidget* parent = nullptr);

    // A price box as it is stored: empty text or a negative amount gives 0, an amount is rounded
    // to two decimals; text that is no amount gives nothing.
    static std::optional<Currency> StoredPrice(const QString& text);

public slots:
    void cmdCopy_Click();
    void cmdProductGroup_Click();
    void cmdUnit_Click();

protected:
    void SetupScreen() override;
    void SetupAddMode() override;
    int KeyToEdit() override;
    bool RecordToScreen(int key) override;
    bool CheckData() override;
    int SetupNewData(Connection& conn) override;
    void SaveData(Connection& conn) override;

private:
    void LoadSetup();
    void chkAutoCode_Toggled(bool on);
    // Opens the group or unit picker; a choice shows the row's name and keeps its key.
    void PickInto(const QString& mode, const char* nameSql, QLineEdit* box, int& key);

    AutoCodeFormat m_format;
    QString m_loadedCode;
    int m_groupKey = 0;
    int m_unitKey = 0;
    Currency m_cost;
    Currency m_sale;

    QLineEdit* txtProductID = nullptr;
    QCheckBox* chkAutoCode = nullptr;
    QLineEdit* txtProductName = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtProductGroup = nullptr;
    QPushButton* cmdProductGroup = nullptr;
    QLineEdit* txtUnitName = nullptr;
    QPushButton* cmdUnit = nullptr;
    QLineEdit* txtPriceUnit = nullptr;
    QLineEdit* txtPriceCash = nullptr;
    QPlainTextEdit* txtMemo = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdCopy = nullptr;
};
