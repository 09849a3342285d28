#include "receipts/RegisterReceiptsForms.h"

#include "shell/common/FormRegistry.h"

void RegisterReceiptsForms() {
}
