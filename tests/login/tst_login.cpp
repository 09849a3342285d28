// Log-in, log-out, the user log, the start-up upgrade and the database relocation, driven as a
// clerk would: by control names, key clicks and scripted message-box answers.

#include "FixtureDb.h"
#include "KeyBurst.h"
#include "WindowTest.h"

#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SendKeys.h"
#include "platform/ui/ThaiDate.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/INIread.h"
#include "shell/common/INIwrite.h"
#include "shell/login/StartupUpgrade.h"
#include "shell/login/UserLog.h"
#include "shell/login/frmLocateDataBase.h"
#include "shell/login/frmLogin.h"
#include "shell/common/frmStatus.h"
#include "shell/login/frmStatusUpdate.h"
#include "shell/common/gHelpers.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

// The day is 26 December 2569 in the Buddhist era (2026 + 543), hence the expected texts
// "26/12/69" and "26/12/2569". The time appears in the log as "09:41".
const QDateTime FixedNow(QDate(2026, 12, 26), QTime(9, 41, 0));

// Every row and every schema entry of the database, in a stable order.
QStringList DumpDatabase(Connection& db) {
    QStringList out;
    // The schema text is part of the dump, so an added column shows up even in a table without
    // rows.
    Recordset tables =
        db.Query(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    // Tables are collected first and read afterwards; indexes and triggers contribute only their
    // schema line.
    QStringList names;
    for (; !tables.Eof(); tables.MoveNext()) {
        out << tables.Text(QStringLiteral("type")) + u'|' + tables.Text(QStringLiteral("name")) + u'|' +
                   tables.Text(QStringLiteral("sql"));
        if (tables.Text(QStringLiteral("type")) == QLatin1String("table"))
            names << tables.Text(QStringLiteral("name"));
    }
    for (const QString& t : names) {
        // A table name cannot be bound as a parameter, so it is put into the text; it comes from
        // the schema itself. Ordering by rowid makes two dumps of an unchanged table equal line by
        // line.
        Recordset rs = db.Query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t));
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << rs.Value(i).toString();
            // A row with the cells 1 and admin in table t gives "t:1|admin". The table name in
            // front keeps equal rows of two tables apart.
            out << t + u':' + cells.join(u'|');
        }
    }
    return out;
}

// Runs on MainConnection, so it can be used only while the program's database is open.
int CountRows(const QString& sql, const QVariantList& params = {}) {
    return MainConnection->Scalar(sql, params).toInt();
}

} // namespace

// Runs the real dialogs on a fixture database that is built anew for each test. Much of the
// outcome is read from program-wide state such as MainConnection, CurrentUserPK, CurrentLogPK and
// ProgramEnding, so the tests depend on init and cleanup to put that state back. Ending the
// program is replaced by a handler that notes the exit code, which lets a test look at what is
// left afterwards.
class TestLogin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loginRefused_data();
    void loginRefused();
    void loginDatabaseFailure();
    void loginSucceeds_data();
    void loginSucceeds();
    void loginTypedAhead_data();
    void loginTypedAhead();
    void dialogOpenPastMidnight_data();
    void dialogOpenPastMidnight();
    void userLogKeysRise();
    void leavingTheDialog_data();
    void leavingTheDialog();
    void logOut_data();
    void logOut();

    void upgradeOlderDatabase_data();
    void upgradeOlderDatabase();
    void seededBands_data();
    void seededBands();
    void otherServiceKindKey_data();
    void otherServiceKindKey();
    void upgradeFailureLeavesDatabase_data();
    void upgradeFailureLeavesDatabase();

    void relocationShowsStoredPath();
    void relocation_data();
    void relocation();

private:
    frmLogin* ShowLogin();
    void TypeInto(QWidget* box, const QString& text);
    void MakeOlderSettingsTable(const QStringList& dropColumns);

    // A pointer rather than a plain member, so that init can make a new folder per test and
    // cleanup can remove it at a fixed point.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Exit codes in the order they were handed to the end-of-program handler. An empty list means
    // that nobody asked to end the program.
    QList<int> m_endCodes;
    QString m_lastModal;
};

void TestLogin::initTestCase() {
    // Handed over as a reset step instead of being called here once. A tick of 1 ms keeps the
    // status window from slowing the tests.
    AddSeamReset([] { frmStatusUpdate::SetTickIntervalMs(1); });
    // A plain widget that stands for any open child window; leavingTheDialog and logOut look at
    // whether it has been closed.
    FormRegistry::Register(QStringLiteral("frmDummyChild"), [] { return new QWidget; });
    FormRegistry::Register(QStringLiteral("frmLogin"), [] { return new frmLogin; });
    // There is no main window here to take the children in, so they are shown as windows of their
    // own.
    FormRegistry::SetChildHost([](QWidget* w) { w->show(); });
}

// The order matters: the seams are reset first, so that the clock and the handler set below
// survive, and the folder is prepared before OpenDataBase looks for a database in it.
void TestLogin::init() {
    ResetSeams();
    Clock::SetFixedNow(FixedNow);
    m_endCodes.clear();
    // Without this handler a tested exit would not come back to the test that wants to check its
    // effects.
    SetEndProgramHandler([this](int code) { m_endCodes << code; });
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    PrepareTestProgramFolder(m_dir->path());
    OpenDataBase();
    QVERIFY(MainConnection && MainConnection->IsOpen());
}

// Windows go first, while the connection they may use still exists, then the database, and the
// folder last, since Windows does not delete a file that is open. Some tests have already closed
// the database when they get here, so CloseDataBase has to accept that.
void TestLogin::cleanup() {
    CloseAllForms();
    CloseDataBase();
    ResetSeams();
    m_dir.reset();
}

// The dialog deletes itself once it is closed. Callers therefore keep it in a QPointer, which
// turns null at that moment, and delete it themselves when it is expected to stay open.
frmLogin* TestLogin::ShowLogin() {
    auto* dlg = new frmLogin;
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->show();
    dlg->activateWindow();
    // Only a warning, because QVERIFY returns without a value and cannot be used in a function
    // that has to return one. A dialog without activation shows up later in the focus checks.
    if (!QTest::qWaitForWindowActive(dlg))
        qWarning("log-in dialog did not become active");
    return dlg;
}

// The keys are sent to the given box whether or not it has the focus, so a test about something
// else does not depend on the focus moves.
void TestLogin::TypeInto(QWidget* box, const QString& text) {
    QTest::keyClicks(box, text);
}

void TestLogin::loginRefused_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // An empty message means that no box may appear: the dialog then only moves the focus to the
    // entry that is missing.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("unknown user") << "nobody"
                                  << "admin"
                                  << "ชื่อผู้ใช้งานไม่ถูกต้อง กรุณาลองใหม่อีกครั้ง."
                                  << "txtUserName";
    QTest::newRow("wrong password") << "admin"
                                    << "secret"
                                    << "รหัสผ่านไม่ถูกต้อง กรุณาลองใหม่อีกครั้ง."
                                    << "txtPassword";
    // A password of blanks counts as no password, so it is not reported as a wrong one.
    QTest::newRow("blank password") << "admin"
                                    << "   "
                                    << ""
                                    << "txtPassword";
    QTest::newRow("no user name") << ""
                                  << "admin"
                                  << ""
                                  << "txtUserName";
}

void TestLogin::loginRefused() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // Counted beforehand, so the check after the refusal does not depend on how many rows the
    // fixture brings.
    const int logRows = CountRows(QStringLiteral("SELECT COUNT(*) FROM tbl_SM_UserLog"));
    QPointer<frmLogin> dlg = ShowLogin();
    TypeInto(dlg->findChild<QLineEdit*>(QStringLiteral("txtUserName")), user);
    TypeInto(dlg->findChild<QLineEdit*>(QStringLiteral("txtPassword")), password);
    dlg->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();

    if (message.isEmpty()) {
        QVERIFY(MessageBox::Records().isEmpty());
    } else {
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().text, message);
        QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานสถานะ"));
        QCOMPARE(MessageBox::Records().first().icon, MsgIcon::Warning);
    }
    // The pointer is tested before the window, because a dialog that had closed would already be
    // deleted.
    QVERIFY(dlg && dlg->isVisible());
    // The focus must land on the entry to be corrected, the name or the password, so the clerk can
    // type at once.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(CurrentUserPK, 0);
    QCOMPARE(CountRows(QStringLiteral("SELECT COUNT(*) FROM tbl_SM_UserLog")), logRows);
    // A refused log-in leaves the dialog open, so it does not delete itself.
    delete dlg;
}

void TestLogin::loginDatabaseFailure() {
    // The user-log row cannot be written: the failure is shown and the dialog stays for another try.
    MainConnection->Execute(QStringLiteral("DROP TABLE tbl_SM_UserLog"));
    QPointer<frmLogin> dlg = ShowLogin();
    TypeInto(dlg->findChild<QLineEdit*>(QStringLiteral("txtUserName")), QStringLiteral("admin"));
    TypeInto(dlg->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("admin"));
    dlg->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(MessageBox::Records().size(), 1);
    // Only the prefix is compared; what follows is the database's own error text.
    QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Error : ")));
    QCOMPARE(MessageBox::Records().first().title, AppTitle());
    QCOMPARE(MessageBox::Records().first().icon, MsgIcon::None);
    QVERIFY(dlg && dlg->isVisible());
    // No row was written, so no key may remain that a later log-out would try to stamp.
    QCOMPARE(CurrentLogPK, 0);
    delete dlg;
}

void TestLogin::loginSucceeds_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("as stored") << "admin"
                               << "admin";
    // Letter case makes no difference in the name or in the password.
    QTest::newRow("capitals") << "ADMIN"
                              << "ADMIN";
    // The blanks around the password are dropped before it is compared; a blank in the name is not
    // even accepted into the box.
    QTest::newRow("mixed case, blanks around the password") << "AdMiN"
                                                            << " aDmIn ";
}

// Goes through the dialog by keyboard alone, with a step back on the way, and then compares the
// program-wide user data and the log row with the database.
void TestLogin::loginSucceeds() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QPointer<frmLogin> dlg = ShowLogin();
    auto* txtUserName = dlg->findChild<QLineEdit*>(QStringLiteral("txtUserName"));
    auto* txtPassword = dlg->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    auto* picker = dlg->findChild<DatePicker*>(QStringLiteral("dtpDateBegin"));
    QCOMPARE(QApplication::focusWidget(), txtUserName);
    QCOMPARE(picker->date(), FixedNow.date());

    // The name shows in capitals; Enter moves on to the password, Enter again to the date.
    TypeInto(txtUserName, user + QStringLiteral(" "));
    {
        // A Thai letter is refused like the blank.
        QKeyEvent thai(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ก"));
        // The event is built by hand because QTest's key clicks turn characters into Latin-1,
        // where a Thai letter has no code. Its key is 0, so only the text can tell the dialog what
        // was typed.
        QApplication::sendEvent(txtUserName, &thai);
    }
    // "admin", a blank and a Thai letter went in; five capitals are left.
    QCOMPARE(txtUserName->text(), QStringLiteral("ADMIN"));
    QTest::keyClick(txtUserName, Qt::Key_Return);
    // Focus moves are made by queued key strokes. Without the flush the focus would be read before
    // the move had taken place.
    FlushSendKeys();
    QCOMPARE(QApplication::focusWidget(), txtPassword);
    TypeInto(txtPassword, password);
    // Up and Down lead back to the name and forward again. The password typed before must survive
    // the trip, since it is not typed a second time.
    QTest::keyClick(txtPassword, Qt::Key_Up);
    FlushSendKeys();
    QCOMPARE(QApplication::focusWidget(), txtUserName);
    QTest::keyClick(txtUserName, Qt::Key_Down);
    FlushSendKeys();
    // The keypad's Enter, where the name box was left with Return: both keys must work.
    QTest::keyClick(txtPassword, Qt::Key_Enter);
    FlushSendKeys();
    QCOMPARE(QApplication::focusWidget(), picker);

    // Yesterday becomes the business date; digits typed into the picker are discarded.
    const QDate yesterday = FixedNow.date().addDays(-1);
    picker->setDate(yesterday);
    // The digits would otherwise change the day or month under the cursor without the clerk
    // noticing.
    QTest::keyClicks(picker, QStringLiteral("11"));
    QCOMPARE(picker->date(), yesterday);
    // Enter on the date is the last step and submits the log-in; cmdOK is not clicked in this
    // test.
    QTest::keyClick(picker, Qt::Key_Return);
    FlushSendKeys();

    QVERIFY(MessageBox::Records().isEmpty());
    // Either state is right: the dialog may be hidden and still waiting for its deletion, or
    // already gone.
    QVERIFY(!dlg || !dlg->isVisible());
    // The expected values are taken from the user's row rather than written out here, so they
    // follow the fixture.
    Recordset user1 =
        MainConnection->Query(QStringLiteral("SELECT PK, Password, CompleteName FROM tbl_SM_User "
                                             "WHERE UserID = 'admin'"));
    QCOMPARE(CurrentUserPK, int(user1.Int(QStringLiteral("PK"))));
    QCOMPARE(CurrentUserID, QStringLiteral("ADMIN"));
    QCOMPARE(CurrentUserName, user1.Text(QStringLiteral("CompleteName")));
    // The program keeps the password as the column holds it, not as it was typed; the next check
    // shows that the two differ.
    QCOMPARE(CurrentUserPassword, user1.Text(QStringLiteral("Password")));
    QVERIFY(!CurrentUserPassword.contains(QStringLiteral("admin")));
    QVERIFY(CurrentUserAdmin);
    // Two dates live side by side after the log-in: LoginTime is the moment by the clock, 26
    // December, while Clock::Today() gives the chosen business date, 25 December.
    QCOMPARE(LoginTime, FixedNow);
    QCOMPARE(Clock::Today(), yesterday);
    QVERIFY(!ProgramEnding);

    // CurrentLogPK must lead to exactly one row, because the log-out later finds its row by this
    // key.
    Recordset log =
        MainConnection->Query(QStringLiteral("SELECT * FROM tbl_SM_UserLog WHERE PK = ?"), {CurrentLogPK});
    QCOMPARE(log.RecordCount(), 1);
    QCOMPARE(int(log.Int(QStringLiteral("UserFK"))), CurrentUserPK);
    // The log records the log-in by the clock as it was, not by the chosen date.
    QCOMPARE(log.Text(QStringLiteral("LogInDate")), ThaiDate::ShortDate(FixedNow.date()));
    QCOMPARE(log.Text(QStringLiteral("LogInTime")), QStringLiteral("09:41"));
    // Stays empty until the log-out stamps it.
    QCOMPARE(log.Text(QStringLiteral("LogOutDate")), QString());
}

// The clerk types the whole log-in ahead, faster than the dialog takes it: every key lands in the
// box the keys before it moved to, run after run.
void TestLogin::loginTypedAhead_data() {
    QTest::addColumn<QString>("keys");
    // A tilde stands for Enter. The first leaves the name, the second the password, and the third
    // submits from the date.
    QTest::newRow("Enter") << "admin~admin~~";
    QTest::newRow("Down, then Enter") << "admin{DOWN}admin{DOWN}~";
    QTest::newRow("Tab") << "admin{TAB}admin{TAB}~";
    // Up goes back to the name, selected, so what is typed replaces it.
    QTest::newRow("back and over again") << "xx~x{UP}admin~admin~~";
}

void TestLogin::loginTypedAhead() {
    QFETCH(QString, keys);
    // Whether a key gets lost depends on timing, so one good run proves little and the burst is
    // repeated.
    for (int run = 0; run < kBurstRuns; ++run) {
        // Cleared for each run, so that the log-in of the run before cannot make the check below
        // pass.
        CurrentUserPK = 0;
        QPointer<frmLogin> dlg = ShowLogin();
        QVERIFY(TypeBurst(keys));
        // A key that lands in the wrong box would most likely end in a refusal, which leaves a
        // message here.
        QCOMPARE(MessageBox::Records().size(), 0);
        QVERIFY2(!dlg || !dlg->isVisible(), qPrintable(QStringLiteral("run %1").arg(run)));
        QCOMPARE(CurrentUserID, QStringLiteral("ADMIN"));
        QVERIFY(CurrentUserPK > 0);
        // Normally null by now, as the dialog deletes itself, and deleting null does nothing.
        delete dlg;
    }
}

void TestLogin::dialogOpenPastMidnight_data() {
    QTest::addColumn<QList<QDate>>("picks"); // the dates the clerk sets in the picker, in order
    QTest::addColumn<QDate>("today");        // the program's today after the log-in

    const QDate opened = FixedNow.date();
    // The dialog opens on the 26th and the clock moves to the 27th; with no pick the program's day
    // is the 27th.
    QTest::newRow("left alone: the new day") << QList<QDate>{} << opened.addDays(1);
    // The clerk goes to the 25th and back to the 26th, because setting the date already shown
    // would be no change. The picker then looks as it did when untouched, yet the 26th must be
    // kept.
    QTest::newRow("the day shown, chosen again") << QList<QDate>{opened.addDays(-1), opened} << opened;
    QTest::newRow("a past day") << QList<QDate>{opened.addDays(-3)} << opened.addDays(-3);
}

// The dialog opened on one day and the log-in made on the next: only a date the clerk chose is
// kept; a picker left alone means the day the machine has reached.
void TestLogin::dialogOpenPastMidnight() {
    QFETCH(QList<QDate>, picks);
    QFETCH(QDate, today);

    QPointer<frmLogin> dlg = ShowLogin();
    auto* picker = dlg->findChild<DatePicker*>(QStringLiteral("dtpDateBegin"));
    QCOMPARE(picker->date(), FixedNow.date());
    // Moved while the dialog is open: the picker still shows the old day when the log-in is made
    // at 00:05.
    Clock::SetFixedNow(QDateTime(FixedNow.date().addDays(1), QTime(0, 5)));
    for (const QDate& d : picks)
        picker->setDate(d);
    TypeInto(dlg->findChild<QLineEdit*>(QStringLiteral("txtUserName")), QStringLiteral("admin"));
    TypeInto(dlg->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("admin"));
    dlg->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();

    QVERIFY(CurrentUserPK != 0);
    QCOMPARE(Clock::Today(), today);
    // A chosen date shifts only the day; the time of day still comes from the clock.
    QCOMPARE(Clock::Now().time(), QTime(0, 5));
}

void TestLogin::userLogKeysRise() {
    // Starting from an empty table covers the case with no highest key to count on from.
    MainConnection->Execute(QStringLiteral("DELETE FROM tbl_SM_UserLog"));
    for (int expected = 1; expected <= 2; ++expected) {
        QPointer<frmLogin> dlg = ShowLogin();
        TypeInto(dlg->findChild<QLineEdit*>(QStringLiteral("txtUserName")), QStringLiteral("admin"));
        TypeInto(dlg->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("admin"));
        dlg->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        // The first log-in gets key 1 and the second key 2, with one row added each time.
        QCOMPARE(CurrentLogPK, expected);
        QCOMPARE(CountRows(QStringLiteral("SELECT COUNT(*) FROM tbl_SM_UserLog")), expected);
    }
}

void TestLogin::leavingTheDialog_data() {
    QTest::addColumn<bool>("exitButton");
    QTest::addColumn<bool>("registered"); // the dialog is a registered window, as the main window opens it
    // In this row the dialog itself is one of the windows known to FormRegistry when the exit
    // button closes the forms.
    QTest::newRow("exit button") << true << false;
    QTest::newRow("exit button, registered dialog") << true << true;
    QTest::newRow("close box") << false << false;
}

void TestLogin::leavingTheDialog() {
    QFETCH(bool, exitButton);
    QFETCH(bool, registered);
    // An open child window, so that the closing of all forms can be seen.
    FormRegistry::ShowChild(QStringLiteral("frmDummyChild"));
    QPointer<frmLogin> dlg;
    if (registered) {
        // Get makes the dialog through the factory registered in initTestCase. ShowLogin would
        // create one that the registry knows nothing about.
        dlg = FormRegistry::Get<frmLogin>(QStringLiteral("frmLogin"));
        dlg->show();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
    } else {
        dlg = ShowLogin();
    }
    // A temporary file that has to disappear when the program is really ended.
    const QString viewerTemp = NewViewerTempFile();
    QVERIFY(QFile::exists(viewerTemp));
    QTest::keyClick(dlg, Qt::Key_Escape); // Esc does not leave the dialog
    QVERIFY(dlg && dlg->isVisible());
    QVERIFY(!ProgramEnding);

    if (exitButton)
        dlg->findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
    else
        dlg->close();

    // Set by both ways out. The exit button goes further and does the whole shutdown itself.
    QVERIFY(ProgramEnding);
    QVERIFY(!dlg || !dlg->isVisible());
    QCOMPARE(CurrentUserPK, 0);
    if (exitButton) {
        // One entry, so the end was asked for once, even where closing the forms also closes this
        // dialog.
        QCOMPARE(m_endCodes, QList<int>{0});
        QVERIFY(!MainConnection);
        QVERIFY(!IsFormLoaded(QStringLiteral("frmDummyChild")));
        QVERIFY(!QFile::exists(viewerTemp));
    } else {
        // The caller ends the program; the dialog itself only reports it.
        QVERIFY(m_endCodes.isEmpty());
        QVERIFY(MainConnection);
    }
}

void TestLogin::logOut_data() {
    QTest::addColumn<QString>("answer"); // "cancel", "relogin", "closeBox", "noLogRow"
    // stamped tells whether the log row gets its log-out time, childLeft whether the open child
    // window survives, and goesOn what LogOut returns.
    QTest::addColumn<bool>("stamped");
    QTest::addColumn<bool>("childLeft");
    QTest::addColumn<bool>("goesOn");
    // goesOn is true although nothing happened: the result tells whether the program continues,
    // not whether the user has logged out.
    QTest::newRow("cancelled") << "cancel" << false << true << true;
    QTest::newRow("new log-in") << "relogin" << true << false << true;
    QTest::newRow("log-in dialog closed") << "closeBox" << true << false << false;
    // Without a row to stamp the log-out is given up: the user stays logged in and the windows
    // stay open.
    QTest::newRow("user-log row missing") << "noLogRow" << false << true << true;
}

void TestLogin::logOut() {
    QFETCH(QString, answer);
    QFETCH(bool, stamped);
    QFETCH(bool, childLeft);
    QFETCH(bool, goesOn);

    {
        QPointer<frmLogin> dlg = ShowLogin();
        TypeInto(dlg->findChild<QLineEdit*>(QStringLiteral("txtUserName")), QStringLiteral("admin"));
        TypeInto(dlg->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("admin"));
        dlg->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QVERIFY(CurrentUserPK != 0);
    }
    // Kept aside, because LogOut and the new log-in change both globals.
    const int firstLog = CurrentLogPK;
    const int user = CurrentUserPK;
    if (answer == QLatin1String("noLogRow"))
        CurrentLogPK = 999;
    FormRegistry::ShowChild(QStringLiteral("frmDummyChild"));
    // One hour after the log-in, so a stamp reads "10:41" and cannot be mistaken for the log-in
    // time "09:41".
    Clock::SetFixedNow(FixedNow.addSecs(3600));
    // The records now start with the log-out question, which the checks below read with first().
    MessageBox::ClearRecords();
    MessageBox::SetNextAnswer(answer == QLatin1String("cancel") ? MsgAnswer::Cancel : MsgAnswer::Ok);

    if (answer == QLatin1String("relogin")) {
        // Set up before LogOut is called: the log-in dialog runs modally inside it, and the test
        // gets no other chance to fill it in.
        WhenModal<frmLogin>([](frmLogin* d) {
            QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtUserName")),
                             QStringLiteral("admin"));
            QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtPassword")),
                             QStringLiteral("admin"));
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
    } else if (answer == QLatin1String("closeBox")) {
        // A second stamp would carry this later time.
        WhenModal<frmLogin>([](frmLogin* d) {
            // Now 11:41. The row is still expected to show "10:41", so closing the dialog must not
            // stamp it once more.
            Clock::SetFixedNow(FixedNow.addSecs(7200));
            d->close();
        });
    }
    const QString viewerTemp = NewViewerTempFile();
    // Everything scripted above, the answer to the question and the handler for the dialog, is
    // used up inside this call.
    const bool result = LogOut(nullptr);

    QCOMPARE(result, goesOn);
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("ยืนยันการออกจากระบบ"));
    QCOMPARE(MessageBox::Records().first().text,
             QStringLiteral("คุณแน่ใจว่าต้องการออกจากระบบ?\nเลือก [OK] เมื่อต้องการออกจากระบบ หรือ\n"
                            "เลือก [Cancel] เมื่อต้องการยกเลิก."));
    QCOMPARE(IsFormLoaded(QStringLiteral("frmDummyChild")), childLeft);
    // Read through MainConnection, which therefore has to be open still, even when the log-in
    // dialog was closed: ending the program is left to the caller.
    Recordset log =
        MainConnection->Query(QStringLiteral("SELECT * FROM tbl_SM_UserLog WHERE PK = ?"), {firstLog});
    QCOMPARE(log.Text(QStringLiteral("LogOutDate")),
             stamped ? ThaiDate::ShortDate(FixedNow.date()) : QString());
    QCOMPARE(log.Text(QStringLiteral("LogOutTime")), stamped ? QStringLiteral("10:41") : QString());

    // The question refused and the log row missing both leave the same user logged in.
    if (answer == QLatin1String("cancel") || answer == QLatin1String("noLogRow")) {
        QCOMPARE(CurrentUserPK, user);
    } else if (answer == QLatin1String("relogin")) {
        QCOMPARE(CurrentUserPK, user);
        // The new log-in opens a row of its own and does not continue the stamped one.
        QCOMPARE(CurrentLogPK, firstLog + 1);
        QVERIFY(!ProgramEnding);
    } else {
        QVERIFY(ProgramEnding);
        QCOMPARE(CurrentUserPK, 0);
        // Only the row of the first log-in; the closed dialog has added none.
        QCOMPARE(CountRows(QStringLiteral("SELECT COUNT(*) FROM tbl_SM_UserLog")), 1);
        QVERIFY(!QFile::exists(viewerTemp));
    }
    if (answer == QLatin1String("noLogRow")) {
        // The report comes after the question, hence last() here and first() above.
        QCOMPARE(MessageBox::Records().last().text,
                 QStringLiteral("ไม่พบข้อมูลในการบันทึกการใช้งานของผู้ใช้ - User Logging."));
        QCOMPARE(MessageBox::Records().last().title, QStringLiteral("รายงานสถานะ"));
    }
}

// Works backwards: the fixture has the present layout, and an older one is made by dropping the
// columns that the upgrade is to add.
void TestLogin::MakeOlderSettingsTable(const QStringList& dropColumns) {
    for (const QString& c : dropColumns)
        MainConnection->Execute(QStringLiteral("ALTER TABLE tbl_SM_System DROP COLUMN %1").arg(c));
}

void TestLogin::upgradeOlderDatabase_data() {
    QTest::addColumn<QStringList>("dropColumns");
    // True means that group 11 is already there before the upgrade, so only group 12 is left to
    // seed.
    QTest::addColumn<bool>("keepGroup11");
    QTest::addColumn<bool>("emptyFees"); // tbl_SV_PostFee holds no band at all
    QTest::newRow("none of the changes")
        << QStringList{"PrintSize", "TaxType", "AutoPrintBill", "ProvinceFK"} << false << false;
    QTest::newRow("only ProvinceFK missing, group 11 present") << QStringList{"ProvinceFK"} << true << false;
    QTest::newRow("none of the changes, no fee bands yet")
        << QStringList{"PrintSize", "TaxType", "AutoPrintBill", "ProvinceFK"} << false << true;
}

void TestLogin::upgradeOlderDatabase() {
    QFETCH(QStringList, dropColumns);
    QFETCH(bool, keepGroup11);
    QFETCH(bool, emptyFees);
    // Stands for the logged-in user; the seeded rows carry it in AddedByFK and LastUserFK.
    CurrentUserPK = 1;
    MakeOlderSettingsTable(dropColumns);
    if (emptyFees)
        MainConnection->Execute(QStringLiteral("DELETE FROM tbl_SV_PostFee"));
    // A column that is already there must keep its value, so it gets a 2, which differs from the 0
    // of a newly added column.
    const bool printSizeKept = !dropColumns.contains(QStringLiteral("PrintSize"));
    if (printSizeKept)
        MainConnection->Execute(QStringLiteral("UPDATE tbl_SM_System SET PrintSize = 2"));
    if (keepGroup11) {
        // UpdateEMS returns true when it has written the group and false when it finds it in
        // place.
        QVERIFY(UpdateEMS());
        QVERIFY(!UpdateEMS());
    }
    // Read after UpdateEMS, so in that row the bands of group 11 are included. On an empty table
    // MAX is NULL, which toInt turns into 0, and the first band is then expected at key 1.
    const int lastFee =
        int(MainConnection->Scalar(QStringLiteral("SELECT MAX(PostFeePK) FROM tbl_SV_PostFee")).toInt());
    const int lastSpecial = int(
        MainConnection->Scalar(QStringLiteral("SELECT MAX(PostSpecialPK) FROM tbl_SV_PostSpecial")).toInt());

    int statusShown = 0;
    // Counts the status windows. The timer behind the handler is returned, so the later runs, in
    // which no window appears, can stop the waiting.
    auto watch = [&statusShown] {
        return WhenModal<frmStatusUpdate>([&statusShown](frmStatusUpdate*) { ++statusShown; });
    };
    watch();
    UpgradeDatabase(nullptr);
    // One status window for the whole upgrade, however many of its parts had work to do.
    QCOMPARE(statusShown, 1);

    for (const char* c : {"PrintSize", "TaxType", "AutoPrintBill", "ProvinceFK"})
        QVERIFY2(MainConnection->ColumnExists(QStringLiteral("tbl_SM_System"), QString::fromLatin1(c)), c);
    QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT PrintSize FROM tbl_SM_System")).toInt(),
             printSizeKept ? 2 : 0);
    QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT ProvinceFK FROM tbl_SM_System")).toInt(), 0);
    QCOMPARE(MainConnection
                 ->Scalar(QStringLiteral("SELECT ServicePK FROM tbl_SV_ServiceMain WHERE ServiceName = ?"),
                          {QStringLiteral("ค่าสินค้า/บริการอื่นๆ")})
                 .toInt(),
             11);

    // Group 12 follows group 11: its eight bands take the keys after the last band there was.
    QCOMPARE(MainConnection
                 ->Scalar(QStringLiteral("SELECT PostGroupName FROM tbl_SV_PostGroup WHERE PostGroupPK = 11"))
                 .toString(),
             QStringLiteral("ไปรษณีย์ลงทะเบียนในประเทศ (ประเภทกล่อง)"));
    QCOMPARE(MainConnection
                 ->Scalar(QStringLiteral("SELECT PostGroupName FROM tbl_SV_PostGroup WHERE PostGroupPK = 12"))
                 .toString(),
             QStringLiteral("ECO-POST"));
    // If group 11 is seeded in the same run, its six bands come first. With a last key of 0 they
    // take 1 to 6 and group 12 takes 7 to 14; with group 11 already there, group 12 starts right
    // after the last key.
    const int firstEco = lastFee + 1 + (keepGroup11 ? 0 : 6);
    if (!keepGroup11)
        QCOMPARE(
            MainConnection
                ->Scalar(QStringLiteral("SELECT MIN(PostFeePK) FROM tbl_SV_PostFee WHERE PostGroupFK = 11"))
                .toInt(),
            lastFee + 1);
    Recordset eco = MainConnection->Query(
        QStringLiteral("SELECT * FROM tbl_SV_PostFee WHERE PostGroupFK = 12 ORDER BY PostFeePK"));
    QCOMPARE(eco.RecordCount(), 8);
    double lastMax = 0;
    for (int i = 0; !eco.Eof(); eco.MoveNext(), ++i) {
        QCOMPARE(int(eco.Int(QStringLiteral("PostFeePK"))), firstEco + i);
        // The bands lie in key order with rising limits, so a reader in that order meets the
        // smallest fitting band first.
        QVERIFY(eco.Double(QStringLiteral("NumberMax")) > lastMax);
        lastMax = eco.Double(QStringLiteral("NumberMax"));
        QVERIFY(eco.Bool(QStringLiteral("CheckWeight")) && eco.Bool(QStringLiteral("VatInclude")));
        // The bands carry the year with four digits, unlike the short date in the service row.
        QCOMPARE(eco.Text(QStringLiteral("DateAdded")), QStringLiteral("26/12/2569"));
        QCOMPARE(int(eco.Int(QStringLiteral("AddedByFK"))), 1);
    }
    // Counted from the first row, although the loop above has run to the end: 5 is the sixth band.
    eco.Move(5);
    QCOMPARE(eco.Text(QStringLiteral("PostFeeName")), QStringLiteral("ECO-POST 1,001 -  2,000 กรัม"));
    QCOMPARE(eco.Double(QStringLiteral("FeeOwn")), 58.0);
    QCOMPARE(CountRows(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_PostFee WHERE PostGroupFK = 11")), 6);
    Recordset special =
        MainConnection->Query(QStringLiteral("SELECT * FROM tbl_SV_PostSpecial WHERE PostGroupFK = 12"));
    QCOMPARE(special.RecordCount(), 1);
    // Same reasoning as for the bands, but with a single row per group: group 11 takes the next
    // key if it is seeded now, and group 12 the one after it.
    QCOMPARE(int(special.Int(QStringLiteral("PostSpecialPK"))), lastSpecial + (keepGroup11 ? 1 : 2));
    QCOMPARE(special.Text(QStringLiteral("PostSpecialName")), QStringLiteral("ECO-POST"));
    for (const char* zero : {"FeePost", "FeeOwn", "FeeCharge", "Register", "RegisterFK", "PostSpecial",
                             "PostSpecialLocked", "ZoneFK"})
        QVERIFY2(special.Double(QString::fromLatin1(zero)) == 0.0, zero);
    for (const char* yes : {"CheckFee", "FeeDomestic", "CheckWeight", "VatInclude"})
        QVERIFY2(special.Bool(QString::fromLatin1(yes)), yes);
    QCOMPARE(special.Text(QStringLiteral("DateModified")), QStringLiteral("26/12/2569"));
    QCOMPARE(int(special.Int(QStringLiteral("LastUserFK"))), 1);
    QCOMPARE(
        MainConnection
            ->Scalar(QStringLiteral("SELECT PostSpecialName FROM tbl_SV_PostSpecial WHERE PostGroupFK = 11"))
            .toString(),
        QStringLiteral("ไปรษณีย์ลงทะเบียนในประเทศ (ประเภทกล่อง)"));
    // Exactly two, so neither group has been entered twice, and both belong to service 1.
    QCOMPARE(CountRows(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_PostGroup WHERE PostGroupPK IN (11, 12) "
                                      "AND ServiceFK = 1")),
             2);

    // A second run finds everything in place and writes nothing.
    const QStringList before = DumpDatabase(*MainConnection);
    statusShown = 0;
    // Armed again, although no window is expected this time.
    QPointer<QTimer> watching = watch();
    UpgradeDatabase(nullptr);
    // Leaves time for a status window that would open late; without the wait it could be missed.
    QTest::qWait(30);
    // The handler has found no window and would go on waiting into the next run. If it did fire,
    // the QPointer may be null, which delete accepts.
    delete watching.data();
    QCOMPARE(statusShown, 0);
    QCOMPARE(DumpDatabase(*MainConnection), before);

    // Only the group row is tested: a group whose bands have gone is not seeded again.
    MainConnection->Execute(QStringLiteral("DELETE FROM tbl_SV_PostFee WHERE PostGroupFK = 11"));
    // Taken after the deletion, so the dump to compare with lacks the bands of group 11 while the
    // group row is still there.
    const QStringList withoutBands = DumpDatabase(*MainConnection);
    watching = watch();
    UpgradeDatabase(nullptr);
    QTest::qWait(30);
    delete watching.data();
    QCOMPARE(statusShown, 0);
    QCOMPARE(DumpDatabase(*MainConnection), withoutBands);
}

void TestLogin::seededBands_data() {
    QTest::addColumn<int>("group");
    // Counted from 1, as in the row names: "12/6" is the sixth band of group 12.
    QTest::addColumn<int>("band"); // position within the group, in key order
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("numberMax");
    QTest::addColumn<double>("feePost");
    QTest::addColumn<double>("feeOwn");
    QTest::addColumn<double>("feeCharge");
    const QString box = QStringLiteral("ไปรษณีย์ลงทะเบียนในประเทศ ");
    // numberMax is the upper limit in grams that the name also states. In these rows feePost and
    // feeOwn are equal and feeCharge is 10.
    QTest::newRow("11/1") << 11 << 1 << box + "น้ำหนักไม่เกิน 250 กรัม" << 250.0 << 25.0 << 25.0 << 10.0;
    QTest::newRow("11/2") << 11 << 2 << box + "251 - 500 กรัม" << 500.0 << 30.0 << 30.0 << 10.0;
    QTest::newRow("11/3") << 11 << 3 << box + "501 - 1,000 กรัม" << 1000.0 << 50.0 << 50.0 << 10.0;
    QTest::newRow("11/4") << 11 << 4 << box + "1,001 - 2,000 กรัม" << 2000.0 << 65.0 << 65.0 << 10.0;
    QTest::newRow("11/5") << 11 << 5 << box + "2,001 - 5,000 กรัม" << 5000.0 << 100.0 << 100.0 << 10.0;
    QTest::newRow("11/6") << 11 << 6 << box + "5,001 - 10,000 กรัม" << 10000.0 << 160.0 << 160.0 << 10.0;
    const QString eco = QStringLiteral("ECO-POST ");
    QTest::newRow("12/1") << 12 << 1 << eco + "น้ำหนักไม่เกิน 20 กรัม" << 20.0 << 16.0 << 16.0 << 10.0;
    QTest::newRow("12/2") << 12 << 2 << eco + "21 - 100 กรัม" << 100.0 << 18.0 << 18.0 << 10.0;
    QTest::newRow("12/3") << 12 << 3 << eco + "101 - 250 กรัม" << 250.0 << 22.0 << 22.0 << 10.0;
    QTest::newRow("12/4") << 12 << 4 << eco + "251 - 500 กรัม" << 500.0 << 28.0 << 28.0 << 10.0;
    QTest::newRow("12/5") << 12 << 5 << eco + "501 - 1,000 กรัม" << 1000.0 << 38.0 << 38.0 << 10.0;
    // The three heaviest bands have two blanks after the dash. They belong to the stored name, so
    // they must not be tidied away here.
    QTest::newRow("12/6") << 12 << 6 << eco + "1,001 -  2,000 กรัม" << 2000.0 << 58.0 << 58.0 << 10.0;
    QTest::newRow("12/7") << 12 << 7 << eco + "2,001 -  5,000 กรัม" << 5000.0 << 100.0 << 100.0 << 10.0;
    QTest::newRow("12/8") << 12 << 8 << eco + "5,001 -  10,000 กรัม" << 10000.0 << 160.0 << 160.0 << 10.0;
}

void TestLogin::seededBands() {
    QFETCH(int, group);
    QFETCH(int, band);
    QFETCH(QString, name);
    QFETCH(double, numberMax);
    QFETCH(double, feePost);
    QFETCH(double, feeOwn);
    QFETCH(double, feeCharge);
    CurrentUserPK = 1;
    // The fixture has neither group, so one run seeds both, and each data row looks at a single
    // band.
    UpgradeDatabase(nullptr);

    Recordset rs = MainConnection->Query(
        QStringLiteral("SELECT * FROM tbl_SV_PostFee WHERE PostGroupFK = ? ORDER BY PostFeePK"), {group});
    // The count is checked before moving, so a missing or extra band fails here rather than as a
    // wrong name.
    QCOMPARE(rs.RecordCount(), group == 11 ? 6 : 8);
    // Move counts from 0: band 6 is reached with Move(5).
    rs.Move(band - 1);
    QCOMPARE(rs.Text(QStringLiteral("PostFeeName")), name);
    QCOMPARE(rs.Double(QStringLiteral("NumberMax")), numberMax);
    QCOMPARE(rs.Double(QStringLiteral("FeePost")), feePost);
    QCOMPARE(rs.Double(QStringLiteral("FeeOwn")), feeOwn);
    QCOMPARE(rs.Double(QStringLiteral("FeeCharge")), feeCharge);
    for (const char* yes : {"CheckFee", "CheckWeight", "FeeDomestic", "VatInclude"})
        QVERIFY2(rs.Bool(QString::fromLatin1(yes)), yes);
    QCOMPARE(int(rs.Int(QStringLiteral("ZoneFK"))), 0);
    QCOMPARE(rs.Text(QStringLiteral("DateAdded")), QStringLiteral("26/12/2569"));
    QCOMPARE(rs.Text(QStringLiteral("DateModified")), QStringLiteral("26/12/2569"));
    QCOMPARE(int(rs.Int(QStringLiteral("AddedByFK"))), 1);
    QCOMPARE(int(rs.Int(QStringLiteral("LastUserFK"))), 1);
}

void TestLogin::otherServiceKindKey_data() {
    QTest::addColumn<bool>("key11Taken");
    QTest::addColumn<int>("expectedKey");
    QTest::newRow("key 11 free") << false << 11;
    // A gap below and key 11 in use: the row count plus 1 would collide with key 11.
    QTest::newRow("key 11 taken") << true << 12;
}

void TestLogin::otherServiceKindKey() {
    QFETCH(bool, key11Taken);
    QFETCH(int, expectedKey);
    // Service 10 is renumbered to 11, which makes 11 the highest key and 12 the next one free.
    if (key11Taken)
        MainConnection->Execute(
            QStringLiteral("UPDATE tbl_SV_ServiceMain SET ServicePK = 11 WHERE ServicePK = 10"));
    QVERIFY(EnsureOtherServiceKind());
    // The second call finds the service by its name and must not add another row.
    QVERIFY(!EnsureOtherServiceKind());
    Recordset rs =
        MainConnection->Query(QStringLiteral("SELECT * FROM tbl_SV_ServiceMain WHERE ServiceName = ?"),
                              {QStringLiteral("ค่าสินค้า/บริการอื่นๆ")});
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(int(rs.Int(QStringLiteral("ServicePK"))), expectedKey);
    QCOMPARE(rs.Text(QStringLiteral("ServiceTitle")), QStringLiteral("หมายเลขอ้างอิง"));
    // The short form of the year here; the fee bands carry "26/12/2569".
    QCOMPARE(rs.Text(QStringLiteral("DateAdded")), QStringLiteral("26/12/69"));
}

void TestLogin::upgradeFailureLeavesDatabase_data() {
    QTest::addColumn<QString>("sabotage");
    // -1 means that the number is not checked, because the error then comes from the database
    // engine.
    QTest::addColumn<int>("errorNumber");
    // The limit 5000 belongs to the fifth band of group 11, so four bands have already been
    // inserted when the trigger refuses. Those four have to disappear again.
    QTest::newRow("a band cannot be written")
        << "CREATE TRIGGER no_big_band BEFORE INSERT ON tbl_SV_PostFee WHEN NEW.NumberMax = 5000 "
           "BEGIN SELECT RAISE(ABORT, 'band refused'); END"
        << -1;
    // The next bands get the keys 32766 and 32767, the largest 16-bit value. The third would need
    // 32768, and the upgrade must stop with error 6 instead of writing it.
    QTest::newRow("band key beyond 16 bits")
        << "INSERT INTO tbl_SV_PostFee (PostFeePK, PostGroupFK, PostFeeName) VALUES (32765, 1, 'last')" << 6;
}

void TestLogin::upgradeFailureLeavesDatabase() {
    QFETCH(QString, sabotage);
    QFETCH(int, errorNumber);
    MainConnection->Execute(sabotage);
    // These two parts are done beforehand. Otherwise the service row and the new columns would
    // differ from the dump even though the failed group left nothing behind.
    EnsureOtherServiceKind();
    UpgradeSettingsColumns();
    const QStringList before = DumpDatabase(*MainConnection);

    RunStartupUpgrade(nullptr);

    // Exit code 1 marks the failed start; the ordinary ways out in the other tests give 0.
    QCOMPARE(m_endCodes, QList<int>{1});
    QVERIFY(!MainConnection);
    QCOMPARE(MessageBox::Records().size(), 1);
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
    QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Error : ")));
    if (errorNumber != -1)
        QVERIFY(
            MessageBox::Records().first().text.startsWith(QStringLiteral("Error : %1\n").arg(errorNumber)));
    // Group 11 failed as a whole: no group row without its bands.
    Connection check;
    // The program's connection is closed by now, so the file is opened separately, which also
    // shows what has really reached the disk.
    check.Open(DataBasePath);
    QCOMPARE(DumpDatabase(check), before);
}

void TestLogin::relocationShowsStoredPath() {
    // Nothing stored: the default path is written and shown.
    WriteIniValue(SettingsFilePath(), QStringLiteral("Default"), QStringLiteral("Data"), QString());
    {
        // The constructor already stores the default path; the dialog has not been shown when the
        // setting is read.
        frmLocateDataBase dlg;
        QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("txtSelectMDB"))->text(), DefaultDataBasePath());
        QCOMPARE(ReadIniValue(SettingsFilePath(), QStringLiteral("Default"), QStringLiteral("Data")),
                 DefaultDataBasePath());
        // The path can be changed only by browsing, not by typing.
        QVERIFY(!dlg.findChild<QLineEdit*>(QStringLiteral("txtSelectMDB"))->isEnabled());
        dlg.show();
        QTest::keyClick(&dlg, Qt::Key_F1);
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().text, QStringLiteral("No help now."));
        QCOMPARE(MessageBox::Records().first().title, AppTitle());

        // On the browse button the arrows move the focus: Right and Down on, Left and Up back.
        QApplication::setActiveWindow(&dlg);
        // Qt reports a focus widget only for the active window, so the focus checks below need
        // this.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        auto* cmdOpenDB = dlg.findChild<QToolButton*>(QStringLiteral("cmdOpenDB"));
        auto* cmdSave = dlg.findChild<QPushButton*>(QStringLiteral("cmdSave"));
        for (const auto& [forward, back] :
             {std::pair{Qt::Key_Right, Qt::Key_Left}, {Qt::Key_Down, Qt::Key_Up}}) {
            // Each key starts from the browse button again, because the one before has moved the
            // focus away.
            cmdOpenDB->setFocus();
            QTest::keyClick(cmdOpenDB, forward);
            FlushSendKeys();
            QCOMPARE(QApplication::focusWidget(), cmdSave);
            cmdOpenDB->setFocus();
            QTest::keyClick(cmdOpenDB, back);
            FlushSendKeys();
            // The path box is disabled, so the focus goes round to the last button.
            QCOMPARE(QApplication::focusWidget(), dlg.findChild<QPushButton*>(QStringLiteral("cmdExit")));
        }
        // Still only the help message: the arrow keys have brought up nothing further.
        QCOMPARE(MessageBox::Records().size(), 1);
    }
    // A stored path is shown as it stands; the test makes no file there.
    WriteIniValue(SettingsFilePath(), QStringLiteral("Default"), QStringLiteral("Data"),
                  QStringLiteral("/shop/Velmora.mdb"));
    frmLocateDataBase dlg;
    QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("txtSelectMDB"))->text(),
             QStringLiteral("/shop/Velmora.mdb"));
}

void TestLogin::relocation_data() {
    QTest::addColumn<QString>("chosen");  // "missing", "text", "empty", "good", "current" (no browsing)
    QTest::addColumn<QString>("leaveBy"); // "F8", "cmdSave", "Esc", "cancelQuestion"
    // True means that the new path is in the settings file and the program has been ended for a
    // restart.
    QTest::addColumn<bool>("stored");
    QTest::newRow("missing file") << "missing"
                                  << "F8" << false;
    QTest::newRow("not a database") << "text"
                                    << "cmdSave" << false;
    QTest::newRow("empty file") << "empty"
                                << "F8" << false;
    QTest::newRow("good database") << "good"
                                   << "F8" << true;
    QTest::newRow("good database, question cancelled") << "good"
                                                       << "cancelQuestion" << false;
    QTest::newRow("good database, Esc") << "good"
                                        << "Esc" << false;
    // Nothing was browsed for, yet saving counts as a change and ends the program.
    QTest::newRow("shown path saved again") << "current"
                                            << "F8" << true;
    // A good database in a folder whose name the settings file cannot give back.
    QTest::newRow("path with a bracket") << "bracket"
                                         << "F8" << false;
}

void TestLogin::relocation() {
    QFETCH(QString, chosen);
    QFETCH(QString, leaveBy);
    QFETCH(bool, stored);

    // The value that must still be there after each refused or cancelled attempt.
    const QString storedBefore = ReadDataBasePath();
    // An open log row for the current session, so that the end of the program has something to
    // stamp.
    CurrentLogPK = 1;
    MainConnection->Execute(QStringLiteral("INSERT INTO tbl_SM_UserLog (PK, UserFK, LogInDate, LogInTime) "
                                           "VALUES (1, 1, '26/12/69', '08:00')"));
    const QString other =
        m_dir->filePath(chosen == QLatin1String("bracket") ? QStringLiteral("Shop[2]") : QStringLiteral("shared"));
    QDir().mkpath(other);
    QString path = QDir(other).filePath(QStringLiteral("Velmora.mdb"));
    if (chosen == QLatin1String("current")) {
        path = storedBefore;
    } else if (chosen == QLatin1String("good") || chosen == QLatin1String("bracket")) {
        CreateFixtureDatabase(other);
    } else if (chosen != QLatin1String("missing")) {
        // Both "text" and "empty" make a file; only "text" puts something into it. It is closed at
        // the end of this block, before the dialog examines it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (chosen == QLatin1String("text"))
            f.write("[Default]\r\nData=C:\\Velmora.mdb\r\n");
    }

    frmLocateDataBase dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    if (chosen != QLatin1String("current")) {
        // Scripts the answer of the file dialog that the click on the next line opens.
        FileDialog::SetNextFileName(path);
        dlg.findChild<QToolButton*>(QStringLiteral("cmdOpenDB"))->click();
        QCOMPARE(FileDialog::Records().last().title, QStringLiteral("เลือกตำแหน่งไฟล์ Microsoft Access"));
        QCOMPARE(FileDialog::Records().last().dir, ProgramFolder());
        QCOMPARE(FileDialog::Records().last().filter, QStringLiteral("Microsoft Access (*.mdb)"));
    }
    // The box takes over whatever was chosen, even a missing or useless file. The choice is judged
    // only on saving.
    QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("txtSelectMDB"))->text(), path);

    // Given before the key or click, because the question comes up while that is being handled.
    MessageBox::SetNextAnswer(leaveBy == QLatin1String("cancelQuestion") ? MsgAnswer::Cancel : MsgAnswer::Ok);
    if (leaveBy == QLatin1String("Esc"))
        QTest::keyClick(&dlg, Qt::Key_Escape);
    else if (leaveBy == QLatin1String("cmdSave"))
        dlg.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    else
        QTest::keyClick(&dlg, Qt::Key_F8);

    QCOMPARE(ReadDataBasePath(), stored ? path : storedBefore);
    // The program ends once and with 0 if the path was stored, and not at all otherwise. For
    // "current" this is the telling check, since the stored path is the same before and after.
    QCOMPARE(m_endCodes, stored ? QList<int>{0} : QList<int>{});
    // "bracket" is left out although its database is good: a path that cannot be read back from
    // the settings would be lost at the next start.
    const bool usable = chosen == QLatin1String("good") || chosen == QLatin1String("current");
    if (!usable) {
        // The report takes the place of the question, so a useless file is turned down before the
        // clerk is asked to confirm.
        QCOMPARE(MessageBox::Records().size(), 1);
        QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานสถานะ"));
        QVERIFY(MessageBox::Records().first().text.endsWith(path));
        // The dialog stays open for another choice.
        QVERIFY(dlg.isVisible());
    } else if (leaveBy != QLatin1String("Esc")) {
        QCOMPARE(MessageBox::Records().first().title, QStringLiteral("ยืนยันการบันทึกข้อมูล"));
        QCOMPARE(MessageBox::Records().first().text,
                 QStringLiteral("หากคุณบันทึกข้อมูลใหม่ จะต้องเริ่มต้นการทำงานของโปรแกมใหม่อีกครั้ง."));
    }
    if (leaveBy == QLatin1String("Esc"))
        QVERIFY(!dlg.isVisible());
    if (stored) {
        QVERIFY(!MainConnection);
        Connection check;
        // The stamp belongs in the database that was in use, at the default path, not in the newly
        // chosen one.
        check.Open(DefaultDataBasePath());
        QCOMPARE(
            check.Scalar(QStringLiteral("SELECT LogOutTime FROM tbl_SM_UserLog WHERE PK = 1")).toString(),
            QStringLiteral("09:41"));
    }
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
