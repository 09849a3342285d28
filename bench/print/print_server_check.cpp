// print_server_check: one receipt through the program's own printer path to whatever printer the
// machine's print server offers as its default, next to the picture the preview draws of it.
// bench/print-server.sh runs it against a cups-pdf queue of its own cupsd and compares.
//
//   print_server_check print --paper N --preview FILE.png [--dpi D]
//       Runs the receipt of paper setting N (0..4) over a transaction with a four-line Thai
//       address, draws its first page as the preview does (white paper, the document's own
//       painting) at D dpi (144 by default: the viewer at 150 %) into FILE.png, then sends it
//       with ReportPrinter::Print, no dialog, no test seam. Prints one line:
//         printer=NAME result=Printed|Cancelled|NoPrinter|Failed paper=WxH pages=N
//       (the paper in PostScript points); exits 0 when the job was handed to the printer.
//   print_server_check compare EXPECTED.png ARRIVED.png
//       Compares two renders of one page: both to grey, softened over 3 x 3 pixels, then the
//       share of pixels of either that nothing in the other within one pixel matches, and the
//       ink of each. Prints the figures; exits 0 when under 0.05 % of the pixels are unmatched
//       and the inks agree within 0.7..1.6 (the server draws its glyphs without smoothing:
//       heavier). A shift of one point leaves some 0.2 % unmatched.

#include "platform/db/Recordset.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPrinter.h"
#include "platform/ui/MessageBox.h"
#include "receipts/ReceiptLayout.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char* ResultName(ReportPrinter::Result r) {
    switch (r) {
    case ReportPrinter::Result::Printed:
        return "Printed";
    case ReportPrinter::Result::Cancelled:
        return "Cancelled";
    case ReportPrinter::Result::NoPrinter:
        return "NoPrinter";
    case ReportPrinter::Result::Failed:
        return "Failed";
    }
    return "?";
}

// A sale as the counter saves it: a registered letter to a four-line Thai address, a water bill
// with its owner, goods; the receipt query's columns.
Recordset Sale() {
    const QStringList fields{
        QStringLiteral("PaymentID"),   QStringLiteral("CustomerName"), QStringLiteral("ServiceFK"),
        QStringLiteral("Description"), QStringLiteral("TotalAmount"),  QStringLiteral("FeeCome"),
        QStringLiteral("FeeCharge"),   QStringLiteral("TotalCome"),    QStringLiteral("AddressTo")};
    const QString id = QStringLiteral("RC-2569122600042");
    const QString customer = QStringLiteral("นางสาวพิมพ์ชนก ศรีสุวรรณ์");
    const QString address = QStringLiteral("นายสมศักดิ์ ตั้งมั่นคง\r\n99/123 หมู่ 4 ซอยพหลโยธิน 48\r\n"
                                           "แขวงอนุสาวรีย์ เขตบางเขน\r\nกรุงเทพมหานคร 10220");
    return Recordset(
        fields,
        {{id, customer, 1, QStringLiteral("ลงทะเบียน 20 กรัม"), 23.0, 3.0, 2.0, 20.0, address},
         {id, customer, 2, QStringLiteral("ค่าน้ำประปา การประปานครหลวง"), 1515.0, QVariant(), 15.0, QVariant(),
          QStringLiteral("นายเจ้าของ บ้านเลขที่")},
         {id, customer, 4, QStringLiteral("สมุดบันทึก"), 120.0, QVariant(), 30.0, QVariant(), QVariant()}});
}

int Print(int paper, const QString& previewPath, int dpi) {
    const ShopStrings shop{QStringLiteral("ร้านรับชำระค่าบริการและไปรษณีย์อนุญาต"), QStringLiteral("12/3 ถนนสุขุมวิท"),
                           QStringLiteral("อ.เมือง  จ.เชียงใหม่  50000"),
                           QStringLiteral("โทร. 053111222/แฟกซ์. ")};
    auto layout = ReceiptLayout::Create(paper, shop, Currency::FromInt(2000),
                                        QDateTime(QDate(2026, 12, 26), QTime(9, 5, 3)));
    if (!layout) {
        std::fprintf(stderr, "print_server_check: no paper %d\n", paper);
        return 2;
    }
    layout->SetRecordset(Sale());
    const ReportDocument doc = layout->Run();

    const QSizeF twips = doc.PaperTwips();
    const double scale = dpi / 1440.0;
    QImage preview(qCeil(twips.width() * scale), qCeil(twips.height() * scale), QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
        QPainter p(&preview);
        p.scale(scale, scale);
        doc.PaintPage(p, 0);
    }
    if (!preview.save(previewPath)) {
        std::fprintf(stderr, "print_server_check: cannot write %s\n", qPrintable(previewPath));
        return 2;
    }

    QString printer;
    const ReportPrinter::Result result = ReportPrinter::Print(doc, false, nullptr, &printer);
    std::printf("printer=%s result=%s paper=%.2fx%.2f pages=%d\n", qPrintable(printer), ResultName(result),
                twips.width() / 20.0, twips.height() / 20.0, doc.PageCount());
    return result == ReportPrinter::Result::Printed ? 0 : 1;
}

// Grey levels softened over 3 x 3 pixels.
std::vector<int> Soft(const QImage& image) {
    const QImage g = image.convertToFormat(QImage::Format_Grayscale8);
    const int w = g.width(), h = g.height();
    std::vector<int> out(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h)
                        continue;
                    sum += g.constScanLine(yy)[xx];
                    ++n;
                }
            out[size_t(y) * w + x] = sum / n;
        }
    return out;
}

// The share of pixels of a that no pixel of b within one pixel comes near (by more than a
// third of black): edges the two rasterisers put half a pixel apart count for nothing.
double Unmatched(const std::vector<int>& a, const std::vector<int>& b, int w, int h) {
    size_t unmatched = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = a[size_t(y) * w + x];
            int best = 255;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < w && yy < h)
                        best = std::min(best, std::abs(v - b[size_t(yy) * w + xx]));
                }
            unmatched += best > 85;
        }
    return 100.0 * double(unmatched) / (double(w) * h);
}

int Compare(const QString& expectedPath, const QString& arrivedPath) {
    const QImage expected(expectedPath);
    QImage arrived(arrivedPath);
    if (expected.isNull() || arrived.isNull()) {
        std::fprintf(stderr, "print_server_check: cannot read the two pictures\n");
        return 2;
    }
    std::printf("sizes: preview %dx%d, arrived %dx%d px\n", expected.width(), expected.height(),
                arrived.width(), arrived.height());
    // The print server rounds the paper to whole points: a pixel or two; more is another paper.
    if (qAbs(expected.width() - arrived.width()) > 3 || qAbs(expected.height() - arrived.height()) > 3) {
        std::printf("different paper sizes\n");
        return 1;
    }
    const int w = qMin(expected.width(), arrived.width()), h = qMin(expected.height(), arrived.height());
    const std::vector<int> a = Soft(expected.copy(0, 0, w, h)), b = Soft(arrived.copy(0, 0, w, h));
    const double share = qMax(Unmatched(a, b, w, h), Unmatched(b, a, w, h));
    size_t inkA = 0, inkB = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        inkA += a[i] < 128;
        inkB += b[i] < 128;
    }
    const double inkRatio = inkA > 0 ? double(inkB) / double(inkA) : 0;
    std::printf("pixels unmatched within 1 px: %.3f %% (limit 0.05 %%); ink arrived/preview %.3f "
                "(limit 0.7..1.6: the server's glyphs come without smoothing)\n",
                share, inkRatio);
    return share < 0.05 && inkRatio > 0.7 && inkRatio < 1.6 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MessageBox::SetTestMode(true); // an error box would wait for a click nobody gives
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("compare"))
        return Compare(args[2], args[3]);
    if (args.size() >= 2 && args[1] == QLatin1String("print")) {
        int paper = -1, dpi = 144;
        QString preview;
        for (qsizetype i = 2; i + 1 < args.size(); i += 2) {
            if (args[i] == QLatin1String("--paper"))
                paper = args[i + 1].toInt();
            else if (args[i] == QLatin1String("--preview"))
                preview = args[i + 1];
            else if (args[i] == QLatin1String("--dpi"))
                dpi = args[i + 1].toInt();
        }
        if (paper >= 0 && !preview.isEmpty() && dpi > 0)
            return Print(paper, preview, dpi);
    }
    std::fprintf(stderr, "usage: print_server_check print --paper N --preview FILE.png [--dpi D]\n"
                         "       print_server_check compare EXPECTED.png ARRIVED.png\n");
    return 2;
}
