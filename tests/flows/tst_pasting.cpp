// What is pasted into the filtered boxes of the program's dialogs passes their filters as typed
// keys do, every way it can be pasted: whole, or not at all.
#include "FixtureDb.h"
#include "Pasting.h"
#include "WindowTest.h"

#include "admin/RegisterAdminForms.h"
#include "customers/RegisterCustomersForms.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "postcodes/RegisterPostcodesForms.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// Pastes text into line edits of several dialogs and compares what each box holds afterwards. The
// forms are registered and the program folder is prepared once, then init reopens the database in
// that folder for every data row. A row names the dialog, the box, the pasted text and the
// expected content, and the test body repeats it for each way PasteWays returns.
class TestPasting : public QObject {
    Q_OBJECT
private slots:
    // Registration comes first because the test asks FormRegistry for its dialogs by name. The
    // prepared folder is shared by all rows.
    void initTestCase() {
        RegisterAdminForms();
        RegisterCustomersForms();
        RegisterPostcodesForms();
        PrepareTestProgramFolder(m_dir.path());
    }
    // ResetSeams runs before the settings below, so that each row starts from the same folder,
    // connection, user and date whatever the row before it left.
    void init() {
        ResetSeams();
        SetProgramFolder(m_dir.path());
        MainConnection = std::make_unique<Connection>();
        MainConnection->Open(QDir(m_dir.path()).filePath(QStringLiteral("Velmora.mdb")));
        CurrentUserPK = 1;
        CurrentUserAdmin = true;
        Clock::SetBusinessDate(QDate(2026, 12, 26));
    }
    void cleanup() { ResetSeams(); }

    // An empty last column means the paste was refused whole, since the box is cleared before each
    // paste.
    void pastedAsTyped_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("taken"); // what the emptied box holds after the paste
        // Built from a QChar because a NUL inside a plain literal would end the text when it is
        // converted to QString.
        const QString nul(QChar(0));
        // Letters among the digits refuse the whole text; it is not thinned out to 123.
        QTest::newRow("post code with letters") << "frmCustomerDetail"
                                                << "txtPostCode"
                                                << "1a2b3"
                                                << "";
        // A line end after the last digit is dropped, so 10200 followed by CR LF still arrives as
        // 10200.
        QTest::newRow("post code from a sheet") << "frmCustomerDetail"
                                                << "txtPostCode"
                                                << "10200\r\n"
                                                << "10200";
        QTest::newRow("negative meter number") << "frmCustomerDetail"
                                               << "txtWaterMeter"
                                               << "-99"
                                               << "";
        // Here a NUL follows the line end, and the paste is refused rather than cut back to C01.
        QTest::newRow("customer code with CR LF and NUL") << "frmCustomerDetail"
                                                          << "txtCustomerID"
                                                          << "C01\r\n" + nul << "";
        // This box keeps an inner space, whereas the printed post code box in the last row refuses
        // one.
        QTest::newRow("customer code with a space") << "frmCustomerDetail"
                                                    << "txtCustomerID"
                                                    << "C 01"
                                                    << "C 01";
        QTest::newRow("address on two lines") << "frmCustomerDetail"
                                              << "txtAddress"
                                              << "12 ถนน\nสุขุมวิท"
                                              << "";
        QTest::newRow("negative sale price") << "frmProductDetail"
                                             << "txtPriceCash"
                                             << "-99"
                                             << "";
        // The comma refuses the text; it is neither stripped to give 1250.50 nor taken as the end
        // of the number.
        QTest::newRow("separated sale price") << "frmProductDetail"
                                              << "txtPriceCash"
                                              << "1,250.50"
                                              << "";
        // A plain decimal passes, which shows that the two rows above fail on the minus and the
        // comma and not because the box takes no pastes.
        QTest::newRow("sale price") << "frmProductDetail"
                                    << "txtPriceCash"
                                    << "12.5"
                                    << "12.5";
        QTest::newRow("post code list entry") << "frmPostCodeDetail"
                                              << "txtPostCode"
                                              << "1a2b3"
                                              << "";
        // The minus refuses the paste as a whole, so 1020 is not left behind as if it were a valid
        // start.
        QTest::newRow("shop post code negative") << "frmSetup"
                                                 << "txtPostCode"
                                                 << "-1020"
                                                 << "";
        QTest::newRow("prefix with a digit") << "frmSetup"
                                             << "txtProductPrefix"
                                             << "P1"
                                             << "";
        // The one row where the box changes what it accepts: small letters arrive as capitals,
        // while the hyphen and the digit stay as they are.
        QTest::newRow("user name in small letters") << "frmUserDetail"
                                                    << "txtUserID"
                                                    << "ab-1"
                                                    << "AB-1";
        // A break between two pieces of text refuses both; neither ab alone nor the joined ABCD
        // may appear.
        QTest::newRow("user name on two lines") << "frmUserDetail"
                                                << "txtUserID"
                                                << "ab\r\ncd"
                                                << "";
        QTest::newRow("printed post code with a space") << "frmPrintA12Manual"
                                                        << "txtPostCode"
                                                        << "10 200"
                                                        << "";
    }
    void pastedAsTyped() {
        QFETCH(QString, dialog);
        QFETCH(QString, box);
        QFETCH(QString, pasted);
        QFETCH(QString, taken);
        AddNewMode = true;
        auto* d = qobject_cast<QWidget*>(FormRegistry::Instance(dialog));
        QVERIFY2(d, qPrintable(dialog));
        d->show();
        auto* b = d->findChild<QLineEdit*>(box);
        QVERIFY2(b, qPrintable(box));
        b->setFocus();
        for (PasteWay way : PasteWays()) {
            // Without this an accepted text would still be there for the next way, and 12.5 could
            // become 12.512.5.
            b->clear();
            PasteInto(b, pasted, way);
            // One data row covers several ways of pasting, so the failure message names the way
            // and shows what the box held.
            QVERIFY2(b->text() == taken, qPrintable(PasteWayName(way) + QStringLiteral(": ") + b->text()));
        }
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestPasting)
#include "tst_pasting.moc"
