#include "FixtureDb.h"
#include "RemittanceFixtures.h"
#include "WindowTest.h"

#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/report/ReportViewer.h"
#include "platform/system/Clock.h"
#include "platform/system/Shell.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "remittance/RegisterRemittanceForms.h"
#include "remittance/SlipRun.h"
#include "remittance/SlipRuns.h"
#include "remittance/frmJobDailyMain.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace RemittanceFixture;

namespace {

// The stand-in slip run: records what the window asked for.
QList<SlipRequest> g_requests;
// The row count the recorded run reports; it reaches the window's count label.
int g_slipRows = 0;
bool g_slipFails = false;

// The request is noted before the failure is thrown, so a failed run still counts as one run. A
// failing run also leaves ReportRecordCount as it was, so any reset seen afterwards is the
// window's work.
SlipResult RecordRun(const SlipRequest& r) {
    g_requests << r;
    if (g_slipFails)
        throw DbError(1, QStringLiteral("no such table: tbl_SV_PostGroup"));
    ReportRecordCount = g_slipRows;
    auto doc = std::make_shared<ReportDocument>();
    // Two empty pages are enough for viewerTools to recognise this document by its page count.
    doc->pages.resize(2);
    return {g_slipRows, doc};
}

} // namespace

class TestJobDaily : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opensInItsInitialState();
    void eachKindsList_data();
    void eachKindsList();
    void printCommands_data();
    void printCommands();
    void printGroupChosenByKey();
    void searchAndBarcodeInTheSlip();
    void viewerTools();
    void dateChanges_data();
    void dateChanges();
    void excelExportGuards();
    void kindsOutliveClosingAllWindows();
    void failuresAreShownOnce_data();
    void failuresAreShownOnce();
    void keys();
    void theSlipsRunsShown();

private:
    frmJobDailyMain* Open();
    // These helpers find the children by object name and give null for an unknown one, so renaming
    // a widget in the window means renaming it here too.
    SGGrid* Grid(QWidget* w) { return w->findChild<SGGrid*>(QStringLiteral("SGGridService")); }
    QLabel* Count(QWidget* w) { return w->findChild<QLabel*>(QStringLiteral("lblSearch")); }
    QLineEdit* Search(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("txtSearch")); }
    DatePicker* Begin(QWidget* w) { return w->findChild<DatePicker*>(QStringLiteral("dtpDateBegin")); }
    DatePicker* End(QWidget* w) { return w->findChild<DatePicker*>(QStringLiteral("dtpDateEnd")); }
    QComboBox* Groups(QWidget* w) { return w->findChild<QComboBox*>(QStringLiteral("cmbPrint")); }
    QCheckBox* Barcode(QWidget* w) { return w->findChild<QCheckBox*>(QStringLiteral("chkBarcode")); }
    QStringList Entries(QWidget* w);
    // Gives the command number of the ticked entry, 0 when none is ticked and -1 when more than
    // one is.
    int Checked(QWidget* w, const QString& menu);
    // Chooses entry index of the print-group list as the clerk does.
    void Choose(QWidget* w, int index);

    QTemporaryDir* m_dir = nullptr;
};

void TestJobDaily::initTestCase() {
    RegisterRemittanceForms();
}

void TestJobDaily::init() {
    ResetSeams();
    g_requests.clear();
    g_slipRows = 3;
    g_slipFails = false;
    // The runner is in place before any window opens, so no test but the last makes a real slip.
    SetSlipRunner(RecordRun);
    Clock::SetBusinessDate(Day3);
    m_dir = new QTemporaryDir;
    MainConnection = std::make_unique<Connection>();
    MainConnection->Open(CreateFixtureDatabase(m_dir->path()));
    AddStandardSet(*MainConnection);
}

void TestJobDaily::cleanup() {
    ResetSeams();
    // An empty runner replaces the recording one, so it does not stay registered after the test.
    SetSlipRunner({});
    delete m_dir;
    m_dir = nullptr;
}

frmJobDailyMain* TestJobDaily::Open() {
    auto* w = qobject_cast<frmJobDailyMain*>(FormRegistry::ShowChild(QStringLiteral("frmJobDailyMain")));
    Q_ASSERT(w);
    return w;
}

QStringList TestJobDaily::Entries(QWidget* w) {
    QStringList out;
    for (int i = 0; i < Groups(w)->count(); ++i)
        out << Groups(w)->itemText(i);
    return out;
}

int TestJobDaily::Checked(QWidget* w, const QString& menu) {
    auto* m = w->findChild<QMenu*>(menu);
    // Sent by hand because the menu is never really opened; whatever the window does to its ticks
    // on opening happens here as well.
    emit m->aboutToShow();
    int id = 0;
    for (QAction* a : m->actions())
        if (a->isChecked()) {
            if (id)
                return -1;
            id = a->data().toInt();
        }
    return id;
}

void TestJobDaily::Choose(QWidget* w, int index) {
    Groups(w)->setCurrentIndex(index);
    // Qt sends activated only when the user picks an entry, not for setCurrentIndex, so the helper
    // sends it itself. Without this the window would never hear of the choice.
    emit Groups(w)->activated(index);
}

void TestJobDaily::opensInItsInitialState() {
    frmJobDailyMain* w = Open();
    QCOMPARE(w->windowTitle(), QStringLiteral("รายการนำส่งงาน"));
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : 0 รายการ.]"));
    QCOMPARE(Search(w)->text(), QString());
    QVERIFY(Groups(w)->isEnabled());
    QCOMPARE(Groups(w)->count(), 0);
    QVERIFY(Barcode(w)->isEnabled());
    QVERIFY(Barcode(w)->isChecked());
    QCOMPARE(Begin(w)->date(), Day3);
    QCOMPARE(End(w)->date(), Day3);
    // The dates stay locked until a list or slip command is given; eachKindsList and printCommands
    // check that they open then.
    QVERIFY(!Begin(w)->isEnabled() && !End(w)->isEnabled());
    QCOMPARE(Grid(w)->ColumnCount(), 9);
    QCOMPARE(Grid(w)->ColumnCaption(3), QStringLiteral("รหัสบริการ"));
    QCOMPARE(Grid(w)->RowCount(), 0);
    QVERIFY(!w->SlipShown());
    QCOMPARE(Checked(w, QStringLiteral("mnuViews")), 0);
    QCOMPARE(Checked(w, QStringLiteral("mnuPrints")), 0);
    QCOMPARE(w->findChild<QMenu*>(QStringLiteral("mnuPrints"))->actions().size(), 10);
    // Nothing to search yet: an empty box does nothing, a text is dropped and the list disabled.
    QTest::keyClick(Search(w), Qt::Key_F7);
    // F7 with an empty box must not lock the list, unlike the search with a text below.
    QVERIFY(Groups(w)->isEnabled());
    Search(w)->setText(QStringLiteral("RC"));
    QTest::keyClick(Search(w), Qt::Key_Return);
    QCOMPARE(Search(w)->text(), QString());
    QVERIFY(!Groups(w)->isEnabled());
    QCOMPARE(Grid(w)->RowCount(), 0);
    QVERIFY(g_requests.isEmpty());
    // Barcode box and export do nothing before a kind is chosen.
    QTest::mouseClick(Barcode(w), Qt::LeftButton);
    w->Execute(frmJobDailyMain::ID_EXPORT);
    QVERIFY(g_requests.isEmpty());
    // Neither a dialog nor a message: without a kind the export ends silently, while over a shown
    // slip it gives a message, as excelExportGuards checks.
    QVERIFY(FileDialog::Records().isEmpty());
    QVERIFY(MessageBox::Records().isEmpty());
}

void TestJobDaily::eachKindsList_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("rows");
    // One footer for each group of the grid, not for each row: the three postal rows fall into two
    // groups, 1,128.00 and 32.00, while the two bank rows share one group of 3,500.00.
    QTest::addColumn<QStringList>("footers");
    QTest::newRow("post") << 1 << "รายการนำส่งงานไปรษณีย์" << 3
                          << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 1,128.00", "รวมจำนวนเงินนำส่ง (บาท): 32.00"};
    QTest::newRow("water") << 2 << "รายการนำส่งงานชำระค่าน้ำ" << 1
                           << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 500.00"};
    QTest::newRow("electricity") << 3 << "รายการนำส่งงานชำระค่าไฟฟ้า" << 1
                                 << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 490.00"};
    QTest::newRow("telephone") << 4 << "รายการนำส่งงานชำระค่าโทรศัพท์" << 1
                               << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 300.00"};
    QTest::newRow("internet") << 5 << "รายการนำส่งงานชำระค่าอินเทอร์เน็ต" << 1
                              << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 599.00"};
    QTest::newRow("bank") << 6 << "รายการนำส่งงานชำระค่าโอนเงินธนาคาร" << 2
                          << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 3,500.00"};
    QTest::newRow("credit card") << 7 << "รายการนำส่งงานชำระค่าบัตรเครดิต" << 1
                                 << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 1,200.00"};
    QTest::newRow("hire purchase") << 8 << "รายการนำส่งงานชำระค่าเช่าซื้อ/ลิสซิ่ง/สินเชื่อ" << 1
                                   << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 3,000.00"};
    QTest::newRow("insurance") << 9 << "รายการนำส่งงานชำระค่าประกันชีวิต/ประกันภัย" << 1
                               << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 800.00"};
    QTest::newRow("other") << 10 << "รายการนำส่งงานชำระค่าสินค้า/บริการอื่นๆ" << 1
                           << QStringList{"รวมจำนวนเงินนำส่ง (บาท): 150.00"};
}

void TestJobDaily::eachKindsList() {
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(int, rows);
    QFETCH(QStringList, footers);
    frmJobDailyMain* w = Open();
    // The list commands follow the kinds, so post is 511 + 1 = 512 and other is 511 + 10 = 521.
    w->Execute(511 + kind);
    QVERIFY(Begin(w)->isEnabled() && End(w)->isEnabled());
    // The command listed Day3 alone. Moving the begin makes the window list again for Day1 to
    // Day3, and the expected rows and footers belong to that wider range.
    Begin(w)->setDate(Day1);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->ViewKind(), kind);
    QCOMPARE(Grid(w)->RowCount(), rows);
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : %1 รายการ.]").arg(rows));
    QCOMPARE(Grid(w)->GroupFooterTexts(), footers);
    QVERIFY(Grid(w)->IsReadOnly());
    // The barcode box and the print groups are locked while a list is shown.
    QVERIFY(!Barcode(w)->isEnabled());
    QVERIFY(!Groups(w)->isEnabled());
    QVERIFY(!w->SlipShown());
    QCOMPARE(Checked(w, QStringLiteral("mnuViews")), 511 + kind);
    QCOMPARE(Checked(w, QStringLiteral("mnuPrints")), 0);
    QVERIFY(g_requests.isEmpty());
    QVERIFY(MessageBox::Records().isEmpty());
}

void TestJobDaily::printCommands_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    // Kind and service group are different numbers. Post, water and electricity have the same in
    // both, but internet is kind 5 and group 6, bank 6 and 7, other 10 and 11. A kind passed on as
    // the group would pass the first three rows and fail the rest.
    QTest::addColumn<int>("service");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("barcode");
    const QString all = QStringLiteral("รายการทั้งหมด");
    QTest::newRow("post") << 1 << "รายการนำส่งงานไปรษณีย์" << 1
                          << QStringList{all,
                                         "จดหมายในประเทศ",
                                         "จดหมายระหว่างประเทศ (ทางอากาศ)",
                                         "พัสดุไปรษณีย์ระหว่างประเทศ",
                                         "ไปรษณีย์ด่วนพิเศษในประเทศ (EMS)",
                                         "พัสดุไปรษณีย์ในประเทศ",
                                         "ธนาณัติในประเทศ",
                                         "ไปรษณีย์ด่วนพิเศษระหว่างประเทศ (EMS World)",
                                         "ธนาณัติออนไลน์ (e-Money Order)",
                                         "ของตีพิมพ์ในประเทศ",
                                         "ไปรษณียบัตรในประเทศ"}
                          << true;
    // A service without entries of its own still offers the entry for everything, so the list is
    // never empty.
    QTest::newRow("water") << 2 << "รายการนำส่งงานชำระค่าน้ำ" << 2 << QStringList{all} << true;
    QTest::newRow("electricity") << 3 << "รายการนำส่งงานชำระค่าไฟฟ้า" << 3 << QStringList{all} << true;
    QTest::newRow("internet") << 5 << "รายการนำส่งงานชำระค่าอินเทอร์เน็ต" << 6
                              << QStringList{all, "True Online (ทรูออนไลน์)", "3BB (ทรีบีบี)",
                                             "AIS Fibre (เอไอเอส ไฟเบอร์)"}
                              << true;
    // The bank slip's caption is worded differently from the caption of the bank list in
    // eachKindsList_data, so one text cannot serve both. It is also the one row here whose barcode
    // box is locked.
    QTest::newRow("bank") << 6 << "รายการนำส่งงานโอนเงินธนาคาร" << 7
                          << QStringList{all,
                                         "ธนาคารกรุงเทพ",
                                         "ธนาคารกสิกรไทย",
                                         "ธนาคารกรุงไทย",
                                         "ธนาคารไทยพาณิชย์",
                                         "ธนาคารกรุงศรีอยุธยา",
                                         "ธนาคารทหารไทยธนชาต",
                                         "ธนาคารออมสิน",
                                         "ธนาคารเพื่อการเกษตรและสหกรณ์การเกษตร"}
                          << false;
    QTest::newRow("other") << 10 << "รายการนำส่งงานชำระค่าสินค้า/บริการอื่นๆ" << 11 << QStringList{all} << true;
}

void TestJobDaily::printCommands() {
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(int, service);
    QFETCH(QStringList, entries);
    QFETCH(bool, barcode);
    frmJobDailyMain* w = Open();
    w->Execute(530 + kind);
    QCOMPARE(w->windowTitle(), caption);
    QVERIFY(w->SlipShown());
    QCOMPARE(w->PrintKind(), kind);
    QCOMPARE(Entries(w), entries);
    // The first entry stands for everything and carries key 0, which the request repeats as
    // printGroupPK.
    QCOMPARE(Groups(w)->currentIndex(), 0);
    QVERIFY(Groups(w)->isEnabled());
    QCOMPARE(Barcode(w)->isEnabled(), barcode);
    QVERIFY(Begin(w)->isEnabled());
    // Exactly one run: filling the group list and selecting its first entry must not start
    // another.
    QCOMPARE(g_requests.size(), 1);
    const SlipRequest& r = g_requests.first();
    QCOMPARE(r.kind, kind);
    QCOMPARE(int(r.serviceGroup), service);
    QVERIFY(!r.search);
    QCOMPARE(r.begin, Day3);
    QCOMPARE(r.end, Day3);
    QCOMPARE(r.printGroupPK, 0);
    QCOMPARE(r.printGroupIndex, 0);
    QCOMPARE(r.printGroupText, QStringLiteral("รายการทั้งหมด"));
    // This holds for the bank slip too. Its box is locked but still ticked, and the request
    // carries the tick, not whether the box can be used.
    QVERIFY(r.barcode);
    QVERIFY(r.pdfTarget.isEmpty());
    // The 3 comes from g_slipRows, so the label shows what the run reported and not the rows of
    // the grid.
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : 3 รายการ.]"));
    QCOMPARE(Checked(w, QStringLiteral("mnuPrints")), 530 + kind);
    QCOMPARE(Checked(w, QStringLiteral("mnuViews")), 0);
    // Collapse and expand act on the list only.
    w->Execute(frmJobDailyMain::ID_COLLAPSE);
    w->Execute(frmJobDailyMain::ID_EXPAND);
    QCOMPARE(g_requests.size(), 1);
    QVERIFY(MessageBox::Records().isEmpty());
}

void TestJobDaily::printGroupChosenByKey() {
    // Two providers of one name: each entry is its own row's.
    MainConnection->Execute(QStringLiteral("INSERT INTO tbl_SV_ServiceDetail (ServiceDetailPK, ServiceFK, "
                                           "ServiceDetailName) VALUES (100, 5, 'AIS (เอไอเอส)')"));
    frmJobDailyMain* w = Open();
    w->Execute(534);
    // The entry for everything, the fixture's four telephone providers and the one just added.
    QCOMPARE(Entries(w).size(), 6);
    QCOMPARE(Groups(w)->itemText(5), QStringLiteral("AIS (เอไอเอส)"));
    Choose(w, 5);
    // Position and key differ here, 5 against 100, so a window that took the position for the key
    // would fail. Looking the key up by name could find the other provider of that name.
    QCOMPARE(w->PrintGroupPK(), 100);
    QCOMPARE(g_requests.last().printGroupPK, 100);
    QCOMPARE(g_requests.last().printGroupIndex, 5);
    Choose(w, 2);
    QCOMPARE(g_requests.last().printGroupPK, 6);
    Choose(w, 0);
    QCOMPARE(w->PrintGroupPK(), 0);
    // One run for the command and one for each of the three choices.
    QCOMPARE(g_requests.size(), 4);
    QVERIFY(!g_requests.last().search);
    // The postal slip of one group; a view command keeps the print kind and the group.
    w->Execute(531);
    Choose(w, 6);
    QCOMPARE(g_requests.last().printGroupPK, 6);
    // Position and key are both 6 for this group, so the key alone would not tell them apart; the
    // text confirms which entry was taken.
    QCOMPARE(g_requests.last().printGroupText, QStringLiteral("ธนาณัติในประเทศ"));
    w->Execute(513);
    QCOMPARE(w->PrintKind(), 1);
    QCOMPARE(w->PrintGroupPK(), 6);
    // Both menus keep a tick at the same time, since the list kind and the print kind are
    // remembered separately.
    QCOMPARE(Checked(w, QStringLiteral("mnuPrints")), 531);
    QCOMPARE(Checked(w, QStringLiteral("mnuViews")), 513);
}

void TestJobDaily::searchAndBarcodeInTheSlip() {
    frmJobDailyMain* w = Open();
    w->Execute(535);
    // The quote and the percent sign are taken out, while the outer blanks stay: the run gets "
    // I-400 ". Return and F7 both start the search.
    Search(w)->setText(QStringLiteral(" I-'4%00 "));
    QTest::keyClick(Search(w), Qt::Key_Return);
    QCOMPARE(g_requests.size(), 2);
    QVERIFY(g_requests.last().search);
    QCOMPARE(g_requests.last().searchText, QStringLiteral(" I-400 "));
    QCOMPARE(Search(w)->text(), QString());
    QVERIFY(!Groups(w)->isEnabled());
    // Blanks search nothing and stay.
    Search(w)->setText(QStringLiteral(" '% "));
    QTest::keyClick(Search(w), Qt::Key_F7);
    QCOMPARE(g_requests.size(), 2);
    // Of the four characters typed only the two blanks are left. The cleaned text is put back into
    // the box, which is not emptied because no search took place.
    QCOMPARE(Search(w)->text(), QStringLiteral("  "));
    Search(w)->clear();
    // The barcode box enables the list and runs the slip again without the search.
    QTest::mouseClick(Barcode(w), Qt::LeftButton);
    QVERIFY(Groups(w)->isEnabled());
    // The third run, after the command and the search. The click took the tick away, so this
    // request asks for no barcode.
    QCOMPARE(g_requests.size(), 3);
    QVERIFY(!g_requests.last().search);
    QVERIFY(!g_requests.last().barcode);
    // A view command, then a search of that list.
    w->Execute(513);
    Search(w)->setText(QStringLiteral("W-100"));
    QTest::keyClick(Search(w), Qt::Key_F7);
    QCOMPARE(Grid(w)->RowCount(), 0); // Day3 only
    // With a list shown the search goes to the grid, so the number of slip runs stays at three.
    QCOMPARE(g_requests.size(), 3);
}

void TestJobDaily::viewerTools() {
    frmJobDailyMain* w = Open();
    w->Execute(531);
    auto* viewer = w->findChild<ReportViewer*>(QStringLiteral("ARViewerDaily"));
    QVERIFY(viewer);
    QCOMPARE(viewer->PageCount(), 2);
    QCOMPARE(viewer->Tool(frmJobDailyMain::TOOL_PREVIEW)->text(), QStringLiteral("แสดงผลก่อนพิมพ์ F7"));
    QCOMPARE(viewer->Tool(frmJobDailyMain::TOOL_PDF)->text(), QStringLiteral("บันทึกไฟล์ PDF"));
    QVERIFY(viewer->Tool(ReportViewer::ToolPrint)->isVisible());
    // The tools reach the window through the viewer, its own tools too.
    Search(w)->setText(QStringLiteral("zz"));
    // Zooming has nothing to do with searching, so the emptied box is the sign that the window was
    // told about the viewer's own tool.
    viewer->Tool(ReportViewer::ToolZoomIn)->trigger();
    QCOMPARE(Search(w)->text(), QString());
    QCOMPARE(g_requests.size(), 1);
    // The box is empty by now, so preview simply runs the slip again.
    viewer->Tool(frmJobDailyMain::TOOL_PREVIEW)->trigger();
    QCOMPARE(g_requests.size(), 2);
    Search(w)->setText(QStringLiteral("EE%"));
    w->OnViewerTool(frmJobDailyMain::TOOL_PREVIEW);
    QVERIFY(g_requests.last().search);
    QCOMPARE(g_requests.last().searchText, QStringLiteral("EE"));
    QCOMPARE(Search(w)->text(), QString());
    // The search before emptied the box, so the same tool now runs the slip without a search.
    w->OnViewerTool(frmJobDailyMain::TOOL_PREVIEW);
    QVERIFY(!g_requests.last().search);
    // The viewer's own tools run no slip here; the box is emptied all the same.
    Search(w)->setText(QStringLiteral("x"));
    const int runs = g_requests.size();
    w->OnViewerTool(1);
    QCOMPARE(g_requests.size(), runs);
    QCOMPARE(Search(w)->text(), QString());
    // PDF: a cancelled dialog builds and writes nothing.
    w->OnViewerTool(frmJobDailyMain::TOOL_PDF);
    // No file name was prepared, and the dialog then acts as if the clerk had cancelled it.
    QCOMPARE(g_requests.size(), runs);
    QVERIFY(PdfExportFileName.isEmpty());
    QCOMPARE(FileDialog::Records().size(), 1);
    QCOMPARE(FileDialog::Records().first().title, QStringLiteral("บันทึกไฟล์ PDF"));
    QCOMPARE(FileDialog::Records().first().filter, QStringLiteral("Portable Document Format - PDF (*.pdf)"));
    // With a name: the slip again without the search, for that file only.
    Search(w)->setText(QStringLiteral("EE"));
    // The name is given without an ending; the window adds it, so the run must get slip.pdf.
    FileDialog::SetNextFileName(m_dir->filePath(QStringLiteral("slip")));
    w->OnViewerTool(frmJobDailyMain::TOOL_PDF);
    QCOMPARE(g_requests.size(), runs + 1);
    QVERIFY(!g_requests.last().search);
    QCOMPARE(g_requests.last().pdfTarget, m_dir->filePath(QStringLiteral("slip.pdf")));
    // The target travels in the request. The global name must be empty again afterwards, or a
    // later run could write to the same file.
    QVERIFY(PdfExportFileName.isEmpty());
    QCOMPARE(Search(w)->text(), QString());
    // A saved PDF is not opened, unlike the Excel export.
    QVERIFY(Shell::OpenedFiles().isEmpty());
    // The next run writes no file.
    Begin(w)->setDate(Day2);
    // The date change runs the slip for the screen, and the file name of the earlier run must not
    // stick to it.
    QVERIFY(g_requests.last().pdfTarget.isEmpty());
}

void TestJobDaily::dateChanges_data() {
    // Commands separated by commas, run in order before the date moves; "group" picks entry 2 of
    // the print-group list. The runs column counts the whole test, so these commands are included.
    QTest::addColumn<QString>("commands");
    QTest::addColumn<bool>("endDate");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("search");
    QTest::addColumn<int>("groupPK");
    QTest::addColumn<int>("rows");

    // Grid shown: the list again for the new range, without the search; the end date also resets
    // the print-group list of kinds 4 to 10, and that runs no slip.
    QTest::newRow("list of other, begin") << "534,group,521" << false << "" << 2 << false << 6 << 1;
    // Traced: 534 runs the slip once, the group choice runs it again with key 6, and 521 shows a
    // list without a run. The end date then resets the group to 0 and lists again, so the total
    // stays 2.
    QTest::newRow("list of other, end") << "534,group,521" << true << "" << 2 << false << 0 << 1;
    // Kind 1 lies outside the range that is reset, so the telephone group's key 6 survives the
    // change of the end date.
    QTest::newRow("list of post, end") << "534,group,512" << true << "" << 2 << false << 6 << 3;
    // The list still has its one row although "x" is in the box: a date change does not use the
    // typed text.
    QTest::newRow("list with text typed") << "521" << false << "x" << 0 << false << 0 << 1;
    // The begin stays at Day3 while the end goes back to Day1, and both bank rows are still found.
    QTest::newRow("list of bank, reversed range") << "517" << true << "" << 0 << false << 0 << 2;
    // Slip shown: the slip again with the search flag on, whatever the box holds.
    QTest::newRow("slip of bank, begin") << "517,536" << false << "" << 2 << true << 0 << 0;
    // The search flag is on even with an empty box; the command gives one run and the date change
    // the second.
    QTest::newRow("slip of bank, end") << "536" << true << "" << 2 << true << 0 << 0;
    QTest::newRow("slip with text typed") << "531" << true << "EE" << 2 << true << 0 << 0;
    QTest::newRow("no kind yet") << "" << false << "" << 0 << false << 0 << 0;
}

void TestJobDaily::dateChanges() {
    QFETCH(QString, commands);
    QFETCH(bool, endDate);
    QFETCH(QString, typed);
    QFETCH(int, runs);
    QFETCH(bool, search);
    QFETCH(int, groupPK);
    QFETCH(int, rows);
    frmJobDailyMain* w = Open();
    // The row without commands never gets the dates unlocked by the window, so both are unlocked
    // here for all rows alike.
    End(w)->setEnabled(true);
    Begin(w)->setEnabled(true);
    for (const QString& c : commands.split(u',', Qt::SkipEmptyParts)) {
        if (c == QLatin1String("group"))
            Choose(w, 2); // the second telephone provider, key 6
        else
            w->Execute(c.toInt());
    }
    Search(w)->setText(typed);
    // From Day3 alone to Day1..Day3, by the begin; or by the end to a begin after the end, whose
    // days between are listed all the same.
    if (endDate)
        End(w)->setDate(Day1);
    else
        Begin(w)->setDate(Day1);
    QCOMPARE(g_requests.size(), runs);
    if (runs) {
        // In the list rows the last request still comes from the commands before the date change,
        // hence no search. In the slip rows it is the one the date change made.
        QCOMPARE(g_requests.last().search, search);
        QCOMPARE(g_requests.last().searchText, typed);
    }
    // A date change leaves the typed text in the box, unlike a search or a viewer tool.
    QCOMPARE(Search(w)->text(), typed);
    QCOMPARE(w->PrintGroupPK(), groupPK);
    // The grid counts only while it is shown; the 0 in the slip rows is not compared with
    // anything.
    if (!w->SlipShown())
        QCOMPARE(Grid(w)->RowCount(), rows);
    QVERIFY(MessageBox::Records().isEmpty());
}

void TestJobDaily::excelExportGuards() {
    frmJobDailyMain* w = Open();
    w->Execute(512);
    Begin(w)->setDate(Day1);
    QCOMPARE(Grid(w)->RowCount(), 3);
    // The name has Thai letters and no ending, so this also checks that .xlsx is added and that
    // such a path can be written.
    const QString typed = m_dir->filePath(QStringLiteral("นำส่ง"));
    FileDialog::SetNextFileName(typed);
    w->Execute(frmJobDailyMain::ID_EXPORT);
    QCOMPARE(Shell::OpenedFiles(), QStringList{typed + QStringLiteral(".xlsx")});
    QVERIFY(QFile::exists(typed + QStringLiteral(".xlsx")));
    // A slip shown over a grid that holds rows: the message, no dialog.
    w->Execute(531);
    // The first export left a dialog record, which would hide whether this one opens a dialog.
    FileDialog::ClearRecords();
    w->Execute(frmJobDailyMain::ID_EXPORT);
    QVERIFY(FileDialog::Records().isEmpty());
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().text, QStringLiteral("กรุณากดปุ่มเลือกดูรายการนำส่งก่อน."));
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานสถานะ"));
    QCOMPARE(MessageBox::Records().first().icon, MsgIcon::Information);
    // A failed write: the error box, nothing opened.
    w->Execute(512);
    // Both lists still hold entries from the steps before and must be empty for the checks below.
    Shell::ClearOpened();
    MessageBox::ClearRecords();
    // The folder does not exist, so the file cannot be created.
    FileDialog::SetNextFileName(m_dir->filePath(QStringLiteral("no-such-folder/x")));
    w->Execute(frmJobDailyMain::ID_EXPORT);
    QVERIFY(Shell::OpenedFiles().isEmpty());
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
}

void TestJobDaily::kindsOutliveClosingAllWindows() {
    frmJobDailyMain* w = Open();
    w->Execute(531);
    Choose(w, 6);
    w->Execute(513);
    CloseAllForms();
    w = Open();
    // Kind 2 comes from command 513, the last list shown, and print kind 1 from 531. The chosen
    // print group is not kept and falls back to 0.
    QCOMPARE(w->ViewKind(), 2);
    QCOMPARE(w->PrintKind(), 1);
    QCOMPARE(w->PrintGroupPK(), 0);
    QCOMPARE(Checked(w, QStringLiteral("mnuViews")), 513);
    QCOMPARE(Checked(w, QStringLiteral("mnuPrints")), 531);
    // Loading lists nothing, though the kinds are set.
    QCOMPARE(Grid(w)->RowCount(), 0);
    QCOMPARE(w->windowTitle(), QStringLiteral("รายการนำส่งงาน"));
    // The close command starts the next window afresh.
    w->Execute(frmJobDailyMain::ID_CLOSE);
    // The window may go only once events are handled, so the test waits. Opening again too early
    // could bring back the old window.
    QTRY_VERIFY(!FormRegistry::Loaded(QStringLiteral("frmJobDailyMain")));
    w = Open();
    QCOMPARE(w->ViewKind(), 0);
    QCOMPARE(w->PrintKind(), 0);
    QCOMPARE(Checked(w, QStringLiteral("mnuViews")), 0);
}

void TestJobDaily::failuresAreShownOnce_data() {
    // Either "slip", which makes the recorded run fail, or "drop" and a table name, which the test
    // cuts off at the blank.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("runs");
    QTest::newRow("list query") << "drop tbl_SV_PaymentPost" << 512 << 0;
    // The group list is read before the slip is run, so a failure there means no run at all.
    QTest::newRow("print-group query") << "drop tbl_SV_PostGroup" << 531 << 0;
    QTest::newRow("slip run") << "slip" << 531 << 1;
}

void TestJobDaily::failuresAreShownOnce() {
    QFETCH(QString, failure);
    QFETCH(int, command);
    QFETCH(int, runs);
    frmJobDailyMain* w = Open();
    // A list of rows first, so an empty grid shows that the failure cleared it.
    w->Execute(512);
    Begin(w)->setDate(Day1);
    QCOMPARE(Grid(w)->RowCount(), 3);
    if (failure == QLatin1String("slip"))
        g_slipFails = true;
    else
        MainConnection->Execute(QStringLiteral("DROP TABLE %1").arg(failure.section(u' ', 1)));
    // A leftover value that no step here produces, so the 0 checked below proves that the failed
    // slip cleared it.
    ReportRecordCount = 7;
    w->Execute(command);
    // A single box: the failure must not be reported again by a caller further up.
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
    QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Error : ")));
    QCOMPARE(g_requests.size(), runs);
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : 0 รายการ.]"));
    // The other two cases start a slip command, and what the hidden grid holds then is not
    // checked.
    if (command == 512)
        QCOMPARE(Grid(w)->RowCount(), 0);
    if (failure == QLatin1String("slip")) {
        QCOMPARE(ReportRecordCount, 0);
        QVERIFY(!w->SlipReport());
    }
    // The window goes on.
    QVERIFY(FormRegistry::Loaded(QStringLiteral("frmJobDailyMain")));
}

void TestJobDaily::keys() {
    frmJobDailyMain* w = Open();
    // The key goes to the grid's inner view, where the focus would be, so the window has to catch
    // it from a child.
    QTest::keyClick(Grid(w)->View(), Qt::Key_F1);
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().text, QStringLiteral("No help now."));
    QCOMPARE(MessageBox::Records().first().title, AppTitle());
    QCOMPARE(MessageBox::Records().first().buttons, MsgButtons::Ok);
    // Escape must not close the window.
    QTest::keyClick(Grid(w)->View(), Qt::Key_Escape);
    QVERIFY(FormRegistry::Loaded(QStringLiteral("frmJobDailyMain")));
    w->Execute(514);
    QTest::keyClicks(Begin(w), QStringLiteral("12"));
    // Digits typed into the date change nothing, and the last check shows that they raise no
    // message either.
    QCOMPARE(Begin(w)->date(), Day3);
    QCOMPARE(MessageBox::Records().size(), 1);
}

void TestJobDaily::theSlipsRunsShown() {
    // The slips' own runs, as the program registers them: the postal slip of the fixture's items
    // on screen, then saved as a PDF.
    SetSlipRunner(RunSlip);
    frmJobDailyMain* w = Open();
    w->Execute(531);
    End(w)->setDate(Day3);
    Begin(w)->setDate(Day1);
    auto* viewer = w->findChild<ReportViewer*>(QStringLiteral("ARViewerDaily"));
    // The same three items that the postal list shows for Day1 to Day3, counted this time by the
    // real run and not by g_slipRows.
    QCOMPARE(Count(w)->text(), QStringLiteral("[จำนวน : 3 รายการ.]"));
    QCOMPARE(ReportRecordCount, 3);
    QVERIFY(viewer->PageCount() >= 1);
    QVERIFY(w->SlipReport());
    const QString pdf = m_dir->filePath(QStringLiteral("postal.pdf"));
    FileDialog::SetNextFileName(pdf);
    w->OnViewerTool(frmJobDailyMain::TOOL_PDF);
    // The recording runner only notes the target; here the file must really be there.
    QVERIFY(QFile::exists(pdf));
    QVERIFY(PdfExportFileName.isEmpty());
    QVERIFY(MessageBox::Records().isEmpty());
}

// This test needs the full application object because it shows widgets.
QTEST_MAIN(TestJobDaily)
#include "tst_jobdaily.moc"
