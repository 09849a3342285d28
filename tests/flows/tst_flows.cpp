// The shop's day as the clerk works it, across the windows each subsystem built: a sale rung up
// from the records window, found and corrected there, handed on and counted at the end of the
// day; rates and master data changed behind the counter.

#include "CounterFixtures.h"
#include "FixtureDb.h"
#include "WindowTest.h"

#include "admin/RegisterAdminForms.h"
#include "counter/RegisterCounterForms.h"
#include "counter/frmCheckBillPayment.h"
#include "counter/frmPaymentMain.h"
#include "counter/frmPaymentPost.h"
#include "customers/RegisterCustomersForms.h"
#include "customers/frmCustomerSelect.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportViewer.h"
#include "platform/system/CashDrawer.h"
#include "platform/system/Clock.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SendKeys.h"
#include "postcodes/RegisterPostcodesForms.h"
#include "rates/RegisterRatesForms.h"
#include "rates/frmPostOfficeDetail.h"
#include "receipts/RegisterReceiptsForms.h"
#include "receipts/frmPrintSlip.h"
#include "records/RegisterRecordsForms.h"
#include "records/frmPAYMain.h"
#include "remittance/RegisterRemittanceForms.h"
#include "remittance/RemittanceGrids.h"
#include "remittance/frmJobDailyClose.h"
#include "remittance/frmJobDailyMain.h"
#include "reports/RegisterReportsForms.h"
#include "reports/frmJobDailyPOST.h"
#include "reports/frmReportMain.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ThaiDate.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/PostalRows.h"
#include "shell/common/modPublicVar.h"
#include "shell/login/UserLog.h"
#include "shell/login/frmLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// In the Thai calendar 2026 is 2569 (2026 + 543), so the tests expect numbers such as RC-6900001
// and PS69000001 and a stamp that reads 26/12/69.
const QDate kToday(2026, 12, 26);

// Finds the receiver of a key at the moment it is sent: the focused widget, then the open modal
// dialog, then the counter window. With none of the three it returns null, so a window has to be
// active before keys are sent.
QWidget* Focus() {
    if (QWidget* w = QApplication::focusWidget())
        return w;
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return FormRegistry::Loaded(QStringLiteral("frmPaymentMain"));
}

// Handling queued keys can queue further ones, so they are flushed in up to five rounds. The limit
// keeps a key that queues itself again from hanging the test.
void Flush() {
    for (int i = 0; i < 5 && PendingSendKeys() > 0; ++i)
        FlushSendKeys();
    QApplication::processEvents();
    // processEvents() does not by itself carry out every deleteLater(). Without this step a closed
    // window could still be found in the registry when a test checks that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The flush after the key lets focus changes settle, so the next Key() or Type() finds its
// receiver through an up-to-date Focus().
void Key(int key) {
    QTest::keyClick(Focus(), Qt::Key(key));
    Flush();
}

// Typed characters, Thai ones included (the key's text is what the program reads).
void Type(const QString& text) {
    for (const QChar ch : text) {
        // QTest::keyClick() takes a Latin-1 character, so it serves for ASCII text alone.
        if (ch.unicode() < 128) {
            QTest::keyClick(Focus(), ch.toLatin1());
        } else {
            // A Thai letter has no Qt key code here, so press and release are built by hand and
            // carry the letter as their text. Focus() is asked for each event, because the press
            // may open an editor that takes the focus.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(Focus(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(Focus(), &release);
        }
    }
    Flush();
}

// Asking for activation does not make a window active at once, so this waits for it. False means
// that the wait timed out, and keys or focus checks after that would go to the wrong window.
bool Activate(QWidget* w) {
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// Texts of the recorded message boxes, oldest first. Tests compare it with an empty list to show
// that nothing complained, or with one exact text to show a refusal.
QStringList Messages() {
    QStringList out;
    for (const auto& r : MessageBox::Records())
        out << r.text;
    return out;
}

// Reads through MainConnection, the same connection the windows use, so a test sees what they have
// just written.
QVariant Scalar(const QString& sql) {
    return MainConnection->Scalar(sql);
}

// The first data row of the grid with a cell reading text; 0 when none does.
int RowWith(SGGrid* grid, const QString& text) {
    // Rows and columns count from 1, which leaves 0 free for "not found". The whole displayed text
    // must match, so an amount is looked for as 1,913.00 and not as 1913.
    for (int r = 1; r <= grid->RowCount(); ++r)
        for (int c = 1; c <= grid->ColumnCount(); ++c)
            if (grid->CellText(c, r) == text)
                return r;
    return 0;
}

// Needs the grid's drop-down to exist already, so the command or key that opens it comes first. A
// failed check here returns from this helper only; the test is marked as failed but the caller
// runs on.
void ChooseFromList(SGGrid* grid, const QString& text) {
    auto* cb = grid->findChild<QComboBox*>(QStringLiteral("SGGridDropDown"));
    QVERIFY(cb);
    const int i = cb->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    cb->hidePopup();
    cb->setCurrentIndex(i);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
    // user. It is emitted by hand so that the grid takes the entry as if the clerk had picked it.
    emit cb->activated(i);
    Flush();
}

// The postal item dialog as the clerk fills it: automatic code, the service from the list, the
// weight, F8 to add, then out.
void EnterLetter(frmPaymentPost* d, int group, int special, const QString& weight) {
    // A failed check returns from here at once. Closing the dialog on that path lets the modal
    // call that opened it return, where otherwise the test would hang.
    auto closeAnyway = qScopeGuard([d] { d->close(); });
    QVERIFY(Activate(d));
    auto* chk = d->findChild<QCheckBox*>(QStringLiteral("chkAutoCode"));
    chk->setFocus();
    // Space toggles the box through its own key handling, as the clerk would, and the flush lets
    // the dialog react before the list is read.
    QTest::keyClick(chk, Qt::Key_Space);
    Flush();
    SGGrid* list = d->findChild<SGGrid*>(QStringLiteral("SGGridPost"));
    // Columns 1 and 2 hold the service's group and special numbers, compared here as integers.
    // Zero stays when no row has both, and the check below then stops before a wrong service is
    // chosen.
    int found = 0;
    for (int r = 1; r <= list->RowCount(); ++r)
        if (list->CellText(1, r).toInt() == group && list->CellText(2, r).toInt() == special)
            found = r;
    QVERIFY(found > 0);
    list->SetCurrentCell(4, found);
    list->setFocus();
    // The key goes to the grid's inner view, which handles the keyboard. Return accepts the
    // service and should move the focus to the weight box, which is checked before the weight is
    // typed.
    QTest::keyClick(list->View(), Qt::Key_Return);
    Flush();
    auto* w = d->findChild<QLineEdit*>(QStringLiteral("txtTotalCome"));
    QCOMPARE(QApplication::focusWidget(), w);
    QTest::keyClicks(w, weight);
    Key(Qt::Key_Return);
    Key(Qt::Key_F8);
    // The exit button ends the dialog, so the guard is switched off first and does not touch a
    // dialog that may already be deleted.
    closeAnyway.dismiss();
    d->findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
}

// The tender: cash typed, then the pay key (F8 pays and prints, F9 pays only).
void PayCash(frmCheckBillPayment* d, const QString& cash, int payKey, QString* shownTotal) {
    // Has the same purpose as the guard in EnterLetter(): a check that fails must not leave the
    // modal tender open.
    auto closeAnyway = qScopeGuard([d] { d->close(); });
    // The total is copied out before the pay key is sent, because the dialog is gone by the time
    // the caller compares it.
    QVERIFY(Activate(d));
    *shownTotal = d->findChild<QLineEdit*>(QStringLiteral("txtGrandTotal"))->text();
    auto* c = d->findChild<QLineEdit*>(QStringLiteral("txtTotalCash"));
    c->setFocus();
    // Selecting the old content makes the typed cash replace it and not add digits to it.
    c->selectAll();
    QTest::keyClicks(c, cash);
    Key(payKey);
    // The pay key closes the tender, and the flush inside Key() may already have deleted it, so
    // the guard must not use d any more.
    closeAnyway.dismiss();
}

} // namespace

// Drives the shop's windows with keys, clicks and commands, then checks the result in the grids,
// the print jobs and the database. Qt Test runs init() before each test and cleanup() after it, so
// the tests share no data and numbering starts afresh with RC-6900001. The helpers open windows
// through FormRegistry, and RingUpSale() and SellLetter() give the tests a finished sale to start
// from. Handlers for modal dialogs are set before the action that opens the dialog, since that
// action does not return until the dialog closes.
class TestFlows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void saleFromRecordsFoundAndCorrected();
    void endOfDayListsTicksAndCounts();
    void changedRatePricesTheNextItem();
    void rowsTheCounterHoldsAreNotDeleted();
    void transactionUnderCorrectionIsKeptThenDeleted();
    // Qt Test pairs this slot with the test by its _data suffix and runs the test once for each
    // row it adds.
    void sessionOpenPastMidnight_data();
    void sessionOpenPastMidnight();

private:
    // A letter sold from the records window's F3 counter, paid in cash with F9; the counter's
    // date box at the moment it opened is returned.
    QDate SellLetter();
    // Ticks the handed-on box of postal item postID in the closing window.
    void TickHandedOn(frmJobDailyClose* closing, const QString& postID);
    // Rings up the sale of the day from the records window: a letter by weight, a water bill, a
    // bank transfer and goods for customer C005, paid in cash with F8 and its receipt printed.
    void RingUpSale();
    // Looked up anew on each call, because the counter closes after a payment and is opened again
    // for the next one. Null means that no counter is loaded, which tests use as proof that it
    // closed.
    frmPaymentMain* Counter() {
        return qobject_cast<frmPaymentMain*>(FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    }
    // Opens the list window of that class as a child and makes it active.
    template <class T> T* OpenList(const QString& name) {
        auto* w = qobject_cast<T*>(FormRegistry::ShowChild(name));
        // A window that fails to become active gives a warning and is still returned. The result
        // is null when the registry gives no window or one of another class.
        if (w && !Activate(w))
            qWarning("%s did not become active", qPrintable(name));
        Flush();
        return w;
    }
    // The warning names the control that was not found before null goes back to the caller, so the
    // log shows which lookup failed.
    template <class T> T* In(QWidget* w, const QString& name) {
        T* c = w ? w->findChild<T*>(name) : nullptr;
        if (!c)
            qWarning("no control %s", qPrintable(name));
        return c;
    }

    // Holds the database of the current test. It is created in init() and removed with its files
    // in cleanup().
    QTemporaryDir* m_dir = nullptr;
    // The calls made to the cash drawer during one test, in order. init() empties it and installs
    // the recorder that fills it.
    QStringList m_drawer;
};

// Runs once before the first test. The tests ask for windows by name, so the names must be known
// before any of them is opened.
void TestFlows::initTestCase() {
    // Every window by its class name, as the program registers them.
    RegisterAdminForms();
    RegisterCounterForms();
    RegisterCustomersForms();
    RegisterPostcodesForms();
    RegisterRatesForms();
    RegisterReceiptsForms();
    RegisterRecordsForms();
    RegisterRemittanceForms();
    RegisterReportsForms();
}

void TestFlows::init() {
    // Comes before the rest of the set-up, so that it cannot undo the clock, the recorder and the
    // printer installed below.
    ResetSeams();
    m_dir = new QTemporaryDir;
    MainConnection = std::make_unique<Connection>();
    MainConnection->Open(CreateFixtureDatabase(m_dir->path()));
    AddTestGoods(*MainConnection);
    // The key 5 and the code C005 differ on purpose of checking: the customer box shows the code,
    // while the saved sale must hold the key in CustomerFK.
    MainConnection->Execute(QStringLiteral(
        "INSERT INTO tbl_AR_Customer (CustomerPK, CustomerID, CustomerName) VALUES (5, 'C005', 'สมชาย')"));
    // With these settings RingUpSale() expects payment with F8 to send exactly one job to the
    // printer added below.
    MainConnection->Execute(QStringLiteral("UPDATE tbl_SM_System SET PrintSize = 2, AutoPrintBill = 1"));
    // Set directly because most tests here start behind the log-in; sessionOpenPastMidnight() goes
    // through the log-in window itself.
    CurrentUserPK = 1;
    // The time stands still for the whole test, so a hand-on tick made at any point is stamped
    // 10:15.
    Clock::SetFixedNow(QDateTime(kToday, QTime(10, 15)));
    Clock::SetBusinessDate(kToday);
    m_drawer.clear();
    CashDrawer::SetRecorder([this](const QString& call) { m_drawer << call; });
    ReportPrinter::AddTestPrinter(QStringLiteral("Slip-80"), true);
}

void TestFlows::cleanup() {
    // Qt Test calls this after a failed test too, so one failure does not carry its files into the
    // next test.
    ResetSeams();
    delete m_dir;
    m_dir = nullptr;
}

// A failed check leaves only this function, so callers ask QTest::currentTestFailed() before they
// build on the sale. On success there is one payment with key 1, the counter is closed and the
// records window is still loaded.
void TestFlows::RingUpSale() {
    auto* records = qobject_cast<frmPAYMain*>(FormRegistry::ShowChild(QStringLiteral("frmPAYMain")));
    QVERIFY(records);
    QVERIFY(Activate(records));
    QTest::keyClick(records->Grid()->View(), Qt::Key_F3);
    Flush();
    frmPaymentMain* w = Counter();
    QVERIFY(w);
    QVERIFY(Activate(w));
    Flush();
    // True marks a new transaction, as opened with F3. A transaction opened with F4 for correction
    // shows false.
    QCOMPARE(w->property("AddNewMode").toBool(), true);

    // Set before the button is clicked, because the click opens the dialog and returns only when
    // it is closed. The handler does its work in between.
    WhenModal<frmCustomerSelect>([](frmCustomerSelect* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(QStringLiteral("สมชาย"));
        // Text set from code does not stand for typing, so the search is run explicitly. The
        // single row it must give makes row 1 the right customer.
        d->SearchData();
        auto closeAnyway = qScopeGuard([d] { d->reject(); });
        SGGrid* found = d->findChild<SGGrid*>(QStringLiteral("SGGridData"));
        QCOMPARE(found->RowCount(), 1);
        found->SetCurrentRow(1);
        QTest::keyClick(found->View(), Qt::Key_F9);
        closeAnyway.dismiss();
    });
    In<QToolButton>(w, QStringLiteral("cmdCustomerName"))->click();
    Flush();
    QCOMPARE(In<QLineEdit>(w, QStringLiteral("txtCustomerID"))->text(), QStringLiteral("C005"));

    // The weight of 20 grams lies on the upper edge of the first letter band, which costs 3.00;
    // the service adds 5.00, so the letter comes to 8.00.
    WhenModal<frmPaymentPost>([](frmPaymentPost* d) { EnterLetter(d, 1, 1, QStringLiteral("20")); });
    TriggerCommand(w, frmPaymentMain::ID_POST);
    Flush();
    QCOMPARE(Messages(), QStringList());
    QCOMPARE(In<SGGrid>(w, QStringLiteral("SGGridPost"))->RowCount(), 1);

    // The postal dialog took the activation, and the keys below find their receiver through the
    // focus, so the counter has to be active again.
    QVERIFY(Activate(w));
    TriggerCommand(w, frmPaymentMain::ID_BILL);
    Flush();
    ChooseFromList(In<SGGrid>(w, QStringLiteral("SGGridPublic")), QStringLiteral("การประปานครหลวง"));
    // F2 opens the editor of the current cell. From there Return stores a value and moves on: the
    // number 555, then the payer's name, then the amount 250.
    Key(Qt::Key_F2);
    Type(QStringLiteral("555"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("ผู้ใช้น้ำ"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("250"));
    Key(Qt::Key_Return);

    TriggerCommand(w, frmPaymentMain::ID_BANK);
    Flush();
    SGGrid* bank = In<SGGrid>(w, QStringLiteral("SGGridBank"));
    ChooseFromList(bank, QStringLiteral("ธนาคารกรุงไทย"));
    Key(Qt::Key_F2);
    // The second drop-down, opened with F2, offers kinds of account; the choice is a savings
    // account.
    ChooseFromList(bank, QStringLiteral("ออมทรัพย์"));
    // The account number's cell is selected directly, and from there Return leads through number,
    // receiver, branch and amount.
    bank->SetCurrentCell(BankCol::BankNumber, 1);
    Key(Qt::Key_F2);
    Type(QStringLiteral("9876"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("นางสาวผู้รับ"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("สีลม"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("1500"));
    Key(Qt::Key_Return);

    TriggerCommand(w, frmPaymentMain::ID_GOODS);
    Flush();
    // The command leaves the goods grid ready for typing, so the code goes in without F2. Return
    // then leads to the quantity.
    Type(QStringLiteral("G001"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("2"));
    Key(Qt::Key_Return);
    QCOMPARE(Messages(), QStringList());
    // Letter 3.00 + 5.00, water 250.00 + 10.00, transfer 1,500.00 + 25.00, goods 2 x 35.00.
    QCOMPARE(In<QLineEdit>(w, QStringLiteral("txtTotalAmount"))->text(), QStringLiteral("1,863.00"));

    QString shown;
    WhenModal<frmCheckBillPayment>(
        [&shown](frmCheckBillPayment* d) { PayCash(d, QStringLiteral("2000"), Qt::Key_F8, &shown); });
    // Set as the last step of the handler below. It stays false when the receipt window never
    // opens or when a check inside the handler fails.
    bool receipt = false;
    // F8 in the tender leads straight on to the receipt, so both handlers must be waiting before
    // the counter's F8 is sent.
    WhenModal<frmPrintSlip>([&receipt](frmPrintSlip* d) {
        // This guard is never switched off: nothing else closes the receipt window, so it is
        // rejected on success as well as on failure.
        auto closeAnyway = qScopeGuard([d] { d->reject(); });
        auto* v = d->findChild<ReportViewer*>(QStringLiteral("ARViewerSlip"));
        // The report may not be ready when the window appears, so its document is awaited for up
        // to five seconds before a page is read.
        QVERIFY(QTest::qWaitFor([&] { return v->HasDocument(); }, 5000));
        QCOMPARE(d->PaymentKey(), 1);
        QCOMPARE(ReportPrinter::Jobs().size(), 1);
        QCOMPARE(ReportPrinter::Jobs().at(0).printer, QStringLiteral("Slip-80"));
        const ReportPage& page = v->Document().pages.at(0);
        QCOMPARE(page.TextsOf(QStringLiteral("txtCash")), QStringList{QStringLiteral("เงินสดรับ: 2,000.00")});
        receipt = true;
    });
    QVERIFY(Activate(w));
    // The focus was last in the goods grid. A plain text box is chosen so that F8 reaches the
    // counter as its pay key.
    In<QLineEdit>(w, QStringLiteral("txtTelephone"))->setFocus();
    Key(Qt::Key_F8);
    Flush();
    QCOMPARE(shown, QStringLiteral("1,863.00"));
    QVERIFY(receipt);
    // A sale paid in cash must open the drawer, and the counter must have closed itself
    // afterwards.
    QVERIFY(m_drawer.contains(QStringLiteral("DrawerOpen")));
    QVERIFY(!Counter());
    QCOMPARE(Messages(), QStringList());
}

void TestFlows::saleFromRecordsFoundAndCorrected() {
    RingUpSale();
    if (QTest::currentTestFailed())
        return;
    // One string checks the number of sales, the receipt number, the customer and the total
    // together. The columns beside count(*) come from the one row when the count is 1.
    QCOMPARE(Scalar(QStringLiteral("SELECT count(*) || '/' || PaymentID || '/' || CustomerFK || '/' || "
                                   "TotalAmount FROM tbl_SV_Payment"))
                 .toString(),
             QStringLiteral("1/RC-6900001/5/1863.0"));
    // One detail row for each line sold: letter, bill, transfer and goods.
    QCOMPARE(Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PaymentDetail WHERE PaymentPK = 1")).toInt(),
             4);

    // The records window lists the sale in the view of each kind of line.
    auto* records = qobject_cast<frmPAYMain*>(FormRegistry::Loaded(QStringLiteral("frmPAYMain")));
    QVERIFY(records);
    QVERIFY(Activate(records));
    Flush();
    SGGrid* list = records->Grid();
    struct Seen {
        int view;
        QString cell;
    };
    // Each view is paired with a text that only its own kind of line has, such as the account
    // number 9876 for the transfer. The receipt number must appear there as well, which ties the
    // view to this sale.
    for (const Seen& s : {Seen{514, QStringLiteral("PS69000001")}, Seen{515, QStringLiteral("555")},
                          Seen{519, QStringLiteral("9876")}, Seen{523, QStringLiteral("G001")}}) {
        records->Execute(s.view);
        QVERIFY2(RowWith(list, s.cell) > 0, qPrintable(QString::number(s.view)));
        QVERIFY2(RowWith(list, QStringLiteral("RC-6900001")) > 0, qPrintable(QString::number(s.view)));
    }

    // Corrected with F4 from the list of transactions: the bill becomes 300.00, paid with F9.
    records->Execute(frmPAYMain::ID_VIEW_FIRST);
    const int row = RowWith(list, QStringLiteral("RC-6900001"));
    QVERIFY(row > 0);
    // F4 works on the current row, so the sale is selected before the key is sent.
    list->SetCurrentCell(3, row);
    list->setFocus();
    QTest::keyClick(list->View(), Qt::Key_F4);
    Flush();
    frmPaymentMain* w = Counter();
    QVERIFY(w);
    QVERIFY(Activate(w));
    Flush();
    QCOMPARE(w->property("AddNewMode").toBool(), false);
    QCOMPARE(In<QLineEdit>(w, QStringLiteral("txtTotalAmount"))->text(), QStringLiteral("1,863.00"));
    // The bills grid can take the focus only when its page is the one shown.
    In<QTabWidget>(w, QStringLiteral("tabData"))->setCurrentIndex(1);
    SGGrid* bills = In<SGGrid>(w, QStringLiteral("SGGridPublic"));
    bills->SetCurrentCell(BillCol::PayPublic, 1);
    bills->setFocus();
    Key(Qt::Key_F2);
    // The editor opens with the old amount in it. It is emptied so that the result is 300 and not
    // digits added to 250.
    if (auto* e = bills->findChild<QLineEdit*>(QStringLiteral("SGGridEditor")))
        e->clear();
    Type(QStringLiteral("300"));
    Key(Qt::Key_Return);
    // The bill rises by 50.00 while its fee of 10.00 stays: 1,863.00 - 250.00 + 300.00 = 1,913.00.
    QCOMPARE(In<QLineEdit>(w, QStringLiteral("txtTotalAmount"))->text(), QStringLiteral("1,913.00"));
    QString shown;
    WhenModal<frmCheckBillPayment>(
        [&shown](frmCheckBillPayment* d) { PayCash(d, QStringLiteral("2000"), Qt::Key_F9, &shown); });
    // F8 here opens the tender; the F9 sent inside it pays without printing, so the number of
    // print jobs must stay at one.
    Key(Qt::Key_F8);
    Flush();
    QCOMPARE(shown, QStringLiteral("1,913.00"));
    QVERIFY(!Counter());
    QCOMPARE(Messages(), QStringList());
    QCOMPARE(ReportPrinter::Jobs().size(), 1); // no second receipt
    // The correction must change the existing payment: still one row, under the same receipt
    // number, with the new total.
    QCOMPARE(Scalar(QStringLiteral(
                        "SELECT count(*) || '/' || PaymentID || '/' || TotalAmount FROM tbl_SV_Payment"))
                 .toString(),
             QStringLiteral("1/RC-6900001/1913.0"));
    QCOMPARE(Scalar(QStringLiteral("SELECT PayPublic FROM tbl_SV_PaymentPublic")).toDouble(), 300.0);
    QCOMPARE(Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PaymentDetail")).toInt(), 4);
    // The letter was not touched, so it must keep its row and its code. A second row or a new code
    // would mean that the correction had sold it again.
    QCOMPARE(Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PaymentPost")).toInt(), 1);
    QCOMPARE(Scalar(QStringLiteral("SELECT PostID FROM tbl_SV_PaymentPost")).toString(),
             QStringLiteral("PS69000001"));
    // The records window shows the corrected amount once it is active again.
    QVERIFY(Activate(records));
    Flush();
    records->Execute(515);
    // Either form of the amount is accepted, the bill alone or the bill with its 10.00 fee.
    QVERIFY(RowWith(list, QStringLiteral("300.00")) > 0 || RowWith(list, QStringLiteral("310.00")) > 0);
    // The service report counts the corrected sale, not the first one.
    auto* report = OpenList<frmReportMain>(QStringLiteral("frmReportMain"));
    QVERIFY(report);
    report->Execute(frmReportMain::ID_VIEW_DAYS);
    QVERIFY(RowWith(report->Grid(), QStringLiteral("1,913.00")) > 0);
    // The old total must be gone, which shows that the report does not count the sale both before
    // and after its correction.
    QCOMPARE(RowWith(report->Grid(), QStringLiteral("1,863.00")), 0);
}

void TestFlows::endOfDayListsTicksAndCounts() {
    RingUpSale();
    if (QTest::currentTestFailed())
        return;

    // The remittance list lists each line under its kind and lays out its slip.
    auto* list = OpenList<frmJobDailyMain>(QStringLiteral("frmJobDailyMain"));
    QVERIFY(list);
    struct Line {
        int kind;
        QString id;
    };
    for (const Line& l : {Line{1, QStringLiteral("PS69000001")}, Line{2, QStringLiteral("555")},
                          Line{6, QStringLiteral("9876")}}) {
        // Names the kind of line in the failure message, since the same checks run three times.
        const QByteArray what = QByteArray::number(l.kind);
        list->Execute(frmJobDailyMain::ID_VIEWS + l.kind);
        const int row = RowWith(list->Grid(), l.id);
        QVERIFY2(row > 0, what);
        // The status column differs from kind to kind, so GridOf() supplies it. The text says that
        // the item has not been handed on yet.
        QCOMPARE(list->Grid()->CellText(GridOf(l.kind, GridUse::List).statusColumn, row),
                 QStringLiteral("ยังไม่นำส่ง"));
        // Kinds count from 1, so kind 1 gets ID_PRINT_FIRST itself and kind 2 the command after
        // it.
        list->Execute(frmJobDailyMain::ID_PRINT_FIRST - 1 + l.kind);
        QVERIFY2(list->SlipShown(), what);
        QVERIFY2(list->SlipReport(), what);
        QStringList ids;
        // Postal items go as bar codes by default, bills and transfers as text.
        for (const ReportPage& p : list->SlipReport()->pages) {
            // Numbers printed as text and those printed as bar codes go into one list, so the same
            // check works for each kind. The inner loop ends at the first index without a bar
            // code.
            ids << p.TextsOf(QStringLiteral("txtMeter")) << p.TextsOf(QStringLiteral("txtBankNumber"));
            for (int i = 0; p.Barcode(QStringLiteral("Barcode1"), i); ++i)
                ids << p.Barcode(QStringLiteral("Barcode1"), i)->value;
        }
        QVERIFY2(ids.contains(l.id), qPrintable(ids.join(u'|')));
    }
    QCOMPARE(Messages(), QStringList());

    // The closing window ticks the letter as handed on; the other lines stay as they were.
    auto* closing = OpenList<frmJobDailyClose>(QStringLiteral("frmJobDailyClose"));
    QVERIFY(closing);
    closing->resize(1200, 800); // as the shop sees it, wide enough for the box column
    Flush();
    closing->Execute(frmJobDailyClose::ID_VIEWS + 1);
    SGGrid* g = closing->Grid();
    const int row = RowWith(g, QStringLiteral("PS69000001"));
    QVERIFY(row > 0);
    const QRect box = g->CellRect(GridOf(1, GridUse::Closing).statusColumn, row);
    // An empty rectangle would mean that the box column is out of sight, and the click below would
    // then miss it.
    QVERIFY(!box.isEmpty());
    // The click goes to the viewport, whose coordinates the cell's rectangle uses, and hits the
    // middle of the box.
    QTest::mouseClick(g->Viewport(), Qt::LeftButton, {}, box.center());
    Flush();
    // The tick stores three things at once: the flag 1, the date with its short Thai year, and the
    // time of the fixed clock.
    QCOMPARE(
        Scalar(QStringLiteral("SELECT PayReady || ' ' || PayDate || ' ' || PayTime FROM tbl_SV_PaymentPost"))
            .toString(),
        QStringLiteral("1 26/12/69 10:15"));
    QCOMPARE(Scalar(QStringLiteral("SELECT PayReady FROM tbl_SV_PaymentPublic")).toInt(), 0);
    const QString stamp = QStringLiteral("26/12/69 10:15");
    auto* records = OpenList<frmPAYMain>(QStringLiteral("frmPAYMain"));
    records->Execute(514);
    QVERIFY(RowWith(records->Grid(), stamp) > 0);
    list = OpenList<frmJobDailyMain>(QStringLiteral("frmJobDailyMain"));
    list->Execute(frmJobDailyMain::ID_VIEWS + 1);
    // Comparing the two row numbers ties the stamp to the letter's own row and not just to some
    // row of the list.
    QCOMPARE(RowWith(list->Grid(), stamp), RowWith(list->Grid(), QStringLiteral("PS69000001")));

    // The postal summary counts the letter; the service report totals the sale.
    auto* summary = OpenList<frmJobDailyPOST>(QStringLiteral("frmJobDailyPOST"));
    QVERIFY(summary);
    summary->Execute(frmJobDailyPOST::ID_VIEW_POST);
    QVERIFY(RowWith(summary->Grid(), QStringLiteral("จดหมายธรรมดา")) > 0);
    // The single footer counts the one letter; the bill and the transfer must not be included in
    // the postal summary.
    QCOMPARE(summary->Grid()->GroupFooterTexts(), QStringList{QStringLiteral("รวมจำนวนรายการ: 1")});
    auto* report = OpenList<frmReportMain>(QStringLiteral("frmReportMain"));
    QVERIFY(report);
    report->Execute(frmReportMain::ID_VIEW_FIRST);
    SGGrid* r = report->Grid();
    const int sale = RowWith(r, QStringLiteral("RC-6900001"));
    QVERIFY(sale > 0);
    QCOMPARE(r->CellText(r->ColumnIndex(QStringLiteral("TotalAmount")), sale), QStringLiteral("1,863.00"));
    // Its profit: the letter's 5.00, the bill's 10.00, the transfer's 25.00, the goods' 2 x 5.00.
    QCOMPARE(r->CellText(r->ColumnIndex(QStringLiteral("TotalFeeCharge")), sale), QStringLiteral("50.00"));
    report->Execute(519); // bank transfers
    // The transfer takes in 1,500.00 plus its fee of 25.00, and the fee alone is the profit. The
    // comparison is exact, down to the two spaces before the last amount.
    QCOMPARE(
        r->GroupFooterTexts().join(u'|'),
        QStringLiteral("รวมจำนวนยอดเงินรายรับทั้งหมด (บาท): 1,525.00|รวมจำนวนยอดเงินกำไรทั้งหมด (บาท):  25.00"));
    QCOMPARE(Messages(), QStringList());
}

void TestFlows::changedRatePricesTheNextItem() {
    // The letter band up to 20 grams goes from 3.00 to 4.00 in the bands' detail dialog.
    auto* rates = OpenList<ListWindow>(QStringLiteral("frmPostOfficeMain"));
    QVERIFY(rates);
    SGGrid* g = rates->Grid();
    // The row is found by the key of the band, so the test does not depend on how the list is
    // sorted. Zero means that the band is missing.
    int band = 0;
    for (int r = 1; r <= g->RowCount(); ++r)
        if (g->CellText(g->ColumnIndex(QStringLiteral("PostFeePK")), r) == QStringLiteral("1"))
            band = r;
    QVERIFY(band > 0);
    g->SetCurrentCell(g->ColumnIndex(QStringLiteral("PostFeeName")), band);
    g->setFocus();
    WhenModal<frmPostOfficeDetail>([](frmPostOfficeDetail* d) {
        auto closeAnyway = qScopeGuard([d] { d->reject(); });
        // Both fees of the band are set to 4, and the stored FeeOwn is checked once the dialog has
        // closed.
        for (const char* name : {"txtFeePost", "txtFeeOwn"})
            d->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QStringLiteral("4"));
        QTest::keyClick(d, Qt::Key_F8);
        closeAnyway.dismiss();
    });
    // Return opens the detail dialog, so its handler is set above, before this key is sent.
    QTest::keyClick(g->View(), Qt::Key_Return);
    Flush();
    QCOMPARE(Messages(), QStringList());
    QCOMPARE(Scalar(QStringLiteral("SELECT FeeOwn FROM tbl_SV_PostFee WHERE PostFeePK = 1")).toDouble(), 4.0);

    // The water board's fee goes from 10.00 to 15.00 in the services list's rate cell.
    auto* services = OpenList<ListWindow>(QStringLiteral("frmPublicMain"));
    QVERIFY(services);
    SGGrid* sg = services->Grid();
    // The services are listed in groups. Expanding them brings the row of the water board into
    // view, so that its cell can be edited.
    sg->ExpandAll();
    int water = 0;
    for (int r = 1; r <= sg->RowCount(); ++r)
        if (sg->CellText(sg->ColumnIndex(QStringLiteral("ServiceDetailPK")), r) == QStringLiteral("1"))
            water = r;
    QVERIFY(water > 0);
    sg->SetCurrentCell(sg->ColumnIndex(QStringLiteral("ServiceRate")), water);
    sg->View()->setFocus();
    // The first digit opens the cell's editor, which takes the focus. The second digit therefore
    // goes to the focused widget, and the two together read 15.
    QTest::keyClicks(sg->View(), QStringLiteral("1"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    Key(Qt::Key_Return);
    QCOMPARE(Scalar(QStringLiteral("SELECT ServiceRate FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK = 1"))
                 .toDouble(),
             15.0);

    // The next letter and water bill at the counter are priced at the new rates.
    auto* records = OpenList<frmPAYMain>(QStringLiteral("frmPAYMain"));
    QTest::keyClick(records->Grid()->View(), Qt::Key_F3);
    Flush();
    frmPaymentMain* w = Counter();
    QVERIFY(w);
    QVERIFY(Activate(w));
    WhenModal<frmPaymentPost>([](frmPaymentPost* d) { EnterLetter(d, 1, 1, QStringLiteral("20")); });
    TriggerCommand(w, frmPaymentMain::ID_POST);
    Flush();
    QCOMPARE(Messages(), QStringList());
    // The band's new 4.00 plus the unchanged 5.00 of the service; at the old rate the letter would
    // come to 8.00.
    QCOMPARE(In<QLineEdit>(w, QStringLiteral("txtTotalAmount"))->text(), QStringLiteral("9.00"));
    QVERIFY(Activate(w));
    TriggerCommand(w, frmPaymentMain::ID_BILL);
    Flush();
    ChooseFromList(In<SGGrid>(w, QStringLiteral("SGGridPublic")), QStringLiteral("การประปานครหลวง"));
    // The fee appears as soon as the service is chosen, before any amount has been typed.
    QCOMPARE(In<SGGrid>(w, QStringLiteral("SGGridPublic"))->CellText(BillCol::FeeCharge, 1),
             QStringLiteral("15.00"));
    Key(Qt::Key_F2);
    Type(QStringLiteral("555"));
    Key(Qt::Key_Return);
    // A second Return passes over the payer's name and leaves it empty.
    Key(Qt::Key_Return);
    Type(QStringLiteral("250"));
    Key(Qt::Key_Return);
    // The letter's 9.00, the bill's 250.00 and its new fee of 15.00 make 274.00.
    QCOMPARE(In<QLineEdit>(w, QStringLiteral("txtTotalAmount"))->text(), QStringLiteral("274.00"));
    // Closes the counter without payment; the prices shown were all this test needed.
    TriggerCommand(w, frmPaymentMain::ID_CLOSE);
    Flush();
}

void TestFlows::rowsTheCounterHoldsAreNotDeleted() {
    // A new transaction for C005 with goods G002, not paid yet.
    auto* records = OpenList<frmPAYMain>(QStringLiteral("frmPAYMain"));
    QTest::keyClick(records->Grid()->View(), Qt::Key_F3);
    Flush();
    frmPaymentMain* w = Counter();
    QVERIFY(w);
    QVERIFY(Activate(w));
    auto* code = In<QLineEdit>(w, QStringLiteral("txtCustomerID"));
    code->setFocus();
    // The typed code has to replace whatever customer the new transaction starts with.
    code->selectAll();
    Type(QStringLiteral("C005"));
    Key(Qt::Key_Return);
    TriggerCommand(w, frmPaymentMain::ID_GOODS);
    Flush();
    Type(QStringLiteral("G002"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("1"));
    Key(Qt::Key_Return);
    QCOMPARE(In<QLineEdit>(w, QStringLiteral("txtTotalAmount"))->text(), QStringLiteral("1,250.00"));

    // The text says that the entry cannot be deleted because it is still in use. Both list windows
    // must refuse with exactly these words.
    const QString refused = QStringLiteral("ไม่สามารถทำการลบข้อมูลรายการนี้ได้ เนื่องจากยังมีข้อมูลการใช้บริการอยู่.");
    struct Held {
        const char* window;
        QString code;
        const char* count;
    };
    // Each case names a list window, the code that the open counter holds, and a query that must
    // still find one row after the refusal.
    const Held held[] = {{"frmCustomerMain", QStringLiteral("C005"),
                          "SELECT count(*) FROM tbl_AR_Customer WHERE CustomerID = 'C005'"},
                         {"frmProductMain", QStringLiteral("G002"),
                          "SELECT count(*) FROM tbl_IC_Product WHERE ProductID = 'G002'"}};
    for (const Held& h : held) {
        auto* l = OpenList<ListWindow>(QString::fromLatin1(h.window));
        QVERIFY2(l, h.window);
        l->Execute(512); // the list view
        const int row = RowWith(l->Grid(), h.code);
        QVERIFY2(row > 0, h.window);
        l->Grid()->SetCurrentCell(2, row);
        // Cleared for each window, so the comparison below sees the messages of this one deletion
        // only.
        MessageBox::ClearRecords();
        // The answer is set before the command, because the message box asks for it while the
        // command is still running.
        MessageBox::SetNextAnswer(MsgAnswer::Ok);
        l->Execute(502);
        Flush();
        QCOMPARE(Messages(), QStringList{refused});
        QCOMPARE(Scalar(QString::fromLatin1(h.count)).toInt(), 1);
    }

    // Once the counter let go, the goods row can go.
    TriggerCommand(w, frmPaymentMain::ID_CLOSE);
    Flush();
    QVERIFY(!Counter());
    auto* goods = OpenList<ListWindow>(QStringLiteral("frmProductMain"));
    goods->Execute(512);
    goods->Grid()->SetCurrentCell(2, RowWith(goods->Grid(), QStringLiteral("G002")));
    MessageBox::ClearRecords();
    MessageBox::SetNextAnswer(MsgAnswer::Ok);
    goods->Execute(502);
    Flush();
    // The same command now succeeds, which shows that the open transaction was what kept the
    // product, not the product itself.
    QCOMPARE(Scalar(QStringLiteral("SELECT count(*) FROM tbl_IC_Product WHERE ProductID = 'G002'")).toInt(),
             0);
}

void TestFlows::transactionUnderCorrectionIsKeptThenDeleted() {
    RingUpSale();
    if (QTest::currentTestFailed())
        return;
    auto* records = OpenList<frmPAYMain>(QStringLiteral("frmPAYMain"));
    records->Execute(frmPAYMain::ID_VIEW_FIRST);
    SGGrid* list = records->Grid();
    const int row = RowWith(list, QStringLiteral("RC-6900001"));
    QVERIFY(row > 0);
    list->SetCurrentCell(3, row);
    QTest::keyClick(list->View(), Qt::Key_F4);
    Flush();
    QVERIFY(Counter());

    // While the counter corrects it, the records window keeps it.
    QVERIFY(Activate(records));
    // The row is looked up again, since the list may have been reloaded when its window became
    // active.
    list->SetCurrentCell(3, RowWith(list, QStringLiteral("RC-6900001")));
    MessageBox::ClearRecords();
    MessageBox::SetNextAnswer(MsgAnswer::Ok);
    QTest::keyClick(list->View(), Qt::Key_F5);
    Flush();
    // The message names the receipt, says that it is open for correction at the counter, and
    // refuses the deletion. The payment row checked next must still be there.
    QCOMPARE(Messages(),
             QStringList{QStringLiteral("รายการรับชำระ: RC-6900001 เปิดแก้ไขอยู่ในหน้าจอรับชำระ ไม่สามารถลบได้")});
    QCOMPARE(Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_Payment")).toInt(), 1);

    // Closed unpaid, the transaction goes whole, and the end-of-day windows no longer see it.
    TriggerCommand(Counter(), frmPaymentMain::ID_CLOSE);
    Flush();
    QVERIFY(!Counter());
    QVERIFY(Activate(records));
    list->SetCurrentCell(3, RowWith(list, QStringLiteral("RC-6900001")));
    MessageBox::ClearRecords();
    MessageBox::SetNextAnswer(MsgAnswer::Ok);
    QTest::keyClick(list->View(), Qt::Key_F5);
    Flush();
    // Adds up the rows of the payment and of each kind of line. Counts cannot be negative, so a
    // sum of 0 means that every one of these tables is empty.
    QCOMPARE(
        Scalar(QStringLiteral("SELECT (SELECT count(*) FROM tbl_SV_Payment) + (SELECT count(*) FROM "
                              "tbl_SV_PaymentPost) + (SELECT count(*) FROM tbl_SV_PaymentPublic) + (SELECT "
                              "count(*) FROM tbl_SV_PaymentBank) + (SELECT count(*) FROM tbl_SV_Product) + "
                              "(SELECT count(*) FROM tbl_SV_PaymentDetail)"))
            .toInt(),
        0);
    QCOMPARE(RowWith(list, QStringLiteral("RC-6900001")), 0);
    auto* remit = OpenList<frmJobDailyMain>(QStringLiteral("frmJobDailyMain"));
    remit->Execute(frmJobDailyMain::ID_VIEWS + 1);
    QCOMPARE(RowWith(remit->Grid(), QStringLiteral("PS69000001")), 0);
    auto* report = OpenList<frmReportMain>(QStringLiteral("frmReportMain"));
    report->Execute(frmReportMain::ID_VIEW_FIRST);
    QCOMPARE(RowWith(report->Grid(), QStringLiteral("RC-6900001")), 0);
}

// QVERIFY cannot be used here, because it leaves with a plain return and this function has a value
// to give back. Every failure returns an invalid date instead, which then fails the caller's
// comparison with the expected day.
QDate TestFlows::SellLetter() {
    auto* records = qobject_cast<frmPAYMain*>(FormRegistry::ShowChild(QStringLiteral("frmPAYMain")));
    if (!records || !Activate(records))
        return {};
    QTest::keyClick(records->Grid()->View(), Qt::Key_F3);
    Flush();
    frmPaymentMain* w = Counter();
    if (!w || !Activate(w))
        return {};
    Flush();
    // Read before anything is sold, so it is the day the counter chose for itself when it opened.
    const QDate shown = In<DatePicker>(w, QStringLiteral("dtpDatePayment"))->date();
    WhenModal<frmPaymentPost>([](frmPaymentPost* d) { EnterLetter(d, 1, 1, QStringLiteral("20")); });
    TriggerCommand(w, frmPaymentMain::ID_POST);
    Flush();
    QString total;
    WhenModal<frmCheckBillPayment>(
        [&total](frmCheckBillPayment* d) { PayCash(d, QStringLiteral("10"), Qt::Key_F9, &total); });
    if (!Activate(w))
        return {};
    In<QLineEdit>(w, QStringLiteral("txtTelephone"))->setFocus();
    Key(Qt::Key_F8);
    Flush();
    // The letter costs 3.00 + 5.00 = 8.00, and the counter must have closed after the payment.
    // Otherwise the sale does not count as made.
    if (Counter() || total != QStringLiteral("8.00"))
        return {};
    return shown;
}

// The stamp comes from the clock at the moment of the click, so the caller sets the time first.
// The window also has to show the day of the item, or its row is not found.
void TestFlows::TickHandedOn(frmJobDailyClose* closing, const QString& postID) {
    QVERIFY(Activate(closing));
    closing->resize(1200, 800);
    closing->Execute(frmJobDailyClose::ID_VIEWS + 1);
    Flush();
    SGGrid* g = closing->Grid();
    const int row = RowWith(g, postID);
    QVERIFY2(row > 0, qPrintable(postID));
    const QRect box = g->CellRect(GridOf(1, GridUse::Closing).statusColumn, row);
    QTest::mouseClick(g->Viewport(), Qt::LeftButton, {}, box.center());
    Flush();
}

void TestFlows::sessionOpenPastMidnight_data() {
    QTest::addColumn<QDateTime>("logIn"); // the machine's clock at the log-in
    QTest::addColumn<QDate>("chosen");    // the log-in's date
    // Receipt number and postal code of one sale, separated by a space; the test splits them again
    // with section().
    QTest::addColumn<QString>("firstNumbers");
    QTest::addColumn<QString>("secondNumbers");

    QTest::newRow("today, past midnight") << QDateTime(QDate(2026, 12, 26), QTime(23, 57)) << QDate(2026, 12, 26)
                                          << "RC-6900001 PS69000001" << "RC-6900002 PS69000002";
    // The sale after midnight falls in 2570, so the prefix changes from 69 to 70. The running
    // number goes on to 2 and does not start again at 1.
    QTest::newRow("today, past the new year") << QDateTime(QDate(2026, 12, 31), QTime(23, 57))
                                              << QDate(2026, 12, 31) << "RC-6900001 PS69000001"
                                              << "RC-7000002 PS70000002";
    // The machine's clock is already in 2027 while the chosen date is still 31 December 2026. The
    // numbers have to follow the chosen date, so the first sale is numbered with 69.
    QTest::newRow("two days behind, past its new year") << QDateTime(QDate(2027, 1, 2), QTime(23, 57))
                                                        << QDate(2026, 12, 31) << "RC-6900001 PS69000001"
                                                        << "RC-7000002 PS70000002";
}

// A counter left open overnight: the log-in, a sale and its hand-on tick before midnight, a sale,
// its tick and the log-out after it. Every stamp is later than the one before, each sale lies on
// its own day in every list, and the sale after a new year takes the new year's numbers.
void TestFlows::sessionOpenPastMidnight() {
    QFETCH(QDateTime, logIn);
    QFETCH(QDate, chosen);
    QFETCH(QString, firstNumbers);
    QFETCH(QString, secondNumbers);
    const QDate day1 = chosen;
    // The second day follows the chosen date and not the machine's: in the third row it is 1
    // January, while the machine has reached 3 January.
    const QDate day2 = chosen.addDays(1);
    // Removes the date and time set by init(), so that the business date comes from the log-in
    // alone.
    Clock::Reset();
    Clock::SetFixedNow(logIn);

    auto* login = new frmLogin;
    // The window has no owner, so it deletes itself when it is closed.
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    QVERIFY(Activate(login));
    QTest::keyClicks(In<QLineEdit>(login, QStringLiteral("txtUserName")), QStringLiteral("admin"));
    QTest::keyClicks(In<QLineEdit>(login, QStringLiteral("txtPassword")), QStringLiteral("admin"));
    In<DatePicker>(login, QStringLiteral("dtpDateBegin"))->setDate(chosen);
    In<QPushButton>(login, QStringLiteral("cmdOK"))->click();
    Flush();
    QVERIFY(CurrentUserPK != 0);
    QCOMPARE(Clock::Today(), day1);

    // The machine's clock runs on from 23:57 past midnight.
    auto at = [&logIn](int h, int m) {
        Clock::SetFixedNow(QDateTime(logIn.date().addDays(h < 12 ? 1 : 0), QTime(h, m, 30)));
    };
    at(23, 58);
    QCOMPARE(SellLetter(), day1);
    at(23, 59);
    auto* closing = OpenList<frmJobDailyClose>(QStringLiteral("frmJobDailyClose"));
    QVERIFY(closing);
    // Section 1 is the part after the space, for example PS69000001.
    TickHandedOn(closing, firstNumbers.section(u' ', 1));
    at(0, 1);
    // The business date must move on with the machine's clock and keep its distance: from 31
    // December to 1 January while the machine goes from 2 to 3 January.
    QCOMPARE(Clock::Today(), day2);
    QCOMPARE(SellLetter(), day2);
    // The closing window opened before midnight keeps its day until it is opened again.
    QCOMPARE(closing->DateBegin()->date(), day1);
    FormRegistry::Unload(closing);
    Flush();
    at(0, 10);
    closing = OpenList<frmJobDailyClose>(QStringLiteral("frmJobDailyClose"));
    QVERIFY(closing);
    QCOMPARE(closing->DateBegin()->date(), day2);
    TickHandedOn(closing, secondNumbers.section(u' ', 1));
    at(0, 30);
    StampLogOut();
    QCOMPARE(Messages(), QStringList());

    // Each sale is joined with its letter in the order of selling, so row 0 is the sale before
    // midnight. The loop below reads these columns by position.
    const Recordset sales = MainConnection->Query(QStringLiteral(
        "SELECT p.PaymentID || ' ' || l.PostID, p.DatePayment, p.TimePayment, l.PayReady, l.PayDate, l.PayTime "
        "FROM tbl_SV_Payment p JOIN tbl_SV_PaymentPost l ON l.PaymentPK = p.PaymentPK ORDER BY p.PaymentPK"));
    QCOMPARE(sales.RecordCount(), 2);
    const QStringList numbers{firstNumbers, secondNumbers};
    const QList<QDate> days{day1, day2};
    const Recordset log = MainConnection->Query(QStringLiteral("SELECT * FROM tbl_SM_UserLog WHERE PK = ?"),
                                                {CurrentLogPK});
    // Times are stored to the minute, so a log-out made at 00:30:30 is read back as 00:30.
    auto moment = [](const QDate& d, const QString& hhmm) {
        return QDateTime(d, QTime::fromString(hhmm, QStringLiteral("HH:mm")));
    };
    // The log-in is recorded by the clock as it was before the chosen date took effect.
    const QDateTime loggedIn = moment(ThaiDate::ParseShortDate(log.Text(QStringLiteral("LogInDate"))),
                                      log.Text(QStringLiteral("LogInTime")));
    QCOMPARE(loggedIn, logIn);
    QList<QDateTime> stamps;
    // With a date behind the machine's clock, the log-in is stamped 2 January and the first sale
    // 31 December. That log-in cannot take part in the comparison of order and is left out.
    if (chosen == logIn.date())
        stamps << loggedIn;
    for (int i = 0; i < 2; ++i) {
        const QVariantList& r = sales.Rows().at(i);
        QCOMPARE(r.at(0).toString(), numbers.at(i));
        QCOMPARE(QDate::fromString(r.at(1).toString(), Qt::ISODate), days.at(i));
        QCOMPARE(r.at(3).toInt(), 1);
        // Sale first, then its tick. With the log-in and log-out the row runs 23:57, 23:58, 23:59,
        // 00:01, 00:10, 00:30.
        stamps << moment(days.at(i), r.at(2).toString())
               << moment(ThaiDate::ParseShortDate(r.at(4).toString()), r.at(5).toString());
    }
    stamps << moment(ThaiDate::ParseShortDate(log.Text(QStringLiteral("LogOutDate"))),
                     log.Text(QStringLiteral("LogOutTime")));
    QCOMPARE(stamps.first().date(), day1);
    QCOMPARE(stamps.last(), QDateTime(day2, QTime(0, 30)));
    // Equal stamps fail too. Had the date not moved on at midnight, 00:01 would come before 23:59
    // of the same day and be caught here.
    for (int i = 1; i < stamps.size(); ++i)
        QVERIFY2(stamps.at(i - 1) < stamps.at(i), qPrintable(stamps.at(i).toString(Qt::ISODate)));

    // Each sale on its own day: the records, the remittance list, the closing window, the
    // service report and the postal summary, each shown one day and then the other.
    struct Seen {
        QString form;
        int view;
        int numberPart; // 0: receipt number, 1: postal code, -1: the day's heading
    };
    for (const Seen& s : {Seen{QStringLiteral("frmPAYMain"), frmPAYMain::ID_VIEWS + 3, 1},
                          Seen{QStringLiteral("frmJobDailyMain"), frmJobDailyMain::ID_VIEWS + 1, 1},
                          Seen{QStringLiteral("frmJobDailyClose"), frmJobDailyClose::ID_VIEWS + 1, 1},
                          Seen{QStringLiteral("frmReportMain"), frmReportMain::ID_VIEW_FIRST, 0},
                          Seen{QStringLiteral("frmJobDailyPOST"), frmJobDailyPOST::ID_VIEW_POST, -1}}) {
        auto* w = OpenList<ListWindow>(s.form);
        QVERIFY2(w, qPrintable(s.form));
        for (int i = 0; i < 2; ++i) {
            const QByteArray what = (s.form + QStringLiteral(" day %1").arg(i + 1)).toUtf8();
            // Both ends of the range are set to the same day, so the list may show that day alone.
            w->DateBegin()->setDate(days.at(i));
            w->DateEnd()->setDate(days.at(i));
            w->Execute(s.view);
            Flush();
            if (s.numberPart < 0) {
                const QString headings = w->Grid()->GroupHeadingTexts().join(u'|');
                // The postal summary lists no single codes, so the day is recognised by its date
                // in the group headings. The other day's date must be absent.
                QVERIFY2(headings.contains(ThaiDate::FullShortDate(days.at(i))), what);
                QVERIFY2(!headings.contains(ThaiDate::FullShortDate(days.at(1 - i))), what);
                continue;
            }
            QVERIFY2(RowWith(w->Grid(), numbers.at(i).section(u' ', s.numberPart, s.numberPart)) > 0, what);
            // The other sale must not be listed, which shows that the dates really limit the list
            // and that neither sale lies on both days.
            QVERIFY2(RowWith(w->Grid(), numbers.at(1 - i).section(u' ', s.numberPart, s.numberPart)) == 0, what);
        }
    }
    QCOMPARE(Messages(), QStringList());
}

// Supplies main() with a QApplication, which the windows need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestFlows)
#include "tst_flows.moc"
