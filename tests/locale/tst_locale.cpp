/*
 * Tests the Thai regional settings and the restart dialog frmRegion against a registry kept in an
 * ini file and a restart that is only recorded. init gives each test a fresh temporary folder,
 * points RegistryStore and the program folder at it, and sets a US English locale, so a test
 * begins with nothing stored on a machine that is not Thai. The tests then call the functions or
 * press the dialog's keys and buttons, and judge the outcome by the values read back and by the
 * restarts in m_restarts. cleanup must follow each test, because the restart hook points into the
 * test object.
 */
#include "WindowTest.h"

#include "shell/locale/ThaiLocale.h"
#include "shell/locale/frmRegion.h"

#include "platform/system/ProgramFolder.h"
#include "platform/system/RegistryStore.h"
#include "platform/system/SystemLocale.h"
#include "platform/ui/ThaiDate.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
const QString Hkcu = QStringLiteral("HKEY_CURRENT_USER");
const QString Hklm = QStringLiteral("HKEY_LOCAL_MACHINE");

// Gives an empty string while the value is absent; the dialog tests use that to show that nothing
// has been written yet.
QString Language() {
    return RegistryStore::Read(Hklm, NlsLanguageKey, QStringLiteral("Default")).toString();
}
QString CodePage() {
    return RegistryStore::Read(Hklm, NlsCodePageKey, QStringLiteral("ACP")).toString();
}
} // namespace

class TestLocale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void runAsAdministratorNamesFixedProgramFile();
    void emptyMachineStringWritesNothing();
    void thaiDateSettingsRecorded();
    void regionButtonsWriteLanguageValues_data();
    void regionButtonsWriteLanguageValues();
    void regionRefusesClose();
    void regionOfferOnlyOffThaiMachines();

private:
    // Made in init and deleted in cleanup. It holds registry.ini, so whatever a test writes goes
    // with it.
    QTemporaryDir* m_dir = nullptr;
    // One entry per call of the restart hook: the program and its arguments.
    QList<QPair<QString, QStringList>> m_restarts;
};

void TestLocale::init() {
    ResetSeams();
    m_dir = new QTemporaryDir;
    RegistryStore::SetFile(m_dir->filePath(QStringLiteral("registry.ini")));
    SetProgramFolder(m_dir->path());
    m_restarts.clear();
    frmRegion::SetRestartHook([this](const QString& program, const QStringList& args) {
        m_restarts.append({program, args});
    });
    // Set after ResetSeams; a test that needs another locale overrides it again.
    SetSystemLocaleOverride(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestLocale::cleanup() {
    // The hook captures this, so it is taken out before the test ends.
    frmRegion::SetRestartHook({});
    ResetSeams();
    delete m_dir;
    m_dir = nullptr;
}

void TestLocale::runAsAdministratorNamesFixedProgramFile() {
    // A folder name with a blank in it: the path is expected back as it is, without quotes.
    SetProgramFolder(m_dir->filePath(QStringLiteral("shop folder")));
    MarkRunAsAdministrator();
    const QString name = m_dir->filePath(QStringLiteral("shop folder")) + QStringLiteral("\\Velmora.exe");
    QCOMPARE(RegistryStore::ValueNames(Hkcu, AppCompatLayersKey), QStringList{name});
    QCOMPARE(RegistryStore::Read(Hkcu, AppCompatLayersKey, name).toString(), QStringLiteral("~ RUNASADMIN"));
}

void TestLocale::emptyMachineStringWritesNothing() {
    RegWriteMachineString(QStringLiteral("SOFTWARE\\New\\Key"), QStringLiteral("V"), QString());
    // The ini file comes into being with the first write, so its absence shows that the empty
    // string was dropped before the store was touched.
    QVERIFY(!QFile::exists(RegistryStore::FilePath()));
    // A key that does not exist yet is made on the way.
    RegWriteMachineString(QStringLiteral("SOFTWARE\\New\\Key"), QStringLiteral("V"), QStringLiteral("x"));
    QCOMPARE(RegistryStore::Read(Hklm, QStringLiteral("SOFTWARE\\New\\Key"), QStringLiteral("V")).toString(),
             QStringLiteral("x"));
}

void TestLocale::thaiDateSettingsRecorded() {
    ForceThaiDateSettings();
    QVERIFY(ThaiDateSettingsForced());
    const auto value = [](const char* name) {
        return RegistryStore::Read(Hkcu, InternationalKey, QString::fromLatin1(name)).toString();
    };
    QCOMPARE(value("iCalendarType"), QStringLiteral("7"));
    QCOMPARE(value("sShortDate"), QStringLiteral("dd/MM/yy"));
    QCOMPARE(value("sLongDate"), QStringLiteral("dd MMMM yyyy"));
    // What the screens show: a day in 2019 carries the Buddhist-era year 62.
    QCOMPARE(ThaiDate::ShortDate(QDate(2019, 7, 4)), QStringLiteral("04/07/62"));
}

void TestLocale::regionButtonsWriteLanguageValues_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("restarts");
    QTest::addColumn<int>("result");
    // Only the result and the restart differ between the rows. The language values are expected in
    // all five, even when the clerk cancels.
    QTest::newRow("Restart") << "cmdRestart" << true << int(QDialog::Accepted);
    QTest::newRow("Alt+R") << "altr" << true << int(QDialog::Accepted);
    QTest::newRow("Cancel") << "cmdExit" << false << int(QDialog::Rejected);
    QTest::newRow("Alt+C") << "altc" << false << int(QDialog::Rejected);
    QTest::newRow("Esc") << "esc" << false << int(QDialog::Rejected);
}

void TestLocale::regionButtonsWriteLanguageValues() {
    QFETCH(QString, action);
    QFETCH(bool, restarts);
    QFETCH(int, result);

    frmRegion dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(Language(), QString());

    // Esc goes to a button, so the row covers the key pressed while a child control has the focus.
    // For the alt rows the last letter is the key: "altr" sends Alt+R.
    if (action == QLatin1String("esc"))
        QTest::keyClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdRestart")), Qt::Key_Escape);
    else if (action.startsWith(QLatin1String("alt")))
        QTest::keyClick(&dialog, action.back().toLatin1(), Qt::AltModifier);
    else
        QTest::mouseClick(dialog.findChild<QPushButton*>(action), Qt::LeftButton);

    // A mnemonic clicks its button a moment later.
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), result);
    QCOMPARE(Language(), QStringLiteral("041E"));
    QCOMPARE(CodePage(), QStringLiteral("874"));
    if (restarts) {
        QCOMPARE(m_restarts.size(), 1);
        QCOMPARE(m_restarts.first().first, QCoreApplication::applicationFilePath());
    } else {
        QVERIFY(m_restarts.isEmpty());
    }
}

void TestLocale::regionRefusesClose() {
    frmRegion dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Restart Program"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // close() returns false when the dialog ignores the close event. The window must then still be
    // open, with no language value written and no restart asked for.
    QVERIFY(!dialog.close());
    QVERIFY(dialog.isVisible());
    QCOMPARE(Language(), QString());
    QVERIFY(m_restarts.isEmpty());
    // Esc is the way out that remains, which also shows that the refusal above does not lock the
    // clerk in.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
}

void TestLocale::regionOfferOnlyOffThaiMachines() {
    SetSystemLocaleOverride(QLocale(QLocale::Thai, QLocale::Thailand));
    QVERIFY(SystemLocaleIsThai());
    QVERIFY(!ShowRegionOfferIfNeeded());
    // On a Thai machine the check must leave no trace, not even an empty registry file.
    QVERIFY(!QFile::exists(RegistryStore::FilePath()));

    // Elsewhere the offer is shown modally and Esc returns to the caller.
    SetSystemLocaleOverride(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(!SystemLocaleIsThai());
    bool sawOffer = false;
    // Armed before the call below, because a modal dialog does not return control until it is
    // closed.
    WhenModal<frmRegion>([&sawOffer](frmRegion* offer) {
        sawOffer = true;
        QTest::keyClick(offer, Qt::Key_Escape);
    });
    // True means that the offer was made, not that it was accepted: here it was left by Esc.
    QVERIFY(ShowRegionOfferIfNeeded());
    QVERIFY(sawOffer);
    QCOMPARE(Language(), QStringLiteral("041E"));
    QVERIFY(m_restarts.isEmpty());

    // The values written stand for the switch: the next start makes no offer.
    QVERIFY(SystemLocaleIsThai());
    // The override still says German, so the answer can only come from the values stored by the
    // offer.
    QVERIFY(!ShowRegionOfferIfNeeded());
}

QTEST_MAIN(TestLocale)
#include "tst_locale.moc"
