#include "remittance/RegisterRemittanceForms.h"

#include "shell/common/FormRegistry.h"

void RegisterRemittanceForms() {
}
