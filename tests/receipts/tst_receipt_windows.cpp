/*
 * Drives the receipt and envelope print windows against a small fixture database, replacing
 * printers, dialogs, message boxes and the clock with recorded or preset ones. For each test,
 * init() builds a temporary folder, a database and one sample payment. The test then adjusts
 * settings or globals, opens a window and checks the viewer's pages, the recorded print jobs and
 * the messages. Settings, printers, CurrentPaymentPK and postal rows must be in place before the
 * window opens, because loading reads them and may print at once. Windows are held by QPointer
 * since they can close, and be deleted, while a test is still running.
 */
#include "FixtureDb.h"
#include "PdfReadBack.h"
#include "WindowTest.h"

#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportViewer.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "receipts/RegisterReceiptsForms.h"
#include "receipts/frmPrintEnvelopStandard.h"
#include "receipts/frmPrintSlip.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/PostalRows.h"
#include "shell/common/modPublicVar.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

namespace {

// The counter as the envelope window meets it: a loaded window with its postal rows, each
// naming an addressee (column 8) and a sender (column 9).
QList<QPair<QString, QString>> g_postRows; // addressee, sender
// Copies g_postRows when constructed, so a test must fill the list before the counter is created;
// later changes to the list do not reach an existing instance.
class StandInCounter : public QWidget, public PostalRows {
public:
    int RowCount() const override { return int(m_rows.size()); }
    // Rows count from 1, while the columns are zero-based: columns 8 and 9 of the grid are indexes
    // 7 and 8. A row outside 1..RowCount() gives a list of full width with empty strings, so
    // callers can index it without a size check.
    QStringList Row(int row) const override {
        QStringList columns(PostalRows::ColumnCount);
        if (row >= 1 && row <= RowCount()) {
            columns[7] = m_rows[row - 1].first;
            columns[8] = m_rows[row - 1].second;
        }
        return columns;
    }
    // The mutating half of the interface does nothing, as the envelope tests only read rows.
    void AppendRow(const QStringList&) override {}
    void RewriteRow(int, const QStringList&) override {}
    void CalFee() override {}

private:
    const QList<QPair<QString, QString>> m_rows = g_postRows;
};
QWidget* MakeCounter() {
    return new StandInCounter;
}

// True when the window was deleted or merely hidden, so tests need not care which of the two
// closing causes.
template <class T> bool Closed(const QPointer<T>& w) {
    return !w || !w->isVisible();
}

// Joins each recorded message as "text|title", in the order shown, so one list comparison checks
// wording, titles, order and count together. An empty list means no message appeared.
QStringList Shown() {
    QStringList out;
    for (const auto& r : MessageBox::Records())
        out << r.text + QLatin1Char('|') + r.title;
    return out;
}

} // namespace

// Qt Test finds the tests through the private slots, and a slot with the suffix _data supplies the
// rows for its namesake. init() and cleanup() run around every data row, not just once per
// function, so rows cannot influence each other through the database or folder.
class TestReceiptWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opensAsTheCounterDoes();
    void paperChoosesLayoutAndZoom_data();
    void paperChoosesLayoutAndZoom();
    void shopStrings_data();
    void shopStrings();
    void missingSettingsRow();
    void autoPrintOnEveryRun();
    void printToolClosesOnlyWhenPrinted_data();
    void printToolClosesOnlyWhenPrinted();
    void pdfTool_data();
    void pdfTool();
    void nothingToPrintCloses_data();
    void nothingToPrintCloses();
    void keys();
    void envelopesFromTheCounterGrid();
    void envelopesNeedAnAddressee();

private:
    QPointer<frmPrintSlip> OpenSlip();
    QPointer<frmPrintEnvelopStandard> OpenEnvelopes();
    // Finds the viewer by object name, which differs between the windows: "ARViewerSlip" for
    // receipts and "ARViewer" for envelopes. The result is null if no child has that name, and it
    // belongs to the window, so it dangles once the window is deleted.
    static ReportViewer* Viewer(QWidget* w, const char* name) {
        return w->findChild<ReportViewer*>(QString::fromLatin1(name));
    }
    // printSize is a QVariant so that tests can store NULL or text in the column as well as a
    // number. The defaults describe a provincial shop with a fax number and auto-print off.
    void Settings(const QVariant& printSize, bool autoPrint = false, int province = 50,
                  const QString& fax = QStringLiteral("053999999"));
    // Owned by the fixture: created in init(), deleted in cleanup(). It holds the database and any
    // PDF a test saves.
    QTemporaryDir* m_dir = nullptr;
};

void TestReceiptWindows::initTestCase() {
    RegisterReceiptsForms();
    // Lets OpenEnvelopes() load a counter by its usual form name without building the real one.
    FormRegistry::Register(QStringLiteral("frmPaymentMain"), MakeCounter);
}

void TestReceiptWindows::init() {
    ResetSeams();
    g_postRows.clear();
    m_dir = new QTemporaryDir;
    SetProgramFolder(m_dir->path());
    // A new connection to a new database for each test keeps destructive steps, such as dropping
    // the detail table or deleting the settings row, from leaking into the next one.
    MainConnection = std::make_unique<Connection>();
    MainConnection->Open(CreateFixtureDatabase(m_dir->path()));
    // Printed times come from this clock, so they can be compared exactly. Receipts show the
    // Buddhist year in two digits: 2026 + 543 = 2569, printed as 69.
    Clock::SetFixedNow(QDateTime(QDate(2026, 12, 26), QTime(14, 3, 9)));
    Connection& c = *MainConnection;
    c.Execute(QStringLiteral("INSERT OR REPLACE INTO tbl_SM_Province (ProvincePK, ProvinceName) VALUES "
                             "(2, 'กรุงเทพมหานคร'), (50, 'เชียงใหม่')"));
    // The name is stored with surrounding spaces on purpose of the data, not of the key: only
    // CustomerPK 1 exists, so payment 2 below, with CustomerFK 99, has no customer to join.
    c.Execute(QStringLiteral("INSERT INTO tbl_AR_Customer (CustomerPK, CustomerID, CustomerName) VALUES "
                             "(1, 'C1', ' สมชาย ใจดี ')"));
    c.Execute(QStringLiteral(
        "INSERT INTO tbl_SV_Payment (PaymentPK, PaymentID, CustomerFK, DatePayment, TotalAmount) "
        "VALUES (1, 'RC-0001', 1, '2026-12-25', 640), (2, 'RC-0002', 99, '2026-12-25', 5)"));
    // Written as the counter writes them: postal item, goods, then a bill. The (PaymentPK,
    // ServiceFK) index would hand them out as postal, bill, goods.
    c.Execute(QStringLiteral(
        "INSERT INTO tbl_SV_PaymentDetail (PaymentPK, ServiceFK, CustomerFK, Description, TotalCome, "
        "FeeCome, "
        "FeeCharge, TotalAmount, AddressTo) VALUES "
        "(1, 1, 1, 'ลงทะเบียน', 20, 3, 2, 5, 'นายรับ'), (1, 4, 1, 'สมุด', NULL, NULL, 30, 120, NULL), "
        "(1, 2, 1, 'ค่าน้ำ', NULL, NULL, 15, 515, 'เจ้าของ'), (2, 1, 99, 'x', 1, 1, 1, 5, '')"));
    // The common starting point is 3-inch paper, payment 1 and 1,000 in cash; tests override only
    // what they examine.
    Settings(2);
    CurrentPaymentPK = 1;
    CashTendered = Currency::FromInt(1000);
}

void TestReceiptWindows::cleanup() {
    ResetSeams();
    // The global program folder is cleared before its directory is deleted, so it does not keep
    // naming a folder that is gone.
    SetProgramFolder(QString());
    delete m_dir;
    m_dir = nullptr;
}

void TestReceiptWindows::Settings(const QVariant& printSize, bool autoPrint, int province,
                                  const QString& fax) {
    // The values are bound by position in the order of the SQL, which is not the order of the
    // function's parameters: province, fax, paper, auto-print. As an UPDATE it changes nothing
    // when row SetupID 1 has been deleted.
    MainConnection->Execute(
        QStringLiteral("UPDATE tbl_SM_System SET CompanyName = 'ร้านสมใจ', Address = '12/3 ถนนสุขุมวิท', "
                       "Amphur = 'เมือง', ProvinceFK = ?, PostCode = '50000', Telephone = '053111222', "
                       "Facsimile = ?, PrintSize = ?, AutoPrintBill = ? WHERE SetupID = 1"),
        {province, fax, printSize, autoPrint ? 1 : 0});
}

// Opens the window without a blocking modal loop and waits up to 5 seconds for either outcome, a
// loaded document or a closed window. Callers must therefore check which one they got.
QPointer<frmPrintSlip> TestReceiptWindows::OpenSlip() {
    QPointer<frmPrintSlip> w = FormRegistry::Get<frmPrintSlip>(QStringLiteral("frmPrintSlip"));
    w->open();
    auto* v = Viewer(w, "ARViewerSlip");
    // The order of the tests matters: v is a child of w, so it may be used only after !w has ruled
    // out a deleted window. A timeout gives a warning here, and the caller's own checks then fail.
    if (!QTest::qWaitFor([&] { return !w || v->HasDocument() || Closed(w); }, 5000))
        qWarning("the receipt window did not load");
    return w;
}

QPointer<frmPrintEnvelopStandard> TestReceiptWindows::OpenEnvelopes() {
    // The counter must be loaded before the envelope window opens, since that is where the
    // addressees come from. g_postRows must already be filled at this point.
    FormRegistry::Instance(QStringLiteral("frmPaymentMain"));
    QPointer<frmPrintEnvelopStandard> w =
        FormRegistry::Get<frmPrintEnvelopStandard>(QStringLiteral("frmPrintEnvelopStandard"));
    w->open();
    auto* v = Viewer(w, "ARViewer");
    if (!QTest::qWaitFor([&] { return !w || v->HasDocument() || Closed(w); }, 5000))
        qWarning("the envelope window did not load");
    return w;
}

void TestReceiptWindows::opensAsTheCounterDoes() {
    Settings(2, true);
    ReportPrinter::AddTestPrinter(QStringLiteral("Slip-80"), true);
    bool checked = false;
    // The callback is registered first because ShowModalForm() below does not return until the
    // window closes.
    WhenModal<frmPrintSlip>([&](frmPrintSlip* w) {
        auto* v = Viewer(w, "ARViewerSlip");
        QVERIFY(QTest::qWaitFor([&] { return v->HasDocument(); }, 5000));
        QCOMPARE(w->windowTitle(), QStringLiteral("โปรแกรม Velmora - พิมพ์ใบเสร็จรับเงิน"));
        QCOMPARE(w->PaymentKey(), 1);
        QCOMPARE(v->Zoom(), 100);
        // Auto-print reached the default printer without the dialog.
        QCOMPARE(ReportPrinter::Jobs().size(), 1);
        QCOMPARE(ReportPrinter::Jobs().at(0).printer, QStringLiteral("Slip-80"));
        QVERIFY(!ReportPrinter::Jobs().at(0).withDialog);
        // The roll's stored 11-inch page length goes with the job.
        QVERIFY(qAbs(ReportPrinter::Jobs().at(0).paperTwips.height() - 15840) < 0.5);
        const ReportPage& page = v->Document().pages.at(0);
        // The expected order is the order of insertion; sorting by the index would put the bill
        // before the goods.
        QCOMPARE(page.TextsOf(QStringLiteral("txtData")),
                 (QStringList{QStringLiteral("ลงทะเบียน"), QStringLiteral("สมุด"), QStringLiteral("ค่าน้ำ")}));
        QCOMPARE(page.TextsOf(QStringLiteral("txtCash")), QStringList{QStringLiteral("เงินสดรับ: 1,000.00")});
        QCOMPARE(page.TextsOf(QStringLiteral("lblDatePrint")),
                 QStringList{QStringLiteral("วันที่/เวลา:  26/12/69 14:03:09")});
        // The print tool prints by the dialog and closes the window.
        v->Tool(ReportViewer::ToolPrint)->trigger();
        // A failing QVERIFY or QCOMPARE inside the lambda leaves only the lambda. Reaching this
        // line shows that the callback ran to its end.
        checked = true;
    });
    // The window ends as Rejected even though the receipt was printed, so the result does not tell
    // a caller whether printing took place.
    QCOMPARE(FormRegistry::ShowModalForm(QStringLiteral("frmPrintSlip")), int(QDialog::Rejected));
    QVERIFY(checked);
    // One job came from auto-print during loading and one from the print tool, and only the second
    // used the dialog. The form must also be unloaded afterwards, not just hidden.
    QCOMPARE(ReportPrinter::Jobs().size(), 2);
    QVERIFY(ReportPrinter::Jobs().at(1).withDialog);
    QVERIFY(!FormRegistry::Loaded(QStringLiteral("frmPrintSlip")));
    QCOMPARE(ReadPdfInfo(ReportPrinter::Jobs().at(1).pdfPath).pages, 1);
}

// Only 1, 2 and 3 name a paper. NULL, text and numbers outside that range all fall back to kind 0
// at zoom 100 and show the paper message. Half A4 is the one layout previewed at 75.
void TestReceiptWindows::paperChoosesLayoutAndZoom_data() {
    QTest::addColumn<QVariant>("printSize");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("message");
    QTest::newRow("3-inch") << QVariant(2) << 2 << 100 << false;
    QTest::newRow("half A4") << QVariant(3) << 3 << 75 << false;
    QTest::newRow("2-inch") << QVariant(1) << 1 << 100 << false;
    QTest::newRow("not set") << QVariant() << 0 << 100 << true;
    QTest::newRow("not a number") << QVariant(QStringLiteral("ก")) << 0 << 100 << true;
    QTest::newRow("5 is no paper") << QVariant(5) << 0 << 100 << true;
    QTest::newRow("-1 is no paper") << QVariant(-1) << 0 << 100 << true;
}

void TestReceiptWindows::paperChoosesLayoutAndZoom() {
    QFETCH(QVariant, printSize);
    QFETCH(int, kind);
    QFETCH(int, zoom);
    QFETCH(bool, message);
    Settings(printSize);
    QPointer<frmPrintSlip> w = OpenSlip();
    QVERIFY(!Closed(w));
    QCOMPARE(w->ReceiptKind(), kind);
    // The window's reported kind and the geometry of the layout in use are checked separately, so
    // one cannot change without the other.
    QCOMPARE(int(w->CurrentLayout()->Geometry().kind), kind);
    QCOMPARE(Viewer(w, "ARViewerSlip")->Zoom(), zoom);
    const QString unset = QStringLiteral("ขณะนี้คุณสามารถปรับขนาดกระดาษพิมพ์ใบเสร็จได้ 3 แบบ\n"
                                         "เลือกเมนู ตั้งค่าระบบ --> ตั้งค่าเริ่มต้นระบบ --> ตั้งค่าพิมพ์ใบเสร็จ\n"
                                         "เลือกขนาดกระดาษตามความต้องการ และ บันทึกข้อมูล [F8]|รายงานสถานะ");
    QCOMPARE(Shown(), message ? QStringList{unset} : QStringList());
    // F7 runs the receipt again without reading the settings (nor repeating the message).
    Settings(3);
    QTest::keyClick(w, Qt::Key_F7);
    QCOMPARE(w->ReceiptKind(), kind);
    QCOMPARE(MessageBox::Records().size(), message ? 1 : 0);
    QVERIFY(ReportPrinter::Jobs().isEmpty());
}

// Province 2 gets the capital's wording with no province prefix; other keys get the provincial
// prefixes. An unknown key such as 999 keeps the prefix with an empty name, and an empty fax keeps
// its label.
void TestReceiptWindows::shopStrings_data() {
    QTest::addColumn<int>("province");
    QTest::addColumn<QString>("fax");
    QTest::addColumn<QString>("district");
    QTest::addColumn<QString>("phone");
    QTest::newRow("capital") << 2 << QStringLiteral("021") << QStringLiteral("เขตเมือง  กรุงเทพมหานคร  50000")
                             << QStringLiteral("โทร. 053111222/แฟกซ์. 021");
    QTest::newRow("province, no fax") << 50 << QString() << QStringLiteral("อ.เมือง  จ.เชียงใหม่  50000")
                                      << QStringLiteral("โทร. 053111222/แฟกซ์. ");
    QTest::newRow("province row missing")
        << 999 << QString() << QStringLiteral("อ.เมือง  จ.  50000") << QStringLiteral("โทร. 053111222/แฟกซ์. ");
}

void TestReceiptWindows::shopStrings() {
    QFETCH(int, province);
    QFETCH(QString, fax);
    QFETCH(QString, district);
    QFETCH(QString, phone);
    Settings(2, true, province, fax);
    ReportPrinter::AddTestPrinter(QStringLiteral("Slip-80"), true);
    QPointer<frmPrintSlip> w = OpenSlip();
    QCOMPARE(ShopName, QStringLiteral("ร้านสมใจ"));
    // The same district text is checked twice, in the global and on the printed page, which shows
    // that the layout takes it over unchanged.
    QCOMPARE(ShopDistrictLine, district);
    QCOMPARE(ShopPhoneLine, phone);
    // The left join still reads the print settings when the province row is missing.
    QCOMPARE(w->ReceiptKind(), 2);
    QVERIFY(AutoPrintReceipt);
    const ReportPage& page = Viewer(w, "ARViewerSlip")->Document().pages.at(0);
    QCOMPARE(page.TextsOf(QStringLiteral("lblAddress2")), QStringList{district});
    QCOMPARE(page.TextsOf(QStringLiteral("lblTitle")), QStringList{QStringLiteral("ร้านสมใจ")});
}

void TestReceiptWindows::missingSettingsRow() {
    MainConnection->Execute(QStringLiteral("DELETE FROM tbl_SM_System"));
    ReportPrinter::AddTestPrinter(QStringLiteral("Slip-80"), true);
    // Set beforehand so that the check below proves loading resets the flag, rather than finding
    // it false from the start. With a printer present, a stale true would show up as a job.
    AutoPrintReceipt = true;
    QPointer<frmPrintSlip> w = OpenSlip();
    QVERIFY(!Closed(w));
    QVERIFY(ShopName.isEmpty() && ShopAddress.isEmpty() && ShopDistrictLine.isEmpty() &&
            ShopPhoneLine.isEmpty());
    QVERIFY(!AutoPrintReceipt);
    QCOMPARE(w->ReceiptKind(), 0);
    QCOMPARE(MessageBox::Records().size(), 1); // the paper message
    QVERIFY(ReportPrinter::Jobs().isEmpty());
    // The receipt is still built without shop details: a missing settings row is not a reason to
    // close.
    QCOMPARE(Viewer(w, "ARViewerSlip")->PageCount(), 1);
}

void TestReceiptWindows::autoPrintOnEveryRun() {
    Settings(2, true);
    ReportPrinter::AddTestPrinter(QStringLiteral("Slip-80"), true);
    QPointer<frmPrintSlip> w = OpenSlip();
    QCOMPARE(ReportPrinter::Jobs().size(), 1);
    // Moving the clock by 61 seconds makes the second run distinguishable: the page must show
    // 14:04:10, not the 14:03:09 of the first.
    Clock::SetFixedNow(QDateTime(QDate(2026, 12, 26), QTime(14, 4, 10)));
    QTest::keyClick(w, Qt::Key_F7);
    QCOMPARE(ReportPrinter::Jobs().size(), 2);
    QVERIFY(!Closed(w));
    const ReportPage& page = Viewer(w, "ARViewerSlip")->Document().pages.at(0);
    QCOMPARE(page.TextsOf(QStringLiteral("lblDatePrint")),
             QStringList{QStringLiteral("วันที่/เวลา:  26/12/69 14:04:10")});
    QCOMPARE(page.TextsOf(QStringLiteral("lblSummary")), QStringList{QStringLiteral("รวม: 640.00 บาท.")});
    // The goods line must occur once in the second job. A rerun that added to the earlier rows
    // instead of replacing them would print it twice.
    QCOMPARE(NormalizeThai(PdfText(ReportPrinter::Jobs().at(1).pdfPath))
                 .count(NormalizeThai(QStringLiteral("สมุด"))),
             1);
}

// Code 3 in the printer column stands for the driver with limited paper sizes. Cancelling the
// dialog is the user's choice and gives no message, unlike the three failures. The refused size is
// the 3 x 11 inch roll: 3 x 2.54 = 7.6 cm and 11 x 2.54 = 27.9 cm.
void TestReceiptWindows::printToolClosesOnlyWhenPrinted_data() {
    QTest::addColumn<int>("printer"); // 0 none, 1 good, 2 refuses
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("message");
    QTest::newRow("printed") << 1 << true << true << QString();
    QTest::newRow("dialog cancelled") << 1 << false << false << QString();
    QTest::newRow("no printer") << 0 << true << false
                                << QStringLiteral("ไม่พบเครื่องพิมพ์ กรุณาตรวจสอบการติดตั้งเครื่องพิมพ์.|รายงานสถานะ");
    QTest::newRow("job refused") << 2 << true << false
                                 << QStringLiteral("ไม่สามารถพิมพ์ไปยังเครื่องพิมพ์ Office ได้.|รายงานความผิดพลาด");
    // A driver of A4 and Letter only, without custom sizes: told before anything prints.
    QTest::newRow("paper refused") << 3 << true << false
                                   << QStringLiteral(
                                          "เครื่องพิมพ์ Office ไม่รับกระดาษขนาด 7.6 x 27.9 ซม. ของงานนี้ "
                                          "จึงยังไม่ได้พิมพ์. กรุณาเลือกเครื่องพิมพ์ที่รับกระดาษขนาดนี้.|รายงานสถานะ");
}

void TestReceiptWindows::printToolClosesOnlyWhenPrinted() {
    QFETCH(int, printer);
    QFETCH(bool, accept);
    QFETCH(bool, closes);
    QFETCH(QString, message);
    // With code 0 no printer is added at all. Code 2 refuses the job itself, while code 3 offers
    // just A4 and Letter and has custom sizes switched off.
    if (printer)
        ReportPrinter::AddTestPrinter(
            QStringLiteral("Office"), true, printer == 2,
            printer == 3 ? QList<QPageSize>{QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)}
                         : QList<QPageSize>{},
            printer != 3);
    ReportPrinter::SetNextDialogAnswer(accept);
    QPointer<frmPrintSlip> w = OpenSlip();
    auto* v = Viewer(w, "ARViewerSlip");
    v->Tool(ReportViewer::ToolPrint)->trigger();
    QCOMPARE(Closed(w), closes);
    QCOMPARE(Shown(), message.isEmpty() ? QStringList() : QStringList{message});
    // Past this point v is used again, which is valid only while the window is alive.
    if (closes)
        return;
    // The preview stays; F7 and the PDF tool still work.
    QCOMPARE(v->PageCount(), 1);
    QTest::keyClick(w, Qt::Key_F7);
    QCOMPARE(v->PageCount(), 1);
    // The name is given without an extension; the file is then read as again.pdf, so the tool must
    // have added it.
    FileDialog::SetNextFileName(m_dir->filePath(QStringLiteral("again")));
    v->Tool(5)->trigger();
    QCOMPARE(ReadPdfInfo(m_dir->filePath(QStringLiteral("again.pdf"))).pages, 1);
}

// The messages column holds markers, not message texts: "replace" for the overwrite question and
// "failed" for the write error. Their number is also the number of message boxes expected.
void TestReceiptWindows::pdfTool_data() {
    QTest::addColumn<QString>("typed"); // "" cancels; "!" a name that cannot be written
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("cancel writes nothing") << QString() << QString() << false << QStringList();
    QTest::newRow("a name gets .pdf")
        << QStringLiteral("receipt") << QStringLiteral("receipt.pdf") << false << QStringList();
    QTest::newRow("asks before replacing") << QStringLiteral("receipt.pdf") << QStringLiteral("receipt.pdf")
                                           << true << QStringList{QStringLiteral("replace")};
    QTest::newRow("failed write keeps the old file")
        << QStringLiteral("!") << QString() << true
        << QStringList{QStringLiteral("replace"), QStringLiteral("failed")};
}

void TestReceiptWindows::pdfTool() {
    QFETCH(QString, typed);
    QFETCH(QString, file);
    QFETCH(bool, existing);
    QFETCH(QStringList, messages);
    // A 250-character name exists; writing beside it needs a longer temporary name than allowed.
    const QString target = typed == QStringLiteral("!") ? m_dir->filePath(QString(246, QLatin1Char('r')) + QStringLiteral(".pdf"))
                                                        : m_dir->filePath(QStringLiteral("receipt.pdf"));
    // The old content is three bytes that are no PDF. A readable one-page PDF afterwards proves
    // replacement, and the same bytes afterwards prove the file was left alone.
    if (existing) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QPointer<frmPrintSlip> w = OpenSlip();
    auto* v = Viewer(w, "ARViewerSlip");
    FileDialog::SetNextFileName(typed.isEmpty()                ? QString()
                                : typed == QStringLiteral("!") ? target
                                                               : m_dir->filePath(typed));
    // Agrees to the overwrite question where one is asked, so the failing row gets as far as the
    // write.
    MessageBox::SetNextAnswer(MsgAnswer::Ok);
    v->Tool(5)->trigger();
    QCOMPARE(FileDialog::Records().size(), 1);
    QCOMPARE(FileDialog::Records().at(0).title, QStringLiteral("บันทึกไฟล์ PDF"));
    QCOMPARE(FileDialog::Records().at(0).dir, ProgramFolder());
    QCOMPARE(FileDialog::Records().at(0).filter, QStringLiteral("Portable Document Format - PDF (*.pdf)"));
    QCOMPARE(MessageBox::Records().size(), messages.size());
    // value() returns an empty string past the end of the list, so rows with fewer messages skip
    // these checks without an index error.
    if (messages.value(0) == QStringLiteral("replace"))
        QCOMPARE(MessageBox::Records().at(0).buttons, MsgButtons::OkCancel);
    if (messages.value(1) == QStringLiteral("failed")) {
        QCOMPARE(MessageBox::Records().at(1).text, QStringLiteral("ไม่สามารถบันทึกไฟล์ PDF ได้: ") + target);
        QCOMPARE(MessageBox::Records().at(1).title, QStringLiteral("รายงานความผิดพลาด"));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
    }
    if (!file.isEmpty()) {
        const QString pdf = m_dir->filePath(file);
        QCOMPARE(ReadPdfInfo(pdf).pages, 1);
        // Thai text is normalized on both sides, because text extracted from a PDF need not have
        // the same character sequence as the source string.
        QVERIFY(NormalizeThai(PdfText(pdf)).contains(NormalizeThai(QStringLiteral("ใบเสร็จเลขที่: RC-0001"))));
    } else if (typed.isEmpty()) {
        QVERIFY(QDir(m_dir->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    }
    QVERIFY(!Closed(w));
    QCOMPARE(v->PageCount(), 1);
}

// Payment 2 exists but its customer does not, and payment 7 does not exist; both count as nothing
// to print. The third row uses the valid payment 1 and breaks the table, so the message must come
// from the error path.
void TestReceiptWindows::nothingToPrintCloses_data() {
    QTest::addColumn<int>("payment");
    QTest::addColumn<bool>("brokenTable");
    QTest::addColumn<QString>("start"); // of the message
    QTest::newRow("customer row missing") << 2 << false << QStringLiteral("ไม่พบข้อมูลรายการที่จะพิมพ์ใบเสร็จ.");
    QTest::newRow("no such payment") << 7 << false << QStringLiteral("ไม่พบข้อมูลรายการที่จะพิมพ์ใบเสร็จ.");
    QTest::newRow("database error") << 1 << true << QStringLiteral("Error : ");
}

void TestReceiptWindows::nothingToPrintCloses() {
    QFETCH(int, payment);
    QFETCH(bool, brokenTable);
    QFETCH(QString, start);
    // Auto-print is on and a printer is available, so the empty job list at the end shows that
    // loading stopped before printing.
    Settings(2, true);
    ReportPrinter::AddTestPrinter(QStringLiteral("Slip-80"), true);
    CurrentPaymentPK = payment;
    if (brokenTable)
        MainConnection->Execute(QStringLiteral("DROP TABLE tbl_SV_PaymentDetail"));
    QPointer<frmPrintSlip> w = OpenSlip();
    // OpenSlip() can return as soon as the window is closed or loaded, so the close is awaited
    // separately for up to 2 seconds.
    QVERIFY(QTest::qWaitFor([&] { return Closed(w); }, 2000));
    QCOMPARE(MessageBox::Records().size(), 1);
    // Only the beginning is compared, since the rest of a database error is the driver's own
    // wording.
    QVERIFY2(MessageBox::Records().at(0).text.startsWith(start),
             qPrintable(MessageBox::Records().at(0).text));
    QCOMPARE(MessageBox::Records().at(0).title,
             brokenTable ? QStringLiteral("รายงานความผิดพลาด") : QStringLiteral("รายงานสถานะ"));
    QVERIFY(ReportPrinter::Jobs().isEmpty());
}

void TestReceiptWindows::keys() {
    QPointer<frmPrintSlip> w = OpenSlip();
    QTest::keyClick(w, Qt::Key_F1);
    QCOMPARE(Shown(), QStringList{QStringLiteral("No help now.|") + AppTitle()});
    QVERIFY(!Closed(w));
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(Closed(w));
}

void TestReceiptWindows::envelopesFromTheCounterGrid() {
    // Three rows give two envelopes: the middle addressee is only spaces, so the row is skipped
    // even though it has a sender. The third has no sender and still gets its page, with an empty
    // sender field.
    g_postRows = {
        {QStringLiteral("  นายหนึ่ง\r\n99 ถนนนิมมาน\r\nเชียงใหม่ 50200"), QStringLiteral("ผู้ส่งหนึ่ง\r\nลำพูน")},
        {QStringLiteral("   "), QStringLiteral("ผู้ส่งสอง")},
        {QStringLiteral("นายสาม"), QString()}};
    QPointer<frmPrintEnvelopStandard> w = OpenEnvelopes();
    auto* v = Viewer(w, "ARViewer");
    QCOMPARE(w->windowTitle(), QStringLiteral("โปรแกรม Velmora - พิมพ์ซองจดหมาย"));
    QCOMPARE(v->Zoom(), 80);
    QCOMPARE(v->PageCount(), 2);
    QCOMPARE(v->Document().PaperTwips(), QSizeF(13680, 5940));
    const ReportPage& first = v->Document().pages.at(0);
    const ReportPage& second = v->Document().pages.at(1);
    QCOMPARE(first.TextsOf(QStringLiteral("txtName")), QStringList{g_postRows[0].first}); // as typed
    QCOMPARE(first.TextsOf(QStringLiteral("txtSender")), QStringList{g_postRows[0].second});
    QCOMPARE(second.TextsOf(QStringLiteral("txtName")), QStringList{QStringLiteral("นายสาม")});
    QCOMPARE(second.TextsOf(QStringLiteral("txtSender")), QStringList{QString()});
    for (const ReportPage* p : {&first, &second})
        QCOMPARE(p->TextsOf(QStringLiteral("lblHeadLine")), QStringList{QStringLiteral("กรุณาส่ง")});
    QCOMPARE(first.Text(QStringLiteral("txtSender"))->box.topLeft(), QPointF(1440, 585));
    QCOMPARE(first.Text(QStringLiteral("lblHeadLine"))->box.topLeft(), QPointF(4245, 1845));
    QCOMPARE(first.Text(QStringLiteral("txtName"))->box.topLeft(), QPointF(5220, 2550));
    // The two line breaks in the address give three lines, so none of them may wrap within the
    // box.
    QCOMPARE(first.Text(QStringLiteral("txtName"))->layout->lineCount(), 3);
    QVERIFY(first.barcodes.isEmpty());

    // F7 builds them again and starts at the first envelope; the print tool uses the dialog.
    v->ShowPage(2);
    // The page count must stay at 2; a rebuild that appended to the old document would give 4.
    QTest::keyClick(w, Qt::Key_F7);
    QCOMPARE(v->CurrentPage(), 1);
    QCOMPARE(v->PageCount(), 2);
    ReportPrinter::AddTestPrinter(QStringLiteral("Office"), true);
    v->Tool(ReportViewer::ToolPrint)->trigger();
    QCOMPARE(ReportPrinter::Jobs().size(), 1);
    const QString pdf = ReportPrinter::Jobs().at(0).pdfPath;
    const PdfInfo info = ReadPdfInfo(pdf);
    QCOMPARE(info.pages, 2);
    // The page is 13680 x 5940 twips, and a point is 20 twips, giving 684 x 297 points in the PDF.
    QVERIFY(qAbs(info.pageSizePoints.width() - 684) < 1 && qAbs(info.pageSizePoints.height() - 297) < 1);
    // Page 2 has no sender, so the headline and the name are its entire text.
    QCOMPARE(NormalizeThai(PdfText(pdf, 2)), NormalizeThai(QStringLiteral("กรุณาส่ง นายสาม")));
    QVERIFY(!NormalizeThai(PdfText(pdf)).contains(NormalizeThai(QStringLiteral("ชื่อและที่อยู่ผู้รับ"))));
    // Printing leaves this window open, unlike the receipt window, which closes after a successful
    // print. Escape is what closes it here.
    QVERIFY(!Closed(w));
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(Closed(w));
}

void TestReceiptWindows::envelopesNeedAnAddressee() {
    // Spaces alone and a line break alone both count as no addressee, whether or not the row has a
    // sender.
    g_postRows = {{QStringLiteral("  "), QStringLiteral("ผู้ส่ง")}, {QStringLiteral("\r\n"), QString()}};
    QPointer<frmPrintEnvelopStandard> w = OpenEnvelopes();
    QVERIFY(QTest::qWaitFor([&] { return Closed(w); }, 2000));
    // One message covers the whole grid, not one for each skipped row.
    QCOMPARE(Shown(), QStringList{QStringLiteral("ไม่มีรายชื่อผู้รับไปรษณีย์ปลายทาง.|รายงานสถานะ")});
    QVERIFY(!w || !Viewer(w, "ARViewer")->HasDocument());
}

// Supplies main() for the test program. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file; without it the class's meta-object code would not be compiled
// in.
QTEST_MAIN(TestReceiptWindows)
#include "tst_receipt_windows.moc"
