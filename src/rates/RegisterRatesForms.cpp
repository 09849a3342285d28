/*
 * Ties six window names to functions that create the windows, so that a window can be made from
 * its name alone. A function returns a new heap object without a parent on every call, so nothing
 * is shared between two calls.
 */
#include "rates/RegisterRatesForms.h"

#include "rates/frmPostOfficeDetail.h"
#include "rates/frmPostOfficeMain.h"
#include "rates/frmPostSpecialDetail.h"
#include "rates/frmPostSpecialMain.h"
#include "rates/frmPublicMain.h"
#include "rates/frmServiceDetail.h"
#include "shell/common/FormRegistry.h"

void RegisterRatesForms() {
    // The detail dialogs look their list up under these same names, so a change here must be made
    // there too.
    FormRegistry::Register(QStringLiteral("frmPostOfficeMain"), [] { return new frmPostOfficeMain; });
    FormRegistry::Register(QStringLiteral("frmPostSpecialMain"), [] { return new frmPostSpecialMain; });
    FormRegistry::Register(QStringLiteral("frmPublicMain"), [] { return new frmPublicMain; });
    FormRegistry::Register(QStringLiteral("frmPostOfficeDetail"), [] { return new frmPostOfficeDetail; });
    FormRegistry::Register(QStringLiteral("frmPostSpecialDetail"), [] { return new frmPostSpecialDetail; });
    FormRegistry::Register(QStringLiteral("frmServiceDetail"), [] { return new frmServiceDetail; });
}
