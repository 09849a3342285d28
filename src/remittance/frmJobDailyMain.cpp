/*
 * Shows the remittance lines of one kind at a time, as rows in the grid or as a slip in the viewer
 * that covers it. Menu commands reach OnCommand, which hands a kind to ShowList or ShowSlip;
 * m_slipShown then decides whether searches and date changes go to ListKind or to RunSlip. RunSlip
 * gathers the controls into one SlipRequest, calls the current runner and puts its report and row
 * count on screen. The listed and printed kinds are separate process-wide values, while the chosen
 * print group belongs to the window. ShowSlip loads the print groups before its run, because
 * loading resets the choice that the request copies.
 */
#include "remittance/frmJobDailyMain.h"

#include "platform/db/Connection.h"
#include "platform/report/ReportViewer.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "remittance/PrintGroups.h"
#include "shell/common/modPublicVar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolBar>

namespace {

const QString kAllGroups = QStringLiteral("รายการทั้งหมด");

} // namespace

frmJobDailyMain::frmJobDailyMain()
    : ListWindow(QStringLiteral("frmJobDailyMain"), QStringLiteral("รายการนำส่งงาน")) {
    ListSetup s;
    s.toolBar = {
        {ID_EXPORT, QStringLiteral("ส่งออก Excel"), QStringLiteral("x-office-spreadsheet"), {}},
        {ID_COLLAPSE, QStringLiteral("ย่อ"), QStringLiteral("go-up"), {}},
        {ID_EXPAND, QStringLiteral("ขยาย"), QStringLiteral("go-down"), {}},
        {ID_PRINTS, QStringLiteral("พิมพ์รายงานนำส่ง"), QStringLiteral("document-print"), {}},
        {ID_VIEWS, QStringLiteral("ดูรายการนำส่ง"), QStringLiteral("x-office-presentation"), {}},
        {ID_CLOSE, QStringLiteral("ปิดหน้าจอ"), QStringLiteral("window-close"), {}},
    };
    s.closeId = ID_CLOSE;
    s.exportId = ID_EXPORT;
    s.keys = {{Qt::Key_F1, ID_HELP}, {Qt::Key_F7, ID_SEARCH}};
    s.iconStrip = QStringLiteral("Icons/SubMenu.PNG");
    s.stripFirstId = 500;
    s.stripCount = 12;
    // The pickers wait for the first command; the window never reloads by itself.
    s.pickersEnabled = false;
    s.reloadOnActivation = false;
    s.reloadOnDateChange = false;
    for (int kind = 1; kind <= RemittanceKindCount; ++kind) {
        m_grids << GridOf(kind, GridUse::List);
        ListView v = m_grids.last().view;
        // A begin after the end lists the days between, as the slip's date sentence names them.
        v.query = [this, kind](const ListWindow&, bool search) {
            // The grid is looked up by kind at each call; a reference taken in this loop could
            // dangle once later appends make the list grow.
            const SqlCondition q =
                GridQuery(m_grids[kind - 1], search, SearchBox()->text(), FirstDay(), LastDay());
            return ListQuery{q.sql, q.params};
        };
        s.views << v;
    }
    Setup(s);

    QList<CommandDef> prints, views;
    // Command ids are offsets from the first of their range, and OnCommand reverses the sum. Kind
    // 6 gets print id 531 + 6 - 1 = 536 and view id 512 + 6 - 1 = 517; coming back, 536 - 530 and
    // 517 - 511 both give 6.
    for (int kind = 1; kind <= RemittanceKindCount; ++kind) {
        const RemittanceKind* k = FindRemittanceKind(kind);
        prints << CommandDef{ID_PRINT_FIRST + kind - 1, k->printItem, {}, {}};
        views << CommandDef{ID_VIEW_FIRST + kind - 1, k->viewItem, {}, {}};
    }
    // The check marks follow the kinds, which a new window takes over from the last one.
    AddPopup({ID_PRINTS, QStringLiteral("mnuPrints"), QStringLiteral("พิมพ์รายงานนำส่ง"), prints,
              [this] { return PrintKind() ? ID_PRINT_FIRST + PrintKind() - 1 : 0; }});
    AddPopup({ID_VIEWS, QStringLiteral("mnuViews"), QStringLiteral("ดูรายการนำส่ง"), views,
              [this] { return ViewKind() ? ID_VIEW_FIRST + ViewKind() - 1 : 0; }});

    chkBarcode = new QCheckBox(QStringLiteral("พิมพ์รหัสบาร์โค้ด"));
    chkBarcode->setObjectName(QStringLiteral("chkBarcode"));
    chkBarcode->setChecked(true);
    QFont f9(QStringLiteral("Tahoma"));
    f9.setPointSize(9);
    chkBarcode->setFont(f9);
    AddFilterWidget(chkBarcode);
    cmbPrint = new QComboBox;
    cmbPrint->setObjectName(QStringLiteral("cmbPrint"));
    cmbPrint->setEditable(false);
    cmbPrint->setFixedWidth(Twips(3555));
    AddFilterWidget(cmbPrint);

    ARViewerDaily = new ReportViewer;
    ARViewerDaily->setObjectName(QStringLiteral("ARViewerDaily"));
    QFont tools = ARViewerDaily->ToolBar()->font();
    tools.setFamily(QStringLiteral("Tahoma"));
    ARViewerDaily->ToolBar()->setFont(tools);
    // The rerun and the PDF export take the place of the viewer's separator; its print, zoom
    // and page tools stay.
    ARViewerDaily->HideTool(4);
    ARViewerDaily->InsertTool(4, QStringLiteral("แสดงผลก่อนพิมพ์ F7"),
                              CommandIcon(QStringLiteral("view-refresh")), TOOL_PREVIEW);
    ARViewerDaily->InsertTool(5, QStringLiteral("บันทึกไฟล์ PDF"),
                              CommandIcon(QStringLiteral("document-save-as")), TOOL_PDF);
    // The viewer is given its place once and the grid is then put back, so the window opens on the
    // grid, in step with m_slipShown being false.
    ShowInGridPlace(ARViewerDaily);
    ShowInGridPlace(nullptr);
    connect(ARViewerDaily, &ReportViewer::ToolClick, this,
            [this](int id, const QString&, bool) { OnViewerTool(id); });

    // The user's choices only: filling the list and selecting its first entry run nothing.
    connect(cmbPrint, &QComboBox::activated, this, &frmJobDailyMain::OnPrintGroupChosen);
    connect(chkBarcode, &QCheckBox::clicked, this, &frmJobDailyMain::OnBarcodeClicked);
    // The two pickers differ only in this flag: a new end day can also reload the print groups
    // while the grid is shown.
    connect(DateBegin(), &QDateEdit::dateChanged, this, [this] { OnDateChanged(false); });
    connect(DateEnd(), &QDateEdit::dateChanged, this, [this] { OnDateChanged(true); });
    UpdatePopupChecks();
}

int frmJobDailyMain::ViewKind() const {
    return JobDailyViewKind;
}

int frmJobDailyMain::PrintKind() const {
    return JobDailyPrintKind;
}

// The grid's query takes its range from here, so pickers at 12 and 6 January list 6 to 12 January
// instead of nothing.
QDate frmJobDailyMain::FirstDay() const {
    return qMin(DateBegin()->date(), DateEnd()->date());
}

QDate frmJobDailyMain::LastDay() const {
    return qMax(DateBegin()->date(), DateEnd()->date());
}

bool frmJobDailyMain::OnCommand(int id) {
    if (id >= ID_VIEW_FIRST && id <= ID_VIEW_LAST) {
        ShowList(id - (ID_VIEW_FIRST - 1));
        return true;
    }
    if (id >= ID_PRINT_FIRST && id <= ID_PRINT_LAST) {
        ShowSlip(id - (ID_PRINT_FIRST - 1));
        return true;
    }
    switch (id) {
    case ID_HELP:
        MessageBox::Show(QStringLiteral("No help now."), AppTitle());
        return true;
    case ID_SEARCH:
        SearchData();
        return true;
    case ID_REFRESH:
        RefreshData();
        return true;
    // Collapse and expand are answered here, as the set-up names no ids for them. While the slip
    // covers the grid they count as handled but leave the hidden rows as they are.
    case ID_COLLAPSE:
        if (!m_slipShown)
            Grid()->CollapseAll();
        return true;
    case ID_EXPAND:
        if (!m_slipShown)
            Grid()->ExpandAll();
        return true;
    case ID_CLOSE:
        // A closed window starts afresh; the layer releases it.
        JobDailyViewKind = JobDailyPrintKind = 0;
        return false;
    case ID_PRINTS:
    case ID_VIEWS:
        return true;
    default:
        return false;
    }
}

void frmJobDailyMain::ShowList(int kind) {
    // Stored before UpdatePopupChecks, since the menu's check mark is worked out from ViewKind.
    // The print kind is left alone, so each menu keeps its own mark.
    JobDailyViewKind = kind;
    UpdatePopupChecks();
    m_slipShown = false;
    ShowInGridPlace(nullptr);
    chkBarcode->setEnabled(false);
    EnablePickers(true);
    SelectView(ID_VIEW_FIRST + kind - 1);
    cmbPrint->setEnabled(false);
}

void frmJobDailyMain::ShowSlip(int kind) {
    JobDailyPrintKind = kind;
    UpdatePopupChecks();
    setWindowTitle(FindRemittanceKind(kind)->printCaption);
    m_slipShown = true;
    ShowInGridPlace(ARViewerDaily);
    // Kind 6 only greys the box out; its tick stays as it was and RunSlip still passes it on.
    chkBarcode->setEnabled(kind != 6);
    EnablePickers(true);
    try {
        LoadGroupPrint();
    } catch (...) {
        // No slip for a list that could not be read: the viewer stays empty.
        m_slipReport.reset();
        ARViewerDaily->Clear();
        CountLabel()->setText(CountLabelText(0));
        throw;
    }
    // Outside the try block because RunSlip clears the viewer and the count itself when it fails.
    // The exception then skips the next line, so the group list is not enabled by a failed run.
    RunSlip(false);
    cmbPrint->setEnabled(true);
}

void frmJobDailyMain::ListKind(bool search) {
    if (const ListView* v = View(ID_VIEW_FIRST + ViewKind() - 1))
        SetUpAndFill(*v, search);
}

void frmJobDailyMain::RunSlip(bool search, const QString& pdfTarget) {
    const RemittanceKind* k = FindRemittanceKind(PrintKind());
    if (!k)
        return;
    SlipRequest r;
    r.kind = k->kind;
    r.serviceGroup = k->serviceFK;
    r.search = search;
    r.searchText = SearchBox()->text();
    // The days go into the request as the pickers hold them, not sorted by FirstDay and LastDay,
    // so a reader of the request must allow for begin being after end.
    r.begin = DateBegin()->date();
    r.end = DateEnd()->date();
    r.printGroupPK = m_printGroupPK;
    // An empty combo box reports index -1, which becomes 0, the position of the entry for all
    // groups.
    r.printGroupIndex = qMax(0, cmbPrint->currentIndex());
    r.printGroupText = cmbPrint->currentText();
    r.barcode = chkBarcode->isChecked();
    r.pdfTarget = pdfTarget;
    // The target is this run's alone, whatever becomes of it.
    auto clearTarget = qScopeGuard([] { PdfExportFileName.clear(); });
    try {
        const SlipRunner& run = CurrentSlipRunner();
        // With no runner set, the result is an empty one without a report, and the viewer is
        // cleared below.
        const SlipResult result = run ? run(r) : SlipResult{};
        // Sharing ownership in the member keeps the document alive after the local result is gone.
        m_slipReport = result.report;
        if (m_slipReport)
            ARViewerDaily->SetDocument(*m_slipReport);
        else
            ARViewerDaily->Clear();
        CountLabel()->setText(CountLabelText(result.rowCount));
    } catch (...) {
        m_slipReport.reset();
        ARViewerDaily->Clear();
        CountLabel()->setText(CountLabelText(0));
        ReportRecordCount = 0;
        throw;
    }
}

void frmJobDailyMain::RefreshData() {
    // The window lists only on the clerk's commands.
}

void frmJobDailyMain::SearchData() {
    QLineEdit* box = SearchBox();
    if (!PrepareSearchBox(box))
        return;
    // The routines read the box, so it is emptied only once they have run, or failed.
    auto clear = qScopeGuard([box] { box->clear(); });
    // After a search the group list stays disabled until ShowSlip succeeds or the barcode box is
    // clicked. The group chosen earlier still goes into the request.
    cmbPrint->setEnabled(false);
    if (!m_slipShown) {
        if (ViewKind() != 0)
            ListKind(true);
    } else if (PrintKind() != 0) {
        RunSlip(true);
    }
}

void frmJobDailyMain::OnDateChanged(bool endDate) {
    Guarded([this, endDate] {
        if (!m_slipShown) {
            if (ViewKind() == 0)
                return;
            if (endDate && ViewKind() >= 4)
                LoadGroupPrint();
            // The list ignores the search box on a date change, unlike the slip below. Neither
            // path empties the box, so its text applies again at the next step of a picker.
            ListKind(false);
        } else if (PrintKind() != 0) {
            // The slip follows whatever the box holds now, submitted or not.
            RunSlip(true);
        }
    });
}

void frmJobDailyMain::LoadGroupPrint() {
    // The key and the first entry are reset before anything here can throw, so a missing
    // connection or a failed read leaves the box with all groups selected and key 0.
    m_printGroupPK = 0;
    cmbPrint->clear();
    cmbPrint->addItem(kAllGroups, 0);
    cmbPrint->setCurrentIndex(0);
    if (!MainConnection)
        throw DbError(DbError::GeneralFailure,
                      QStringLiteral("Operation is not allowed when the object is closed."));
    for (const PrintGroup& g : LoadPrintGroups(*MainConnection, PrintKind()))
        cmbPrint->addItem(g.name, g.key);
}

void frmJobDailyMain::OnPrintGroupChosen(int index) {
    Guarded([this, index] {
        const int kind = PrintKind();
        if (kind == 0)
            return;
        // Water and electricity list every provider on one slip: nothing to look up.
        if (kind == 1 || kind >= 4)
            m_printGroupPK = cmbPrint->itemData(index).toInt();
        // For kinds 2 and 3 the key is still the 0 set by LoadGroupPrint, though the request
        // carries the chosen entry's index and text.
        RunSlip(false);
    });
}

void frmJobDailyMain::OnBarcodeClicked() {
    Guarded([this] {
        cmbPrint->setEnabled(true);
        if (PrintKind() != 0)
            RunSlip(false);
    });
}

void frmJobDailyMain::OnViewerTool(int toolId) {
    Guarded([this, toolId] {
        QLineEdit* box = SearchBox();
        auto clear = qScopeGuard([box] { box->clear(); });
        // The cleaned text is put back into the box because RunSlip reads it from there. The guard
        // empties the box afterwards, even when the file dialog is cancelled.
        box->setText(CleanSearchText(box->text()));
        if (toolId == TOOL_PREVIEW) {
            if (PrintKind() != 0)
                RunSlip(!box->text().isEmpty());
        } else if (toolId == TOOL_PDF) {
            ExportPDF();
        }
    });
}

void frmJobDailyMain::ExportExcel() {
    // The grid's rows count even behind the slip: an empty grid ends the export silently, a filled
    // one brings up the message below.
    if (Grid()->RowCount() < 1)
        return;
    if (m_slipShown) {
        MessageBox::Show(QStringLiteral("กรุณากดปุ่มเลือกดูรายการนำส่งก่อน."), QStringLiteral("รายงานสถานะ"),
                         MsgIcon::Information);
        return;
    }
    ListWindow::ExportExcel();
}

void frmJobDailyMain::ExportPDF() {
    PdfExportFileName.clear();
    if (PrintKind() == 0)
        return;
    QString name = FileDialog::GetSaveFileName(this, QStringLiteral("บันทึกไฟล์ PDF"), ProgramFolder(),
                                               QStringLiteral("Portable Document Format - PDF (*.pdf)"),
                                               QStringLiteral("pdf"));
    if (name.trimmed().isEmpty())
        return;
    // The ending is compared without regard to case: "slip" becomes "slip.pdf" and "slip.txt"
    // becomes "slip.txt.pdf", while "SLIP.PDF" stays as typed.
    if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    // Set just before the run, whose guard clears it again on success or failure. The chosen print
    // group still applies to the exported slip.
    PdfExportFileName = name;
    // The slip again, without the search; the run writes the file when it ends.
    RunSlip(false, name);
}
