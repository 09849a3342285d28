/*
 * Supplies the measures of the 3-inch roll receipt as constant tables; ReceiptLayout reads them
 * once to create the page and its controls, then fills the controls by name. Nothing here runs per
 * row, so wording and amounts are not decided in these tables, apart from the fixed captions.
 */
#include "receipts/arReceipt3inchSlip.h"

namespace {
// The item column ends where the price column begins, 105 + 2445 = 2550, and all amounts in the
// detail section end at 3645. The footer amounts end a little further right, at 3660. lblSummary
// shares its height with the cash and change lines: it is left-aligned and they are right-aligned,
// so a longer summary moves towards the amounts.
constexpr ReceiptBox kBoxes[] = {
    {u"lblTitle", ReceiptBox::PageHeader, 105, 60, 3555, 255, 12, true, Qt::AlignHCenter},
    {u"lblAddress1", ReceiptBox::PageHeader, 105, 300, 3555, 255, 11.5, false, Qt::AlignHCenter},
    {u"lblAddress2", ReceiptBox::PageHeader, 105, 540, 3555, 255, 11.5, false, Qt::AlignHCenter},
    {u"lblAddress3", ReceiptBox::PageHeader, 105, 780, 3555, 255, 11.5, false, Qt::AlignHCenter},
    {u"lblPaymentID", ReceiptBox::PageHeader, 105, 1050, 3555, 300, 11.5, false, Qt::AlignLeft},
    {u"lblCustomer", ReceiptBox::PageHeader, 105, 1320, 3555, 255, 11.5, false, Qt::AlignLeft},
    {u"lblDatePrint", ReceiptBox::PageHeader, 105, 1590, 3555, 300, 11.5, false, Qt::AlignLeft},
    {u"lblDescription", ReceiptBox::GroupHeader, 105, 0, 2430, 300, 11.5, false, Qt::AlignLeft, u"รายการ"},
    {u"lblPrice", ReceiptBox::GroupHeader, 2580, 0, 1065, 300, 11.5, false, Qt::AlignRight, u"จำนวนเงิน"},
    {u"txtData", ReceiptBox::Detail, 105, 0, 2445, 255, 11.5, false, Qt::AlignLeft},
    {u"txtPrice", ReceiptBox::Detail, 2550, 0, 1095, 255, 11.5, false, Qt::AlignRight},
    {u"txtFee", ReceiptBox::Detail, 105, 265, 2445, 255, 11.5, false, Qt::AlignLeft},
    {u"txtFeeCharge", ReceiptBox::Detail, 2565, 265, 1080, 255, 11.5, false, Qt::AlignRight},
    {u"txtAddressTo", ReceiptBox::Detail, 105, 555, 3525, 255, 11.5, false, Qt::AlignLeft},
    {u"txtEmployee", ReceiptBox::GroupFooter, 105, 60, 1740, 300, 11.5, false, Qt::AlignLeft,
     u"พนักงานผู้รับเงิน"},
    {u"txtGrandTotal", ReceiptBox::GroupFooter, 1290, 60, 2370, 300, 11.5, false, Qt::AlignRight},
    {u"txtTotalFeeCharge", ReceiptBox::GroupFooter, 90, 345, 3570, 300, 11.5, false, Qt::AlignRight},
    {u"txtCash", ReceiptBox::GroupFooter, 90, 615, 3570, 300, 11.5, false, Qt::AlignRight},
    {u"lblSummary", ReceiptBox::GroupFooter, 90, 735, 2250, 405, 16, true, Qt::AlignLeft},
    {u"txtMoneyBack", ReceiptBox::GroupFooter, 90, 870, 3570, 300, 11.5, false, Qt::AlignRight},
    {u"lblThankYou", ReceiptBox::GroupFooter, 90, 1155, 3570, 300, 11.5, false, Qt::AlignHCenter,
     u"โปรดเก็บไว้เป็นหลักฐาน ขอบคุณที่ใช้บริการ"},
};
// Both headers and the footer have a solid rule from 105 to 3630; Line4 is shorter and dashed, for
// the signature.
constexpr ReceiptRule kRules[] = {
    {u"Line1", ReceiptBox::PageHeader, 105, 1905, 3630, 1905},
    {u"Line2", ReceiptBox::GroupHeader, 105, 240, 3630, 240},
    {u"Line3", ReceiptBox::GroupFooter, 105, 0, 3630, 0},
    {u"Line4", ReceiptBox::GroupFooter, 105, 720, 1285, 720},
};
// Across, 300 + 3780 + 100 = 4180 twips fit the 7.6 cm roll of about 4309. The footer is 1755 high
// while its last box ends at 1155 + 300 = 1455, so 300 twips stay blank under the thanks. Down,
// 15240 less 3930 for headers and footer leaves 11310, room for 13 detail blocks of 810.
const ReceiptGeometry kGeometry{ReceiptKind::ThreeInch,
                                7.6,
                                0, // the length: the stored 11 inches
                                300,
                                300,
                                100,
                                300,
                                3780,
                                1920,
                                255,
                                810,
                                1755,
                                kBoxes,
                                kRules,
                                100,
                                true};
} // namespace

arReceipt3inchSlip::arReceipt3inchSlip(const ShopStrings& shop, Currency cash, const QDateTime& printTime)
    : ReceiptLayout(kGeometry, shop, cash, printTime) {}

// Lets callers read the page measures without a shop, a currency or a print time.
const ReceiptGeometry& arReceipt3inchSlip::Table() {
    return kGeometry;
}
