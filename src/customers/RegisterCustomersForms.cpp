/*
 * Maps eight class names to lambdas that each construct a new window on every call, so a window
 * can be opened by its name without the opener including its header. Nothing is built at
 * registration time. The text "frmCustomerDetail" is also passed by frmCustomerMain and
 * frmCustomerSelect, so changing a name here means changing it where it is used.
 */
#include "customers/RegisterCustomersForms.h"

#include "customers/frmCustomerDetail.h"
#include "customers/frmCustomerMain.h"
#include "customers/frmCustomerSelect.h"
#include "customers/frmProductDetail.h"
#include "customers/frmProductMain.h"
#include "customers/frmProductSelect.h"
#include "customers/frmSelectData.h"
#include "customers/frmSelectDataDetail.h"
#include "shell/common/FormRegistry.h"

void RegisterCustomersForms() {
    FormRegistry::Register(QStringLiteral("frmCustomerMain"), [] { return new frmCustomerMain; });
    FormRegistry::Register(QStringLiteral("frmProductMain"), [] { return new frmProductMain; });
    FormRegistry::Register(QStringLiteral("frmCustomerSelect"), [] { return new frmCustomerSelect; });
    FormRegistry::Register(QStringLiteral("frmCustomerDetail"), [] { return new frmCustomerDetail; });
    FormRegistry::Register(QStringLiteral("frmProductSelect"), [] { return new frmProductSelect; });
    FormRegistry::Register(QStringLiteral("frmProductDetail"), [] { return new frmProductDetail; });
    FormRegistry::Register(QStringLiteral("frmSelectData"), [] { return new frmSelectData; });
    FormRegistry::Register(QStringLiteral("frmSelectDataDetail"), [] { return new frmSelectDataDetail; });
}
