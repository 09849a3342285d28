#pragma once

// The remittance slip runs as the remittance list calls them: the window takes a snapshot of
// its controls when a run starts and hands it over, so a run reads exactly what the window
// showed at that moment and nothing of the window itself.

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class ReportDocument;

struct SlipRequest {
    int kind = 0;           // the print kind, 1 to 10 (see RemittanceKind)
    short serviceGroup = 0; // the ServiceFK of the kind's lines
    bool search = false;    // match searchText over the run's search columns
    QString searchText;     // the search box as it is (the run trims it)
    QDate begin;            // the two pickers' days, as they stand (a begin after the end
    QDate end;              //   lists the days between them)
    int printGroupPK = 0;   // the chosen print group's key, 0 for every group
    int printGroupIndex = 0; // the print-group list's selected entry (0: "รายการทั้งหมด")
    QString printGroupText; // ... and its text
    bool barcode = true;    // the barcode box
    QString pdfTarget;      // the PDF file to write when the run ends; empty: none
};

struct SlipResult {
    int rowCount = 0;                             // the rows of the run's query
    std::shared_ptr<const ReportDocument> report; // the finished slip for the viewer
};

// Builds one slip. A run sets ReportServiceCode and ReportRecordCount, writes pdfTarget when it
// is set (clearing PdfExportFileName in every case) and throws DbError or std::exception when
// it fails, having written nothing.
using SlipRunner = std::function<SlipResult(const SlipRequest&)>;

// The run the remittance list uses: the slips register theirs; tests put a stand-in in place.
// Without one a run yields an empty slip of no rows.
void SetSlipRunner(SlipRunner runner);
const SlipRunner& CurrentSlipRunner();
