// bench_slips: the remittance slips as the remittance list's PDF export runs them, next to the
// bare work they are made of, on the five-year database over the month ending on its last day.
//
//   bench_slips --db PATH [--runs N]
//
// Slip time: from the start of the run to the closed PDF file (the postal slip and the
// electricity slip with barcodes, the bank slip). Bare time: the same statement with its bound
// values through the SQLite API, every row stepped and every column read, plus QPainter drawing
// the same texts, lines and bars (the same libzint call) at the same places, page by page, into a
// QPdfWriter. Medians after one warm-up; target 1.5 times the bare time.

#include "BenchDatabase.h"
#include "StatementTiming.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportDocument.h"
#include "platform/system/Clock.h"
#include "platform/ui/MessageBox.h"
#include "remittance/SlipRuns.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

// The bound values written into the statement, so RunBare runs exactly what the slip ran.
QString Expanded(sqlite3* db, const SlipQuery& q) {
    sqlite3_stmt* st = nullptr;
    const QByteArray text = q.sql.toUtf8();
    sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr);
    QList<QByteArray> keep;
    for (int i = 0; i < q.params.size(); ++i) {
        if (q.params[i].typeId() == QMetaType::Int || q.params[i].typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(st, i + 1, q.params[i].toLongLong());
        } else {
            keep << q.params[i].toString().toUtf8();
            sqlite3_bind_text(st, i + 1, keep.last().constData(), int(keep.last().size()), SQLITE_STATIC);
        }
    }
    char* sql = sqlite3_expanded_sql(st);
    const QString out = QString::fromUtf8(sql);
    sqlite3_free(sql);
    sqlite3_finalize(st);
    return out;
}

// The same page contents drawn straight with QPainter: plain text in the boxes, the lines, the
// bars of a fresh libzint encoding.
void DrawBare(const ReportDocument& doc, const QString& path) {
    QPdfWriter pdf(path);
    pdf.setPageSize(doc.setup.paper);
    pdf.setPageMargins(QMarginsF());
    pdf.setResolution(1440);
    QPainter p(&pdf);
    for (int i = 0; i < doc.PageCount(); ++i) {
        if (i > 0)
            pdf.newPage();
        const ReportPage& page = doc.pages[i];
        for (const ReportTextItem& t : page.texts) {
            p.setFont(t.font);
            p.drawText(t.box, int(t.align) | Qt::AlignTop, t.text);
        }
        for (const ReportLineItem& l : page.lines)
            p.drawLine(l.line);
        for (const ReportBarcodeItem& b : page.barcodes) {
            ReportControl c;
            c.kind = ControlKind::Barcode;
            c.width = int(b.box.width());
            c.height = int(b.box.height());
            c.text = b.value;
            c.font = b.captionFont;
            c.showCaption = true;
            if (auto code = ReportBarcode::Place(c, {}))
                code->Paint(p, b.box, b.captionFont);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString dbPath;
    int runs = 3;
    for (int i = 1; i + 1 < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--db"))
            dbPath = QString::fromLocal8Bit(argv[i + 1]);
        else if (a == QLatin1String("--runs"))
            runs = std::max(1, QString::fromLocal8Bit(argv[i + 1]).toInt());
    }
    if (dbPath.isEmpty() || !QFile::exists(dbPath)) {
        std::fprintf(stderr, "bench_slips: --db PATH to an existing database (bench/run.sh makes it)\n");
        return 2;
    }
    MessageBox::SetTestMode(true);
    if (!OpenBenchDatabase(dbPath, "bench_slips"))
        return 1;
    const QDate last = Clock::Today();
    QTemporaryDir dir;

    struct Step {
        const char* name;
        int kind;
        short service;
        bool barcode;
    };
    const Step steps[] = {{"postal slip, barcodes", 1, 1, true},
                          {"electricity slip, barcodes", 3, 3, true},
                          {"bank slip", 6, 7, false}};
    bool allMet = true;
    for (const Step& s : steps) {
        SlipRequest r;
        r.kind = s.kind;
        r.serviceGroup = s.service;
        r.begin = last.addMonths(-1).addDays(1);
        r.end = last;
        r.barcode = s.barcode;
        std::vector<double> slip, bare;
        int rows = 0, pages = 0;
        for (int i = 0; i <= runs; ++i) {
            r.pdfTarget = dir.filePath(QStringLiteral("slip.pdf"));
            QFile::remove(r.pdfTarget);
            QElapsedTimer t;
            t.start();
            const SlipResult result = RunSlip(r);
            const double ms = t.nsecsElapsed() / 1e6;
            rows = result.rowCount;
            pages = result.report->PageCount();

            const SlipQuery q = s.kind == 1   ? PostSlipQuery(r)
                                : s.kind == 6 ? BankSlipQuery(r)
                                              : PublicSlipQuery(r, s.service, false);
            const QString sql = Expanded(MainConnection->Handle(), q);
            QElapsedTimer b;
            b.start();
            RunBare(MainConnection->Handle(), sql);
            DrawBare(*result.report, dir.filePath(QStringLiteral("bare.pdf")));
            const double bms = b.nsecsElapsed() / 1e6;
            if (i > 0) {
                slip.push_back(ms);
                bare.push_back(bms);
            }
        }
        const double sm = Median(slip), bm = Median(bare);
        const bool met = sm <= 1.5 * bm;
        allMet = allMet && met;
        std::printf("%-28s slip %8.1f ms   bare %8.1f ms   ratio %5.2f   rows %6d   pages %4d   %s\n", s.name,
                    sm, bm, bm > 0 ? sm / bm : 0.0, rows, pages, met ? "target met" : "MISSED");
    }
    for (const auto& rec : MessageBox::Records())
        std::printf("problem: message box \"%s\": %s\n", qPrintable(rec.title), qPrintable(rec.text));
    return allMet ? 0 : 1;
}
