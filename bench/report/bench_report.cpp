// bench_report: how long a receipt takes from its query to a closed PDF file, and how the report
// engine paginates a long list into PDF next to bare QPainter drawing the same texts.
//
//   bench_report [--db PATH] [--runs N]
//
// receipt: the receipt query of a typical transaction of the database (the latest one with the
// most kinds of lines), its layout run and the PDF written and closed; the first run of the
// process, then the median of N more (20 by default). Target: each within 100 ms.
// list: an A4 layout with a page header, a group break every 40 rows, five text columns and
// "page n of m" in the footer, over 2,000 generated rows, run and written to PDF; beside it bare
// QPainter drawing the same texts at the same places into a QPdfWriter. Target: ratio 1.5 or less.

#include "platform/db/Connection.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPdf.h"
#include "platform/ui/MessageBox.h"
#include "receipts/ReceiptLayout.h"
#include "receipts/frmPrintSlip.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Takes the vector by value, so sorting leaves the caller's run order alone. An odd count gives
// the middle value and an even count the mean of the middle two: 20 runs average v[9] and v[10], 5
// runs give v[2]. An empty vector gives 0 before any element is read.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.empty() ? 0 : v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Divides nanoseconds as a double so that fractions of a millisecond survive; whole milliseconds
// would be too coarse for the two decimals printed.
double Ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

const ReportFont kCell{QStringLiteral("Tahoma"), 9};

// A layout that makes its own rows from a counter instead of a recordset, so the list timing holds
// no database work. The counter starts at 0 and nothing here sets it back, so each run needs a new
// object.
class ListLayout : public ReportLayout {
public:
    explicit ListLayout(int rows) : m_rows(rows) {
        PageSetup().paper = QPageSize(QPageSize::A4);
        PageSetup().leftMargin = PageSetup().rightMargin = 300;
        PageSetup().topMargin = PageSetup().bottomMargin = 300;
        // Body and side margins must fit the paper: 300 + 11190 + 300 = 11790, against about 11906
        // for A4's 210 mm at the 1440 units per inch that BarePdf draws with.
        PageSetup().bodyWidth = 11190;
        PageHeader().height = 840;
        PageHeader().AddLabel(QStringLiteral("lblHeader"), 135, 270, 10935, 300,
                              {QStringLiteral("Tahoma"), 11.5, true}, Qt::AlignHCenter,
                              QStringLiteral("ใบนำส่งงานชำระค่าบริการ"));
        GroupHeader().height = 400;
        GroupHeader().AddLabel(QStringLiteral("lblGroup"), 135, 30, 8925, 345,
                               {QStringLiteral("Tahoma"), 10, true});
        Detail().height = 345;
        // Left edges and widths pair up by index, and no column may run into the next: 135 + 2655
        // = 2790 stays short of 2850, and 8310 + 1320 ends exactly at 9630. The last column ends
        // at 11040, inside the body width.
        const int lefts[] = {135, 2850, 6000, 8310, 9630};
        const int widths[] = {2655, 3100, 2280, 1320, 1410};
        // The names built here, txtCol0 to txtCol4, are the ones DetailFormat looks up, so a
        // change to the count or the prefix has to be made in both places.
        for (int c = 0; c < 5; ++c)
            Detail().AddTextBox(QStringLiteral("txtCol%1").arg(c), lefts[c], 20, widths[c], 285, kCell,
                                c >= 3 ? Qt::AlignRight : Qt::AlignLeft);
        GroupFooter().height = 400;
        GroupFooter().AddLine(QStringLiteral("LineFooter"), 135, 15, 11070, 15, LineStyle::Solid,
                              LineWeight::Thick);
        GroupFooter().AddTextBox(QStringLiteral("txtSum"), 135, 45, 2640, 345, kCell);
        PageFooter().height = 855;
        PageFooter().AddLabel(QStringLiteral("lblPage"), 120, 195, 495, 285, kCell, Qt::AlignLeft,
                              QStringLiteral("หน้าที่: "));
        PageFooter().AddPageNumber(QStringLiteral("txtPageNo"), 720, 195, 825, 285, kCell, Qt::AlignHCenter);
        PageFooter().AddPageCount(QStringLiteral("txtPageCount"), 2670, 195, 945, 285, kCell,
                                  Qt::AlignHCenter);
    }

protected:
    void FetchData(bool& eof) override {
        // The counter goes up before the test, so rows count from 1: with 2,000 rows the 2,001st
        // call reports the end, and the group value is then left as it was.
        eof = ++m_row > m_rows;
        if (!eof)
            SetGroupValue((m_row - 1) / 40);
    }
    void GroupHeaderFormat() override {
        // Uses the same divisor as FetchData, plus one for a number that starts at 1: row 41 opens
        // group 2.
        Ctl(QStringLiteral("lblGroup")).text =
            QStringLiteral("การประปานครหลวง สาขา %1").arg((m_row - 1) / 40 + 1);
    }
    void DetailFormat() override {
        // The texts are computed from the row number, so every run lays out identical content. Row
        // 1 gives W-100001 and 101.00; the amount wraps after row 899 (999.00) to 100.00 at row
        // 900.
        Ctl(QStringLiteral("txtCol0")).text = QStringLiteral("W-%1").arg(100000 + m_row);
        Ctl(QStringLiteral("txtCol1")).text = QStringLiteral("นายสมชาย ใจดี (08%1)").arg(10000000 + m_row);
        Ctl(QStringLiteral("txtCol2")).text = QStringLiteral("ถนนสุขุมวิท ซอย %1").arg(m_row % 100);
        Ctl(QStringLiteral("txtCol3")).text = QStringLiteral("26/12/69");
        Ctl(QStringLiteral("txtCol4")).text = QStringLiteral("%1.00").arg(100 + m_row % 900);
    }
    void GroupFooterFormat() override {
        // The fixed 40 holds only while the row count is a multiple of 40, as 2,000 is.
        Ctl(QStringLiteral("txtSum")).text = QStringLiteral("รวมจำนวน: 40 รายการ.");
    }

private:
    int m_rows;
    int m_row = 0;
};

// The same pages drawn by hand: every text at its place with QPainter::drawText, every line.
bool BarePdf(const ReportDocument& doc, const QString& path) {
    QPdfWriter writer(path);
    // At 1440 dots per inch one layout unit is one device unit, and with zero margins positions
    // count from the paper's corner, so the document's coordinates need no scaling.
    writer.setResolution(1440);
    writer.setPageLayout(QPageLayout(doc.setup.paper, doc.setup.orientation, QMarginsF()));
    QPainter p;
    if (!p.begin(&writer))
        return false;
    for (int i = 0; i < doc.PageCount(); ++i) {
        // Starting the painter already opens page one; a new page before it would leave a blank
        // sheet in front.
        if (i > 0)
            writer.newPage();
        for (const ReportLineItem& l : doc.pages[i].lines) {
            // Pen widths are in the same units, 20 to a point: 45 is 2.25 points and 15 is 0.75.
            p.setPen(QPen(Qt::black, l.weight == LineWeight::Thick ? 45 : 15));
            p.drawLine(l.line);
        }
        for (const ReportTextItem& t : doc.pages[i].texts) {
            p.setFont(t.font);
            p.drawText(t.box, int(t.align) | Qt::AlignTop | Qt::TextSingleLine, t.text);
        }
    }
    return p.end();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString source = qEnvironmentVariable("VELMORA_SOURCE_DIR", QStringLiteral(".")) +
                     QStringLiteral("/bench/data/Velmora.mdb");
    int runs = 20;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        // An option that comes last without its value fails the bounds test and falls through to
        // the usage message and exit code 2.
        if (i + 1 < args.size() && args[i] == QLatin1String("--db"))
            source = args[++i];
        else if (i + 1 < args.size() && args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[++i].toInt());
        else {
            std::fprintf(stderr, "usage: bench_report [--db PATH] [--runs N]\n");
            return 2;
        }
    }
    MessageBox::SetTestMode(true);
    QTemporaryDir dir;
    bool met = true;
    try {
        MainConnection = std::make_unique<Connection>();
        MainConnection->Open(source);
        Connection& db = *MainConnection;
        const qint64 payment =
            db.Scalar(QStringLiteral("SELECT PaymentPK FROM tbl_SV_PaymentDetail GROUP BY PaymentPK "
                                     "ORDER BY count(DISTINCT ServiceFK) DESC, PaymentPK DESC LIMIT 1"))
                .toLongLong();
        const ShopStrings shop{QStringLiteral("ร้านรับชำระค่าบริการและไปรษณีย์อนุญาต"),
                               QStringLiteral("12/3 ถนนสุขุมวิท"), QStringLiteral("อ.เมือง  จ.เชียงใหม่  50000"),
                               QStringLiteral("โทร. 053111222/แฟกซ์. ")};
        const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
        int lines = 0;
        // One complete receipt per call. The elapsed time is read before the locals are destroyed,
        // so freeing the rows, layout and document isn't counted.
        auto receipt = [&] {
            QElapsedTimer t;
            t.start();
            const Recordset rows = db.Query(frmPrintSlip::ReceiptQuery(), {payment});
            auto layout =
                ReceiptLayout::Create(2, shop, Currency::FromInt(5000), QDateTime::currentDateTime());
            layout->SetRecordset(rows);
            const ReportDocument doc = layout->Run();
            if (!ReportPdf::Write(doc, pdf))
                std::fprintf(stderr, "bench_report: the receipt PDF was not written\n");
            lines = rows.RecordCount();
            return Ms(t);
        };
        // Has to stay ahead of the loop: this call bears the process's one-time costs, and it is
        // judged separately instead of being dropped as a warm-up.
        const double first = receipt();
        std::vector<double> more;
        for (int i = 0; i < runs; ++i)
            more.push_back(receipt());
        const double median = Median(more);
        std::printf("database %s, transaction %lld with %d lines, %d runs after the first (median)\n",
                    qPrintable(source), payment, lines, runs);
        std::printf("%-24s engine %8.2f ms   target 100 ms\n", "receipt, first", first);
        std::printf("%-24s engine %8.2f ms   target 100 ms\n", "receipt, median", median);
        // Both figures must pass: a first run of 120 ms misses the target even if the median is 8
        // ms.
        met = met && first <= 100 && median <= 100;
    } catch (const DbError& e) {
        // A database error ends the program here, before the list is timed.
        std::fprintf(stderr, "bench_report: %d %s\n", e.Number, qPrintable(e.Description));
        return 1;
    }

    std::vector<double> engineMs, bareMs;
    int pages = 0;
    // Six passes, of which pass 0 is discarded, leaving five for the median.
    for (int run = 0; run <= 5; ++run) {
        QElapsedTimer t;
        t.start();
        // Building the layout is part of the engine's time.
        ListLayout layout(2000);
        const ReportDocument doc = layout.Run();
        ReportPdf::Write(doc, dir.filePath(QStringLiteral("list.pdf")));
        const double engine = Ms(t);
        // The engine's time is already saved, so one timer serves both. The bare drawing has to
        // come second because it draws the document the engine just produced.
        t.restart();
        BarePdf(doc, dir.filePath(QStringLiteral("bare.pdf")));
        const double bare = Ms(t);
        pages = doc.PageCount();
        if (run > 0) { // after one warm-up
            engineMs.push_back(engine);
            bareMs.push_back(bare);
        }
    }
    const double engine = Median(engineMs), bare = Median(bareMs);
    // The test avoids a division by zero. For example, 300 ms against 200 ms bare is a ratio of
    // 1.5, which still meets the target.
    const double ratio = bare > 0 ? engine / bare : 0;
    std::printf("%-24s engine %8.2f ms   bare %8.2f ms   ratio %5.2f   pages %d   target ratio 1.5\n",
                "list, 2,000 rows", engine, bare, ratio, pages);
    met = met && ratio <= 1.5;
    std::printf("targets: %s\n", met ? "all met" : "NOT all met");
    return met ? 0 : 1;
}
