/*
 * Hands FormRegistry two window names, each with a factory that makes a new window whenever it is
 * called.
 */
#include "receipts/RegisterReceiptsForms.h"

#include "receipts/frmPrintEnvelopStandard.h"
#include "receipts/frmPrintSlip.h"
#include "shell/common/FormRegistry.h"

void RegisterReceiptsForms() {
    FormRegistry::Register(QStringLiteral("frmPrintSlip"), [] { return new frmPrintSlip; });
    FormRegistry::Register(QStringLiteral("frmPrintEnvelopStandard"),
                           [] { return new frmPrintEnvelopStandard; });
}
