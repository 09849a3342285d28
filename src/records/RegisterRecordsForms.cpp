/*
 * Registers a factory by name; each factory call allocates a new window.
 */
#include "records/RegisterRecordsForms.h"

#include "records/frmPAYMain.h"
#include "shell/common/FormRegistry.h"

void RegisterRecordsForms() {
    FormRegistry::Register(QStringLiteral("frmPAYMain"), [] { return new frmPAYMain; });
}
