#pragma once

// The postal fee bands, grouped by service kind and postal group: search, export, the extra
// charge typed straight into the grid, and the band dialog by Enter on a band's name.

#include "rates/RateListWindow.h"

class frmPostOfficeMain : public RateListWindow {
    Q_OBJECT
public:
    frmPostOfficeMain();

    // Opens the band dialog for the current row (nothing on a heading row or key 0).
    void EditData();
    // The band the dialog opened from this list edits.
    int EditKey() const { return m_editKey; }

protected:
    bool OnCommand(int id) override;
    void OnEnterTyped(int row, int col) override;

private:
    int m_editKey = 0;
};
