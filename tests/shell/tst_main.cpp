// The main window driven as the clerk meets it: start-up, command routing, log-out and exit.

#include "FixtureDb.h"
#include "WindowTest.h"

#include "shell/common/FormRegistry.h"
#include "shell/main/HTMLHelp.h"
#include "shell/common/INIwrite.h"
#include "shell/locale/ThaiLocale.h"
#include "shell/login/frmLogin.h"
#include "shell/main/frmMain.h"
#include "shell/main/frmSplash.h"
#include "shell/common/frmStatus.h"
#include "shell/login/frmStatusUpdate.h"
#include "shell/common/gHelpers.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RegistryStore.h"
#include "platform/system/Shell.h"
#include "platform/system/SingleInstance.h"
#include "platform/system/SystemLocale.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <tuple>

namespace {

// A stand-in dialog that closes itself as soon as it is shown, after running its action.
class FakeDialog : public QDialog {
public:
    // The action may be left out; the dialog then only closes itself.
    explicit FakeDialog(std::function<void()> action = {}) : m_action(std::move(action)) {}

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        // Put off until the event loop runs, because accept() can end exec() only after exec() has
        // entered its loop. The action therefore also runs while the dialog is open and modal.
        QTimer::singleShot(0, this, [this] {
            if (m_action)
                m_action();
            accept();
        });
    }

private:
    std::function<void()> m_action;
};

// Records, in order, the object names of the top-level windows as they are shown.
class ShowRecorder : public QObject {
public:
    QStringList shown;

protected:
    // Installed on the application object, so it sees the events of all widgets. It only watches:
    // returning false lets each event go on to its receiver.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show) {
            auto* w = qobject_cast<QWidget*>(o);
            // Child widgets, unnamed windows and Qt's own helpers are passed over. A window shown
            // twice in a row is listed once, so A, A, B becomes A, B, while A, B, A keeps all
            // three.
            if (w && w->isWindow() && !w->objectName().isEmpty() &&
                !w->objectName().startsWith(QLatin1String("qt_")) &&
                (shown.isEmpty() || shown.last() != w->objectName()))
                shown << w->objectName();
        }
        return false;
    }
};

// Answers the next log-in dialog with the user and password, as typed into its boxes.
void ScriptLogin(const QString& user, const QString& password) {
    // Has to be set up before the step that opens the dialog, since that step does not return
    // until the dialog is closed. The lambda holds copies of both strings because it runs after
    // this function has returned.
    WhenModal<frmLogin>([user, password](frmLogin* dlg) {
        dlg->findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(user);
        dlg->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(password);
        dlg->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
}

// The environment variable wins; when it is unset or empty, the path compiled into the test is
// used.
QString SourceDir() {
    const QString env = QString::fromLocal8Bit(qgetenv("VELMORA_SOURCE_DIR"));
    return env.isEmpty() ? QStringLiteral(VELMORA_SOURCE_DIR_DEFAULT) : env;
}

// The widget is left unnamed here. startUpOrder expects a child opened through the registry to
// bear the form's name all the same.
QWidget* NewPlainWindow() {
    return new QWidget;
}

// Gives null when no child is active, so comparing it with an expected window fails without a
// crash.
QWidget* ActiveChild(frmMain& w) {
    QMdiSubWindow* sub = w.MdiArea()->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

} // namespace

class TestShellMain : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<frmMain> m_main;
    // One recorder serves the whole run; init() empties its list for each test.
    ShowRecorder m_recorder;
    // Counted and not just flagged, so a program that ends twice fails the comparison with 1.
    int m_endCount = 0;
    // Stays -1 until the end handler runs. The tests expect 0 for an ordinary end and 1 when the
    // database is refused.
    int m_endCode = -1;

    // Start-up with the real log-in dialog answered by the shipped user.
    void StartLoggedIn() {
        // The answer is prepared first, because StartUp does not return before the log-in is over.
        // A failed check below leaves only this helper: the test is marked as failed, but its
        // remaining lines still run.
        ScriptLogin(QStringLiteral("ADMIN"), QStringLiteral("admin"));
        m_main->StartUp();
        QCOMPARE(m_endCount, 0);
        QVERIFY(CurrentUserPK != 0);
    }

    // Counts only the frames that still hold a window, since the frame of a closed child can stay
    // in the area's list after its window has gone.
    int ChildCount() const {
        int n = 0;
        for (QMdiSubWindow* s : m_main->MdiArea()->subWindowList())
            if (s->widget())
                ++n;
        return n;
    }

private slots:
    void initTestCase() {
        qApp->installEventFilter(&m_recorder);
        // Adds these steps to ResetSeams, which runs before and after each test. With an interval
        // of 0 the splash and the upgrade window run through their ticks without waiting.
        AddSeamReset([] {
            frmStatusUpdate::SetTickIntervalMs(0);
            frmSplash::SetTickIntervalMs(0);
            HelpObject.reset(); // made afresh for each program folder
        });
        RegisterShellForms();
    }

    void init() {
        ResetSeams();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Puts Velmora.ini and Velmora.mdb into the folder; several tests below change or remove
        // them before they call StartUp.
        PrepareTestProgramFolder(m_dir->path());
        // The ordinary case is a Thai machine, on which start-up shows no frmRegion. startUpOrder
        // overrides this for its other row.
        SetSystemLocaleOverride(QLocale(QLocale::Thai, QLocale::Thailand));
        m_endCount = 0;
        m_endCode = -1;
        // Takes the place of really ending the process, so code after the end request runs on and
        // the tests can check the state it leaves.
        SetEndProgramHandler([this](int code) {
            ++m_endCount;
            m_endCode = code;
        });
        // The shell's own dialogs are real; the windows of other subsystems are stand-ins.
        RegisterShellForms();
        for (const char* name :
             {"frmPAYMain", "frmPaymentMain", "frmCustomerMain", "frmPostOfficeMain", "frmPostSpecialMain",
              "frmPublicMain", "frmPostCodeMain", "frmPrintA12Manual", "frmJobDailyClose", "frmJobDailyPOST",
              "frmReportMain", "frmProductMain"})
            FormRegistry::Register(QString::fromLatin1(name), NewPlainWindow);
        // Not built into this test program: its command must do nothing.
        FormRegistry::Register(QStringLiteral("frmJobDailyMain"),
                               [] { return static_cast<QWidget*>(nullptr); });
        // Emptied last, so that the list begins with the windows of this test's own start-up.
        m_recorder.shown.clear();
        m_main = std::make_unique<frmMain>();
    }

    void cleanup() {
        // The children go first, then the main window, then the database, and the folder last,
        // when nothing has its files open any longer.
        CloseAllForms();
        ProgramEnding = true; // the window goes without the exit question
        m_main.reset();
        CloseDataBase();
        ResetSeams();
        m_dir.reset();
    }

    void startUpOrder_data() {
        QTest::addColumn<bool>("thaiLocale");
        QTest::newRow("Thai machine") << true;
        QTest::newRow("other locale") << false;
    }
    void startUpOrder() {
        QFETCH(bool, thaiLocale);
        if (!thaiLocale)
            SetSystemLocaleOverride(QLocale(QLocale::English, QLocale::UnitedStates));
        // Closes itself at once; a dialog waiting for input would hold StartUp for good.
        FormRegistry::Register(QStringLiteral("frmRegion"), [] { return new FakeDialog; });
        bool datesForcedBeforeFirstChild = false;
        // The maker runs at the moment start-up opens its first child. If the registry key already
        // has values then, the date settings were written before that child was made.
        FormRegistry::Register(QStringLiteral("frmPAYMain"), [&datesForcedBeforeFirstChild] {
            datesForcedBeforeFirstChild =
                !RegistryStore::ValueNames(HKEY_CURRENT_USER_ROOT, InternationalKey).isEmpty();
            return new QWidget;
        });

        StartLoggedIn();

        QStringList expected = {QStringLiteral("frmMain"), QStringLiteral("frmSplash"),
                                QStringLiteral("frmLogin")};
        // Position 2 lies between the splash and the log-in, which gives frmMain, frmSplash,
        // frmRegion, frmLogin.
        if (!thaiLocale)
            expected.insert(2, QStringLiteral("frmRegion"));
        m_recorder.shown.removeAll(QStringLiteral("frmStatusUpdate")); // shown when the upgrade seeds
        QVERIFY2(m_recorder.shown == expected, qPrintable(m_recorder.shown.join(QLatin1Char(','))));
        QVERIFY(MainConnection && MainConnection->IsOpen());
        QCOMPARE(DataBasePath, m_dir->path() + QStringLiteral("/Velmora.mdb"));
        QVERIFY(datesForcedBeforeFirstChild);
        // The log-in alone opens one child, the records window; tests that open more count from
        // there.
        QCOMPARE(ChildCount(), 1);
        QCOMPARE(ActiveChild(*m_main)->objectName(), QStringLiteral("frmPAYMain"));
        QVERIFY(m_main->isMaximized());
        QVERIFY(m_main->windowTitle().startsWith(QStringLiteral("Quenbrill - Velmora Software เวอร์ชั่น ")));
        QVERIFY(MessageBox::Records().isEmpty());
        // The log-in wrote its user-log row.
        QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT count(*) FROM tbl_SM_UserLog")).toInt(), 1);
    }

    void startUpLoginClosedByCloseBox() {
        FormRegistry::Register(QStringLiteral("frmLogin"),
                               [] { return new FakeDialog([] { ProgramEnding = true; }); });
        m_main->StartUp();
        QCOMPARE(m_endCount, 1);
        QVERIFY(MessageBox::Records().isEmpty()); // no exit question
        QVERIFY(RegistryStore::ValueNames(HKEY_CURRENT_USER_ROOT, InternationalKey)
                    .isEmpty()); // dates not forced
        QCOMPARE(ChildCount(), 0);
        QVERIFY(!IsFormLoaded(QStringLiteral("frmPAYMain")));
        // The connection opened for the log-in must be gone again, although nobody got in.
        QVERIFY(!MainConnection);
        QVERIFY(!m_main->isVisible());
    }

    void startUpWithMissingDatabase_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("file moved") << "moved.mdb";
        QTest::newRow("folder gone") << "gone/Velmora.mdb"; // no lock file can be made there either
    }
    void startUpWithMissingDatabase() {
        QFETCH(QString, path);
        // Points the settings at a path without a database, while the real file stays untouched in
        // the program folder.
        WriteIniValue(m_dir->filePath(QStringLiteral("Velmora.ini")), QStringLiteral("Default"),
                      QStringLiteral("Data"), m_dir->filePath(path));
        m_main->StartUp();
        QCOMPARE(m_endCount, 1);
        // Exactly one box: the missing file is reported once and not again by a later step of the
        // start.
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานสถานะ"));
        QVERIFY(m_recorder.shown.isEmpty()); // the main window was never shown
    }

    // The start opens only this program's database: a file that lacks what the program reads is
    // named with what it lacks and the program ends before the log-in; a file of an earlier
    // version, which lacks only what the upgrade adds, starts and is brought up to date.
    void startUpOpensOnlyTheProgramsDatabase_data() {
        // "change" is the SQL run on the file before the start. "named" is what the message must
        // contain; when it is empty, the file has to start normally.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("named");
        QTest::newRow("earlier version") << QStringLiteral("ALTER TABLE tbl_SM_System DROP COLUMN PrintSize; "
                                                           "ALTER TABLE tbl_SM_System DROP COLUMN ProvinceFK")
                                         << QString();
        QTest::newRow("a column missing") << QStringLiteral("ALTER TABLE tbl_SM_User DROP COLUMN CompleteName")
                                          << QStringLiteral("tbl_SM_User.CompleteName");
        QTest::newRow("a table missing") << QStringLiteral("DROP TABLE tbl_SV_Payment")
                                         << QStringLiteral("tbl_SV_Payment");
    }
    void startUpOpensOnlyTheProgramsDatabase() {
        QFETCH(QString, change);
        QFETCH(QString, named);
        {
            // The inner block ends this connection before StartUp opens the same file.
            Connection c;
            c.Open(m_dir->filePath(QStringLiteral("Velmora.mdb")));
            c.Execute(change);
        }
        if (named.isEmpty()) {
            StartLoggedIn();
            QVERIFY(MessageBox::Records().isEmpty());
            // Looks up both dropped columns by name in SQLite's own column list; a count of 2 says
            // the upgrade put both back.
            QCOMPARE(MainConnection
                         ->Scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info('tbl_SM_System') "
                                                 "WHERE name IN ('PrintSize', 'ProvinceFK')"))
                         .toInt(),
                     2);
            return;
        }
        m_main->StartUp();
        QCOMPARE(m_endCount, 1);
        // A refused database ends with code 1, unlike the silent end of a second copy, which gives
        // 0.
        QCOMPARE(m_endCode, 1);
        QCOMPARE(MessageBox::Records().size(), 1);
        QVERIFY2(MessageBox::Records().first().text.contains(named), qPrintable(MessageBox::Records().first().text));
        QVERIFY(!m_recorder.shown.contains(QStringLiteral("frmLogin")));
        QVERIFY(!MainConnection);
    }

    void startUpWithUnusableSettingsFile() {
        // A settings file that cannot be read is reported by the database opening, not a crash.
        const QString ini = m_dir->filePath(QStringLiteral("Velmora.ini"));
        QVERIFY(QFile::remove(ini));
        // A folder bearing the file's name cannot be opened as a file, whatever rights the user
        // running the tests has.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Velmora.ini")));
        m_main->StartUp();
        QCOMPARE(m_endCount, 1);
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().title, AppTitle());
        QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Open Database Error : \n75 ")));
        QVERIFY(m_recorder.shown.isEmpty());
    }

    void secondCopyEndsSilently() {
        // Plays the copy that is already running. It stays in scope to the end of the test, so the
        // lock is held while StartUp tries to get it.
        SingleInstance running;
        QVERIFY(running.TryLockDatabase(m_dir->filePath(QStringLiteral("Velmora.mdb"))));
        // Read inside a lambda so that the file is closed again before StartUp runs. The bytes are
        // compared at the end to show that the second copy wrote nothing to the settings.
        const QByteArray iniBefore = [&] {
            QFile f(m_dir->filePath(QStringLiteral("Velmora.ini")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        m_main->StartUp();
        QCOMPARE(m_endCount, 1);
        QCOMPARE(m_endCode, 0);
        QVERIFY(MessageBox::Records().isEmpty());
        QVERIFY(m_recorder.shown.isEmpty());
        QVERIFY(!MainConnection);
        // The second copy has to stop before start-up writes anything, to the registry as little
        // as to the settings file.
        QVERIFY(RegistryStore::ValueNames(HKEY_CURRENT_USER_ROOT, AppCompatLayersKey).isEmpty());
        QFile f(m_dir->filePath(QStringLiteral("Velmora.ini")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), iniBefore);
    }

    void exitCancelledKeepsEverything_data() {
        QTest::addColumn<int>("id");        // 0: the close box
        QTest::addColumn<bool>("scripted"); // false: the box's default button answers
        QTest::newRow("close box") << 0 << true;
        QTest::newRow("104") << 104 << true;
        QTest::newRow("808") << 808 << true;
        QTest::newRow("1027") << 1027 << true;
        QTest::newRow("1027, default button") << 1027 << false;
    }
    // Goes through each way out of the program and refuses it twice. After each refusal the
    // window, its two children and the connection must be as they were.
    void exitCancelledKeepsEverything() {
        QFETCH(int, id);
        QFETCH(bool, scripted);
        StartLoggedIn();
        m_main->Execute(801);
        QCOMPARE(ChildCount(), 2);
        for (int round = 0; round < 2; ++round) { // the next exit still asks
            // Without this the second round would find two records where it expects one.
            MessageBox::ClearRecords();
            // In the row without a prepared answer the default button decides. As the expectations
            // stay the same, that button has to be Cancel.
            if (scripted)
                MessageBox::SetNextAnswer(MsgAnswer::Cancel);
            // Id 0 is no command; it stands for the window's own close box, which must lead to the
            // same question.
            if (id == 0)
                m_main->close();
            else
                m_main->Execute(id);
            QCOMPARE(MessageBox::Records().size(), 1);
            const auto& r = MessageBox::Records().first();
            QCOMPARE(r.text, QStringLiteral("คุณแน่ใจว่าต้องการจบการทำงานของโปรแกรม ?"));
            QCOMPARE(r.title, QStringLiteral("ยืนยันการจบรายการ"));
            QCOMPARE(r.icon, MsgIcon::Question);
            QCOMPARE(r.buttons, MsgButtons::OkCancel);
            QCOMPARE(m_endCount, 0);
            QVERIFY(m_main->isVisible());
            QCOMPARE(ChildCount(), 2);
            QVERIFY(MainConnection && MainConnection->IsOpen());
        }
    }

    void exitConfirmed() {
        StartLoggedIn();
        m_main->Execute(801);
        // Made by the program's own helper, so the exit has to delete it. The file other.tmp below
        // is made by the test and must survive, which shows that the exit removes only what is its
        // own.
        const QString ours = NewViewerTempFile();
        const QString foreign = m_dir->filePath(QStringLiteral("other.tmp"));
        {
            QFile f(foreign);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Noted before the exit, to find this session's log row afterwards.
        const int logPK = CurrentLogPK;
        MessageBox::SetNextAnswer(MsgAnswer::Ok);
        m_main->Execute(1027);
        QCOMPARE(m_endCount, 1);
        QCOMPARE(m_endCode, 0);
        QVERIFY(!MainConnection);
        QVERIFY(!QFile::exists(ours));
        QVERIFY(QFile::exists(foreign));

        // The program's connection is closed by now, so the test opens its own. Finding both
        // log-out fields filled means they were written before the database was closed.
        Connection db;
        db.Open(m_dir->filePath(QStringLiteral("Velmora.mdb")));
        Recordset rs = db.Query(
            QStringLiteral("SELECT LogOutDate, LogOutTime FROM tbl_SM_UserLog WHERE PK = ?"), {logPK});
        QVERIFY(!rs.Eof());
        QVERIFY(!rs.Text(QStringLiteral("LogOutDate")).isEmpty());
        QVERIFY(!rs.Text(QStringLiteral("LogOutTime")).isEmpty());
    }

    void exitConfirmedPassesOverFailures() {
        // Nobody logged in and no database: the exit still ends the program.
        MessageBox::SetNextAnswer(MsgAnswer::Ok);
        // The exit has a log-out to record and a database to close, and here it finds neither; a
        // step with nothing to work on must not stop the ones after it.
        m_main->Execute(808);
        QCOMPARE(m_endCount, 1);
    }

    void counterOrRecords_data() {
        QTest::addColumn<int>("id");
        QTest::newRow("tab bar") << 802;
        QTest::newRow("menu") << 1026;
    }
    // Both ids follow one rule: bring the counter forward if it is open, otherwise show the
    // records window. The test goes through the states in turn: nothing open, both open, counter
    // gone.
    void counterOrRecords() {
        QFETCH(int, id);
        m_main->Execute(id);
        QWidget* records = FormRegistry::Loaded(QStringLiteral("frmPAYMain"));
        QVERIFY(records);
        QCOMPARE(ActiveChild(*m_main), records);
        QVERIFY(!IsFormLoaded(QStringLiteral("frmPaymentMain")));

        // The records window's add command opens the counter; the command now brings it forward.
        QWidget* counter = FormRegistry::ShowChild(QStringLiteral("frmPaymentMain"));
        // For id 802 this gives 1026, and for 1026 it gives 802.
        m_main->Execute(802 + 1026 - id); // the other id of the pair
        QCOMPARE(ActiveChild(*m_main), counter);
        m_main->Execute(id);
        QCOMPARE(ActiveChild(*m_main), counter);
        QCOMPARE(FormRegistry::Loaded(QStringLiteral("frmPAYMain")), records); // untouched
        QCOMPARE(ChildCount(), 2);

        FormRegistry::Unload(counter);
        // With the counter gone the command falls back to the records window, and it is the one
        // made at the start, not a new one. The counter's frame may go a little later, hence the
        // waiting count.
        m_main->Execute(id);
        QCOMPARE(ActiveChild(*m_main), records);
        QTRY_COMPARE(ChildCount(), 1);
    }

    void childCommandsOpenOneInstance_data() {
        // Several forms can be reached from the tab bar and from a menu, such as frmCustomerMain
        // by 801 and 1030. Each id has a row of its own, so a wrong route shows up by its number.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("form");
        QTest::newRow("801") << 801 << "frmCustomerMain";
        QTest::newRow("1030") << 1030 << "frmCustomerMain";
        QTest::newRow("803") << 803 << "frmPostOfficeMain";
        QTest::newRow("1032") << 1032 << "frmPostOfficeMain";
        QTest::newRow("804") << 804 << "frmPostSpecialMain";
        QTest::newRow("1033") << 1033 << "frmPostSpecialMain";
        QTest::newRow("805") << 805 << "frmPublicMain";
        QTest::newRow("1057") << 1057 << "frmPublicMain";
        QTest::newRow("806") << 806 << "frmPostCodeMain";
        QTest::newRow("807") << 807 << "frmPrintA12Manual";
        QTest::newRow("1029") << 1029 << "frmJobDailyClose";
        QTest::newRow("1059") << 1059 << "frmJobDailyPOST";
        QTest::newRow("1043") << 1043 << "frmReportMain";
        QTest::newRow("1031") << 1031 << "frmProductMain";
        QTest::newRow("1052") << 1052 << "frmJobDailyMain";
    }
    void childCommandsOpenOneInstance() {
        QFETCH(int, id);
        QFETCH(QString, form);
        int made = 0;
        FormRegistry::Register(form, [&made] {
            ++made;
            return new QWidget;
        });
        // The window in front must belong to another form. 801 opens frmCustomerMain, so the rows
        // for that form use 803 and all others use 801.
        const int other = form == QLatin1String("frmCustomerMain") ? 803 : 801;
        m_main->Execute(other); // another window in front
        m_main->Execute(id);
        QWidget* first = FormRegistry::Loaded(form);
        QVERIFY(first);
        QCOMPARE(ActiveChild(*m_main), first);
        m_main->Execute(other);
        m_main->Execute(id);
        QCOMPARE(ActiveChild(*m_main), first);
        // The command ran twice but the window was made once: the second run only brought it
        // forward.
        QCOMPARE(made, 1);
        // The window under test and the other one; neither command left a second copy.
        QCOMPARE(ChildCount(), 2);
    }

    void closedChildIsMadeAfresh() {
        int made = 0;
        FormRegistry::Register(QStringLiteral("frmCustomerMain"), [&made] {
            ++made;
            return new QWidget;
        });
        m_main->Execute(801);
        // Turns null when the window is deleted, so the test can tell a deleted window from one
        // that is only hidden.
        QPointer<QWidget> first = FormRegistry::Loaded(QStringLiteral("frmCustomerMain"));
        QVERIFY(first);
        first->close(); // the window's own close command
        QTRY_VERIFY(first.isNull());
        // The frame goes separately from the window inside it. Without this wait the count of 1
        // after reopening could be thrown off by the old frame.
        QTRY_VERIFY(m_main->MdiArea()->subWindowList().isEmpty());
        m_main->Execute(801);
        QCOMPARE(made, 2);
        QCOMPARE(m_main->MdiArea()->subWindowList().size(), 1);

        // Closing the frame closes the window inside it.
        QPointer<QWidget> second = FormRegistry::Loaded(QStringLiteral("frmCustomerMain"));
        m_main->MdiArea()->subWindowList().first()->close();
        QTRY_VERIFY(second.isNull());
        // The registry must forget a window closed through its frame too, or the next command
        // would try to bring forward one that no longer exists.
        QVERIFY(!IsFormLoaded(QStringLiteral("frmCustomerMain")));
    }

    void commandsThatDoNothing_data() {
        QTest::addColumn<int>("id");
        QTest::newRow("window not built in") << 1052;
        QTest::newRow("unknown id") << 9999;
        QTest::newRow("a drop-down menu's id") << 1022;
        QTest::newRow("dialog not built in") << 1035;
    }
    // The window is not started here, so there is neither a user nor a database; a command that
    // did something would show as a child, a box or an end request.
    void commandsThatDoNothing() {
        QFETCH(int, id);
        m_main->Execute(id);
        QCOMPARE(ChildCount(), 0);
        QVERIFY(MessageBox::Records().isEmpty());
        QCOMPARE(m_endCount, 0);
    }

    void closeAllQuestion_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("scripted"); // false: the box's default button answers
        QTest::newRow("1037 cancel") << 1037 << "frmCompact" << false << true;
        QTest::newRow("1037 ok") << 1037 << "frmCompact" << true << true;
        QTest::newRow("1038 cancel") << 1038 << "frmLocateDataBase" << false << true;
        QTest::newRow("1038 ok") << 1038 << "frmLocateDataBase" << true << true;
        QTest::newRow("1038 default button") << 1038 << "frmLocateDataBase" << false << false;
    }
    void closeAllQuestion() {
        QFETCH(int, id);
        QFETCH(QString, dialog);
        QFETCH(bool, ok);
        QFETCH(bool, scripted);
        // Stays -1 if the dialog never opens, which keeps that case apart from 0, a dialog opened
        // after all children had closed.
        int childrenWhenShown = -1;
        FormRegistry::Register(dialog, [this, &childrenWhenShown] {
            // The count is taken while the dialog is open, so it tells whether the children closed
            // before it and not just by the end of the command.
            return new FakeDialog([this, &childrenWhenShown] { childrenWhenShown = ChildCount(); });
        });
        m_main->Execute(801);
        // Two children are open when the question comes, so a routine that closed only the active
        // one would be found out.
        m_main->Execute(802);
        if (scripted)
            MessageBox::SetNextAnswer(ok ? MsgAnswer::Ok : MsgAnswer::Cancel);
        m_main->Execute(id);
        QCOMPARE(MessageBox::Records().size(), 1);
        const auto& r = MessageBox::Records().first();
        QCOMPARE(r.text, QStringLiteral("คุณอนุญาตให้ระบบทำการปิดหน้าต่างในโปรแกรมทุกตัว?"));
        QCOMPARE(r.title, QStringLiteral("ยืนยันการปิดโปรแกรม"));
        QCOMPARE(r.icon, MsgIcon::Question);
        QCOMPARE(r.buttons, MsgButtons::OkCancel);
        if (ok) {
            QCOMPARE(childrenWhenShown, 0);
            // The dialog has already seen no children; this makes sure that none has come back
            // once it is closed.
            QTRY_COMPARE(ChildCount(), 0);
        } else {
            QCOMPARE(childrenWhenShown, -1); // no dialog opened
            QCOMPARE(ChildCount(), 2);
        }
        QVERIFY(!IsFormLoaded(dialog)); // a modal dialog is released once closed
    }

    void modalCommandsShowTheirDialog_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("1035") << 1035 << "frmSetup";
        QTest::newRow("1036") << 1036 << "frmUserDetail";
        QTest::newRow("1058") << 1058 << "frmBackupRestore";
    }
    void modalCommandsShowTheirDialog() {
        QFETCH(int, id);
        QFETCH(QString, dialog);
        bool shownModally = false;
        FormRegistry::Register(dialog, [&shownModally] {
            auto* dlg = new FakeDialog([&shownModally] {
                QWidget* modal = QApplication::activeModalWidget();
                shownModally = modal && modal->objectName() == QLatin1String("fake");
            });
            dlg->setObjectName(QStringLiteral("fake"));
            return dlg;
        });
        m_main->Execute(801);
        m_main->Execute(id);
        QVERIFY(shownModally);
        QCOMPARE(ChildCount(), 1); // the open child stays as it was
        QVERIFY(MessageBox::Records().isEmpty());
        QVERIFY(!IsFormLoaded(dialog)); // released once closed
    }

    void passwordCommandShowsOwnRecord() {
        // Starts with the value that fails the test, so the test cannot pass if the dialog is
        // never made.
        bool addNewModeAtLoad = true;
        FormRegistry::Register(QStringLiteral("frmUserDetail"), [&addNewModeAtLoad] {
            // Read in the maker, because the flag must be cleared before the dialog is built and
            // not only by the time it is shown.
            addNewModeAtLoad = AddNewMode;
            return new FakeDialog;
        });
        AddNewMode = true; // as a new transaction on the counter leaves it
        m_main->Execute(1036);
        QVERIFY(!addNewModeAtLoad);
    }

    void aboutShowsSplash() {
        m_main->Execute(1039);
        // The main window is not shown in this test, so the splash is the only entry. It runs out
        // by itself thanks to the zero tick interval, and Execute returns after it has been
        // released.
        QCOMPARE(m_recorder.shown, QStringList{QStringLiteral("frmSplash")});
        QVERIFY(!IsFormLoaded(QStringLiteral("frmSplash")));
    }

    void logOutClosesEveryChild() {
        StartLoggedIn();
        const int firstLog = CurrentLogPK;
        const int user = CurrentUserPK;
        m_main->Execute(801);
        m_main->Execute(803);
        // The records window from the start-up and the two opened here.
        QCOMPARE(ChildCount(), 3);

        // Both answers are prepared beforehand, because the one command asks the question and then
        // shows the log-in before it returns.
        MessageBox::SetNextAnswer(MsgAnswer::Ok);
        ScriptLogin(QStringLiteral("ADMIN"), QStringLiteral("admin"));
        m_main->Execute(1048);

        QCOMPARE(m_endCount, 0);
        QTRY_COMPARE(ChildCount(), 0);
        // Unlike the start-up, a new log-in after a log-out opens no records window: the clerk
        // finds an empty main window.
        QVERIFY(FormRegistry::LoadedForms().isEmpty());
        QCOMPARE(CurrentUserPK, user);
        // The same user gets a new log row, while the old one must have received its log-out date.
        QVERIFY(CurrentLogPK != firstLog);
        QVERIFY(
            !MainConnection
                 ->Scalar(QStringLiteral("SELECT LogOutDate FROM tbl_SM_UserLog WHERE PK = ?"), {firstLog})
                 .toString()
                 .isEmpty());
        QVERIFY(m_main->isVisible());
    }

    void helpPage() {
        // There is no Help folder yet, so the command must warn and open nothing.
        m_main->Execute(1040);
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานสถานะ"));
        QCOMPARE(MessageBox::Records().first().icon, MsgIcon::Warning);
        QVERIFY(Shell::OpenedFiles().isEmpty());

        MessageBox::ClearRecords();
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Help")));
        const QString page = m_dir->filePath(QStringLiteral("Help/index.html"));
        // The page is the one from the source tree's resources, so the test also fails if that
        // file is missing there.
        QVERIFY(QFile::copy(SourceDir() + QStringLiteral("/resources/Help/index.html"), page));
        m_main->Execute(1040);
        // A second call opens the page again; the help is not limited to one opening per run.
        m_main->Execute(1040);
        QVERIFY(MessageBox::Records().isEmpty());
        QCOMPARE(Shell::OpenedFiles(), (QStringList{page, page}));
        // The page is there but no program opens it: a warning names the page.
        Shell::SetOpenFails(true);
        m_main->Execute(1040);
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().icon, MsgIcon::Warning);
        QVERIFY(MessageBox::Records().first().text.contains(page));
        // The text for a missing page would mislead here, since the page exists; a failed opening
        // needs its own wording.
        QVERIFY(!MessageBox::Records().first().text.startsWith(QStringLiteral("ไม่พบไฟล์คู่มือ")));
    }

    void minimumSize() {
        m_main->showNormal();
        // A twip is 1/1440 inch, so at 96 dpi the minimum of 13920 x 10890 is 928 x 726 pixels.
        // The size asked for is below it both ways, and the window has to grow back.
        m_main->resize(400, 300);
        const QSize min = TwipsSize(13920, 10890);
        QTRY_VERIFY(m_main->width() >= min.width() && m_main->height() >= min.height());
        m_main->showMaximized();
        QTRY_VERIFY(m_main->isMaximized());
    }

    void commandBars() {
        // The menu bar: six drop-down menus with their entries in order, separators where a group begins.
        const QList<QPair<int, QList<int>>> menus = {{1022, {1026, 0, 1052, 1029, 0, 1059}},
                                                     {1021, {1043}},
                                                     {1023, {1030, 1031, 0, 1057, 0, 1032, 1033}},
                                                     {1024, {1038, 0, 1035, 1036, 0, 1037, 1058}},
                                                     {1047, {1048, 0, 1027}},
                                                     {1025, {1040, 1039}}};
        const QList<QAction*> top = m_main->menuBar()->actions();
        QCOMPARE(top.size(), menus.size());
        for (int i = 0; i < menus.size(); ++i) {
            QMenu* menu = top[i]->menu();
            QVERIFY(menu);
            QCOMPARE(menu->objectName(), QStringLiteral("menu%1").arg(menus[i].first));
            // A separator is noted as 0, so one comparison checks the entries, their order and the
            // grouping: {1040, 1039} would fail with a line between the two.
            QList<int> ids;
            for (QAction* a : menu->actions())
                ids << (a->isSeparator() ? 0 : a->data().toInt());
            QCOMPARE(ids, menus[i].second);
        }
        QCOMPARE(m_main->menuBar()->actions().at(0)->text(), QStringLiteral("รายการประจำวัน"));
        QCOMPARE(FindCommand(m_main.get(), 1057)->text(), QStringLiteral("ตั้งอัตราค่าบริการการรับชำระเงิน"));
        QCOMPARE(FindCommand(m_main.get(), 1057)->toolTip(), QStringLiteral("ตั้งอัตราค่าบริการสาธารณูปโภค"));

        // The tab bar: eight buttons in order.
        auto* tab = m_main->findChild<QToolBar*>(QStringLiteral("TabToolBar"));
        QVERIFY(tab);
        QList<int> tabIds;
        // Separators and actions without an id are no commands and do not count among the eight.
        for (QAction* a : tab->actions())
            if (!a->isSeparator() && a->data().isValid())
                tabIds << a->data().toInt();
        QCOMPARE(tabIds, (QList<int>{801, 802, 803, 804, 805, 806, 807, 808}));
        QCOMPARE(FindCommand(m_main.get(), 807)->text(), QStringLiteral("พิมพ์ฉลาก A12"));

        // A click on a button reaches the routing.
        QVERIFY(TriggerCommand(m_main.get(), 801));
        // Written in capitals on purpose: form names are found whatever their case.
        QVERIFY(IsFormLoaded(QStringLiteral("FRMCUSTOMERMAIN")));
        QVERIFY(m_main->statusBar()->isVisible() || !m_main->isVisible());
    }

    void commandTexts_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("toolTip"); // empty: the caption
        // An empty tool tip here means that the entry shows its caption as the tip. Only entries
        // whose tip differs carry a text of their own.
        const QList<std::tuple<int, const char*, const char*>> rows = {
            {1026, "ชำระค่าบริการ", ""},
            {1052, "รายการนำส่งงาน", "รายการนำส่งงานบริการต่างๆ"},
            {1029, "รายการปิดงานนำส่ง", "ข้อมูลการปิดงานที่นำส่ง"},
            {1059, "สรุปการนำส่งไปรษณีย์", ""},
            {1043, "รายงานสรุปบัญชีรายรับ", ""},
            {1030, "ข้อมูลลูกค้า", ""},
            {1031, "ข้อมูลสินค้า", ""},
            {1057, "ตั้งอัตราค่าบริการการรับชำระเงิน", "ตั้งอัตราค่าบริการสาธารณูปโภค"},
            {1032, "ตั้งค่างานไปรษณีย์หลัก", ""},
            {1033, "ตั้งค่างานไปรษณีย์พิเศษ", ""},
            {1038, "กำหนดตำแหน่งฐานข้อมูล", ""},
            {1035, "ตั้งค่าเริ่มต้นระบบ", ""},
            {1036, "เปลี่ยนรหัสผ่าน", ""},
            {1037, "ซ่อมบำรุงข้อมูล", ""},
            {1058, "สำรองข้อมูล", ""},
            {1048, "ออกจากระบบ", ""},
            {1027, "จบโปรแกรม", ""},
            {1040, "คู่มือการใช้โปรแกรม", "ช่วยเหลือ"},
            {1039, "เกี่ยวกับโปรแกรม", ""},
            {801, "ข้อมูลลูกค้า", ""},
            {802, "ชำระค่าบริการ", ""},
            {803, "ตั้งอัตราไปรษณีย์หลัก", ""},
            {804, "ตั้งอัตราไปรษณีย์พิเศษ", ""},
            {805, "ตั้งอัตราค่าบริการ", ""},
            {806, "รหัสไปรษณีย์ไทย", ""},
            {807, "พิมพ์ฉลาก A12", ""},
            {808, "จบโปรแกรม", ""},
        };
        // Each row is named after its id, so a failure names the command. The texts are kept as
        // UTF-8 literals and converted here.
        for (const auto& [id, caption, tip] : rows)
            QTest::addRow("%d", id) << id << QString::fromUtf8(caption) << QString::fromUtf8(tip);
    }
    void commandTexts() {
        QFETCH(int, id);
        QFETCH(QString, caption);
        QFETCH(QString, toolTip);
        // Looked up by id and not by caption, since some captions occur twice: 801 and 1030 have
        // the same one.
        QAction* a = FindCommand(m_main.get(), id);
        QVERIFY(a);
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->toolTip(), toolTip.isEmpty() ? caption : toolTip);
        QVERIFY(a->isEnabled());
        QVERIFY(a->shortcut().isEmpty()); // no entry has a keyboard shortcut
        QVERIFY(!a->icon().isNull());
    }

    void menuCaptions() {
        // In the order of the menu ids checked in commandBars, from 1022 to 1025.
        const QStringList expected = {QStringLiteral("รายการประจำวัน"), QStringLiteral("แสดงรายงาน"),
                                      QStringLiteral("รายการหลัก"),     QStringLiteral("ตั้งค่าระบบ"),
                                      QStringLiteral("จบการทำงาน"),    QStringLiteral("ข้อมูลโปรแกรม")};
        QStringList captions;
        for (QAction* a : m_main->menuBar()->actions())
            captions << a->text();
        QCOMPARE(captions, expected);
        auto* tab = m_main->findChild<QToolBar*>(QStringLiteral("TabToolBar"));
        QVERIFY(tab);
        QCOMPARE(tab->windowTitle(), QStringLiteral("รายการหลัก"));
        QCOMPARE(tab->iconSize(), QSize(32, 32));
    }

    void caption_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("ending");
        // The minor number always takes two digits: 30 stays "4.30", 5 becomes "4.05" and 0
        // becomes "1.00".
        QTest::newRow("4.30") << 4 << 30 << "เวอร์ชั่น 4.30";
        QTest::newRow("4.5") << 4 << 5 << "เวอร์ชั่น 4.05";
        QTest::newRow("1.0") << 1 << 0 << "เวอร์ชั่น 1.00";
    }
    void caption() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, ending);
        const QString caption = frmMain::MainCaption(major, minor);
        QVERIFY(caption.startsWith(QStringLiteral("Quenbrill - Velmora Software ")));
        QVERIFY2(caption.endsWith(ending), qPrintable(caption));
    }

    void splashClosesItself() {
        // Run twice with a new splash each time: the second must count its 100 ticks from the
        // beginning and not go on from the first.
        for (int run = 0; run < 2; ++run) {
            frmSplash splash;
            // Nobody clicks or types here; exec() returns only because the ticks run out.
            splash.exec();
            QCOMPARE(splash.ElapsedTicks(), short(100));
            QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("lblWarning"))->text(), QString());
        }
    }

    void splashClosesOnClickOrKey_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("closes");
        QTest::newRow("click on picture") << "picture" << true;
        QTest::newRow("click on warning") << "warning" << false;
        QTest::newRow("character key") << "key" << true;
        QTest::newRow("shift alone") << "shift" << false;
    }
    void splashClosesOnClickOrKey() {
        QFETCH(QString, input);
        QFETCH(bool, closes);
        // With a minute per tick the splash cannot run out during the test, so when it closes, the
        // click or key did it.
        frmSplash::SetTickIntervalMs(60000);
        frmSplash splash;
        splash.show();
        // Clicks and keys are sent only once the window is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QLabel* warning = splash.findChild<QLabel*>(QStringLiteral("lblWarning"));
        // Four kinds of input: a click on the picture or a character key closes the splash, while
        // a click on the warning label or Shift by itself must leave it open.
        if (input == QLatin1String("picture"))
            QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(20, 20));
        else if (input == QLatin1String("warning"))
            QTest::mouseClick(warning, Qt::LeftButton, {}, QPoint(5, 5));
        else if (input == QLatin1String("key"))
            QTest::keyClick(&splash, Qt::Key_A);
        else
            QTest::keyClick(&splash, Qt::Key_Shift);
        QCOMPARE(splash.isVisible(), !closes);
        // A failed check above returns before this line; the step added to ResetSeams in
        // initTestCase then restores the interval.
        frmSplash::SetTickIntervalMs(0);
    }
};

QTEST_MAIN(TestShellMain)
#include "tst_main.moc"
