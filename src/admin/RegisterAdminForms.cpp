#include "admin/RegisterAdminForms.h"

#include "shell/common/FormRegistry.h"

void RegisterAdminForms() {
}
