#include "counter/RegisterCounterForms.h"

#include "shell/common/FormRegistry.h"

void RegisterCounterForms() {
}
