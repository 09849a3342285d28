#include "postcodes/RegisterPostcodesForms.h"

#include "shell/common/FormRegistry.h"

void RegisterPostcodesForms() {
}
