#pragma once

#include "receipts/ReceiptLayout.h"

// The receipt on the 3-inch receipt on an ordinary sheet printer (paper setting 4).
class arReceipt3inchNormalPrinter : public ReceiptLayout {
public:
    arReceipt3inchNormalPrinter(const ShopStrings& shop, Currency cash, const QDateTime& printTime);
    static const ReceiptGeometry& Table();
};
