// The postal item dialog and the tender with the real counter window: items added and corrected
// through the dialog land in the counter's postal grid and total, and the tender's outcome
// decides the save.

#include "PostalRateFixture.h"
#include "RateFixtures.h"
#include "WindowTest.h"

#include "counter/RegisterCounterForms.h"
#include "counter/frmCheckBillPayment.h"
#include "counter/frmPaymentMain.h"
#include "counter/frmPaymentPost.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/CashDrawer.h"
#include "platform/system/Clock.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SendKeys.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

QWidget* Focus() {
    // Null when none of the application's widgets has the focus. The helpers below send their keys
    // to whatever this returns, so the window has to be active before they are used.
    return QApplication::focusWidget();
}

void Flush() {
    // A flushed key can queue further keys, so flushing is repeated while some are pending. The
    // limit of five rounds ends the loop even if each round queues another. Events are processed
    // once afterwards, also when no key was waiting.
    for (int i = 0; i < 5 && PendingSendKeys() > 0; ++i)
        FlushSendKeys();
    QApplication::processEvents();
}

void Key(Qt::Key key) {
    // The focus is looked up anew for each press, so a run of Key calls follows the focus from
    // widget to widget. Flushing before returning lets a focus move that was queued as keys finish
    // before the next press.
    QTest::keyClick(Focus(), key);
    Flush();
}

// Makes the dialog the active window before the script types into it.
bool Activate(QWidget* d) {
    QApplication::setActiveWindow(d);
    return QTest::qWaitForWindowActive(d);
}

// One item as the clerk enters it: code, Enter to the list, the service, the weight, F8.
void EnterItem(frmPaymentPost* d, const QString& code, int group, int special, const QString& weight) {
    auto* list = d->findChild<SGGrid*>(QStringLiteral("SGGridPost"));
    QTest::keyClicks(Focus(), code);
    Key(Qt::Key_Return);
    // A failed check returns from this helper alone; the script that called it carries on with its
    // next item.
    QCOMPARE(Focus(), list->View());
    // Rows count from 1, and columns 1 and 2 hold the two numbers that identify a service. The
    // loop does not stop at a match, so the last matching row wins, and with no match the current
    // row stays where the list had it.
    for (int r = 1; r <= list->RowCount(); ++r)
        if (list->CellText(1, r).toInt() == group && list->CellText(2, r).toInt() == special)
            list->SetCurrentCell(4, r);
    Key(Qt::Key_Return);
    QCOMPARE(Focus()->objectName(), QStringLiteral("txtTotalCome"));
    QTest::keyClicks(Focus(), weight);
    Key(Qt::Key_Return);
    Key(Qt::Key_F8);
}

// Texts of the recorded message boxes in order. Comparing this list with an empty one, rather than
// checking a count, makes a failure show which message came up.
QStringList Messages() {
    QStringList out;
    for (const auto& r : MessageBox::Records())
        out << r.text;
    return out;
}

} // namespace

class TestPostalCounter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void itemsCorrectionAndPay_data();
    void itemsCorrectionAndPay();

private:
    QTemporaryDir* m_dir = nullptr;
    QPointer<frmPaymentMain> m_w;
};

void TestPostalCounter::initTestCase() {
    RegisterCounterForms();
}

void TestPostalCounter::init() {
    ResetSeams();
    m_dir = new QTemporaryDir;
    // The rates go into the fixture's database before Release hands its connection to
    // MainConnection, so the counter finds them from its first query. The database path lies in a
    // fresh directory for each data row.
    RateFixture f(m_dir->path());
    AddPostalRates(f);
    MainConnection = f.Release();
    CurrentUserPK = 1;
    // A fixed business date keeps the outcome independent of the day the test is run.
    Clock::SetBusinessDate(QDate(2026, 12, 26));
}

void TestPostalCounter::cleanup() {
    ResetSeams();
    delete m_dir;
    m_dir = nullptr;
}

void TestPostalCounter::itemsCorrectionAndPay_data() {
    // Both keys must accept the same payment; they differ in the receipt, which is asked for with
    // F8 and not with F9.
    QTest::addColumn<int>("payKey");
    QTest::newRow("pay and print") << int(Qt::Key_F8);
    QTest::newRow("pay only") << int(Qt::Key_F9);
}

// One sale from entry to save: four items added, one corrected, then paid. Each dialog's script is
// handed to WhenModal before the action that opens the dialog, because the checks after that
// action rely on the dialog having run and closed.
void TestPostalCounter::itemsCorrectionAndPay() {
    QFETCH(int, payKey);
    QStringList drawer;
    CashDrawer::SetRecorder([&drawer](const QString& call) { drawer << call; });
    AddNewMode = true;
    m_w = qobject_cast<frmPaymentMain*>(FormRegistry::ShowChild(QStringLiteral("frmPaymentMain")));
    QVERIFY(m_w);
    QVERIFY(Activate(m_w));
    Flush();
    auto* grid = m_w->findChild<SGGrid*>(QStringLiteral("SGGridPost"));
    auto* total = m_w->findChild<QLineEdit*>(QStringLiteral("txtTotalAmount"));

    // A letter by weight, a registered letter, and an express item whose companion money order
    // is preset and committed with an automatic code.
    WhenModal<frmPaymentPost>([](frmPaymentPost* d) {
        // A failed check leaves the lambda early, and the modal dialog would then stay open and
        // hold up the test. The guard closes it on that path and is dismissed once the script has
        // ended the dialog itself.
        auto closeAnyway = qScopeGuard([d] { d->close(); });
        QVERIFY(Activate(d));
        EnterItem(d, QStringLiteral("L1"), 1, 1, QStringLiteral("20"));
        EnterItem(d, QStringLiteral("R1"), 1, 2, QStringLiteral("100"));
        EnterItem(d, QStringLiteral("X1"), 6, 26, QStringLiteral("500"));
        // After the third F8 the dialog already shows the companion item, so the script enters
        // neither code nor weight for it: it ticks the automatic code and commits, which gives the
        // fourth line.
        QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("txtPostName"))->text(), QStringLiteral("ธนาณัติ"));
        d->findChild<QWidget*>(QStringLiteral("chkAutoCode"))->setFocus();
        Key(Qt::Key_Space);
        Key(Qt::Key_F8);
        Key(Qt::Key_Escape);
        closeAnyway.dismiss();
    });
    TriggerCommand(m_w, frmPaymentMain::ID_POST);
    Flush();
    QCOMPARE(Messages(), QStringList());
    QCOMPARE(grid->RowCount(), 4);
    QCOMPARE(grid->CellText(7, 1), QStringLiteral("5.00"));
    QCOMPARE(grid->CellText(7, 2), QStringLiteral("28.00"));
    QCOMPARE(grid->CellText(7, 3), QStringLiteral("45.00"));
    QCOMPARE(grid->CellText(7, 4), QStringLiteral("80.00"));
    QCOMPARE(grid->CellText(12, 4), QStringLiteral("อัตโนมัติ"));
    // The sum of the four lines: 5.00 + 28.00 + 45.00 + 80.00 = 158.00.
    QCOMPARE(total->text(), QStringLiteral("158.00"));

    // The registered letter was 20 grams: corrected, it is priced again and keeps its line.
    grid->SetCurrentCell(3, 2);
    WhenModal<frmPaymentPost>([](frmPaymentPost* d) {
        auto closeAnyway = qScopeGuard([d] { d->close(); });
        QVERIFY(Activate(d));
        // Opened from an existing line, the dialog must be correcting and not adding; otherwise F8
        // would append a fifth line instead of changing the second.
        QVERIFY(!d->ItemAddNewMode());
        auto* weight = d->findChild<QLineEdit*>(QStringLiteral("txtTotalCome"));
        QCOMPARE(weight->text(), QStringLiteral("100"));
        weight->setFocus();
        weight->selectAll();
        QTest::keyClicks(weight, QStringLiteral("20"));
        Key(Qt::Key_Return);
        Key(Qt::Key_F8);
        Key(Qt::Key_Escape);
        closeAnyway.dismiss();
    });
    // A double-click on the line opens it in the dialog.
    const QPoint cell = grid->CellRect(3, 2).center();
    QTest::mouseClick(grid->Viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->Viewport(), Qt::LeftButton, {}, cell);
    Flush();
    QCOMPARE(Messages(), QStringList());
    QCOMPARE(grid->RowCount(), 4);
    QCOMPARE(grid->CellText(4, 2), QStringLiteral("20.00"));
    QCOMPARE(grid->CellText(7, 2), QStringLiteral("26.00"));
    QCOMPARE(grid->CellText(12, 2), QStringLiteral("R1"));
    QCOMPARE(total->text(), QStringLiteral("156.00"));

    // The tender takes the counter's total; a pay refused while money is owed opens no drawer.
    QString shownTotal;
    WhenModal<frmCheckBillPayment>([&shownTotal, payKey](frmCheckBillPayment* d) {
        auto closeAnyway = qScopeGuard([d] { d->close(); });
        QVERIFY(Activate(d));
        shownTotal = d->findChild<QLineEdit*>(QStringLiteral("txtGrandTotal"))->text();
        auto* cash = d->findChild<QLineEdit*>(QStringLiteral("txtTotalCash"));
        cash->selectAll();
        QTest::keyClicks(cash, QStringLiteral("100"));
        Key(Qt::Key(payKey));
        // 100 against 156.00 leaves 56.00 owed, so this press yields one message and the dialog
        // stays open for the second try. With 200 the change is 200 - 156 = 44.00.
        QCOMPARE(MessageBox::Records().size(), 1);
        cash->selectAll();
        QTest::keyClicks(cash, QStringLiteral("200"));
        QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("txtMoneyBack"))->text(), QStringLiteral("44.00"));
        Key(Qt::Key(payKey));
        closeAnyway.dismiss();
    });
    QVERIFY(Activate(m_w));
    QTest::keyClick(m_w, Qt::Key_F8);
    Flush();
    QCOMPARE(shownTotal, QStringLiteral("156.00"));
    // Exactly one opening sequence: had the refused press reached the drawer as well, its calls
    // would stand here too.
    QCOMPARE(drawer, (QStringList{QStringLiteral("OpenUSBcr"), QStringLiteral("DrawerOpen"),
                                  QStringLiteral("DrawerOpen"), QStringLiteral("DrawerOpen")}));
    QVERIFY(PaymentAccepted);
    QCOMPARE(PrintReceiptAfterSave, payKey == Qt::Key_F8);
    QCOMPARE(CashTendered, Currency::FromInt(200));
    const Recordset saved = MainConnection->Query(QStringLiteral(
        "SELECT ItemNo, GroupFK, SpecialFK, TotalAmount, PostID FROM tbl_SV_PaymentPost ORDER BY ItemNo"));
    QCOMPARE(saved.RecordCount(), 4);
    // Rows and fields count from 0 here, unlike in the grid: row 1 is the second item, field 3 its
    // TotalAmount and field 4 its PostID. The saved values must be the corrected ones.
    QCOMPARE(saved.Rows()[1][3].toDouble(), 26.0);
    QCOMPARE(saved.Rows()[1][4].toString(), QStringLiteral("R1"));
    // The grid shows a word in place of the automatic code; a different value has to be stored for
    // the fourth item.
    QVERIFY(saved.Rows()[3][4].toString() != QStringLiteral("อัตโนมัติ"));
}

QTEST_MAIN(TestPostalCounter)
#include "tst_postal_counter.moc"
