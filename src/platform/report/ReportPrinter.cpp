/*
 * Sends a report to a printer on its layout's own paper and paints the pages scaled from twips to
 * device units. Print picks a printer, has TakePaper set a size found by ChoosePaper, may run the
 * dialog and set the paper again, then hands over to PaintPages. In test mode PrintScripted takes
 * the same two steps on a PDF file, driven by printers, answers and jobs held at file level.
 * SetTestMode empties those lists, so it has to be called before printers and answers are added.
 */
#include "platform/report/ReportPrinter.h"

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPageSetup.h"

#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QQueue>
#include <QTemporaryDir>
#include <memory>

namespace {
// AddTestPrinter fills this by position, so the order of the fields must match its braces.
struct TestPrinter {
    QString name;
    bool isDefault;
    bool refuses;
    QList<QPageSize> sizes;
    bool customSizes;
};
bool g_testMode = false;
QList<TestPrinter> g_printers;
QQueue<bool> g_answers;
QList<ReportPrinter::Job> g_jobs;
// Made by the first scripted job that gets that far and kept until the program ends, when the
// directory and its PDFs are removed; SetTestMode does not reset it.
std::unique_ptr<QTemporaryDir> g_jobDir;

// A driver's sizes are whole points, a layout's paper is millimetres or inches: half a point
// apart is the same paper; another paper is centimetres off.
constexpr double kSamePaperPoints = 1.0;

// Both sides must agree within the tolerance, in points. A4 in millimetres comes to 595.28 by
// 841.89, so a driver's 595 by 842 matches it.
bool SameSize(const QSizeF& a, const QSizeF& b) {
    return qAbs(a.width() - b.width()) <= kSamePaperPoints &&
           qAbs(a.height() - b.height()) <= kSamePaperPoints;
}

// The layout's paper as it is drawn, as a portrait page: a landscape one turned.
QPageSize AsDrawn(const ReportPageSetup& setup) {
    if (setup.orientation == QPageLayout::Portrait)
        return setup.paper;
    // PaperTwips has already swapped the sides, so the page built here must go out as portrait;
    // asking for landscape as well would turn it twice.
    const QSizeF twips = setup.PaperTwips();
    return QPageSize(QSizeF(twips.width() / 1440.0, twips.height() / 1440.0), QPageSize::Inch, QString(),
                     QPageSize::ExactMatch);
}

// Sets the printer to the document's paper; false when it will not take it. The paper is read
// back from the printer: a printer that keeps its own has refused.
bool TakePaper(QPrinter& printer, const ReportDocument& doc, const QList<QPageSize>& listed,
               bool customSizes) {
    QPageSize size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    if (!ReportPrinter::ChoosePaper(doc.setup, listed, customSizes, &size, &orientation))
        return false;
    printer.setFullPage(true);
    printer.setPageOrientation(orientation);
    printer.setPageSize(size);
    // Handed over, not needed: in full-page mode the pages are drawn from the paper's corner.
    printer.setPageMargins(QMarginsF(doc.setup.leftMargin / 20.0, doc.setup.topMargin / 20.0,
                                     doc.setup.rightMargin / 20.0, doc.setup.bottomMargin / 20.0),
                           QPageLayout::Point);
    // The full rectangle includes the orientation: a listed 297 by 684 set to landscape reads back
    // as 684 by 297, which is the size a landscape #10 envelope is drawn in.
    return SameSize(printer.pageLayout().fullRect(QPageLayout::Point).size(), doc.PaperTwips() / 20.0);
}

// What the printer's driver lists: a PDF file takes any size.
void DriverPapers(const QPrinter& printer, QList<QPageSize>* listed, bool* customSizes) {
    // An empty list with custom sizes allowed stands for any size. It stays so for file output and
    // for a printer Qt has no information on; there the read-back in TakePaper decides.
    listed->clear();
    *customSizes = true;
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return;
    const QPrinterInfo info(printer);
    if (info.isNull())
        return;
    *listed = info.supportedPageSizes();
    *customSizes = info.supportsCustomPageSizes();
}

ReportPrinter::Result PaintPages(QPrinter& printer, const ReportDocument& doc) {
    int from = 1;
    int to = doc.PageCount();
    // Page numbers here start at 1, and a first page of 0 means no range was set. A range of 2 to
    // 9 on a five-page report is cut to 2 to 5.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = qMax(1, printer.fromPage());
        to = qMin(to, printer.toPage());
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return ReportPrinter::Result::Failed;
    // At 1200 dots per inch the factor is 0.8333, so 1440 twips cover 1200 device units, one inch.
    const double scale = printer.resolution() / 1440.0;
    for (int i = from; i <= to; ++i) {
        if (i > from && !printer.newPage())
            break;
        // Saved and restored around each page, as the scale would otherwise multiply from one page
        // to the next.
        painter.save();
        painter.scale(scale, scale);
        doc.PaintPage(painter, i - 1);
        painter.restore();
    }
    painter.end();
    // Asked after the painter has ended, so that an error met while finishing the job counts too.
    return printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted
               ? ReportPrinter::Result::Failed
               : ReportPrinter::Result::Printed;
}

ReportPrinter::Result PrintScripted(const ReportDocument& doc, bool withDialog, QWidget* parent,
                                    QString* printerName) {
    if (g_printers.isEmpty())
        return ReportPrinter::Result::NoPrinter;
    // The first printer added stands in when none is marked default; when several are, the last
    // one marked wins.
    TestPrinter chosen = g_printers.constFirst();
    for (const TestPrinter& p : g_printers)
        if (p.isDefault)
            chosen = p;
    if (printerName)
        *printerName = chosen.name;
    // A job without a dialog leaves the queued answers alone. The answer is taken before the
    // refusal check below, so a job sent to a refusing printer still uses one up.
    if (withDialog && !g_answers.isEmpty() && !g_answers.dequeue())
        return ReportPrinter::Result::Cancelled;
    if (chosen.refuses)
        return ReportPrinter::Result::Failed;
    if (!g_jobDir)
        g_jobDir = std::make_unique<QTemporaryDir>();
    // Numbered by the jobs recorded so far: after ClearJobs the next file is job-1.pdf again and
    // replaces the earlier one, so read a PDF before clearing.
    const QString path = QDir(g_jobDir->path()).filePath(QStringLiteral("job-%1.pdf").arg(g_jobs.size() + 1));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setFromTo(1, doc.PageCount());
    if (!TakePaper(printer, doc, chosen.sizes, chosen.customSizes))
        return ReportPrinter::Result::PaperRefused;
    if (withDialog) {
        // Qt's own dialog on the job's file, accepted as it opens: what its OK does to the
        // printer, tests meet too.
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, doc.PageCount());
        dialog.show();
        dialog.accept();
        // Never a real printer from a test.
        if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName() != path)
            return ReportPrinter::Result::Failed;
        if (!TakePaper(printer, doc, chosen.sizes, chosen.customSizes))
            return ReportPrinter::Result::PaperRefused;
    }
    const ReportPrinter::Result result = PaintPages(printer, doc);
    if (result != ReportPrinter::Result::Printed)
        return result;
    ReportPrinter::Job job;
    job.printer = chosen.name;
    job.withDialog = withDialog;
    // Read back from the printer, so a test sees what was really set: with no listed sizes, a
    // landscape #10 envelope shows here as 9.5 by 4.125 inches in portrait.
    job.pageSize = printer.pageLayout().pageSize();
    job.orientation = printer.pageLayout().orientation();
    job.paperTwips = doc.PaperTwips();
    // The whole report's page count, not a count of pages painted.
    job.pages = doc.PageCount();
    job.pdfPath = path;
    g_jobs.append(job);
    return result;
}
} // namespace

bool ReportPrinter::ChoosePaper(const ReportPageSetup& setup, const QList<QPageSize>& listed,
                                bool customSizes, QPageSize* size, QPageLayout::Orientation* orientation) {
    // Tries in order a listed size as drawn, a custom size, then a listed size turned. A landscape
    // #10 envelope is drawn 684 by 297 points; a driver listing just 297 by 684 gets a custom page
    // if it takes one, else its own size in landscape. On false the size is left untouched, though
    // the orientation has been set to portrait.
    const QSizeF drawn = setup.PaperTwips() / 20.0;
    *orientation = QPageLayout::Portrait;
    for (const QPageSize& s : listed)
        if (SameSize(s.size(QPageSize::Point), drawn)) {
            *size = s;
            return true;
        }
    // An empty list means any size, even when customSizes is false.
    if (listed.isEmpty() || customSizes) {
        *size = AsDrawn(setup);
        return true;
    }
    for (const QPageSize& s : listed)
        if (SameSize(s.size(QPageSize::Point), drawn.transposed())) {
            *size = s;
            *orientation = QPageLayout::Landscape;
            return true;
        }
    return false;
}

ReportPrinter::Result ReportPrinter::Print(const ReportDocument& doc, bool withDialog, QWidget* parent,
                                           QString* printerName) {
    if (g_testMode)
        return PrintScripted(doc, withDialog, parent, printerName);

    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (all.isEmpty())
            return Result::NoPrinter;
        // With no default printer set, the first one available is used.
        info = all.constFirst();
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFromTo(1, doc.PageCount());
    // Filled in before the dialog, so a cancelled or refused job still names the printer tried.
    if (printerName)
        *printerName = printer.printerName();
    QList<QPageSize> listed;
    bool customSizes = true;
    DriverPapers(printer, &listed, &customSizes);
    // Set before the dialog, so that it opens on the layout's paper, and again after it.
    const bool took = TakePaper(printer, doc, listed, customSizes);
    if (withDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, doc.PageCount());
        if (dialog.exec() != QDialog::Accepted)
            return Result::Cancelled;
        if (printerName)
            *printerName = printer.printerName();
        // The dialog may have switched to another printer, whose sizes differ from those listed
        // before.
        DriverPapers(printer, &listed, &customSizes);
        if (!TakePaper(printer, doc, listed, customSizes))
            return Result::PaperRefused;
    } else if (!took) {
        // A refusal before the dialog is final just for a job without one; with a dialog, the user
        // may still pick a printer that takes the paper.
        return Result::PaperRefused;
    }
    return PaintPages(printer, doc);
}

void ReportPrinter::SetTestMode(bool on) {
    g_testMode = on;
    g_printers.clear();
    g_answers.clear();
    g_jobs.clear();
    // The print dialog lists the print server's printers: in tests there is none to list.
    if (on)
        qputenv("CUPS_SERVER", QByteArrayLiteral("/nonexistent/velmora-test-cups.sock"));
}

bool ReportPrinter::TestMode() {
    return g_testMode;
}

void ReportPrinter::AddTestPrinter(const QString& name, bool isDefault, bool refuses,
                                   const QList<QPageSize>& sizes, bool customSizes) {
    g_printers.append({name, isDefault, refuses, sizes, customSizes});
}

void ReportPrinter::SetNextDialogAnswer(bool accept) {
    g_answers.enqueue(accept);
}

const QList<ReportPrinter::Job>& ReportPrinter::Jobs() {
    // A reference to the live list: later jobs and ClearJobs change what the caller sees.
    return g_jobs;
}

void ReportPrinter::ClearJobs() {
    // Scripted printers and queued answers stay, unlike with SetTestMode.
    g_jobs.clear();
}
