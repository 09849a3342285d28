#pragma once

// The special postal services, grouped by postal group: search, export, the extra charge typed
// straight into the grid (refused for a locked service), and the service dialog by Enter on a
// service's name or fees.

#include "rates/RateListWindow.h"

class frmPostSpecialMain : public RateListWindow {
    Q_OBJECT
public:
    frmPostSpecialMain();

    void EditData();
    int EditKey() const { return m_editKey; }

protected:
    bool OnCommand(int id) override;
    void OnEnterTyped(int row, int col) override;

private:
    int m_editKey = 0;
};
