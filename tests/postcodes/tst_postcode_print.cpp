// The post-code print window and the sticker window, driven by control names: the range, the
// preview, the PDF tool and the sticker list.

#include "FixtureDb.h"
#include "WindowTest.h"

#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "postcodes/frmPrintA12Manual.h"
#include "postcodes/frmPrintPostCode.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Looks a control up by type and object name, at any depth below the window. A missing name aborts
// the whole run through qFatal, not just the current test, so callers can use the pointer without
// a null check.
template <class T> T* Child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Collects the codes page by page in print order, so the size of the result is the number of lines
// printed in the whole document.
QStringList CodesShown(const ReportViewer* v) {
    QStringList out;
    for (const ReportPage& p : v->Document().pages)
        out << p.TextsOf(QStringLiteral("txtPostCode"));
    return out;
}

// When several rows share a code, the lowest PostCodeID is taken, which keeps the result the same
// from run to run.
int IdOfCode(const QString& code) {
    return PostCodeConnection
        ->Scalar(QStringLiteral("SELECT PostCodeID FROM PostCode WHERE PostCode = ? ORDER BY PostCodeID LIMIT 1"), {code})
        .toInt();
}

} // namespace

// Drives the two windows the way a user would, through named controls, key presses and tool
// actions, and judges them by the report left in the viewer, the recorded messages, the files on
// disk and the shared globals. Qt Test runs init and cleanup around each test and each data row,
// so every one starts with its own temporary folder and freshly opened databases.
class TestPostCodePrint : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    // The folder has to exist and be filled before the databases are opened. If the last check
    // fails, Qt Test does not run the test body.
    void init() {
        ResetSeams();
        m_dir = std::make_unique<QTemporaryDir>();
        PrepareTestProgramFolder(m_dir->path());
        OpenDataBase();
        QVERIFY(OpenPostCodeDataBase());
    }
    // Runs after a failed test too, so its seam settings do not reach the next one. Dropping m_dir
    // deletes the folder with its contents.
    void cleanup() {
        ResetSeams();
        m_dir.reset();
    }

    void listShowsTheRangePicked() {
        frmPrintPostCode dlg;
        auto* viewer = Child<ReportViewer>(&dlg, "ARViewer");
        const int all = PostCodeConnection->Scalar(QStringLiteral("SELECT count(*) FROM PostCode")).toInt();
        // The constructor has already built a preview: with no range picked, it prints one line
        // per table row before any key is pressed.
        QCOMPARE(CodesShown(viewer).size(), all);
        // Ends picked the wrong way round are taken the right way.
        PickedStartPostCodeID = IdOfCode(QStringLiteral("10500"));
        // The globals hold row IDs, not codes, hence the lookup.
        PickedEndPostCodeID = IdOfCode(QStringLiteral("10100"));
        QTest::keyClick(&dlg, Qt::Key_F7);
        const QStringList codes = CodesShown(viewer);
        // An empty list would pass the loop below without checking anything. The loop compares
        // text, which orders five-digit codes as their numbers would.
        QVERIFY(!codes.isEmpty());
        for (const QString& c : codes)
            QVERIFY2(c >= QLatin1String("10100") && c <= QLatin1String("10500"), qPrintable(c));
    }

    void pdfToolAsksAndWritesOnce() {
        frmPrintPostCode dlg;
        auto* viewer = Child<ReportViewer>(&dlg, "ARViewer");
        // Cancel writes nothing.
        viewer->Tool(5)->trigger();
        // No file name was queued, and the file dialog then answers as if cancelled.
        QVERIFY(QDir(m_dir->path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
        // A name without an extension gets ".pdf".
        const QString base = m_dir->filePath(QStringLiteral("list"));
        // The answer must be queued before the trigger, because the tool asks for the name while
        // it runs.
        FileDialog::SetNextFileName(base);
        viewer->Tool(5)->trigger();
        QVERIFY(QFile::exists(base + QStringLiteral(".pdf")));
        // The export name must be empty again afterwards; the F7 at the end of this test checks
        // the same thing from the outside.
        QVERIFY(PdfExportFileName.isEmpty());
        // Replacing asks first; No (the default) keeps the file.
        QFile::resize(base + QStringLiteral(".pdf"), 10);
        FileDialog::SetNextFileName(base + QStringLiteral(".pdf"));
        viewer->Tool(5)->trigger();
        // A newly written PDF would be longer than ten bytes, so this size shows that the cut-down
        // file was left alone.
        QCOMPARE(QFileInfo(base + QStringLiteral(".pdf")).size(), 10);
        // The next preview writes no file.
        QFile::remove(base + QStringLiteral(".pdf"));
        // With the old file removed first, a file found afterwards could only have come from this
        // preview.
        QTest::keyClick(&dlg, Qt::Key_F7);
        QVERIFY(!QFile::exists(base + QStringLiteral(".pdf")));
    }

    void pdfThatCannotBeWrittenIsReported() {
        frmPrintPostCode dlg;
        QFile plain(m_dir->filePath(QStringLiteral("plain")));
        // Creates an ordinary file named "plain". Using it as a folder in "plain/out.pdf" makes
        // the write fail whatever rights the test runs with.
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        FileDialog::SetNextFileName(m_dir->filePath(QStringLiteral("plain/out.pdf")));
        Child<ReportViewer>(&dlg, "ARViewer")->Tool(5)->trigger();
        QVERIFY(!MessageBox::Records().isEmpty());
        QVERIFY(MessageBox::Records().last().text.startsWith(QStringLiteral("ไม่สามารถบันทึกไฟล์ PDF ได้: ")));
        QVERIFY(PdfExportFileName.isEmpty());
        // A failed export still leaves the preview in the viewer.
        QVERIFY(Child<ReportViewer>(&dlg, "ARViewer")->HasDocument());
    }

    // Each row breaks one rule and keeps the other field valid, so the message shows which check
    // fired: two spaces count as no name, and "1011" is one digit short.
    void stickerListChecksWhatIsAdded_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "  " << "10110" << "กรุณาป้อนชื่อผู้รับให้เรียบร้อยก่อนด้วย.";
        QTest::newRow("short post code") << "นายก" << "1011" << "กรุณาป้อนรหัสไปรษณีย์ 5 หลักให้เรียบร้อยก่อนด้วย.";
    }
    void stickerListChecksWhatIsAdded() {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, message);
        frmPrintA12Manual w;
        Child<QLineEdit>(&w, "txtName")->setText(name);
        Child<QLineEdit>(&w, "txtPostCode")->setText(code);
        QTest::mouseClick(Child<QPushButton>(&w, "cmdAdd"), Qt::LeftButton);
        // Exactly one message is expected, and the refused entry must not reach the grid.
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().text, message);
        QCOMPARE(Child<SGGrid>(&w, "SGGridSticker")->RowCount(), 0);
    }

    void stickersFromAMiddleCell() {
        frmPrintA12Manual w;
        // F7 without a row only warns.
        QTest::keyClick(&w, Qt::Key_F7);
        QCOMPARE(MessageBox::Records().size(), 1);
        QVERIFY(!Child<ReportViewer>(&w, "ARViewer")->HasDocument());
        // Drops the expected warning, so that the check after the loop sees just the messages
        // raised while adding.
        MessageBox::ClearRecords();

        auto* province = Child<QComboBox>(&w, "cmbProvince");
        // findData gives -1 for a missing key, so this says the list offers no province with key
        // 0.
        QVERIFY(province->findData(0) < 0);
        for (int i = 1; i <= 3; ++i) {
            Child<QLineEdit>(&w, "txtName")->setText(QStringLiteral("ผู้รับ %1").arg(i));
            Child<QPlainTextEdit>(&w, "txtAddress")->setPlainText(QStringLiteral("99 ถนนพระราม 4\nห้อง %1").arg(i));
            Child<QLineEdit>(&w, "txtAmphur")->setText(QStringLiteral("ปทุมวัน"));
            // Selects by province key, not by position in the list.
            province->setCurrentIndex(province->findData(2));
            Child<QLineEdit>(&w, "txtPostCode")->setText(QStringLiteral("10330"));
            QTest::mouseClick(Child<QPushButton>(&w, "cmdAdd"), Qt::LeftButton);
        }
        QVERIFY(MessageBox::Records().isEmpty());
        QCOMPARE(Child<SGGrid>(&w, "SGGridSticker")->RowCount(), 3);
        QVERIFY(Child<QLineEdit>(&w, "txtName")->text().isEmpty());
        Child<QSpinBox>(&w, "txtFirstLabel")->setValue(5);
        QTest::keyClick(&w, Qt::Key_F7);
        auto* viewer = Child<ReportViewer>(&w, "ARViewer");
        QVERIFY(viewer->HasDocument());
        QCOMPARE(viewer->PageCount(), 1);
        const ReportPage& page = viewer->Document().pages[0];
        QCOMPARE(page.TextsOf(QStringLiteral("txtName")),
                 (QStringList{QStringLiteral("ผู้รับ 1"), QStringLiteral("ผู้รับ 2"), QStringLiteral("ผู้รับ 3")}));
        // Starting at label 5 leaves four blank cells, then three filled ones: 4 + 3 = 7 sections,
        // and the last label is 5 + 3 - 1 = 7. Blank cells add no txtName text, which is why three
        // names were found above.
        QCOMPARE(page.SectionsOf(QStringLiteral("Detail")).size(), 7);
        QCOMPARE(StickerLastLabel, 7);
        QCOMPARE(page.Text(QStringLiteral("txtDistrict"))->text, QStringLiteral("เขตปทุมวัน  กรุงเทพมหานคร"));

        // Remove one, clear all.
        Child<SGGrid>(&w, "SGGridSticker")->SetCurrentRow(2);
        QTest::mouseClick(Child<QPushButton>(&w, "cmdRemove"), Qt::LeftButton);
        QCOMPARE(Child<SGGrid>(&w, "SGGridSticker")->RowCount(), 2);
        // Removing row 2 moves the third recipient up into its place.
        QCOMPARE(Child<SGGrid>(&w, "SGGridSticker")->CellText(1, 2), QStringLiteral("ผู้รับ 3"));
        QTest::mouseClick(Child<QPushButton>(&w, "cmdClear"), Qt::LeftButton);
        QCOMPARE(Child<SGGrid>(&w, "SGGridSticker")->RowCount(), 0);
    }
};

// Supplies main() with the QApplication that widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPostCodePrint)
#include "tst_postcode_print.moc"
