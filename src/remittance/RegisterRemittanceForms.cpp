/*
 * Ties two form names to factories that build a new window on each call, then has the slip runs
 * register themselves.
 */
#include "remittance/RegisterRemittanceForms.h"

#include "remittance/frmJobDailyClose.h"
#include "remittance/SlipRuns.h"
#include "remittance/frmJobDailyMain.h"
#include "shell/common/FormRegistry.h"

void RegisterRemittanceForms() {
    FormRegistry::Register(QStringLiteral("frmJobDailyMain"), [] { return new frmJobDailyMain; });
    FormRegistry::Register(QStringLiteral("frmJobDailyClose"), [] { return new frmJobDailyClose; });
    RegisterSlipRuns();
}
