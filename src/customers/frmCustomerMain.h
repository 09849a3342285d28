#pragma once

// The customer list: every customer but the walk-in row, searched, added and corrected through
// frmCustomerDetail, deleted when no saved transaction and no open counter uses it, exported.
// It opens empty; the view item, a search or a saved add or edit loads it.

#include "customers/MasterList.h"

class frmCustomerMain : public MasterListWindow {
    Q_OBJECT
public:
    enum ViewCommand { ID_VIEW_LIST = 512 };

    explicit frmCustomerMain(QWidget* parent = nullptr);

    // Before any view was chosen a search shows the list; the box keeps the cleaned text.
    void SearchData() override;

protected:
    void SetEditKey(int key) override;
    CheckedDelete DeleteOf(int key, const QString& code) const override;
};
