#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>

class QWidget;
class ReportDocument;
struct ReportPageSetup;

// Sends a run's pages to a printer: through the print dialog or straight to the default printer.
//
// Every job goes out on its layout's paper, whatever the printer or the dialog had set: the page
// is asked for as it is drawn (a landscape envelope as a page 9.5 in wide and 4.125 in high), by
// the driver's own name for a size of that shape where the driver lists one, else as a custom
// size, so that no driver or filter turns the page and the text stands upright on the page that
// arrives. Only a driver that lists no such size and takes no custom sizes but lists the size
// turned (an envelope it feeds short edge first) gets that size in landscape, which it turns. A
// printer that can take none of these refuses the paper: PaperRefused, and nothing is printed.
// The paper is set again after the dialog, which resets it to the printer's default (to Letter
// for "Print to File (PDF)"). The printer works in full-page mode, so every page lands where it
// stands on screen and in PDF.
//
// Test seam, like MessageBox::SetTestMode: in test mode nothing reaches a real printer. Tests add
// scripted printers (there are none to begin with), each with the papers its driver lists, and
// script the dialog's answers; each job goes through the same printer set-up and painting as a
// real one into a PDF file (Job::pdfPath), and an accepted dialog is Qt's own print dialog on that
// file, shown and accepted at once, so whatever it does to the printer happens in tests too.
class ReportPrinter {
public:
    enum class Result { Printed, Cancelled, NoPrinter, PaperRefused, Failed };

    // printerName receives the printer chosen (or tried), when there was one.
    static Result Print(const ReportDocument& doc, bool withDialog, QWidget* parent = nullptr,
                        QString* printerName = nullptr);

    // The paper asked of a driver that lists these sizes (empty: any size) and may or may not
    // take custom sizes; false when it can print the layout's paper in none of them.
    static bool ChoosePaper(const ReportPageSetup& setup, const QList<QPageSize>& listed, bool customSizes,
                            QPageSize* size, QPageLayout::Orientation* orientation);

    struct Job {
        QString printer;
        bool withDialog = false;
        QPageSize pageSize; // as the printer was set: the size and orientation asked of it
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        QSizeF paperTwips; // the layout's paper as printed
        int pages = 0;
        QString pdfPath;
    };

    static void SetTestMode(bool on); // either way: printers, answers and jobs are dropped
    static bool TestMode();
    // A scripted printer; a refusing one fails every job sent to it. Its driver lists the sizes
    // given (none: any size) and takes custom sizes or not.
    static void AddTestPrinter(const QString& name, bool isDefault = false, bool refuses = false,
                               const QList<QPageSize>& sizes = {}, bool customSizes = true);
    // The next print dialog's answer, first in first out; with none queued the dialog accepts.
    static void SetNextDialogAnswer(bool accept);
    static const QList<Job>& Jobs();
    static void ClearJobs();
};
