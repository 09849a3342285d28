// The remittance slips: which lines each run lists, and what the laid-out pages and their PDF
// say, down to the barcodes.

#include "FixtureDb.h"
#include "PdfReadBack.h"
#include "RemittanceFixtures.h"
#include "WindowTest.h"

#include "platform/db/Connection.h"
#include "platform/report/ReportPdf.h"
#include "platform/system/Clock.h"
#include "platform/ui/MessageBox.h"
#include "remittance/SlipRuns.h"
#include "remittance/arJobDaily.h"
#include "shell/common/modPublicVar.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace RemittanceFixture;

namespace {

// Builds a request with the defaults the tests share: Day1 to Day3 and no barcodes. Fields not set
// here, such as search, printGroupPK and pdfTarget, keep what SlipRequest gives them, so a test
// that needs them sets them on the returned copy.
SlipRequest Request(int kind, short serviceGroup, const QDate& begin = Day1, const QDate& end = Day3) {
    SlipRequest r;
    r.kind = kind;
    r.serviceGroup = serviceGroup;
    r.begin = begin;
    r.end = end;
    r.barcode = false;
    return r;
}

// Every text of a control over all pages, in order.
QStringList Texts(const SlipResult& s, const char* control) {
    // Page order and then the order within a page are kept, so comparing the list also checks the
    // sorting of lines. A control that appears nowhere gives an empty list.
    QStringList out;
    for (const ReportPage& p : s.report->pages)
        out << p.TextsOf(QString::fromLatin1(control));
    return out;
}

QString First(const SlipResult& s, const char* control) {
    const ReportTextItem* t = s.report->pages.first().Text(QString::fromLatin1(control));
    return t ? t->text : QStringLiteral("<none>");
}

} // namespace

// Qt Test runs each private slot as a test, once per row when a partner named with _data exists.
// The tests go through RunSlip and read the report it returns, along with the globals a run leaves
// behind: ReportServiceCode, ReportRecordCount and PdfExportFileName.
class TestSlips : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    // Runs before every test and every data row. Each gets its own folder, database file and
    // connection, so lines inserted or a table renamed by one test cannot change what the next one
    // counts.
    void init() {
        ResetSeams();
        Clock::SetBusinessDate(Day3);
        m_dir = std::make_unique<QTemporaryDir>();
        MainConnection = std::make_unique<Connection>();
        MainConnection->Open(CreateFixtureDatabase(m_dir->path()));
        AddStandardSet(*MainConnection);
    }
    // The folder goes last because the database file and any PDF written by the test lie in it.
    void cleanup() {
        ResetSeams();
        m_dir.reset();
    }

    // Years are Buddhist, the Gregorian year plus 543, so 2019 is written 2562. The reversed row
    // expects the earlier day first whatever the argument order, a single day is still written as
    // both ends, and a range across New Year gives each end its own year, 2569 and 2570.
    void dateSentence_data() {
        QTest::addColumn<QDate>("a");
        QTest::addColumn<QDate>("b");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("reversed") << QDate(2019, 1, 12) << QDate(2019, 1, 6)
                                  << "ระหว่างวันที่ 6 มกราคม พ.ศ.2562 ถึงวันที่ 12 มกราคม พ.ศ.2562";
        QTest::newRow("one day") << QDate(2026, 12, 26) << QDate(2026, 12, 26)
                                 << "ระหว่างวันที่ 26 ธันวาคม พ.ศ.2569 ถึงวันที่ 26 ธันวาคม พ.ศ.2569";
        QTest::newRow("across a year") << QDate(2026, 12, 31) << QDate(2027, 1, 2)
                                       << "ระหว่างวันที่ 31 ธันวาคม พ.ศ.2569 ถึงวันที่ 2 มกราคม พ.ศ.2570";
    }
    void dateSentence() {
        QFETCH(QDate, a);
        QFETCH(QDate, b);
        QFETCH(QString, sentence);
        QCOMPARE(SlipDateSentence(a, b), sentence);
    }

    // The kind decides the title and the heading of the number column, and both are compared as
    // whole texts. Kind and service code are separate numbers: telephone is kind 4 but service 5.
    void titles_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::newRow("water") << 2 << 2 << "ใบนำส่งงานชำระค่าน้ำ" << "หมายเลขผู้ใช้";
        QTest::newRow("electricity") << 3 << 3 << "ใบนำส่งงานชำระค่าไฟฟ้า" << "หมายเลขผู้ใช้";
        QTest::newRow("telephone") << 4 << 5 << "ใบนำส่งงานชำระค่าโทรศัพท์" << "หมายเลขผู้ใช้";
        QTest::newRow("internet") << 5 << 6 << "ใบนำส่งงานชำระค่าอินเทอร์เน็ต" << "เลขที่สัญญา";
        QTest::newRow("credit card") << 7 << 8 << "ใบนำส่งงานชำระค่าชำระบัตรเครดิต" << "หมายเลขบัตรเครดิต";
        QTest::newRow("hire purchase") << 8 << 9 << "ใบนำส่งงานชำระค่าเช่าซื้อ/ลิสซิ่ง/สินเชื่อ" << "เลขที่สัญญา";
        QTest::newRow("insurance") << 9 << 10 << "ใบนำส่งงานชำระค่าประกันชีวิต/ประกันภัย" << "หมายเลขอ้างอิง";
        QTest::newRow("other") << 10 << 11 << "ใบนำส่งงานชำระค่าสินค้า/บริการอื่นๆ" << "หมายเลขอ้างอิง";
        QTest::newRow("bank") << 6 << 7 << "ใบนำส่งงานโอนเงินธนาคาร" << "เลขที่บัญชี";
        // A kind with no entry of its own still gives a slip. With service 4 it carries the
        // telephone title, but a combined invoice or user number heading instead of the one kind 4
        // uses.
        QTest::newRow("code outside the table") << 99 << 4 << "ใบนำส่งงานชำระค่าโทรศัพท์" << "ใบแจ้งหนี้/หมายเลขผู้ใช้";
    }
    void titles() {
        QFETCH(int, kind);
        QFETCH(int, service);
        QFETCH(QString, title);
        QFETCH(QString, heading);
        const SlipResult s = RunSlip(Request(kind, short(service)));
        QCOMPARE(First(s, "lblHeader"), title);
        QCOMPARE(First(s, "lblMeter"), heading);
        // A run leaves its service code in the global ReportServiceCode, so kind 4 requested with
        // service 5 must leave 5. Bank transfers, kind 6, are left out of this check.
        if (kind != 6)
            QCOMPARE(int(ReportServiceCode), service == 4 ? 4 : service);
    }

    // In these rows group 0 stands for every group and text matters only when search is true. The
    // expected lines are in printed order, so a row fails on a wrong sequence as well as on a
    // wrong set.
    void runsListTheirLines_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("service");
        QTest::addColumn<bool>("search");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("group");
        QTest::addColumn<QDate>("begin");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("lines");
        const QDate d1 = Day1, d2 = Day2, d3 = Day3;
        // Postal items missing their group row are never listed.
        QTest::newRow("postal, every group, newest first")
            << 1 << 1 << false << "" << 0 << d1 << d3 << "txtMeter" << QStringList{"MO002", "RR003", "EE001TH"};
        QTest::newRow("postal, one group") << 1 << 1 << false << "" << 1 << d1 << d3 << "txtMeter"
                                           << QStringList{"RR003", "EE001TH"};
        QTest::newRow("postal search") << 1 << 1 << true << "MO" << 0 << d1 << d3 << "txtMeter" << QStringList{"MO002"};
        // Neither listed number contains "RC", so the search must match on something other than
        // the printed number. MO002 stays out because group 1 still applies during a search;
        // without a group the row above finds it by "MO".
        QTest::newRow("postal search keeps the chosen group")
            << 1 << 1 << true << "RC" << 1 << d1 << d3 << "txtMeter" << QStringList{"RR003", "EE001TH"};
        QTest::newRow("water") << 2 << 2 << false << "" << 0 << d1 << d3 << "txtMeter" << QStringList{"W-100"};
        QTest::newRow("electricity without its customer row")
            << 3 << 3 << false << "" << 0 << d1 << d3 << "txtMeter" << QStringList{"E-200"};
        // Group 77 filters nothing here, whereas the telephone row with group 7 comes back empty.
        // The print group therefore narrows telephone runs by provider but has no effect on
        // electricity.
        QTest::newRow("electricity ignores the print group")
            << 3 << 3 << false << "" << 77 << d1 << d3 << "txtMeter" << QStringList{"E-200"};
        QTest::newRow("telephone") << 4 << 5 << false << "" << 0 << d1 << d3 << "txtMeter" << QStringList{"T-300"};
        QTest::newRow("telephone of another provider") << 4 << 5 << false << "" << 7 << d1 << d3 << "txtMeter"
                                                       << QStringList{};
        // The printed number T-300 does not contain the text. The match is on part of the
        // telephone kept with the transaction, 029999999, which groupsCountAndSum sees printed
        // after the customer's name.
        QTest::newRow("search by the transaction's telephone")
            << 4 << 5 << true << "029999" << 0 << d1 << d3 << "txtMeter" << QStringList{"T-300"};
        QTest::newRow("search matching nothing") << 4 << 5 << true << "zzz" << 0 << d1 << d3 << "txtMeter"
                                                 << QStringList{};
        QTest::newRow("internet, last day only") << 5 << 6 << false << "" << 0 << d3 << d3 << "txtMeter"
                                                 << QStringList{"I-400"};
        // Day3 to Day1 must still find W-100, so a run puts reversed days in order before it
        // selects. The next row, Day2 to Day3, loses the line, which places it on Day1.
        QTest::newRow("water, days the wrong way round")
            << 2 << 2 << false << "" << 0 << d3 << d1 << "txtMeter" << QStringList{"W-100"};
        QTest::newRow("water outside the days") << 2 << 2 << false << "" << 0 << d2 << d3 << "txtMeter"
                                                << QStringList{};
        // Bank slips print the account in txtBankNumber, hence the other control name. The rows
        // below split this pair by bank: 13 holds 987-6-54321 and 12 holds 123-4-56789.
        QTest::newRow("banks by name, a missing bank row left out")
            << 6 << 7 << false << "" << 0 << d1 << d3 << "txtBankNumber" << QStringList{"123-4-56789", "987-6-54321"};
        QTest::newRow("one bank") << 6 << 7 << false << "" << 13 << d1 << d3 << "txtBankNumber"
                                  << QStringList{"987-6-54321"};
        QTest::newRow("bank search keeps the chosen bank")
            << 6 << 7 << true << "RC002" << 12 << d1 << d3 << "txtBankNumber" << QStringList{"123-4-56789"};
    }
    void runsListTheirLines() {
        QFETCH(int, kind);
        QFETCH(int, service);
        QFETCH(bool, search);
        QFETCH(QString, text);
        QFETCH(int, group);
        QFETCH(QDate, begin);
        QFETCH(QDate, end);
        QFETCH(QString, control);
        QFETCH(QStringList, lines);
        SlipRequest r = Request(kind, short(service), begin, end);
        r.search = search;
        r.searchText = text;
        r.printGroupPK = group;
        // The index goes with the key: 0 for every group, and any other value for a chosen one.
        // The tests use 1 whichever group is chosen.
        r.printGroupIndex = group ? 1 : 0;
        const SlipResult s = RunSlip(r);
        // The count is given twice, in the result and in the global ReportRecordCount, and both
        // must agree with the number of lines expected.
        QCOMPARE(s.rowCount, int(lines.size()));
        QCOMPARE(ReportRecordCount, int(lines.size()));
        // The byte array made by toLatin1 lives until the whole expression ends, so the pointer
        // stays valid while Texts runs.
        QCOMPARE(Texts(s, control.toLatin1().constData()), lines);
    }

    // An item priced by amount shows amount plus fee with the two parts on a second line: 1000 +
    // 25 = 1,025.00 and 100 + 3 = 103.00. The weighed item shows its 32.00 alone.
    void postalAmountsAndTotals() {
        SlipRequest r = Request(1, 1);
        const SlipResult s = RunSlip(r);
        QCOMPARE(First(s, "lblHeader"), QStringLiteral("ใบนำส่งงานไปรษณีย์/ทุกรายการ"));
        // MO002 by declared amount, RR003 with no weight flag (by amount too), EE001TH by weight.
        QCOMPARE(Texts(s, "txtTotalAmount"),
                 (QStringList{QStringLiteral("1,025.00\r\n(จำนวนเงิน : 1000/ค่าบริการ : 25 บาท)"),
                              QStringLiteral("103.00\r\n(จำนวนเงิน : 100/ค่าบริการ : 3 บาท)"), QStringLiteral("32.00")}));
        QCOMPARE(Texts(s, "txtTotalCome"),
                 (QStringList{QStringLiteral("1,000.00"), QStringLiteral("100.00"), QStringLiteral("250.00")}));
        QCOMPARE(Texts(s, "txtSum"), QStringList{QStringLiteral("รวมจำนวน: 3 รายการ.")});
        // The total adds the txtTotalAmount figures, 1,025 + 103 + 32 = 1,160. The txtTotalCome
        // column would have given 1,350.
        QCOMPARE(Texts(s, "txtGrandTotal"), QStringList{QStringLiteral("รวมจำนวนเงิน: 1,160.00")});
        // The payment date is printed with a two-digit Buddhist year, so 69 stands for 2569, which
        // is 2026.
        QCOMPARE(Texts(s, "txtDatePayment").first(), QStringLiteral("25/12/69"));
        // A chosen group names the slip.
        r.printGroupPK = 1;
        r.printGroupIndex = 1;
        r.printGroupText = QStringLiteral("จดหมาย");
        QCOMPARE(First(RunSlip(r), "lblHeader"), QStringLiteral("ใบนำส่งงานไปรษณีย์/จดหมาย"));
    }

    // The loop adds two lines to provider 6 and two to provider 7. T-300 from the standard set
    // already belongs to provider 6, which makes the counts three and two. The order of the
    // providers is not asserted, so the footers are looked up with contains.
    void groupsCountAndSum() {
        // Two telephone providers, three lines and two lines.
        for (int i = 0; i < 4; ++i)
            AddBillLine(*MainConnection, 20 + i, 3, 5, i < 2 ? 6 : 7, QStringLiteral("T-%1").arg(20 + i), 100.25 * (i + 1));
        const SlipResult s = RunSlip(Request(4, 5));
        QCOMPARE(Texts(s, "txtSum").size(), 2);
        const QStringList sums = Texts(s, "txtSum");
        QVERIFY(sums.contains(QStringLiteral("รวมจำนวน: 3 รายการ.")));
        QVERIFY(sums.contains(QStringLiteral("รวมจำนวน: 2 รายการ.")));
        const QStringList groups = Texts(s, "lblGroupData");
        QCOMPARE(groups.size(), 2);
        QVERIFY(groups[0] != groups[1]);
        QCOMPARE(First(s, "lblUpdate"), SlipDateSentence(Day1, Day3));
        // Customer with the transaction's telephone; a transaction without one shows the name alone.
        QVERIFY(Texts(s, "txtCustomerName").contains(QStringLiteral("มานี มีนา (029999999)")));
        QVERIFY(Texts(s, "txtCustomerName").contains(QStringLiteral("สมชาย ใจดี")));
    }

    void emptyRunStillShowsItsFrame() {
        const SlipResult s = RunSlip(Request(2, 2, Day3, Day3));
        QCOMPARE(s.rowCount, 0);
        QCOMPARE(ReportRecordCount, 0);
        QCOMPARE(s.report->PageCount(), 1);
        QCOMPARE(First(s, "lblHeader"), QStringLiteral("ใบนำส่งงานชำระค่าน้ำ"));
        QCOMPARE(First(s, "lblCustomerName"), QStringLiteral("ชื่อลูกค้า/สมาชิก"));
        QCOMPARE(First(s, "txtSum"), QStringLiteral("รวมจำนวน: 0 รายการ."));
        QCOMPARE(First(s, "txtGrandTotal"), QStringLiteral("รวมจำนวนเงิน: 0.00"));
        QVERIFY(First(s, "lblUpdate").isEmpty());
        QVERIFY(First(s, "lblGroupData").isEmpty());
        QVERIFY(Texts(s, "txtMeter").isEmpty());
    }

    // The same controls are filled again for each line, so a NULL must blank them instead of
    // leaving the 500.00 or W-100 of the line before. The bare line still counts, giving 2 items,
    // but adds nothing to the 500.00 total.
    void eachLineIsSetAfresh() {
        // A line with nothing but its keys after a full one.
        MainConnection->Execute(QStringLiteral(
            "INSERT INTO tbl_SV_PaymentPublic (PublicPK, PaymentPK, ItemNo, ServiceFK, ServiceDetailFK, "
            "PublicNumber, PublicID, PayPublic) VALUES (30, 1, 30, 2, 1, NULL, NULL, NULL)"));
        SlipRequest r = Request(2, 2);
        r.barcode = true;
        const SlipResult s = RunSlip(r);
        QCOMPARE(s.rowCount, 2);
        QCOMPARE(Texts(s, "txtTotalAmount"), (QStringList{QStringLiteral("500.00"), QString()}));
        QCOMPARE(Texts(s, "txtGrandTotal"), QStringList{QStringLiteral("รวมจำนวนเงิน: 500.00")});
        QCOMPARE(Texts(s, "txtSum"), QStringList{QStringLiteral("รวมจำนวน: 2 รายการ.")});
        const ReportPage& p = s.report->pages.first();
        QCOMPARE(p.Barcode(QStringLiteral("Barcode1"), 0)->value, QStringLiteral("W-100"));
        QVERIFY(p.Barcode(QStringLiteral("Barcode1"), 0)->barcode);
        // The second number passed to Barcode picks the occurrence on the page. The bare line
        // keeps its barcode item, but with an empty value and the barcode flag off, so no bars are
        // drawn for it.
        QVERIFY(p.Barcode(QStringLiteral("Barcode1"), 1)->value.isEmpty());
        QVERIFY(!p.Barcode(QStringLiteral("Barcode1"), 1)->barcode);
    }

    // Barcodes raise a bill or postal line from 345 to 840. Bank lines have no taller form: they
    // stay at 345 even when barcodes are requested.
    void detailHeights_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("barcode");
        QTest::addColumn<int>("height");
        QTest::newRow("bill with barcodes") << 2 << true << 840;
        QTest::newRow("bill without") << 2 << false << 345;
        QTest::newRow("postal with barcodes") << 1 << true << 840;
        QTest::newRow("bank either way") << 6 << true << 345;
    }
    void detailHeights() {
        QFETCH(int, kind);
        QFETCH(bool, barcode);
        QFETCH(int, height);
        SlipRequest r = Request(kind, kind == 1 ? 1 : kind == 2 ? 2 : 7);
        r.barcode = barcode;
        const SlipResult s = RunSlip(r);
        // The last detail is measured because postal slips list newest first and end with EE001TH.
        // MO002 and RR003 above it have a two-line amount text, so their height would not show the
        // plain one-line layout.
        const auto details = s.report->pages.first().SectionsOf(QStringLiteral("Detail"));
        QVERIFY(!details.isEmpty());
        // The weighed postal item is a one-line detail; the bill's and bank's are all one line.
        QCOMPARE(qRound(details.last().box.height()), height);
        // Without barcodes the number starts 135 in from the left edge of its detail. Positions
        // are floating point, so they are rounded before they are compared.
        if (!barcode && kind == 2)
            QCOMPARE(qRound(s.report->pages.first().Text(QStringLiteral("txtMeter"))->box.left() -
                            details.first().box.left()),
                     135);
    }

    // Three water lines are printed, W-100 and the two added here, but only two codes may be read
    // back. The exact size matters: contains alone would pass even if the Thai identifier had
    // produced a stray code.
    void barcodesDecodeToTheirIdentifiers() {
        MainConnection->Execute(QStringLiteral(
            "INSERT INTO tbl_SV_PaymentPublic (PublicPK, PaymentPK, ItemNo, ServiceFK, ServiceDetailFK, "
            "PublicNumber, PayPublic) VALUES (31, 1, 31, 2, 1, 'น้ำประปา', 10), (32, 1, 32, 2, 1, 'WB-7788', 20)"));
        SlipRequest r = Request(2, 2);
        r.barcode = true;
        const SlipResult s = RunSlip(r);
        const QString pdf = m_dir->filePath(QStringLiteral("water.pdf"));
        QVERIFY(ReportPdf::Write(*s.report, pdf));
        const QStringList codes = DecodeBarcodes(pdf);
        // A Thai identifier prints no bars; the others still decode.
        QVERIFY2(codes.contains(QStringLiteral("W-100")), qPrintable(codes.join(u',')));
        QVERIFY(codes.contains(QStringLiteral("WB-7788")));
        QCOMPARE(codes.size(), 2);
        // The title must also be readable as text in the PDF. Both sides go through NormalizeThai
        // so that they are compared in the same form.
        QVERIFY(NormalizeThai(PdfText(pdf)).contains(NormalizeThai(QStringLiteral("ใบนำส่งงานชำระค่าน้ำ"))));
    }

    // Barcodes are switched on for the taller 840 lines, which makes 71 lines fill at least three
    // pages. That gives a first page, a last page and at least one between them to check.
    void longSlipNumbersItsPages() {
        for (int i = 0; i < 70; ++i)
            AddBillLine(*MainConnection, 100 + i, 2, 2, 1, QStringLiteral("W-%1").arg(100 + i), 10);
        SlipRequest r = Request(2, 2);
        r.barcode = true;
        const SlipResult s = RunSlip(r);
        const int pages = s.report->PageCount();
        QVERIFY(pages >= 3);
        for (int p = 0; p < pages; ++p) {
            const ReportPage& page = s.report->pages[p];
            QCOMPARE(page.Text(QStringLiteral("txtPageNo"))->text, QStringLiteral(" %1").arg(p + 1));
            // The number of pages is printed from page one on, although it is known only once all
            // the lines have been laid out.
            QCOMPARE(page.Text(QStringLiteral("txtPageCount"))->text, QString::number(pages));
            QCOMPARE(page.Text(QStringLiteral("lblPrintDate"))->text, QStringLiteral("วันที่พิมพ์: 26/12/2569"));
            QCOMPARE(page.Text(QStringLiteral("lblUpdate"))->text, SlipDateSentence(Day1, Day3));
            // The group's headings start every page it runs onto.
            QCOMPARE(page.TextsOf(QStringLiteral("lblCustomerName")).size(), 1);
        }
        // Seventy added lines of 10 plus the standard W-100 of 500 make 71 items and 1,200.00. The
        // lists have one element each, so the footer may appear once at the end of the group and
        // not on every page.
        QCOMPARE(Texts(s, "txtSum"), QStringList{QStringLiteral("รวมจำนวน: 71 รายการ.")});
        QCOMPARE(Texts(s, "txtGrandTotal"), QStringList{QStringLiteral("รวมจำนวนเงิน: 1,200.00")});
    }

    // The global is filled by hand first, so finding it empty afterwards proves that the run
    // cleared it. Renaming the table makes the query throw DbError out of RunSlip, so the clearing
    // has to happen on the exception path as well.
    void pdfTargetBelongsToOneRun() {
        const QString file = m_dir->filePath(QStringLiteral("slip.pdf"));
        SlipRequest r = Request(2, 2);
        r.pdfTarget = file;
        PdfExportFileName = file;
        // A run whose query fails writes nothing, and forgets its target.
        MainConnection->Execute(QStringLiteral("ALTER TABLE tbl_SV_PaymentPublic RENAME TO moved"));
        QVERIFY_THROWS_EXCEPTION(DbError, RunSlip(r));
        QVERIFY(!QFile::exists(file));
        QVERIFY(PdfExportFileName.isEmpty());
        QCOMPARE(ReportRecordCount, 0);
        MainConnection->Execute(QStringLiteral("ALTER TABLE moved RENAME TO tbl_SV_PaymentPublic"));
        // The next run (a date change) has no target.
        RunSlip(Request(2, 2));
        // The same path is checked before and after the run without a target. If the failed run's
        // target had survived, the file would exist here.
        QVERIFY(!QFile::exists(file));
        // A run with a target writes it once.
        RunSlip(r);
        QVERIFY(QFile::exists(file));
        QCOMPARE(ReadPdfInfo(file).pages, 1);
    }

    // "plain" is an ordinary file, so no path can be created below it and the write must fail. The
    // failure stays a message: RunSlip does not throw, the report keeps its page, one message box
    // is recorded and the target is cleared.
    void pdfThatCannotBeWrittenIsReported() {
        QFile plain(m_dir->filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        SlipRequest r = Request(2, 2);
        r.pdfTarget = m_dir->filePath(QStringLiteral("plain/slip.pdf"));
        const SlipResult s = RunSlip(r);
        QCOMPARE(s.report->PageCount(), 1);
        QCOMPARE(MessageBox::Records().size(), 1);
        QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("ไม่สามารถบันทึกไฟล์ PDF ได้: ")));
        QVERIFY(PdfExportFileName.isEmpty());
    }
};

QTEST_MAIN(TestSlips)
#include "tst_slips.moc"
