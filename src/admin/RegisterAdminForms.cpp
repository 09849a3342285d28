#include "admin/RegisterAdminForms.h"

#include "admin/frmBackupRestore.h"
#include "admin/frmCompact.h"
#include "shell/common/FormRegistry.h"

void RegisterAdminForms() {
    FormRegistry::Register(QStringLiteral("frmCompact"), [] { return new frmCompact; });
    FormRegistry::Register(QStringLiteral("frmBackupRestore"), [] { return new frmBackupRestore; });
}
