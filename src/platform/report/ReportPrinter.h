#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>

class QWidget;
class ReportDocument;

// Sends a run's pages to a printer: through the print dialog (set to the layout's paper) or
// straight to the default printer. Paper, orientation and margins come from the layout; the
// printer works in full-page mode, so every page lands where it stands on screen and in PDF.
//
// Test seam, like MessageBox::SetTestMode: in test mode no dialog shows and nothing reaches a
// real printer. Tests add scripted printers (there are none to begin with), script the dialog's
// answers, and read the jobs back; every job is also written to a PDF file (PrintJob::pdfPath).
class ReportPrinter {
public:
    enum class Result { Printed, Cancelled, NoPrinter, Failed };

    // printerName receives the printer chosen (or tried), when there was one.
    static Result Print(const ReportDocument& doc, bool withDialog, QWidget* parent = nullptr,
                        QString* printerName = nullptr);

    struct Job {
        QString printer;
        bool withDialog = false;
        QPageSize pageSize;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        QSizeF paperTwips;
        int pages = 0;
        QString pdfPath;
    };

    static void SetTestMode(bool on); // either way: printers, answers and jobs are dropped
    static bool TestMode();
    // A scripted printer; a refusing one fails every job sent to it.
    static void AddTestPrinter(const QString& name, bool isDefault = false, bool refuses = false);
    // The next print dialog's answer, first in first out; with none queued the dialog accepts.
    static void SetNextDialogAnswer(bool accept);
    static const QList<Job>& Jobs();
    static void ClearJobs();
};
