/*
 * Describes the receipt for the 2-inch roll as constant tables and hands them to ReceiptLayout,
 * which creates the controls and fills them during the run. It is the narrowest of the five
 * papers, so its boxes start at the body's left edge and its texts are mostly set smaller.
 */
#include "receipts/arReceipt2inchSlip.h"

namespace {
// The item text and its price overlap a little: txtData ends at 1830 while txtPrice starts at
// 1770. They are aligned to opposite sides, so they meet only when both are long. In the detail
// section the addressee line ends at 555 + 255 = 810, exactly the section's height, so moving it
// down means raising that height as well.
constexpr ReceiptBox kBoxes[] = {
    {u"lblTitle", ReceiptBox::PageHeader, 0, 75, 2670, 255, 11.5, true, Qt::AlignHCenter},
    {u"lblAddress1", ReceiptBox::PageHeader, 0, 315, 2670, 315, 11.5, false, Qt::AlignHCenter},
    {u"lblAddress2", ReceiptBox::PageHeader, 0, 555, 2670, 285, 11.5, false, Qt::AlignHCenter},
    {u"lblAddress3", ReceiptBox::PageHeader, 0, 795, 2670, 285, 11.5, false, Qt::AlignHCenter},
    {u"lblPaymentID", ReceiptBox::PageHeader, 0, 1065, 2670, 300, 10.5, false, Qt::AlignLeft},
    {u"lblCustomer", ReceiptBox::PageHeader, 0, 1335, 2670, 255, 10.5, false, Qt::AlignLeft},
    {u"lblDatePrint", ReceiptBox::PageHeader, 0, 1605, 2670, 300, 10.5, false, Qt::AlignLeft},
    {u"lblDescription", ReceiptBox::GroupHeader, 0, 15, 1695, 300, 11.5, false, Qt::AlignLeft, u"รายการ"},
    {u"lblPrice", ReceiptBox::GroupHeader, 1695, 15, 960, 300, 11.5, false, Qt::AlignRight, u"จำนวนเงิน"},
    {u"txtData", ReceiptBox::Detail, 0, 0, 1830, 255, 10.5, false, Qt::AlignLeft},
    {u"txtPrice", ReceiptBox::Detail, 1770, 0, 870, 255, 10.5, false, Qt::AlignRight},
    {u"txtFee", ReceiptBox::Detail, 0, 270, 1830, 255, 10.5, false, Qt::AlignLeft},
    {u"txtFeeCharge", ReceiptBox::Detail, 1755, 270, 885, 255, 10.5, false, Qt::AlignRight},
    {u"txtAddressTo", ReceiptBox::Detail, 0, 555, 2640, 255, 10.5, false, Qt::AlignLeft},
    {u"txtEmployee", ReceiptBox::GroupFooter, 0, 60, 840, 300, 11, false, Qt::AlignLeft, u"ผู้รับเงิน"},
    {u"txtGrandTotal", ReceiptBox::GroupFooter, 570, 60, 2085, 300, 11, false, Qt::AlignRight},
    {u"txtTotalFeeCharge", ReceiptBox::GroupFooter, 0, 345, 2655, 300, 10.5, false, Qt::AlignRight},
    {u"txtCash", ReceiptBox::GroupFooter, 0, 615, 2655, 300, 10.5, false, Qt::AlignRight},
    {u"lblSummary", ReceiptBox::GroupFooter, 0, 855, 1710, 405, 12, true, Qt::AlignLeft},
    {u"txtMoneyBack", ReceiptBox::GroupFooter, 0, 870, 2655, 300, 10.5, false, Qt::AlignRight},
    {u"lblThankYou", ReceiptBox::GroupFooter, 0, 1155, 2655, 300, 11, false, Qt::AlignHCenter,
     u"โปรดเก็บไว้เป็นหลักฐาน ขอบคุณที่ใช้บริการ"},
};
// This paper has no solid rules, only the signature line under the cashier's caption; its name
// makes it dashed.
constexpr ReceiptRule kRules[] = {
    {u"Line4", ReceiptBox::GroupFooter, 15, 720, 1195, 720},
};
// Across, 50 + 2700 + 100 = 2850 twips fit the 5.6 cm roll of about 3175. Down, 15840 less both
// margins of 300 leaves 15240; headers and footer take 3705, so 14 detail blocks of 810 fit on one
// page before another is needed.
const ReceiptGeometry kGeometry{ReceiptKind::TwoInch,
                                5.6,
                                0, // the length: the stored 11 inches
                                50,
                                300,
                                100,
                                300,
                                2700,
                                1935,
                                315,
                                810,
                                1455,
                                kBoxes,
                                kRules,
                                100,
                                true};
} // namespace

// Adds nothing to the base but the table; kGeometry is held by reference there, not copied.
arReceipt2inchSlip::arReceipt2inchSlip(const ShopStrings& shop, Currency cash, const QDateTime& printTime)
    : ReceiptLayout(kGeometry, shop, cash, printTime) {}

// Gives access to the measures, such as the zoom, without building a layout.
const ReceiptGeometry& arReceipt2inchSlip::Table() {
    return kGeometry;
}
