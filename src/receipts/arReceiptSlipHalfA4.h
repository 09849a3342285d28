#pragma once

#include "receipts/ReceiptLayout.h"

// The receipt on the half-A4 sheet (paper setting 3).
class arReceiptSlipHalfA4 : public ReceiptLayout {
public:
    arReceiptSlipHalfA4(const ShopStrings& shop, Currency cash, const QDateTime& printTime);
    static const ReceiptGeometry& Table();
};
