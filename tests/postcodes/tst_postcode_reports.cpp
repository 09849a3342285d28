// The printed post-code list and the A12 sticker sheet, laid out and read back from PDF.

#include "FixtureDb.h"
#include "PdfReadBack.h"
#include "WindowTest.h"

#include "platform/db/Connection.h"
#include "platform/report/ReportPdf.h"
#include "postcodes/PostCodeDirectory.h"
#include "postcodes/arPostCodeList.h"
#include "postcodes/arStickerA12.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

#include <QTemporaryDir>
#include <QTest>

// Checks the printed output without opening a window. Rows come from the post-code table or are
// built by hand, a layout's Run() turns them into a ReportDocument, and the tests inspect its
// pages and sections before writing it to PDF and reading the text back. The sticker layout also
// depends on shared Sticker globals, which must be set before it runs.
class TestPostCodeReports : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    // Resets the seams before anything else, then prepares the folder before the database is
    // opened. A database that does not open fails here, and the test body is skipped.
    void init() {
        ResetSeams();
        m_dir = std::make_unique<QTemporaryDir>();
        PrepareTestProgramFolder(m_dir->path());
        QVERIFY(OpenPostCodeDataBase());
    }
    void cleanup() {
        ResetSeams();
        m_dir.reset();
    }

    void rangeTakesTheCodesBetweenInEitherOrder() {
        const auto forward = PostCodeDirectory::Between(*PostCodeConnection, QStringLiteral("10100"), QStringLiteral("10200"));
        const auto backward = PostCodeDirectory::Between(*PostCodeConnection, QStringLiteral("10200"), QStringLiteral("10100"));
        // Without this, two empty results would count as equal and the loop below would check
        // nothing.
        QVERIFY(!forward.isEmpty());
        QCOMPARE(forward.size(), backward.size());
        for (const auto& e : forward)
            QVERIFY(e.postCode >= QLatin1String("10100") && e.postCode <= QLatin1String("10200"));
        const int all = PostCodeConnection->Scalar(QStringLiteral("SELECT count(*) FROM PostCode")).toInt();
        // With neither end given there is no limit, and the whole table comes back.
        QCOMPARE(PostCodeDirectory::Between(*PostCodeConnection, {}, {}).size(), all);
    }

    void listGroupsByProvinceOnEveryPage() {
        const auto rows = PostCodeDirectory::Between(*PostCodeConnection, QStringLiteral("10000"), QStringLiteral("13000"));
        // Guards the fixture: with too few rows the list would not spread over several pages, and
        // the page checks below would prove little.
        QVERIFY(rows.size() > 150);
        arPostCodeList layout(rows);
        const ReportDocument doc = layout.Run();
        QVERIFY(doc.PageCount() > 2);
        int lines = 0;
        for (int p = 0; p < doc.PageCount(); ++p) {
            const ReportPage& page = doc.pages[p];
            lines += page.TextsOf(QStringLiteral("txtPostCode")).size();
            // Page numbers are printed from 1 while the index runs from 0. The total beside them
            // is the final page count, even on the first page.
            QCOMPARE(page.Text(QStringLiteral("txtPageNo"))->text, QString::number(p + 1));
            QCOMPARE(page.Text(QStringLiteral("txtPageCount"))->text, QStringLiteral("/%1").arg(doc.PageCount()));
            // Each page starts under its province's heading.
            QVERIFY(!page.SectionsOf(QStringLiteral("GroupHeader1")).isEmpty());
            QVERIFY(page.TextsOf(QStringLiteral("txtProvince")).first().startsWith(QStringLiteral("จังหวัด")));
        }
        // Summed over the pages, the lines must equal the rows, so a row dropped or printed twice
        // at a page break shows up here.
        QCOMPARE(lines, int(rows.size()));
        QCOMPARE(doc.pages[0].TextsOf(QStringLiteral("txtPostCode")).first(), rows.first().postCode);

        const QString pdf = m_dir->filePath(QStringLiteral("list.pdf"));
        QVERIFY(ReportPdf::Write(doc, pdf));
        QCOMPARE(ReadPdfInfo(pdf).pages, doc.PageCount());
        // Both sides go through NormalizeThai so that the extracted text and the literal are
        // compared in the same form.
        QVERIFY(NormalizeThai(PdfText(pdf, 1)).contains(NormalizeThai(QStringLiteral("ข้อมูลรหัสไปรษณีย์ทั่วไทย"))));
        QVERIFY(NormalizeThai(PdfText(pdf, 1)).contains(NormalizeThai(QStringLiteral("จังหวัด") + rows.first().province)));
    }

    void stickerDistrictLine_data() {
        QTest::addColumn<int>("province");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the capital") << 2 << "เขตบางรัก  กรุงเทพมหานคร";
        // The name stays that of the capital on purpose: with key 50 the line still takes the
        // provincial wording, which shows that the key, not the name, decides.
        QTest::newRow("another province") << 50 << "อ.บางรัก  จ.กรุงเทพมหานคร";
    }
    void stickerDistrictLine() {
        QFETCH(int, province);
        QFETCH(QString, expected);
        StickerAddress a;
        a.amphur = QStringLiteral("บางรัก");
        a.provinceKey = province;
        a.provinceName = QStringLiteral("กรุงเทพมหานคร");
        QCOMPARE(StickerDistrictLine(a), expected);
    }

    void stickersStartAtTheFirstFreeCell_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("namesOnFirstPage");
        QTest::newRow("a fresh sheet") << 1 << 3 << 1 << 3;
        QTest::newRow("from the fifth cell") << 5 << 3 << 1 << 3;
        // A sheet holds 12 cells. Three labels from cell 11 take 11, 12 and 13, so two names land
        // on the first page and one on the second.
        QTest::newRow("the thirteenth label starts a sheet") << 11 << 3 << 2 << 2;
    }
    void stickersStartAtTheFirstFreeCell() {
        QFETCH(int, first);
        QFETCH(int, rows);
        QFETCH(int, pages);
        QFETCH(int, namesOnFirstPage);
        QList<StickerAddress> carrier;
        for (int i = 1; i <= rows; ++i)
            carrier.append({QStringLiteral("ผู้รับ %1").arg(i), QStringLiteral("12 ถนนสุขุมวิท\nซอย %1").arg(i),
                            QStringLiteral("วัฒนา"), 2, QStringLiteral("กรุงเทพมหานคร"), QStringLiteral("10110")});
        // These three globals must agree with the carrier list and be set before the layout runs.
        // The last label counts from cell 1 of the first sheet: 11 + 3 - 1 = 13.
        StickerFirstLabel = static_cast<unsigned char>(first);
        StickerRowCount = short(rows);
        StickerLastLabel = first + rows - 1;
        arStickerA12 layout(carrier);
        const ReportDocument doc = layout.Run();
        QCOMPARE(doc.PageCount(), pages);
        const ReportPage& p1 = doc.pages[0];
        QCOMPARE(p1.TextsOf(QStringLiteral("txtName")).size(), namesOnFirstPage);
        const auto cells = p1.SectionsOf(QStringLiteral("Detail"));
        // Sections stop at the last label or at the end of the sheet: the three data rows give 3,
        // 7 and 12. Unused cells after the last label get no section.
        QCOMPARE(cells.size(), qMin(StickerLastLabel, 12));
        // Cells before the first label are present but blank; starting at 5, these are indexes 0
        // to 3.
        for (int i = 0; i < first - 1 && i < cells.size(); ++i)
            QVERIFY(cells[i].blank);
        // Cells run across then down: the first free cell of the second column sits beside the first.
        if (cells.size() >= 2)
            QCOMPARE(cells[0].box.top(), cells[1].box.top());
        if (pages == 2) {
            const auto next = doc.pages[1].SectionsOf(QStringLiteral("Detail"));
            // The skipped cells apply to the first sheet only: label 13 goes into the top cell of
            // the second, with no blanks before it.
            QCOMPARE(next.size(), 1);
            QVERIFY(!next[0].blank);
            QCOMPARE(next[0].box.top(), cells[0].box.top());
            QCOMPARE(doc.pages[1].TextsOf(QStringLiteral("txtName")), QStringList{QStringLiteral("ผู้รับ 3")});
        }
        // After the run the row counter, which starts at 1, stands one past the last row: 4 for
        // three stickers.
        QCOMPARE(StickerCurrentRow, rows + 1);
        const ReportTextItem* district = p1.Text(QStringLiteral("txtDistrict"));
        QVERIFY(district);
        QCOMPARE(district->text, QStringLiteral("เขตวัฒนา  กรุงเทพมหานคร"));

        const QString pdf = m_dir->filePath(QStringLiteral("stickers.pdf"));
        QVERIFY(ReportPdf::Write(doc, pdf));
        const QString text = NormalizeThai(PdfText(pdf, 1));
        // This is the second line of the first address, so finding it shows that text after the
        // line break is printed too.
        QVERIFY(text.contains(NormalizeThai(QStringLiteral("ซอย 1"))));
        QVERIFY(text.contains(QStringLiteral("10110")));
    }
};

// Defines its own main(), so this test has to be built as a separate program.
QTEST_MAIN(TestPostCodeReports)
#include "tst_postcode_reports.moc"
