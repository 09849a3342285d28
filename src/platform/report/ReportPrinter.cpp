#include "platform/report/ReportPrinter.h"

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"

#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QQueue>
#include <QTemporaryDir>
#include <memory>

namespace {
struct TestPrinter {
    QString name;
    bool isDefault;
    bool refuses;
};
bool g_testMode = false;
QList<TestPrinter> g_printers;
QQueue<bool> g_answers;
QList<ReportPrinter::Job> g_jobs;
std::unique_ptr<QTemporaryDir> g_jobDir;

ReportPrinter::Result PrintScripted(const ReportDocument& doc, bool withDialog, QString* printerName) {
    if (g_printers.isEmpty())
        return ReportPrinter::Result::NoPrinter;
    TestPrinter chosen = g_printers.constFirst();
    for (const TestPrinter& p : g_printers)
        if (p.isDefault)
            chosen = p;
    if (printerName)
        *printerName = chosen.name;
    if (withDialog && !g_answers.isEmpty() && !g_answers.dequeue())
        return ReportPrinter::Result::Cancelled;
    if (chosen.refuses)
        return ReportPrinter::Result::Failed;
    if (!g_jobDir)
        g_jobDir = std::make_unique<QTemporaryDir>();
    ReportPrinter::Job job;
    job.printer = chosen.name;
    job.withDialog = withDialog;
    job.pageSize = doc.setup.paper;
    job.orientation = doc.setup.orientation;
    job.paperTwips = doc.PaperTwips();
    job.pages = doc.PageCount();
    job.pdfPath = QDir(g_jobDir->path()).filePath(QStringLiteral("job-%1.pdf").arg(g_jobs.size() + 1));
    if (!ReportPdf::Write(doc, job.pdfPath))
        return ReportPrinter::Result::Failed;
    g_jobs.append(job);
    return ReportPrinter::Result::Printed;
}
} // namespace

ReportPrinter::Result ReportPrinter::Print(const ReportDocument& doc, bool withDialog, QWidget* parent,
                                           QString* printerName) {
    if (g_testMode)
        return PrintScripted(doc, withDialog, printerName);

    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (all.isEmpty())
            return Result::NoPrinter;
        info = all.constFirst();
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(doc.setup.PageLayout());
    printer.setFromTo(1, doc.PageCount());
    if (printerName)
        *printerName = printer.printerName();
    if (withDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, doc.PageCount());
        if (dialog.exec() != QDialog::Accepted)
            return Result::Cancelled;
        if (printerName)
            *printerName = printer.printerName();
    }
    int from = 1;
    int to = doc.PageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = qMax(1, printer.fromPage());
        to = qMin(to, printer.toPage());
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return Result::Failed;
    const double scale = printer.resolution() / 1440.0;
    for (int i = from; i <= to; ++i) {
        if (i > from && !printer.newPage())
            break;
        painter.save();
        painter.scale(scale, scale);
        doc.PaintPage(painter, i - 1);
        painter.restore();
    }
    painter.end();
    return printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted
               ? Result::Failed
               : Result::Printed;
}

void ReportPrinter::SetTestMode(bool on) {
    g_testMode = on;
    g_printers.clear();
    g_answers.clear();
    g_jobs.clear();
}

bool ReportPrinter::TestMode() {
    return g_testMode;
}

void ReportPrinter::AddTestPrinter(const QString& name, bool isDefault, bool refuses) {
    g_printers.append({name, isDefault, refuses});
}

void ReportPrinter::SetNextDialogAnswer(bool accept) {
    g_answers.enqueue(accept);
}

const QList<ReportPrinter::Job>& ReportPrinter::Jobs() {
    return g_jobs;
}

void ReportPrinter::ClearJobs() {
    g_jobs.clear();
}
