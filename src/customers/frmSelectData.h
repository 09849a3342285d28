#pragma once

// The product-group and unit picker (PickMode "ProductGroupName" or "UnitName"; the calling
// contract is that of PickerWindow). Rows are added and renamed through frmSelectDataDetail and
// never deleted. Any other PickMode is reported and the picker closes with -1.

#include "customers/PickerWindow.h"

struct SelectDataMode;

class frmSelectData : public PickerWindow {
    Q_OBJECT
public:
    explicit frmSelectData(QWidget* parent = nullptr);

    void SearchData() override;
    void RefreshData() override;
    void NewData() override;
    void EditData() override;
    void DeleteData() override;

protected:
    void SetupSGGridData() override;
    void ListQuery(const QString& text, QString& sql, QVariantList& params) const override;
    QWidget* FocusAfterActivation() const override;
    bool ExtraKey(int key) override;

private:
    void FirstRowToList();
    const SelectDataMode* m_mode = nullptr;
};
