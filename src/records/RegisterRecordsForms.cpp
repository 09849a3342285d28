#include "records/RegisterRecordsForms.h"

#include "records/frmPAYMain.h"
#include "shell/FormRegistry.h"

void RegisterRecordsForms() {
    FormRegistry::Register(QStringLiteral("frmPAYMain"), [] { return new frmPAYMain; });
}
