// Every paper the shop prints, filled with what a busy shop puts on it: the long shop name and
// address, a four-line Thai address with tone marks, the longest service, bank and account-type
// names, totals near a hundred million and twenty-character codes. Each paper is read back from
// its PDF: no text is cut, no two texts of different boxes print over each other, and every
// amount, code and post code is there; nothing prints outside the margins. The same papers with
// everyday content print without any text condensed. The longest shop texts the settings take
// (name and address of 125 characters) on every receipt, an eight-line sender on the envelope and
// a 30-line addressee on the sheet receipts grow their pages: they print whole, on further pages
// where one is not enough.

#include "PdfReadBack.h"
#include "WindowTest.h"

#include "platform/db/Recordset.h"
#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportPdf.h"
#include "postcodes/arPostCodeList.h"
#include "postcodes/arStickerA12.h"
#include "receipts/ReceiptLayout.h"
#include "receipts/arEnvelopStandard.h"
#include "remittance/arJobDaily.h"
#include "shell/common/PostalRows.h"
#include "shell/common/modPublicVar.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The order matters. Receipt0 to Receipt4 come first because their values 0 to 4 go straight to
// ReceiptLayout::Create as the paper number, and paper_data picks out the receipts with paper <=
// Receipt4. A new paper that is no receipt belongs after Receipt4 and needs its own case in
// RunPaper, or the default there prints it as a receipt.
enum Paper {
    Receipt0,
    Receipt1,
    Receipt2,
    Receipt3,
    Receipt4,
    Envelope,
    PublicSlip,
    PublicSlipBarcodes,
    PostSlip,
    BankSlip,
    PostCodes,
    Stickers
};

const QString kShopName = QStringLiteral("ร้านรับชำระค่าบริการและไปรษณีย์อนุญาต"); // as the database ships
// The post code here, 10240, differs from the sender's 10110, so finding one in the PDF does not
// stand in for the other.
const QString kAddressee = QStringLiteral("นางสาวกัญญ์ณัชชา ตั้งเจริญกิจ\r\n"
                                          "99/123 หมู่บ้านพฤกษ์ลดา ซอยลาดพร้าว 101 แยก 3-1\r\n"
                                          "ถนนลาดพร้าว แขวงคลองจั่น เขตบางกะปิ\r\n"
                                          "กรุงเทพมหานคร 10240");
const QString kSender = QStringLiteral("ร้านรับชำระค่าบริการและไปรษณีย์อนุญาต\r\n"
                                       "1234/56 ซอยสุขุมวิท 22 ถนนพระรามที่ 4\r\n"
                                       "แขวงคลองเตย เขตคลองเตย\r\n"
                                       "กรุงเทพมหานคร 10110");
const QString kPerson = QStringLiteral("นางสาวกัญญ์ณัชชา ตั้งเจริญกิจ");
const QString kTelephone = QStringLiteral("081-234-5678");
const QString kCode20 = QStringLiteral("EX123456789012345678");
// Thai letters and Thai digits. The bill slip carries this code next to kCode20, so one paper
// shows both a code that goes under bars and one that must print as text.
const QString kThaiCode = QStringLiteral("กฟน-๒๕๖๙/๐๐๑");
const QString kBank = QStringLiteral("ธนาคารเพื่อการเกษตรและสหกรณ์การเกษตร"); // the longest seeded names
const QString kProvider = QStringLiteral("บริษัท โทรคมนาคมแห่งชาติ จำกัด (มหาชน)");
const QString kAccountType = QStringLiteral("กระแสรายวัน");
const QString kPostName = QStringLiteral("ธนาณัติออนไลน์ แจ้งผู้รับด้วยจดหมาย");
const QString kBranch = QStringLiteral("สาขาถนนพระรามที่ 4 (คลองเตย)");
// A fixed moment instead of the clock, so a receipt prints the same date and time on every run.
const QDateTime kPrinted(QDate(2026, 12, 27), QTime(18, 45, 59));

// What a paper carries: everyday texts, long ones, then the largest that grow the page.
enum Content { Everyday, Long, Longest, TallAddressee };

// The longest texts the settings window takes: 125 characters of name and of address, 50 of
// district, telephone and fax.
const ShopStrings kLongestShop{
    QStringLiteral("ห้างหุ้นส่วนจำกัด ศูนย์รับชำระค่าบริการและไปรษณีย์อนุญาตเจริญรุ่งเรืองพาณิชย์ "
                   "สาขาตลาดสดเทศบาลนครนนทบุรี (ตรงข้ามอำเภอเมือง)"),
    QStringLiteral("อาคารเจริญกิจทาวเวอร์ ชั้น 12 ห้อง 1201-1205 เลขที่ 1234/567-568 หมู่ที่ 12 "
                   "ซอยสุขุมวิท 101/1 (ปุณณวิถี) แยก 3-1 ถนนสุขุมวิท"),
    QStringLiteral("อ.บางปะอิน นิคมอุตสาหกรรมบางปะอิน ฝั่งตะวันออก สาขา  จ.พระนครศรีอยุธยา  13160"),
    QStringLiteral("โทร. 02-123-4567 ต่อ 1234, 081-234-5678, 089-876-5432/แฟกซ์. "
                   "02-123-4568 ต่อ 5678, 02-123-4569, 02-123-4570")};

// An addressee of n lines, each line of it.
QStringList AddresseeLines(int n) {
    QStringList lines{QStringLiteral("นางสาวกัญญ์ณัชชา ตั้งเจริญกิจ")};
    for (int i = 2; i <= n; ++i)
        lines << QStringLiteral("บรรทัดที่ %1 หมู่บ้านพฤกษ์ลดา ซอยลาดพร้าว 101").arg(i);
    return lines;
}

// ---- receipts ----

const QStringList kReceiptFields{
    QStringLiteral("PaymentID"),   QStringLiteral("CustomerName"), QStringLiteral("ServiceFK"),
    QStringLiteral("Description"), QStringLiteral("TotalAmount"),  QStringLiteral("FeeCome"),
    QStringLiteral("FeeCharge"),   QStringLiteral("TotalCome"),    QStringLiteral("AddressTo")};

// Builds the shop, the rows and the cash for one receipt, and appends to expected what paper()
// must find in the PDF. Rows are positional in the order of kReceiptFields, so a change to that
// list has to be made in the row lambda too.
ReportDocument RunReceipt(int paper, int content, QStringList* expected) {
    // True for Long, Longest and TallAddressee alike. These share the same four rows and differ
    // only in the shop texts or in the addressee of the first row.
    const bool long_ = content != Everyday;
    // Only Longest takes the settings' longest texts. TallAddressee keeps the ordinary long shop,
    // so its extra pages come from the addressee alone.
    const ShopStrings shop =
        content == Longest ? kLongestShop
        : long_            ? ShopStrings{kShopName, QStringLiteral("1234/56 ซอยสุขุมวิท 22 ถนนพระรามที่ 4"),
                              QStringLiteral("เขตคลองเตย  กรุงเทพมหานคร  10110"),
                              QStringLiteral("โทร. 02-123-4567/แฟกซ์. 02-123-4568")}
                           : ShopStrings{QStringLiteral("ร้านสมใจ ไปรษณีย์"), QStringLiteral("12/3 ถนนสุขุมวิท"),
                              QStringLiteral("อ.เมือง  จ.เชียงใหม่  50000"),
                              QStringLiteral("โทร. 053111222/แฟกซ์. ")};
    const QString id = long_ ? QStringLiteral("RC691227000000012345") : QStringLiteral("RC-0001");
    const QString customer =
        long_ ? QStringLiteral("บริษัท เจริญรุ่งเรืองพาณิชย์ จำกัด") : QStringLiteral("สมชาย ใจดี");
    // Fills one row in field order: t goes to TotalAmount, c to FeeCome, f to FeeCharge, w to
    // TotalCome and to to AddressTo. The payment id and customer are captured and repeat on each
    // row, so all the rows belong to one payment. An empty QVariant stands for a column with no
    // value.
    auto row = [&](int kind, const QString& text, double t, QVariant c, double f, QVariant w, QVariant to) {
        return QVector<QVariant>{id, customer, kind, text, t, c, f, w, to};
    };
    QVector<QVector<QVariant>> rows;
    // The expected total adds the TotalAmount column only. The charges 5, 15, 30 and 25 stay out
    // of it, just as 2, 15 and 30 stay out of the everyday total 5 + 515 + 120 = 640.00.
    if (long_) {
        // 57 + 515 + 427.99 + 99,999,000 = 99,999,999.99
        rows << row(1, QStringLiteral("EX123456789TH/") + QStringLiteral("จดหมายลงทะเบียนตอบรับ"), 57, 32, 5,
                    2000, kAddressee)
             << row(5, kProvider + QStringLiteral(": 0212345678"), 515, QVariant(), 15, QVariant(),
                    QStringLiteral("นายสมศักดิ์ ศรีสวัสดิ์วงศ์"))
             << row(4, QStringLiteral("ซองไปรษณีย์กันกระแทกขนาดใหญ่พิเศษ"), 427.99, QVariant(), 30, QVariant(),
                    QVariant())
             << row(7, QStringLiteral("โอนเงิน ") + kBank + QStringLiteral(": 1234567890"), 99999000,
                    QVariant(), 25, QVariant(), kPerson + QStringLiteral("/") + kBranch);
        *expected << QStringLiteral("10240") << kAddressee << QStringLiteral("99,999,999.99")
                  << QStringLiteral("100,000,000.00") << id;
        // The longest shop has a different district line with no 10110 in it, so its four strings
        // are looked for whole in place of the usual name and post code.
        if (content == Longest)
            *expected << kLongestShop.name << kLongestShop.address << kLongestShop.districtLine
                      << kLongestShop.phoneLine;
        else
            *expected << kShopName << QStringLiteral("10110");
        if (content == TallAddressee) {
            // The addressee of the first line: more lines than a page holds.
            const QStringList lines = AddresseeLines(30);
            // Column 8 is AddressTo, the last of kReceiptFields, and row 0 is the only one that
            // held kAddressee.
            rows[0][8] = lines.join(QStringLiteral("\r\n"));
            // The replaced address no longer prints, and the new lines hold no 10240. Left in the
            // list, either text would fail the search in paper().
            expected->removeAll(kAddressee);
            expected->removeAll(QStringLiteral("10240"));
            // Its lines wrap, and pages break between the wrapped lines: every word is there.
            *expected << lines.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
    } else {
        // Three short lines, with amounts that add up to the 640.00 expected below.
        rows << row(1, QStringLiteral("ลงทะเบียน 20 กรัม"), 5, 3, 2, 20, QStringLiteral("นายรับ"))
             << row(2, QStringLiteral("ค่าน้ำ"), 515, QVariant(), 15, QVariant(), QStringLiteral("เจ้าของ"))
             << row(4, QStringLiteral("สมุด"), 120, QVariant(), 30, QVariant(), QVariant());
        *expected << QStringLiteral("640.00");
    }
    // The cash covers the total in both cases: 100,000,000 against 99,999,999.99, and 1,000
    // against 640. The larger sum is itself an expected text, so the cash has to print whole as
    // well.
    const Currency cash = long_ ? Currency::FromInt(100000000) : Currency::FromInt(1000);
    auto layout = ReceiptLayout::Create(paper, shop, cash, kPrinted);
    layout->SetRecordset(Recordset(kReceiptFields, rows));
    return layout->Run();
}

// ---- the envelope ----

// The counter's postal lines as the envelope reads them: one line.
class OnePostalLine : public PostalRows {
public:
    // A fixed set of counter lines for the envelope to read. The columns are taken by value and
    // moved in, so the caller's list need not outlive the object.
    explicit OnePostalLine(QStringList columns) : m_columns(std::move(columns)) {}
    int RowCount() const override { return 1; }
    // Rows count from 1, so row 1 is the only line, and 0 or 2 gives an empty list.
    QStringList Row(int row) const override { return row == 1 ? m_columns : QStringList(); }
    // This and the two overrides after it do nothing, so the line stays as it was constructed
    // whatever the layout calls.
    void AppendRow(const QStringList&) override {}
    void RewriteRow(int, const QStringList&) override {}
    void CalFee() override {}

private:
    QStringList m_columns;
};

// Prints one envelope from a single postal line. Only Longest changes the sender: it adds four
// lines to kSender's four. TallAddressee would print the same as Long here.
ReportDocument RunEnvelope(int content, QStringList* expected) {
    const bool long_ = content != Everyday;
    // The sender of eight lines: the shop's name, four lines of address, telephone, fax, e-mail.
    const QString sender = content == Longest
                               ? kSender + QStringLiteral("\r\nอาคารเจริญกิจทาวเวอร์ ชั้น 12 ห้อง 1201\r\n"
                                                          "โทร. 02-123-4567\r\nแฟกซ์. 02-123-4568\r\n"
                                                          "อีเมล shop@example.co.th")
                           : long_ ? kSender
                                   : QStringLiteral("ร้านสมใจ ไปรษณีย์\r\nเชียงใหม่ 50000");
    // The list has its full width from the start, because the two assignments below write by
    // index. The column constants count from 1 and the list from 0, hence the - 1.
    QStringList columns(PostalRows::ColumnCount);
    columns[arEnvelopStandard::AddresseeColumn - 1] =
        long_ ? kAddressee : QStringLiteral("นายรับ ใจดี\r\nเชียงใหม่ 50000");
    columns[arEnvelopStandard::SenderColumn - 1] = sender;
    // The longest texts are looked for line by line, so the lines need not follow each other in
    // the PDF's text. The ordinary long blocks are looked for as one text each.
    if (content == Longest)
        *expected << sender.split(QStringLiteral("\r\n")) << kAddressee.split(QStringLiteral("\r\n"));
    else
        *expected << (long_
                          ? QStringList{kAddressee, kSender, QStringLiteral("10240"), QStringLiteral("10110")}
                          : QStringList{QStringLiteral("50000")});
    // The layout gets a pointer to this object, so it is declared first and lives until Run has
    // returned.
    const OnePostalLine line(columns);
    arEnvelopStandard layout(&line);
    return layout.Run();
}

// ---- the remittance slips ----

SlipRequest Slip(bool barcode) {
    // One week, 21 to 27 December 2026. The DatePayment values in the slip rows below, the 25th to
    // the 27th, all fall inside it; a new row should keep to these days or move the range.
    SlipRequest r;
    r.begin = QDate(2026, 12, 21);
    r.end = QDate(2026, 12, 27);
    r.barcode = barcode;
    return r;
}

// Serves both bill slips. The rows and the expected texts are the same with and without barcodes,
// so each code must be readable in the PDF either way.
ReportDocument RunPublicSlip(bool long_, bool barcodes, QStringList* expected) {
    const QStringList fields{QStringLiteral("ServiceDetailName"), QStringLiteral("PublicNumber"),
                             QStringLiteral("PublicID"),          QStringLiteral("CustomerName"),
                             QStringLiteral("Telephone"),         QStringLiteral("DatePayment"),
                             QStringLiteral("PayPublic")};
    QVector<QVector<QVariant>> rows;
    if (long_) {
        // The two amounts are chosen for their sum: 99,999,000.00 + 999.99 = 99,999,999.99. No row
        // holds that figure, so finding it shows that the total was added up and printed whole.
        rows << QVector<QVariant>{kProvider, kCode20,    QString(),
                                  kPerson,   kTelephone, QStringLiteral("2026-12-27"),
                                  99999000.0}
             << QVector<QVariant>{kProvider,  kThaiCode,
                                  QString(),  QStringLiteral("บริษัท เจริญรุ่งเรืองพาณิชย์ จำกัด"),
                                  kTelephone, QStringLiteral("2026-12-27"),
                                  999.99};
        *expected << kCode20 << kThaiCode << QStringLiteral("99,999,999.99") << kTelephone;
    } else {
        rows << QVector<QVariant>{QStringLiteral("AIS (เอไอเอส)"),
                                  QStringLiteral("T-300"),
                                  QString(),
                                  QStringLiteral("สมชาย ใจดี"),
                                  QString(),
                                  QStringLiteral("2026-12-26"),
                                  300.0};
        *expected << QStringLiteral("T-300") << QStringLiteral("300.00");
    }
    // Without barcodes the codes print in their column; with them under the bars, and a code the
    // bars cannot carry (the Thai one) as text in their place.
    arJobDailyPublic layout(Slip(barcodes), 5);
    layout.SetRecordset(Recordset(fields, rows));
    return layout.Run();
}

ReportDocument RunPostSlip(bool long_, QStringList* expected) {
    const QStringList fields{QStringLiteral("PostID"),       QStringLiteral("PostSpecialName"),
                             QStringLiteral("DatePayment"),  QStringLiteral("TotalCome"),
                             QStringLiteral("FeeCome"),      QStringLiteral("CheckWeight"),
                             QStringLiteral("PostGroupName")};
    QVector<QVector<QVariant>> rows;
    const QString group = QStringLiteral("ธนาณัติออนไลน์ (e-Money Order)");
    if (long_) {
        // The two rows differ in CheckWeight, 0 and 1, and in the form their amounts are expected
        // in. The first row's 99,999,000 is looked for without separators, and with its fee as
        // 99,999,000 + 999.99 = 99,999,999.99. The second row's amount and fee are looked for as
        // 20,000.00 and 1,250.00.
        rows << QVector<QVariant>{kCode20, kPostName, QStringLiteral("2026-12-27"), 99999000.0, 999.99,
                                  0,       group}
             << QVector<QVariant>{QStringLiteral("EX123456789TH"),
                                  QStringLiteral("พัสดุไปรษณีย์ เก็บเงินปลายทาง (COD)"),
                                  QStringLiteral("2026-12-27"),
                                  20000.0,
                                  1250.0,
                                  1,
                                  group};
        *expected << QStringLiteral("99,999,999.99") << QStringLiteral("99999000") << QStringLiteral("999.99")
                  << QStringLiteral("20,000.00") << QStringLiteral("1,250.00");
    } else {
        rows << QVector<QVariant>{QStringLiteral("EE001TH"),
                                  QStringLiteral("จดหมายลงทะเบียน"),
                                  QStringLiteral("2026-12-26"),
                                  250.0,
                                  32.0,
                                  1,
                                  QStringLiteral("จดหมายในประเทศ")};
        *expected << QStringLiteral("32.00");
    }
    // The postal slip is asked for with barcodes in both contents, unlike the bank slip, which is
    // asked for without.
    SlipRequest r = Slip(true);
    r.printGroupIndex = 1;
    // The request names the same group that the rows above carry in PostGroupName. Change the two
    // together.
    r.printGroupText = long_ ? group : QStringLiteral("จดหมายในประเทศ");
    arJobDailyPost layout(r);
    layout.SetRecordset(Recordset(fields, rows));
    return layout.Run();
}

ReportDocument RunBankSlip(bool long_, QStringList* expected) {
    const QStringList fields{QStringLiteral("ServiceDetailName"), QStringLiteral("BankNumber"),
                             QStringLiteral("BankDetailName"),    QStringLiteral("BankBranch"),
                             QStringLiteral("BankOwner"),         QStringLiteral("Telephone"),
                             QStringLiteral("DatePayment"),       QStringLiteral("PayBank")};
    QVector<QVector<QVariant>> rows;
    if (long_) {
        // A single row, so its amount is already the largest figure the slip has to hold and no
        // sum is needed to reach it.
        rows << QVector<QVariant>{
            kBank,      kCode20, kAccountType, kBranch, kPerson, kTelephone, QStringLiteral("2026-12-27"),
            99999999.99};
        *expected << kCode20 << kAccountType << QStringLiteral("99,999,999.99") << kTelephone;
    } else {
        rows << QVector<QVariant>{QStringLiteral("ธนาคารกรุงเทพ"), QStringLiteral("123-4-56789"),
                                  QStringLiteral("ออมทรัพย์"),      QStringLiteral("สีลม"),
                                  QStringLiteral("มานี มีนา"),      QString(),
                                  QStringLiteral("2026-12-25"),   1500.0};
        *expected << QStringLiteral("123-4-56789") << QStringLiteral("1,500.00");
    }
    arJobDailyBank layout(Slip(false));
    layout.SetRecordset(Recordset(fields, rows));
    return layout.Run();
}

// ---- post codes ----

ReportDocument RunPostCodes(bool long_, QStringList* expected) {
    // Each row has a different post code, and each code is expected, so a missing row is noticed.
    // The long names differ in which column they fill most: the second row has the widest district
    // and sub-district texts.
    QList<PostCodeDirectory::Entry> rows;
    if (long_) {
        rows << PostCodeDirectory::Entry{1, QStringLiteral("พระนครศรีอยุธยา"), QStringLiteral("พระนครศรีอยุธยา"),
                                         QStringLiteral("ประตูชัย"), QStringLiteral("13000")}
             << PostCodeDirectory::Entry{2, QStringLiteral("พระนครศรีอยุธยา"),
                                         QStringLiteral("บางปะอิน (นิคมอุตสาหกรรมบางปะอิน)"),
                                         QStringLiteral("คลองจิก (สำนักงานไปรษณีย์บางปะอิน)"),
                                         QStringLiteral("13160")}
             << PostCodeDirectory::Entry{3, QStringLiteral("กรุงเทพมหานคร"), QStringLiteral("ป้อมปราบศัตรูพ่าย"),
                                         QStringLiteral("วัดเทพศิรินทร์"), QStringLiteral("10100")};
        *expected << QStringLiteral("13000") << QStringLiteral("13160") << QStringLiteral("10100");
    } else {
        rows << PostCodeDirectory::Entry{1, QStringLiteral("เชียงใหม่"), QStringLiteral("เมืองเชียงใหม่"),
                                         QStringLiteral("ศรีภูมิ"), QStringLiteral("50200")};
        *expected << QStringLiteral("50200");
    }
    arPostCodeList layout(rows);
    return layout.Run();
}

ReportDocument RunStickers(bool long_, QStringList* expected) {
    StickerAddress a;
    if (long_) {
        // The braces fill the address in member order, so a new or moved member shifts these
        // values. The address lines break with \n here, where the envelope and receipt texts use
        // \r\n.
        a = {kPerson,
             QStringLiteral("บริษัท เจริญรุ่งเรืองพาณิชย์ จำกัด (สำนักงานใหญ่)\n"
                            "ชั้น 12 อาคารเจริญกิจทาวเวอร์ ห้อง 1201\n"
                            "99/123 หมู่บ้านพฤกษ์ลดา ซอยลาดพร้าว 101 แยก 3-1\n"
                            "ถนนลาดพร้าว แขวงคลองจั่น"),
             QStringLiteral("บางกะปิ"),
             2,
             QStringLiteral("กรุงเทพมหานคร"),
             QStringLiteral("10240")};
        *expected << QStringLiteral("10240") << a.address << kPerson;
    } else {
        a = {QStringLiteral("นายรับ ใจดี"), QStringLiteral("12/3 ถนนห้วยแก้ว"), QStringLiteral("เมืองเชียงใหม่"), 50,
             QStringLiteral("เชียงใหม่"),   QStringLiteral("50200")};
        *expected << QStringLiteral("50200");
    }
    // These two variables live outside the function and keep their values after it. They are set
    // before the layout is constructed, so it can read them then or in Run. The range 1 to 2
    // matches the two copies of the address passed in.
    StickerFirstLabel = 1;
    StickerLastLabel = 2;
    arStickerA12 layout({a, a});
    return layout.Run();
}

// Only the receipts and the envelope see the content itself. The other papers get just long_, so
// Longest and TallAddressee would repeat their Long paper, and paper_data adds no such rows for
// them.
ReportDocument RunPaper(int paper, int content, QStringList* expected) {
    const bool long_ = content != Everyday;
    switch (paper) {
    case Envelope:
        return RunEnvelope(content, expected);
    case PublicSlip:
    case PublicSlipBarcodes:
        return RunPublicSlip(long_, paper == PublicSlipBarcodes, expected);
    case PostSlip:
        return RunPostSlip(long_, expected);
    case BankSlip:
        return RunBankSlip(long_, expected);
    case PostCodes:
        return RunPostCodes(long_, expected);
    case Stickers:
        return RunStickers(long_, expected);
    default:
        return RunReceipt(paper, content, expected);
    }
}

QString Describe(const QVector<ReportFit>& fits) {
    QStringList out;
    // One entry for each fit, used as the message of a failed check. Needed and room are rounded
    // to whole numbers, a stretch of 0.8 shows as 80, and a clipped text adds ", cut". The text
    // goes in with the last arg call, so a % and digit inside it are not taken for a placeholder.
    for (const ReportFit& f : fits)
        out << QStringLiteral("%1 (%2 of %3, %4 %%%5): %6")
                   .arg(f.name)
                   .arg(f.needed, 0, 'f', 0)
                   .arg(f.room, 0, 'f', 0)
                   .arg(f.stretch * 100, 0, 'f', 0)
                   .arg(f.clipped ? QStringLiteral(", cut") : QString(), f.text);
    return out.join(QStringLiteral("; "));
}

// A printed word and the text box it belongs to.
struct Word {
    PdfWord word;
    // It stays -1 until paper() finds a box, and a word still at -1 fails the test. Afterwards it
    // is valid only for the texts of the word's own page.
    int owner = -1; // index of the page's text item
    QRectF body;    // the band of the word's letters, without the room the face keeps for marks
};

// The body of a word's letters: poppler's box takes the face's whole ascent and descent, which
// the TLWG faces make far taller than any line's ink.
QRectF Body(const QRectF& box) {
    // Takes a fifth off the top and a fifth off the bottom and keeps the width. A box from 100 to
    // 120 pt gives a body from 104 to 116 pt.
    return QRectF(box.left(), box.top() + box.height() * 0.2, box.width(), box.height() * 0.6);
}

// The report measures in twips, 20 to the point, and the PDF words come in points. Position and
// size are both divided: 1440 twips become 72 pt. Report boxes have to pass through here before
// they are compared with a word.
QRectF Points(const QRectF& twips) {
    return QRectF(twips.topLeft() / 20.0, twips.size() / 20.0);
}

} // namespace

// Qt Test pairs paper with paper_data by name and runs paper once for each data row, so renaming
// one means renaming both.
class TestPaperAudit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before and cleanup after each data row, so no row starts with what an
    // earlier one left behind.
    void init() { ResetSeams(); }
    void cleanup() { ResetSeams(); }
    void paper_data();
    void paper();
};

void TestPaperAudit::paper_data() {
    // The two columns must keep the names that paper() fetches, and each row below must stream its
    // values in this order and as int.
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("content");
    // These names become part of the row tags, and paper() turns a tag into a file name. They have
    // to be unique and free of characters that a file name cannot hold.
    const QList<QPair<Paper, const char*>> papers{{Receipt0, "quarter-A4 receipt"},
                                                  {Receipt1, "2-inch roll"},
                                                  {Receipt2, "3-inch roll"},
                                                  {Receipt3, "half-A4 receipt"},
                                                  {Receipt4, "3-inch on a sheet printer"},
                                                  {Envelope, "envelope"},
                                                  {PublicSlip, "bill slip"},
                                                  {PublicSlipBarcodes, "bill slip with barcodes"},
                                                  {PostSlip, "postal slip"},
                                                  {BankSlip, "bank slip"},
                                                  {PostCodes, "post-code list"},
                                                  {Stickers, "stickers"}};
    for (const auto& [paper, name] : papers) {
        QTest::newRow(qPrintable(QStringLiteral("%1, everyday").arg(QLatin1String(name))))
            << int(paper) << int(Everyday);
        QTest::newRow(qPrintable(QStringLiteral("%1, long").arg(QLatin1String(name))))
            << int(paper) << int(Long);
        // This relies on the receipts standing first in Paper. The envelope's Longest row is added
        // by hand below.
        if (paper <= Receipt4)
            QTest::newRow(qPrintable(QStringLiteral("%1, longest shop texts").arg(QLatin1String(name))))
                << int(paper) << int(Longest);
    }
    QTest::newRow("envelope, eight-line sender") << int(Envelope) << int(Longest);
    // Only this row and the next use TallAddressee, for which paper() demands more than one page.
    QTest::newRow("quarter-A4 receipt, 30-line addressee") << int(Receipt0) << int(TallAddressee);
    QTest::newRow("3-inch on a sheet printer, 30-line addressee") << int(Receipt4) << int(TallAddressee);
}

// Works in two stages. First the finished document is checked by its own record of fits, pages and
// boxes. Then it is written to a PDF, and the words read back are matched to the document's boxes.
// QVERIFY leaves the function at the first failure, so later checks can rely on what earlier ones
// proved.
void TestPaperAudit::paper() {
    QFETCH(int, paper);
    QFETCH(int, content);
    QStringList expected;
    const ReportDocument doc = RunPaper(paper, content, &expected);

    // Everyday texts fit their boxes as drawn; long ones may be condensed, never cut.
    if (content == Everyday)
        QVERIFY2(doc.fits.isEmpty(), qPrintable(Describe(doc.fits)));
    QVERIFY2(doc.Clipped().isEmpty(), qPrintable(Describe(doc.Clipped())));
    if (content == TallAddressee) {
        // Continued over the pages, in order, nothing left out.
        QString printed;
        // The pieces are joined in page order. They are searched with contains and not compared
        // for equality, because other rows of the receipt have addressees of their own in the same
        // field.
        for (const ReportPage& page : doc.pages)
            printed += page.TextsOf(QStringLiteral("txtAddressTo")).join(QString());
        QVERIFY(NormalizeThai(printed).contains(NormalizeThai(AddresseeLines(30).join(QString()))));
        QVERIFY(doc.PageCount() > 1);
    }
    // Every line's pitch stands between the top and bottom margins.
    const QSizeF paperTwips = doc.PaperTwips();
    // A line ends at the larger of its text height and its line spacing, so the full pitch has to
    // fit even where the letters are lower. Blank texts and texts without a layout are passed
    // over. Half a twip is allowed for rounding.
    for (int p = 0; p < doc.PageCount(); ++p)
        for (const ReportTextItem& t : doc.pages.at(p).texts)
            if (t.layout && !t.text.trimmed().isEmpty())
                QVERIFY2(t.box.top() >= doc.setup.topMargin - 0.5 &&
                             t.box.top() + qMax(t.textHeight, t.lineSpacing) <=
                                 paperTwips.height() - doc.setup.bottomMargin + 0.5,
                         qPrintable(QStringLiteral("page %1: %2 runs from %3 to %4 twips")
                                        .arg(p + 1)
                                        .arg(t.name)
                                        .arg(t.box.top())
                                        .arg(t.box.top() + qMax(t.textHeight, t.lineSpacing))));

    // VELMORA_PAPER_AUDIT_DIR keeps the PDFs, to look at.
    QTemporaryDir temp;
    // Without the variable the PDF goes to the temporary folder, which is deleted when this
    // function ends.
    const QString keep = qEnvironmentVariable("VELMORA_PAPER_AUDIT_DIR");
    const QString folder = keep.isEmpty() ? temp.path() : keep;
    // The row's tag makes the file name: "2-inch roll, everyday" becomes 2-inch_roll_everyday.pdf.
    // Rows therefore do not overwrite each other in a kept folder.
    const QString pdf = QDir(folder).filePath(QString::fromLatin1(QTest::currentDataTag())
                                                  .replace(QLatin1Char(' '), QLatin1Char('_'))
                                                  .remove(QLatin1Char(',')) +
                                              QStringLiteral(".pdf"));
    QVERIFY(ReportPdf::Write(doc, pdf));

    // The PDF's text and each expected text go through the same NormalizeThai, so both are
    // compared in one form. The search covers the whole file and does not say on which page or in
    // which box a text stands; the word checks below do that.
    const QString text = NormalizeThai(PdfText(pdf));
    for (const QString& e : expected)
        QVERIFY2(text.contains(NormalizeThai(e)), qPrintable(e + QStringLiteral(" not in ") + text));

    // Each printed word belongs to the text box that prints it; words of different boxes never
    // meet. A barcode's ink stays in its room, its caption with it: no other word enters it.
    auto roomOf = [](const ReportBarcodeItem& b) {
        // The room is given relative to the barcode, so it is moved to the item's place on the
        // page before the change to points. The lambda follows b.barcode without a check, so
        // callers test that pointer first.
        return Points(b.barcode->RoomBox().translated(b.box.topLeft()));
    };
    QVector<Word> words;
    for (const PdfWord& w : PdfWords(pdf)) {
        // PDF pages count from 1 and doc.pages from 0. The checks after this loop subtract 1 in
        // the same way.
        const ReportPage& page = doc.pages.at(w.page - 1);
        const QPointF centre = Body(w.box).center();
        bool caption = false;
        // A word counts as a caption when the centre of its body lies in a barcode's room, widened
        // by half a point. All barcodes of the page are asked before anything is refused, so a
        // caption is not reported as an intruder.
        for (const ReportBarcodeItem& b : page.barcodes)
            caption = caption || (b.barcode && roomOf(b).adjusted(-0.5, -0.5, 0.5, 0.5).contains(centre));
        // A caption is left out of words, so the owner, margin, rule and overlap checks below do
        // not apply to it.
        if (caption)
            continue;
        // What is left has its centre outside the rooms, but an edge may still reach in. It fails
        // only when the overlap is more than 0.2 pt both ways. An item without a barcode gives an
        // empty rectangle, which passes.
        for (const ReportBarcodeItem& b : page.barcodes) {
            const QRectF meet = b.barcode ? roomOf(b).intersected(Body(w.box)) : QRectF();
            QVERIFY2(meet.width() <= 0.2 || meet.height() <= 0.2,
                     qPrintable(QStringLiteral("%1 enters the room of %2").arg(w.text, b.name)));
        }
        Word word{w, -1, Body(w.box)};
        const QString normal = NormalizeThai(w.text);
        // The first box around the word's centre is taken at once, and a later one replaces it
        // only if its text contains the word. If boxes 3 and 7 both cover the centre and only 7
        // has the word, the owner goes from 3 to 7; if only 3 has it, 3 stays. The clip is widened
        // by 0.5 pt sideways and 2 pt up and down.
        for (int i = 0; i < page.texts.size(); ++i) {
            const ReportTextItem& t = page.texts.at(i);
            if (!t.layout || !Points(t.clip).adjusted(-0.5, -2, 0.5, 2).contains(centre))
                continue;
            // Of boxes that overlap, the one whose text has the word.
            if (word.owner < 0 || NormalizeThai(t.text).contains(normal))
                word.owner = i;
        }
        QVERIFY2(word.owner >= 0,
                 qPrintable(QStringLiteral("page %1: %2 stands in no box").arg(w.page).arg(w.text)));
        // The earlier margin check used the layout's own boxes; this one uses where the word
        // landed in the PDF. It measures the body, since the full box with its room for marks
        // could pass a margin that the letters keep.
        QVERIFY2(word.body.top() >= doc.setup.topMargin / 20.0 - 0.5 &&
                     word.body.bottom() <= (paperTwips.height() - doc.setup.bottomMargin) / 20.0 + 0.5,
                 qPrintable(QStringLiteral("page %1: %2 prints outside the margins, at %3 pt")
                                .arg(w.page)
                                .arg(w.text)
                                .arg(word.body.bottom())));
        // A word may run on only into a box set to meet its own ("1" and "/3").
        const ReportTextItem& own = page.texts.at(word.owner);
        // Starts as the owner's clip and is united with a neighbour's when both have the same top
        // and share an edge, with the texts set against it. A right-aligned box ending at 1400
        // twips and a left-aligned one starting there count as one, because the reader may return
        // their texts as a single word.
        QRectF clip = Points(own.clip);
        for (const ReportTextItem& t : page.texts)
            if (t.layout && qAbs(t.box.top() - own.box.top()) < 1 &&
                (((own.align & Qt::AlignRight) && (t.align & Qt::AlignLeft) &&
                  qAbs(t.box.left() - own.box.right()) < 1) ||
                 ((own.align & Qt::AlignLeft) && (t.align & Qt::AlignRight) &&
                  qAbs(t.box.right() - own.box.left()) < 1)))
                clip |= Points(t.clip);
        QVERIFY2(w.box.left() >= clip.left() - 0.5 && w.box.right() <= clip.right() + 0.5,
                 qPrintable(QStringLiteral("%1 runs out of %2").arg(w.text, own.name)));
        words << word;
    }
    // The checks below loop over words and would pass without testing anything if the list were
    // empty.
    QVERIFY(!words.isEmpty());
    // No rule runs through the letters of a word.
    for (const Word& w : words)
        for (const ReportLineItem& l : doc.pages.at(w.word.page - 1).lines) {
            const QLineF line(l.line.p1() / 20.0, l.line.p2() / 20.0);
            // Only level rules are tested: one that rises or falls by more than 0.05 pt is
            // skipped, upright ones included.
            if (qAbs(line.dy()) > 0.05)
                continue;
            // The rule must lie strictly inside the body's height and overlap its width by more
            // than 0.2 pt. For a body from 104 to 116 pt, a rule at 110 crosses the word, while
            // one at 117 passes as a line beneath it.
            const bool across = line.y1() > w.body.top() && line.y1() < w.body.bottom() &&
                                qMax(line.x1(), line.x2()) > w.body.left() + 0.2 &&
                                qMin(line.x1(), line.x2()) < w.body.right() - 0.2;
            QVERIFY2(!across, qPrintable(QStringLiteral("%1 crosses %2").arg(l.name, w.word.text)));
        }
    for (const Word& a : words)
        for (const Word& b : words)
            if (&a != &b && a.word.page == b.word.page && a.owner != b.owner) {
                // Words of one box are not compared with each other, only those of different boxes
                // on the same page. Bodies that do not touch give an empty rectangle. An overlap 3
                // pt wide but 0.1 pt high still passes, since both sides must exceed 0.2 pt to
                // fail.
                const QRectF meet = a.body.intersected(b.body);
                // Both words are on this page, so both owners index the same list of texts.
                const ReportPage& page = doc.pages.at(a.word.page - 1);
                QVERIFY2(meet.width() <= 0.2 || meet.height() <= 0.2,
                         qPrintable(QStringLiteral("%1 (%2) meets %3 (%4)")
                                        .arg(a.word.text, page.texts.at(a.owner).name, b.word.text,
                                             page.texts.at(b.owner).name)));
            }
}

// Supplies main and the application object the test runs under. The .moc include after it is
// needed because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestPaperAudit)
#include "tst_paper_audit.moc"
