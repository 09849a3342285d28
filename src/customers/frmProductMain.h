#pragma once

// The goods list: every goods row but the placeholder, as one list by name or grouped by product
// group, searched, added and corrected through frmProductDetail, deleted when no saved sale and
// no open counter uses it, exported. It opens empty; a view, a search or a saved edit loads it.

#include "shell/lists/ListWindow.h"

class frmProductMain : public ListWindow {
    Q_OBJECT
public:
    enum Command {
        ID_ADD = 500,
        ID_EDIT = 501,
        ID_DELETE = 502,
        ID_CLOSE = 506,
        ID_EXPORT = 507,
        ID_VIEWS = 511,
        ID_VIEW_LIST = 512,
        ID_VIEW_GROUPS = 513
    };

    explicit frmProductMain(QWidget* parent = nullptr);

    void AddData();
    void EditData();
    void DeleteData();

protected:
    bool OnCommand(int id) override;
};
