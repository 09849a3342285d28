#pragma once

// The remittance list window: for one of ten kinds, the lines the shop hands on to the post
// office, a provider or a bank, either listed in the grid with their hand-on state and each
// day's total, or as the remittance slip in the viewer that takes the grid's place. It reads
// the database only.

#include "remittance/RemittanceGrids.h"
#include "remittance/SlipRun.h"
#include "shell/lists/ListWindow.h"

class QCheckBox;
class QComboBox;
class ReportViewer;

class frmJobDailyMain : public ListWindow {
    Q_OBJECT
public:
    enum Command {
        ID_REFRESH = 504,
        ID_PRINTS = 505,
        ID_CLOSE = 506,
        ID_EXPORT = 507,
        ID_COLLAPSE = 509,
        ID_EXPAND = 510,
        ID_VIEWS = 511,
        ID_VIEW_FIRST = 512,  // kind 1
        ID_VIEW_LAST = 521,   // kind 10
        ID_PRINT_FIRST = 531, // kind 1
        ID_PRINT_LAST = 540,  // kind 10
        // Keys only, on no bar.
        ID_HELP = 901,
        ID_SEARCH = 907
    };
    // The viewer's tools this window adds.
    enum ViewerTool { TOOL_PREVIEW = 4, TOOL_PDF = 5 };

    frmJobDailyMain();

    // The kinds last listed and shown as a slip (process-wide, so they outlive a log-out).
    int ViewKind() const;
    int PrintKind() const;
    // The chosen print group's key; 0 for every group.
    int PrintGroupPK() const { return m_printGroupPK; }
    // True while the slip is shown in the grid's place.
    bool SlipShown() const { return m_slipShown; }
    // The slip of the last run (nullptr before the first or after a failed one).
    std::shared_ptr<const ReportDocument> SlipReport() const { return m_slipReport; }

    void RefreshData() override;
    void SearchData() override;
    void ExportExcel() override;
    void ExportPDF();
    // Refills the print-group list for PrintKind: "รายการทั้งหมด" (key 0) first, then the kind's
    // groups with their keys; selects the first entry and sets PrintGroupPK to 0.
    void LoadGroupPrint();
    // A click on a tool of the viewer, after the tool did its own work.
    void OnViewerTool(int toolId);

protected:
    bool OnCommand(int id) override;

private:
    void ShowList(int kind);
    void ShowSlip(int kind);
    // The set-up and fill of ViewKind's grid.
    void ListKind(bool search);
    // The slip of PrintKind; pdfTarget names the file of this one run. A failed run leaves the
    // viewer without pages and the count at 0 and throws on.
    void RunSlip(bool search, const QString& pdfTarget = {});
    void OnDateChanged(bool endDate);
    void OnPrintGroupChosen(int index);
    void OnBarcodeClicked();
    // The pickers' days, the earlier first.
    QDate FirstDay() const;
    QDate LastDay() const;

    QList<RemittanceGrid> m_grids; // kinds 1 to 10
    int m_printGroupPK = 0;
    bool m_slipShown = false;
    std::shared_ptr<const ReportDocument> m_slipReport;
    QCheckBox* chkBarcode = nullptr;
    QComboBox* cmbPrint = nullptr;
    ReportViewer* ARViewerDaily = nullptr;
};
