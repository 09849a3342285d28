#pragma once

#include "receipts/ReceiptLayout.h"

// The receipt on the 3-inch roll of a slip printer (paper setting 2).
class arReceipt3inchSlip : public ReceiptLayout {
public:
    arReceipt3inchSlip(const ShopStrings& shop, Currency cash, const QDateTime& printTime);
    static const ReceiptGeometry& Table();
};
