// The post-code directory, its dialog and its search pop-up, driven by control names on a
// fixture program folder with the shipped directory.

#include "FixtureDb.h"
#include "WindowTest.h"

#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/ui/MessageBox.h"
#include "postcodes/PostCodeDirectory.h"
#include "postcodes/RegisterPostcodesForms.h"
#include "postcodes/frmPostCodeDetail.h"
#include "postcodes/frmPostCodeMain.h"
#include "postcodes/frmPostCodeSearch.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The search goes through all descendants by object name and type. A missing control ends the
// whole run in qFatal, so callers use the result without a null check.
template <class T> T* Child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Reads the first value of the result as a number, so it serves counts and also the
// max(PostCodeID) + 1 look-up. PostCodeConnection must already be open, either through the list
// form or through OpenPostCodeDataBase().
int Rows(const QString& sql, const QVariantList& params = {}) {
    return PostCodeConnection->Scalar(sql, params).toInt();
}

} // namespace

// Each test function, and each data row of one, runs between init() and cleanup() on its own
// program folder, so a row deleted or added by one test cannot change the counts of the next. The
// tests talk to the forms through controls and through globals such as AddNewMode,
// SelectedPostCodeID and PostCodeSearchCaller, which are set before a dialog is built.
class TestPostCodes : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    // Runs once before the first test; FormRegistry::Instance can find the list by name only after
    // this registration.
    void initTestCase() { RegisterPostcodesForms(); }

    // The folder has to be filled before OpenDataBase() runs. AddNewMode is put back because the
    // detail tests leave it changed.
    void init() {
        ResetSeams();
        m_dir = std::make_unique<QTemporaryDir>();
        PrepareTestProgramFolder(m_dir->path());
        OpenDataBase();
        AddNewMode = false;
    }
    // The seams are reset while the folder still exists; resetting m_dir then deletes it.
    void cleanup() {
        ResetSeams();
        m_dir.reset();
    }

    void listShowsTheWholeDirectoryByProvince() {
        // Creating the form is what opens PostCodeConnection; the test does not open it itself.
        auto* w = qobject_cast<frmPostCodeMain*>(FormRegistry::Instance(QStringLiteral("frmPostCodeMain")));
        QVERIFY(w);
        QVERIFY(PostCodeConnection && PostCodeConnection->IsOpen());
        SGGrid* grid = Child<SGGrid>(w, "SGGridPostCode");
        const int all = Rows(QStringLiteral("SELECT count(*) FROM PostCode"));
        // Guards the comparisons below, which an empty directory would satisfy with 0 equal to 0.
        QVERIFY(all > 7000);
        QCOMPARE(grid->RowCount(), all);
        QCOMPARE(Child<QLabel>(w, "lblSearch")->text(), QStringLiteral("[จำนวน : %1 รายการ.]").arg(all));
        const int provinces = Rows(QStringLiteral("SELECT count(DISTINCT ProvinceName) FROM PostCode"));
        QCOMPARE(grid->GroupHeadingTexts(0).size(), provinces);
        QVERIFY(grid->GroupHeadingTexts(0).first().startsWith(QStringLiteral("จังหวัด ")));

        // A district searched in Thai: only its sub-districts.
        Child<QLineEdit>(w, "txtSearch")->setText(QStringLiteral("บางรัก"));
        QTest::keyClick(Child<QLineEdit>(w, "txtSearch"), Qt::Key_Return);
        // The expected number comes from a separate query. The OR counts a row once even if the
        // word stands in several of its columns.
        const int found = Rows(QStringLiteral("SELECT count(*) FROM PostCode WHERE ProvinceName LIKE '%บางรัก%' OR "
                                              "Amphur LIKE '%บางรัก%' OR Tambol LIKE '%บางรัก%'"));
        QVERIFY(found > 0);
        QCOMPARE(grid->RowCount(), found);
        QVERIFY(Child<QLineEdit>(w, "txtSearch")->text().isEmpty());

        // "_" stands for itself.
        Child<QLineEdit>(w, "txtSearch")->setText(QStringLiteral("1_2"));
        QTest::keyClick(Child<QLineEdit>(w, "txtSearch"), Qt::Key_Return);
        QCOMPARE(grid->RowCount(), 0);

        FormRegistry::Unload(w);
        // Unloading the list also has to release the directory connection, not just the window.
        QVERIFY(!PostCodeConnection);
    }

    void missingDirectoryShowsItsMessageAndGoesOn() {
        QVERIFY(QFile::remove(PostCodeDataBasePath()));
        // The form is not created at all: the registry returns null after one message, no end of
        // the program is requested, and the main database stays open.
        QVERIFY(!FormRegistry::Instance(QStringLiteral("frmPostCodeMain")));
        QCOMPARE(MessageBox::Records().size(), 1);
        QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Open Database Error : \n")));
        QVERIFY(EndProgramCodes().isEmpty());
        QVERIFY(MainConnection && MainConnection->IsOpen());
    }

    void deleteAsksFirst() {
        auto* w = qobject_cast<frmPostCodeMain*>(FormRegistry::Instance(QStringLiteral("frmPostCodeMain")));
        SGGrid* grid = Child<SGGrid>(w, "SGGridPostCode");
        const int before = grid->RowCount();
        grid->SetCurrentCell(2, 1);
        // Read before the delete, because afterwards the row is gone. It must be the key of the
        // row made current by the line above.
        const int key = grid->CellValue(1, 1).toInt();
        w->Execute(frmPostCodeMain::ID_DELETE); // Cancel is the default answer
        QCOMPARE(MessageBox::Records().last().title, QStringLiteral("ยืนยันการลบข้อมูล"));
        QCOMPARE(Rows(QStringLiteral("SELECT count(*) FROM PostCode")), before);
        // The answer has to be queued before Execute(), since the question is asked and answered
        // inside that call.
        MessageBox::SetNextAnswer(MsgAnswer::Ok);
        grid->SetCurrentCell(2, 1);
        w->Execute(frmPostCodeMain::ID_DELETE);
        QCOMPARE(Rows(QStringLiteral("SELECT count(*) FROM PostCode WHERE PostCodeID = ?"), {key}), 0);
        QCOMPARE(grid->RowCount(), before - 1);
        FormRegistry::Unload(w);
    }

    // The province column steers the set-up: -1 leaves the combo box as built, a positive number
    // is a province key to select, and 0 means that all four values are taken from an existing
    // row.
    void detailChecks_data() {
        QTest::addColumn<int>("province");
        QTest::addColumn<QString>("amphur");
        QTest::addColumn<QString>("tambol");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no province") << -1 << "อ" << "ต" << "10100" << "กรุณาเลือกจังหวัดให้เรียบร้อยก่อนด้วย.";
        // The district is a single space, so a check for an empty string alone would not catch it.
        QTest::newRow("no district") << 2 << " " << "ต" << "10100" << "กรุณาป้อนอำเภอ/เขตให้เรียบร้อยก่อนด้วย.";
        QTest::newRow("no sub-district") << 2 << "อ" << "" << "10100" << "กรุณาป้อนตำบล/แขวงให้เรียบร้อยก่อนด้วย.";
        QTest::newRow("four digits") << 2 << "อ" << "ต" << "1010" << "กรุณาป้อนรหัสไปรษณีย์ 5 หลักให้เรียบร้อยก่อนด้วย.";
        QTest::newRow("same as another row") << 0 << "" << "" << "" << "ข้อมูลรหัสไปรษณีย์นี้มีอยู่แล้ว กรุณาตรวจสอบอีกครั้งด้วย.";
    }
    // A refused save shows exactly one message and leaves the row count unchanged.
    void detailChecks() {
        QFETCH(int, province);
        QFETCH(QString, amphur);
        QFETCH(QString, tambol);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QVERIFY(OpenPostCodeDataBase());
        const int before = Rows(QStringLiteral("SELECT count(*) FROM PostCode"));
        AddNewMode = true;
        frmPostCodeDetail dlg;
        auto* cmb = Child<QComboBox>(&dlg, "cmbProvince");
        QVERIFY(cmb->findData(0) < 0); // the placeholder province is not offered
        // Zero can serve as a marker because the combo box has just been shown not to offer key 0.
        if (province == 0) {
            // The values of an existing row.
            Recordset rs = PostCodeConnection->Query(
                QStringLiteral("SELECT ProvinceFK, Amphur, Tambol, PostCode FROM PostCode ORDER BY PostCodeID LIMIT 1"));
            QVERIFY(DetailDialogTestSelect(cmb, rs.Value(QStringLiteral("ProvinceFK")).toInt()));
            amphur = rs.Text(QStringLiteral("Amphur"));
            tambol = rs.Text(QStringLiteral("Tambol"));
            code = rs.Text(QStringLiteral("PostCode"));
        } else if (province > 0) {
            QVERIFY(DetailDialogTestSelect(cmb, province));
        }
        Child<QLineEdit>(&dlg, "txtAmphur")->setText(amphur);
        Child<QLineEdit>(&dlg, "txtTambol")->setText(tambol);
        Child<QLineEdit>(&dlg, "txtPostCode")->setText(code);
        QTest::mouseClick(Child<QPushButton>(&dlg, "cmdSave"), Qt::LeftButton);
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().text, message);
        QCOMPARE(Rows(QStringLiteral("SELECT count(*) FROM PostCode")), before);
    }

    void detailAddsAndCorrects() {
        QVERIFY(OpenPostCodeDataBase());
        // Taken before the insert, this is the key the new row is expected to get.
        const int next = Rows(QStringLiteral("SELECT max(PostCodeID) + 1 FROM PostCode"));
        {
            AddNewMode = true;
            frmPostCodeDetail dlg;
            QVERIFY(DetailDialogTestSelect(Child<QComboBox>(&dlg, "cmbProvince"), 2));
            // The spaces around the district must be gone from the stored row, as checked below.
            Child<QLineEdit>(&dlg, "txtAmphur")->setText(QStringLiteral(" เขตใหม่ "));
            Child<QLineEdit>(&dlg, "txtTambol")->setText(QStringLiteral("แขวงใหม่"));
            Child<QLineEdit>(&dlg, "txtPostCode")->setText(QStringLiteral("10999"));
            QTest::mouseClick(Child<QPushButton>(&dlg, "cmdSave"), Qt::LeftButton);
            // On failure the text of the first message is printed; value(0) gives an empty record
            // when there is none, so the argument can be evaluated either way.
            QVERIFY2(MessageBox::Records().isEmpty(), qPrintable(MessageBox::Records().value(0).text));
            QVERIFY(DataSaved);
        }
        Recordset rs = PostCodeConnection->Query(QStringLiteral("SELECT * FROM PostCode WHERE PostCodeID = ?"), {next});
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.Text(QStringLiteral("Amphur")), QStringLiteral("เขตใหม่"));
        QCOMPARE(rs.Value(QStringLiteral("ProvinceFK")).toInt(), 2);
        // The directory row stores the province name beside its key, and that name must match the
        // one in the main database.
        QCOMPARE(rs.Text(QStringLiteral("ProvinceName")),
                 MainConnection->Scalar(QStringLiteral("SELECT ProvinceName FROM tbl_SM_Province WHERE ProvincePK = 2")).toString());

        AddNewMode = false;
        // Both globals must be set before the dialog is built: the next check finds the
        // sub-district already loaded.
        SelectedPostCodeID = next;
        frmPostCodeDetail dlg;
        QCOMPARE(Child<QLineEdit>(&dlg, "txtTambol")->text(), QStringLiteral("แขวงใหม่"));
        Child<QLineEdit>(&dlg, "txtPostCode")->setText(QStringLiteral("10998"));
        QTest::mouseClick(Child<QPushButton>(&dlg, "cmdSave"), Qt::LeftButton);
        QCOMPARE(Rows(QStringLiteral("SELECT count(*) FROM PostCode WHERE PostCodeID = ? AND PostCode = '10998'"), {next}), 1);
    }

    void searchPopUpChooses_data() {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<bool>("start");
        QTest::newRow("the list") << "frmPostCodeMain" << true;
        QTest::newRow("print start") << "frmPrintPostCode" << true;
        QTest::newRow("print end") << "frmPrintPostCode" << false;
    }
    void searchPopUpChooses() {
        QFETCH(QString, caller);
        QFETCH(bool, start);
        QVERIFY(OpenPostCodeDataBase());
        // The caller's name and the start flag decide which globals receive the chosen key.
        PostCodeSearchCaller = caller;
        PickingStartCode = start;
        frmPostCodeSearch dlg;
        auto* box = Child<QLineEdit>(&dlg, "txtSearch");
        box->setText(QStringLiteral("10500"));
        QTest::keyClick(box, Qt::Key_Return);
        SGGrid* grid = Child<SGGrid>(&dlg, "SGGridPostCode");
        QVERIFY(grid->RowCount() > 0);
        grid->SetCurrentCell(2, 1);
        const int key = grid->CellValue(1, 1).toInt();
        QTest::keyClick(&dlg, Qt::Key_F9);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(SelectedPostCodeID, key);
        QCOMPARE(PickedPostCode, QStringLiteral("10500"));
        const bool forPrint = caller == QLatin1String("frmPrintPostCode");
        // Only the print form fills a range end, and only the one asked for. For "print end" the
        // start stays 0 and the end gets the key; for the list both stay 0.
        QCOMPARE(PickedStartPostCodeID, forPrint && start ? key : 0);
        QCOMPARE(PickedEndPostCodeID, forPrint && !start ? key : 0);
    }

    void searchPopUpEscChangesNothing() {
        QVERIFY(OpenPostCodeDataBase());
        // A preset value shows whether Esc writes anything, and a row is made current so that
        // there is something to pick.
        SelectedPostCodeID = 77;
        frmPostCodeSearch dlg;
        Child<SGGrid>(&dlg, "SGGridPostCode")->SetCurrentCell(2, 1);
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(SelectedPostCodeID, 77);
        QVERIFY(PickedPostCode.isEmpty());
    }

private:
    // findData gives -1 for an unknown key; the selection is then cleared and false is returned.
    // It is not a slot, so Qt Test does not run it as a test.
    static bool DetailDialogTestSelect(QComboBox* cmb, int key) {
        const int i = cmb->findData(key);
        cmb->setCurrentIndex(i);
        return i >= 0;
    }
};

QTEST_MAIN(TestPostCodes)
#include "tst_postcodes.moc"
