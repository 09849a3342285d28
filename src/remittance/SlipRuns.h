#pragma once

// The slip runs of the ten remittance kinds: each selects its lines for the request's days,
// search, print group and kind, lays out its slip and hands back the pages. RegisterSlipRuns()
// makes RunSlip the remittance list's runner.

#include "platform/db/Connection.h"
#include "remittance/SlipRun.h"

// The statement a run executes, with its bound values (for the tests and the benchmark).
struct SlipQuery {
    QString sql;
    QVariantList params;
};
SlipQuery PostSlipQuery(const SlipRequest& r);
SlipQuery BankSlipQuery(const SlipRequest& r);
// Bills and services of one kind. byProvider: the telephone and generic runs (narrowed by the
// print group and ordered by provider); false: the water and electricity runs (by day only).
SlipQuery PublicSlipQuery(const SlipRequest& r, short serviceKind, bool byProvider);

// Runs the slip of r.kind on the main connection: sets ReportServiceCode and ReportRecordCount,
// writes r.pdfTarget when it is set and empties PdfExportFileName. A failure throws DbError with
// ReportRecordCount 0 and nothing written.
SlipResult RunSlip(const SlipRequest& r);

void RegisterSlipRuns();
