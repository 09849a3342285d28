#include "counter/RegisterCounterForms.h"

#include "counter/frmCheckBillPayment.h"
#include "shell/common/FormRegistry.h"

void RegisterCounterForms() {
    FormRegistry::Register(QStringLiteral("frmCheckBillPayment"), [] { return new frmCheckBillPayment; });
}
