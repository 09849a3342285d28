#include "CounterFixtures.h"
#include "FixtureDb.h"
#include "KeyBurst.h"
#include "Pasting.h"
#include "StandIn.h"
#include "WindowTest.h"

#include "counter/PaymentStore.h"
#include "counter/RegisterCounterForms.h"
#include "counter/frmCheckBillPayment.h"
#include "counter/frmPaymentMain.h"
#include "counter/frmPaymentPost.h"
#include "customers/frmCustomerSelect.h"
#include "customers/frmProductSelect.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SendKeys.h"
#include "receipts/frmPrintEnvelopStandard.h"
#include "receipts/frmPrintSlip.h"
#include "records/RegisterRecordsForms.h"
#include "records/frmPAYMain.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/PostalRows.h"
#include "shell/common/modPublicVar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

// Set as the business date in init, so the automatic numbers expected below, such as RC-6900001
// and PS69000001, do not change with the day the tests run. 2026 is the year 2569 of the Thai
// Buddhist calendar, which agrees with the 69 in them.
const QDate kToday(2026, 12, 26);

// What the stand-ins saw and what they are to answer.
struct Script {
    // Counts the openings of the tender. Tests compare it with 0 or 1 to tell a pay that was
    // stopped by a check from one that reached the tender.
    int tenders = 0;
    bool accept = true;
    bool print = true;
    // Text of the counter's total box at the moment the tender opened, group separators included,
    // as in "2,778.00".
    QString tenderTotal;
    // Optional hook that runs while the tender is up: after the total is copied and before the
    // answer is given. Tests use it to look at the counter or to send it more keys. It may hold
    // references to a test's locals, so it must not outlive that test; init replaces the whole
    // script before the next one.
    std::function<void()> duringTender;
    int posts = 0;
    bool postAddNew = false;
    // The row the counter named for editing, counted from 1. It has a meaning here only after a
    // posting with postAddNew false.
    int postEditRow = 0;
    QStringList postRow;
    int receipts = 0;
    int receiptPK = 0;
    int envelopes = 0;
    int customerPick = -1;
    int productPick = -1;
    // Counts the openings of the goods picker, whether or not something was chosen.
    int productPicks = 0;
};
Script g;

// Reaches the counter through the interface the postal dialog writes its rows to. The registry
// returns a plain widget, so a dynamic_cast crosses to PostalRows; the result is null when the
// counter is not loaded.
PostalRows* Rows() {
    return dynamic_cast<PostalRows*>(FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
}

void RegisterStandIns() {
    FormRegistry::Register(QStringLiteral("frmCheckBillPayment"), [] {
        return new StandIn([] {
            ++g.tenders;
            if (auto* w = FormRegistry::Loaded(QStringLiteral("frmPaymentMain")))
                g.tenderTotal = w->findChild<QLineEdit*>(QStringLiteral("txtTotalAmount"))->text();
            if (g.duringTender)
                g.duringTender();
            // The answer is written after the hook has run, so keys the hook sends to the counter
            // cannot leave another answer behind. With accept false the counter must treat the
            // tender as cancelled; with print false it saves without opening the receipt.
            PaymentAccepted = g.accept;
            PrintReceiptAfterSave = g.print;
            CashTendered = Currency::FromInt(5000);
        });
    });
    FormRegistry::Register(QStringLiteral("frmPaymentPost"), [] {
        return new StandIn([] {
            ++g.posts;
            g.postAddNew = AddNewMode;
            g.postEditRow = EditRowIndex;
            PostalRows* rows = Rows();
            // The counter says through AddNewMode whether a line is to be added or the one at
            // EditRowIndex rewritten. Both ways are taken from the same postRow, so one test can
            // add a line and then change it by setting postRow again.
            if (AddNewMode)
                rows->AppendRow(g.postRow);
            else
                rows->RewriteRow(EditRowIndex, g.postRow);
            // Called after the row is in place, so that the counter's total takes it in: a first
            // row of 18.00 brings the total from 0.00 to 18.00.
            rows->CalFee();
        });
    });
    FormRegistry::Register(QStringLiteral("frmPrintSlip"), [] {
        return new StandIn([] {
            ++g.receipts;
            g.receiptPK = CurrentPaymentPK;
        });
    });
    FormRegistry::Register(QStringLiteral("frmPrintEnvelopStandard"),
                           [] { return new StandIn([] { ++g.envelopes; }); });
    // The pick is given only when the counter has set PickMode to this picker's kind. With another
    // mode the answer is -1, so a counter that opens the picker in the wrong mode shows up as a
    // missing choice.
    FormRegistry::Register(QStringLiteral("frmCustomerSelect"), [] {
        return new StandIn([] { PickedPK = PickMode == QStringLiteral("Customer") ? g.customerPick : -1; });
    });
    FormRegistry::Register(QStringLiteral("frmProductSelect"), [] {
        return new StandIn([] {
            ++g.productPicks;
            PickedPK = PickMode == QStringLiteral("Product") ? g.productPick : -1;
        });
    });
}

// The widget the clerk's keys reach: the focus widget, or the counter when a modal window that
// has just closed left no focus behind.
QWidget* Focus() {
    if (QWidget* w = QApplication::focusWidget())
        return w;
    return FormRegistry::Loaded(QStringLiteral("frmPaymentMain"));
}

// Has no fallback to the counter, unlike Focus(): with no focus widget it returns an empty string,
// so a test that expects a named field fails when the focus was lost.
QString FocusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// Lets the program finish what an input started. Sent keys may queue further keys, hence the
// repeated rounds; the limit of five ends the loop when keys go on being queued. Events are
// processed after that, and deferred deletes are sent explicitly because processEvents does not
// deliver them at this level.
void Flush() {
    for (int i = 0; i < 5 && PendingSendKeys() > 0; ++i)
        FlushSendKeys();
    QApplication::processEvents();
    // Closed cell editors go now, so a test finds the editor that is open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One key press and release, taken in full before the call returns. The target is looked up at
// each call, since the key before may have moved the focus or opened a cell editor.
void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(Focus(), Qt::Key(key), mods);
    Flush();
}

// Typed characters, Thai ones included (the key's text is what the program reads).
void Type(const QString& text) {
    // The target is looked up for each character: the first one typed on a closed cell can open an
    // editor, and the rest must go there. Queued keys are flushed once, after the last character.
    for (const QChar ch : text) {
        // The char form of keyClick serves for ASCII. A Thai character has no such key code, so
        // its press and release carry it as the event's text under Key_unknown.
        if (ch.unicode() < 128) {
            QTest::keyClick(Focus(), ch.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(Focus(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(Focus(), &release);
        }
    }
    Flush();
}

// Texts of the recorded message boxes in the order they came. The records pile up during a test,
// so a test that checks a second step on its own calls MessageBox::ClearRecords first.
QStringList Messages() {
    QStringList out;
    for (const auto& r : MessageBox::Records())
        out << r.text;
    return out;
}

// Counts the rows of a database table; the overload without an argument gives the counter's postal
// rows. QCOMPARE needs both sides of one type, which is why the expected counts are written as
// qint64.
qint64 Rows(const QString& table) {
    return MainConnection->Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
}

// A stored value as text: numbers as the shortest decimal ("100", "1525.5"), text as stored.
QString Stored(const QString& tableColumn) {
    // "tbl_SV_PaymentPublic.PayPublic" becomes SELECT PayPublic FROM tbl_SV_PaymentPublic. There
    // is no condition on the row, so this suits a test that leaves a single line in the table.
    const QStringList tc = tableColumn.split(u'.');
    const QVariant v = MainConnection->Scalar(QStringLiteral("SELECT %2 FROM %1").arg(tc.at(0), tc.at(1)));
    // QString::number gives six significant digits by default and drops trailing zeros: 1525.0
    // reads "1525" and 1525.5 reads "1525.5". An expected value with more digits than six would be
    // rounded and needs another way of comparing.
    return v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString();
}

// Inputs delivered back to back: each runs when its turn comes in the event queue, before
// anything the program queues meanwhile (its own queued keys, deferred calls), as a clerk's keys
// that arrive faster than the program takes them.
class AheadEvent : public QEvent {
public:
    // Carries one input as a callable. It is moved in, since the event outlives the call that
    // posts it; the event queue owns the event once posted and deletes it after delivery, the
    // callable with it.
    explicit AheadEvent(std::function<void()> run) : QEvent(QEvent::User), run(std::move(run)) {}
    std::function<void()> run;
};
// Receives the posted inputs and runs them. Because they share this one receiver and one priority,
// the queue delivers them in the order they were posted.
class AheadRelay : public QObject {
public:
    bool event(QEvent* e) override {
        // Only AheadEvents are posted to the relay with type User, which is what makes the
        // static_cast below valid. Other events go to the base class.
        if (e->type() != QEvent::User)
            return QObject::event(e);
        static_cast<AheadEvent*>(e)->run();
        return true;
    }
};

// The widget a key reaches: the open list of a drop-down cell, else the focus widget.
QWidget* KeyTarget() {
    // Inputs are sent to a widget directly and not routed by the window system, so an open
    // drop-down list has to be found here. The view inside the popup handles the arrow keys and
    // Enter; the popup itself is the fallback when it holds no view.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        if (auto* list = popup->findChild<QAbstractItemView*>())
            return list;
        return popup;
    }
    return Focus();
}

} // namespace

// Each test slot runs between init and cleanup, on its own database. A slot ending in _data
// supplies the rows with which the slot of the same name is run. The helpers below work on the
// counter held in m_w, so a test calls Open, or opens a correction, before it uses them.
class TestCounterWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opensNewWithWalkInCustomer();
    void withoutWalkInEveryAddAsksForCustomer();
    void customerLookUpAndPicker();
    void headerKeys();
    void headerTypedAhead_data();
    void headerTypedAhead();
    void windowKeysFromTheWindowsFrame();
    void payKeyFromEveryField_data();
    void payKeyFromEveryField();
    void billLineByKeys();
    void bankLineByKeys();
    void goodsLineByKeys();
    void goodsPickerAndDroppedLines();
    void keysAtClerkSpeed_data();
    void keysAtClerkSpeed();
    void pastesPassTheTypingRules_data();
    void pastesPassTheTypingRules();
    void realPickers();
    void lineChecksBeforeAdding();
    void postalLinesThroughTheDialogContract();
    void realPostalDialogWritesTheLine();
    void envelopes();
    void payAndPrintSavesAndCloses();
    void realReceiptAndEnvelopeWindows();
    void realTenderTakesTheTotal();
    void cancelledTenderChangesNothing();
    void payIsNotReentered();
    void failedSaveLeavesCounterAsItWas();
    void rowGoneBetweenChoiceAndPay();
    void typedCodeWithoutEnterIsTheCustomerSaved();
    void correctionFromRecordsWindow();
    void loadedLineRecomputedOnEnterAndLeave_data();
    void loadedLineRecomputedOnEnterAndLeave();
    void closeDiscardsTheOpenCell_data();
    void closeDiscardsTheOpenCell();
    void newUserRoundTrip();
    void failedCorrectionLoadCloses();
    void failingListFillStillOpens();

private:
    frmPaymentMain* Open(bool newTransaction = true);
    // Looks the child up by type and object name anywhere below the counter. It returns null when
    // the name or the type does not match, and m_w must be set when it is called.
    template <class T> T* Find(const QString& name) { return m_w->findChild<T*>(name); }
    SGGrid* Grid(const QString& name) { return Find<SGGrid>(name); }
    // The total as the clerk reads it, with group separators and two decimals, so expected values
    // are written like "1,244.56".
    QString Total() { return Find<QLineEdit>(QStringLiteral("txtTotalAmount"))->text(); }
    void ChooseFromList(SGGrid* grid, const QString& text);
    void Input(const QString& input, int pace);
    void AddBill(const QString& service, const QString& number, const QString& owner, const QString& amount);
    void AddGoods(const QString& code, const QString& quantity);
    QStringList PostRow(const QString& total, const QString& addressTo = {});
    // Saves the draft and opens it in the counter for correcting, as the records window does.
    void OpenCorrection(const PaymentDraft& d);
    // Opens the one transaction of the records window in the counter (m_w) for correcting.
    void EditTheOneRecord(frmPAYMain* records);

    // Holds the database file of the running test. Made in init and deleted in cleanup, which
    // removes the directory with the file.
    QTemporaryDir* m_dir = nullptr;
    // A QPointer, so it turns null by itself when the counter is destroyed after a pay or a close.
    // Tests rely on that to tell whether there is still a window to look at.
    QPointer<frmPaymentMain> m_w;
};

void TestCounterWindow::initTestCase() {
    RegisterCounterForms();
    RegisterRecordsForms();
    RegisterStandIns();
}

void TestCounterWindow::init() {
    ResetSeams();
    RegisterStandIns();
    g = Script();
    m_dir = new QTemporaryDir;
    const QString path = CreateFixtureDatabase(m_dir->path());
    MainConnection = std::make_unique<Connection>();
    MainConnection->Open(path);
    AddTestGoods(*MainConnection);
    // Customer 5 with code C005 is the one that tests look up, pick and expect in CustomerFK. The
    // walk-in customer, code 0, comes with the fixture database.
    MainConnection->Execute(QStringLiteral(
        "INSERT INTO tbl_AR_Customer (CustomerPK, CustomerID, CustomerName) VALUES (5, 'C005', 'สมชาย')"));
    CurrentUserPK = 1;
    Clock::SetBusinessDate(kToday);
}

// The seams are reset before the directory is deleted, because the test's connection works on a
// file inside that directory.
void TestCounterWindow::cleanup() {
    ResetSeams();
    delete m_dir;
    m_dir = nullptr;
}

// AddNewMode tells the counter whether to start a new transaction, so it is set before the window
// is shown. The wait for activation is needed because keys go to the focus widget. The result is
// null when the window did not open, which callers catch with QVERIFY(Open()).
frmPaymentMain* TestCounterWindow::Open(bool newTransaction) {
    AddNewMode = newTransaction;
    m_w = qobject_cast<frmPaymentMain*>(FormRegistry::ShowChild(QStringLiteral("frmPaymentMain")));
    if (m_w) {
        (void)QTest::qWaitForWindowActive(m_w);
        Flush();
    }
    return m_w;
}

// Picks an entry of the open drop-down cell as a clerk's click would. A failed check returns from
// this helper alone: the test that called it goes on but is already marked as failed.
void TestCounterWindow::ChooseFromList(SGGrid* grid, const QString& text) {
    auto* cb = grid->findChild<QComboBox*>(QStringLiteral("SGGridDropDown"));
    QVERIFY(cb);
    const int i = cb->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand. The list is hidden and the index set first, so that whoever receives
    // the signal finds the combo box in its final state.
    cb->hidePopup();
    cb->setCurrentIndex(i);
    emit cb->activated(i);
    Flush();
}

// The clerk's input: keys as SendKeys writes them ("{F2}", "{ENTER}", "{DOWN}", "{F8}", typed
// characters, Thai ones included), the add commands "{POST}", "{BILL}", "{BANK}", "{GOODS}", a
// click on an entry of the open drop-down list "{CHOOSE text}", a click on column n of the
// current line "{CLICK n}" and a click on a button of the window "{BUTTON cmdSave}". pace < 0:
// each input is taken
// before the next is given; otherwise the inputs between two clicks arrive back to back, and
// after each click the clerk waits pace ms.
void TestCounterWindow::Input(const QString& input, int pace) {
    static const QHash<QString, int> keys = {{QStringLiteral("F2"), Qt::Key_F2},
                                             {QStringLiteral("F8"), Qt::Key_F8},
                                             {QStringLiteral("ENTER"), Qt::Key_Return},
                                             {QStringLiteral("DOWN"), Qt::Key_Down},
                                             {QStringLiteral("ESC"), Qt::Key_Escape}};
    static const QHash<QString, int> commands = {{QStringLiteral("POST"), frmPaymentMain::ID_POST},
                                                 {QStringLiteral("BILL"), frmPaymentMain::ID_BILL},
                                                 {QStringLiteral("BANK"), frmPaymentMain::ID_BANK},
                                                 {QStringLiteral("GOODS"), frmPaymentMain::ID_GOODS}};
    // Lives on the stack while posted inputs still refer to it and to this call. The Flush at the
    // end of the function delivers them before it goes; destroying the relay would drop events
    // still waiting.
    AheadRelay relay;
    // Hands over one input in the way pace asks for. Keys and add commands are queued without
    // waiting; a click first lets what is queued be taken, then runs at once and is followed by
    // the pause.
    auto give = [&](std::function<void()> run, bool click) {
        if (pace < 0) {
            run();
            Flush();
            return;
        }
        if (click) {
            Flush(); // what came before the click has been taken
            // A click brings the window forward; the offscreen platform leaves it inactive after
            // a drop-down list closed in the middle of a stretch of keys.
            if (!m_w->isActiveWindow()) {
                // Without an active window there is no focus widget, and the keys after the click
                // would reach the counter's frame and not its open cell.
                m_w->activateWindow();
                (void)QTest::qWaitForWindowActive(m_w);
            }
            run();
            QTest::qWait(pace);
            return;
        }
        // The callable looks up its target when it runs, not here. With "{GOODS}G001", the G is
        // posted before the goods cell exists, and finds it only because the command ahead of it
        // has run by then.
        QCoreApplication::postEvent(&relay, new AheadEvent(std::move(run)));
    };
    for (int i = 0; i < input.size(); ++i) {
        if (input.at(i) != u'{') {
            const QChar ch = input.at(i);
            give(
                [ch] {
                    // ASCII characters get the key code a keyboard would send, so "g" arrives as
                    // Key_G with the text "g"; Thai ones carry the text alone. Press and release
                    // look up their target separately, because the press may have opened an
                    // editor.
                    QKeyEvent press(QEvent::KeyPress,
                                    ch.unicode() < 128 ? QKeySequence(ch)[0].key() : Qt::Key_unknown,
                                    Qt::NoModifier, QString(ch));
                    QApplication::sendEvent(KeyTarget(), &press);
                    QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(ch));
                    QApplication::sendEvent(KeyTarget(), &release);
                },
                false);
            continue;
        }
        // "{CHOOSE True Online (x)}" gives the name CHOOSE and the argument "True Online (x)": the
        // argument is everything after the first blank, so list entries may hold blanks
        // themselves. Setting i to the closing brace makes the loop go on with the character after
        // it.
        const int end = input.indexOf(u'}', i);
        const QString token = input.mid(i + 1, end - i - 1);
        i = end;
        const QString name = token.section(u' ', 0, 0);
        const QString arg = token.section(u' ', 1);
        if (keys.contains(name)) {
            const int key = keys.value(name);
            // The key is captured by value because the lambda may run after this pass of the loop
            // has ended.
            give([key] { QTest::keyClick(KeyTarget(), Qt::Key(key)); }, false);
        } else if (commands.contains(name)) {
            const int id = commands.value(name);
            give([this, id] { TriggerCommand(m_w, id); }, false);
        } else if (name == QLatin1String("CHOOSE")) {
            give(
                [this, arg] {
                    // The open cell's list (a list just closed is hidden until it goes).
                    QComboBox* cb = nullptr;
                    for (QComboBox* c : m_w->findChildren<QComboBox*>(QStringLiteral("SGGridDropDown")))
                        cb = c->isVisible() ? c : cb;
                    // Checked when the input runs. A failure leaves the lambda only, so the inputs
                    // after it are still given and may add failures of their own; the first
                    // message is the one to read.
                    QVERIFY2(cb, qPrintable(arg));
                    const int at = cb->findText(arg);
                    QVERIFY2(at >= 0, qPrintable(arg));
                    cb->hidePopup();
                    cb->setCurrentIndex(at);
                    emit cb->activated(at);
                },
                false);
        } else if (name == QLatin1String("CLICK")) {
            const int col = arg.toInt();
            give(
                [this, col] {
                    auto* tabs = Find<QTabWidget>(QStringLiteral("tabData"));
                    SGGrid* grid = tabs->currentWidget()->findChild<SGGrid*>();
                    const QRect cell = grid->CellRect(col, std::max(1, grid->CurrentRow()));
                    QTest::mouseClick(grid->Viewport(), Qt::LeftButton, {}, cell.center());
                },
                true);
        } else if (name == QLatin1String("BUTTON")) {
            // Counts as a click, so earlier keys are taken before it and the pause follows. An
            // amount left open by those keys must therefore be closed by the button's own
            // handling.
            give([this, arg] { QTest::mouseClick(Find<QPushButton>(arg), Qt::LeftButton); }, true);
        } else {
            // A misspelt token fails the test by name and is not skipped, which would leave a case
            // that checks less than it says.
            QFAIL(qPrintable(token));
        }
    }
    // Delivers the posted inputs while the relay still exists, and is harmless when they were
    // already taken one by one.
    Flush();
}

// Enters a whole bill line by keys. Choosing the service moves to the number cell without opening
// it, hence the F2; after that each Enter stores the cell and opens the next one. An empty owner
// is passed by Enter alone. The line's total includes the fee the service brings, so an amount of
// 250 adds 260.00.
void TestCounterWindow::AddBill(const QString& service, const QString& number, const QString& owner,
                                const QString& amount) {
    TriggerCommand(m_w, frmPaymentMain::ID_BILL);
    Flush();
    ChooseFromList(Grid(QStringLiteral("SGGridPublic")), service);
    Key(Qt::Key_F2);
    Type(number);
    Key(Qt::Key_Return);
    Type(owner);
    Key(Qt::Key_Return);
    Type(amount);
    Key(Qt::Key_Return);
}

// The goods command opens the code cell of a new line. Enter looks the code up and opens the
// quantity, where the first digit typed replaces the 1 that stands there; the second Enter stores
// it and renews the total.
void TestCounterWindow::AddGoods(const QString& code, const QString& quantity) {
    TriggerCommand(m_w, frmPaymentMain::ID_GOODS);
    Flush();
    Type(code);
    Key(Qt::Key_Return);
    Type(quantity);
    Key(Qt::Key_Return);
}

// Builds a postal row with a price of 20.00 and the given total, which is taken as it stands and
// not worked out. Its item number is the marker for an automatic one, which the save turns into a
// number such as PS69000001. An empty addressTo makes a line without a receiver.
QStringList TestCounterWindow::PostRow(const QString& total, const QString& addressTo) {
    CounterLine line =
        TestPostLine(QStringLiteral("20.00"), total, QStringLiteral("0.00"), AutoPostIDMarker(), addressTo);
    return line;
}

// ---- opening and the header ----

void TestCounterWindow::opensNewWithWalkInCustomer() {
    // Checks the state a new transaction opens in: next number shown and locked, walk-in customer
    // chosen, first tab, total zero.
    QVERIFY(Open());
    QCOMPARE(m_w->windowTitle(), QStringLiteral("การรับชำระค่าบริการ"));
    auto* number = Find<QLineEdit>(QStringLiteral("txtPaymentID"));
    QCOMPARE(number->text(), QStringLiteral("RC-6900001"));
    QVERIFY(number->isReadOnly());
    QVERIFY(Find<QCheckBox>(QStringLiteral("chkAutoCode"))->isChecked());
    QCOMPARE(Find<QLineEdit>(QStringLiteral("txtCustomerID"))->text(), QStringLiteral("0"));
    QCOMPARE(Find<QLineEdit>(QStringLiteral("txtCustomerName"))->text(), QStringLiteral("ลูกค้าทั่วไป"));
    QCOMPARE(Find<DatePicker>(QStringLiteral("dtpDatePayment"))->date(), kToday);
    QCOMPARE(Total(), QStringLiteral("0.00"));
    QCOMPARE(Find<QTabWidget>(QStringLiteral("tabData"))->currentIndex(), 0);
    QCOMPARE(m_w->property("AddNewMode").toBool(), true);
    // 0 is a real customer key here, that of the walk-in customer. The counter holds -1 when no
    // customer is chosen, as the next test shows.
    QCOMPARE(m_w->property("HeldCustomerPK").toInt(), 0);
    QCOMPARE(FocusName(), QStringLiteral("txtCustomerID")); // one field on from the number
    QCOMPARE(Grid(QStringLiteral("SGGridPost"))->ColumnCount(), 13);
    QCOMPARE(Grid(QStringLiteral("SGGridPublic"))->ColumnCount(), 11);
    QCOMPARE(Grid(QStringLiteral("SGGridBank"))->ColumnCount(), 12);
    QCOMPARE(Grid(QStringLiteral("SGGridProduct"))->ColumnCount(), 9);

    // Unticked, the box is the clerk's; ticked again, the number comes back.
    auto* autoCode = Find<QCheckBox>(QStringLiteral("chkAutoCode"));
    // Unticking empties the number box as well as unlocking it, so a number the clerk types never
    // starts from the automatic one.
    autoCode->click();
    QVERIFY(!number->isReadOnly());
    QVERIFY(number->text().isEmpty());
    autoCode->click();
    QCOMPARE(number->text(), QStringLiteral("RC-6900001"));

    // Esc closes nothing.
    Find<QLineEdit>(QStringLiteral("txtCustomerID"))->setFocus();
    Key(Qt::Key_Escape);
    QVERIFY(FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    // The close command needs no customer and asks nothing.
    TriggerCommand(m_w, frmPaymentMain::ID_CLOSE);
    // The close command may act after it returns, so the queue is emptied before the registry is
    // asked whether the counter is gone.
    Flush();
    QVERIFY(!FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    QVERIFY(MessageBox::Records().isEmpty());
}

// The walk-in customer is removed before the counter opens, since the choice is made on opening.
// The counter then holds no customer, and each of the four add commands must answer with the same
// message and add no line.
void TestCounterWindow::withoutWalkInEveryAddAsksForCustomer() {
    MainConnection->Execute(QStringLiteral("DELETE FROM tbl_AR_Customer WHERE CustomerID = '0'"));
    QVERIFY(Open());
    QVERIFY(Find<QLineEdit>(QStringLiteral("txtCustomerID"))->text().isEmpty());
    QVERIFY(Find<QLineEdit>(QStringLiteral("txtCustomerName"))->text().isEmpty());
    QCOMPARE(m_w->property("HeldCustomerPK").toInt(), -1);
    for (int id : {frmPaymentMain::ID_POST, frmPaymentMain::ID_BILL, frmPaymentMain::ID_BANK,
                   frmPaymentMain::ID_GOODS}) {
        MessageBox::ClearRecords();
        // The focus is moved away before each command, so that finding it on the customer code
        // afterwards proves that this command put it there.
        Find<QPushButton>(QStringLiteral("cmdSave"))->setFocus();
        TriggerCommand(m_w, id);
        Flush();
        QCOMPARE(Messages(), QStringList{QStringLiteral("กรุณาเลือกรายชื่อลูกค้าหรือผู้ใช้บริการก่อนด้วย.")});
        QCOMPARE(MessageBox::Records().first().icon, MsgIcon::Information);
        QCOMPARE(FocusName(), QStringLiteral("txtCustomerID"));
    }
    QCOMPARE(g.posts, 0);
    QCOMPARE(Grid(QStringLiteral("SGGridPublic"))->RowCount() +
                 Grid(QStringLiteral("SGGridProduct"))->RowCount(),
             0);
}

void TestCounterWindow::customerLookUpAndPicker() {
    QVERIFY(Open());
    auto* code = Find<QLineEdit>(QStringLiteral("txtCustomerID"));
    auto* name = Find<QLineEdit>(QStringLiteral("txtCustomerName"));
    code->setFocus();
    // Set directly, the text passes by the typing filter, so the look-up itself has to drop the
    // quote and the percent sign: "C0'0%5" becomes "C005", customer 5.
    code->setText(QStringLiteral("C0'0%5"));
    Key(Qt::Key_Return);
    QCOMPARE(code->text(), QStringLiteral("C005"));
    QCOMPARE(name->text(), QStringLiteral("สมชาย"));
    QCOMPARE(m_w->property("HeldCustomerPK").toInt(), 5);
    // Unknown: the last customer shows again and stays chosen, without a message.
    code->setText(QStringLiteral("NOBODY"));
    Key(Qt::Key_Return);
    QCOMPARE(code->text(), QStringLiteral("C005"));
    QCOMPARE(name->text(), QStringLiteral("สมชาย"));
    QCOMPARE(FocusName(), QStringLiteral("txtCustomerID"));
    // Typed codes go through the code filter.
    code->clear();
    // Typed, the same box turns letters into capitals and refuses blanks: "c0 5" becomes "C05".
    Type(QStringLiteral("c0 5"));
    QCOMPARE(code->text(), QStringLiteral("C05"));

    // The picker: the walk-in customer, then one that is gone, then no choice.
    g.customerPick = 0;
    Find<QToolButton>(QStringLiteral("cmdCustomerName"))->click();
    QCOMPARE(code->text(), QStringLiteral("0"));
    QCOMPARE(m_w->property("HeldCustomerPK").toInt(), 0);
    // No customer has the key 77, as if the row had been deleted while the picker was open. The
    // counter reports it and keeps the customer it had.
    g.customerPick = 77;
    Find<QToolButton>(QStringLiteral("cmdCustomerName"))->click();
    QCOMPARE(Messages(), QStringList{QStringLiteral("ไม่พบข้อมูลที่คุณต้องการค้นหา.")});
    QCOMPARE(m_w->property("HeldCustomerPK").toInt(), 0);
    g.customerPick = -1;
    Find<QToolButton>(QStringLiteral("cmdCustomerName"))->click();
    QCOMPARE(FocusName(), QStringLiteral("txtCustomerID"));
    QCOMPARE(code->text(), QStringLiteral("0"));
    // Repeats the unknown code after the picker was used: what comes back is the walk-in customer
    // picked last and not C005, so the picker renews the customer that a failed look-up returns
    // to.
    code->setText(QStringLiteral("NOBODY"));
    Key(Qt::Key_Return);
    QCOMPARE(name->text(), QStringLiteral("ลูกค้าทั่วไป"));
}

// The arrows and Enter move between the header fields in a fixed order. Each step is checked by
// the name of the field that holds the focus next, and two of them by the text that stays in the
// field.
void TestCounterWindow::headerKeys() {
    QVERIFY(Open());
    Find<QLineEdit>(QStringLiteral("txtCustomerID"))->setFocus();
    Key(Qt::Key_Down);
    QCOMPARE(FocusName(), QStringLiteral("cmdCustomerName"));
    Find<QLineEdit>(QStringLiteral("txtCustomerID"))->setFocus();
    Key(Qt::Key_Up);
    QCOMPARE(FocusName(), QStringLiteral("txtPaymentID"));
    Find<QLineEdit>(QStringLiteral("txtTelephone"))->setFocus();
    Type(QStringLiteral("0812345678"));
    Key(Qt::Key_Return);
    QCOMPARE(FocusName(), QStringLiteral("chkAutoCode"));
    QCOMPARE(Find<QLineEdit>(QStringLiteral("txtTelephone"))->text(), QStringLiteral("0812345678"));
    Key(Qt::Key_Left);
    QCOMPARE(FocusName(), QStringLiteral("txtTelephone"));
    Key(Qt::Key_Up);
    // The date picker may hold the focus itself or through a child widget, so both are accepted.
    QVERIFY(Find<DatePicker>(QStringLiteral("dtpDatePayment"))->isAncestorOf(Focus()) ||
            FocusName() == QStringLiteral("dtpDatePayment"));
    Type(QStringLiteral("01012570")); // typed characters are dropped
    QCOMPARE(Find<DatePicker>(QStringLiteral("dtpDatePayment"))->date(), kToday);
    Key(Qt::Key_Return);
    QCOMPARE(FocusName(), QStringLiteral("txtTelephone"));
}

// The clerk types the header ahead of the window, by Enter or by Tab: the telephone holds what
// was typed for it and the date stays, run after run.
void TestCounterWindow::headerTypedAhead_data() {
    // The keys are written as SendKeys takes them, with ~ for Enter. In the first row Enter leaves
    // the date, 0812 goes to the telephone, Enter moves on, and 999 falls on the check box without
    // effect. In the third row the 1 is dropped by the date, and the 9 replaces 0812 because
    // coming back to the telephone selects its text.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("telephone");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Enter from the date") << "dtpDatePayment"
                                         << "~0812~999"
                                         << "0812"
                                         << "chkAutoCode";
    QTest::newRow("Tab from the date") << "dtpDatePayment"
                                       << "{TAB}0812{TAB}999"
                                       << "0812"
                                       << "chkAutoCode";
    QTest::newRow("back to the date and on") << "txtTelephone"
                                             << "0812{UP}1~9"
                                             << "9"
                                             << "txtTelephone";
    QTest::newRow("check box, back") << "chkAutoCode"
                                     << "{LEFT}55{UP}~"
                                     << "55"
                                     << "txtTelephone";
}

// Keys that arrive ahead can go wrong in one run and not in the next, so each row is repeated
// kBurstRuns times. The telephone and the focus are set again for each run; the date is not, so a
// change made by any run would show.
void TestCounterWindow::headerTypedAhead() {
    QFETCH(QString, from);
    QFETCH(QString, keys);
    QFETCH(QString, telephone);
    QFETCH(QString, focus);
    QVERIFY(Open());
    auto* tel = Find<QLineEdit>(QStringLiteral("txtTelephone"));
    for (int run = 0; run < kBurstRuns; ++run) {
        tel->clear();
        Find<QWidget>(from)->setFocus();
        QVERIFY(TypeBurst(keys));
        QCOMPARE(tel->text(), telephone);
        QCOMPARE(FocusName(), focus);
        QCOMPARE(Find<DatePicker>(QStringLiteral("dtpDatePayment"))->date(), kToday);
    }
    QCOMPARE(Messages(), QStringList());
}

// A click on a label or on an empty part of the counter under a window manager ends the open
// edit and leaves the focus on the counter's frame in the main window's child area: F8 still
// opens the tender, with the amount typed.
void TestCounterWindow::windowKeysFromTheWindowsFrame() {
    QMdiArea area;
    // Shows the counter inside an MDI area, as the main window does. Without it the counter would
    // be a window of its own and have no QMdiSubWindow frame to take the focus.
    FormRegistry::SetChildHost([&area](QWidget* form) { area.addSubWindow(form)->show(); });
    area.show();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    QVERIFY(Open());
    TriggerCommand(m_w, frmPaymentMain::ID_BILL);
    Flush();
    ChooseFromList(Grid(QStringLiteral("SGGridPublic")), QStringLiteral("การประปานครหลวง"));
    // There is no Enter after 100, so the amount cell is still open; the check below makes sure of
    // that, as the rest of the test depends on it.
    QVERIFY(TypeBurst(QStringLiteral("555~สมชาย~100")));
    QVERIFY(m_w->findChild<QLineEdit*>(QStringLiteral("SGGridEditor")));
    QLabel* label = nullptr;
    for (QLabel* l : m_w->findChildren<QLabel*>())
        label = l->text() == QStringLiteral("วันที่ทำรายการ") ? l : label;
    QVERIFY(label);
    QTest::mouseClick(label, Qt::LeftButton);
    // What the window manager's click does: the frame takes the focus, the edit ends.
    auto* frame = qobject_cast<QMdiSubWindow*>(m_w->parentWidget());
    QVERIFY(frame);
    // The offscreen platform has no window manager to do this, so the focus is moved by hand with
    // the mouse as its reason.
    frame->setFocus(Qt::MouseFocusReason);
    Flush();
    QCOMPARE(QApplication::focusWidget(), frame);
    QVERIFY(TypeBurst(QStringLiteral("{F8}")));
    QCOMPARE(g.tenders, 1);
    // 100.00 and the service's fee of 10.00: the amount was stored although its cell was never
    // left by Enter.
    QCOMPARE(g.tenderTotal, QStringLiteral("110.00"));
}

void TestCounterWindow::payKeyFromEveryField_data() {
    QTest::addColumn<QString>("field");
    for (const char* f : {"txtPaymentID", "txtCustomerID", "txtCustomerName", "txtTelephone", "chkAutoCode",
                          "dtpDatePayment", "SGGridPublic", "cmdEdit"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

// F8 belongs to the window and not to a field, so it must act wherever the focus is. With no lines
// entered it has to stop at the message that there is nothing to save, before the tender.
void TestCounterWindow::payKeyFromEveryField() {
    QFETCH(QString, field);
    QVERIFY(Open());
    // The bill grid lies on the second tab. A widget on a hidden page cannot take the focus, so
    // its tab is brought forward first.
    if (field == QLatin1String("SGGridPublic"))
        Find<QTabWidget>(QStringLiteral("tabData"))->setCurrentIndex(1);
    Find<QWidget>(field)->setFocus();
    Key(Qt::Key_F8);
    QCOMPARE(Messages(), QStringList{QStringLiteral("ยังไม่มีข้อมูลที่จะทำการบันทึกผล.")});
    QCOMPARE(g.tenders, 0);
}

// ---- the line grids by keys ----

void TestCounterWindow::billLineByKeys() {
    // Follows one bill line from the command to its deletion and checks at each step which cell is
    // current and whether it is open, since the clerk's next key depends on both.
    QVERIFY(Open());
    SGGrid* grid = Grid(QStringLiteral("SGGridPublic"));
    TriggerCommand(m_w, frmPaymentMain::ID_BILL);
    Flush();
    QCOMPARE(Find<QTabWidget>(QStringLiteral("tabData"))->currentIndex(), 1);
    QCOMPARE(grid->RowCount(), 1);
    QCOMPARE(grid->CellText(BillCol::PublicPK, 1), QStringLiteral("1"));
    QCOMPARE(grid->CellText(BillCol::PayPublic, 1), QStringLiteral("0.00"));
    QCOMPARE(grid->CurrentColumn(), int(BillCol::ServiceName));
    QVERIFY(grid->IsEditing());
    QVERIFY(!grid->DropDownItems(BillCol::ServiceName).contains(QStringLiteral("ธนาคารกรุงเทพ")));

    // The choice fills the fee and the two service keys and renames the number column to suit the
    // service. The number cell becomes current but stays closed.
    ChooseFromList(grid, QStringLiteral("True Online (ทรูออนไลน์)"));
    QCOMPARE(grid->CellText(BillCol::FeeCharge, 1), QStringLiteral("10.00"));
    QCOMPARE(grid->CellText(BillCol::ServiceFK, 1), QStringLiteral("6"));
    QCOMPARE(grid->CellText(BillCol::ServiceDetailFK, 1), QStringLiteral("9"));
    QCOMPARE(grid->ColumnCaption(BillCol::PublicNumber), QStringLiteral("เลขที่สัญญา"));
    QCOMPARE(grid->CurrentColumn(), int(BillCol::PublicNumber));
    QVERIFY(!grid->IsEditing());

    Key(Qt::Key_F2);
    Type(QStringLiteral("12a3"));
    Key(Qt::Key_Return);
    QCOMPARE(grid->CellText(BillCol::PublicNumber, 1), QStringLiteral("123"));
    QCOMPARE(grid->CurrentColumn(), int(BillCol::PublicOwner));
    QVERIFY(grid->IsEditing());
    Type(QStringLiteral("นายทดสอบ"));
    Key(Qt::Key_Return);
    QCOMPARE(grid->CurrentColumn(), int(BillCol::PayPublic));
    // The second point and the x are refused, and after 1234.5678 the box holds nine characters,
    // so the 9 is refused too. Two Backspaces leave 1234.56; with the fee of 10.00 the line comes
    // to 1,244.56.
    Type(QStringLiteral("1234.5.67x89"));
    QCOMPARE(grid->EditorText(), QStringLiteral("1234.5678")); // one point, digits, nine at most
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    QCOMPARE(grid->CellText(BillCol::PayPublic, 1), QStringLiteral("1234.56"));
    QCOMPARE(grid->CellText(BillCol::TotalAmount, 1), QStringLiteral("1,244.56"));
    QCOMPARE(Total(), QStringLiteral("1,244.56"));

    // Edit opens the account name; delete asks nothing and renews the total.
    grid->SetCurrentCell(BillCol::PayPublic, 1);
    Find<QPushButton>(QStringLiteral("cmdEdit"))->click();
    Flush();
    QCOMPARE(grid->CurrentColumn(), int(BillCol::PublicOwner));
    QVERIFY(grid->IsEditing());
    // The owner's cell is still open from the edit button. Deleting must close it and remove the
    // line without a question, and the total must fall back to 0.00.
    Find<QPushButton>(QStringLiteral("cmdDelete"))->click();
    Flush();
    QCOMPARE(grid->RowCount(), 0);
    QCOMPARE(Total(), QStringLiteral("0.00"));
    Find<QPushButton>(QStringLiteral("cmdDelete"))->click(); // empty grid: nothing
    QVERIFY(MessageBox::Records().isEmpty());
}

// The bank line differs from the bill line in three ways checked here: its fee comes with the bank
// and can be typed over, it has a second drop-down list for the account type, and its amount
// follows the receiver's name and the branch.
void TestCounterWindow::bankLineByKeys() {
    QVERIFY(Open());
    SGGrid* grid = Grid(QStringLiteral("SGGridBank"));
    TriggerCommand(m_w, frmPaymentMain::ID_BANK);
    Flush();
    QCOMPARE(grid->CellText(BankCol::FeeCharge, 1), QStringLiteral("0"));
    QCOMPARE(grid->CurrentColumn(), int(BankCol::BankName));
    QVERIFY(grid->IsEditing());
    ChooseFromList(grid, QStringLiteral("ธนาคารกรุงไทย"));
    QCOMPARE(grid->CellText(BankCol::FeeCharge, 1), QStringLiteral("25"));
    QCOMPARE(grid->CurrentColumn(), int(BankCol::BankDetailName));
    Key(Qt::Key_F2);
    // The account type chosen, the account number opens for the digits that follow.
    ChooseFromList(grid, QStringLiteral("ออมทรัพย์"));
    QCOMPARE(grid->CurrentColumn(), int(BankCol::BankNumber));
    QVERIFY(grid->IsEditing());
    // Enter in a list cell whose list is closed moves on and opens the next cell.
    grid->EndEdit();
    // Opens the account type again and hides its list, so that the Enter reaches the cell and not
    // the list. The type chosen before must stay, and the number cell must open as it does after a
    // choice.
    grid->SetCurrentCell(BankCol::BankDetailName, 1);
    Key(Qt::Key_F2);
    grid->findChild<QComboBox*>(QStringLiteral("SGGridDropDown"))->hidePopup();
    Focus()->setFocus();
    Key(Qt::Key_Return);
    QCOMPARE(grid->CellText(BankCol::BankDetailName, 1), QStringLiteral("ออมทรัพย์"));
    QCOMPARE(grid->CurrentColumn(), int(BankCol::BankNumber));
    QVERIFY(grid->IsEditing());
    Type(QStringLiteral("98x76"));
    Key(Qt::Key_Return);
    QCOMPARE(grid->CellText(BankCol::BankNumber, 1), QStringLiteral("9876"));
    Type(QStringLiteral("นางสาวผู้รับ"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("สีลม"));
    Key(Qt::Key_Return);
    QCOMPARE(grid->CurrentColumn(), int(BankCol::PayBank));
    Type(QStringLiteral("1500"));
    Key(Qt::Key_Return);
    QCOMPARE(grid->CellText(BankCol::PayBank, 1), QStringLiteral("1500.00"));
    QCOMPARE(grid->CellText(BankCol::TotalAmount, 1), QStringLiteral("1,525.00"));
    QCOMPARE(Total(), QStringLiteral("1,525.00"));
    // A typed fee of at most three digits replaces the bank's.
    grid->SetCurrentCell(BankCol::FeeCharge, 1);
    Key(Qt::Key_F2);
    grid->findChild<QLineEdit*>(QStringLiteral("SGGridEditor"))->clear();
    // The a and the blank are refused; 2, 0 and 0 fill the three digits, so the 5 is refused as
    // well. Backspace leaves 20, and the line becomes 1500 + 20 = 1,520.00.
    Type(QStringLiteral("2a0 05"));
    QCOMPARE(grid->EditorText(), QStringLiteral("200"));
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    QCOMPARE(grid->CellText(BankCol::TotalAmount, 1), QStringLiteral("1,520.00"));
    QCOMPARE(Total(), QStringLiteral("1,520.00"));
}

// A goods line is found by its code, whatever the case of the letters. At 35.00 a piece, a
// quantity of 3 gives 105.00, and the profit of 15.00 is 5.00 a piece. Enter in the quantity goes
// back to the code without opening it, ready for the next command.
void TestCounterWindow::goodsLineByKeys() {
    QVERIFY(Open());
    SGGrid* grid = Grid(QStringLiteral("SGGridProduct"));
    TriggerCommand(m_w, frmPaymentMain::ID_GOODS);
    Flush();
    QCOMPARE(grid->CellText(GoodsCol::Quantity, 1), QStringLiteral("1"));
    QCOMPARE(grid->CurrentColumn(), int(GoodsCol::ProductID));
    QVERIFY(grid->IsEditing());
    Type(QStringLiteral("g001"));
    Key(Qt::Key_Return);
    QCOMPARE(grid->CellText(GoodsCol::ProductID, 1), QStringLiteral("G001")); // as stored
    QCOMPARE(grid->CellText(GoodsCol::ProductName, 1), QStringLiteral("ซองเอกสาร"));
    QCOMPARE(grid->CellText(GoodsCol::UnitName, 1), QStringLiteral("ชิ้น"));
    QCOMPARE(grid->CellText(GoodsCol::TotalAmount, 1), QStringLiteral("35.00"));
    QCOMPARE(grid->CurrentColumn(), int(GoodsCol::Quantity));
    QVERIFY(grid->IsEditing());
    Type(QStringLiteral("3x"));
    Key(Qt::Key_Return);
    QCOMPARE(grid->CellText(GoodsCol::TotalAmount, 1), QStringLiteral("105.00"));
    QCOMPARE(grid->CellText(GoodsCol::TotalProfit, 1), QStringLiteral("15.00"));
    QCOMPARE(grid->CurrentColumn(), int(GoodsCol::ProductID));
    QVERIFY(!grid->IsEditing());
    QCOMPARE(Total(), QStringLiteral("105.00"));
    QCOMPARE(m_w->property("HeldProductPKs").toList(), QVariantList{1});

    // A quantity emptied becomes 1, with the message; a fourth digit is refused.
    Find<QPushButton>(QStringLiteral("cmdEdit"))->click();
    Flush();
    QCOMPARE(grid->CurrentColumn(), int(GoodsCol::Quantity));
    grid->findChild<QLineEdit*>(QStringLiteral("SGGridEditor"))->clear();
    // The editor is cleared first, so the limit is counted from empty: 1, 2 and 3 are taken and 4
    // is refused.
    Type(QStringLiteral("1234"));
    QCOMPARE(grid->EditorText(), QStringLiteral("123"));
    grid->findChild<QLineEdit*>(QStringLiteral("SGGridEditor"))->clear();
    // Enter on an empty quantity stores 1 and shows the message, so a line is not left without a
    // number. The total is 35.00 again.
    Key(Qt::Key_Return);
    QCOMPARE(grid->CellText(GoodsCol::Quantity, 1), QStringLiteral("1"));
    QVERIFY(Messages().contains(QStringLiteral("ต้องขายสินค้าอย่างน้อย 1 ชิ้น.")));
    QCOMPARE(Total(), QStringLiteral("35.00"));
}

// Covers how a goods line is dropped, filled from the picker and deleted. The total is checked
// after each, because a line that goes without renewing it would leave a wrong amount to pay.
void TestCounterWindow::goodsPickerAndDroppedLines() {
    QVERIFY(Open());
    SGGrid* grid = Grid(QStringLiteral("SGGridProduct"));
    AddGoods(QStringLiteral("G001"), QStringLiteral("2"));
    QCOMPARE(Total(), QStringLiteral("70.00"));
    // A code that does not exist clears the line; leaving it drops it and renews the total.
    TriggerCommand(m_w, frmPaymentMain::ID_GOODS);
    Flush();
    Type(QStringLiteral("NOPE"));
    Key(Qt::Key_Return);
    QCOMPARE(grid->RowCount(), 2);
    QVERIFY(grid->CellText(GoodsCol::ProductID, 2).isEmpty());
    grid->SetCurrentCell(GoodsCol::ProductID, 1);
    Flush();
    QCOMPARE(grid->RowCount(), 1);
    QCOMPARE(Total(), QStringLiteral("70.00"));

    // The picker on the description: the chosen goods fill the line, quantity open.
    TriggerCommand(m_w, frmPaymentMain::ID_GOODS);
    Flush();
    grid->EndEdit();
    g.productPick = 2;
    grid->SetCurrentCell(GoodsCol::ProductName, 2);
    // The signal gives the row first and the column second, the other way round from
    // SetCurrentCell. It is emitted directly in place of two mouse clicks.
    emit grid->DoubleClicked(2, GoodsCol::ProductName);
    Flush();
    QCOMPARE(g.productPicks, 1);
    QCOMPARE(grid->CellText(GoodsCol::ProductID, 2), QStringLiteral("G002"));
    QCOMPARE(grid->CellText(GoodsCol::TotalAmount, 2), QStringLiteral("1,250.00"));
    QCOMPARE(grid->CurrentColumn(), int(GoodsCol::Quantity));
    // The first line's 70.00 and one box at 1,250.00.
    QCOMPARE(Total(), QStringLiteral("1,320.00"));
    // Closed without a choice: the line's code is looked up again, quantity back to 1.
    grid->EndEdit();
    // Written past the editor, so the 4 stands in the cell when the picker closes without a
    // choice. Finding 1 afterwards shows that the code was looked up again and the line filled
    // anew.
    grid->SetCellValue(GoodsCol::Quantity, 2, QStringLiteral("4"));
    g.productPick = -1;
    grid->SetCurrentCell(GoodsCol::ProductName, 2);
    emit grid->DoubleClicked(2, GoodsCol::ProductName);
    Flush();
    QCOMPARE(grid->CellText(GoodsCol::Quantity, 2), QStringLiteral("1"));
    // Deleting a line renews the total at once.
    grid->EndEdit();
    grid->SetCurrentCell(GoodsCol::ProductID, 1);
    Find<QPushButton>(QStringLiteral("cmdDelete"))->click();
    Flush();
    QCOMPARE(Total(), QStringLiteral("1,250.00"));
}

// Each case is one stretch of input with what the clerk must see and what must be stored. Most
// leave a cell open when the pay is started, the point where an amount could be lost. The same
// input is run at several paces, and the expected result does not depend on the pace.
void TestCounterWindow::keysAtClerkSpeed_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("pace");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QStringList>("cells"); // "column=text" of line 1, when the tender opens
    QTest::addColumn<QString>("total");     // the total shown then
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("stored"); // "table.column=value" after the save; none: no save
    struct Case {
        const char* name;
        QString input;
        QString grid;
        QStringList cells;
        QString total;
        QStringList messages;
        QStringList stored;
    };
    // In the first case 555 and the owner are stored by Enter, and 100 is still open at F8: the
    // pay must close it, giving 100.00, a line total of 110.00 with the fee, and the same 110.00
    // at the tender. The numbers before the equals signs are grid columns. An empty list of stored
    // values means that the pay must be refused, and the message says why.
    const QList<Case> cases = {
        {"bill amount still open at F8",
         QStringLiteral("{BILL}{CHOOSE การประปานครหลวง}555{ENTER}สมชาย{ENTER}100{F8}"),
         QStringLiteral("SGGridPublic"),
         {QStringLiteral("4=555"), QStringLiteral("5=สมชาย"), QStringLiteral("6=100.00"),
          QStringLiteral("8=110.00")},
         QStringLiteral("110.00"),
         {},
         {QStringLiteral("tbl_SV_PaymentPublic.PublicNumber=555"),
          QStringLiteral("tbl_SV_PaymentPublic.PayPublic=100"),
          QStringLiteral("tbl_SV_PaymentPublic.TotalAmount=110")}},
        {"bill amount corrected after a click",
         QStringLiteral("{BILL}{CHOOSE การไฟฟ้านครหลวง}777{ENTER}{ENTER}450{ENTER}{CLICK "
                        "5}นางสาวใจดี{ENTER}300{ENTER}{F8}"),
         QStringLiteral("SGGridPublic"),
         {QStringLiteral("5=นางสาวใจดี"), QStringLiteral("6=300.00"), QStringLiteral("8=310.00")},
         QStringLiteral("310.00"),
         {},
         {QStringLiteral("tbl_SV_PaymentPublic.PublicOwner=นางสาวใจดี"),
          QStringLiteral("tbl_SV_PaymentPublic.PayPublic=300")}},
        {"bank type chosen by Enter, number typed at once, amount open at F8",
         QStringLiteral(
             "{BANK}{CHOOSE ธนาคารกรุงเทพ}{F2}{DOWN}{ENTER}1234567890{ENTER}สมหญิง{ENTER}สีลม{ENTER}1500{F8}"),
         QStringLiteral("SGGridBank"),
         {QStringLiteral("3=กระแสรายวัน"), QStringLiteral("4=1234567890"), QStringLiteral("7=1500.00"),
          QStringLiteral("8=25"), QStringLiteral("9=1,525.00")},
         QStringLiteral("1,525.00"),
         {},
         {QStringLiteral("tbl_SV_PaymentBank.BankNumber=1234567890"),
          QStringLiteral("tbl_SV_PaymentBank.BankDetailFK=2"),
          QStringLiteral("tbl_SV_PaymentBank.PayBank=1500"),
          QStringLiteral("tbl_SV_PaymentBank.TotalAmount=1525")}},
        {"bank type by a click, amount open when the pay button is clicked",
         QStringLiteral(
             "{BANK}{CHOOSE ธนาคารกรุงเทพ}{F2}{CHOOSE ออมทรัพย์}55{ENTER}{ENTER}{ENTER}800{BUTTON cmdSave}"),
         QStringLiteral("SGGridBank"),
         {QStringLiteral("4=55"), QStringLiteral("7=800.00"), QStringLiteral("9=825.00")},
         QStringLiteral("825.00"),
         {},
         {QStringLiteral("tbl_SV_PaymentBank.BankDetailFK=1"),
          QStringLiteral("tbl_SV_PaymentBank.PayBank=800")}},
        {"bank type chosen again unchanged goes on to the number",
         QStringLiteral(
             "{BANK}{CHOOSE ธนาคารกรุงเทพ}{F2}{DOWN}{ENTER}1234{ENTER}{CLICK 3}{F2}{ENTER}5678{ENTER}"
             "สมหญิง{ENTER}{ENTER}900{F8}"),
         QStringLiteral("SGGridBank"),
         {QStringLiteral("3=กระแสรายวัน"), QStringLiteral("4=5678"), QStringLiteral("7=900.00"),
          QStringLiteral("9=925.00")},
         QStringLiteral("925.00"),
         {},
         {QStringLiteral("tbl_SV_PaymentBank.BankNumber=5678"),
          QStringLiteral("tbl_SV_PaymentBank.PayBank=900")}},
        {"bill amount retyped after a click on its cell",
         QStringLiteral("{BILL}{CHOOSE การประปานครหลวง}555{ENTER}{ENTER}450{ENTER}{CLICK 6}300{ENTER}{F8}"),
         QStringLiteral("SGGridPublic"),
         {QStringLiteral("6=300.00"), QStringLiteral("8=310.00")},
         QStringLiteral("310.00"),
         {},
         {QStringLiteral("tbl_SV_PaymentPublic.PayPublic=300")}},
        {"goods quantity 00 is 0, refused by the pay",
         QStringLiteral("{GOODS}G001{ENTER}00{ENTER}{F8}"),
         QStringLiteral("SGGridProduct"),
         {QStringLiteral("6=0"), QStringLiteral("7=0.00")},
         QStringLiteral("0.00"),
         {QStringLiteral("กรุณาป้อนจำนวนสินค้าให้เรียบร้อยก่อนในรายการที่ 1")},
         {}},
        {"goods quantity still open at F8",
         QStringLiteral("{GOODS}G002{ENTER}2{F8}"),
         QStringLiteral("SGGridProduct"),
         {QStringLiteral("6=2"), QStringLiteral("7=2,500.00")},
         QStringLiteral("2,500.00"),
         {},
         {QStringLiteral("tbl_SV_Product.Quantity=2"), QStringLiteral("tbl_SV_Product.TotalAmount=2500")}},
        {"goods code typed without Enter at F8 is no goods yet",
         QStringLiteral("{GOODS}G001{F8}"),
         QStringLiteral("SGGridProduct"),
         {QStringLiteral("2=G001"), QStringLiteral("3="), QStringLiteral("7=0.00")},
         QStringLiteral("0.00"),
         {QStringLiteral("กรุณาเลือกรายการสินค้าให้เรียบร้อยก่อนในรายการที่ 1")},
         {}},
        {"goods line deleted while its quantity is open",
         QStringLiteral("{GOODS}G001{ENTER}3{ENTER}{GOODS}G002{ENTER}5{BUTTON cmdDelete}{F8}"),
         QStringLiteral("SGGridProduct"),
         {QStringLiteral("6=3"), QStringLiteral("7=105.00")},
         QStringLiteral("105.00"),
         {},
         {QStringLiteral("tbl_SV_Product.Quantity=3"), QStringLiteral("tbl_SV_Product.TotalAmount=105")}},
        {"bill amount open when the edit button is clicked",
         QStringLiteral(
             "{BILL}{CHOOSE การประปานครหลวง}555{ENTER}{ENTER}100{BUTTON cmdEdit}นาย{ENTER}{ENTER}{F8}"),
         QStringLiteral("SGGridPublic"),
         {QStringLiteral("5=นาย"), QStringLiteral("6=100.00"), QStringLiteral("8=110.00")},
         QStringLiteral("110.00"),
         {},
         {QStringLiteral("tbl_SV_PaymentPublic.PublicOwner=นาย"),
          QStringLiteral("tbl_SV_PaymentPublic.PayPublic=100")}},
        {"postal line takes no typing",
         QStringLiteral("{POST}12{ENTER}{F8}"),
         QStringLiteral("SGGridPost"),
         {QStringLiteral("4=20.00"), QStringLiteral("7=18.00")},
         QStringLiteral("18.00"),
         {},
         {QStringLiteral("tbl_SV_PaymentPost.TotalAmount=18")}},
    };
    for (const Case& c : cases) {
        // Each input taken in turn, then back to back; a click is followed by waits of 0 to 300 ms.
        QList<int> paces = {-1, 0};
        // The pause follows a click, so longer paces would add nothing to a case without one. Of
        // the 12 cases, 6 hold a click and run at five paces and the other 6 at two, 42 rows in
        // all.
        if (c.input.contains(QLatin1String("{CLICK")) || c.input.contains(QLatin1String("{BUTTON")))
            paces << 100 << 200 << 300;
        for (int pace : paces)
            QTest::addRow("%s, %s", c.name,
                          pace < 0 ? "each taken" : qPrintable(QStringLiteral("ahead %1 ms").arg(pace)))
                << c.input << pace << c.grid << c.cells << c.total << c.messages << c.stored;
    }
}

// Plays one input at one pace and compares in three places: the line and total when the tender
// opened, the messages, and the rows saved. The last part proves that the amount asked, the
// header's total and the sum of the lines are one and the same.
void TestCounterWindow::keysAtClerkSpeed() {
    QFETCH(QString, input);
    QFETCH(int, pace);
    QFETCH(QString, grid);
    QFETCH(QStringList, cells);
    QFETCH(QString, total);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, stored);
    QVERIFY(Open());
    g.postRow = PostRow(QStringLiteral("18.00"));
    // What the clerk sees when the tender opens (or at the end, when it never opens).
    QStringList seenCells;
    QString seenTotal;
    // Copies the cells as "column=text", the same form the data uses, so the two lists compare
    // directly. With no line in the grid the text is empty. It clears the list first, so a second
    // call replaces the first and does not add to it.
    auto look = [&] {
        SGGrid* lines = Grid(grid);
        seenCells.clear();
        for (const QString& c : std::as_const(cells)) {
            const int col = c.section(u'=', 0, 0).toInt();
            seenCells << QStringLiteral("%1=%2").arg(col).arg(lines->RowCount() ? lines->CellText(col, 1)
                                                                                : QString());
        }
        seenTotal = Total();
    };
    // The look has to be taken while the tender is up, because the counter closes after the save
    // and its grids go with it.
    g.duringTender = look;
    Input(input, pace);
    // A refused pay never reaches the hook, so the counter is looked at now, provided it is still
    // open.
    if (g.tenders == 0 && m_w)
        look();

    QCOMPARE(seenCells, cells);
    QCOMPARE(seenTotal, total);
    QCOMPARE(Messages(), messages);
    QCOMPARE(g.tenders, stored.isEmpty() ? 0 : 1);
    if (stored.isEmpty()) {
        QCOMPARE(Rows(QStringLiteral("tbl_SV_Payment")), qint64(0));
        return;
    }
    for (const QString& sv : std::as_const(stored))
        QCOMPARE(sv.section(u'=', 0, 0) + u'=' + Stored(sv.section(u'=', 0, 0)), sv);
    // The tender asked what was shown, and the save stored it as the header's total and as the
    // sum of its lines.
    const Currency header = Currency::FromDouble(
        MainConnection->Scalar(QStringLiteral("SELECT TotalAmount FROM tbl_SV_Payment")).toDouble());
    // SUM over a table without rows is NULL, and NULL added to a number is NULL again. COALESCE
    // turns it into 0, so a sale with bill lines alone still gives its total.
    const Currency lines = Currency::FromDouble(
        MainConnection
            ->Scalar(QStringLiteral("SELECT (SELECT COALESCE(SUM(TotalAmount), 0) FROM tbl_SV_PaymentPost) + "
                                    "(SELECT COALESCE(SUM(TotalAmount), 0) FROM tbl_SV_PaymentPublic) + "
                                    "(SELECT COALESCE(SUM(TotalAmount), 0) FROM tbl_SV_PaymentBank) + "
                                    "(SELECT COALESCE(SUM(TotalAmount), 0) FROM tbl_SV_Product)"))
            .toDouble());
    QCOMPARE(g.tenderTotal, total);
    QCOMPARE(header.Format(), total);
    QCOMPARE(lines.Format(), total);
}

void TestCounterWindow::pastesPassTheTypingRules_data() {
    QTest::addColumn<QString>("target"); // a box, or "grid:column" for that cell of a new line, open
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept"); // the box's or the open cell's text after the paste
    QTest::addColumn<int>("way");
    struct Case {
        const char* name;
        QString target, text, kept;
    };
    // For a paste that must be refused, the kept text is what the box held before: empty for the
    // header boxes, which the test clears, and the new line's own "0.00", "0" or "1" for a cell. A
    // refused paste is refused whole: "12a3" leaves nothing, where typing it would leave 123.
    const QList<Case> cases = {
        {"customer code in capitals", QStringLiteral("txtCustomerID"), QStringLiteral("c005"),
         QStringLiteral("C005")},
        {"customer code with a line break", QStringLiteral("txtCustomerID"), QStringLiteral("C0\r\n05"), {}},
        {"customer code with a NUL",
         QStringLiteral("txtCustomerID"),
         QStringLiteral("C0") + QChar(0) + u'5',
         {}},
        {"telephone with a tab", QStringLiteral("txtTelephone"), QStringLiteral("081\t234"), {}},
        {"bill amount negative", QStringLiteral("SGGridPublic:6"), QStringLiteral("-50000"),
         QStringLiteral("0.00")},
        {"bill amount", QStringLiteral("SGGridPublic:6"), QStringLiteral(" 1234.5 "),
         QStringLiteral("1234.5")},
        {"bill amount with two points", QStringLiteral("SGGridPublic:6"), QStringLiteral("1.2.3"),
         QStringLiteral("0.00")},
        {"bill number with a letter", QStringLiteral("SGGridPublic:4"), QStringLiteral("12a3"), {}},
        {"bank fee of four digits", QStringLiteral("SGGridBank:8"), QStringLiteral("1500"),
         QStringLiteral("0")},
        {"goods quantity negative", QStringLiteral("SGGridProduct:6"), QStringLiteral("-99"),
         QStringLiteral("1")},
        {"goods quantity", QStringLiteral("SGGridProduct:6"), QStringLiteral("12"), QStringLiteral("12")},
    };
    for (const Case& c : cases)
        for (PasteWay way : PasteWays()) {
            // The offscreen platform makes a context menu the active window, which ends the
            // open cell's edit under it before the menu's Paste: the boxes only.
            if (way == PasteWay::ContextMenu && c.target.contains(u':'))
                continue;
            QTest::addRow("%s, %s", c.name, qPrintable(PasteWayName(way)))
                << c.target << c.text << c.kept << int(way);
        }
}

// The same text is brought in by each way of pasting, since each reaches the box by its own path
// and must pass the same rules as typing.
void TestCounterWindow::pastesPassTheTypingRules() {
    QFETCH(QString, target);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QFETCH(int, way);
    QVERIFY(Open());
    if (!target.contains(u':')) {
        auto* box = Find<QLineEdit>(target);
        box->clear();
        box->setFocus();
        PasteInto(box, text, PasteWay(way));
        Flush();
        QCOMPARE(box->text(), kept);
        return;
    }
    const QString gridName = target.section(u':', 0, 0);
    const int col = target.section(u':', 1).toInt();
    const int id = gridName == QLatin1String("SGGridPublic") ? frmPaymentMain::ID_BILL
                   : gridName == QLatin1String("SGGridBank") ? frmPaymentMain::ID_BANK
                                                             : frmPaymentMain::ID_GOODS;
    TriggerCommand(m_w, id);
    Flush();
    SGGrid* grid = Grid(gridName);
    // The add command may have opened another cell of the new line. That edit is ended before the
    // cell under test is made current and opened.
    grid->EndEdit();
    grid->SetCurrentCell(col, 1);
    QVERIFY(grid->EditCell());
    Flush();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    // A drop goes in where it is dropped, beside the text: dropped into an emptied cell.
    if (PasteWay(way) == PasteWay::Drop) {
        // When the expected text equals what the cell holds now, the paste is to be refused. The
        // cell is emptied for the drop, so what a refused drop leaves is an empty cell: for the
        // quantity -99, kept changes from "1" to "".
        if (kept == editor->text())
            kept.clear();
        editor->clear();
    }

    PasteInto(editor, text, PasteWay(way));
    Flush();
    // A refused paste must also leave the cell open, so that the clerk can go on typing in it.
    QVERIFY(grid->IsEditing());
    QCOMPARE(grid->EditorText(), kept);
}

void TestCounterWindow::realPickers() {
    FormRegistry::Register(QStringLiteral("frmCustomerSelect"), [] { return new frmCustomerSelect; });
    FormRegistry::Register(QStringLiteral("frmProductSelect"), [] { return new frmProductSelect; });
    QVERIFY(Open());
    auto pick = [](PickerWindow* d, const QString& text) {
        d->findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(text);
        d->SearchData();
        d->findChild<SGGrid*>(QStringLiteral("SGGridData"))->SetCurrentRow(1);
        d->Choose();
    };
    // Set up before the click, because the click opens a modal window and does not return until
    // that window is closed; the handler is what closes it.
    WhenModal<frmCustomerSelect>([&pick](frmCustomerSelect* d) { pick(d, QStringLiteral("สมชาย")); });
    Find<QToolButton>(QStringLiteral("cmdCustomerName"))->click();
    Flush();
    QCOMPARE(Find<QLineEdit>(QStringLiteral("txtCustomerID"))->text(), QStringLiteral("C005"));
    QCOMPARE(m_w->property("HeldCustomerPK").toInt(), 5);

    TriggerCommand(m_w, frmPaymentMain::ID_GOODS);
    Flush();
    SGGrid* grid = Grid(QStringLiteral("SGGridProduct"));
    grid->EndEdit();
    grid->SetCurrentCell(GoodsCol::ProductName, 1);
    // Has to be in place before the double-click, for the same reason as with the customer picker.
    WhenModal<frmProductSelect>([&pick](frmProductSelect* d) { pick(d, QStringLiteral("G002")); });
    emit grid->DoubleClicked(1, GoodsCol::ProductName);
    Flush();
    QCOMPARE(grid->CellText(GoodsCol::ProductName, 1), QStringLiteral("กล่องพัสดุ"));
    QCOMPARE(Total(), QStringLiteral("1,250.00"));
}

void TestCounterWindow::lineChecksBeforeAdding() {
    QVERIFY(Open());
    TriggerCommand(m_w, frmPaymentMain::ID_BILL);
    Flush();
    Grid(QStringLiteral("SGGridPublic"))->EndEdit();
    // Goes to the first tab, so that finding the second one current afterwards shows that the
    // refused command brought the unfinished line into view.
    Find<QTabWidget>(QStringLiteral("tabData"))->setCurrentIndex(0);
    TriggerCommand(m_w, frmPaymentMain::ID_BILL);
    Flush();
    QCOMPARE(Messages(), QStringList{QStringLiteral("กรุณาเลือกบริการชำระเงินให้เรียบร้อยก่อนในรายการที่ 1")});
    QCOMPARE(Find<QTabWidget>(QStringLiteral("tabData"))->currentIndex(), 1);
    QCOMPARE(Grid(QStringLiteral("SGGridPublic"))->RowCount(), 1);

    MessageBox::ClearRecords();
    TriggerCommand(m_w, frmPaymentMain::ID_GOODS);
    Flush();
    Grid(QStringLiteral("SGGridProduct"))->EndEdit();
    // Puts a code in the cell without the look-up that Enter starts. The line shows a code but has
    // no goods behind it, so a further line must still be refused.
    Grid(QStringLiteral("SGGridProduct"))->SetCellValue(GoodsCol::ProductID, 1, QStringLiteral("G001"));
    TriggerCommand(m_w, frmPaymentMain::ID_GOODS);
    Flush();
    QCOMPARE(Messages(), QStringList{QStringLiteral("กรุณาเลือกรายการสินค้าให้เรียบร้อยก่อนในรายการที่ 1")});
    QCOMPARE(Grid(QStringLiteral("SGGridProduct"))->RowCount(), 1);
}

// Checks the agreement between counter and postal dialog: add mode appends a row, edit mode names
// the row to rewrite, and the total follows both. The button and the double-click lead to the same
// edit.
void TestCounterWindow::postalLinesThroughTheDialogContract() {
    QVERIFY(Open());
    g.postRow = PostRow(QStringLiteral("18.00"));
    TriggerCommand(m_w, frmPaymentMain::ID_POST);
    Flush();
    QCOMPARE(g.posts, 1);
    QVERIFY(g.postAddNew);
    QCOMPARE(Rows()->RowCount(), 1);
    // Columns are counted from 1 and the row's list from 0, hence the - 1. The number is still the
    // marker here, as one is given only by the save.
    QCOMPARE(Rows()->Row(1).at(PostCol::PostID - 1), AutoPostIDMarker());
    QCOMPARE(Total(), QStringLiteral("18.00"));

    // Edit: the dialog is told the row and rewrites it.
    g.postRow = PostRow(QStringLiteral("1,000.00"));
    SGGrid* grid = Grid(QStringLiteral("SGGridPost"));
    grid->SetCurrentCell(PostCol::Description, 1);
    Find<QPushButton>(QStringLiteral("cmdEdit"))->click();
    Flush();
    QCOMPARE(g.posts, 2);
    QVERIFY(!g.postAddNew);
    QCOMPARE(g.postEditRow, 1);
    QCOMPARE(Total(), QStringLiteral("1,000.00"));
    // A double-click edits too.
    emit grid->DoubleClicked(1, PostCol::Description);
    Flush();
    QCOMPARE(g.posts, 3);

    Find<QPushButton>(QStringLiteral("cmdDelete"))->click();
    Flush();
    QCOMPARE(Rows()->RowCount(), 0);
    QCOMPARE(Total(), QStringLiteral("0.00"));
}

// Runs the real dialog to show that it fills a row the counter can total and save. The fee comes
// from the fixture's tariff, so the test compares the counter's total with the row's and asks only
// that it is not zero.
void TestCounterWindow::realPostalDialogWritesTheLine() {
    FormRegistry::Register(QStringLiteral("frmPaymentPost"), [] { return new frmPaymentPost; });
    QVERIFY(Open());
    WhenModal<frmPaymentPost>([](frmPaymentPost* d) {
        auto* chk = d->findChild<QCheckBox*>(QStringLiteral("chkAutoCode"));
        chk->setFocus();
        QTest::keyClick(chk, Qt::Key_Space);
        Flush();
        SGGrid* list = d->findChild<SGGrid*>(QStringLiteral("SGGridPost"));
        // Looks for the service by the two numbers in columns 1 and 2 and not by its place in the
        // list, so the test does not depend on how the list is sorted.
        for (int r = 1; r <= list->RowCount(); ++r)
            if (list->CellText(1, r).toInt() == 1 && list->CellText(2, r).toInt() == 1)
                list->SetCurrentCell(4, r);
        list->setFocus();
        QTest::keyClick(list->View(), Qt::Key_Return);
        Flush();
        auto* weight = d->findChild<QLineEdit*>(QStringLiteral("txtTotalCome"));
        weight->setFocus();
        weight->selectAll();
        QTest::keyClicks(weight, QStringLiteral("20"));
        QTest::keyClick(weight, Qt::Key_Return);
        Flush();
        // F8 goes to the field that has the focus, as a clerk's key would, or to the dialog when
        // none has it. It writes the line; the exit button then closes the dialog, and with it the
        // modal loop that the command below waits in.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_F8);
        Flush();
        d->findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
    });
    TriggerCommand(m_w, frmPaymentMain::ID_POST);
    Flush();
    QVERIFY2(MessageBox::Records().isEmpty(), qPrintable(Messages().join(u'|')));
    QCOMPARE(Rows()->RowCount(), 1);
    const QStringList row = Rows()->Row(1);
    QCOMPARE(row.at(PostCol::PostID - 1), AutoPostIDMarker());
    QCOMPARE(Total(), row.at(PostCol::TotalAmount - 1));
    QVERIFY(Total() != QStringLiteral("0.00"));
    Key(Qt::Key_F8);
    QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT PostID FROM tbl_SV_PaymentPost")).toString(),
             QStringLiteral("PS69000001"));
}

// Printing needs a postal line, and at least one with a receiver: an address of blanks counts as
// none. Once a second line has a receiver, the window opens even though the first still has none.
void TestCounterWindow::envelopes() {
    QVERIFY(Open());
    auto* button = Find<QPushButton>(QStringLiteral("cmdPrintEnvelop"));
    button->click();
    QCOMPARE(Messages(), QStringList{QStringLiteral("ไม่มีรายการบริการรับฝากส่งไปรษณีย์.")});
    Rows()->AppendRow(PostRow(QStringLiteral("3.00"), QStringLiteral("   ")));
    MessageBox::ClearRecords();
    button->click();
    QCOMPARE(Messages(), QStringList{QStringLiteral("ไม่มีรายชื่อผู้รับไปรษณีย์ปลายทาง.")});
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานสถานะ"));
    QCOMPARE(g.envelopes, 0);
    Rows()->AppendRow(PostRow(QStringLiteral("3.00"), QStringLiteral("คุณสมศรี")));
    button->click();
    QCOMPARE(g.envelopes, 1);
}

// ---- the pay ----

void TestCounterWindow::payAndPrintSavesAndCloses() {
    // Pays a sale with a postal, a bill and a goods line, then a second one without a receipt, and
    // checks that the second takes the next number.
    QVERIFY(Open());
    g.postRow = PostRow(QStringLiteral("18.00"), QStringLiteral("คุณสมศรี"));
    TriggerCommand(m_w, frmPaymentMain::ID_POST);
    Flush();
    AddBill(QStringLiteral("การประปานครหลวง"), QStringLiteral("555"), QStringLiteral("ผู้ใช้น้ำ"),
            QStringLiteral("250"));
    AddGoods(QStringLiteral("G002"), QStringLiteral("2"));
    // 18.00 for the item, 250 + 10 for the bill and 2 x 1,250.00 for the goods.
    QCOMPARE(Total(), QStringLiteral("2,778.00"));
    Key(Qt::Key_F8);
    QCOMPARE(Messages(), QStringList());
    QCOMPARE(g.tenders, 1);
    QCOMPARE(g.tenderTotal, QStringLiteral("2,778.00"));
    QCOMPARE(g.receipts, 1);
    // The first transaction in a new database has the key 1. The receipt is given that key through
    // CurrentPaymentPK, so the save must have set it before the receipt opens.
    QCOMPARE(g.receiptPK, 1);
    QVERIFY(DataSaved);
    Flush();
    QVERIFY(!FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT PaymentID FROM tbl_SV_Payment")).toString(),
             QStringLiteral("RC-6900001"));
    QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT TotalAmount FROM tbl_SV_Payment")).toDouble(),
             2778.0);
    // One ledger row for each line of the sale, whatever its kind.
    QCOMPARE(Rows(QStringLiteral("tbl_SV_PaymentDetail")), qint64(3));
    QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT PostID FROM tbl_SV_PaymentPost")).toString(),
             QStringLiteral("PS69000001"));

    // F9 in the tender: saved, no receipt.
    g = Script();
    g.print = false;
    QVERIFY(Open());
    AddGoods(QStringLiteral("G001"), QStringLiteral("1"));
    Find<QPushButton>(QStringLiteral("cmdSave"))->click();
    Flush();
    QCOMPARE(g.tenders, 1);
    QCOMPARE(g.receipts, 0);
    QVERIFY(!FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    QCOMPARE(
        MainConnection->Scalar(QStringLiteral("SELECT PaymentID FROM tbl_SV_Payment WHERE PaymentPK = 2"))
            .toString(),
        QStringLiteral("RC-6900002"));
}

// Shows that the real tender opens on the counter's total, 3 x 35.00, and that paying there
// without a receipt saves the sale with no discount.
void TestCounterWindow::realTenderTakesTheTotal() {
    FormRegistry::Register(QStringLiteral("frmCheckBillPayment"), [] { return new frmCheckBillPayment; });
    QVERIFY(Open());
    AddGoods(QStringLiteral("G001"), QStringLiteral("3"));
    QString shown;
    WhenModal<frmCheckBillPayment>([&shown](frmCheckBillPayment* d) {
        shown = d->findChild<QLineEdit*>(QStringLiteral("txtGrandTotal"))->text();
        QTest::keyClick(d, Qt::Key_F9);
    });
    Key(Qt::Key_F8);
    Flush();
    QCOMPARE(shown, QStringLiteral("105.00"));
    QCOMPARE(g.receipts, 0);
    QVERIFY(!FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT TotalAmount FROM tbl_SV_Payment")).toDouble(),
             105.0);
    QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT TotalDiscount FROM tbl_SV_Payment")).toDouble(),
             0.0);
}

void TestCounterWindow::realReceiptAndEnvelopeWindows() {
    FormRegistry::Register(QStringLiteral("frmPrintSlip"), [] { return new frmPrintSlip; });
    FormRegistry::Register(QStringLiteral("frmPrintEnvelopStandard"),
                           [] { return new frmPrintEnvelopStandard; });
    QVERIFY(Open());
    Rows()->AppendRow(PostRow(QStringLiteral("18.00"), QStringLiteral("คุณสมศรี ใจดี\nกรุงเทพฯ 10110")));
    // AppendRow is called straight from the test here, without the dialog that would renew the
    // total, so CalFee is called to bring it to 18.00 before the pay.
    Rows()->CalFee();
    bool envelopeShown = false;
    WhenModal<frmPrintEnvelopStandard>([&envelopeShown](frmPrintEnvelopStandard* d) {
        envelopeShown = true;
        d->reject();
    });
    Find<QPushButton>(QStringLiteral("cmdPrintEnvelop"))->click();
    Flush();
    QVERIFY(envelopeShown);
    QVERIFY2(MessageBox::Records().isEmpty(), qPrintable(Messages().join(u'|')));

    int receiptKey = 0;
    // The receipt opens during the F8 below and holds the pay up until it is closed. The handler
    // notes the transaction key it was opened with and closes it without printing.
    WhenModal<frmPrintSlip>([&receiptKey](frmPrintSlip* d) {
        receiptKey = d->PaymentKey();
        d->reject();
    });
    Key(Qt::Key_F8);
    Flush();
    QCOMPARE(receiptKey, 1);
    QVERIFY(!FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
}

// A cancelled tender must leave the lines, the total and the database as they were. The second
// half shows that a blank number and one already in use stop the pay earlier, so the count of
// tenders stays at 1.
void TestCounterWindow::cancelledTenderChangesNothing() {
    QVERIFY(Open());
    AddGoods(QStringLiteral("G001"), QStringLiteral("1"));
    g.accept = false;
    Key(Qt::Key_F8);
    QCOMPARE(g.tenders, 1);
    QVERIFY(FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    QCOMPARE(Grid(QStringLiteral("SGGridProduct"))->RowCount(), 1);
    QCOMPARE(Total(), QStringLiteral("35.00"));
    QCOMPARE(Rows(QStringLiteral("tbl_SV_Payment")), qint64(0));
    // Blank number and a duplicate number stop before the tender.
    auto* autoCode = Find<QCheckBox>(QStringLiteral("chkAutoCode"));
    autoCode->click();
    Find<QLineEdit>(QStringLiteral("txtPaymentID"))->setText(QStringLiteral("   "));
    Key(Qt::Key_F8);
    QCOMPARE(Messages().last(), QStringLiteral("กรุณาป้อนเลขที่ใบเสร็จรับเงินให้เรียบร้อยก่อนด้วย."));
    QCOMPARE(FocusName(), QStringLiteral("txtPaymentID"));
    // A bare header with a key and a number is enough for the check on duplicates. The box then
    // holds " X1 " with blanks around it, and the message names X1, so the number is trimmed
    // before it is compared.
    MainConnection->Insert(
        QStringLiteral("tbl_SV_Payment"),
        {{QStringLiteral("PaymentPK"), 1}, {QStringLiteral("PaymentID"), QStringLiteral("X1")}});
    Find<QLineEdit>(QStringLiteral("txtPaymentID"))->setText(QStringLiteral(" X1 "));
    Key(Qt::Key_F8);
    QCOMPARE(Messages().last(), QStringLiteral("มีเลขที่ใบเสร็จรับเงิน: X1 เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย."));
    QCOMPARE(g.tenders, 1);
}

void TestCounterWindow::payIsNotReentered() {
    QVERIFY(Open());
    AddGoods(QStringLiteral("G001"), QStringLiteral("1"));
    // A second F8 reaching the counter while the tender is up does not pay again.
    g.duringTender = [this] {
        // The keys are sent to a field of the counter itself, so they arrive although the tender
        // is in front. Without a guard in the counter they would open a second tender or save the
        // sale twice.
        QTest::keyClick(Find<QLineEdit>(QStringLiteral("txtTelephone")), Qt::Key_F8);
        QTest::keyClick(Find<QLineEdit>(QStringLiteral("txtTelephone")), Qt::Key_F8);
    };
    Key(Qt::Key_F8);
    Flush();
    QCOMPARE(g.tenders, 1);
    QCOMPARE(g.receipts, 1);
    QCOMPARE(Rows(QStringLiteral("tbl_SV_Payment")), qint64(1));
}

// The save runs as one transaction: an error at the goods line must take back the header and the
// bill line too. The counter stays open with its number, its mode and its total, so the clerk can
// pay again without typing.
void TestCounterWindow::failedSaveLeavesCounterAsItWas() {
    QVERIFY(Open());
    AddGoods(QStringLiteral("G001"), QStringLiteral("1"));
    AddBill(QStringLiteral("การประปานครหลวง"), QStringLiteral("555"), QString(), QStringLiteral("100"));
    // Makes SQLite refuse the goods row at the moment it is written, after the checks and the
    // tender have passed.
    MainConnection->Execute(QStringLiteral(
        "CREATE TRIGGER fail BEFORE INSERT ON tbl_SV_Product BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    Key(Qt::Key_F8);
    QCOMPARE(MessageBox::Records().size(), 1);
    QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Error : ")));
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
    QCOMPARE(g.receipts, 0);
    QVERIFY(!DataSaved);
    Flush();
    QVERIFY(FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    QCOMPARE(Find<QLineEdit>(QStringLiteral("txtPaymentID"))->text(), QStringLiteral("RC-6900001"));
    QCOMPARE(m_w->property("AddNewMode").toBool(), true);
    // 35.00 for the goods and 100 + 10 for the bill.
    QCOMPARE(Total(), QStringLiteral("145.00"));
    QCOMPARE(Rows(QStringLiteral("tbl_SV_Payment")) + Rows(QStringLiteral("tbl_SV_PaymentPublic")),
             qint64(0));
    // Mended, the same counter pays.
    MainConnection->Execute(QStringLiteral("DROP TRIGGER fail"));
    Key(Qt::Key_F8);
    QCOMPARE(g.receipts, 1);
    QCOMPARE(Rows(QStringLiteral("tbl_SV_PaymentDetail")), qint64(2));
}

void TestCounterWindow::rowGoneBetweenChoiceAndPay() {
    QVERIFY(Open());
    AddBill(QStringLiteral("การประปานครหลวง"), QStringLiteral("555"), QString(), QStringLiteral("100"));
    // Removes the service behind the line after it was chosen, as another user could. The line on
    // the screen looks complete, so the pay must look the row up again, and refuse before the
    // tender and not in the middle of the save.
    MainConnection->Execute(QStringLiteral("DELETE FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK = 1"));
    Key(Qt::Key_F8);
    QCOMPARE(Messages(), QStringList{QStringLiteral("กรุณาเลือกบริการชำระเงินให้เรียบร้อยก่อนในรายการที่ 1")});
    QCOMPARE(g.tenders, 0);
    QCOMPARE(Rows(QStringLiteral("tbl_SV_Payment")), qint64(0));
}

void TestCounterWindow::typedCodeWithoutEnterIsTheCustomerSaved() {
    QVERIFY(Open());
    AddGoods(QStringLiteral("G001"), QStringLiteral("1"));
    // No Enter follows, so the counter still holds the walk-in customer when F8 comes. The pay has
    // to look the code up first; the goods row carries the customer as well and must agree with
    // the header.
    Find<QLineEdit>(QStringLiteral("txtCustomerID"))->setText(QStringLiteral("C005"));
    Key(Qt::Key_F8);
    QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT CustomerFK FROM tbl_SV_Payment")).toInt(), 5);
    QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT CustomerFK FROM tbl_SV_Product")).toInt(), 5);
}

// ---- correcting from the records window ----

void TestCounterWindow::correctionFromRecordsWindow() {
    // Saves a sale straight into the database, opens it from the records window and pays it again
    // with one line less. The save must replace the old lines under the same key and number and
    // add no second transaction.
    PaymentDraft d = TestDraft(kToday);
    d.CustomerKey = QStringLiteral("5");
    d.Telephone = QStringLiteral("02-111");
    d.Goods = {TestGoodsLine(*MainConnection, 1, 2)};
    d.Banks = {TestBankLine(1, QStringLiteral("1000"))};
    OpenCorrection(d);
    QVERIFY(m_w);
    QCOMPARE(m_w->property("AddNewMode").toBool(), false);
    QCOMPARE(CurrentPaymentPK, 1);
    QVERIFY(frmPAYMain::TransactionOpenInCounter(1));
    auto* number = Find<QLineEdit>(QStringLiteral("txtPaymentID"));
    QCOMPARE(number->text(), QStringLiteral("RC-00001"));
    // The Tag keeps the number as it was loaded, beside the one in the box, which the clerk may
    // change here.
    QCOMPARE(number->property("Tag").toString(), QStringLiteral("RC-00001"));
    QVERIFY(!number->isReadOnly());
    QVERIFY(!Find<QCheckBox>(QStringLiteral("chkAutoCode"))->isEnabled());
    QVERIFY(Find<QCheckBox>(QStringLiteral("chkAutoCode"))->isChecked());
    QCOMPARE(Find<QLineEdit>(QStringLiteral("txtCustomerID"))->text(), QStringLiteral("C005"));
    QCOMPARE(Find<QLineEdit>(QStringLiteral("txtTelephone"))->text(), QStringLiteral("02-111"));
    // A loaded amount shows with a group separator, "1,000.00", while one the clerk types is kept
    // as "1500.00". Later tests look at the step between the two forms.
    QCOMPARE(Grid(QStringLiteral("SGGridBank"))->CellText(BankCol::PayBank, 1), QStringLiteral("1,000.00"));
    QCOMPARE(Grid(QStringLiteral("SGGridProduct"))->RowCount(), 1);
    // 2 x 35.00 for the goods and 1,000 + 25 for the bank line.
    QCOMPARE(Total(), QStringLiteral("1,095.00"));
    QCOMPARE(m_w->property("HeldProductPKs").toList(), QVariantList{1});

    // Remove the bank line and pay with F9: the number is its own, the lines are replaced.
    g.print = false;
    Find<QTabWidget>(QStringLiteral("tabData"))->setCurrentIndex(2);
    Grid(QStringLiteral("SGGridBank"))->SetCurrentCell(BankCol::BankName, 1);
    Find<QPushButton>(QStringLiteral("cmdDelete"))->click();
    Flush();
    Key(Qt::Key_F8);
    Flush();
    QCOMPARE(g.tenders, 1);
    QVERIFY(!FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    QCOMPARE(Rows(QStringLiteral("tbl_SV_Payment")), qint64(1));
    QCOMPARE(Rows(QStringLiteral("tbl_SV_PaymentBank")), qint64(0));
    QCOMPARE(Rows(QStringLiteral("tbl_SV_PaymentDetail")), qint64(1));
    QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT TotalAmount FROM tbl_SV_Payment")).toDouble(),
             70.0);
    QVERIFY(!frmPAYMain::TransactionOpenInCounter(1));
}

// Relies on there being exactly one transaction in the list. m_w is null if the counter did not
// open, so callers check it afterwards; a failed check in here returns to them without stopping
// them.
void TestCounterWindow::EditTheOneRecord(frmPAYMain* records) {
    records->RefreshData();
    SGGrid* list = records->findChild<SGGrid*>(QStringLiteral("SGGridService"));
    QCOMPARE(list->RowCount(), 1);
    list->SetCurrentCell(3, 1);
    records->Execute(frmPAYMain::ID_EDIT);
    Flush();
    m_w = qobject_cast<frmPaymentMain*>(FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
}

void TestCounterWindow::OpenCorrection(const PaymentDraft& d) {
    SaveContext c;
    c.Today = kToday;
    // A format with the prefix and five digits but no year, which is why corrected sales show
    // RC-00001 and new ones RC-6900001.
    c.PaymentFormat = {QStringLiteral("RC-"), {}, {}, 5};
    QVERIFY(!SaveData(*MainConnection, d, c).Refused);
    auto* records = qobject_cast<frmPAYMain*>(FormRegistry::ShowChild(QStringLiteral("frmPAYMain")));
    QVERIFY(records);
    EditTheOneRecord(records);
    QVERIFY(m_w);
    m_w->activateWindow();
    (void)QTest::qWaitForWindowActive(m_w);
}

void TestCounterWindow::loadedLineRecomputedOnEnterAndLeave_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("byEnter"); // else the focus leaves the grid
    QTest::addColumn<QString>("total"); // the line total, recomputed
    QTest::newRow("bill, Enter") << int(TabBills) << true << "1,010.00";
    QTest::newRow("bill, focus leaves") << int(TabBills) << false << "1,010.00";
    QTest::newRow("bank, Enter") << int(TabBanks) << true << "1,025.00";
    QTest::newRow("bank, focus leaves") << int(TabBanks) << false << "1,025.00";
}

// A loaded amount is worked through again when its cell is left, by Enter or by the focus moving
// out of the grid, though nothing was typed. The text changes from "1,000.00" to "1000.00", and
// the result must be the same line total, fee and grand total as were loaded.
void TestCounterWindow::loadedLineRecomputedOnEnterAndLeave() {
    QFETCH(int, tab);
    QFETCH(bool, byEnter);
    QFETCH(QString, total);
    PaymentDraft d = TestDraft(kToday);
    d.Bills = {TestBillLine(1, QStringLiteral("1000"))};
    d.Banks = {TestBankLine(1, QStringLiteral("1000"))};
    OpenCorrection(d);
    QVERIFY(m_w);
    const bool bills = tab == TabBills;
    SGGrid* grid = Grid(bills ? QStringLiteral("SGGridPublic") : QStringLiteral("SGGridBank"));
    const int amount = bills ? int(BillCol::PayPublic) : int(BankCol::PayBank);
    QCOMPARE(grid->CellText(amount, 1), QStringLiteral("1,000.00"));
    const QString before = Total();
    Find<QTabWidget>(QStringLiteral("tabData"))->setCurrentIndex(tab);
    // The grid's tab is current and the grid has the focus before the cell is chosen; otherwise
    // the second way would have no focus to take away from it.
    grid->setFocus();
    grid->SetCurrentCell(amount, 1);
    Flush();
    QCOMPARE(grid->CellText(amount, 1), QStringLiteral("1,000.00")); // a move alone changes nothing
    if (byEnter)
        Key(Qt::Key_Return);
    else
        Find<QLineEdit>(QStringLiteral("txtTelephone"))->setFocus();
    Flush();
    QCOMPARE(grid->CellText(amount, 1), QStringLiteral("1000.00"));
    QCOMPARE(grid->CellText(bills ? int(BillCol::TotalAmount) : int(BankCol::TotalAmount), 1), total);
    if (!bills)
        QCOMPARE(grid->CellText(BankCol::FeeCharge, 1), QStringLiteral("25"));
    QCOMPARE(Total(), before);
    QVERIFY(Messages().isEmpty());
}

void TestCounterWindow::closeDiscardsTheOpenCell_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("close command") << 0;
    QTest::newRow("a main window command that closes every window") << 1;
    QTest::newRow("the window closed") << 2;
}

// Closing by any of the three ways must throw the open cell away and not store it. The quantity is
// left empty on purpose: storing it would turn it into 1 and show the message about the least
// quantity, so the lack of a message is part of the proof.
void TestCounterWindow::closeDiscardsTheOpenCell() {
    QFETCH(int, way);
    QVERIFY(Open());
    SGGrid* grid = Grid(QStringLiteral("SGGridProduct"));
    TriggerCommand(m_w, frmPaymentMain::ID_GOODS);
    Flush();
    Type(QStringLiteral("G001"));
    Key(Qt::Key_Return);
    // The quantity cell open and emptied, as a clerk leaves it to go.
    QVERIFY(grid->IsEditing());
    QCOMPARE(grid->CurrentColumn(), int(GoodsCol::Quantity));
    Key(Qt::Key_Backspace);
    QCOMPARE(grid->EditorText(), QString());
    int ended = 0;
    // Connected after the cell was opened, so it counts endings from here on. The grid is the
    // context object, so the connection goes when the grid is destroyed with the window.
    connect(grid, &SGGrid::EditEnded, grid, [&ended] { ++ended; });
    if (way == 0) {
        TriggerCommand(m_w, frmPaymentMain::ID_CLOSE);
    } else if (way == 1) {
        // Log-out, compaction, relocation and exit: the prelude of a closing command, then every
        // window closed.
        RunCommandPrelude(m_w, true);
        // Closes the windows in the registry after the prelude has run, the same order the closing
        // commands use.
        CloseAllForms();
    } else {
        FormRegistry::Unload(m_w);
    }
    Flush();
    QVERIFY(!FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    QCOMPARE(Messages(), QStringList());
    QCOMPARE(ended, 0);
    QCOMPARE(Rows(QStringLiteral("tbl_SV_Payment")), qint64(0));
}

void TestCounterWindow::newUserRoundTrip() {
    // Every window real: records window, counter, postal item dialog, pickers, tender, receipt.
    FormRegistry::Register(QStringLiteral("frmCheckBillPayment"), [] { return new frmCheckBillPayment; });
    FormRegistry::Register(QStringLiteral("frmPaymentPost"), [] { return new frmPaymentPost; });
    FormRegistry::Register(QStringLiteral("frmCustomerSelect"), [] { return new frmCustomerSelect; });
    FormRegistry::Register(QStringLiteral("frmPrintSlip"), [] { return new frmPrintSlip; });
    auto* records = qobject_cast<frmPAYMain*>(FormRegistry::ShowChild(QStringLiteral("frmPAYMain")));
    QVERIFY(records);
    // The add command of the records window opens the counter, so here the counter is taken from
    // the registry and not from Open().
    records->Execute(frmPAYMain::ID_ADD);
    Flush();
    m_w = qobject_cast<frmPaymentMain*>(FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    QVERIFY(m_w);
    (void)QTest::qWaitForWindowActive(m_w);

    WhenModal<frmPaymentPost>([](frmPaymentPost* d) {
        SGGrid* list = d->findChild<SGGrid*>(QStringLiteral("SGGridPost"));
        for (int r = 1; r <= list->RowCount(); ++r)
            if (list->CellText(1, r).toInt() == 1 && list->CellText(2, r).toInt() == 2)
                list->SetCurrentCell(4, r);
        list->setFocus();
        QTest::keyClick(list->View(), Qt::Key_Return);
        Flush();
        auto* code = d->findChild<QLineEdit*>(QStringLiteral("txtPostID"));
        // A number entered by hand in place of the automatic one. It is checked at the very end,
        // after the correction, to show that saving again leaves it as it was.
        code->setText(QStringLiteral("RR123456789TH"));
        auto* weight = d->findChild<QLineEdit*>(QStringLiteral("txtTotalCome"));
        weight->setFocus();
        weight->selectAll();
        QTest::keyClicks(weight, QStringLiteral("35"));
        QTest::keyClick(weight, Qt::Key_Return);
        Flush();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_F8);
        Flush();
        d->findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
    });
    TriggerCommand(m_w, frmPaymentMain::ID_POST);
    Flush();
    QCOMPARE(Rows()->RowCount(), 1);
    // The desktop gives the active window back after a dialog; the offscreen platform does not.
    m_w->activateWindow();
    (void)QTest::qWaitForWindowActive(m_w);
    AddBill(QStringLiteral("การไฟฟ้านครหลวง"), QStringLiteral("777"), QStringLiteral("ผู้ใช้ไฟ"),
            QStringLiteral("450"));
    TriggerCommand(m_w, frmPaymentMain::ID_BANK);
    Flush();
    SGGrid* banks = Grid(QStringLiteral("SGGridBank"));
    ChooseFromList(banks, QStringLiteral("ธนาคารออมสิน"));
    Key(Qt::Key_F2);
    ChooseFromList(banks, QStringLiteral("กระแสรายวัน"));
    // Goes to the account number and opens it explicitly. The Enter after 1111 stores it, and the
    // two after that pass the empty receiver and branch to reach the amount.
    banks->SetCurrentCell(BankCol::BankNumber, 1);
    Key(Qt::Key_F2);
    Type(QStringLiteral("1111"));
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    Type(QStringLiteral("800"));
    Key(Qt::Key_Return);
    AddGoods(QStringLiteral("G001"), QStringLiteral("2"));
    WhenModal<frmCustomerSelect>([](frmCustomerSelect* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(QStringLiteral("C005"));
        d->SearchData();
        d->findChild<SGGrid*>(QStringLiteral("SGGridData"))->SetCurrentRow(1);
        d->Choose();
    });
    Find<QToolButton>(QStringLiteral("cmdCustomerName"))->click();
    Flush();
    // Kept as text, since the postage in it comes from the fixture's tariff. The stored total and
    // the one shown when the sale is opened again are compared with it.
    const QString total = Total();
    QVERIFY2(MessageBox::Records().isEmpty(), qPrintable(Messages().join(u'|')));

    int receiptKey = 0;
    WhenModal<frmCheckBillPayment>([](frmCheckBillPayment* d) { QTest::keyClick(d, Qt::Key_F8); });
    // Both handlers are set up before F8, because that one key leads through the tender and on to
    // the receipt before it returns.
    WhenModal<frmPrintSlip>([&receiptKey](frmPrintSlip* d) {
        receiptKey = d->PaymentKey();
        d->reject();
    });
    Key(Qt::Key_F8);
    Flush();
    QCOMPARE(receiptKey, 1);
    QVERIFY(!FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT CustomerFK FROM tbl_SV_Payment")).toInt(), 5);
    QCOMPARE(Currency::FromDouble(
                 MainConnection->Scalar(QStringLiteral("SELECT TotalAmount FROM tbl_SV_Payment")).toDouble())
                 .Format(),
             total);
    // One ledger row each for the postal, bill, bank and goods lines.
    QCOMPARE(Rows(QStringLiteral("tbl_SV_PaymentDetail")), qint64(4));

    // Found in the records window, corrected (the bill amount) and paid with F9.
    EditTheOneRecord(records);
    QVERIFY(m_w);
    QCOMPARE(Total(), total);
    SGGrid* bills = Grid(QStringLiteral("SGGridPublic"));
    Find<QTabWidget>(QStringLiteral("tabData"))->setCurrentIndex(1);
    bills->SetCurrentCell(BillCol::PayPublic, 1);
    bills->setFocus();
    // Typed on the closed cell without F2: the first digit opens it and replaces the loaded
    // amount. The line becomes 500 + 10 = 510.00, and the header is still the only one in its
    // table.
    Type(QStringLiteral("500"));
    Key(Qt::Key_Return);
    WhenModal<frmCheckBillPayment>([](frmCheckBillPayment* d) { QTest::keyClick(d, Qt::Key_F9); });
    Key(Qt::Key_F8);
    Flush();
    QVERIFY(!FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    QCOMPARE(Rows(QStringLiteral("tbl_SV_Payment")), qint64(1));
    QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT PayPublic FROM tbl_SV_PaymentPublic")).toDouble(),
             500.0);
    QCOMPARE(
        MainConnection->Scalar(QStringLiteral("SELECT TotalAmount FROM tbl_SV_PaymentPublic")).toDouble(),
        510.0);
    QCOMPARE(MainConnection->Scalar(QStringLiteral("SELECT PostID FROM tbl_SV_PaymentPost")).toString(),
             QStringLiteral("RR123456789TH"));
}

void TestCounterWindow::failedCorrectionLoadCloses() {
    PaymentDraft d = TestDraft(kToday);
    d.Goods = {TestGoodsLine(*MainConnection, 1, 1)};
    SaveContext c;
    c.Today = kToday;
    QVERIFY(!SaveData(*MainConnection, d, c).Refused);
    auto* records = qobject_cast<frmPAYMain*>(FormRegistry::ShowChild(QStringLiteral("frmPAYMain")));
    records->RefreshData();
    records->findChild<SGGrid*>(QStringLiteral("SGGridService"))->SetCurrentCell(3, 1);
    // Makes the reading of the bank lines fail after the transaction was found. The counter must
    // show one error and close, since a half-loaded sale that was paid again would lose the lines
    // that are not shown.
    MainConnection->Execute(QStringLiteral("ALTER TABLE tbl_SV_PaymentBank RENAME TO gone"));
    records->Execute(frmPAYMain::ID_EDIT);
    Flush();
    QCOMPARE(MessageBox::Records().size(), 1);
    QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Error : ")));
    QVERIFY(!FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
}

// A list that cannot be filled costs one message and not the window: the account types stay empty,
// while the banks and the next number are there, so sales that do not need that list can still be
// entered.
void TestCounterWindow::failingListFillStillOpens() {
    MainConnection->Execute(QStringLiteral("ALTER TABLE tbl_SV_BankDetail RENAME TO gone"));
    QVERIFY(Open());
    QCOMPARE(MessageBox::Records().size(), 1);
    QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Error : ")));
    QVERIFY(Grid(QStringLiteral("SGGridBank"))->DropDownItems(BankCol::BankDetailName).isEmpty());
    QVERIFY(!Grid(QStringLiteral("SGGridBank"))->DropDownItems(BankCol::BankName).isEmpty());
    QCOMPARE(Find<QLineEdit>(QStringLiteral("txtPaymentID"))->text(), QStringLiteral("RC-6900001"));
}

// Supplies main with a QApplication. The test class is defined in this source and carries
// Q_OBJECT, so its generated moc file is included below, after the class.
QTEST_MAIN(TestCounterWindow)
#include "tst_counter_window.moc"
