/*
 * Sets out the half-A4 receipt in constant tables for ReceiptLayout, which builds the controls
 * from them and fills them during the run. This is the widest of the five papers, with larger
 * type, a left-aligned heading and a taller detail block than the others, so measures can't be
 * carried over from the other tables.
 */
#include "receipts/arReceiptSlipHalfA4.h"

namespace {
// lblAddress2 and lblAddress3 have the same place, top 990, and depend on the visible flag that
// GroupHeaderFormat sets for lblAddress2. In the detail section the three lines start at 0, 315
// and 630; the last ends at 930, inside the section's 945. The four footer amounts all end at 4500
// + 6045 = 10545.
constexpr ReceiptBox kBoxes[] = {
    {u"lblTitle", ReceiptBox::PageHeader, 150, 30, 10395, 315, 16, true, Qt::AlignLeft},
    {u"lblPoint", ReceiptBox::PageHeader, 150, 360, 5100, 360, 14.5, true, Qt::AlignLeft,
     u"บริการงานไปรษณีย์ และ จุดรับชำระค่าบริการ"},
    {u"lblAddress1", ReceiptBox::PageHeader, 150, 675, 8760, 315, 14.5, false, Qt::AlignLeft},
    {u"lblAddress2", ReceiptBox::PageHeader, 150, 990, 8760, 315, 14.5, false, Qt::AlignLeft},
    {u"lblAddress3", ReceiptBox::PageHeader, 150, 990, 8760, 315, 14.5, false, Qt::AlignLeft},
    {u"lblPaymentID", ReceiptBox::PageHeader, 150, 1330, 8760, 330, 14.5, false, Qt::AlignLeft},
    {u"lblCustomer", ReceiptBox::PageHeader, 150, 1665, 8760, 405, 14.5, false, Qt::AlignLeft},
    {u"lblDatePrint", ReceiptBox::PageHeader, 150, 2015, 8760, 315, 14.5, false, Qt::AlignLeft},
    {u"lblDescription", ReceiptBox::GroupHeader, 150, 0, 8400, 300, 14.5, true, Qt::AlignLeft, u"รายการ"},
    {u"lblPrice", ReceiptBox::GroupHeader, 8640, 0, 1905, 300, 14.5, true, Qt::AlignRight, u"จำนวนเงิน"},
    {u"txtData", ReceiptBox::Detail, 150, 0, 8430, 300, 14.5, false, Qt::AlignLeft},
    {u"txtPrice", ReceiptBox::Detail, 8595, 0, 1935, 300, 14.5, false, Qt::AlignRight},
    {u"txtFee", ReceiptBox::Detail, 150, 315, 8430, 300, 14.5, false, Qt::AlignLeft},
    {u"txtFeeCharge", ReceiptBox::Detail, 8595, 315, 1935, 300, 14.5, false, Qt::AlignRight},
    {u"txtAddressTo", ReceiptBox::Detail, 150, 630, 10380, 300, 14.5, false, Qt::AlignLeft},
    {u"txtEmployee", ReceiptBox::GroupFooter, 150, 60, 2730, 360, 14.5, false, Qt::AlignLeft,
     u"พนักงานผู้รับเงิน"},
    {u"txtGrandTotal", ReceiptBox::GroupFooter, 4500, 60, 6045, 315, 16, true, Qt::AlignRight},
    {u"txtTotalFeeCharge", ReceiptBox::GroupFooter, 4500, 375, 6045, 300, 14.5, false, Qt::AlignRight},
    {u"txtCash", ReceiptBox::GroupFooter, 4500, 675, 6045, 300, 14.5, false, Qt::AlignRight},
    {u"txtMoneyBack", ReceiptBox::GroupFooter, 4500, 960, 6045, 300, 14.5, false, Qt::AlignRight},
    {u"lblSummary", ReceiptBox::GroupFooter, 135, 870, 6825, 510, 20.5, true, Qt::AlignLeft},
    {u"lblThankYou", ReceiptBox::GroupFooter, 150, 1290, 10380, 360, 14.5, false, Qt::AlignHCenter,
     u"โปรดเก็บไว้เป็นหลักฐาน ขอบคุณที่ใช้บริการ"},
};
// No rule closes the page header here; the first one, Line2, lies at 315, just under the column
// captions, which end at 300.
constexpr ReceiptRule kRules[] = {
    {u"Line2", ReceiptBox::GroupHeader, 150, 315, 10560, 315},
    {u"Line3", ReceiptBox::GroupFooter, 150, 0, 10560, 0},
    {u"Line4", ReceiptBox::GroupFooter, 150, 825, 2880, 825},
};
// The width has nothing to spare: 700 + 11175 + 30 = 11905 twips on a sheet of 21 cm, about
// 11905.5, so a wider margin has to be taken from the body. Down, about 7520 twips remain between
// the margins; headers and footer take 4815, which leaves room for two detail blocks of 945.
const ReceiptGeometry kGeometry{ReceiptKind::HalfA4,
                                21.0,
                                14.5,
                                700,
                                600,
                                30,
                                100,
                                11175,
                                2325,
                                330,
                                945,
                                2160,
                                kBoxes,
                                kRules,
                                75,
                                true};
} // namespace

// Only the table sets this class apart from the other papers; the run itself is the base's.
arReceiptSlipHalfA4::arReceiptSlipHalfA4(const ShopStrings& shop, Currency cash, const QDateTime& printTime)
    : ReceiptLayout(kGeometry, shop, cash, printTime) {}

const ReceiptGeometry& arReceiptSlipHalfA4::Table() {
    return kGeometry;
}
