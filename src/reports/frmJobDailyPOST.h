#pragma once

// The postal remittance summary: for a range of days, how many postal items the counter took
// each day, by main postal service and special service, with each day's total. Nothing is
// counted until the clerk chooses the view; saves elsewhere never recount it.

#include "reports/ReportGrid.h"

class frmJobDailyPOST : public ListWindow {
    Q_OBJECT
    // 0 until the postal view was chosen, then 1.
    Q_PROPERTY(int ViewKind READ ViewKind)
public:
    enum Command {
        ID_CLOSE = SummaryCommand::Close,
        ID_EXPORT = SummaryCommand::Export,
        ID_COLLAPSE = SummaryCommand::Collapse,
        ID_EXPAND = SummaryCommand::Expand,
        ID_VIEWS = SummaryCommand::Views,
        ID_VIEW_POST = 512,
        ID_HELP = 600 // F1; no tool-bar item
    };

    explicit frmJobDailyPOST(QWidget* parent = nullptr);

    int ViewKind() const { return CurrentViewId() == ID_VIEW_POST ? 1 : 0; }

protected:
    bool OnCommand(int id) override;
    void OnViewChanged(int id) override;

private:
    ListView PostalView();
    void OnDateChanged();
    // The two name columns share what the grid's width leaves them, as it is at this set-up.
    void ApplyNameWidths(SGGrid* grid);
};
