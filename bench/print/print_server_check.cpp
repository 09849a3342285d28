// print_server_check: one receipt, envelope or remittance slip through the program's own printer
// path to whatever printer the machine's print server offers as its default, next to the picture
// the preview draws of it. bench/print-server.sh runs it against a cups-pdf queue of its own
// cupsd and compares.
//
//   print_server_check print --paper N|envelope|slip --preview FILE.png [--dpi D]
//       Runs the receipt of paper setting N (0..4) over a transaction with a four-line Thai
//       address, the #10 envelope (landscape) of a postal row with a four-line addressee and its
//       sender, or the postal remittance slip (A4) of two items; draws its first page as the
//       preview does (white paper, the document's own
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
#include "receipts/arEnvelopStandard.h"
#include "remittance/arJobDaily.h"
#include "shell/common/PostalRows.h"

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

ReportDocument Receipt(int paper) {
    const ShopStrings shop{QStringLiteral("ร้านรับชำระค่าบริการและไปรษณีย์อนุญาต"), QStringLiteral("12/3 ถนนสุขุมวิท"),
                           QStringLiteral("อ.เมือง  จ.เชียงใหม่  50000"),
                           QStringLiteral("โทร. 053111222/แฟกซ์. ")};
    auto layout = ReceiptLayout::Create(paper, shop, Currency::FromInt(2000),
                                        QDateTime(QDate(2026, 12, 26), QTime(9, 5, 3)));
    if (!layout)
        return {};
    layout->SetRecordset(Sale());
    return layout->Run();
}

// The counter's postal lines, held in a list.
class PostalList : public PostalRows {
public:
    QList<QStringList> rows;
    int RowCount() const override { return int(rows.size()); }
    QStringList Row(int row) const override { return rows.value(row - 1); }
    void AppendRow(const QStringList& columns) override { rows << columns; }
    void RewriteRow(int row, const QStringList& columns) override { rows[row - 1] = columns; }
    void CalFee() override {}
};

// One postal line: a four-line addressee and the shop as the sender.
ReportDocument Envelope() {
    QStringList line(PostalRows::ColumnCount);
    line[arEnvelopStandard::AddresseeColumn - 1] = QStringLiteral(
        "นายสมศักดิ์ ตั้งมั่นคง\r\n99/123 หมู่ 4 ซอยพหลโยธิน 48\r\nแขวงอนุสาวรีย์ เขตบางเขน\r\nกรุงเทพมหานคร 10220");
    line[arEnvelopStandard::SenderColumn - 1] =
        QStringLiteral("ร้านรับชำระค่าบริการและไปรษณีย์อนุญาต\r\n12/3 ถนนสุขุมวิท\r\nอ.เมือง จ.เชียงใหม่ 50000");
    PostalList lines;
    lines.AppendRow(line);
    arEnvelopStandard layout(&lines);
    return layout.Run();
}

// The postal slip of two items, with their barcodes.
ReportDocument Slip() {
    const QStringList fields{QStringLiteral("PostID"),       QStringLiteral("PostSpecialName"),
                             QStringLiteral("DatePayment"),  QStringLiteral("TotalCome"),
                             QStringLiteral("FeeCome"),      QStringLiteral("CheckWeight"),
                             QStringLiteral("PostGroupName")};
    const QString group = QStringLiteral("จดหมายในประเทศ");
    SlipRequest request;
    request.begin = QDate(2026, 12, 21);
    request.end = QDate(2026, 12, 26);
    request.printGroupIndex = 1;
    request.printGroupText = group;
    arJobDailyPost layout(request);
    layout.SetRecordset(
        Recordset(fields, {{QStringLiteral("EE123456789TH"), QStringLiteral("จดหมายลงทะเบียน"),
                            QStringLiteral("2026-12-26"), 250.0, 32.0, 1, group},
                           {QStringLiteral("EX987654321TH"), QStringLiteral("พัสดุไปรษณีย์ในประเทศ"),
                            QStringLiteral("2026-12-26"), 1250.0, 65.0, 1, group}}));
    return layout.Run();
}

int Print(const QString& paper, const QString& previewPath, int dpi) {
    bool receipt = false;
    const int size = paper.toInt(&receipt);
    const ReportDocument doc = paper == QLatin1String("envelope") ? Envelope()
                               : paper == QLatin1String("slip")   ? Slip()
                               : receipt                          ? Receipt(size)
                                                                  : ReportDocument{};
    if (doc.PageCount() == 0) {
        std::fprintf(stderr, "print_server_check: no paper %s\n", qPrintable(paper));
        return 2;
    }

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
        int dpi = 144;
        QString paper, preview;
        for (qsizetype i = 2; i + 1 < args.size(); i += 2) {
            if (args[i] == QLatin1String("--paper"))
                paper = args[i + 1];
            else if (args[i] == QLatin1String("--preview"))
                preview = args[i + 1];
            else if (args[i] == QLatin1String("--dpi"))
                dpi = args[i + 1].toInt();
        }
        if (!paper.isEmpty() && !preview.isEmpty() && dpi > 0)
            return Print(paper, preview, dpi);
    }
    std::fprintf(stderr,
                 "usage: print_server_check print --paper N|envelope|slip --preview FILE.png [--dpi D]\n"
                 "       print_server_check compare EXPECTED.png ARRIVED.png\n");
    return 2;
}
