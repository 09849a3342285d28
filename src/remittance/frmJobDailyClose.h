#pragma once

// The remittance closing window: the lines of one kind and a range of days, each with a box the
// clerk ticks when the line has been handed on to the post office, the provider or the bank.
// Every tick and clear is stored at once; nothing else in the window writes.

#include "remittance/RemittanceGrids.h"
#include "shell/lists/ListWindow.h"

class frmJobDailyClose : public ListWindow {
    Q_OBJECT
public:
    enum Command {
        ID_CLOSE = 506,
        ID_EXPORT = 507,
        ID_COLLAPSE = 509,
        ID_EXPAND = 510,
        ID_VIEWS = 511,
        ID_VIEW_FIRST = 512, // kind 1
        ID_VIEW_LAST = 521,  // kind 10
        // Keys only, on no bar.
        ID_HELP = 901,
        ID_SEARCH = 907
    };

    frmJobDailyClose();

    // The kind listed, 1 to 10; 0 before the first view command.
    int ViewKind() const;

    void SearchData() override;

    // The clerk ticked or cleared the box of a row (the grid's notification of a change by the
    // clerk): stores that line's new state, or tells why it could not and shows the stored one.
    void UpdateRowData(int row, int col);

protected:
    bool OnCommand(int id) override;
    void OnViewChanged(int id) override;

private:
    void OnDateChanged();
    // The current kind's grid, nullptr before the first view command.
    const RemittanceGrid* CurrentGrid() const;

    QList<RemittanceGrid> m_grids; // kinds 1 to 10
};
