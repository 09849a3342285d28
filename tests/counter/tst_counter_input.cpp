// Pasted and mangled values in every money and quantity cell of the counter: a value below zero,
// with its separators out of place or beyond its range is never saved. Pasted into the open cell
// (the paste ways in turn), the cell refuses it and keeps what it held, or takes it for the pay to
// refuse; put in the cell by any other way, the pay refuses it with that line's message. The tender's cash
// box has its own table in the tender's test.
// Typed or pasted over a selection, a full capped cell or box (the counter's cells, the tender's
// cash, a detail dialog's field) takes the new text in place of the selected one, as any text box.

#include "CounterFixtures.h"
#include "CounterKeys.h"
#include "FixtureDb.h"
#include "KeyBurst.h"
#include "Pasting.h"
#include "WindowTest.h"

#include "admin/frmUserDetail.h"
#include "counter/RegisterCounterForms.h"
#include "counter/frmCheckBillPayment.h"
#include "counter/frmPaymentMain.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDate kToday(2026, 12, 26);

const QString kAmountDue = QStringLiteral("กรุณาป้อนยอดเงินที่ต้องชำระให้เรียบร้อยก่อนในรายการที่ 1");
const QString kTransferAmount = QStringLiteral("กรุณาป้อนยอดเงินที่ต้องการโอนให้เรียบร้อยก่อนในรายการที่ 1");
const QString kAmountMax = QStringLiteral("กรุณาป้อนยอดเงินไม่เกิน 99999.99 บาทในรายการที่ 1");
const QString kBankFee = QStringLiteral("กรุณาป้อนค่าบริการให้เรียบร้อยก่อนในรายการที่ 1");
const QString kGoodsQuantity = QStringLiteral("กรุณาป้อนจำนวนสินค้าให้เรียบร้อยก่อนในรายการที่ 1");

// The cells and the stored column of each.
struct CellCase {
    const char* name;
    int tab;
    int col;
    const char* column; // the stored column
    const char* table;
};
const CellCase kCells[] = {
    {"bill amount", TabBills, BillCol::PayPublic, "PayPublic", "tbl_SV_PaymentPublic"},
    {"bank amount", TabBanks, BankCol::PayBank, "PayBank", "tbl_SV_PaymentBank"},
    {"bank fee", TabBanks, BankCol::FeeCharge, "FeeCharge", "tbl_SV_PaymentBank"},
    {"goods quantity", TabGoods, GoodsCol::Quantity, "Quantity", "tbl_SV_Product"},
};

} // namespace

class TestCounterInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void badValueInCell_data();
    void badValueInCell();
    void typedOverSelection_data();
    void typedOverSelection();
    void fullCellRetypedInABurst_data();
    void fullCellRetypedInABurst();

private:
    void AddLine(int tab);
    SGGrid* GridOf(int tab);

    QTemporaryDir m_fixture; // one fixture database, copied for each case
    QString m_fixturePath;
    QTemporaryDir* m_dir = nullptr;
    QPointer<frmPaymentMain> m_w;
};

void TestCounterInput::initTestCase() {
    m_fixturePath = CreateFixtureDatabase(m_fixture.path());
    Connection conn;
    conn.Open(m_fixturePath);
    AddTestGoods(conn);
}

void TestCounterInput::init() {
    ResetSeams();
    RegisterCounterForms();
    FormRegistry::Register(QStringLiteral("frmPrintSlip"), [] { return new QDialog; });
    m_dir = new QTemporaryDir;
    MainConnection = std::make_unique<Connection>();
    const QString path = m_dir->filePath(QStringLiteral("Velmora.mdb"));
    QVERIFY(QFile::copy(m_fixturePath, path));
    MainConnection->Open(path);
    CurrentUserPK = 1;
    Clock::SetBusinessDate(kToday);
}

void TestCounterInput::cleanup() {
    ResetSeams();
    delete m_dir;
    m_dir = nullptr;
}

SGGrid* TestCounterInput::GridOf(int tab) {
    const char* names[] = {"SGGridPost", "SGGridPublic", "SGGridBank", "SGGridProduct"};
    return m_w->findChild<SGGrid*>(QLatin1String(names[tab]));
}

void TestCounterInput::AddLine(int tab) {
    SGGrid* g = GridOf(tab);
    if (tab == TabBills) {
        TriggerCommand(m_w, frmPaymentMain::ID_BILL);
        FlushKeys();
        QVERIFY(ChooseInList(g, QStringLiteral("การประปานครหลวง")));
        PressKey(Qt::Key_F2);
        TypeText(QStringLiteral("555"));
        PressKey(Qt::Key_Return);
        TypeText(QStringLiteral("นายทดสอบ"));
        PressKey(Qt::Key_Return);
        TypeText(QStringLiteral("100"));
        PressKey(Qt::Key_Return);
    } else if (tab == TabBanks) {
        TriggerCommand(m_w, frmPaymentMain::ID_BANK);
        FlushKeys();
        QVERIFY(ChooseInList(g, QStringLiteral("ธนาคารกรุงไทย")));
        PressKey(Qt::Key_F2);
        QVERIFY(ChooseInList(g, QStringLiteral("ออมทรัพย์")));
        g->SetCurrentCell(BankCol::BankNumber, 1);
        PressKey(Qt::Key_F2);
        TypeText(QStringLiteral("9876"));
        PressKey(Qt::Key_Return);
        TypeText(QStringLiteral("นางสาวผู้รับ"));
        PressKey(Qt::Key_Return);
        TypeText(QStringLiteral("สีลม"));
        PressKey(Qt::Key_Return);
        TypeText(QStringLiteral("1500"));
        PressKey(Qt::Key_Return);
    } else {
        TriggerCommand(m_w, frmPaymentMain::ID_GOODS);
        FlushKeys();
        TypeText(QStringLiteral("G001"));
        PressKey(Qt::Key_Return);
        TypeText(QStringLiteral("2"));
        PressKey(Qt::Key_Return);
    }
}

void TestCounterInput::badValueInCell_data() {
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("way");              // of PasteWays() for a paste, -1: put in the cell by no key
    QTest::addColumn<QStringList>("messages"); // the pay's refusal: the one, or one of them
    const char* values[] = {"-50000", "-99", "12,34.5", "1,2,3", "2147483648", "99999999999999"};
    const QList<PasteWay> ways = PasteWays();
    int pastes = 0;
    for (int c = 0; c < int(std::size(kCells)); ++c) {
        const CellCase& cell = kCells[c];
        // A paste passes the cell's editor, which may cut it to the cell's length first.
        QStringList any;
        if (cell.tab == TabBills)
            any = {kAmountDue, kAmountMax};
        else if (cell.col == BankCol::PayBank)
            any = {kTransferAmount, kAmountMax};
        else
            any = {cell.tab == TabBanks ? kBankFee : kGoodsQuantity};
        for (const char* v : values) {
            const QString value = QLatin1String(v);
            // Put in the cell as it is: beyond the limit is refused as too much, what reads as no
            // amount as not entered.
            const QString exact =
                any.size() > 1 && value == QLatin1String("2147483648") ? any.last() : any.first();
            // The paste ways in turn, so each cell meets several of them.
            const int way = pastes++ % int(ways.size());
            QTest::addRow("%s %s pasted by %s", cell.name, v, qPrintable(PasteWayName(ways.at(way))))
                << c << value << way << any;
            QTest::addRow("%s %s set", cell.name, v) << c << value << -1 << QStringList{exact};
        }
    }
}

void TestCounterInput::badValueInCell() {
    QFETCH(int, cell);
    QFETCH(QString, value);
    QFETCH(int, way);
    const bool pasted = way >= 0;
    QFETCH(QStringList, messages);
    const CellCase& c = kCells[cell];
    AddNewMode = true;
    m_w = qobject_cast<frmPaymentMain*>(FormRegistry::ShowChild(QStringLiteral("frmPaymentMain")));
    QVERIFY(m_w);
    (void)QTest::qWaitForWindowActive(m_w);
    FlushKeys();
    AddLine(c.tab);
    QCOMPARE(MessageBox::Records().size(), 0);
    SGGrid* g = GridOf(c.tab);
    g->setFocus();
    g->SetCurrentCell(c.col, 1);
    if (pasted) {
        // Over the whole text of the open cell, as a clerk pastes a copied amount, then Enter.
        PressKey(Qt::Key_F2);
        auto* editor = g->findChild<QLineEdit*>(QStringLiteral("SGGridEditor"));
        QVERIFY(editor);
        editor->selectAll();
        PasteInto(editor, value, PasteWays().at(way));
        FlushKeys();
        PressKey(Qt::Key_Return);
    } else {
        // In the cell by no key at all: only the pay's line check stands in the way.
        g->SetCellValue(c.col, 1, value);
    }
    // What the line shows now is what a pay may store.
    const QString inCell = g->CellText(c.col, 1);
    bool tendered = false;
    const auto watch = WhenModal<frmCheckBillPayment>([&tendered](frmCheckBillPayment* d) {
        tendered = true;
        QTest::keyClick(d, Qt::Key_F9);
        if (d->isVisible()) // refused: the clerk gives up
            d->reject();
    });
    PressKey(Qt::Key_F8);
    FlushKeys();
    delete watch.data();
    const qint64 saved =
        MainConnection->Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_Payment")).toLongLong();
    QStringList shown;
    for (const auto& r : MessageBox::Records())
        shown << r.text;
    if (tendered) {
        // Only a paste the cell refused, or cut to what typing keeps, reaches the tender: the line
        // is paid with what it shows, a value in its range.
        QVERIFY(pasted);
        QCOMPARE(saved, qint64(1));
        const double stored =
            MainConnection
                ->Scalar(
                    QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(c.column), QLatin1String(c.table)))
                .toDouble();
        const double expected =
            c.tab == TabGoods ? double(QuantityOfCell(inCell)) : MoneyOfCell(inCell).ToDouble();
        QCOMPARE(stored, expected);
        QVERIFY2(stored > 0 && stored <= (c.tab == TabGoods ? 999 : 99999.99), qPrintable(inCell));
    } else {
        // The pay refuses the line before the tender, on its tab, and nothing is written.
        QVERIFY2(!shown.isEmpty() && messages.contains(shown.last()), qPrintable(shown.join(u'|')));
        QCOMPARE(saved, qint64(0));
        QCOMPARE(m_w->findChild<QTabWidget*>(QStringLiteral("tabData"))->currentIndex(), c.tab);
    }
    if (m_w)
        FormRegistry::Unload(m_w);
}

namespace {

// A capped box or cell of each kind, filled to its cap: its text, the selection a row works on,
// what is typed or pasted over it and what the box then holds.
enum class Kind { Cell, TenderCash, DetailField };
struct FullBox {
    const char* name;
    Kind kind;
    int tab; // of a counter cell
    int col;
    QString full;
};

QList<FullBox> FullBoxes() {
    return {
        {"bill amount cell", Kind::Cell, TabBills, BillCol::PayPublic, QStringLiteral("100000.00")},
        {"bill number cell", Kind::Cell, TabBills, BillCol::PublicNumber, QString(50, u'4')},
        // Capped by the counter's own key rule below the editor's limit of 100.
        {"bill account name cell", Kind::Cell, TabBills, BillCol::PublicOwner,
         QStringLiteral("นายสมชาย ").repeated(10)},
        {"bank fee cell", Kind::Cell, TabBanks, BankCol::FeeCharge, QStringLiteral("150")},
        {"goods quantity cell", Kind::Cell, TabGoods, GoodsCol::Quantity, QStringLiteral("999")},
        {"tender cash box", Kind::TenderCash, 0, 0, QStringLiteral("123456789")},
        // Log-in names: capped at 30, small letters typed as capitals.
        {"detail dialog name box", Kind::DetailField, 0, 0, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234")},
    };
}

// Types text into box, each character a key press as the window system gives it.
void TypeInto(QWidget* box, const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(box, ch.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
    }
}

} // namespace

void TestCounterInput::typedOverSelection_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("start"); // the selection, -1 for the whole text
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("paste");
    const QList<FullBox> boxes = FullBoxes();
    for (int b = 0; b < boxes.size(); ++b) {
        const FullBox& fb = boxes.at(b);
        const bool digits = fb.kind != Kind::DetailField && fb.col != BillCol::PublicOwner;
        const QString one = digits ? QStringLiteral("5") : fb.kind == Kind::DetailField ? QStringLiteral("q")
                                                                                        : QStringLiteral("ก");
        const QString some = digits ? QStringLiteral("27") : QStringLiteral("ab");
        QTest::addRow("%s: typed over all", fb.name) << b << -1 << 0 << one << false;
        QTest::addRow("%s: typed over part", fb.name) << b << 1 << 2 << one << false;
        QTest::addRow("%s: pasted over all", fb.name) << b << -1 << 0 << some << true;
        QTest::addRow("%s: pasted over part", fb.name) << b << 1 << 2 << some << true;
    }
}

void TestCounterInput::typedOverSelection() {
    QFETCH(int, box);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, typed);
    QFETCH(bool, paste);
    const FullBox fb = FullBoxes().at(box);
    QPointer<QWidget> dialog;
    QLineEdit* editor = nullptr;
    if (fb.kind == Kind::DetailField) {
        AddNewMode = true;
        auto* d = new frmUserDetail;
        dialog = d;
        d->show();
        editor = d->findChild<QLineEdit*>(QStringLiteral("txtUserID"));
        QVERIFY(editor);
        editor->setFocus();
        TypeInto(editor, fb.full.toLower()); // typed to its cap
    } else {
        AddNewMode = true;
        m_w = qobject_cast<frmPaymentMain*>(FormRegistry::ShowChild(QStringLiteral("frmPaymentMain")));
        QVERIFY(m_w);
        (void)QTest::qWaitForWindowActive(m_w);
        FlushKeys();
        if (fb.kind == Kind::Cell) {
            AddLine(fb.tab);
            SGGrid* g = GridOf(fb.tab);
            g->SetCellValue(fb.col, 1, fb.full);
            g->setFocus();
            g->SetCurrentCell(fb.col, 1);
            // F2 opens the cell with its whole text selected.
            PressKey(Qt::Key_F2);
            editor = g->findChild<QLineEdit*>(QStringLiteral("SGGridEditor"));
            QVERIFY(editor);
            QCOMPARE(editor->selectedText(), fb.full);
        } else {
            auto* d = qobject_cast<QWidget*>(FormRegistry::Instance(QStringLiteral("frmCheckBillPayment")));
            dialog = d;
            d->show();
            editor = d->findChild<QLineEdit*>(QStringLiteral("txtTotalCash"));
            QVERIFY(editor);
            editor->setFocus();
            editor->selectAll();
            TypeInto(editor, fb.full);
        }
    }
    QCOMPARE(editor->text(), fb.full);
    if (start < 0)
        editor->selectAll();
    else
        editor->setSelection(start, length);
    const int from = start < 0 ? 0 : start;
    const int cut = start < 0 ? int(fb.full.size()) : length;
    if (paste)
        PasteInto(editor, typed, PasteWay::CtrlV);
    else
        TypeInto(editor, typed);
    const QString written = fb.kind == Kind::DetailField ? typed.toUpper() : typed;
    QCOMPARE(editor->text(), QString(fb.full).replace(from, cut, written));
    QCOMPARE(MessageBox::Records().size(), 0);
    delete dialog.data();
    if (m_w)
        FormRegistry::Unload(m_w);
}

void TestCounterInput::fullCellRetypedInABurst_data() {
    QTest::addColumn<int>("cell"); // of kCells
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // once Enter has recomputed the line
    QTest::newRow("bill amount") << 0 << "100000.00"
                                 << "5"
                                 << "5.00";
    QTest::newRow("bill amount, decimals") << 0 << "100000.00"
                                           << "1234.5"
                                           << "1234.50";
    QTest::newRow("bank amount") << 1 << "100000.00"
                                 << "250"
                                 << "250.00";
    QTest::newRow("bank fee") << 2 << "150"
                              << "20"
                              << "20";
    QTest::newRow("goods quantity") << 3 << "999"
                                    << "7"
                                    << "7";
}

void TestCounterInput::fullCellRetypedInABurst() {
    QFETCH(int, cell);
    QFETCH(QString, full);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    const CellCase& c = kCells[cell];
    AddNewMode = true;
    m_w = qobject_cast<frmPaymentMain*>(FormRegistry::ShowChild(QStringLiteral("frmPaymentMain")));
    QVERIFY(m_w);
    (void)QTest::qWaitForWindowActive(m_w);
    FlushKeys();
    AddLine(c.tab);
    SGGrid* g = GridOf(c.tab);
    // A clerk correcting a full cell: F2, the new value and Enter, typed ahead in one go.
    for (int run = 0; run < 5; ++run) {
        g->SetCellValue(c.col, 1, full);
        g->setFocus();
        g->SetCurrentCell(c.col, 1);
        QVERIFY(TypeBurst(QStringLiteral("{F2}") + typed + QStringLiteral("~")));
        QCOMPARE(g->CellText(c.col, 1), shown);
    }
    QCOMPARE(MessageBox::Records().size(), 0);
    FormRegistry::Unload(m_w);
}

QTEST_MAIN(TestCounterInput)
#include "tst_counter_input.moc"
