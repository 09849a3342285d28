#pragma once

#include "receipts/ReceiptLayout.h"

// The receipt on the 2-inch roll (paper setting 1).
class arReceipt2inchSlip : public ReceiptLayout {
public:
    arReceipt2inchSlip(const ShopStrings& shop, Currency cash, const QDateTime& printTime);
    static const ReceiptGeometry& Table();
};
