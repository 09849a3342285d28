#pragma once

#include "receipts/ReceiptLayout.h"

// The receipt on the quarter-A4 sheet (paper setting 0).
class arReceipt1in4inchSlip : public ReceiptLayout {
public:
    arReceipt1in4inchSlip(const ShopStrings& shop, Currency cash, const QDateTime& printTime);
    static const ReceiptGeometry& Table();
};
