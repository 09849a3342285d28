#include "reports/RegisterReportsForms.h"

#include "shell/common/FormRegistry.h"

void RegisterReportsForms() {
}
