// Widget helpers: keystroke queue, key bursts and focus moves, message and file seams, the BE date
// picker, key filters on a live box, command bars.
#include "KeyBurst.h"
#include "Pasting.h"
#include "WindowTest.h"

#include "platform/db/DbError.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FocusChain.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/LockKeys.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SendKeys.h"
#include "platform/ui/ThaiDate.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A dialog of three boxes; the first sends keys from its Enter handler, or, with moveAtOnce, every
// box goes on at Enter and back at Up through the focus chain.
class KeyDialog : public QDialog {
public:
    // The dialog owns the three boxes. Tab order follows the order of creation, a, b, c, and the
    // tests count on it.
    QLineEdit* a = new QLineEdit(this);
    QLineEdit* b = new QLineEdit(this);
    QLineEdit* c = new QLineEdit(this);
    // Keys to send, in SendKeys notation, when box a gets Enter. While it is empty, Enter takes
    // its normal course.
    QString keysOnEnter;
    bool moveAtOnce = false;
    // The focus as read right after SendKeys returned, while the handler was still running; null
    // until that has happened.
    QWidget* focusAtHandlerEnd = nullptr;
    // One entry for each key press a box is about to get, as its name and the key in hexadecimal:
    // "a:1000001" is Tab in box a.
    QStringList log;

    // The object names are used in the log and in the tests' focus checks. The dialog filters the
    // events of all three boxes, so it sees their keys first.
    KeyDialog() {
        auto* layout = new QVBoxLayout(this);
        a->setObjectName("a");
        b->setObjectName("b");
        c->setObjectName("c");
        for (QLineEdit* e : {a, b, c}) {
            layout->addWidget(e);
            e->installEventFilter(this);
        }
    }

protected:
    // Logs each key press before anything handles it, then either moves the focus, sends the
    // prepared keys or lets the event pass on to the box.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            log << o->objectName() + ":" + QString::number(k->key(), 16);
            // Tested before keysOnEnter, so with moveAtOnce set Enter moves the focus even if keys
            // are prepared.
            if (moveAtOnce && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Up)) {
                if (k->key() == Qt::Key_Return)
                    FocusNextField(static_cast<QWidget*>(o));
                else
                    FocusPreviousField(static_cast<QWidget*>(o));
                // The key ends here: the box and the dialog's own handling of Enter do not see it.
                return true;
            }
            if (o == a && k->key() == Qt::Key_Return && !keysOnEnter.isEmpty()) {
                // With false the call only queues the keys and returns, which the focus read on
                // the next line is there to prove.
                SendKeys(keysOnEnter, false);
                focusAtHandlerEnd = QApplication::focusWidget();
                return true;
            }
        }
        return QDialog::eventFilter(o, e);
    }
};

// Shows the window and waits until it is active, since keyboard focus and shortcuts depend on the
// active window. It returns false if that does not happen in time, so callers wrap it in QVERIFY.
bool ShowActive(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}
} // namespace

// Drives the widget helpers with real events on small windows built inside each test. Keys go in
// by QTest, by SendKeys or as a burst, and the tests then read texts, focus and records. Message
// boxes, file dialogs and the lock key reader are global seams, so a test that changes their mode
// puts it back.
class TestUiWidgets : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test and every data row, so scripted answers and records do not carry
    // over. messageBoxSeam relies on this when it counts exactly five records.
    void init() { ResetSeams(); }

    void sendKeysArriveAfterTheHandler() {
        KeyDialog dialog;
        dialog.keysOnEnter = "{TAB}{TAB}";
        QVERIFY(ShowActive(&dialog));
        dialog.a->setFocus();
        QCOMPARE(QApplication::focusWidget(), dialog.a);
        // The click is delivered directly, so the Enter handler has finished when this returns,
        // with its two Tabs still waiting in the queue.
        QTest::keyClick(dialog.a, Qt::Key_Return);
        // Nothing moved while the handler ran.
        QCOMPARE(dialog.focusAtHandlerEnd, dialog.a);
        QCOMPARE(QApplication::focusWidget(), dialog.a);
        QCOMPARE(PendingSendKeys(), 2);
        // The retrying compare runs the event loop, which is what delivers the queued keys: the
        // first Tab moves from a to b, the second from b to c.
        QTRY_COMPARE(PendingSendKeys(), 0);
        QCOMPARE(QApplication::focusWidget(), dialog.c);
        // Each key went to where the focus was at that moment.
        QCOMPARE(dialog.log.mid(1), QStringList({"a:1000001", "b:1000001"}));
    }

    void sendKeysMoveBackAndType() {
        KeyDialog dialog;
        QVERIFY(ShowActive(&dialog));
        dialog.c->setFocus();
        // The plus sign holds Shift, so the focus goes back from c to b. There "ab" is typed, the
        // cursor moves two left, x makes "xab", and End with Backspace leaves "xa".
        SendKeys("+{TAB}ab{LEFT 2}x{END}{BACKSPACE}", false);
        QCOMPARE(QApplication::focusWidget(), dialog.c);
        FlushSendKeys();
        QCOMPARE(QApplication::focusWidget(), dialog.b);
        QCOMPARE(dialog.b->text(), QStringLiteral("xa"));
        QVERIFY(dialog.c->text().isEmpty());
    }

    void sendKeysReachShortcutsAndIgnoreBadText() {
        KeyDialog dialog;
        QVERIFY(ShowActive(&dialog));
        dialog.a->setFocus();
        QShortcut f5(QKeySequence(Qt::Key_F5), &dialog);
        QSignalSpy spy(&f5, &QShortcut::activated);
        // With true the keys are handled before the call returns, so the shortcut's count can be
        // read at once.
        SendKeys("{F5}", true);
        QCOMPARE(spy.count(), 1);
        QVERIFY(IsValidSendKeys("^{RIGHT}{F2}{ESC}{ENTER}{UP}{DOWN}{HOME}{DEL}{F12}"));
        // An unknown key name, an unclosed brace, a closing brace on its own and a repeat count
        // that is no number. Each text is refused whole and queues nothing.
        for (const char* bad : {"{NOSUCHKEY}", "{TAB", "x}", "{RIGHT x}"}) {
            QVERIFY2(!IsValidSendKeys(bad), bad);
            SendKeys(bad);
            QCOMPARE(PendingSendKeys(), 0);
        }
    }

    // A burst is queued whole before any key is handled, as the window system queues keys typed
    // ahead: a Tab posted by a handler comes after the rest of the burst, which lands in the box
    // just left; a move at once sends the rest on. Each key goes where the focus is in its turn.
    void burstsReachTheFocusOfTheirTurn_data() {
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("focus");
        // The tilde is Enter. The handler's Tab queues up behind y and z, so box a gets "xyz"
        // before the focus moves to b.
        QTest::newRow("posted Tab") << false << "x~yz" << QStringList{"xyz", "", ""} << "b";
        QTest::newRow("at once") << true << "x~yz" << QStringList{"x", "yz", ""} << "b";
        // A box reached by a move selects its text, so what is typed replaces it.
        QTest::newRow("on and back") << true << "1~2~3{UP}4{UP}{UP}5" << QStringList{"1", "4", "5"} << "c";
        // Three moves from a pass b and c and come round to a again, so the chain is a ring.
        QTest::newRow("past the last") << true << "~~~q" << QStringList{"q", "", ""} << "a";
        // Shift+Tab is not one of the keys the dialog's filter handles, so this goes through Qt's
        // own focus chain, which wraps from a back to c.
        QTest::newRow("Shift+Tab") << true << "+{TAB}c" << QStringList{"", "", "c"} << "c";
    }
    void burstsReachTheFocusOfTheirTurn() {
        QFETCH(bool, atOnce);
        QFETCH(QString, keys);
        QFETCH(QStringList, texts);
        QFETCH(QString, focus);
        KeyDialog dialog;
        dialog.moveAtOnce = atOnce;
        // Only one way of moving is active in a row: either the handler posts a Tab or the filter
        // moves the focus itself.
        dialog.keysOnEnter = atOnce ? QString() : QStringLiteral("{TAB}");
        QVERIFY(ShowActive(&dialog));
        dialog.a->setFocus();
        QVERIFY(QueueBurst(keys));
        QVERIFY(PendingBurstKeys() > 0);
        QCOMPARE(dialog.a->text(), QString()); // nothing is handled while queuing
        // Handles the whole burst, including keys its handlers post, and leaves the queue empty.
        SettleBurst();
        QCOMPARE(PendingBurstKeys(), 0);
        QCOMPARE(QStringList({dialog.a->text(), dialog.b->text(), dialog.c->text()}), texts);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // The chord's Shift is let go again.
        QCOMPARE(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
    }

    // The shortcut system sees a burst key before the focus widget, and a dialog a key opens
    // takes the keys queued behind that key.
    void burstsReachShortcutsAndDialogsTheyOpen() {
        KeyDialog dialog;
        QVERIFY(ShowActive(&dialog));
        dialog.a->setFocus();
        QString typedInInner;
        QShortcut f5(QKeySequence(Qt::Key_F5), &dialog);
        // exec runs its own event loop while F5 is still being handled, so the keys queued behind
        // it, 4, 2 and Enter, arrive in the inner box. Enter accepts the inner dialog, exec
        // returns, and only the 7 is left for box a.
        QObject::connect(&f5, &QShortcut::activated, &dialog, [&] {
            QDialog inner(&dialog);
            auto* box = new QLineEdit(&inner);
            auto* layout = new QVBoxLayout(&inner);
            layout->addWidget(box);
            QObject::connect(box, &QLineEdit::returnPressed, &inner, &QDialog::accept);
            box->setFocus();
            inner.exec();
            typedInInner = box->text();
        });
        QVERIFY(TypeBurst(QStringLiteral("{F5}42~7")));
        QCOMPARE(typedInInner, QStringLiteral("42"));
        QCOMPARE(dialog.a->text(), QStringLiteral("7"));
        QVERIFY(!dialog.log.contains(QStringLiteral("a:1000034"))); // F5 never reached the box
        // An unreadable text makes TypeBurst return false with no key left in the queue.
        QVERIFY(!TypeBurst(QStringLiteral("{NOSUCHKEY}")));
        QCOMPARE(PendingBurstKeys(), 0);
    }

    void messageBoxSeam() {
        // A scripted answer serves one call: the first confirmation uses it up and the second
        // finds none.
        MessageBox::SetNextAnswer(MsgAnswer::Ok);
        QVERIFY(MessageBox::Confirm("ลบ?", "ยืนยัน"));
        // No scripted answer left: a confirmation defaults to Cancel.
        QVERIFY(!MessageBox::Confirm("ลบ?", "ยืนยัน"));
        MessageBox::Error(DbError(DbError::GeneralFailure, "Could not find file 'x'."));
        MessageBox::Warning("กรุณาป้อนข้อมูล");
        // The scripted No wins over the Yes that the call itself names as its default.
        MessageBox::SetNextAnswer(MsgAnswer::No);
        QCOMPARE(MessageBox::Show("t", "T", MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes),
                 MsgAnswer::No);

        const QList<MessageBox::Record>& r = MessageBox::Records();
        // Two confirmations, the error, the warning and the question: each call leaves one record
        // in call order, including the one that had no scripted answer.
        QCOMPARE(r.size(), 5);
        QCOMPARE(r[0].buttons, MsgButtons::OkCancel);
        QCOMPARE(r[0].icon, MsgIcon::Question);
        QCOMPARE(r[1].answer, MsgAnswer::Cancel);
        // The text joins the error number and the message on two lines; the titles of errors and
        // warnings are supplied by the helper, not the caller.
        QCOMPARE(r[2].text, QStringLiteral("Error : -2147467259\nCould not find file 'x'."));
        QCOMPARE(r[2].title, QStringLiteral("รายงานความผิดพลาด"));
        QCOMPARE(r[2].icon, MsgIcon::Critical);
        QCOMPARE(r[3].title, QStringLiteral("รายงานสถานะ"));
        QCOMPARE(r[3].icon, MsgIcon::Warning);
        QCOMPARE(AppTitle(), QStringLiteral("Velmora"));
    }

    void realMessageBoxDefaultsToCancel() {
        // Outside test mode a real box appears; Enter takes its default button.
        MessageBox::SetTestMode(false);
        // Confirm blocks in its own event loop, so the Enter has to be scheduled beforehand. The
        // timer fires once that loop runs and finds the box as the active modal widget.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Return);
        });
        const bool ok = MessageBox::Confirm("ลบ?", "ยืนยัน");
        // Test mode comes back before the check, because a failing QVERIFY leaves the function at
        // once and later tests would then open real boxes.
        MessageBox::SetTestMode(true);
        QVERIFY(!ok);
    }

    void fileDialogSeam() {
        FileDialog::SetTestMode(true);
        // The prepared name answers the save call only. The open call after it has none and
        // returns an empty name, as if cancelled, yet both calls are recorded.
        FileDialog::SetNextFileName("/tmp/a.xlsx");
        QCOMPARE(FileDialog::GetSaveFileName(nullptr, "บันทึก", "/tmp", "Excel (*.xlsx)", "xlsx"),
                 QStringLiteral("/tmp/a.xlsx"));
        QVERIFY(FileDialog::GetOpenFileName(nullptr, "เปิด", "/tmp", "*.mdb").isEmpty());
        QCOMPARE(FileDialog::Records().size(), 2);
        QVERIFY(FileDialog::Records()[0].save);
        FileDialog::SetTestMode(false);
    }

    void datePickerBuddhistEra_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");
        // The box starts at 15/06/2568 (a 30-day month of a common year).
        QTest::newRow("digits only") << "26122569" << QDate(2026, 12, 26);
        QTest::newRow("with slashes") << "01/01/2570" << QDate(2027, 1, 1);
        QTest::newRow("single digits") << "5/1/2570" << QDate(2027, 1, 5);
        QTest::newRow("two-digit year") << "26/12/69" << QDate(2026, 12, 26);
        // 31 is no day of June, the month the box starts with, so it must be held until the month
        // is typed instead of being refused or cut to 30.
        QTest::newRow("31st into a 30-day month") << "31/12/2569" << QDate(2026, 12, 31);
        QTest::newRow("leap day") << "29022567" << QDate(2024, 2, 29);
        // The missing year comes from the box: 2568, which is 2025.
        QTest::newRow("day and month keep the year") << "31/12" << QDate(2025, 12, 31);
        QTest::newRow("no leap day keeps the old date") << "29/02/2568" << QDate(2025, 6, 15);
        QTest::newRow("month 13 keeps the old date") << "01/13/2569" << QDate(2025, 6, 15);
    }
    void datePickerBuddhistEra() {
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* picker = new DatePicker(&window);
        auto* next = new QLineEdit(&window);
        layout->addWidget(picker);
        layout->addWidget(next);
        picker->setDate(QDate(2025, 6, 15));
        QCOMPARE(picker->text(), QStringLiteral("15/06/2568"));
        QVERIFY(ShowActive(&window));
        picker->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(picker, typed);
        // Enter completes the typed text, so the date and the text are read only after it.
        QTest::keyClick(picker, Qt::Key_Return);
        QCOMPARE(picker->date(), expected);
        QCOMPARE(picker->text(), ThaiDate::FullShortDate(expected));
        // Enter is left to the window: the picker keeps the focus.
        QCOMPARE(QApplication::focusWidget(), picker);
    }

    void datePickerStepsAndLeaves() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* picker = new DatePicker(&window);
        auto* next = new QLineEdit(&window);
        layout->addWidget(picker);
        layout->addWidget(next);
        QVERIFY(ShowActive(&window));
        picker->setDate(QDate(2024, 2, 28));
        picker->setFocus(Qt::TabFocusReason);
        // The typed 27 replaces the 28 set above, so the two Up presses below lead over 28 to 29,
        // a day that exists because 2567 is 2024.
        QTest::keyClicks(picker, "27022567");
        // Up on the day steps in BE too, across the leap day.
        picker->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(picker, Qt::Key_Up);
        QTest::keyClick(picker, Qt::Key_Up);
        QCOMPARE(picker->date(), QDate(2024, 2, 29));
        QCOMPARE(picker->text(), QStringLiteral("29/02/2567"));
        picker->setCurrentSection(QDateTimeEdit::YearSection);
        // One year down from 29/02/2567 there is no 29 February, so the day drops to 28.
        QTest::keyClick(picker, Qt::Key_Down);
        QCOMPARE(picker->text(), QStringLiteral("28/02/2566"));
        // Tab leaves the box rather than walking its sections; a half-typed date is completed
        // with the year the box shows.
        QTest::keyClicks(picker, "0103");
        QTest::keyClick(picker, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(picker->date(), QDate(2023, 3, 1));
        picker->setFocus(Qt::TabFocusReason);
        // The same exit by a queued Tab, which has to leave the box just as a direct key click
        // does.
        SendKeys("{TAB}");
        FlushSendKeys();
        QCOMPARE(QApplication::focusWidget(), next);
    }

    void datePickerPopup() {
        DatePicker picker;
        picker.setDate(QDate(2026, 12, 26));
        QVERIFY(picker.calendarPopup());
        QCalendarWidget* calendar = picker.calendarWidget();
        QVERIFY(calendar);
        QSignalSpy changed(&picker, &QDateEdit::dateChanged);
        // A click on a day of the popup sets the picker.
        emit calendar->clicked(QDate(2026, 12, 31));
        QCOMPARE(picker.date(), QDate(2026, 12, 31));
        QCOMPARE(picker.text(), QStringLiteral("31/12/2569"));
        // The number of signals is left open, since what matters is that listeners hear of the
        // change at all.
        QVERIFY(changed.count() >= 1);
        // The popup names its year in BE as well.
        auto* yearButton = calendar->findChild<QToolButton*>("qt_calendar_yearbutton");
        QVERIFY(yearButton);
        QCOMPARE(yearButton->text(), QStringLiteral("2569"));
        calendar->setCurrentPage(2027, 1);
        QCOMPARE(yearButton->text(), QStringLiteral("2570"));
    }

    void keyFilterOnABox() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* code = new QLineEdit(&window);
        auto* amount = new QLineEdit(&window);
        layout->addWidget(code);
        layout->addWidget(amount);
        InstallKeyFilter(code, CodeKeyOnly);
        // The decimal filter has to know the box's text to refuse a second point, so a lambda
        // binds the box to it.
        InstallKeyFilter(amount, [amount](short& c) { return DecimalKeyOnly(c, amount); });
        QVERIFY(ShowActive(&window));
        code->setFocus();
        // The small letters arrive as capitals and the blank is refused, which leaves "AB-1_X".
        QTest::keyClicks(code, "ab-1 _x");
        // Thai, a full-width letter and an emoji are all refused.
        for (const QString& thai :
             {QStringLiteral("ก"), QStringLiteral("ข"), QStringLiteral("Ａ"), QStringLiteral("\U0001F600")}) {
            // The events are built by hand to carry just a text and no known key. The emoji takes
            // two UTF-16 units, so a filter that looked at a single character would meet only half
            // of it.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, thai);
            QApplication::sendEvent(code, &press);
        }
        QCOMPARE(code->text(), QStringLiteral("AB-1_X"));
        QTest::keyClick(code, Qt::Key_Backspace);
        QCOMPARE(code->text(), QStringLiteral("AB-1_"));
        // Delete and Tab are no typed characters: they still edit and move the focus, also as
        // the platform's own control characters.
        code->setCursorPosition(0);
        QTest::keyClick(code, Qt::Key_Delete);
        // Some platforms send Delete with character 127 as its text. It must still delete: this
        // press removes B after the one above removed A.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
        QApplication::sendEvent(code, &del);
        QCOMPARE(code->text(), QStringLiteral("-1_"));
        QTest::keyClick(code, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), amount);
        // The second point, the minus and the letter are refused one by one while the digits
        // around them stay, so "1.2.5-a" ends as "1.25". A paste is stricter and is refused whole.
        QTest::keyClicks(amount, "1.2.5-a");
        QCOMPARE(amount->text(), QStringLiteral("1.25"));
        // Ctrl+V with nothing on the clipboard types nothing.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(amount->text(), QStringLiteral("1.25"));
    }

    // A paste types its text through the box's filter, every way it can be pasted, whole or not
    // at all. The box holds "7" with the cursor at its end before each paste.
    void pasteIsTyping_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("digits") << "digits"
                                << "120"
                                << "7120";
        // Blanks and line breaks around the text are trimmed before the filter sees it; a line
        // break inside refuses the paste.
        QTest::newRow("digits copied from a sheet, line break after") << "digits"
                                                                      << " 120\r\n"
                                                                      << "7120";
        QTest::newRow("negative number") << "digits"
                                         << "-99"
                                         << "7";
        // The digits are not picked out: 7123 would fit the box, but one refused character rejects
        // the whole paste.
        QTest::newRow("letters among digits") << "digits"
                                              << "1a2b3"
                                              << "7";
        QTest::newRow("thousands separator") << "digits"
                                             << "1,500"
                                             << "7";
        QTest::newRow("line break inside") << "digits"
                                           << "12\r\n34"
                                           << "7";
        // The NUL is appended as a QChar because a string literal converted to QString would end
        // at it.
        QTest::newRow("NUL") << "digits" << QString("12") + QChar(0) + "3"
                             << "7";
        // The box holds five characters, and 7 with 12345 makes six. The paste is refused, not cut
        // to fit.
        QTest::newRow("past the cap") << "digits"
                                      << "12345"
                                      << "7";
        QTest::newRow("decimal") << "decimal"
                                 << ".25"
                                 << "7.25";
        QTest::newRow("second point") << "decimal"
                                      << ".2.5"
                                      << "7";
        QTest::newRow("code in small letters") << "code"
                                               << "ab-1"
                                               << "7AB-1";
        QTest::newRow("code with CR LF and NUL") << "code" << QString("AB\r\nC") + QChar(0) << "7";
        QTest::newRow("code with a tab") << "code"
                                         << "A\tB"
                                         << "7";
        QTest::newRow("Thai into a code") << "code"
                                          << "กข"
                                          << "7";
        QTest::newRow("free text trimmed") << "none"
                                           << "  สมใจ  "
                                           << "7สมใจ";
        QTest::newRow("free text with a line break") << "none"
                                                     << "ถนน\nสุขุมวิท"
                                                     << "7";
    }
    void pasteIsTyping() {
        QFETCH(QString, filter);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QLineEdit(&window);
        // The cap applies to every row; only "past the cap" is meant to exceed it.
        box->setMaxLength(5);
        layout->addWidget(box);
        if (filter == QLatin1String("digits"))
            InstallKeyFilter(box, DigitKeyOnly);
        else if (filter == QLatin1String("decimal"))
            InstallKeyFilter(box, [box](short& c) { return DecimalKeyOnly(c, box); });
        else if (filter == QLatin1String("code"))
            InstallKeyFilter(box, CodeKeyOnly);
        else
            InstallPasteFilter(box, {});
        QVERIFY(ShowActive(&window));
        box->setFocus();
        // Each way starts from the same text and cursor, so one way's result cannot help or spoil
        // the next.
        for (PasteWay way : PasteWays()) {
            box->setText(QStringLiteral("7"));
            box->end(false);
            PasteInto(box, pasted, way);
            QVERIFY2(box->text() == expected,
                     qPrintable(PasteWayName(way) + QStringLiteral(": ") + box->text()));
        }
        // A selection is replaced, as typing replaces it; a refused paste keeps it.
        box->clear();
        PasteInto(box, pasted, PasteWay::CtrlV);
        // What the paste yields on its own, empty if refused, serves as the reference for pasting
        // over a selection. In "past the cap" the five digits fit an empty box, so they must also
        // fit once the selected 7 gives way.
        const QString intoEmpty = box->text();
        box->setText(QStringLiteral("7"));
        box->selectAll();
        PasteInto(box, pasted, PasteWay::CtrlV);
        QCOMPARE(box->text(), intoEmpty.isEmpty() ? QStringLiteral("7") : intoEmpty);
        // After an accepted paste nothing is selected; after a refused one the 7 is still there
        // and still selected.
        QCOMPARE(box->selectedText(), intoEmpty.isEmpty() ? QStringLiteral("7") : QString());
    }

    void commandBars() {
        QMainWindow window;
        QList<int> executed;
        auto execute = [&executed](int id) { executed << id; };
        // An entry gives its id, caption, icon name, tip and an optional group mark. The ids are
        // what execute receives.
        BuildMenuBar(&window,
                     {{1022,
                       "รายการประจำวัน",
                       {{1026, "ชำระค่าบริการ", "document-new", ""},
                        {1052, "รายการนำส่งงาน", "document-print", "รายการนำส่งงานบริการต่างๆ", true}}}},
                     execute);
        QToolBar* tabs =
            BuildTabBar(&window, "TabToolBar", "รายการหลัก",
                        {{801, "ข้อมูลลูกค้า", "system-users", ""}, {808, "จบโปรแกรม", "", ""}}, execute);
        BuildStatusBar(&window, "พร้อม");
        QCOMPARE(tabs->windowTitle(), QStringLiteral("รายการหลัก"));
        QCOMPARE(tabs->iconSize(), QSize(32, 32));

        QAction* pay = FindCommand(&window, 1026);
        QVERIFY(pay);
        QCOMPARE(pay->data().toInt(), 1026);
        // The entry has an empty tip, so the tool tip falls back to the caption; 1052 has a tip of
        // its own and shows that.
        QCOMPARE(pay->toolTip(), QStringLiteral("ชำระค่าบริการ"));
        QCOMPARE(FindCommand(&window, 1052)->toolTip(), QStringLiteral("รายการนำส่งงานบริการต่างๆ"));
        QVERIFY(!FindCommand(&window, 9999));
        // Every command shows an icon, drawn when no theme has it.
        for (int id : {1026, 1052, 801, 808})
            QVERIFY(!FindCommand(&window, id)->icon().pixmap(32, 32).isNull());
        // The group mark puts a separator before its entry.
        const QList<QAction*> entries = window.menuBar()->actions().first()->menu()->actions();
        // Two commands plus the separator that the mark on 1052 puts between them.
        QCOMPARE(entries.size(), 3);
        QVERIFY(entries[1]->isSeparator());

        pay->trigger();
        QVERIFY(TriggerCommand(&window, 808));
        // A menu action triggered directly and a tab command triggered by its id both end in the
        // same callback, in the order they were run.
        QCOMPARE(executed, QList<int>({1026, 808}));

        SetStatusText(&window, "ผู้ใช้ admin");
        // Panes are found by object name, so renaming one in the status bar breaks this lookup.
        auto* pane = window.statusBar()->findChild<QLabel*>("paneText");
        QVERIFY(pane);
        QCOMPARE(pane->text(), QStringLiteral("ผู้ใช้ admin"));
        QVERIFY(window.statusBar()->findChild<QLabel*>("paneCAPS"));
    }

    void lockKeyPanesShowTheKeys() {
        // The four flags are filled in order: known, Caps Lock, Num Lock and Scroll Lock.
        LockKeyStates states;
        QMainWindow window;
        BuildStatusBar(&window, QStringLiteral("พร้อม"));
        auto pane = [&window](const char* name) {
            return window.statusBar()->findChild<QLabel*>(QStringLiteral("pane") + QString::fromLatin1(name));
        };
        // Without an X keyboard to read (offscreen) every pane is greyed.
        if (!ReadLockKeyStates().known)
            QVERIFY(!pane("CAPS")->isEnabled() && !pane("NUM")->isEnabled() && !pane("SCRL")->isEnabled());
        // Caps and Num Lock on: those two light up, and go grey again when turned off.
        states = {true, true, true, false};
        // The reader looks at states by reference, so assigning to the variable is like pressing a
        // key. The panes follow a little later, hence the retrying checks.
        SetLockKeyReader([&states] { return states; });
        QTRY_VERIFY(pane("CAPS")->isEnabled() && pane("NUM")->isEnabled());
        QVERIFY(!pane("SCRL")->isEnabled());
        states = {true, false, true, false};
        QTRY_VERIFY(!pane("CAPS")->isEnabled());
        QVERIFY(pane("NUM")->isEnabled());
        // The reader refers to a local variable, so it is removed before that variable goes out of
        // scope.
        SetLockKeyReader({});
    }
};

// Creates the QApplication that all these widgets need and runs the slots in the order they are
// declared.
QTEST_MAIN(TestUiWidgets)
#include "tst_ui_widgets.moc"
