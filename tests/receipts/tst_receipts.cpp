/*
 * Checks receipts at three depths: the texts and sums ReceiptContent makes from single rows, the
 * page geometry ReceiptLayout::Create sets for each print size, and whole runs read back from the
 * written PDF. Rows are built in memory and go through a Recordset, so reading the columns is part
 * of what is tested. Most cases are tables: a _data function names the columns and rows, and its
 * partner fetches them by the same names. Line adds to running sums and Footer reads and clears
 * them, so their order matters. Runs also touch process-wide state, the PDF export name and the
 * recorded messages, which is why the seams are reset around each case.
 */
#include "PdfReadBack.h"
#include "WindowTest.h"

#include "platform/db/Recordset.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportPdf.h"
#include "platform/ui/MessageBox.h"
#include "receipts/ReceiptContent.h"
#include "receipts/ReceiptLayout.h"
#include "receipts/arEnvelopStandard.h"
#include "shell/common/modPublicVar.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

namespace {

// Values are paired with these names by position, so a column moved here must move in Row as well.
const QStringList kFields{
    QStringLiteral("PaymentID"),   QStringLiteral("CustomerName"), QStringLiteral("ServiceFK"),
    QStringLiteral("Description"), QStringLiteral("TotalAmount"),  QStringLiteral("FeeCome"),
    QStringLiteral("FeeCharge"),   QStringLiteral("TotalCome"),    QStringLiteral("AddressTo")};

// Fills TotalAmount, FeeCome, FeeCharge and TotalCome from t, c, f and w. The parameters that are
// QVariant can be passed empty, which stands for a database null, as in bills and goods that have
// no FeeCome or TotalCome.
QVector<QVariant> Row(QVariant kind, const QString& text, double t, QVariant c, double f, QVariant w,
                      QVariant addressTo = QVariant()) {
    // The blanks around the receipt number and the customer name are part of the test:
    // headerTrimsAndStamps expects both without them.
    return {QStringLiteral("  RC-0001 "), QStringLiteral(" สมชาย ใจดี  "), kind, text, t, c, f, w, addressTo};
}

// Goes through a one-row Recordset rather than filling ReceiptRow by hand, so nulls and types are
// converted by FromRecordset as in a real run.
ReceiptRow Of(const QVector<QVariant>& row) {
    Recordset rs(kFields, {row});
    return ReceiptRow::FromRecordset(rs);
}

const ShopStrings kShop{QStringLiteral("ร้านสมใจ ไปรษณีย์"), QStringLiteral("12/3 ถนนสุขุมวิท"),
                        QStringLiteral("อ.เมือง  จ.เชียงใหม่  50000"), QStringLiteral("โทร. 053111222/แฟกซ์. ")};
// The single-digit hour, minute and second show which parts of the time are padded: this prints as
// 9:05:03.
const QDateTime kPrinted(QDate(2026, 12, 26), QTime(9, 5, 3));

// Postal by weight, a bill with its owner, goods: the typical transaction of the edge-case list.
Recordset Typical() {
    // The amounts are 5 + 515 + 120 = 640 and the counted fees (3 + 2) + 15 = 20. The 30 in the
    // goods row is not counted. With 1,000 in cash the receipt therefore shows 620 before fees,
    // 640 in all and 360 back.
    return Recordset(
        kFields, {Row(1, QStringLiteral("ลงทะเบียน 20 กรัม"), 5, 3, 2, 20, QStringLiteral("นายรับ")),
                  Row(2, QStringLiteral("ค่าน้ำ"), 515, QVariant(), 15, QVariant(), QStringLiteral("เจ้าของ")),
                  Row(4, QStringLiteral("สมุด"), 120, QVariant(), 30, QVariant())});
}

// Gives the ink width of the first line, which can be narrower or wider than the box. A null item,
// one without a layout and one without lines all count as 0, so callers need no check of their
// own.
double Width(const ReportTextItem* t) {
    return t && t->layout && t->layout->lineCount() ? t->layout->lineAt(0).naturalTextWidth() : 0;
}

} // namespace

class TestReceipts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row, not just around each function. A run
    // can leave PdfExportFileName set and messages recorded, and endOfRunPdf counts on exactly one
    // message.
    void init() { ResetSeams(); }
    void cleanup() { ResetSeams(); }

    void lineRules_data();
    void lineRules();
    void footerAndRoundedSums();
    void headerTrimsAndStamps();
    void paperSetup_data();
    void paperSetup();
    void fixedTextsFitOnOneLine_data();
    void fixedTextsFitOnOneLine();
    void receiptReadsRightInPdf_data();
    void receiptReadsRightInPdf();
    void longReceiptContinuesWithItsHeader();
    void endOfRunPdf_data();
    void endOfRunPdf();
};

// Each row gives the database values of one line and what the receipt must make of them. The last
// two columns are what the line adds to the running sums; the height depends on the paper and on
// whether the third row shows.
void TestReceipts::lineRules_data() {
    QTest::addColumn<int>("kind"); // paper
    QTest::addColumn<QVariant>("service");
    QTest::addColumn<double>("t");
    QTest::addColumn<QVariant>("c");
    QTest::addColumn<double>("f");
    QTest::addColumn<QVariant>("w");
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QStringList>("texts"); // price, fee caption, fee, third row ("-": hidden)
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("addTotal");
    QTest::addColumn<QString>("addFees");
    const QString fee = QStringLiteral("ค่าบริการ");
    // The fee is FeeCome + FeeCharge, 3 + 2 = 5, which is also the whole amount. Nothing is left
    // as a principal, and the price column shows TotalCome behind its prefix instead.
    QTest::newRow("postal by weight") << 2 << QVariant(1) << 5.0 << QVariant(3.0) << 2.0 << QVariant(20.0)
                                      << QVariant(QStringLiteral("  นายรับ เชียงใหม่ "))
                                      << QStringList{QStringLiteral("นน.@20.00"), fee, QStringLiteral("5.00"),
                                                     QStringLiteral("ชื่อผู้รับ นายรับ เชียงใหม่")}
                                      << 810 << QStringLiteral("5.00") << QStringLiteral("5.00");
    // Here 1,025 less the fees of 20 + 5 leaves 1,000, printed without the prefix. A null
    // addressee hides the third row and brings the height from 810 down to 555.
    QTest::newRow("postal by amount, no addressee")
        << 2 << QVariant(1) << 1025.0 << QVariant(20.0) << 5.0 << QVariant(1000.0) << QVariant()
        << QStringList{QStringLiteral("1,000.00"), fee, QStringLiteral("25.00"), QStringLiteral("-")} << 555
        << QStringLiteral("1,025.00") << QStringLiteral("25.00");
    // A bill has no FeeCome, so the price is the total less FeeCharge: 515 - 15 = 500. The full
    // 515 still goes into the running total.
    QTest::newRow("bill with owner") << 2 << QVariant(2) << 515.0 << QVariant() << 15.0 << QVariant()
                                     << QVariant(QStringLiteral("นางเจ้าของ"))
                                     << QStringList{QStringLiteral("500.00"), fee, QStringLiteral("15.00"),
                                                    QStringLiteral("นางเจ้าของ")}
                                     << 810 << QStringLiteral("515.00") << QStringLiteral("15.00");
    // An owner of blanks counts as no owner: the third row is hidden just as for a null.
    QTest::newRow("bill without owner, half A4")
        << 3 << QVariant(8) << 515.0 << QVariant() << 15.0 << QVariant() << QVariant(QStringLiteral("   "))
        << QStringList{QStringLiteral("500.00"), fee, QStringLiteral("15.00"), QStringLiteral("-")} << 600
        << QStringLiteral("515.00") << QStringLiteral("15.00");
    // Follows the bill arithmetic, 2,520 - 20 = 2,500, but the third row gets an account prefix
    // that a bill's owner does not have.
    QTest::newRow("bank transfer") << 2 << QVariant(7) << 2520.0 << QVariant() << 20.0 << QVariant()
                                   << QVariant(QStringLiteral("บัญชีลับ/สาขาสีลม"))
                                   << QStringList{QStringLiteral("2,500.00"), fee, QStringLiteral("20.00"),
                                                  QStringLiteral("บัญชี: บัญชีลับ/สาขาสีลม")}
                                   << 810 << QStringLiteral("2,520.00") << QStringLiteral("20.00");
    // The price is the full 120 although FeeCharge is 30: for goods that value is neither taken
    // off, nor printed, nor added to the fees. Caption and fee are empty strings, not "0.00".
    QTest::newRow("goods") << 2 << QVariant(4) << 120.0 << QVariant() << 30.0 << QVariant() << QVariant()
                           << QStringList{QStringLiteral("120.00"), QString(), QString(), QStringLiteral("-")}
                           << 300 << QStringLiteral("120.00") << QStringLiteral("0.00");
    // On this paper goods take 600, the same as a bill without an owner, while on the other paper
    // they are lower than such a line (300 against 555).
    QTest::newRow("goods, half A4") << 3 << QVariant(4) << 120.0 << QVariant() << 30.0 << QVariant()
                                    << QVariant()
                                    << QStringList{QStringLiteral("120.00"), QString(), QString(),
                                                   QStringLiteral("-")}
                                    << 600 << QStringLiteral("120.00") << QStringLiteral("0.00");
    // A null ServiceFK must not fall into the postal or goods rule: 40 - 10 = 30 is printed and
    // the fee of 10 is counted.
    QTest::newRow("kind absent takes the bill rule")
        << 2 << QVariant() << 40.0 << QVariant() << 10.0 << QVariant() << QVariant(QStringLiteral("ก"))
        << QStringList{QStringLiteral("30.00"), fee, QStringLiteral("10.00"), QStringLiteral("ก")} << 810
        << QStringLiteral("40.00") << QStringLiteral("10.00");
    // The sign is kept in the price and in the sum, and a fee of zero still prints with its
    // caption, unlike for goods.
    QTest::newRow("negative amount") << 2 << QVariant(11) << -50.0 << QVariant() << 0.0 << QVariant()
                                     << QVariant()
                                     << QStringList{QStringLiteral("-50.00"), fee, QStringLiteral("0.00"),
                                                    QStringLiteral("-")}
                                     << 555 << QStringLiteral("-50.00") << QStringLiteral("0.00");
}

void TestReceipts::lineRules() {
    QFETCH(int, kind);
    QFETCH(QVariant, service);
    QFETCH(double, t);
    QFETCH(QVariant, c);
    QFETCH(double, f);
    QFETCH(QVariant, w);
    QFETCH(QVariant, a);
    QFETCH(QStringList, texts);
    QFETCH(int, height);
    QFETCH(QString, addTotal);
    QFETCH(QString, addFees);
    // A fresh content for each data row starts its sums at zero, so what RunningTotal and
    // RunningFees give below is the share of this one line.
    ReceiptContent content(ReceiptKind(kind), kShop, Currency::FromInt(1000), kPrinted);
    // Line both formats the row and adds it to the sums, so it is called once and its result kept.
    // The padded description checks the trimming.
    const ReceiptLine l = content.Line(Of(Row(service, QStringLiteral("  รายการ  "), t, c, f, w, a)));
    QCOMPARE(l.data, QStringLiteral("รายการ"));
    QCOMPARE(l.price, texts[0]);
    QCOMPARE(l.fee, texts[1]);
    QCOMPARE(l.feeCharge, texts[2]);
    QCOMPARE(l.addressVisible, texts[3] != QStringLiteral("-"));
    // For a hidden row the text is left open: the layout may not rely on addressTo being empty,
    // just on addressVisible.
    if (l.addressVisible)
        QCOMPARE(l.addressTo, texts[3]);
    QCOMPARE(l.detailHeight, height);
    QCOMPARE(content.RunningTotal().Format(), addTotal);
    QCOMPARE(content.RunningFees().Format(), addFees);
}

void TestReceipts::footerAndRoundedSums() {
    // The two rolls share the arithmetic and differ in the wording of the summary alone.
    for (ReceiptKind kind : {ReceiptKind::ThreeInch, ReceiptKind::TwoInch}) {
        ReceiptContent content(kind, kShop, Currency::FromInt(1000), kPrinted);
        // Goods first: the bill after it still shows its fee caption.
        content.Line(Of(Row(4, QStringLiteral("สมุด"), 120, QVariant(), 30, QVariant())));
        QCOMPARE(content.Line(Of(Row(2, QStringLiteral("ค่าน้ำ"), 515, QVariant(), 15, QVariant()))).fee,
                 QStringLiteral("ค่าบริการ"));
        content.Line(Of(Row(1, QStringLiteral("จดหมาย"), 5, 3, 2, 20)));
        // The amounts are 120 + 515 + 5 = 640 and the fees 15 + 5 = 20. The grand total is shown
        // without fees, 640 - 20 = 620, and the change is 1,000 - 640 = 360. Footer is called once
        // because it also ends the receipt.
        const ReceiptFooter f = content.Footer();
        QCOMPARE(f.grandTotal, QStringLiteral("รวมจำนวนเงิน: 620.00"));
        QCOMPARE(f.totalFee, QStringLiteral("รวมค่าบริการ: 20.00"));
        QCOMPARE(f.cash, QStringLiteral("เงินสดรับ: 1,000.00"));
        QCOMPARE(f.moneyBack, QStringLiteral("เงินทอน: 360.00"));
        QCOMPARE(f.summary, kind == ReceiptKind::TwoInch ? QStringLiteral("@640.00 บ.")
                                                         : QStringLiteral("รวม: 640.00 บาท."));
        // Footer sets both sums back to zero, so the next receipt of a run does not start with
        // this one's amounts.
        QVERIFY(content.RunningTotal().IsZero() && content.RunningFees().IsZero());
    }
    // Each addition is rounded to satang first: two lines of 0.333 make 0.66, not 0.666 (0.67).
    ReceiptContent content(ReceiptKind::ThreeInch, kShop, Currency(), kPrinted);
    // 0.333 is cut to 0.33 before it is added, and the same happens to the next line's amount.
    content.Line(Of(Row(4, QStringLiteral("ก"), 0.333, QVariant(), 0, QVariant())));
    content.Line(Of(Row(2, QStringLiteral("ข"), 0.333, QVariant(), 0.125, QVariant())));
    // Raw values count ten-thousandths, so 6600 is 0.66.
    QCOMPARE(content.RunningTotal(), Currency::FromRaw(6600));
    QCOMPARE(content.RunningFees(), Currency::FromRaw(1300)); // 0.125 rounds half away to 0.13
    // No cash was given, so the change is 0 - 0.66. A negative amount is printed as it is, not
    // held at zero.
    QCOMPARE(content.Footer().moneyBack, QStringLiteral("เงินทอน: -0.66"));
}

void TestReceipts::headerTrimsAndStamps() {
    ReceiptContent three(ReceiptKind::ThreeInch, kShop, Currency(), kPrinted);
    const ReceiptHeader h = three.Header(Of(Row(1, QString(), 0, 0, 0, 0)));
    QCOMPARE(h.customer, QStringLiteral("ชื่อลูกค้า: สมชาย ใจดี"));
    QCOMPARE(h.paymentId, QStringLiteral("ใบเสร็จเลขที่: RC-0001"));
    // The year is the Buddhist one in two digits: 2026 + 543 = 2569, printed as 69. The hour has
    // no leading zero, minutes and seconds do.
    QCOMPARE(h.datePrint, QStringLiteral("วันที่/เวลา:  26/12/69 9:05:03"));
    QCOMPARE(h.address1, kShop.address);
    QCOMPARE(h.address2, kShop.districtLine);
    QVERIFY(h.address2Visible);
    ReceiptContent half(ReceiptKind::HalfA4, kShop, Currency(), kPrinted);
    const ReceiptHeader wide = half.Header(Of(Row(1, QString(), 0, 0, 0, 0)));
    // The wide paper puts street and district on one line with a blank between them and hides the
    // second line. The phone stays in the third, so the places do not move up.
    QCOMPARE(wide.address1, kShop.address + QLatin1Char(' ') + kShop.districtLine);
    QVERIFY(!wide.address2Visible);
    QCOMPARE(wide.address3, kShop.phoneLine);
}

void TestReceipts::paperSetup_data() {
    QTest::addColumn<int>("printSize");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("body");
    QTest::addColumn<int>("right");
    QTest::addColumn<QList<int>>("heights"); // page header, group header, detail, group footer
    QTest::addColumn<int>("zoom");
    // Lengths are in twips, 1440 to the inch or about 567 to the centimetre: 9070.87 x 8390.55 is
    // 16 x 14.8 cm. Across, 3300 + 5400 + 100 = 8800 stays inside the sheet.
    QTest::newRow("quarter A4") << 0 << QSizeF(9070.87, 8390.55) << 3300 << 5400 << 100
                                << QList<int>{2220, 330, 810, 1410} << 100;
    QTest::newRow("2-inch roll") << 1 << QSizeF(3174.80, 15840) << 50 << 2700 << 100
                                 << QList<int>{1935, 315, 810, 1455} << 100;
    QTest::newRow("3-inch roll") << 2 << QSizeF(4308.66, 15840) << 300 << 3780 << 100
                                 << QList<int>{1920, 255, 810, 1755} << 100;
    // The tightest fit of the table: 700 + 11175 + 30 = 11905 on a sheet of 11905.51. One more
    // twip of body or margin would run off the paper.
    QTest::newRow("half A4") << 3 << QSizeF(11905.51, 8220.47) << 700 << 11175 << 30
                             << QList<int>{2325, 330, 945, 2160} << 75;
    QTest::newRow("ordinary printer")
        << 4 << QSizeF(8503.94, 8844.09) << 3300 << 4545 << 100 << QList<int>{1920, 270, 810, 1470} << 100;
}

void TestReceipts::paperSetup() {
    QFETCH(int, printSize);
    QFETCH(QSizeF, paper);
    QFETCH(int, left);
    QFETCH(int, body);
    QFETCH(int, right);
    QFETCH(QList<int>, heights);
    QFETCH(int, zoom);
    auto layout = ReceiptLayout::Create(printSize, kShop, Currency(), kPrinted);
    QVERIFY(layout);
    const ReportPageSetup& s = layout->PageSetup();
    // Paper sizes come from centimetres and are not whole twips, so they are compared with a
    // tolerance; margins and heights are whole.
    QVERIFY(qAbs(s.PaperTwips().width() - paper.width()) < 0.01);
    QVERIFY(qAbs(s.PaperTwips().height() - paper.height()) < 0.01);
    QCOMPARE(s.orientation, QPageLayout::Portrait);
    QCOMPARE(int(s.leftMargin), left);
    QCOMPARE(int(s.bodyWidth), body);
    QCOMPARE(int(s.rightMargin), right);
    QCOMPARE(int(s.topMargin), printSize == 3 ? 600 : 300);
    QVERIFY(s.leftMargin + s.bodyWidth + s.rightMargin <= s.PaperTwips().width());
    // These are the heights as set up, before a run. Detail's height then follows each line, as
    // receiptReadsRightInPdf shows.
    QCOMPARE((QList<int>{layout->PageHeader().height, layout->GroupHeader().height, layout->Detail().height,
                         layout->GroupFooter().height}),
             heights);
    QCOMPARE(layout->PageFooter().height, 0);
    QCOMPARE(layout->Geometry().zoom, zoom);
    // Sizes outside 0 to 4 give a null pointer, so a caller has to test the result before using
    // it.
    QVERIFY(!ReceiptLayout::Create(5, kShop, Currency(), kPrinted));
    QVERIFY(!ReceiptLayout::Create(-1, kShop, Currency(), kPrinted));
}

void TestReceipts::fixedTextsFitOnOneLine_data() {
    QTest::addColumn<int>("printSize"); // 5: the envelope
    for (int i = 0; i <= 5; ++i)
        QTest::newRow(qPrintable(QString::number(i))) << i;
}

// Shapes each fixed label in the font the engine will use and compares its natural width with the
// box. A text that would fit just by being condensed fails here.
void TestReceipts::fixedTextsFitOnOneLine() {
    QFETCH(int, printSize);
    std::unique_ptr<ReportLayout> layout;
    QStringList fixed;
    if (printSize == 5) {
        layout = std::make_unique<arEnvelopStandard>(nullptr);
        layout->Ctl(QStringLiteral("lblHeadLine")).text = QStringLiteral("กรุณาส่ง");
        fixed << QStringLiteral("lblHeadLine");
    } else {
        layout = ReceiptLayout::Create(printSize, kShop, Currency(), kPrinted);
        fixed << QStringLiteral("lblDescription") << QStringLiteral("lblPrice")
              << QStringLiteral("txtEmployee") << QStringLiteral("lblThankYou") << QStringLiteral("txtFee");
        // The layout is not run in this test, so the texts that ReceiptContent supplies are put
        // into their boxes by hand.
        layout->Ctl(QStringLiteral("lblThankYou")).text = ReceiptContent::kThankYou.toString();
        layout->Ctl(QStringLiteral("txtFee")).text = ReceiptContent::kFeeCaption.toString();
        // Not all print sizes have this control, and it is asked for by name, so its presence is
        // tested first.
        if (layout->HasControl(QStringLiteral("lblPoint")))
            fixed << QStringLiteral("lblPoint");
    }
    for (const QString& name : fixed) {
        const ReportControl& c = layout->Ctl(name);
        // An empty text would pass the width check without proving anything.
        QVERIFY2(!c.text.isEmpty(), qPrintable(name));
        auto shaped = ReportDocument::Shape(c.text, ReportFonts::Resolve(c.font), c.width, c.align, false);
        const double w = shaped->lineAt(0).naturalTextWidth();
        QVERIFY2(w <= c.width, qPrintable(QStringLiteral("%1: %2 > %3").arg(name).arg(w).arg(c.width)));
    }
}

void TestReceipts::receiptReadsRightInPdf_data() {
    QTest::addColumn<int>("printSize");
    // The expected column is the left margin plus the place of txtData in its section, for example
    // 3300 + 105 = 3405 twips.
    QTest::addColumn<double>("leftColumn"); // twips from the sheet's left edge to the line text
    QTest::addColumn<QString>("summary");
    QTest::newRow("quarter A4") << 0 << 3300.0 + 105 << QStringLiteral("รวม: 640.00 บาท.");
    QTest::newRow("2-inch") << 1 << 50.0 << QStringLiteral("@640.00 บ.");
    QTest::newRow("3-inch") << 2 << 300.0 + 105 << QStringLiteral("รวม: 640.00 บาท.");
    QTest::newRow("half A4") << 3 << 700.0 + 150 << QStringLiteral("รวม: 640.00 บาท.");
    QTest::newRow("ordinary printer") << 4 << 3300.0 + 870 << QStringLiteral("รวม: 640.00 บาท.");
}

void TestReceipts::receiptReadsRightInPdf() {
    QFETCH(int, printSize);
    QFETCH(double, leftColumn);
    QFETCH(QString, summary);
    auto layout = ReceiptLayout::Create(printSize, kShop, Currency::FromInt(1000), kPrinted);
    // The rows must be set before Run, which reads them while it builds the pages.
    layout->SetRecordset(Typical());
    const ReportDocument doc = layout->Run();
    QCOMPARE(doc.PageCount(), 1);
    const ReportPage& page = doc.pages[0];
    QCOMPARE(page.TextsOf(QStringLiteral("txtData")),
             (QStringList{QStringLiteral("ลงทะเบียน 20 กรัม"), QStringLiteral("ค่าน้ำ"), QStringLiteral("สมุด")}));
    QCOMPARE(page.Text(QStringLiteral("txtData"))->box.left(), leftColumn);
    // Two texts for three lines: the hidden third row of the goods leaves no item on the page.
    QCOMPARE(page.TextsOf(QStringLiteral("txtAddressTo")),
             (QStringList{QStringLiteral("ชื่อผู้รับ นายรับ"), QStringLiteral("เจ้าของ")}));
    QCOMPARE(page.TextsOf(QStringLiteral("lblSummary")), QStringList{summary});
    // Half A4 has joined this line to the first address line, so no item of that name may appear
    // there.
    QCOMPARE(page.TextsOf(QStringLiteral("lblAddress2")).size(), printSize == 3 ? 0 : 1);
    // Detail heights by line: third row, third row, goods.
    QList<double> heights;
    for (const ReportPlacement& p : page.SectionsOf(QStringLiteral("Detail")))
        heights << p.box.height();
    QCOMPARE(heights, printSize == 3 ? (QList<double>{945, 945, 600}) : (QList<double>{810, 810, 300}));
    // The 2-inch roll has no rules but the signature line; the others have theirs.
    QCOMPARE(page.lines.size(), printSize == 1 ? 1 : printSize == 3 ? 3 : 4);
    QCOMPARE(page.Line(QStringLiteral("Line4"))->style, LineStyle::Dash);
    // No two texts of one section overlap in ink: boxes side by side are clipped to themselves.
    for (const ReportTextItem& a : page.texts)
        for (const ReportTextItem& b : page.texts)
            if (&a != &b && a.layout && b.layout && a.box.top() == b.box.top() &&
                a.box.left() < b.box.left()) {
                // For left-aligned text the end of the ink counts, not of the box, since boxes in
                // a row may overlap as long as their texts do not. Right-aligned text is measured
                // from the other side.
                const double aRight = a.align & Qt::AlignRight ? a.box.right() : a.box.left() + Width(&a);
                const double bLeft = b.align & Qt::AlignRight ? b.box.right() - Width(&b) : b.box.left();
                QVERIFY2(aRight <= bLeft, qPrintable(a.name + QLatin1Char('/') + b.name));
            }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    QVERIFY(ReportPdf::Write(doc, pdf));
    const PdfInfo info = ReadPdfInfo(pdf);
    QCOMPARE(info.pages, 1);
    // Twenty twips make a point: the 3-inch roll is 4308.66 / 20 = 215.43 points wide.
    QVERIFY(qAbs(info.pageSizePoints.width() - layout->PageSetup().PaperTwips().width() / 20) < 1);
    // The date is expected below with one blank although the header text has two, so the match
    // relies on NormalizeThai, applied to both sides, to even out such differences.
    const QString text = NormalizeThai(PdfText(pdf));
    for (const QString& expected :
         {kShop.name, QStringLiteral("ใบเสร็จเลขที่: RC-0001"), QStringLiteral("ชื่อลูกค้า: สมชาย ใจดี"),
          QStringLiteral("วันที่/เวลา: 26/12/69 9:05:03"), QStringLiteral("นน.@20.00"),
          QStringLiteral("ชื่อผู้รับ นายรับ"), QStringLiteral("รวมจำนวนเงิน: 620.00"),
          QStringLiteral("เงินทอน: 360.00"), summary, ReceiptContent::kThankYou.toString()})
        QVERIFY2(text.contains(NormalizeThai(expected)),
                 qPrintable(expected + QStringLiteral(" in ") + text));
    // Where the first line text stands on the sheet.
    bool found = false;
    for (const PdfWord& w : PdfWords(pdf))
        if (NormalizeThai(w.text) == NormalizeThai(QStringLiteral("สมุด"))) {
            // The flag is needed because a word that is not found would otherwise skip the
            // position check and pass. 3405 twips are expected at 170.25 points, give or take 2.
            found = true;
            QVERIFY2(qAbs(w.box.left() - leftColumn / 20) < 2, qPrintable(QString::number(w.box.left())));
        }
    QVERIFY(found);
}

void TestReceipts::longReceiptContinuesWithItsHeader() {
    QVector<QVector<QVariant>> rows;
    for (int i = 1; i <= 25; ++i)
        rows << Row(2, QStringLiteral("บิล %1").arg(i), 100, QVariant(), 10, QVariant(),
                    QStringLiteral("เจ้าของ"));
    // Each line has an owner and takes the full 810, so 1920 + 255 + 20250 + 1755 = 24180 twips
    // are needed.
    auto layout = ReceiptLayout::Create(2, kShop, Currency::FromInt(5000), kPrinted);
    layout->SetRecordset(Recordset(kFields, rows));
    const ReportDocument doc = layout->Run();
    // 15840 twips of roll a page: 1920 + 255 + 810 x 25 + 1755 do not fit on one.
    QCOMPARE(doc.PageCount(), 2);
    for (const ReportPage& p : doc.pages) {
        QCOMPARE(p.TextsOf(QStringLiteral("lblCustomer")), QStringList{QStringLiteral("ชื่อลูกค้า: สมชาย ใจดี")});
        QCOMPARE(p.SectionsOf(QStringLiteral("PageHeader")).at(0).box.top(), 300.0);
    }
    // The two pages together hold the 25 lines, so none was lost or printed twice at the break.
    QCOMPARE(doc.pages[0].TextsOf(QStringLiteral("txtData")).size() +
                 doc.pages[1].TextsOf(QStringLiteral("txtData")).size(),
             25);
    // The sums run on across the break: 25 x 100 = 2,500 stands on the last page.
    QCOMPARE(doc.pages[1].TextsOf(QStringLiteral("lblSummary")),
             QStringList{QStringLiteral("รวม: 2,500.00 บาท.")});
}

void TestReceipts::endOfRunPdf_data() {
    QTest::addColumn<int>("printSize");
    QTest::addColumn<bool>("exports");
    QTest::newRow("quarter A4 keeps the name") << 0 << false;
    QTest::newRow("2-inch") << 1 << true;
    QTest::newRow("3-inch") << 2 << true;
    QTest::newRow("half A4") << 3 << true;
    QTest::newRow("ordinary printer keeps the name") << 4 << false;
}

void TestReceipts::endOfRunPdf() {
    QFETCH(int, printSize);
    QFETCH(bool, exports);
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("end.pdf"));
    // The name is global and is picked up by the run itself, so it has to be set before Run. The
    // returned document is not needed here.
    PdfExportFileName = good;
    auto layout = ReceiptLayout::Create(printSize, kShop, Currency(), kPrinted);
    layout->SetRecordset(Typical());
    layout->Run();
    // Emptying the name and writing the file go together: two of the papers leave the name as it
    // was and write nothing.
    QCOMPARE(PdfExportFileName.isEmpty(), exports);
    QCOMPARE(QFile::exists(good), exports);
    if (!exports)
        return;
    QCOMPARE(ReadPdfInfo(good).pages, 1);
    // A file that cannot be written is reported, and the name is cleared all the same.
    const QString bad = dir.filePath(QStringLiteral("no/such/end.pdf"));
    // The first run has emptied the name, so it is set again, now to a folder that does not exist.
    PdfExportFileName = bad;
    auto again = ReceiptLayout::Create(printSize, kShop, Currency(), kPrinted);
    again->SetRecordset(Typical());
    again->Run();
    QVERIFY(PdfExportFileName.isEmpty());
    // Exactly one message also shows that the successful run before it reported nothing.
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().at(0).text, QStringLiteral("ไม่สามารถบันทึกไฟล์ PDF ได้: ") + bad);
}

QTEST_MAIN(TestReceipts)
#include "tst_receipts.moc"
