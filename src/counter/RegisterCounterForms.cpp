#include "counter/RegisterCounterForms.h"

#include "counter/frmCheckBillPayment.h"
#include "counter/frmPaymentMain.h"
#include "shell/common/FormRegistry.h"

void RegisterCounterForms() {
    FormRegistry::Register(QStringLiteral("frmCheckBillPayment"), [] { return new frmCheckBillPayment; });
    FormRegistry::Register(QStringLiteral("frmPaymentMain"), [] { return new frmPaymentMain; });
}
