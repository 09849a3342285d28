#include "customers/RegisterCustomersForms.h"

#include "shell/common/FormRegistry.h"

void RegisterCustomersForms() {
}
