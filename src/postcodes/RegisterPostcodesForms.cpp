/*
 * Ties each window's name to a lambda that makes it, so that other code can open the window by
 * name without including its header.
 */
#include "postcodes/RegisterPostcodesForms.h"

#include "postcodes/frmPostCodeDetail.h"
#include "postcodes/frmPostCodeMain.h"
#include "postcodes/frmPostCodeSearch.h"
#include "postcodes/frmPrintA12Manual.h"
#include "postcodes/frmPrintPostCode.h"
#include "shell/common/FormRegistry.h"

void RegisterPostcodesForms() {
    // No window when the directory's file cannot be opened; the program goes on.
    FormRegistry::Register(QStringLiteral("frmPostCodeMain"), [] { return frmPostCodeMain::Create(); });
    // The string must match what callers ask for: frmPostCodeMain opens this window and
    // frmPrintPostCode by name.
    FormRegistry::Register(QStringLiteral("frmPostCodeDetail"), [] { return new frmPostCodeDetail; });
    FormRegistry::Register(QStringLiteral("frmPostCodeSearch"), [] { return new frmPostCodeSearch; });
    FormRegistry::Register(QStringLiteral("frmPrintPostCode"), [] { return new frmPrintPostCode; });
    FormRegistry::Register(QStringLiteral("frmPrintA12Manual"), [] { return new frmPrintA12Manual; });
}
