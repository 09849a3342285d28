/*
 * Loads the shop settings and one transaction's rows, runs them through a receipt layout and puts
 * the pages in the viewer. Load copies the transaction key, reads the settings and then runs
 * PrintSlip, which depends on the shop strings, paper kind and automatic-print flag set before it.
 * Database steps run inside ClosesOnError, so a failing step closes the window instead of leaving
 * it half filled. The query text and both recordsets live in shared variables that each query
 * overwrites. Tool 4 and F7 repeat PrintSlip with the copied key, without reading the settings
 * again.
 */
#include "receipts/frmPrintSlip.h"

#include "platform/db/DbError.h"
#include "platform/report/ReportViewer.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/Guarded.h"
#include "shell/common/modPublicVar.h"

#include <QKeyEvent>
#include <QPushButton>
#include <functional>

namespace {
// The rows of one receipt, in the order the counter wrote them (the ledger's rowid); through the
// (PaymentPK, ServiceFK) index SQLite would hand them out by kind. A transaction whose customer
// row is missing yields none.
const QString kReceiptQuery = QStringLiteral(
    "SELECT tbl_SV_Payment.PaymentPK, tbl_SV_Payment.PaymentID, tbl_SV_Payment.DatePayment, "
    "tbl_SV_Payment.TimePayment, tbl_SV_PaymentDetail.Description, tbl_SV_PaymentDetail.TotalAmount, "
    "tbl_SV_PaymentDetail.FeeCharge, tbl_SV_PaymentDetail.TotalCome, tbl_SV_PaymentDetail.FeeCome, "
    "tbl_SV_PaymentDetail.ServiceFK, tbl_SV_Payment.Telephone, tbl_AR_Customer.CustomerName, "
    "tbl_SV_PaymentDetail.AddressFrom, tbl_SV_PaymentDetail.AddressTo "
    " FROM tbl_SV_PaymentDetail INNER JOIN tbl_SV_Payment ON tbl_SV_Payment.PaymentPK = "
    "tbl_SV_PaymentDetail.PaymentPK INNER JOIN tbl_AR_Customer ON tbl_AR_Customer.CustomerPK = "
    "tbl_SV_Payment.CustomerFK "
    " WHERE tbl_SV_Payment.PaymentPK = ? ORDER BY tbl_SV_PaymentDetail.rowid");

// A missing province leaves only the province name empty.
const QString kSetupQuery =
    QStringLiteral("SELECT tbl_SM_System.*, tbl_SM_Province.ProvinceName "
                   " FROM tbl_SM_System LEFT JOIN tbl_SM_Province ON tbl_SM_System.ProvinceFK = "
                   "tbl_SM_Province.ProvincePK "
                   " WHERE SetupID = 1 ");

const QString kTitleStatus = QStringLiteral("รายงานสถานะ");

} // namespace

const QString& frmPrintSlip::ReceiptQuery() {
    return kReceiptQuery;
}

frmPrintSlip::frmPrintSlip(QWidget* parent)
    : PrintWindow(QStringLiteral("frmPrintSlip"), QStringLiteral("โปรแกรม Velmora - พิมพ์ใบเสร็จรับเงิน"), {},
                  QStringLiteral("ARViewerSlip"), QSize(12105, 11095), parent) {
    // An alias of the base window's viewer, set first because the connections and the added tool
    // below go through it.
    ARViewerSlip = m_viewer;
    connect(cmdPreview, &QPushButton::clicked, this, &frmPrintSlip::PrintSlip);
    connect(ARViewerSlip, &ReportViewer::ToolClick, this, &frmPrintSlip::OnToolClick);
    // The id 5 given here is the one OnToolClick matches to save the PDF.
    ARViewerSlip->InsertTool(5, QStringLiteral("บันทึกไฟล์ PDF"),
                             QIcon::fromTheme(QStringLiteral("document-save-as")), 5);
}

frmPrintSlip::~frmPrintSlip() = default;

bool frmPrintSlip::ClosesOnError(const std::function<void()>& step) {
    // Guarded returns true when the step succeeded, so the result is inverted here: true from this
    // method means failed and closed.
    if (Guarded(step))
        return false;
    CloseWindow();
    return true;
}

void frmPrintSlip::Load() {
    // A private copy, so F7 still reprints this receipt after CurrentPaymentPK has moved to
    // another transaction.
    m_paymentPK = CurrentPaymentPK;
    if (!ClosesOnError([this] { LoadSetup(); }))
        PrintSlip();
}

void frmPrintSlip::LoadSetup() {
    SharedSQL = kSetupQuery;
    SharedRecordset2 = MainConnection->Query(SharedSQL);
    // A reference, not a copy: rs must not be read once SharedRecordset2 is cleared at the end.
    const Recordset& rs = SharedRecordset2;
    bool paperSet = false;
    if (rs.Eof()) {
        ShopName.clear();
        ShopAddress.clear();
        ShopDistrictLine.clear();
        ShopPhoneLine.clear();
        ShopTaxNo.clear();
        AutoPrintReceipt = false;
    } else {
        ShopName = rs.Text(QStringLiteral("CompanyName"));
        ShopAddress = rs.Text(QStringLiteral("Address"));
        ShopTaxNo = rs.Text(QStringLiteral("TaxNo"));
        const QString amphur = rs.Text(QStringLiteral("Amphur"));
        const QString province = rs.Text(QStringLiteral("ProvinceName"));
        const QString postCode = rs.Text(QStringLiteral("PostCode"));
        // The labels stay even when a text is empty: without a province name, any other key gives
        // "อ." and the district, then a bare "จ." before the postcode.
        if (rs.Int(QStringLiteral("ProvinceFK")) == 2) // the capital: districts are เขต
            ShopDistrictLine = QStringLiteral("เขต") + amphur + QStringLiteral("  ") + province +
                               QStringLiteral("  ") + postCode;
        else
            ShopDistrictLine = QStringLiteral("อ.") + amphur + QStringLiteral("  จ.") + province +
                               QStringLiteral("  ") + postCode;
        ShopPhoneLine = QStringLiteral("โทร. ") + rs.Text(QStringLiteral("Telephone")) +
                        QStringLiteral("/แฟกซ์. ") + rs.Text(QStringLiteral("Facsimile"));
        AutoPrintReceipt = rs.Bool(QStringLiteral("AutoPrintBill"));
        // A failed toInt also yields 0, which is a valid paper, so the flag tells the two apart: "
        // 3 " selects kind 3, while "7" or an empty text falls through to kind 0 and the message.
        bool numeric = false;
        const int size = rs.Text(QStringLiteral("PrintSize")).trimmed().toInt(&numeric);
        // A paper outside the five is treated as no paper chosen.
        if (numeric && size >= 0 && size <= 4) {
            m_receiptKind = size;
            paperSet = true;
        }
    }
    if (!paperSet) {
        m_receiptKind = 0;
        MessageBox::Show(QStringLiteral("ขณะนี้คุณสามารถปรับขนาดกระดาษพิมพ์ใบเสร็จได้ 3 แบบ") + QLatin1Char('\n') +
                             QStringLiteral("เลือกเมนู ตั้งค่าระบบ --> ตั้งค่าเริ่มต้นระบบ --> ตั้งค่าพิมพ์ใบเสร็จ") +
                             QLatin1Char('\n') +
                             QStringLiteral("เลือกขนาดกระดาษตามความต้องการ และ บันทึกข้อมูล [F8]"),
                         kTitleStatus, MsgIcon::Information);
    }
    SharedRecordset2 = Recordset();
}

void frmPrintSlip::PrintSlip() {
    // Set only once rows are found; it separates an empty receipt, which ends the step normally,
    // from one that may be printed.
    bool shown = false;
    const bool failed = ClosesOnError([&] {
        SharedSQL = ReceiptQuery();
        SharedRecordset = MainConnection->Query(SharedSQL, {m_paymentPK});
        if (SharedRecordset.RecordCount() == 0) {
            MessageBox::Show(QStringLiteral("ไม่พบข้อมูลรายการที่จะพิมพ์ใบเสร็จ."), kTitleStatus, MsgIcon::Warning);
            CloseWindow();
            // Leaves only the lambda, so ClosesOnError reports no failure and the window is closed
            // here instead.
            return;
        }
        shown = true;
        // The cash tendered and the clock are read on every run, so a reprint carries the time of
        // reprinting.
        auto layout =
            ReceiptLayout::Create(m_receiptKind, {ShopName, ShopAddress, ShopDistrictLine, ShopPhoneLine},
                                  CashTendered, Clock::Now());
        layout->SetRecordset(SharedRecordset);
        const ReportDocument pages = layout->Run();
        // The member takes over only after Run has succeeded, so a failing run keeps the previous
        // layout. From here layout is empty, which is why the zoom is read through m_report.
        m_report = std::move(layout);
        ARViewerSlip->SetDocument(pages);
        ARViewerSlip->SetZoom(m_report->Geometry().zoom);
    });
    // Both flags are needed: an error after shown was set still blocks printing, and an empty
    // receipt blocks it without any error.
    if (!failed && shown && AutoPrintReceipt)
        ARViewerSlip->Print(false);
}

void frmPrintSlip::OnToolClick(int id, const QString& caption, bool printed) {
    if (id == 4)
        PrintSlip();
    else if (id == 5)
        SavePdf();
    // The viewer's own print tool closes the window once its pages reached a printer.
    if (caption == QStringLiteral("&Print...") && printed)
        CloseWindow();
}

void frmPrintSlip::SavePdf() {
    ARViewerSlip->SavePdfAs(QStringLiteral("บันทึกไฟล์ PDF"), ProgramFolder(),
                            QStringLiteral("Portable Document Format - PDF (*.pdf)"));
}

// The handled keys return without reaching QDialog, so Escape goes through CloseWindow rather than
// the dialog's own reject.
void frmPrintSlip::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1:
        MessageBox::Show(QStringLiteral("No help now."), AppTitle());
        return;
    case Qt::Key_F7:
        PrintSlip();
        return;
    case Qt::Key_Escape:
        CloseWindow();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}
