// The slips' barcodes as a hand scanner meets them: every barcode of a slip, printed to PDF,
// rendered at 300 dpi and cut out at its own box with no margin, reads back as the value printed
// under it, with white on both sides of the bars and nothing of the next column in its bars'
// band; a code the symbology cannot carry still shows as text on its line.

#include "FixtureDb.h"
#include "PdfReadBack.h"
#include "RemittanceFixtures.h"
#include "WindowTest.h"

#include "platform/db/Connection.h"
#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportPdf.h"
#include "platform/system/Clock.h"
#include "remittance/SlipRuns.h"
#include "shell/common/modPublicVar.h"

#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <numeric>

using namespace RemittanceFixture;

namespace {

constexpr double kDpi = 300;

QRect ToPixels(const QRectF& twips) {
    const double s = kDpi / 1440.0;
    const int left = qRound(twips.left() * s);
    const int top = qRound(twips.top() * s);
    return QRect(left, top, qRound(twips.right() * s) - left, qRound(twips.bottom() * s) - top);
}

// The words the PDF prints inside a box (in twips), left to right.
QString PrintedIn(const QVector<PdfWord>& words, int page, const QRectF& twips) {
    const QRectF points(twips.topLeft() / 20.0, twips.size() / 20.0);
    QVector<PdfWord> inside;
    for (const PdfWord& w : words)
        if (w.page == page && points.contains(w.box.center()))
            inside << w;
    std::sort(inside.begin(), inside.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
    QStringList out;
    for (const PdfWord& w : inside)
        out << w.text;
    return out.join(QLatin1Char(' '));
}

// The left edge of the first other box of the page that starts inside the barcode's box on its
// band: the next column, which the bars must leave alone.
double NextColumn(const ReportPage& page, const QRectF& box) {
    double next = box.right();
    for (const ReportTextItem& t : page.texts)
        if (t.box.left() > box.left() && t.box.left() < next && t.box.top() < box.bottom() &&
            t.box.bottom() > box.top())
            next = t.box.left();
    return next;
}

bool Dark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

} // namespace

class TestSlipBarcodes : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void init() {
        ResetSeams();
        Clock::SetBusinessDate(Day3);
        m_dir = std::make_unique<QTemporaryDir>();
        MainConnection = std::make_unique<Connection>();
        MainConnection->Open(CreateFixtureDatabase(m_dir->path()));
        AddStandardSet(*MainConnection);
    }
    void cleanup() {
        ResetSeams();
        m_dir.reset();
    }

    void everyBarcodeScansInsideItsOwnBox_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("codes"); // added to the fixture's own lines
        QTest::addColumn<QString>("thai");      // one the bars cannot carry
        QTest::newRow("postal slip") << 1
                                     << QStringList{QStringLiteral("RB1234567890123456TH"),
                                                    QStringLiteral("EMS-2569/12/26-ab 9Z"),
                                                    QStringLiteral("R1")}
                                     << QStringLiteral("ไปรษณีย์ด่วนพิเศษ");
        QTest::newRow("water bill slip")
            << 2
            << QStringList{QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QStringLiteral("00000000000000000001"),
                           QStringLiteral("WW-mixed.Case_0042")}
            << QStringLiteral("น้ำประปาส่วนภูมิภาค");
    }
    void everyBarcodeScansInsideItsOwnBox() {
        QFETCH(int, kind);
        QFETCH(QStringList, codes);
        QFETCH(QString, thai);
        const QStringList added = codes + QStringList{thai};
        for (int i = 0; i < added.size(); ++i) {
            if (kind == 1)
                AddPostLine(*MainConnection, 40 + i, 3, 1, 1, added.at(i), 100 + i, 20, 0);
            else
                AddBillLine(*MainConnection, 40 + i, 3, 2, 1, added.at(i), 100 + i);
        }
        SlipRequest r;
        r.kind = kind;
        r.serviceGroup = short(kind);
        r.begin = Day1;
        r.end = Day3;
        r.barcode = true;
        const SlipResult slip = RunSlip(r);
        const QString pdf = m_dir->filePath(QStringLiteral("slip.pdf"));
        QVERIFY(ReportPdf::Write(*slip.report, pdf));
        const QVector<PdfWord> words = PdfWords(pdf);

        const ReportBarcodeItem* first = nullptr;
        QStringList scanned, shownAsText;
        for (int p = 0; p < slip.report->PageCount(); ++p) {
            const ReportPage& page = slip.report->pages.at(p);
            const QImage image = RenderPdfPage(pdf, p + 1, kDpi).convertToFormat(QImage::Format_RGB32);
            QVERIFY(!image.isNull());
            for (const ReportBarcodeItem& b : page.barcodes) {
                if (b.value.isEmpty())
                    continue;
                QVERIFY(b.barcode);
                first = first ? first : &b;
                const QString printed = PrintedIn(words, p + 1, b.box);
                const QImage cut = image.copy(ToPixels(b.box));
                const QStringList read = DecodeBarcodes(cut, true);
                if (!b.barcode->Encoded()) {
                    QVERIFY2(read.isEmpty(), qPrintable(read.join(u',')));
                    QCOMPARE(NormalizeThai(printed), NormalizeThai(b.value));
                    shownAsText << b.value;
                    continue;
                }
                QCOMPARE(printed, b.value);
                QCOMPARE(read, QStringList{QStringLiteral("CODE-128:") + b.value});
                scanned << b.value;

                // The bars' band, scanned across at mid-height up to where the next column
                // starts: ten modules of white on either side of the outermost bars.
                const double module = b.barcode->ModuleTwips();
                QVERIFY(module >= ReportBarcode::MinModuleTwips);
                const QRectF bars =
                    std::accumulate(b.barcode->Bars().begin(), b.barcode->Bars().end(), QRectF(),
                                    [](const QRectF& a, const QRectF& r) { return a.united(r); });
                const int y = qRound((bars.center().y() + b.box.top()) * kDpi / 1440.0);
                const int left = ToPixels(b.box).left();
                const int stop = qRound(NextColumn(page, b.box) * kDpi / 1440.0);
                int firstInk = -1, lastInk = -1;
                for (int x = left; x < stop; ++x)
                    if (Dark(image, x, y)) {
                        firstInk = firstInk < 0 ? x : firstInk;
                        lastInk = x;
                    }
                QVERIFY(firstInk >= 0);
                const double quiet = ReportBarcode::QuietModules * module * kDpi / 1440.0 - 1;
                QVERIFY2(firstInk - left >= quiet && stop - 1 - lastInk >= quiet,
                         qPrintable(QStringLiteral("%1: ink %2..%3 in %4..%5, quiet zone %6 px")
                                        .arg(b.value)
                                        .arg(firstInk)
                                        .arg(lastInk)
                                        .arg(left)
                                        .arg(stop)
                                        .arg(quiet)));
            }
        }
        for (const QString& code : codes)
            QVERIFY2(scanned.contains(code), qPrintable(code + QStringLiteral(" | ") + scanned.join(u',')));
        QCOMPARE(shownAsText, QStringList{thai});

        // The text under the bars is set at the layout's caption size, not shrunk with the bars.
        QVERIFY(first);
        const QFontMetricsF fm(ReportFonts::Resolve(first->captionFont));
        const QRectF under(first->box.topLeft() / 20.0, first->box.size() / 20.0);
        int captions = 0;
        for (const PdfWord& w : words)
            if (w.page == 1 && w.text == first->value && under.contains(w.box.center()) && ++captions)
                QVERIFY2(
                    qAbs(w.box.height() - fm.height() / 20.0) < 0.15 * fm.height() / 20.0,
                    qPrintable(QStringLiteral("%1 pt against %2").arg(w.box.height()).arg(fm.height() / 20)));
        QCOMPARE(captions, 1);
    }
};

QTEST_MAIN(TestSlipBarcodes)
#include "tst_slip_barcodes.moc"
