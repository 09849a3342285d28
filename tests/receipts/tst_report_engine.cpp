/*
 * Runs small report layouts through the engine and checks the resulting ReportDocument: which
 * hooks ran and when, where sections, texts, lines and barcodes stand, and what was condensed,
 * wrapped, pushed or cut. Three layouts serve as subjects: a grouped list bound to a Recordset,
 * envelopes fed from a list, and a bare page that each case shapes through a callback. A test sets
 * up the layout and its rows, calls Run, and reads the document; several also write it as PDF or
 * print it to a test printer and read that file back. Positions are twips from the sheet's corner,
 * while PDF positions are points, twenty twips each. Message and printer records are process-wide
 * and are cleared before each case.
 */
#include "PdfReadBack.h"

#include "platform/db/Recordset.h"
#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportPrinter.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

namespace {

// Tahoma resolves to the Loma face, as fontTable checks, so the widths measured with it are
// Loma's.
const ReportFont kBody{QStringLiteral("Tahoma"), 9};

Recordset Rows(const QStringList& fields, const QVector<QVector<QVariant>>& rows) {
    return Recordset(fields, rows);
}

// Lines numbered 1 to n: the format's lowest %-marker takes the number.
QStringList Numbered(const QString& format, int n) {
    // For n of 0 the list is empty. The caller joins the lines with CR LF when they are to be
    // typed lines of one text box.
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << format.arg(i);
    return lines;
}

// A list in the form of the remittance slips: a group per provider whose footer counts the
// fetches (one ahead when it is formatted), page "n of m" in the footer, a barcode per line.
class ListLayout : public ReportLayout {
public:
    // One mark for each hook in the order called: I, PH, F, GH, D, GF, PF and E, with "F." for the
    // fetch that finds no more rows. Tests compare the joined string.
    QStringList log;
    // Counts fetches since the current group began, including the one ahead. With three rows in
    // the first group the footer comes after four fetches and shows 4 - 1 = 3.
    int fetched = 0;

    // Sections are filled through references, and control positions count from the section's own
    // corner. The engine adds the margin and the sections above: txtName at 3000 is found at 3300
    // on the sheet.
    ListLayout() {
        PageSetup().paper = QPageSize(QPageSize::A4);
        PageSetup().leftMargin = PageSetup().rightMargin = 300;
        PageSetup().topMargin = PageSetup().bottomMargin = 300;
        PageSetup().bodyWidth = 11190;
        PageHeader().height = 600;
        PageHeader().AddLabel(QStringLiteral("lblHeader"), 135, 100, 10935, 300, kBody, Qt::AlignHCenter);
        GroupHeader().height = 400;
        GroupHeader().AddLabel(QStringLiteral("lblGroup"), 135, 30, 8925, 345, kBody);
        Detail().height = 900;
        Detail().AddBarcode(QStringLiteral("Barcode1"), 135, 45, 2730, 780).showCaption = true;
        Detail().AddTextBox(QStringLiteral("txtName"), 3000, 20, 5000, 285, kBody);
        GroupFooter().height = 450;
        // DetailFormat switches this break off before the footer is reached. Left enabled, it
        // would part the groups that groupsBreakAfterTheExtraFetch expects on one page.
        GroupFooter().AddPageBreak(QStringLiteral("PageBreak1"));
        GroupFooter().AddLine(QStringLiteral("LineFooter1"), 135, 15, 11070, 15, LineStyle::Solid,
                              LineWeight::Thick);
        GroupFooter().AddTextBox(QStringLiteral("txtSum"), 135, 45, 2640, 345, kBody);
        PageFooter().height = 500;
        // The number takes the place of %1. The total for the next control is known when the run
        // is over, yet it must stand on the first page too.
        PageFooter().AddPageNumber(QStringLiteral("txtPageNo"), 720, 100, 825, 285, kBody).format =
            QStringLiteral("หน้า %1");
        PageFooter().AddPageCount(QStringLiteral("txtPageCount"), 2670, 100, 945, 285, kBody).format =
            QStringLiteral("ของ %1");
    }

protected:
    void Initialize() override { log << QStringLiteral("I"); }
    void PageHeaderFormat() override { log << QStringLiteral("PH"); }
    // For a bound layout eof comes in already decided. After the last row there is no record to
    // read, so the group value is left alone and the open group closes with the run.
    void FetchData(bool& eof) override {
        ++fetched;
        log << (eof ? QStringLiteral("F.") : QStringLiteral("F"));
        // The group value has to be set during the fetch, because the engine compares it before
        // the row is formatted to decide whether a group ends first.
        if (!eof)
            SetGroupValue(Field(QStringLiteral("Provider")));
    }
    void GroupHeaderFormat() override {
        log << QStringLiteral("GH");
        // lblHeader belongs to the page header, whose hook has already run by now. The text still
        // reaches the page, since the header is drawn with what its first group header sets.
        Ctl(QStringLiteral("lblHeader")).text =
            QStringLiteral("ใบนำส่งงาน ") + FieldText(QStringLiteral("Provider"));
        Ctl(QStringLiteral("lblGroup")).text = FieldText(QStringLiteral("Provider"));
    }
    void DetailFormat() override {
        log << QStringLiteral("D");
        Ctl(QStringLiteral("Barcode1")).text = FieldText(QStringLiteral("Code"));
        Ctl(QStringLiteral("txtName")).text = FieldText(QStringLiteral("Name"));
        // Has to happen in a hook that runs before the group footer is placed; the detail comes
        // before it in each group.
        Ctl(QStringLiteral("PageBreak1")).enabled = false;
    }
    void GroupFooterFormat() override {
        log << QStringLiteral("GF");
        // The fetch that ended the group has already been counted, either as the next group's
        // first row or as the end of the rows, so one is taken off.
        Ctl(QStringLiteral("txtSum")).text = QStringLiteral("รวมจำนวน: %1 รายการ.").arg(fetched - 1);
        // Not 0: the row that ended this group is the first of the next one and has been fetched.
        // A second group of two rows then gives 1 + 2 - 1 = 2.
        fetched = 1;
    }
    void PageFooterFormat() override { log << QStringLiteral("PF"); }
    void ReportEnd() override { log << QStringLiteral("E"); }
};

// Makes one row for each entry, so a name repeated side by side forms a group. Numbers run on
// across groups and are padded to nine digits: the first code is EX000000001TH.
Recordset Providers(const QStringList& providers) {
    QVector<QVector<QVariant>> rows;
    int n = 0;
    for (const QString& p : providers) {
        ++n;
        rows.append(
            {p, QStringLiteral("EX%1TH").arg(n, 9, 10, QLatin1Char('0')), QStringLiteral("ลูกค้า %1").arg(n)});
    }
    return Rows({QStringLiteral("Provider"), QStringLiteral("Code"), QStringLiteral("Name")}, rows);
}

// Envelopes: unbound rows, the sender in the page header set by each row's detail, rows
// without an addressee taking no room.
class EnvelopeLayout : public ReportLayout {
public:
    QList<QPair<QString, QString>> rows; // addressee, sender
    // Stands one ahead of the list index: the first fetch makes it 1 and DetailFormat reads entry
    // 0. It is not set back, so an object serves for one run.
    int row = 0;

    // On the landscape sheet 5940 - 300 - 100 = 5540 twips are left between the margins. Header
    // and one detail take 1965 + 3405 = 5370, so each envelope fills a page and a second row goes
    // to the next.
    EnvelopeLayout() {
        PageSetup().paper = QPageSize(QPageSize::Envelope10);
        PageSetup().orientation = QPageLayout::Landscape;
        PageSetup().leftMargin = PageSetup().rightMargin = PageSetup().topMargin = 300;
        PageSetup().bottomMargin = 100;
        PageSetup().bodyWidth = 13035;
        PageHeader().height = 1965;
        ReportControl& sender = PageHeader().AddTextBox(QStringLiteral("txtSender"), 1140, 285, 5070, 1260,
                                                        {QStringLiteral("BrowalliaUPC"), 13});
        sender.multiLine = true;
        Detail().height = 3405;
        Detail()
            .AddTextBox(QStringLiteral("txtName"), 4920, 285, 7905, 1230,
                        {QStringLiteral("BrowalliaUPC"), 16})
            .multiLine = true;
    }

protected:
    // An unbound layout has to decide eof itself. With three rows the fourth fetch ends the run,
    // and an empty list ends at the first.
    void FetchData(bool& eof) override { eof = ++row > rows.size(); }
    void DetailFormat() override {
        const auto& r = rows.at(row - 1);
        Ctl(QStringLiteral("txtName")).text = r.first;
        // Writes into the page header from the detail, also for a row that takes no room. The
        // engine has to keep such a row's sender off the pages.
        Ctl(QStringLiteral("txtSender")).text = r.second;
        // The height stays on the section from row to row, so the full 3405 must be set again
        // after a row that was given 0.
        Detail().height = r.first.trimmed().isEmpty() ? 0 : 3405;
    }
};

// A bare layout the cases below shape as they need.
class PlainLayout : public ReportLayout {
public:
    // Called for each row after it is fetched, so a case can change texts, heights and flags by
    // Row. It may stay empty when the rows need no change.
    std::function<void(PlainLayout&)> onDetail;
    int rowCount = 0;
    int row = 0;
    // A page of 6000 x 4000 with margins of 200 leaves a body of 5600 x 3600. The expected
    // positions in the cases below start from these numbers.
    PlainLayout() {
        PageSetup().paper = ReportPageSetup::CustomPaper(6000, 4000);
        PageSetup().leftMargin = PageSetup().rightMargin = 200;
        PageSetup().topMargin = PageSetup().bottomMargin = 200;
        PageSetup().bodyWidth = 5600;
    }
    int Row() const { return row; }

protected:
    void FetchData(bool& eof) override { eof = ++row > rowCount; }
    void DetailFormat() override {
        if (onDetail)
            onDetail(*this);
    }
};

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void fontTable_data();
    void fontTable();
    void paperInTwips_data();
    void paperInTwips();
    void groupsBreakAfterTheExtraFetch();
    void pageNumbersAndCountInPdf();
    void code128DecodesAndBadValuesPrintAsText();
    void headerShowsItsPagesFirstRow();
    void noRowsPrintsHeaderAndFooterOnly();
    void oversizedSectionPrintsClippedAlone();
    void labelSheetFromAFreeCell_data();
    void labelSheetFromAFreeCell();
    void multiLineBreaksWrapsAndGrows();
    void singleLineIsClippedToItsBox();
    void singleLineCondensesBeforeItIsCut_data();
    void singleLineCondensesBeforeItIsCut();
    void blockPushesWhatLiesBelowDown_data();
    void blockPushesWhatLiesBelowDown();
    void growingHeaderMovesThePageDown();
    void pagesBreakAgainUnderAGrownHeader_data();
    void pagesBreakAgainUnderAGrownHeader();
    void textsOfOneRowKeepApart_data();
    void textsOfOneRowKeepApart();
    void repeatedGroupHeaderOnNextPage();
    void pdfFailureKeepsTheOldFile();
    void endOfRunPdfClearsTheNameAndReportsFailure();
    void printSeam();
    void printsOnTheLayoutsPaper_data();
    void printsOnTheLayoutsPaper();

private:
    // Shared by the tests of this class, which is why each writes under its own name. The folder
    // and its contents go when the test object is destroyed.
    QTemporaryDir m_dir;
};

// Both have to be in test mode before the first run: a real message box or print dialog would wait
// for a user and hold up the tests.
void TestReportEngine::initTestCase() {
    MessageBox::SetTestMode(true);
    ReportPrinter::SetTestMode(true);
}

void TestReportEngine::init() {
    MessageBox::ClearRecords();
    MessageBox::ClearAnswers();
    // Test mode is set again for each case because that also empties the list of test printers and
    // jobs: printSeam starts by expecting no printer at all.
    ReportPrinter::SetTestMode(true);
}

// Text is measured in twips, where 12 pt are 240. The table expects 158 for the Browallia, Angsana
// and Cordia families and 230 for the others, so the size depends on the family as well as on the
// points.
void TestReportEngine::fontTable_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pixelsAt12pt");
    QTest::newRow("Browallia New") << QStringLiteral("Browallia New") << QStringLiteral("Garuda") << 158;
    // Asked for in lower case: a family must be found however it is written.
    QTest::newRow("BrowalliaUPC") << QStringLiteral("browalliaupc") << QStringLiteral("Garuda") << 158;
    QTest::newRow("Angsana") << QStringLiteral("Angsana New") << QStringLiteral("Kinnari") << 158;
    QTest::newRow("Cordia") << QStringLiteral("CordiaUPC") << QStringLiteral("Umpush") << 158;
    QTest::newRow("Tahoma") << QStringLiteral("Tahoma") << QStringLiteral("Loma") << 230;
    QTest::newRow("Arial") << QStringLiteral("Arial") << QStringLiteral("Loma") << 230;
    QTest::newRow("MS Sans Serif") << QStringLiteral("MS Sans Serif") << QStringLiteral("Loma") << 230;
}

void TestReportEngine::fontTable() {
    QFETCH(QString, family);
    QFETCH(QString, face);
    QFETCH(int, pixelsAt12pt);
    const QFont f = ReportFonts::Resolve({family, 12, true});
    QCOMPARE(f.family(), face);
    // QFont::family merely repeats what was asked for. QFontInfo tells which font was matched, so
    // this line fails on a machine without the face.
    QCOMPARE(QFontInfo(f).family(), face); // installed, not a fallback
    QCOMPARE(f.pixelSize(), pixelsAt12pt);
    QVERIFY(f.bold());
}

void TestReportEngine::paperInTwips_data() {
    QTest::addColumn<int>("kind"); // 0 A4, 1 landscape #10 envelope, 2 custom 7.6 cm x 11 in, 3 wide portrait
    QTest::addColumn<QSizeF>("twips");
    // 1440 twips to the inch: 9.5 x 4.125 inches are 13680 x 5940, the long side across for
    // landscape. 7.6 cm are 7.6 / 2.54 x 1440 = 4308.66.
    QTest::newRow("A4") << 0 << QSizeF(11905.5, 16837.8);
    QTest::newRow("#10 envelope, landscape") << 1 << QSizeF(13680, 5940);
    QTest::newRow("7.6 cm roll") << 2 << QSizeF(4308.66, 15840);
    QTest::newRow("half A4, portrait and wider than long") << 3 << QSizeF(11905.51, 8220.47);
}

void TestReportEngine::paperInTwips() {
    QFETCH(int, kind);
    QFETCH(QSizeF, twips);
    // Kind 0 changes nothing, so its row checks that a new page setup is A4 in portrait.
    ReportPageSetup s;
    if (kind == 1) {
        s.paper = QPageSize(QPageSize::Envelope10);
        s.orientation = QPageLayout::Landscape;
    } else if (kind == 2) {
        s.paper = ReportPageSetup::CustomPaper(ReportPageSetup::CmToTwips(7.6), 15840);
    } else if (kind == 3) {
        // The width is larger than the height and the orientation is still portrait. The sides
        // must come back in the order given, not turned to make the sheet upright.
        s.paper =
            ReportPageSetup::CustomPaper(ReportPageSetup::CmToTwips(21.0), ReportPageSetup::CmToTwips(14.5));
    }
    const QSizeF got = s.PaperTwips();
    QVERIFY2(qAbs(got.width() - twips.width()) < 1 && qAbs(got.height() - twips.height()) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(got.width()).arg(got.height())));
}

void TestReportEngine::groupsBreakAfterTheExtraFetch() {
    ListLayout layout;
    // Equal providers stand together, because a group ends where the value changes from one row to
    // the next and not by sorting.
    layout.SetRecordset(
        Providers({QStringLiteral("การประปา"), QStringLiteral("การประปา"), QStringLiteral("การประปา"),
                   QStringLiteral("การไฟฟ้า"), QStringLiteral("การไฟฟ้า")}));
    const ReportDocument doc = layout.Run();
    // Three rows need a fourth fetch before the first GF, since just the next row shows that the
    // group has ended. The page header's hook comes before the first fetch, the page footer's
    // after the last group, and E closes the run.
    QCOMPARE(layout.log.join(QLatin1Char(' ')),
             QStringLiteral("I PH F GH D F D F D F GF GH D F D F. GF PF E"));
    QCOMPARE(doc.PageCount(), 1);
    const ReportPage& page = doc.pages.at(0);
    QCOMPARE(page.TextsOf(QStringLiteral("lblGroup")),
             (QStringList{QStringLiteral("การประปา"), QStringLiteral("การไฟฟ้า")}));
    QCOMPARE(page.TextsOf(QStringLiteral("txtSum")),
             (QStringList{QStringLiteral("รวมจำนวน: 3 รายการ."), QStringLiteral("รวมจำนวน: 2 รายการ.")}));
    // The page header shows what the first group header set; sections stack from the top margin.
    QCOMPARE(page.TextsOf(QStringLiteral("lblHeader")), QStringList{QStringLiteral("ใบนำส่งงาน การประปา")});
    const auto headers = page.SectionsOf(QStringLiteral("GroupHeader1"));
    QCOMPARE(headers.size(), 2);
    // The first group header starts at top margin 300 + page header 600 = 900 and is as wide as
    // the body.
    QCOMPARE(headers.at(0).box, QRectF(300, 900, 11190, 400));
    // Left is 300 + 3000; top is 300 + 600 + 400 for margin and headers, plus 20 inside the
    // detail.
    QCOMPARE(page.Text(QStringLiteral("txtName"))->box, QRectF(3300, 1320, 5000, 285));
    // The footer's page break was switched off, so both groups share the page.
    QCOMPARE(page.Line(QStringLiteral("LineFooter1"))->weight, LineWeight::Thick);
}

void TestReportEngine::pageNumbersAndCountInPdf() {
    QStringList providers;
    // 25 rows of A and 15 of B. Page 1 takes 16 of A, page 2 the other 9, a footer, a header and 6
    // of B, and page 3 the last 9.
    for (int i = 0; i < 40; ++i)
        providers << (i < 25 ? QStringLiteral("A") : QStringLiteral("B"));
    ListLayout layout;
    layout.SetRecordset(Providers(providers));
    const ReportDocument doc = layout.Run();
    // 900 twips a line; the body holds 16838 - 600 - 600 - 500 - 400 twips: 16 lines on page 1.
    QCOMPARE(doc.PageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        QCOMPARE(doc.pages[p].TextsOf(QStringLiteral("txtPageNo")),
                 QStringList{QStringLiteral("หน้า %1").arg(p + 1)});
        // The total is the same on each page, including the first, which was laid out before the
        // number was known.
        QCOMPARE(doc.pages[p].TextsOf(QStringLiteral("txtPageCount")), QStringList{QStringLiteral("ของ 3")});
        // The footer stands on the bottom margin of every page.
        QVERIFY(qAbs(doc.pages[p].SectionsOf(QStringLiteral("PageFooter")).at(0).box.bottom() -
                     (16837.795 - 300)) < 0.01);
    }
    // Every row printed once, in order, and nothing ran past a footer.
    QStringList names;
    for (const ReportPage& p : doc.pages) {
        names << p.TextsOf(QStringLiteral("txtName"));
        // 800 is the bottom margin of 300 and the footer's 500. A section that passed that line
        // would print over the page number.
        for (const ReportPlacement& s : p.sections)
            if (s.section != QStringLiteral("PageFooter"))
                QVERIFY(s.box.bottom() <= 16837.8 - 800 + 0.01);
    }
    QCOMPARE(names.size(), 40);
    QCOMPARE(names.last(), QStringLiteral("ลูกค้า 40"));

    const QString pdf = m_dir.filePath(QStringLiteral("list.pdf"));
    QVERIFY(ReportPdf::Write(doc, pdf));
    const PdfInfo info = ReadPdfInfo(pdf);
    QCOMPARE(info.pages, 3);
    QVERIFY(qAbs(info.pageSizePoints.width() - 595.28) < 1 &&
            qAbs(info.pageSizePoints.height() - 841.89) < 1);
    // Read for page 2 alone: on the text of the whole document a wrong number on this page could
    // go unnoticed.
    const QString page2 = NormalizeThai(PdfText(pdf, 2));
    QVERIFY2(page2.contains(NormalizeThai(QStringLiteral("หน้า 2"))) &&
                 page2.contains(NormalizeThai(QStringLiteral("ของ 3"))),
             qPrintable(page2));
    QVERIFY(NormalizeThai(PdfText(pdf, 1)).contains(NormalizeThai(QStringLiteral("ใบนำส่งงาน A"))));
    // Where the words stand: the page number box begins at 300 + 720 twips = 51 pt.
    bool found = false;
    for (const PdfWord& w : PdfWords(pdf))
        if (w.page == 1 && w.text == QStringLiteral("1") && w.box.top() > (16837.8 - 800) / 20.0) {
            found = true;
            QVERIFY2(w.box.left() > 51 && w.box.left() < 51 + 825 / 20.0,
                     qPrintable(QString::number(w.box.left())));
        }
    QVERIFY(found);
}

void TestReportEngine::code128DecodesAndBadValuesPrintAsText() {
    // One value that can be encoded, one with letters the code does not have, and one that is
    // empty, in this order. The checks below go by index.
    Recordset rows = Rows({QStringLiteral("Provider"), QStringLiteral("Code"), QStringLiteral("Name")},
                          {{QStringLiteral("A"), QStringLiteral("EX123456789TH"), QStringLiteral("one")},
                           {QStringLiteral("A"), QStringLiteral("ไทย"), QStringLiteral("two")},
                           {QStringLiteral("A"), QString(), QStringLiteral("three")}});
    ListLayout layout;
    layout.SetRecordset(rows);
    const ReportDocument doc = layout.Run();
    const ReportPage& page = doc.pages.at(0);
    // There is an entry for each of the three rows. The one for the empty value has a null
    // barcode, so the pointer must be tested before use.
    QCOMPARE(page.barcodes.size(), 3);
    QVERIFY(page.barcodes.at(0).barcode);
    QVERIFY(!page.barcodes.at(0).barcode->Bars().isEmpty());
    // Thai cannot be carried by Code 128: the value prints as text in the bars' place.
    QVERIFY(page.barcodes.at(1).barcode);
    QVERIFY(!page.barcodes.at(1).barcode->Encoded());
    QCOMPARE(page.barcodes.at(1).barcode->Text(), QStringLiteral("ไทย"));
    QVERIFY(!page.barcodes.at(2).barcode); // an empty value prints nothing
    QCOMPARE(page.TextsOf(QStringLiteral("txtName")).size(), 3); // the run went on
    const QString pdf = m_dir.filePath(QStringLiteral("codes.pdf"));
    QVERIFY(ReportPdf::Write(doc, pdf));
    // Exactly one code is decoded from the PDF, which also shows that the Thai value left no bars
    // behind.
    QCOMPARE(DecodeBarcodes(pdf), QStringList{QStringLiteral("EX123456789TH")});
    // The caption under the bars is text in the PDF.
    QVERIFY(PdfText(pdf).contains(QStringLiteral("EX123456789TH")));
    QVERIFY(NormalizeThai(PdfText(pdf)).contains(NormalizeThai(QStringLiteral("ไทย"))));
}

void TestReportEngine::headerShowsItsPagesFirstRow() {
    EnvelopeLayout layout;
    // The middle row has blanks for an addressee and so takes no height. Its sender must not
    // appear in the header of either page.
    layout.rows = {{QStringLiteral("นายหนึ่ง\r\nเชียงใหม่"), QStringLiteral("ผู้ส่งหนึ่ง")},
                   {QStringLiteral("   "), QStringLiteral("ผู้ส่งสอง")},
                   {QStringLiteral("นายสาม"), QStringLiteral("ผู้ส่งสาม")}};
    const ReportDocument doc = layout.Run();
    QCOMPARE(doc.PageCount(), 2);
    QCOMPARE(doc.PaperTwips(), QSizeF(13680, 5940));
    QCOMPARE(doc.pages[0].TextsOf(QStringLiteral("txtSender")), QStringList{QStringLiteral("ผู้ส่งหนึ่ง")});
    // The second page begins with the third row, the first that takes room there. The second row
    // was formatted in between and had put its own sender into the control.
    QCOMPARE(doc.pages[1].TextsOf(QStringLiteral("txtSender")), QStringList{QStringLiteral("ผู้ส่งสาม")});
    QCOMPARE(doc.pages[1].TextsOf(QStringLiteral("txtName")), QStringList{QStringLiteral("นายสาม")});
    // Sender 1440 from the left edge and 585 from the top; addressee 5220 and 2550.
    QCOMPARE(doc.pages[0].Text(QStringLiteral("txtSender"))->box.topLeft(), QPointF(1440, 585));
    // Left margin 300 + 4920 across; top margin 300 + header 1965 + 285 inside the detail going
    // down.
    QCOMPARE(doc.pages[0].Text(QStringLiteral("txtName"))->box.topLeft(), QPointF(5220, 2550));
    QCOMPARE(doc.pages[0].Text(QStringLiteral("txtName"))->layout->lineCount(), 2);

    const QString pdf = m_dir.filePath(QStringLiteral("envelopes.pdf"));
    QVERIFY(ReportPdf::Write(doc, pdf));
    const PdfInfo info = ReadPdfInfo(pdf);
    QCOMPARE(info.pages, 2);
    // 13680 / 20 = 684 and 5940 / 20 = 297 points: the PDF page itself lies across and is not an
    // upright page with turned text.
    QVERIFY(qAbs(info.pageSizePoints.width() - 684) < 1 && qAbs(info.pageSizePoints.height() - 297) < 1);
    // Compares the whole text of the page, header before detail, so a leftover of the skipped row
    // would show.
    QCOMPARE(NormalizeThai(PdfText(pdf, 2)), NormalizeThai(QStringLiteral("ผู้ส่งสาม นายสาม")));
}

void TestReportEngine::noRowsPrintsHeaderAndFooterOnly() {
    ListLayout layout;
    layout.SetRecordset(Providers({}));
    const ReportDocument doc = layout.Run();
    // The first fetch already finds the end. No group is opened, so neither its header nor its
    // footer is formatted, and FieldText is never called without a record.
    QCOMPARE(layout.log.join(QLatin1Char(' ')), QStringLiteral("I PH F. PF E"));
    QCOMPARE(doc.PageCount(), 1);
    QCOMPARE(doc.pages[0].SectionsOf(QStringLiteral("PageHeader")).size(), 1);
    QCOMPARE(doc.pages[0].SectionsOf(QStringLiteral("Detail")).size(), 0);
    QCOMPARE(doc.pages[0].TextsOf(QStringLiteral("txtPageCount")), QStringList{QStringLiteral("ของ 1")});
}

void TestReportEngine::oversizedSectionPrintsClippedAlone() {
    PlainLayout layout;
    layout.rowCount = 3;
    layout.Detail().height = 1000;
    layout.Detail().AddTextBox(QStringLiteral("txtRow"), 0, 0, 2000, 8000, kBody);
    layout.onDetail = [](PlainLayout& l) {
        l.Ctl(QStringLiteral("txtRow")).text = QString::number(l.Row());
        // The height persists on the section, so rows 1 and 3 set it back to 1000 themselves.
        l.Detail().height = l.Row() == 2 ? 9000 : 1000; // taller than the 3600 twips of a page
    };
    const ReportDocument doc = layout.Run();
    // After row 1 there are 2600 twips left, not enough for row 2, and no page would be. It starts
    // a page all the same and uses it up, so row 3 needs a third. Waiting for a page that holds it
    // would never end.
    QCOMPARE(doc.PageCount(), 3);
    QCOMPARE(doc.pages[0].TextsOf(QStringLiteral("txtRow")), QStringList{QStringLiteral("1")});
    QCOMPARE(doc.pages[1].TextsOf(QStringLiteral("txtRow")), QStringList{QStringLiteral("2")});
    QCOMPARE(doc.pages[2].TextsOf(QStringLiteral("txtRow")), QStringList{QStringLiteral("3")});
    // The tall one is cut at the page's end.
    QCOMPARE(doc.pages[1].SectionsOf(QStringLiteral("Detail")).at(0).box.height(), 9000.0);
    // The section keeps its full 9000 on record, while the painting stops at the bottom margin:
    // 4000 - 200 = 3800.
    QCOMPARE(doc.pages[1].Text(QStringLiteral("txtRow"))->clip.bottom(), 3800.0);
}

void TestReportEngine::labelSheetFromAFreeCell_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPointF>("fifthCell");
    QTest::addColumn<QPointF>("sixthCell");
    // Cells of 2700 x 1200 twips, 3 across with 200 between, the body 8500 wide from 200.
    QTest::newRow("across") << int(ColumnDirection::AcrossThenDown) << QPointF(200 + 2900, 200 + 1200)
                            << QPointF(200 + 5800, 200 + 1200);
    // Going down, a column holds three cells, so the fifth is again the second of column two. The
    // sixth stands below it, and that is where the two directions differ.
    QTest::newRow("down") << int(ColumnDirection::DownThenAcross) << QPointF(200 + 2900, 200 + 1200)
                          << QPointF(200 + 2900, 200 + 2400);
}

void TestReportEngine::labelSheetFromAFreeCell() {
    QFETCH(int, direction);
    QFETCH(QPointF, fifthCell);
    QFETCH(QPointF, sixthCell);
    PlainLayout layout;
    // The body is 4000 - 400 = 3600 high, exactly three cells of 1200, and 3 x 2700 + 2 x 200 =
    // 8500 wide.
    layout.PageSetup().paper = ReportPageSetup::CustomPaper(8900, 4000); // 3 cells of 1200 down
    layout.PageSetup().bodyWidth = 8500;
    // Four used cells and five labels fill the nine cells of one sheet, so a single page is
    // expected.
    layout.rowCount = 4 + 5;
    layout.Detail().height = 1200;
    layout.Detail().columns = 3;
    layout.Detail().columnSpacing = 200;
    layout.Detail().columnDirection = ColumnDirection(direction);
    layout.Detail().AddTextBox(QStringLiteral("txtLabel"), 100, 100, 2500, 300, kBody);
    layout.onDetail = [](PlainLayout& l) {
        // A blank cell is still a row: it is fetched and formatted and takes its place, but its
        // texts are not printed. The flag stays on the section, so it is set for each row.
        l.Detail().printBlank = l.Row() <= 4; // the sheet's first four cells are used
        l.Ctl(QStringLiteral("txtLabel")).text = QStringLiteral("ป้าย %1").arg(l.Row());
    };
    const ReportDocument doc = layout.Run();
    QCOMPARE(doc.PageCount(), 1);
    const ReportPage& page = doc.pages[0];
    QCOMPARE(page.TextsOf(QStringLiteral("txtLabel")).size(), 5);
    QCOMPARE(page.TextsOf(QStringLiteral("txtLabel")).first(), QStringLiteral("ป้าย 5"));
    // The blank cells leave no text items, so index 0 is the fifth cell. The added 100, 100 is the
    // text box's place within the cell.
    QCOMPARE(page.Text(QStringLiteral("txtLabel"), 0)->box.topLeft(), fifthCell + QPointF(100, 100));
    QCOMPARE(page.Text(QStringLiteral("txtLabel"), 1)->box.topLeft(), sixthCell + QPointF(100, 100));
    // Sections, unlike texts, are recorded for blank cells too. Index 3 is the fourth and last of
    // them.
    QCOMPARE(page.SectionsOf(QStringLiteral("Detail")).size(), 9);
    QVERIFY(page.SectionsOf(QStringLiteral("Detail")).at(3).blank);
}

void TestReportEngine::multiLineBreaksWrapsAndGrows() {
    PlainLayout layout;
    layout.rowCount = 1;
    layout.Detail().height = 400;
    ReportControl& box = layout.Detail().AddTextBox(QStringLiteral("txtBlock"), 100, 50, 1800, 300,
                                                    {QStringLiteral("Browallia New"), 14});
    // multiLine makes line breaks count and canGrow lets the height follow. Without multiLine the
    // text would stay on one line, as singleLineIsClippedToItsBox shows.
    box.multiLine = box.canGrow = true;
    box.text = QStringLiteral("  บรรทัดแรก\r\nโปรดเก็บไว้เป็นหลักฐาน ขอบคุณที่ใช้บริการ");
    layout.Detail().AddTextBox(QStringLiteral("txtBelow"), 2000, 50, 1000, 300, kBody).text =
        QStringLiteral("x");
    const ReportDocument doc = layout.Run();
    const ReportTextItem* t = doc.pages[0].Text(QStringLiteral("txtBlock"));
    // One line ends at the typed break, and the rest is too long for 1800 twips and wraps at least
    // once.
    QVERIFY(t->layout->lineCount() >= 3);
    // CR LF breaks the first line; leading blanks stay as typed.
    const QString shaped = t->layout->text();
    const QTextLine first = t->layout->lineAt(0);
    QCOMPARE(shaped.mid(first.textStart(), first.textLength()).trimmed(), QStringLiteral("บรรทัดแรก"));
    QVERIFY(shaped.startsWith(QStringLiteral("  ")));
    // Wrapped lines end between Thai words, never inside one.
    const QStringList words{QStringLiteral("โปรด"), QStringLiteral("เก็บ"),    QStringLiteral("ไว้"),
                            QStringLiteral("เป็น"),  QStringLiteral("หลักฐาน"), QStringLiteral("ขอบคุณ"),
                            QStringLiteral("ที่"),    QStringLiteral("ใช้"),     QStringLiteral("บริการ")};
    // The first line ends at the typed break and the last at the end of the text, so just the
    // lines between them were broken by the shaper.
    for (int i = 1; i < t->layout->lineCount() - 1; ++i) {
        const QTextLine line = t->layout->lineAt(i);
        const QString tail = shaped.mid(line.textStart(), line.textLength()).trimmed();
        QVERIFY2(std::any_of(words.begin(), words.end(), [&](const QString& w) { return tail.endsWith(w); }),
                 qPrintable(tail));
    }
    // The section grew to hold every line.
    const double grown = doc.pages[0].SectionsOf(QStringLiteral("Detail")).at(0).box.height();
    QVERIFY(grown > 400);
    // The box starts at 50 and the section ends where its text does. The 50 twips that were free
    // under the box as drawn are not kept.
    QCOMPARE(grown, 50 + t->textHeight);
}

void TestReportEngine::singleLineIsClippedToItsBox() {
    PlainLayout layout;
    layout.rowCount = 1;
    layout.Detail().height = 300;
    layout.Detail()
        .AddTextBox(QStringLiteral("txtLong"), 100, 0, 600, 255, {QStringLiteral("Browallia New"), 11.5})
        .text = QStringLiteral("ข้อความยาวเกินกล่องของตัวเองมาก\r\nบรรทัดสอง");
    const ReportDocument doc = layout.Run();
    const ReportTextItem* t = doc.pages[0].Text(QStringLiteral("txtLong"));
    QCOMPARE(t->layout->lineCount(), 1);
    // The shaped line keeps its natural width, wider than the 600 of the box. What holds it in is
    // the clip, not the layout.
    QVERIFY(t->layout->lineAt(0).naturalTextWidth() > 600);
    // 200 of margin + 100 = 300 on the left, and 600 further on the right.
    QCOMPARE(t->clip.left(), 300.0);
    QCOMPARE(t->clip.right(), 900.0);
    QVERIFY(t->clip.height() >= 255);
}

// The stretch is the share itself down to a floor of 0.7. At half the needed width even that floor
// is too wide, so the text is cut, unless the box may grow: then it wraps at full width.
void TestReportEngine::singleLineCondensesBeforeItIsCut_data() {
    QTest::addColumn<double>("share"); // the box's width over the text's
    QTest::addColumn<bool>("canGrow");
    QTest::addColumn<double>("stretch");
    QTest::addColumn<bool>("clipped");
    QTest::addColumn<int>("lines");
    QTest::newRow("fits") << 1.05 << false << 1.0 << false << 1;
    QTest::newRow("condensed") << 0.85 << false << 0.85 << false << 1;
    QTest::newRow("at the floor") << 0.71 << false << 0.71 << false << 1;
    QTest::newRow("beyond the floor: cut at the box") << 0.5 << false << 0.7 << true << 1;
    QTest::newRow("may grow: condensed all the same") << 0.85 << true << 0.85 << false << 1;
    QTest::newRow("may grow: wraps beyond the floor") << 0.5 << true << 1.0 << false << 3;
}

void TestReportEngine::singleLineCondensesBeforeItIsCut() {
    QFETCH(double, share);
    QFETCH(bool, canGrow);
    QFETCH(double, stretch);
    QFETCH(bool, clipped);
    QFETCH(int, lines);
    const ReportFont font{QStringLiteral("Browallia New"), 14};
    const QString text = QStringLiteral("นางสาวกัญญ์ณัชชา ตั้งเจริญกิจ แขวงคลองจั่น เขตบางกะปิ กรุงเทพมหานคร 10240");
    // Measured in a box far wider than the text, so that nothing wraps. The box under test then
    // gets its share of this width.
    const double natural = ReportDocument::Shape(text, ReportFonts::Resolve(font), 1e6, Qt::AlignLeft, false)
                               ->lineAt(0)
                               .naturalTextWidth();
    const int width = int(natural * share);
    PlainLayout layout;
    // The text is wider than the usual page of this layout, so body and paper are widened
    // together: 20000 + 2 x 200 = 20400.
    layout.PageSetup().bodyWidth = 20000;
    layout.PageSetup().paper = ReportPageSetup::CustomPaper(20400, 4000);
    layout.rowCount = 1;
    layout.Detail().height = 400;
    ReportControl& box =
        layout.Detail().AddTextBox(QStringLiteral("txtAddress"), 100, 20, width, 300, font, Qt::AlignRight);
    box.text = text;
    box.canGrow = canGrow;
    layout.Detail().AddTextBox(QStringLiteral("txtBelow"), 100, 360, 1000, 300, kBody).text =
        QStringLiteral("ต่อ");
    const ReportDocument doc = layout.Run();
    const ReportPage& page = doc.pages[0];
    const ReportTextItem* t = page.Text(QStringLiteral("txtAddress"));
    // The box width was cut to a whole twip, so the stretch can miss the share by a little.
    QVERIFY(qAbs(t->stretch - stretch) < 0.01);
    QCOMPARE(t->clipped, clipped);
    QCOMPARE(t->layout->lineCount(), lines);
    // Nothing is ever painted beyond the box's sides.
    QCOMPARE(t->clip.left(), 300.0);
    QCOMPARE(t->clip.right(), 300.0 + width);
    // The run records what did not fit as drawn, and only that.
    QCOMPARE(doc.fits.size(), stretch < 1 ? 1 : 0);
    QCOMPARE(doc.Clipped().size(), clipped ? 1 : 0);
    if (stretch < 1) {
        QCOMPARE(doc.fits.at(0).name, QStringLiteral("txtAddress"));
        QVERIFY(qAbs(doc.fits.at(0).needed - natural) < 1);
        // needed is the natural width and room the box's, so the two show by how much a text was
        // too wide.
        QCOMPARE(doc.fits.at(0).room, double(width));
    }
    // Taking off the top margin gives the place within the section, to compare with the 360 it was
    // drawn at.
    const double below = page.Text(QStringLiteral("txtBelow"))->box.top() - 200;
    // Wrapped lines first take the free space under their box, then move the box below down.
    QCOMPARE(below, lines == 1 ? 360.0 : 20 + lines * t->lineSpacing);
    // As drawn, the lower box already reaches 660 in a section of 400, and that alone does not
    // make the section grow. Once the box has been moved, the section is made to end at its foot.
    QCOMPARE(page.SectionsOf(QStringLiteral("Detail")).at(0).box.height(), lines == 1 ? 400.0 : below + 300);

    // In the PDF the condensed text stands inside its box: its right end at the box's right.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fit.pdf"));
    QVERIFY(ReportPdf::Write(doc, pdf));
    double left = 1e9, right = 0;
    for (const PdfWord& w : PdfWords(pdf))
        if (w.box.top() < (200 + 300) / 20.0) {
            left = qMin(left, w.box.left());
            right = qMax(right, w.box.right());
        }
    // Left out for the cut text because clipping hides glyphs without removing them from the PDF,
    // so words read back may lie outside the box.
    if (!clipped) {
        QVERIFY2(left >= 300 / 20.0 - 0.5, qPrintable(QString::number(left)));
        // The box is right-aligned, so condensed text must still end at its right edge. Scaling
        // from the wrong end would leave it short or beyond.
        QVERIFY2(qAbs(right - (300.0 + width) / 20) < 1, qPrintable(QString::number(right)));
    }
}

// With a pitch of 384, two lines take 768 of the box's 800. Three take 1152, which uses up the 200
// below and pushes by 152, still inside the section. Six take 2304, push by 1304, and the section
// grows to 1400 + 1304 = 2704.
void TestReportEngine::blockPushesWhatLiesBelowDown_data() {
    QTest::addColumn<int>("columns"); // 2: a label cell, which keeps its size
    QTest::addColumn<int>("typedLines");
    QTest::newRow("fits its box") << 1 << 2;
    QTest::newRow("into the free space") << 1 << 3;
    QTest::newRow("pushes and grows the section") << 1 << 6;
    QTest::newRow("label cell: cut, and said so") << 2 << 6;
}

void TestReportEngine::blockPushesWhatLiesBelowDown() {
    QFETCH(int, columns);
    QFETCH(int, typedLines);
    const ReportFont font{QStringLiteral("BrowalliaUPC"), 16};
    const double pitch = ReportFonts::LineSpacing(font); // 384
    PlainLayout layout;
    layout.rowCount = 1;
    // More than one column makes the section a label cell. Its height must not change, or the
    // labels below would miss their places on the sheet.
    layout.Detail().columns = columns;
    layout.Detail().height = 1600;
    ReportControl& block = layout.Detail().AddTextBox(QStringLiteral("txtName"), 100, 0, 2500, 800, font);
    block.multiLine = block.canGrow = true;
    block.text = Numbered(QStringLiteral("บรรทัดที่ %1"), typedLines).join(QStringLiteral("\r\n"));
    // Starts to the right of the block, which ends at 2600, so growth must not move it.
    layout.Detail().AddTextBox(QStringLiteral("txtBeside"), 2700, 0, 400, 300, kBody).text =
        QStringLiteral("ข้าง");
    layout.Detail().AddTextBox(QStringLiteral("txtCode"), 100, 1000, 1000, 300, kBody).text =
        QStringLiteral("10240");
    // The lowest item of the section. A line is pushed like a box, and its place decides how far
    // the section has to grow.
    layout.Detail().AddLine(QStringLiteral("Rule"), 100, 1400, 2600, 1400);
    const ReportDocument doc = layout.Run();
    const ReportPage& page = doc.pages[0];
    const ReportTextItem* t = page.Text(QStringLiteral("txtName"));
    // In the label cell too the layout holds all the typed lines; the lines that do not fit are
    // hidden by the clip alone.
    QCOMPARE(t->layout->lineCount(), typedLines);
    // 800 twips hold two lines; 200 are free under the box.
    const double push = columns == 1 ? qMax(0.0, typedLines * pitch - 800 - 200) : 0;
    QCOMPARE(page.Text(QStringLiteral("txtCode"))->box.top(), 200 + 1000 + push);
    QCOMPARE(page.Line(QStringLiteral("Rule"))->line.y1(), 200 + 1400 + push);
    QCOMPARE(page.Text(QStringLiteral("txtBeside"))->box.top(), 200.0);
    const double section = page.SectionsOf(QStringLiteral("Detail")).at(0).box.height();
    // The section never shrinks below its 1600. It grows just when the pushed rule would otherwise
    // lie outside it.
    QCOMPARE(section, columns == 1 ? qMax(1600.0, 1400 + push) : 1600.0);
    if (columns == 1) {
        QVERIFY(doc.fits.isEmpty());
        QVERIFY(t->clip.bottom() >= t->box.top() + typedLines * pitch);
    } else {
        // The cell shows the lines its box and the free space hold, and the run says so.
        QCOMPARE(doc.Clipped().size(), 1);
        QCOMPARE(doc.Clipped().at(0).name, QStringLiteral("txtName"));
        // The clip may pass the box's own foot and use the free space, but ends where txtCode
        // begins, at 200 + 1000.
        QVERIFY(t->clip.bottom() <= 200 + 1000 + 0.5);
    }
}

void TestReportEngine::growingHeaderMovesThePageDown() {
    EnvelopeLayout layout;
    // Controls can be changed by name after construction, as long as it is done before Run.
    layout.Ctl(QStringLiteral("txtSender")).canGrow = true;
    layout.rows = {{QStringLiteral("นายสาม"), QStringLiteral("หนึ่ง\r\nสอง\r\nสาม\r\nสี่\r\nห้า\r\nหก")}};
    const ReportDocument doc = layout.Run();
    QCOMPARE(doc.PageCount(), 1);
    const ReportPage& page = doc.pages[0];
    const double pitch = ReportFonts::LineSpacing({QStringLiteral("BrowalliaUPC"), 13});
    // The header must end at the text's foot: 285 down to the box plus six lines, less the height
    // of 1965 it was drawn with.
    const double grown = 285 + 6 * pitch - 1965;
    // Makes sure that six lines really exceed the drawn header. Otherwise the checks below would
    // hold without any growth.
    QVERIFY(grown > 0);
    QCOMPARE(page.SectionsOf(QStringLiteral("PageHeader")).at(0).box.height(), 1965 + grown);
    // The detail stands under the header as it grew.
    QCOMPARE(page.SectionsOf(QStringLiteral("Detail")).at(0).box.top(), 300 + 1965 + grown);
    QCOMPARE(page.Text(QStringLiteral("txtName"))->box.top(), 300 + 1965 + grown + 285);
    QVERIFY(doc.fits.isEmpty());
}

void TestReportEngine::pagesBreakAgainUnderAGrownHeader_data() {
    // The header's line count sets how much body is left, and the block's decides whether a row
    // fits a page. Together the rows cover neither growing, each alone and both, down to a body
    // with no room for one line.
    QTest::addColumn<int>("headerLines");
    QTest::addColumn<int>("blockLines"); // the lines of one row's block
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("whole"); // false: the header leaves no room for a line
    // The page is 4000 high with 200 margins; the header is drawn for one line.
    QTest::newRow("header as drawn") << 1 << 2 << 12 << true;
    QTest::newRow("header grown: rows move to later pages") << 6 << 2 << 12 << true;
    QTest::newRow("a block no page holds") << 1 << 30 << 1 << true;
    QTest::newRow("a grown header and a block no page holds") << 6 << 30 << 3 << true;
    // Each page then carries one line, cut, and says so: the run still ends.
    QTest::newRow("a header that leaves no room for a line") << 16 << 3 << 2 << false;
}

// Whatever grows, every line prints once, in order, whole and inside the body of its page.
void TestReportEngine::pagesBreakAgainUnderAGrownHeader() {
    QFETCH(int, headerLines);
    QFETCH(int, blockLines);
    QFETCH(int, rows);
    QFETCH(bool, whole);
    PlainLayout layout;
    layout.rowCount = rows;
    // Holds one line of the header text. More lines make it grow and take that height from each
    // page's body.
    layout.PageHeader().height = 300;
    ReportControl& header =
        layout.PageHeader().AddTextBox(QStringLiteral("txtHeader"), 0, 0, 5600, 250, kBody);
    header.multiLine = header.canGrow = true;
    header.text = Numbered(QStringLiteral("หัว %1"), headerLines).join(QStringLiteral("\r\n"));
    layout.Detail().height = 600;
    ReportControl& block = layout.Detail().AddTextBox(QStringLiteral("txtBlock"), 0, 50, 5600, 250, kBody);
    block.multiLine = block.canGrow = true;
    // Stands 260 below the block as drawn, so growing text first uses that space and then takes
    // the line down with it.
    layout.Detail().AddLine(QStringLiteral("lineFoot"), 0, 560, 5600, 560);
    QStringList expected;
    layout.onDetail = [&](PlainLayout& l) {
        // The row number takes %1 here, which leaves %2 as the lowest marker for Numbered to fill
        // with the line number.
        const QStringList lines = Numbered(QStringLiteral("แถว %1 บรรทัด %2").arg(l.Row()), blockLines);
        // Collected while the rows are formatted, so the comparison with the printed lines also
        // fails if breaking the pages again formats a row twice.
        expected << lines;
        l.Ctl(QStringLiteral("txtBlock")).text = lines.join(QStringLiteral("\r\n"));
    };
    const ReportDocument doc = layout.Run();
    const double bodyBottom = 4000 - 200;
    QStringList printed;
    for (const ReportPage& page : doc.pages) {
        // The header stays whole on every page, the body starts under it.
        const ReportTextItem* h = page.Text(QStringLiteral("txtHeader"));
        QVERIFY(h);
        // Read from each page anew, because the top of the body follows from how far the header
        // has grown.
        const double headerFoot = page.SectionsOf(QStringLiteral("PageHeader")).at(0).box.bottom();
        for (const ReportTextItem& t : page.texts) {
            // A line's pitch, or where a cut line is cut.
            const double foot = t.paintClipped ? qMin(t.box.bottom(), t.clip.bottom()) : t.box.bottom();
            QVERIFY2(foot <= bodyBottom + 0.5,
                     qPrintable(QStringLiteral("%1 ends at %2").arg(t.text).arg(foot)));
            if (t.name == QStringLiteral("txtBlock")) {
                QVERIFY(t.box.top() >= headerFoot - 0.5);
                // A block split over pages appears as one item on each, holding the lines printed
                // there. Trimming also takes off a carriage return left by the typed CR LF.
                for (const QString& line : t.text.split(QLatin1Char('\n')))
                    printed << line.trimmed();
            }
        }
        for (const ReportLineItem& l : page.lines) // in the body, or cut away
            QVERIFY(l.line.y1() <= bodyBottom + 0.5 || (!l.clip.isNull() && l.clip.bottom() < l.line.y1()));
    }
    // Comparing whole lists checks order, loss and repetition at once, for example 12 rows x 2
    // lines = 24 entries.
    QCOMPARE(printed, expected);
    if (whole)
        QVERIFY2(doc.Clipped().isEmpty(), qPrintable(doc.Clipped().value(0).text));
    else
        QCOMPARE(doc.Clipped().size(), expected.size());
    // No page is left without a line of the body.
    for (const ReportPage& page : doc.pages)
        QVERIFY(!page.TextsOf(QStringLiteral("txtBlock")).isEmpty());
}

void TestReportEngine::textsOfOneRowKeepApart_data() {
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("rightLeft"); // the right-hand box starts here; the left one ends at 2000
    QTest::addColumn<bool>("apart");    // false: set to meet, they may touch
    const QString longText = QStringLiteral("บริษัท โทรคมนาคมแห่งชาติ");
    // The boxes share the 200 twips from 1800 to 2000. Both texts are too long to keep clear of
    // each other at full width.
    QTest::newRow("overlapping boxes, long texts")
        << longText << QStringLiteral("รวม: 99,999,999.99") << 1800 << true;
    QTest::newRow("abutting boxes") << QStringLiteral("กระแสรายวันกระแสรายวัน") << QStringLiteral("ชื่อบัญชี")
                                    << 2000 << true;
    QTest::newRow("short texts keep their places")
        << QStringLiteral("ค่าน้ำ") << QStringLiteral("5.00") << 1800 << true;
    // Two halves of one expression, such as a page number and its total, have to join without a
    // gap, so no distance may be forced between them.
    QTest::newRow("set to meet") << QStringLiteral("12") << QStringLiteral("/12") << 2000 << false;
}

void TestReportEngine::textsOfOneRowKeepApart() {
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, rightLeft);
    QFETCH(bool, apart);
    PlainLayout layout;
    layout.rowCount = 1;
    layout.Detail().height = 300;
    // Set to meet: a right-aligned box ends where a left-aligned one begins.
    layout.Detail()
        .AddTextBox(QStringLiteral("txtLeft"), 0, 0, 2000, 285, kBody, apart ? Qt::AlignLeft : Qt::AlignRight)
        .text = left;
    layout.Detail()
        .AddTextBox(QStringLiteral("txtRight"), rightLeft, 0, 1500, 285, kBody,
                    apart ? Qt::AlignRight : Qt::AlignLeft)
        .text = right;
    const ReportDocument doc = layout.Run();
    const ReportTextItem* a = doc.pages[0].Text(QStringLiteral("txtLeft"));
    const ReportTextItem* b = doc.pages[0].Text(QStringLiteral("txtRight"));
    // The start of the ink is where the layout is painted plus the first glyph's place in it. That
    // place is scaled by the stretch because condensing acts on the layout's own coordinates.
    const auto inkLeft = [](const ReportTextItem* t) {
        const QTextLine line = t->layout->lineAt(0);
        return t->origin.x() + line.cursorToX(0) * t->stretch;
    };
    // The same for the end of the line. Comparing the boxes instead would not do, since in two of
    // the cases they overlap.
    const auto inkRight = [](const ReportTextItem* t) {
        const QTextLine line = t->layout->lineAt(0);
        return t->origin.x() + line.cursorToX(line.textLength()) * t->stretch;
    };
    // The texts must be kept apart by condensing them, not by cutting one off.
    QVERIFY(doc.Clipped().isEmpty());
    if (apart)
        QVERIFY2(inkRight(a) + 59 <= inkLeft(b),
                 qPrintable(QStringLiteral("%1 .. %2").arg(inkRight(a)).arg(inkLeft(b))));
    else
        QVERIFY(qAbs(inkRight(a) - inkLeft(b)) < 1); // "12/12", as drawn
    // What already kept apart is left as it was drawn.
    if (left.size() < 10)
        QVERIFY(doc.fits.isEmpty());
}

void TestReportEngine::repeatedGroupHeaderOnNextPage() {
    QStringList providers;
    for (int i = 0; i < 20; ++i)
        providers << QStringLiteral("A");
    ListLayout layout;
    // Off unless set: the same list in pageNumbersAndCountInPdf continues its group without a
    // header on the next page.
    layout.GroupHeader().repeatOnEachPage = true;
    layout.SetRecordset(Providers(providers));
    const ReportDocument doc = layout.Run();
    // Page 1 holds 16 lines, as there, and the other 4 follow on page 2.
    QCOMPARE(doc.PageCount(), 2);
    QCOMPARE(doc.pages[1].TextsOf(QStringLiteral("lblGroup")), QStringList{QStringLiteral("A")});
    QCOMPARE(doc.pages[1].SectionsOf(QStringLiteral("GroupHeader1")).at(0).box.top(), 900.0);
    // The repeated header takes its 400 twips on the second page as well: 300 + 600 + 400 = 1300.
    QCOMPARE(doc.pages[1].SectionsOf(QStringLiteral("Detail")).at(0).box.top(), 1300.0);
    // The page header of page 2 still shows the group's title.
    QCOMPARE(doc.pages[1].TextsOf(QStringLiteral("lblHeader")), QStringList{QStringLiteral("ใบนำส่งงาน A")});
}

void TestReportEngine::pdfFailureKeepsTheOldFile() {
    ListLayout layout;
    layout.SetRecordset(Providers({QStringLiteral("A")}));
    const ReportDocument doc = layout.Run();
    // A name of 250 characters exists; the save file's temporary name beside it would be too long.
    const QString old = m_dir.filePath(QString(250, QLatin1Char('a')));
    {
        // The inner block closes the file before Write is called, so its content is on disk and no
        // handle is open on it.
        QFile f(old);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QVERIFY(!ReportPdf::Write(doc, old));
    QFile f(old);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A failed write must leave the former content whole: neither emptied nor half replaced.
    QCOMPARE(f.readAll(), QByteArray("old"));
    QVERIFY(!ReportPdf::Write(doc, m_dir.filePath(QStringLiteral("missing/folder/x.pdf"))));
    QVERIFY(MessageBox::Records().isEmpty()); // Write itself reports nothing
}

void TestReportEngine::endOfRunPdfClearsTheNameAndReportsFailure() {
    // Replaces the hook that would log E and exports from there, when the pages are complete. The
    // pointer is used without a test, so name must be set before Run and the string must outlive
    // it.
    class Exporting : public ListLayout {
    public:
        QString* name = nullptr;
        void ReportEnd() override { ExportPdfAtEnd(*name); }
    };
    QString name = m_dir.filePath(QStringLiteral("end.pdf"));
    {
        Exporting layout;
        layout.name = &name;
        layout.SetRecordset(Providers({QStringLiteral("A"), QStringLiteral("B")}));
        layout.Run();
    }
    // The name is emptied through the pointer, which tells the owner that the export was dealt
    // with.
    QVERIFY(name.isEmpty());
    QCOMPARE(ReadPdfInfo(m_dir.filePath(QStringLiteral("end.pdf"))).pages, 1);
    QVERIFY(MessageBox::Records().isEmpty());

    const QString bad = m_dir.filePath(QStringLiteral("no/such/folder/end.pdf"));
    // The first run emptied name, so it is filled again. The path is also kept in bad, because
    // name will be empty when the message is compared.
    name = bad;
    Exporting layout;
    layout.name = &name;
    layout.SetRecordset(Providers({QStringLiteral("A")}));
    layout.Run();
    // Emptied after a failure too, so that a later run does not try the same path again.
    QVERIFY(name.isEmpty());
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().at(0).text, QStringLiteral("ไม่สามารถบันทึกไฟล์ PDF ได้: ") + bad);
    QCOMPARE(MessageBox::Records().at(0).title, QStringLiteral("รายงานความผิดพลาด"));
}

void TestReportEngine::printSeam() {
    EnvelopeLayout layout;
    layout.rows = {{QStringLiteral("นายหนึ่ง"), QStringLiteral("ผู้ส่ง")}};
    const ReportDocument doc = layout.Run();
    QString printer;
    // No test printer has been added yet, and that is an outcome of its own, apart from a failed
    // or cancelled job.
    QCOMPARE(ReportPrinter::Print(doc, false, nullptr, &printer), ReportPrinter::Result::NoPrinter);

    ReportPrinter::AddTestPrinter(QStringLiteral("Slip"));
    // The second argument makes this the default, which Print takes without a dialog although
    // another printer was added first. The third, used for the next one, makes its jobs fail.
    ReportPrinter::AddTestPrinter(QStringLiteral("Office"), true);
    ReportPrinter::AddTestPrinter(QStringLiteral("Broken"), false, true);
    QCOMPARE(ReportPrinter::Print(doc, false, nullptr, &printer), ReportPrinter::Result::Printed);
    QCOMPARE(printer, QStringLiteral("Office"));
    // The answer serves one dialog. The second call with a dialog below is given none and prints.
    ReportPrinter::SetNextDialogAnswer(false);
    QCOMPARE(ReportPrinter::Print(doc, true), ReportPrinter::Result::Cancelled);
    QCOMPARE(ReportPrinter::Print(doc, true), ReportPrinter::Result::Printed);
    // The direct job and the accepted dialog; the cancelled one leaves no job. Index 1 is
    // therefore the one made through the dialog.
    QCOMPARE(ReportPrinter::Jobs().size(), 2);
    const ReportPrinter::Job& job = ReportPrinter::Jobs().at(1);
    QCOMPARE(job.printer, QStringLiteral("Office"));
    QVERIFY(job.withDialog);
    QCOMPARE(job.pages, 1);
    QCOMPARE(ReadPdfInfo(job.pdfPath).pages, 1);

    // Starts over with no printers and no jobs. Otherwise the earlier ones would still count in
    // the last check.
    ReportPrinter::SetTestMode(true);
    ReportPrinter::AddTestPrinter(QStringLiteral("Broken"), true, true);
    QCOMPARE(ReportPrinter::Print(doc, false, nullptr, &printer), ReportPrinter::Result::Failed);
    // The printer's name is handed back although the job failed, so a caller can say which one it
    // was.
    QCOMPARE(printer, QStringLiteral("Broken"));
    QVERIFY(ReportPrinter::Jobs().isEmpty());
}

void TestReportEngine::printsOnTheLayoutsPaper_data() {
    QTest::addColumn<QPageSize>("paper");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("withDialog");
    QTest::addColumn<QList<QPageSize>>("driverSizes"); // none: any size
    QTest::addColumn<bool>("customSizes");
    QTest::addColumn<QSizeF>("points"); // the page that must arrive; empty: refused
    const QPageSize env(QPageSize::Envelope10), a4(QPageSize::A4);
    // 4308.66 x 15840 twips, which the table expects as 215.43 x 792 points.
    const QPageSize roll = ReportPageSetup::CustomPaper(ReportPageSetup::CmToTwips(7.6), 15840);
    const QPageSize halfA4 =
        ReportPageSetup::CustomPaper(ReportPageSetup::CmToTwips(21.0), ReportPageSetup::CmToTwips(14.5));
    const int portrait = QPageLayout::Portrait, landscape = QPageLayout::Landscape;
    const QSizeF envelope(684, 297), rollPoints(215.43, 792), halfPoints(595.28, 411.02),
        a4Points(595.28, 841.89);
    QTest::newRow("envelope, landscape")
        << env << landscape << false << QList<QPageSize>{} << true << envelope;
    // Qt's dialog puts "Print to File (PDF)" on Letter: the layout's paper holds all the same.
    QTest::newRow("envelope through the dialog")
        << env << landscape << true << QList<QPageSize>{} << true << envelope;
    QTest::newRow("3-inch roll") << roll << portrait << false << QList<QPageSize>{} << true << rollPoints;
    QTest::newRow("3-inch roll through the dialog")
        << roll << portrait << true << QList<QPageSize>{} << true << rollPoints;
    QTest::newRow("half A4, wider than long")
        << halfA4 << portrait << true << QList<QPageSize>{} << true << halfPoints;
    QTest::newRow("A4") << a4 << portrait << true << QList<QPageSize>{} << true << a4Points;
    // A driver of named sizes only: its own A4; an envelope it feeds short edge first.
    QTest::newRow("A4 on a driver of named sizes")
        << a4 << portrait << false << QList<QPageSize>{QPageSize(QPageSize::Letter), a4} << false << a4Points;
    // The driver knows the envelope upright, but the page still has to arrive as 684 x 297, drawn
    // across.
    QTest::newRow("envelope on a driver that turns it")
        << env << landscape << true << QList<QPageSize>{a4, env} << false << envelope;
    // An empty size means that nothing may be printed. Choosing the nearest named size would put a
    // long receipt on the wrong paper.
    QTest::newRow("roll refused by a driver of named sizes")
        << roll << portrait << false << QList<QPageSize>{a4, env} << false << QSizeF();
    // The paper has to be checked once more after the dialog, where the refusal must still leave
    // no job behind.
    QTest::newRow("roll refused after the dialog")
        << roll << portrait << true << QList<QPageSize>{a4} << false << QSizeF();
}

// The page that arrives is the layout's paper as drawn, the text upright where the document put it.
void TestReportEngine::printsOnTheLayoutsPaper() {
    QFETCH(QPageSize, paper);
    QFETCH(int, orientation);
    QFETCH(bool, withDialog);
    QFETCH(QList<QPageSize>, driverSizes);
    QFETCH(bool, customSizes);
    QFETCH(QSizeF, points);
    PlainLayout layout;
    layout.PageSetup().paper = paper;
    layout.PageSetup().orientation = QPageLayout::Orientation(orientation);
    layout.rowCount = 1;
    layout.Detail().height = 400;
    // The word stands 1000 to the right and 100 down in the body, so its box starts at 1200, 300
    // twips: 60 and 15 points. Its place off both axes tells a turned page from an upright one.
    layout.Detail().AddTextBox(QStringLiteral("txtWord"), 1000, 100, 2000, 300, kBody).text =
        QStringLiteral("UPRIGHT");
    const ReportDocument doc = layout.Run();
    // The default printer and one that does not fail, so the sizes its driver takes are what
    // decides the outcome.
    ReportPrinter::AddTestPrinter(QStringLiteral("Counter"), true, false, driverSizes, customSizes);
    const ReportPrinter::Result result = ReportPrinter::Print(doc, withDialog);
    if (points.isEmpty()) {
        QCOMPARE(result, ReportPrinter::Result::PaperRefused);
        // A refusal has to come before the job is made, so nothing was sent that would have to be
        // taken back.
        QVERIFY(ReportPrinter::Jobs().isEmpty());
        return;
    }
    QCOMPARE(result, ReportPrinter::Result::Printed);
    const QString pdf = ReportPrinter::Jobs().at(0).pdfPath;
    const PdfInfo info = ReadPdfInfo(pdf);
    // The page size alone does not prove much: a turned page of the right size would pass, which
    // is why the word's place is checked as well.
    QVERIFY2(
        qAbs(info.pageSizePoints.width() - points.width()) < 1 &&
            qAbs(info.pageSizePoints.height() - points.height()) < 1,
        qPrintable(
            QStringLiteral("%1 x %2 pt").arg(info.pageSizePoints.width()).arg(info.pageSizePoints.height())));
    const QVector<PdfWord> words = PdfWords(pdf);
    // One word in the whole file; more would mean that something besides the layout's text was
    // printed, or that the text was torn apart.
    QCOMPARE(words.size(), 1);
    const QRectF box = doc.pages[0].Text(QStringLiteral("txtWord"))->box;
    // Upright: the word runs across where its box stands, not down.
    QVERIFY2(qAbs(words[0].box.left() - box.left() / 20) < 1 &&
                 words[0].box.width() > words[0].box.height() && words[0].box.top() > box.top() / 20 - 3 &&
                 words[0].box.bottom() < box.bottom() / 20 + 3,
             qPrintable(QStringLiteral("%1,%2 %3 x %4")
                            .arg(words[0].box.left())
                            .arg(words[0].box.top())
                            .arg(words[0].box.width())
                            .arg(words[0].box.height())));
}

QTEST_MAIN(TestReportEngine)
#include "tst_report_engine.moc"
