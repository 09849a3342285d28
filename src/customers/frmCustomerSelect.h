#pragma once

// The customer picker: the counter finds a customer by code or name and takes its key (the
// calling contract is that of PickerWindow, PickMode "Customer"). Customers are added and
// corrected on the way through frmCustomerDetail; nothing is deleted here.

#include "customers/PickerWindow.h"

class frmCustomerSelect : public PickerWindow {
    Q_OBJECT
public:
    explicit frmCustomerSelect(QWidget* parent = nullptr);

    void SearchData() override;
    void RefreshData() override;
    void NewData() override;
    void EditData() override;
    void DeleteData() override;

protected:
    void SetupSGGridData() override;
    void ListQuery(const QString& text, QString& sql, QVariantList& params) const override;
};
