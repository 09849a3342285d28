#pragma once

// The bill services and banks with their flat fee per line, grouped by service kind: add, edit
// and delete through the rate dialog, search, export, and the rate typed straight into the grid.

#include "rates/RateListWindow.h"

class frmPublicMain : public RateListWindow {
    Q_OBJECT
public:
    frmPublicMain();

    void AddData();
    void EditData();
    // Refuses water and electricity and any row that saved bill or bank lines name; otherwise
    // asks, deletes and reloads.
    void DeleteData();

protected:
    bool OnCommand(int id) override;
    void OnEnterTyped(int row, int col) override;
};
