/*
 * Holds the control table, the rules and the page measures of the quarter-A4 receipt, and passes
 * them to ReceiptLayout, which does all the building and filling. The class adds no behaviour of
 * its own, so a change of look is made in the constants here.
 */
#include "receipts/arReceipt1in4inchSlip.h"

namespace {
// Columns after the section are left, top, width, height, font size, bold and alignment. Amounts
// share one right edge: txtPrice ends at 4125 + 1095 = 5220, as do the price caption and the four
// footer amounts, so a moved box needs its width changed to match. Here lblAddress3 stands above
// lblAddress2, at 870 and 1125, so hiding lblAddress2 leaves the space below the address empty,
// not a gap within it.
constexpr ReceiptBox kBoxes[] = {
    {u"lblTitle", ReceiptBox::PageHeader, 105, 60, 5100, 255, 12, true, Qt::AlignHCenter},
    {u"lblPoint", ReceiptBox::PageHeader, 105, 330, 5100, 255, 12, true, Qt::AlignHCenter,
     u"บริการงานไปรษณีย์ และ จุดรับชำระค่าบริการ"},
    {u"lblAddress1", ReceiptBox::PageHeader, 105, 615, 5100, 255, 11.5, false, Qt::AlignHCenter},
    {u"lblAddress3", ReceiptBox::PageHeader, 105, 870, 5100, 255, 11.5, false, Qt::AlignHCenter},
    {u"lblAddress2", ReceiptBox::PageHeader, 105, 1125, 5100, 255, 11.5, true, Qt::AlignHCenter},
    {u"lblPaymentID", ReceiptBox::PageHeader, 105, 1380, 5100, 300, 12, false, Qt::AlignLeft},
    {u"lblCustomer", ReceiptBox::PageHeader, 105, 1635, 5100, 255, 12, false, Qt::AlignLeft},
    {u"lblDatePrint", ReceiptBox::PageHeader, 105, 1905, 5100, 300, 12, false, Qt::AlignLeft},
    {u"lblDescription", ReceiptBox::GroupHeader, 105, 0, 3990, 300, 12, true, Qt::AlignLeft, u"รายการ"},
    {u"lblPrice", ReceiptBox::GroupHeader, 4155, 0, 1065, 300, 12, true, Qt::AlignRight, u"จำนวนเงิน"},
    {u"txtData", ReceiptBox::Detail, 105, 0, 4020, 255, 12, false, Qt::AlignLeft},
    {u"txtPrice", ReceiptBox::Detail, 4125, 0, 1095, 255, 12, false, Qt::AlignRight},
    {u"txtFee", ReceiptBox::Detail, 105, 255, 4020, 255, 12, false, Qt::AlignLeft},
    {u"txtFeeCharge", ReceiptBox::Detail, 4125, 255, 1095, 255, 12, false, Qt::AlignRight},
    {u"txtAddressTo", ReceiptBox::Detail, 105, 525, 5115, 255, 12, false, Qt::AlignLeft},
    {u"txtEmployee", ReceiptBox::GroupFooter, 90, 60, 1740, 300, 11.5, false, Qt::AlignLeft, u"พนักงานผู้รับเงิน"},
    {u"txtGrandTotal", ReceiptBox::GroupFooter, 1290, 60, 3930, 300, 12, false, Qt::AlignRight},
    {u"txtTotalFeeCharge", ReceiptBox::GroupFooter, 90, 345, 5130, 300, 12, false, Qt::AlignRight},
    {u"txtCash", ReceiptBox::GroupFooter, 90, 615, 5130, 300, 12, false, Qt::AlignRight},
    {u"lblSummary", ReceiptBox::GroupFooter, 90, 780, 3270, 405, 16, true, Qt::AlignLeft},
    {u"txtMoneyBack", ReceiptBox::GroupFooter, 90, 870, 5130, 300, 12, false, Qt::AlignRight},
    {u"lblThankYou", ReceiptBox::GroupFooter, 90, 1155, 5130, 300, 11.5, false, Qt::AlignHCenter,
     u"โปรดเก็บไว้เป็นหลักฐาน ขอบคุณที่ใช้บริการ"},
};
// Line3 lies at 0, the top edge of the footer, and so closes the list of lines. Line4 has to keep
// its name, because the constructor picks the dashed style by it.
constexpr ReceiptRule kRules[] = {
    {u"Line1", ReceiptBox::PageHeader, 105, 2190, 5200, 2190},
    {u"Line2", ReceiptBox::GroupHeader, 105, 300, 5200, 300},
    {u"Line3", ReceiptBox::GroupFooter, 105, 0, 5200, 0},
    {u"Line4", ReceiptBox::GroupFooter, 90, 660, 1695, 660},
};
// Values go by position in ReceiptGeometry, so two swapped integers would still compile. Across,
// 3300 + 5400 + 100 = 8800 twips fit the 16 cm sheet of about 9071. Down, 14.8 cm less both
// margins leaves about 7790; headers and footer take 3960, which leaves room for four detail
// blocks of 810.
const ReceiptGeometry kGeometry{ReceiptKind::QuarterA4,
                                16.0,
                                14.8,
                                3300,
                                300,
                                100,
                                300,
                                5400,
                                2220,
                                330,
                                810,
                                1410,
                                kBoxes,
                                kRules,
                                100,
                                false};
} // namespace

// The base class keeps a reference to kGeometry, so the table has to be a constant that outlives
// every layout.
arReceipt1in4inchSlip::arReceipt1in4inchSlip(const ShopStrings& shop, Currency cash,
                                             const QDateTime& printTime)
    : ReceiptLayout(kGeometry, shop, cash, printTime) {}

const ReceiptGeometry& arReceipt1in4inchSlip::Table() {
    return kGeometry;
}
