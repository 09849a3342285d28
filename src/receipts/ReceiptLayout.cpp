/*
 * Builds a receipt page from a geometry table and fills it while the report runs. The constructor
 * sets up the page and turns the table's boxes and rules into controls. The format methods then
 * find those controls by name, have m_content turn the current row into finished texts, and copy
 * the texts in. Names are the only link between tables and code, so a box renamed in a table has
 * to be renamed here too.
 */
#include "receipts/ReceiptLayout.h"

#include "receipts/arReceipt1in4inchSlip.h"
#include "receipts/arReceipt2inchSlip.h"
#include "receipts/arReceipt3inchNormalPrinter.h"
#include "receipts/arReceipt3inchSlip.h"
#include "receipts/arReceiptSlipHalfA4.h"
#include "shell/common/modPublicVar.h"

ReceiptLayout::ReceiptLayout(const ReceiptGeometry& g, const ShopStrings& shop, Currency cash,
                             const QDateTime& printTime)
    : m_geometry(g), m_shop(shop), m_content(g.kind, shop, cash, printTime) {
    ReportPageSetup& page = PageSetup();
    // A length of 0 means 11 inches, 11 x 1440 = 15840 twips; a table length of 14.8 cm comes to
    // about 8391 twips.
    const double length = g.paperLengthCm > 0 ? ReportPageSetup::CmToTwips(g.paperLengthCm) : 15840.0;
    page.paper = ReportPageSetup::CustomPaper(ReportPageSetup::CmToTwips(g.paperWidthCm), length);
    page.orientation = QPageLayout::Portrait;
    page.leftMargin = g.leftMargin;
    page.topMargin = g.topMargin;
    page.rightMargin = g.rightMargin;
    page.bottomMargin = g.bottomMargin;
    page.bodyWidth = g.bodyWidth;
    PageHeader().height = g.pageHeader;
    GroupHeader().height = g.groupHeader;
    Detail().height = g.detail;
    GroupFooter().height = g.groupFooter;
    PageFooter().height = 0;

    // Indexed by ReceiptBox::Section, so the order must follow that enum; a swapped pair would
    // still compile and put boxes in the wrong section.
    ReportSection* sections[] = {&PageHeader(), &GroupHeader(), &Detail(), &GroupFooter()};
    for (const ReceiptBox& b : g.boxes) {
        const ReportFont font{QStringLiteral("Browallia New"), b.size, b.bold};
        const QString name = b.name.toString();
        ReportSection& s = *sections[b.section];
        // The name's prefix alone picks the control type: a box whose name lacks "lbl" becomes a
        // text box.
        if (name.startsWith(QStringLiteral("lbl")))
            s.AddLabel(name, b.left, b.top, b.width, b.height, font, b.align, b.text.toString());
        else
            s.AddTextBox(name, b.left, b.top, b.width, b.height, font, b.align).text = b.text.toString();
    }
    // The shop's name and address, the customer, the line texts and the addressee print whole:
    // condensed a little where they are long, on further lines where that is not enough.
    for (const char16_t* name : {u"lblTitle", u"lblAddress1", u"lblAddress2", u"lblAddress3", u"lblCustomer",
                                 u"txtData", u"txtAddressTo"})
        Ctl(QString::fromUtf16(name)).canGrow = true;
    for (const ReceiptRule& r : g.rules)
        sections[r.section]->AddLine(r.name.toString(), r.x1, r.y1, r.x2, r.y2,
                                     r.name == u"Line4" ? LineStyle::Dash : LineStyle::Solid);
}

std::unique_ptr<ReceiptLayout> ReceiptLayout::Create(int printSize, const ShopStrings& shop, Currency cash,
                                                     const QDateTime& printTime) {
    // The numbers are those of the paper setting, so a new paper needs a new number rather than a
    // place in between. The caller owns the layout and has to test for null first.
    switch (printSize) {
    case 0:
        return std::make_unique<arReceipt1in4inchSlip>(shop, cash, printTime);
    case 1:
        return std::make_unique<arReceipt2inchSlip>(shop, cash, printTime);
    case 2:
        return std::make_unique<arReceipt3inchSlip>(shop, cash, printTime);
    case 3:
        return std::make_unique<arReceiptSlipHalfA4>(shop, cash, printTime);
    case 4:
        return std::make_unique<arReceipt3inchNormalPrinter>(shop, cash, printTime);
    default:
        return nullptr;
    }
}

// Gives the content controls a known start. The title and the fee caption set here are written
// again by the format methods, from m_content.
void ReceiptLayout::Initialize() {
    for (const char16_t* name : {u"txtData", u"txtPrice", u"txtFeeCharge", u"txtAddressTo", u"txtGrandTotal",
                                 u"txtTotalFeeCharge", u"txtCash", u"txtMoneyBack", u"lblSummary"})
        Ctl(QString::fromUtf16(name)).text.clear();
    Ctl(QStringLiteral("txtFee")).text = ReceiptContent::kFeeCaption.toString();
    Ctl(QStringLiteral("lblTitle")).text = m_shop.name;
    Ctl(QStringLiteral("lblThankYou")).text = ReceiptContent::kThankYou.toString();
}

void ReceiptLayout::GroupHeaderFormat() {
    const ReceiptHeader h = m_content.Header(ReceiptRow::FromRecordset(Rows()));
    Ctl(QStringLiteral("lblTitle")).text = h.title;
    Ctl(QStringLiteral("lblAddress1")).text = h.address1;
    Ctl(QStringLiteral("lblAddress2")).text = h.address2;
    // The half-A4 table puts lblAddress2 and lblAddress3 at the same top, 990, so there this flag
    // decides whether one text or two use that line.
    Ctl(QStringLiteral("lblAddress2")).visible = h.address2Visible;
    Ctl(QStringLiteral("lblAddress3")).text = h.address3;
    Ctl(QStringLiteral("lblCustomer")).text = h.customer;
    Ctl(QStringLiteral("lblPaymentID")).text = h.paymentId;
    Ctl(QStringLiteral("lblDatePrint")).text = h.datePrint;
}

void ReceiptLayout::DetailFormat() {
    const ReceiptLine l = m_content.Line(ReceiptRow::FromRecordset(Rows()));
    // Set anew for each row, so the table's detail height is only the section's starting value.
    Detail().height = l.detailHeight;
    Ctl(QStringLiteral("txtData")).text = l.data;
    Ctl(QStringLiteral("txtPrice")).text = l.price;
    Ctl(QStringLiteral("txtFee")).text = l.fee;
    Ctl(QStringLiteral("txtFeeCharge")).text = l.feeCharge;
    ReportControl& third = Ctl(QStringLiteral("txtAddressTo"));
    third.visible = l.addressVisible;
    third.text = l.addressTo;
}

void ReceiptLayout::GroupFooterFormat() {
    // No row is passed here: the totals rest on what m_content holds by the end of the group.
    const ReceiptFooter f = m_content.Footer();
    Ctl(QStringLiteral("txtGrandTotal")).text = f.grandTotal;
    Ctl(QStringLiteral("txtTotalFeeCharge")).text = f.totalFee;
    Ctl(QStringLiteral("txtCash")).text = f.cash;
    Ctl(QStringLiteral("txtMoneyBack")).text = f.moneyBack;
    Ctl(QStringLiteral("lblSummary")).text = f.summary;
}

void ReceiptLayout::ReportEnd() {
    // The flag is set for the 2-inch roll, the 3-inch roll and half A4, and clear for the other
    // two papers.
    if (m_geometry.pdfAtEnd)
        ExportPdfAtEnd(PdfExportFileName);
}
