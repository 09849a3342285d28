#pragma once

// The goods picker: the counter finds goods by code, name or unit and takes the key for a goods
// line (the calling contract is that of PickerWindow, PickMode "Product"). Goods are added and
// corrected on the way through frmProductDetail; nothing is deleted here.

#include "customers/PickerWindow.h"

class frmProductSelect : public PickerWindow {
    Q_OBJECT
public:
    explicit frmProductSelect(QWidget* parent = nullptr);

    void SearchData() override;
    void RefreshData() override;
    void NewData() override;
    void EditData() override;
    void DeleteData() override;

protected:
    void SetupSGGridData() override;
    void ListQuery(const QString& text, QString& sql, QVariantList& params) const override;
    bool ExtraKey(int key) override;
};
