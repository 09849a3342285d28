/*
 * Drives the tender dialog with simulated keys, clicks and pastes and checks its amounts, its
 * refusals and what it leaves behind for the counter. Open puts a total into a small counter
 * widget, then shows and activates the dialog, which starts from that total. The tests read the
 * outcome from the dialog's boxes, the recorded messages, the recorded drawer calls and shared
 * globals such as PaymentAccepted, CashTendered and PrintReceiptAfterSave. Because those outlive a
 * dialog, init resets the shared state before each test and cleanup deletes the dialog before
 * resetting it again. The arithmetic test needs no window and calls the calculation functions
 * directly.
 */
#include "KeyBurst.h"
#include "Pasting.h"
#include "WindowTest.h"

#include "counter/RegisterCounterForms.h"
#include "counter/TenderCalc.h"
#include "counter/frmCheckBillPayment.h"
#include "platform/system/CashDrawer.h"
#include "platform/system/RegistryStore.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SendKeys.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The counter as the tender sees it: a loaded "frmPaymentMain" with its total box.
QWidget* MakeCounter() {
    auto* w = new QWidget;
    auto* total = new QLineEdit(w);
    // The total is looked up by this object name, so it has to match exactly. The box is a child
    // of the widget and is destroyed with it.
    total->setObjectName(QStringLiteral("txtTotalAmount"));
    return w;
}

} // namespace

// Qt Test uses one object for all the tests and data rows, so the members keep their values
// between them unless init and cleanup renew them.
class TestTender : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void arithmetic_data();
    void arithmetic();
    void opensOnCounterTotal_data();
    void opensOnCounterTotal();
    void cashBoxTakesPlainDigits();
    void typingCashRecomputes();
    void pastedCash_data();
    void pastedCash();
    void refusedWhileOutstanding();
    void refusedBelowZero();
    void acceptedTenderOpensDrawer_data();
    void acceptedTenderOpensDrawer();
    void everyOtherWayOutCancels_data();
    void everyOtherWayOutCancels();
    void keysDuringDrawerOpenAreIgnored();
    void f1ShowsHelpOnly();
    void boxKeysMoveFocus();
    void cashTypedAhead_data();
    void cashTypedAhead();
    void headerMovesWindow();

private:
    frmCheckBillPayment* Open(const QString& counterTotal);
    // Finds a part of the current dialog by object name and type, and gives null when either does
    // not match. It goes through m_dlg, so Open must have run and the dialog must still exist.
    template <class T> T* Child(const char* name) { return m_dlg->findChild<T*>(QString::fromLatin1(name)); }
    QLineEdit* Box(const char* name) { return Child<QLineEdit>(name); }

    // Turns null by itself when the dialog is destroyed, so cleanup can delete it whether or not
    // the test has already done so; deleting null does nothing.
    QPointer<frmCheckBillPayment> m_dlg;
    // Drawer calls in the order made, filled by the recorder that init installs. An empty list is
    // how the tests show that no drawer was opened.
    QStringList m_drawer;
    QTemporaryDir* m_dir = nullptr;
};

void TestTender::initTestCase() {
    RegisterCounterForms();
    // Registered after the real forms, under the name that Open asks for, so the tender can be
    // tested without the full counter window.
    FormRegistry::Register(QStringLiteral("frmPaymentMain"), MakeCounter);
}

void TestTender::init() {
    ResetSeams();
    m_drawer.clear();
    CashDrawer::SetRecorder([this](const QString& call) { m_drawer << call; });
    // The drawer is the device the settings store names, as in the shop.
    CashDrawer::ResetDevicePath();
    m_dir = new QTemporaryDir;
}

void TestTender::cleanup() {
    // The dialog goes first, while the recorder and the directory it may still use are in place.
    delete m_dlg.data();
    ResetSeams();
    delete m_dir;
    m_dir = nullptr;
}

// The total is written before the dialog is created, because the dialog reads it when it opens and
// fills in the cash from it. A total set later would not be seen by the checks on the opening
// state.
frmCheckBillPayment* TestTender::Open(const QString& counterTotal) {
    QWidget* counter = FormRegistry::Instance(QStringLiteral("frmPaymentMain"));
    counter->findChild<QLineEdit*>(QStringLiteral("txtTotalAmount"))->setText(counterTotal);
    m_dlg = qobject_cast<frmCheckBillPayment*>(FormRegistry::Instance(QStringLiteral("frmCheckBillPayment")));
    m_dlg->show();
    QApplication::setActiveWindow(m_dlg);
    if (!QTest::qWaitForWindowActive(m_dlg))
        qWarning("the tender did not become the active window");
    return m_dlg;
}

void TestTender::arithmetic_data() {
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("cash");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("outstanding");
    // QFETCH needs the very type of the column, hence the explicit qint64 in each row. The
    // pre-fill is a whole amount, while the other sums are compared as formatted text.
    QTest::addColumn<qint64>("prefill");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("exact") << "1,234.00"
                           << "1234"
                           << "0"
                           << "0.00"
                           << "0.00" << qint64(1234) << true;
    // The pre-fill rounds to the nearest whole amount, so 1,234.25 offers 1234 and leaves 0.25
    // owed. An untouched pre-fill can thus be refused, and the clerk has to type one more.
    QTest::newRow("quarter short") << "1,234.25"
                                   << "1234"
                                   << "0"
                                   << "0.00"
                                   << "0.25" << qint64(1234) << false;
    QTest::newRow("quarter over") << "1,234.25"
                                  << "1235"
                                  << "0"
                                  << "0.75"
                                  << "0.00" << qint64(1234) << true;
    QTest::newRow("half rounds up") << "1,234.50"
                                    << "1235"
                                    << "0"
                                    << "0.50"
                                    << "0.00" << qint64(1235) << true;
    // The pre-fill follows from the total alone: 99.99 offers 100 although the cash in this row is
    // 0, and the whole 99.99 stays owed.
    QTest::newRow("no cash") << "99.99"
                             << "0"
                             << "0"
                             << "0.00"
                             << "99.99" << qint64(100) << false;
    // Discount and cash are both set against the total: 95 + 10 = 105 against 100.00 gives 5.00
    // change.
    QTest::newRow("discount counts") << "100.00"
                                     << "95"
                                     << "10"
                                     << "5.00"
                                     << "0.00" << qint64(100) << true;
    // A total of exactly zero is accepted without cash; the two rows that follow show that refusal
    // begins right below it.
    QTest::newRow("nothing to pay") << "0.00"
                                    << "0"
                                    << "0"
                                    << "0.00"
                                    << "0.00" << qint64(0) << true;
    // A negative total (a line pasted below zero) owes nothing, and is still never paid.
    QTest::newRow("negative total") << "-3,465.00"
                                    << "0"
                                    << "0"
                                    << "3,465.00"
                                    << "0.00" << qint64(0) << false;
    QTest::newRow("a satang below zero") << "-0.01"
                                         << "0"
                                         << "0"
                                         << "0.01"
                                         << "0.00" << qint64(0) << false;
    // The fraction .49 is just under the half, so even at this size the pre-fill must round down
    // to 9999999 and leave 0.49 owed.
    QTest::newRow("large") << "9,999,999.49"
                           << "9999999"
                           << "0"
                           << "0.00"
                           << "0.49" << qint64(9999999) << false;
}

void TestTender::arithmetic() {
    QFETCH(QString, total);
    QFETCH(QString, cash);
    QFETCH(QString, discount);
    QFETCH(QString, change);
    QFETCH(QString, outstanding);
    QFETCH(qint64, prefill);
    QFETCH(bool, accepted);
    const Currency t = Currency::ParseOrZero(total);
    const TenderAmounts a = CalPayment(t, Currency::ParseOrZero(cash), Currency::ParseOrZero(discount));
    QCOMPARE(a.change.Format(), change);
    QCOMPARE(a.outstanding.Format(), outstanding);
    // The verdict takes the total as well as the amount owed, since a negative total owes 0.00
    // just like a fully paid one. The outstanding amount alone could not tell the two apart.
    QCOMPARE(TenderCanBeAccepted(t, a.outstanding) == TenderVerdict::Accepted, accepted);
    QCOMPARE(PrefillCash(t), prefill);
}

// The change and outstanding columns follow from the pre-filled cash, before anything is typed:
// 1,234.50 offers 1235 and so shows 0.50 change at once.
void TestTender::opensOnCounterTotal_data() {
    QTest::addColumn<QString>("counterTotal");
    QTest::addColumn<QString>("grandTotal");
    QTest::addColumn<QString>("cash");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("outstanding");
    QTest::newRow("whole") << "1,234.00"
                           << "1,234.00"
                           << "1234"
                           << "0.00"
                           << "0.00";
    QTest::newRow("rounded down") << "1,234.25"
                                  << "1,234.25"
                                  << "1234"
                                  << "0.00"
                                  << "0.25";
    QTest::newRow("rounded up") << "1,234.50"
                                << "1,234.50"
                                << "1235"
                                << "0.50"
                                << "0.00";
    QTest::newRow("zero") << "0.00"
                          << "0.00"
                          << "0"
                          << "0.00"
                          << "0.00";
}

void TestTender::opensOnCounterTotal() {
    QFETCH(QString, counterTotal);
    QFETCH(QString, grandTotal);
    QFETCH(QString, cash);
    QFETCH(QString, change);
    QFETCH(QString, outstanding);
    PaymentAccepted = true; // left over from an earlier tender
    Open(counterTotal);
    // Opening alone must clear the flag. Otherwise a tender that is then cancelled would leave the
    // earlier acceptance standing.
    QVERIFY(!PaymentAccepted);
    QCOMPARE(Box("txtGrandTotal")->text(), grandTotal);
    QCOMPARE(Box("txtTotalCash")->text(), cash);
    QCOMPARE(Box("txtMoneyBack")->text(), change);
    QCOMPARE(Box("txtTotalRemain")->text(), outstanding);
    QCOMPARE(Box("txtDiscount")->text(), QStringLiteral("0"));
    QVERIFY(!Box("txtDiscount")->isEnabled());
    QVERIFY(Box("txtGrandTotal")->isReadOnly());
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("ชำระเงิน"));
    // Without a frame there is no title bar to drag, which is why the header label has to move the
    // window.
    QVERIFY(m_dlg->windowFlags() & Qt::FramelessWindowHint);
    // The cash box has the focus with its whole text selected, ready to be typed over.
    QCOMPARE(QApplication::focusWidget(), Box("txtTotalCash"));
    QCOMPARE(Box("txtTotalCash")->selectedText(), cash);
}

void TestTender::cashBoxTakesPlainDigits() {
    Open(QStringLiteral("500.00"));
    QLineEdit* cash = Box("txtTotalCash");
    // Typed over the selected 500. The letters, point, space and minus are dropped one by one and
    // the leading 0 disappears, which leaves 123.
    QTest::keyClicks(cash, QStringLiteral("0a1.2 -3x"));
    QCOMPARE(cash->text(), QStringLiteral("123"));
    QCOMPARE(cash->cursorPosition(), 3);
    // Emptied, it shows 0 and the whole total is owed.
    cash->selectAll();
    QTest::keyClick(cash, Qt::Key_Backspace);
    QCOMPARE(cash->text(), QStringLiteral("0"));
    QCOMPARE(Box("txtTotalRemain")->text(), QStringLiteral("500.00"));
    // Typing after the 0 drops the leading zero; the caret stays at the end.
    QTest::keyClicks(cash, QStringLiteral("007"));
    QCOMPARE(cash->text(), QStringLiteral("7"));
    QCOMPARE(cash->cursorPosition(), 1);
    QTest::keyClicks(cash, QStringLiteral("1234567890123"));
    // The box holds nine digits: the 7 already there and the first eight typed, 12345678. The
    // remaining digits are ignored and push nothing out.
    QCOMPARE(cash->text(), QStringLiteral("712345678"));
}

void TestTender::typingCashRecomputes() {
    Open(QStringLiteral("1,234.25"));
    QLineEdit* cash = Box("txtTotalCash");
    QCOMPARE(Box("txtTotalRemain")->text(), QStringLiteral("0.25"));
    QTest::keyClicks(cash, QStringLiteral("1235")); // types over the selected pre-fill
    QCOMPARE(cash->text(), QStringLiteral("1235"));
    // Change and outstanding must follow the typing without Enter or a focus change: 1235 -
    // 1234.25 = 0.75.
    QCOMPARE(Box("txtMoneyBack")->text(), QStringLiteral("0.75"));
    QCOMPARE(Box("txtTotalRemain")->text(), QStringLiteral("0.00"));
    QTest::keyClick(cash, Qt::Key_F8);
    QVERIFY(PaymentAccepted);
    QCOMPARE(CashTendered, Currency::FromInt(1235));
}

void TestTender::pastedCash_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("cash"); // the box afterwards, over a pre-fill of 500
    // A paste is taken whole or not at all. Filtering out the minus would turn -3465 into a
    // payment of 3465, so text with a sign, separator, point or letter leaves the 500 as it was.
    QTest::newRow("negative") << "-3465"
                              << "500";
    QTest::newRow("separated") << "3,465"
                               << "500";
    QTest::newRow("decimals") << "3465.50"
                              << "500";
    QTest::newRow("letters") << "34x65"
                             << "500";
    QTest::newRow("line break inside") << "34\n65"
                                       << "500";
    // A line break at the end is dropped and the digits are accepted, whereas a break between
    // digits refuses the paste.
    QTest::newRow("trailing line break") << "3465\r\n"
                                         << "3465";
    QTest::newRow("digits") << "3465"
                            << "3465";
    QTest::newRow("nine digits, the box's most") << "123456789"
                                                 << "123456789";
}

void TestTender::pastedCash() {
    QFETCH(QString, pasted);
    QFETCH(QString, cash);
    Open(QStringLiteral("500.00"));
    QLineEdit* box = Box("txtTotalCash");
    // Over the selected pre-fill, every way a clerk pastes. A drop goes in where it is dropped,
    // beside the selection, as typing there would, and only when it fits beside it.
    for (PasteWay way : PasteWays()) {
        // Each way of pasting starts again from a selected 500, so the result of the previous way
        // cannot carry over.
        box->setText(QStringLiteral("500"));
        box->setFocus();
        box->selectAll();
        PasteInto(box, pasted, way);
        const QString got = box->text();
        const QString where = PasteWayName(way) + QStringLiteral(": ") + got;
        // A drop adds to the 500 instead of replacing it. 3465 fits, as 3 + 4 = 7 digits, and
        // where it lands decides their order, so length and digits are checked rather than the
        // exact text. 123456789 would need 12 places and must leave 500 unchanged.
        if (way == PasteWay::Drop && cash != QLatin1String("500") && 3 + cash.size() <= box->maxLength())
            QVERIFY2(got.size() == 3 + cash.size() &&
                         !got.contains(QRegularExpression(QStringLiteral("[^0-9]"))),
                     qPrintable(where));
        else if (way == PasteWay::Drop)
            QVERIFY2(got == QLatin1String("500"), qPrintable(where));
        else
            QVERIFY2(got == cash, qPrintable(where));
    }
    // The loop may have ended with joined digits in the box, so the amounts are checked after one
    // more plain paste over 500. A refused paste leaves 500 - 500 = 0 owed, and a larger sum is
    // held at 0 by qMax.
    box->setText(QStringLiteral("500"));
    box->selectAll();
    PasteInto(box, pasted, PasteWay::CtrlV);
    QCOMPARE(Box("txtTotalRemain")->text(), Currency::FromInt(qMax(0, 500 - cash.toInt())).Format());
}

void TestTender::refusedWhileOutstanding() {
    Open(QStringLiteral("1,234.25"));
    // With the focus elsewhere, the later focus check proves that the refusal itself brings the
    // clerk back to the cash box. The pre-filled 1234 leaves 0.25 owed, so nothing has to be typed
    // to be refused.
    QTest::keyClick(Child<QPushButton>("cmdSaveOnly"), Qt::Key_Tab); // focus away from the cash box
    QTest::keyClick(m_dlg, Qt::Key_F8);
    QCOMPARE(MessageBox::Records().size(), 1);
    const MessageBox::Record r = MessageBox::Records().first();
    QCOMPARE(r.text, QStringLiteral("ไม่สามารถบันทึกรายการได้ เนื่องจากยังมียอดค้างชำระอยู่."));
    QCOMPARE(r.title, QStringLiteral("รายงานความผิดพลาด"));
    QCOMPARE(r.icon, MsgIcon::Information);
    QVERIFY(m_drawer.isEmpty());
    QVERIFY(!PaymentAccepted);
    QVERIFY(m_dlg && m_dlg->isVisible());
    QCOMPARE(QApplication::focusWidget(), Box("txtTotalCash"));
    // The button has to meet the same refusal as the key, with a second message and still no
    // drawer call.
    QTest::mouseClick(Child<QPushButton>("cmdSaveOnly"), Qt::LeftButton);
    QCOMPARE(MessageBox::Records().size(), 2);
    QVERIFY(m_drawer.isEmpty());
}

void TestTender::refusedBelowZero() {
    // A line pasted below zero makes a negative total: nothing is owed, yet no sale pays out.
    Open(QStringLiteral("-3,465.00"));
    QCOMPARE(Box("txtTotalCash")->text(), QStringLiteral("0"));
    QCOMPARE(Box("txtTotalRemain")->text(), QStringLiteral("0.00"));
    for (int key : {int(Qt::Key_F8), int(Qt::Key_F9)})
        QTest::keyClick(Box("txtTotalCash"), Qt::Key(key));
    // One message for each key. Its text differs from the one for money still owed, since here the
    // outstanding box shows 0.00 and that reason would mislead the clerk.
    QCOMPARE(MessageBox::Records().size(), 2);
    QCOMPARE(MessageBox::Records().first().text,
             QStringLiteral("ไม่สามารถบันทึกรายการได้ เนื่องจากยอดรวมเป็นเงินติดลบ."));
    QVERIFY(m_drawer.isEmpty());
    QVERIFY(!PaymentAccepted);
    QVERIFY(m_dlg && m_dlg->isVisible());
}

void TestTender::acceptedTenderOpensDrawer_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("print");
    // Says whether a drawer device is set up for the row. The payment must be accepted either way,
    // so a missing drawer cannot block a sale.
    QTest::addColumn<bool>("device");
    QTest::newRow("F8 with a drawer") << int(Qt::Key_F8) << true << true;
    QTest::newRow("F9 with a drawer") << int(Qt::Key_F9) << false << true;
    QTest::newRow("F8 without a drawer") << int(Qt::Key_F8) << true << false;
    QTest::newRow("Enter on cmdSaveOnly") << int(Qt::Key_Return) << false << true;
}

void TestTender::acceptedTenderOpensDrawer() {
    QFETCH(int, key);
    QFETCH(bool, print);
    QFETCH(bool, device);
    const QString devicePath = m_dir->filePath(QStringLiteral("drawer"));
    // An ordinary file serves as the device, so the bytes sent to it can be read back afterwards.
    // Its path goes into the settings store before the tender is opened.
    if (device) {
        QFile f(devicePath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        RegistryStore::Write(CashDrawer::StoreRoot(), CashDrawer::StoreKey(), CashDrawer::StoreName(),
                             devicePath);
    }
    Open(QStringLiteral("1,234.50"));
    // Preset to the opposite of the expected value, so the later check passes only if the
    // acceptance has set it.
    PrintReceiptAfterSave = !print;
    QSignalSpy finished(m_dlg.data(), &QDialog::finished);
    if (key == Qt::Key_Return) {
        auto* button = Child<QPushButton>("cmdSaveOnly");
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
    } else {
        QTest::keyClick(Box("txtTotalCash"), Qt::Key(key));
    }
    // The sequence of calls is the same with and without a device; what reaches the device is
    // checked separately below.
    QCOMPARE(m_drawer, (QStringList{QStringLiteral("OpenUSBcr"), QStringLiteral("DrawerOpen"),
                                    QStringLiteral("DrawerOpen"), QStringLiteral("DrawerOpen")}));
    // The dialog must finish exactly once: a second signal would mean that the payment had been
    // completed twice.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    QVERIFY(PaymentAccepted);
    QCOMPARE(PrintReceiptAfterSave, print);
    // Nothing was typed, so the cash is the pre-fill: 1,234.50 rounds up to 1235.
    QCOMPARE(CashTendered, Currency::FromInt(1235));
    QCOMPARE(DiscountTendered, Currency());
    QCOMPARE(AmountOutstanding, Currency());
    QVERIFY(MessageBox::Records().isEmpty());
    if (device) {
        QFile f(devicePath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // One set of kick bytes for each of the three DrawerOpen calls; OpenUSBcr writes none of
        // its own to the file.
        QCOMPARE(f.readAll(), CashDrawer::KickBytes().repeated(3));
    }
}

void TestTender::everyOtherWayOutCancels_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Esc") << "esc";
    QTest::newRow("cmdExit") << "exit";
    QTest::newRow("window system") << "close";
}

void TestTender::everyOtherWayOutCancels() {
    QFETCH(QString, way);
    const QString devicePath = m_dir->filePath(QStringLiteral("drawer"));
    {
        QFile f(devicePath);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    RegistryStore::Write(CashDrawer::StoreRoot(), CashDrawer::StoreKey(), CashDrawer::StoreName(),
                         devicePath);
    CashTendered = Currency::FromInt(7);
    PrintReceiptAfterSave = true;
    Open(QStringLiteral("100.00"));
    // 500 more than covers the 100.00, so the tender could have been paid and it is the way out
    // alone that makes it a cancel.
    QTest::keyClicks(Box("txtTotalCash"), QStringLiteral("500"));
    QSignalSpy finished(m_dlg.data(), &QDialog::finished);
    if (way == QLatin1String("esc"))
        QTest::keyClick(Box("txtTotalCash"), Qt::Key_Escape);
    else if (way == QLatin1String("exit"))
        QTest::mouseClick(Child<QPushButton>("cmdExit"), Qt::LeftButton);
    else
        m_dlg->close();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QVERIFY(!PaymentAccepted);
    QVERIFY(m_drawer.isEmpty());
    QCOMPARE(QFile(devicePath).size(), 0);
    // The other tender values keep what they held.
    QCOMPARE(CashTendered, Currency::FromInt(7));
    QVERIFY(PrintReceiptAfterSave);
}

void TestTender::keysDuringDrawerOpenAreIgnored() {
    Open(QStringLiteral("20.00"));
    QSignalSpy finished(m_dlg.data(), &QDialog::finished);
    QPointer<frmCheckBillPayment> dlg = m_dlg;
    // While the drawer opens, waiting keys and a close by the window system come through.
    CashDrawer::SetRecorder([this, dlg](const QString& call) {
        m_drawer << call;
        if (call != QLatin1String("OpenUSBcr"))
            return;
        // A zero timer fires when the event loop next runs, so the input arrives as waiting events
        // rather than from inside the recorder call.
        QTimer::singleShot(0, [dlg] {
            if (!dlg)
                return;
            QTest::keyClick(dlg, Qt::Key_F9);
            QTest::keyClick(dlg, Qt::Key_F8);
            QTest::keyClick(dlg, Qt::Key_Escape);
            dlg->close();
        });
    });
    QTest::keyClick(Box("txtTotalCash"), Qt::Key_F8);
    // A second payment started by F9 or F8 would append its calls to this list.
    QCOMPARE(m_drawer, (QStringList{QStringLiteral("OpenUSBcr"), QStringLiteral("DrawerOpen"),
                                    QStringLiteral("DrawerOpen"), QStringLiteral("DrawerOpen")}));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    QVERIFY(PaymentAccepted);
    // F8 began the payment, so the receipt stays wanted; the F9 that came in during the opening
    // would have turned this off.
    QVERIFY(PrintReceiptAfterSave);
}

void TestTender::f1ShowsHelpOnly() {
    Open(QStringLiteral("10.00"));
    // Tried from a text box and from a button, so the key is shown to work for the dialog as a
    // whole. On cmdExit it must not press the button, and in the cash box it must leave the 10
    // alone.
    for (QWidget* w :
         {static_cast<QWidget*>(Box("txtTotalCash")), static_cast<QWidget*>(Child<QPushButton>("cmdExit"))}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F1);
    }
    QCOMPARE(MessageBox::Records().size(), 2);
    for (const MessageBox::Record& r : MessageBox::Records()) {
        QCOMPARE(r.text, QStringLiteral("No help now."));
        QCOMPARE(r.title, AppTitle());
        QCOMPARE(r.buttons, MsgButtons::Ok);
    }
    QVERIFY(m_dlg->isVisible());
    QVERIFY(m_drawer.isEmpty());
    QCOMPARE(Box("txtTotalCash")->text(), QStringLiteral("10"));
}

void TestTender::boxKeysMoveFocus() {
    Open(QStringLiteral("10.00"));
    QLineEdit* cash = Box("txtTotalCash");
    auto* save = Child<QPushButton>("cmdSave");
    // Focuses the widget, sends one key and reports where the focus went. The queue is flushed
    // before looking, since a move made through queued keys would not have happened yet.
    auto focusAfter = [](QWidget* w, Qt::Key key) {
        w->setFocus();
        QTest::keyClick(w, key);
        FlushSendKeys();
        return QApplication::focusWidget();
    };
    // Enter and Down go on to cmdSave (Enter is not typed), Up goes back round to cmdSaveOnly.
    QCOMPARE(focusAfter(cash, Qt::Key_Return), save);
    // Enter in the cash box moves on and does not pay, although the pre-filled 10 covers the
    // total.
    QVERIFY(!PaymentAccepted);
    QCOMPARE(focusAfter(cash, Qt::Key_Down), save);
    QCOMPARE(focusAfter(cash, Qt::Key_Up), Child<QPushButton>("cmdSaveOnly"));
    // Left and Right move the caret in the cash box.
    cash->setFocus();
    // Position 2 is the end of "10", so Left must give 1 and Right 2 again, with the focus staying
    // in the box.
    cash->setCursorPosition(2);
    QTest::keyClick(cash, Qt::Key_Left);
    QCOMPARE(cash->cursorPosition(), 1);
    QTest::keyClick(cash, Qt::Key_Right);
    QCOMPARE(cash->cursorPosition(), 2);
    QCOMPARE(QApplication::focusWidget(), cash);
    // A locked box moves on with Enter, Down and Right and back with Up and Left; none types.
    QLineEdit* remain = Box("txtTotalRemain");
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left}) {
        QWidget* to = focusAfter(remain, key);
        // The exact target is left open: the focus has to leave the box and arrive at a widget
        // that Tab can reach as well.
        QVERIFY2(to && to != remain, qPrintable(QString::number(key)));
        QVERIFY(to->focusPolicy() & Qt::TabFocus);
    }
    QCOMPARE(remain->text(), QStringLiteral("0.00"));
    // Enter on cmdSave presses it.
    QCOMPARE(focusAfter(cash, Qt::Key_Return), save);
    QTest::keyClick(save, Qt::Key_Return);
    QVERIFY(PaymentAccepted);
    // cmdSave asks for a receipt, as F8 does; cmdSaveOnly does not, as the rows with Up and Enter
    // below show.
    QVERIFY(PrintReceiptAfterSave);
}

// The clerk types the cash and the Enters ahead of the dialog: the cash is what was typed and
// the button the Enters reached is the one pressed, run after run.
void TestTender::cashTypedAhead_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("print");
    QTest::newRow("Enter Enter") << "1000~~" << true;
    QTest::newRow("Down Enter") << "1000{DOWN}~" << true;
    // Up goes round to cmdSaveOnly, so the same cash is accepted without a receipt.
    QTest::newRow("Up Enter") << "1000{UP}~" << false;
    // Up leaves the cash box and Down comes back to it. The 1000 must then replace the 5 rather
    // than follow it, so returning to the box has to select its text.
    QTest::newRow("typed over, then F8") << "5{UP}{DOWN}1000{F8}" << true;
}

void TestTender::cashTypedAhead() {
    QFETCH(QString, keys);
    QFETCH(bool, print);
    // The burst is repeated because a key lost or sent to the wrong widget may show up in some
    // runs only. The flags are set back before each run, so one run's success cannot hide the next
    // one's failure.
    for (int run = 0; run < kBurstRuns; ++run) {
        PaymentAccepted = false;
        PrintReceiptAfterSave = !print;
        Open(QStringLiteral("850.00"));
        QVERIFY(TypeBurst(keys));
        QVERIFY2(PaymentAccepted, qPrintable(QStringLiteral("run %1").arg(run)));
        QCOMPARE(CashTendered, Currency::FromInt(1000));
        QCOMPARE(PrintReceiptAfterSave, print);
        QVERIFY(MessageBox::Records().isEmpty());
        // Destroyed inside the loop so that the next run opens on a new tender; the last run
        // leaves m_dlg null for cleanup.
        delete m_dlg.data();
    }
}

void TestTender::headerMovesWindow() {
    Open(QStringLiteral("10.00"));
    QWidget* header = Child<QWidget>("lblHeader");
    const QPoint start = m_dlg->pos();
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(10, 10));
    // The event is built by hand to carry a held left button while no button changes. The global
    // position is worked out before the window moves, while the header still lies where it was
    // pressed.
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 30), header->mapToGlobal(QPointF(50, 30)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(header, &move);
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(50, 30));
    // The window moves by the distance from the press, (50, 30) - (10, 10) = (40, 20), and the
    // release must add nothing to it.
    QCOMPARE(m_dlg->pos(), start + QPoint(40, 20));
}

// The test class with Q_OBJECT is declared in this .cpp, so its moc code has to be included here;
// without it the program does not link.
QTEST_MAIN(TestTender)
#include "tst_tender.moc"
