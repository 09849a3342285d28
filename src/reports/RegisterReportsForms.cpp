/*
 * Ties each report window's name to a factory lambda, which makes a new window whenever it is
 * called.
 */
#include "reports/RegisterReportsForms.h"

#include "reports/frmJobDailyPOST.h"
#include "reports/frmReportMain.h"
#include "shell/common/FormRegistry.h"

void RegisterReportsForms() {
    FormRegistry::Register(QStringLiteral("frmJobDailyPOST"), [] { return new frmJobDailyPOST; });
    FormRegistry::Register(QStringLiteral("frmReportMain"), [] { return new frmReportMain; });
}
