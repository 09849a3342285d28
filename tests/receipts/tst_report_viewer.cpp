/*
 * Drives a ReportViewer through its tool bar actions, keys and calls, and checks the page shown,
 * the zoom, the printing and the PDF it writes. The tests share one three-page document, which
 * Pages() lays out afresh from a small ReportLayout subclass. Printers, dialogs and message boxes
 * are scripted through static functions: a test queues the answer, triggers the tool, then reads
 * what was recorded. ResetSeams() runs before and after each test, because those queues and
 * records outlive the viewer.
 */
#include "PdfReadBack.h"
#include "WindowTest.h"

#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QFile>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace {

// Three pages of a 3000 x 4500 twips paper: one row a page.
class ThreePages : public ReportLayout {
public:
    // Number of the row last fetched, and so the number printed on its page. It only counts up, so
    // a layout object serves for one run.
    int row = 0;
    ThreePages() {
        PageSetup().paper = ReportPageSetup::CustomPaper(3000, 4500);
        PageSetup().leftMargin = PageSetup().topMargin = PageSetup().rightMargin = PageSetup().bottomMargin =
            150;
        PageSetup().bodyWidth = 2700;
        // The margins leave 4500 - 150 - 150 = 4200 twips of height. One row of 4000 fits, a
        // second does not and starts a new page.
        Detail().height = 4000;
        Detail().AddTextBox(QStringLiteral("txtRow"), 0, 0, 2700, 300, {QStringLiteral("Tahoma"), 10});
    }

protected:
    // The calls see row as 1, 2, 3 and 4; the fourth sets eof, so three rows are laid out.
    void FetchData(bool& eof) override { eof = ++row > 3; }
    void DetailFormat() override { Ctl(QStringLiteral("txtRow")).text = QStringLiteral("หน้า %1").arg(row); }
};

// Builds a new layout each time: a used one has its row counter past 3 and would report the end at
// its first fetch.
ReportDocument Pages() {
    ThreePages layout;
    return layout.Run();
}

// Shows a separator as "|", so a comparison covers where the separators stand as well as the
// captions.
QStringList Captions(ReportViewer& v) {
    QStringList out;
    for (QAction* a : v.ToolBar()->actions())
        out << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return out;
}

} // namespace

class TestReportViewer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ResetSeams(); }
    void cleanup() { ResetSeams(); }

    void toolsByPositionAndClicksReported();
    void zoomAndPages();
    void printToolSaysWhetherPagesWentToAPrinter_data();
    void printToolSaysWhetherPagesWentToAPrinter();
    void savePdfAs_data();
    void savePdfAs();
};

void TestReportViewer::toolsByPositionAndClicksReported() {
    ReportViewer v;
    v.SetDocument(Pages());
    // Positions count from 0: four tools stand at 0 to 3 and a separator at 4. The hidden
    // separator stays in the bar, so the inserts at 4 and 5 push it on to 6.
    v.HideTool(4);
    v.InsertTool(4, QStringLiteral("แสดงผลก่อนพิมพ์ F7"), QIcon(), 4);
    v.InsertTool(5, QStringLiteral("บันทึกไฟล์ PDF"), QIcon(), 5);
    QCOMPARE(Captions(v).mid(0, 7),
             (QStringList{QStringLiteral("&Print..."), QStringLiteral("ย่อ"), QStringLiteral("ขยาย"),
                          QStringLiteral("ขนาด"), QStringLiteral("แสดงผลก่อนพิมพ์ F7"),
                          QStringLiteral("บันทึกไฟล์ PDF"), QStringLiteral("|")}));
    QVERIFY(!v.ToolBar()->actions().at(6)->isVisible()); // the separator that stood at 4
    for (int own : {1, 2, 3, 6, 7, 8, 9, 10, 11})
        QVERIFY(v.Tool(own));

    int pageWhenReported = 0;
    QList<QPair<int, QString>> clicks;
    // Each report overwrites pageWhenReported, so after both clicks it holds the page seen during
    // the next-page report: 2 if the page turned before the signal, 1 if after. A failing QVERIFY
    // in here leaves the lambda but not the test function.
    connect(&v, &ReportViewer::ToolClick, this, [&](int id, const QString& caption, bool printed) {
        clicks.append({id, caption});
        pageWhenReported = v.CurrentPage();
        QVERIFY(!printed);
    });
    v.Tool(5)->trigger();
    v.Tool(ReportViewer::ToolNextPage)->trigger();
    QCOMPARE(clicks, (QList<QPair<int, QString>>{{5, QStringLiteral("บันทึกไฟล์ PDF")},
                                                 {10, QStringLiteral("หน้าถัดไป")}}));
    QCOMPARE(pageWhenReported, 2); // reported after it acted
    v.Tool(ReportViewer::ToolLastPage)->trigger();
    QCOMPARE(v.CurrentPage(), 3);
    QVERIFY(!v.Tool(ReportViewer::ToolNextPage)->isEnabled());
    QTest::keyClick(&v, Qt::Key_Home);
    QCOMPARE(v.CurrentPage(), 1);
    QTest::keyClick(&v, Qt::Key_PageDown);
    QCOMPARE(v.CurrentPage(), 2);
    // A new document starts again at its first page.
    v.SetDocument(Pages());
    QCOMPARE(v.CurrentPage(), 1);
}

void TestReportViewer::zoomAndPages() {
    ReportViewer v;
    v.resize(600, 800);
    v.SetDocument(Pages());
    auto* view = v.findChild<QScrollArea*>(QStringLiteral("scrPages"))->widget();
    QCOMPARE(v.PageCount(), 3);
    // 100 %: 15 twips a pixel, so the 3000 x 4500 paper is 200 x 300 pixels (and the grey around).
    QCOMPARE(view->size(), QSize(200 + 24, 300 + 24));
    // 75 % of 200 x 300 is 150 x 225. The grey border, 12 pixels a side, does not scale.
    v.SetZoom(75);
    QCOMPARE(view->size(), QSize(150 + 24, 225 + 24));
    // The zoom steps differ in size: one up from 75 adds 5, while the two down from 80 take off 30
    // together.
    v.Tool(ReportViewer::ToolZoomIn)->trigger();
    QCOMPARE(v.Zoom(), 80);
    v.Tool(ReportViewer::ToolZoomOut)->trigger();
    v.Tool(ReportViewer::ToolZoomOut)->trigger();
    QCOMPARE(v.Zoom(), 50);
    // What the screen shows is the page: paint it and find ink where the text stands.
    v.SetZoom(100);
    QImage shot(view->size(), QImage::Format_RGB32);
    view->render(&shot);
    bool ink = false;
    // The text box starts at 12 pixels of grey plus a margin of 150 / 15 = 10, that is at 22. Its
    // height of 300 twips is 20 pixels, so the rows 22 to 41 cover it.
    for (int y = 12 + 10; y < 12 + 30 && !ink; ++y)
        for (int x = 12 + 10; x < 12 + 100 && !ink; ++x)
            ink = qGray(shot.pixel(x, y)) < 128;
    QVERIFY(ink);
}

void TestReportViewer::printToolSaysWhetherPagesWentToAPrinter_data() {
    QTest::addColumn<int>("printers"); // 0 none, 1 a good default, 2 a refusing default
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("printed");
    // Expected box as "text|title"; empty means that no box may appear.
    QTest::addColumn<QString>("message");
    QTest::newRow("printed") << 1 << true << true << QString();
    QTest::newRow("dialog cancelled") << 1 << false << false << QString();
    QTest::newRow("no printer") << 0 << true << false
                                << QStringLiteral("ไม่พบเครื่องพิมพ์ กรุณาตรวจสอบการติดตั้งเครื่องพิมพ์.|รายงานสถานะ");
    // The dialog is accepted here, yet the printer refuses the job, so the click must still be
    // reported as not printed.
    QTest::newRow("refused") << 2 << true << false
                             << QStringLiteral("ไม่สามารถพิมพ์ไปยังเครื่องพิมพ์ Slip-80 ได้.|รายงานความผิดพลาด");
}

void TestReportViewer::printToolSaysWhetherPagesWentToAPrinter() {
    QFETCH(int, printers);
    QFETCH(bool, accept);
    QFETCH(bool, printed);
    QFETCH(QString, message);
    if (printers > 0)
        ReportPrinter::AddTestPrinter(QStringLiteral("Slip-80"), true, printers == 2);
    ReportPrinter::SetNextDialogAnswer(accept);
    ReportViewer v;
    v.SetDocument(Pages());
    QSignalSpy spy(&v, &ReportViewer::ToolClick);
    v.Tool(ReportViewer::ToolPrint)->trigger();
    // One report comes whatever the outcome; its third argument tells whether pages reached a
    // printer.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), int(ReportViewer::ToolPrint));
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("&Print..."));
    QCOMPARE(spy.at(0).at(2).toBool(), printed);
    QCOMPARE(ReportPrinter::Jobs().size(), printed ? 1 : 0);
    if (printed) {
        QVERIFY(ReportPrinter::Jobs().at(0).withDialog);
        QCOMPARE(ReportPrinter::Jobs().at(0).pages, 3);
    }
    QStringList shown;
    for (const auto& r : MessageBox::Records())
        shown << r.text + QLatin1Char('|') + r.title;
    QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(v.PageCount(), 3); // the preview stays
}

void TestReportViewer::savePdfAs_data() {
    QTest::addColumn<QString>("typed");   // what the dialog returns ("" cancels)
    QTest::addColumn<bool>("existing");   // a file is there already
    QTest::addColumn<int>("replace");     // the answer to the question, when asked
    QTest::addColumn<QString>("written"); // the file written, or "" for none
    QTest::addColumn<bool>("asked");
    QTest::newRow("cancel") << QString() << false << 0 << QString() << false;
    QTest::newRow("no extension gets .pdf")
        << QStringLiteral("receipt") << false << 0 << QStringLiteral("receipt.pdf") << false;
    QTest::newRow("existing, replace")
        << QStringLiteral("old.pdf") << true << int(MsgAnswer::Ok) << QStringLiteral("old.pdf") << true;
    QTest::newRow("existing, keep") << QStringLiteral("old.pdf") << true << int(MsgAnswer::Cancel)
                                    << QString() << true;
}

void TestReportViewer::savePdfAs() {
    QFETCH(QString, typed);
    QFETCH(bool, existing);
    QFETCH(int, replace);
    QFETCH(QString, written);
    QFETCH(bool, asked);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("old.pdf"));
    if (existing) {
        // The file is closed at the end of this block, so its content is on disk before the viewer
        // looks for it.
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Cancelling needs an empty name; joining the empty text to the folder would give a path
    // instead.
    FileDialog::SetNextFileName(typed.isEmpty() ? QString() : dir.filePath(typed));
    // 0 marks a row in which no question is expected, so no answer is queued for it.
    if (replace)
        MessageBox::SetNextAnswer(MsgAnswer(replace));
    ReportViewer v;
    v.SetDocument(Pages());
    QCOMPARE(v.SavePdfAs(QStringLiteral("บันทึกไฟล์ PDF"), dir.path(), QStringLiteral("PDF (*.pdf)")),
             !written.isEmpty());
    QCOMPARE(FileDialog::Records().size(), 1);
    QCOMPARE(FileDialog::Records().at(0).title, QStringLiteral("บันทึกไฟล์ PDF"));
    QCOMPARE(FileDialog::Records().at(0).dir, dir.path());
    QCOMPARE(MessageBox::Records().size(), asked ? 1 : 0);
    // A written file is read back as a PDF; otherwise the folder must list just what it held
    // before.
    if (!written.isEmpty())
        QCOMPARE(ReadPdfInfo(dir.filePath(written)).pages, 3);
    else
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 existing ? QStringList{QStringLiteral("old.pdf")} : QStringList());
    if (existing && written.isEmpty()) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
    }
}

QTEST_MAIN(TestReportViewer)
#include "tst_report_viewer.moc"
