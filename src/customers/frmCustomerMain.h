#pragma once

// The customer list: every customer but the walk-in row, searched, added and corrected through
// frmCustomerDetail, deleted when no saved transaction and no open counter uses it, exported.
// It opens empty; the view item, a search or a saved add or edit loads it.

#include "shell/lists/ListWindow.h"

class frmCustomerMain : public ListWindow {
    Q_OBJECT
public:
    enum Command {
        ID_ADD = 500,
        ID_EDIT = 501,
        ID_DELETE = 502,
        ID_CLOSE = 506,
        ID_EXPORT = 507,
        ID_VIEWS = 511,
        ID_VIEW_LIST = 512
    };

    explicit frmCustomerMain(QWidget* parent = nullptr);

    void SearchData() override;
    void AddData();
    void EditData();
    void DeleteData();

protected:
    bool OnCommand(int id) override;
};
