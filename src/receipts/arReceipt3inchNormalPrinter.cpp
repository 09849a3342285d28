/*
 * Lays out the 3-inch receipt for a sheet printer: constant tables of boxes, rules and page
 * measures that ReceiptLayout turns into controls and fills row by row. The boxes are those of the
 * 3-inch roll moved to the right, so a change to one table usually belongs in the other as well.
 */
#include "receipts/arReceipt3inchNormalPrinter.h"

namespace {
// Each left edge is the 3-inch roll's plus 765, for example 105 + 765 = 870 for lblTitle and 2550
// + 765 = 3315 for txtPrice; tops, widths and fonts are the same. Keep that offset when moving a
// box, or the two receipts will no longer look alike.
constexpr ReceiptBox kBoxes[] = {
    {u"lblTitle", ReceiptBox::PageHeader, 870, 60, 3555, 255, 12, true, Qt::AlignHCenter},
    {u"lblAddress1", ReceiptBox::PageHeader, 870, 300, 3555, 255, 11.5, false, Qt::AlignHCenter},
    {u"lblAddress2", ReceiptBox::PageHeader, 870, 540, 3555, 255, 11.5, false, Qt::AlignHCenter},
    {u"lblAddress3", ReceiptBox::PageHeader, 870, 780, 3555, 255, 11.5, false, Qt::AlignHCenter},
    {u"lblPaymentID", ReceiptBox::PageHeader, 870, 1050, 3555, 300, 11.5, false, Qt::AlignLeft},
    {u"lblCustomer", ReceiptBox::PageHeader, 870, 1320, 3555, 255, 11.5, false, Qt::AlignLeft},
    {u"lblDatePrint", ReceiptBox::PageHeader, 870, 1590, 3555, 300, 11.5, false, Qt::AlignLeft},
    {u"lblDescription", ReceiptBox::GroupHeader, 870, 0, 2430, 300, 11.5, false, Qt::AlignLeft, u"รายการ"},
    {u"lblPrice", ReceiptBox::GroupHeader, 3345, 0, 1065, 300, 11.5, false, Qt::AlignRight, u"จำนวนเงิน"},
    {u"txtData", ReceiptBox::Detail, 870, 0, 2445, 255, 11.5, false, Qt::AlignLeft},
    {u"txtPrice", ReceiptBox::Detail, 3315, 0, 1095, 255, 11.5, false, Qt::AlignRight},
    {u"txtFee", ReceiptBox::Detail, 870, 265, 2445, 255, 11.5, false, Qt::AlignLeft},
    {u"txtFeeCharge", ReceiptBox::Detail, 3330, 265, 1080, 255, 11.5, false, Qt::AlignRight},
    {u"txtAddressTo", ReceiptBox::Detail, 870, 555, 3525, 255, 11.5, false, Qt::AlignLeft},
    {u"txtEmployee", ReceiptBox::GroupFooter, 870, 60, 1740, 300, 11.5, false, Qt::AlignLeft,
     u"พนักงานผู้รับเงิน"},
    {u"txtGrandTotal", ReceiptBox::GroupFooter, 2055, 60, 2370, 300, 11.5, false, Qt::AlignRight},
    {u"txtTotalFeeCharge", ReceiptBox::GroupFooter, 855, 345, 3570, 300, 11.5, false, Qt::AlignRight},
    {u"txtCash", ReceiptBox::GroupFooter, 855, 615, 3570, 300, 11.5, false, Qt::AlignRight},
    {u"lblSummary", ReceiptBox::GroupFooter, 855, 735, 2250, 405, 16, true, Qt::AlignLeft},
    {u"txtMoneyBack", ReceiptBox::GroupFooter, 855, 870, 3570, 300, 11.5, false, Qt::AlignRight},
    {u"lblThankYou", ReceiptBox::GroupFooter, 855, 1155, 3570, 300, 11.5, false, Qt::AlignHCenter,
     u"โปรดเก็บไว้เป็นหลักฐาน ขอบคุณที่ใช้บริการ"},
};
// The rules carry the same offset of 765 at both ends: Line1 runs from 870 to 4395 here and from
// 105 to 3630 on the roll.
constexpr ReceiptRule kRules[] = {
    {u"Line1", ReceiptBox::PageHeader, 870, 1905, 4395, 1905},
    {u"Line2", ReceiptBox::GroupHeader, 870, 240, 4395, 240},
    {u"Line3", ReceiptBox::GroupFooter, 870, 0, 4395, 0},
    {u"Line4", ReceiptBox::GroupFooter, 870, 720, 2050, 720},
};
// Across, 3300 + 4545 + 100 = 7945 twips fit the 15 cm sheet of about 8504. The wide left margin
// and the boxes' own 870 put the text 4170 twips from the paper's edge. Down, about 8244 twips
// remain between the margins; headers and footer take 3660, which leaves room for five detail
// blocks of 810.
const ReceiptGeometry kGeometry{ReceiptKind::NormalPrinter,
                                15.0,
                                15.6,
                                3300,
                                300,
                                100,
                                300,
                                4545,
                                1920,
                                270,
                                810,
                                1470,
                                kBoxes,
                                kRules,
                                100,
                                false};
} // namespace

arReceipt3inchNormalPrinter::arReceipt3inchNormalPrinter(const ShopStrings& shop, Currency cash,
                                                         const QDateTime& printTime)
    : ReceiptLayout(kGeometry, shop, cash, printTime) {}

// Returns the same constant that Geometry() gives for a layout of this class.
const ReceiptGeometry& arReceipt3inchNormalPrinter::Table() {
    return kGeometry;
}
