#pragma once

// The goods list: every goods row but the placeholder, as one list by name or grouped by product
// group, searched, added and corrected through frmProductDetail, deleted when no saved sale and
// no open counter uses it, exported. It opens empty; a view, a search or a saved edit loads it.

#include "customers/MasterList.h"

class frmProductMain : public MasterListWindow {
    Q_OBJECT
public:
    enum ViewCommand { ID_VIEW_LIST = 512, ID_VIEW_GROUPS = 513 };

    explicit frmProductMain(QWidget* parent = nullptr);

protected:
    void SetEditKey(int key) override;
    CheckedDelete DeleteOf(int key, const QString& code) const override;
};
