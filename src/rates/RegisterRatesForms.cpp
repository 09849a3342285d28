#include "rates/RegisterRatesForms.h"

#include "shell/common/FormRegistry.h"

void RegisterRatesForms() {
}
