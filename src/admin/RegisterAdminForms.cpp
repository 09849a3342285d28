/*
 * Binds four form names to factories that each return a newly allocated, parentless form. The
 * function itself builds none; the factory's caller receives the raw pointer and must see to its
 * lifetime.
 */
#include "admin/RegisterAdminForms.h"

#include "admin/frmBackupRestore.h"
#include "admin/frmCompact.h"
#include "admin/frmSetup.h"
#include "admin/frmUserDetail.h"
#include "shell/common/FormRegistry.h"

void RegisterAdminForms() {
    FormRegistry::Register(QStringLiteral("frmCompact"), [] { return new frmCompact; });
    FormRegistry::Register(QStringLiteral("frmBackupRestore"), [] { return new frmBackupRestore; });
    FormRegistry::Register(QStringLiteral("frmSetup"), [] { return new frmSetup; });
    FormRegistry::Register(QStringLiteral("frmUserDetail"), [] { return new frmUserDetail; });
}
