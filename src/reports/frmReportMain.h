#pragma once

// The service report: what customers paid at the counter (income) and what the counter earned
// of it (profit) over a range of days, in thirteen views: every payment by day, the totals of
// each day, and the day totals of each kind of service. Read only.

#include "reports/ReportGrid.h"
#include "reports/ReportQueries.h"

class frmReportMain : public ListWindow {
    Q_OBJECT
    // The view shown: 0 until one was chosen or a run found none, else 1 to 13.
    Q_PROPERTY(int ReportView READ ReportView)
public:
    enum Command {
        ID_CLOSE = SummaryCommand::Close,
        ID_EXPORT = SummaryCommand::Export,
        ID_COLLAPSE = SummaryCommand::Collapse,
        ID_EXPAND = SummaryCommand::Expand,
        ID_VIEWS = SummaryCommand::Views,
        ID_VIEW_FIRST = 512, // view 1, the payment list
        ID_VIEW_DAYS = 513,  // view 2, the day totals
        ID_VIEW_LAST = 524   // view 13
    };

    explicit frmReportMain(QWidget* parent = nullptr);

    int ReportView() const { return CurrentViewId() == 0 ? 0 : CurrentViewId() - (ID_VIEW_FIRST - 1); }

private:
    ListView PaymentView() const;
    ListView DayTotalsView() const;
    ListView ServiceView(int id, const QString& item, const QString& caption, ServiceMember member,
                         short kind) const;
};
