/*
 * Maps each window name to a factory that creates a new form per call; PostLines opens its dialog
 * by the name registered here, so both must match.
 */
#include "counter/RegisterCounterForms.h"

#include "counter/frmCheckBillPayment.h"
#include "counter/frmPaymentMain.h"
#include "counter/frmPaymentPost.h"
#include "shell/common/FormRegistry.h"

void RegisterCounterForms() {
    FormRegistry::Register(QStringLiteral("frmCheckBillPayment"), [] { return new frmCheckBillPayment; });
    FormRegistry::Register(QStringLiteral("frmPaymentMain"), [] { return new frmPaymentMain; });
    FormRegistry::Register(QStringLiteral("frmPaymentPost"), [] { return new frmPaymentPost; });
}
