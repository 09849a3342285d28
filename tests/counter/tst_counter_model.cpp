// The counter against a model of it: seeded sequences of a clerk's actions on the real counter
// window with the real tender, driven by keys. The clerk adds every kind of line, types or pastes
// amounts, quantities and fees into cells (a paste the cell refuses changes nothing) and now and
// then leaves a cell open, edits and deletes lines, types the telephone and whole postal items
// (code, service, weight, F8) as bursts of keys typed ahead, the way the window system delivers
// them, presses F8 with the focus anywhere, cancels the tender or pays too little, pays, and corrects a
// saved transaction. The model knows what each line must cost. After every paid tender: the
// tender's amount, the total shown, the header's TotalAmount stored, the sum of the stored lines'
// totals and the model's total are one amount, and every typed amount, fee and quantity is stored
// as typed, and so are the postal weights and the telephone typed ahead. Cancelled or refused
// tenders write nothing; no action shows an unexpected message.
//
// A failing seed fails with the list of actions that reproduces it. A longer run by hand:
//   VELMORA_MODEL_SEED=7 VELMORA_MODEL_STEPS=5000 ./test_counter_model
// (VELMORA_MODEL_SEED replays one seed; VELMORA_MODEL_SEEDS=n runs seeds 1 to n.)

#include "CounterFixtures.h"
#include "CounterKeys.h"
#include "FixtureDb.h"
#include "KeyBurst.h"
#include "Pasting.h"
#include "StandIn.h"
#include "WindowTest.h"

#include "counter/RegisterCounterForms.h"
#include "counter/frmCheckBillPayment.h"
#include "counter/frmPaymentMain.h"
#include "counter/frmPaymentPost.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "rates/RateCore.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/PostalRows.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

#include <functional>

namespace {

const QDate kToday(2026, 12, 26);
const QString kNothingToSave = QStringLiteral("ยังไม่มีข้อมูลที่จะทำการบันทึกผล.");
const QString kOutstanding = QStringLiteral("ไม่สามารถบันทึกรายการได้ เนื่องจากยังมียอดค้างชำระอยู่.");

// What the postal item dialog is to write next (its fee), set by the action that opens it.
QString g_postFee;
// What the clerk does in the real postal item dialog once it shows; none: a stand-in dialog
// writes the line of g_postFee.
std::function<void(frmPaymentPost*)> g_postDialog;
// What the receipt was asked to print: the key and the number the counter showed at that moment.
struct Receipt {
    int paymentPK = 0;
    QString shownNumber;
};
QList<Receipt> g_receipts;
// What the clerk does in the next tender once it shows, set by the pay.
std::function<void(frmCheckBillPayment*)> g_tender;

// The counter is not painted: the model reads its boxes and the file, and painting the grids'
// Thai text would take most of the run.
void Unpainted(QWidget* counter) {
    counter->setUpdatesEnabled(false);
}

// The offscreen platform's notes on every window shown and list opened would bury a failure's
// list of actions.
QtMessageHandler g_nextHandler = nullptr;
void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.startsWith(QLatin1String("This plugin does not support")))
        g_nextHandler(type, context, text);
}

// A choice in a line's list with what it costs.
struct Choice {
    QString name;
    Currency fee; // a bill service's fee, a bank's rate in whole baht
};

// One line as the model expects it.
struct Line {
    int tab = TabPost;
    QString typed;  // bill and bank: the amount; goods: the quantity; postal: the weight
    QString fee;    // bill: the service's fee; bank: the fee in whole baht, the bank's or typed
    Currency price; // goods: the unit price; postal: the line's total

    Currency Amount() const { return Currency::ParseOrZero(typed); }
    Currency Fee() const { return Currency::ParseOrZero(fee); }
    Currency Total() const {
        switch (tab) {
        case TabPost:
            return price;
        case TabGoods:
            return price * typed.toLongLong();
        default:
            return Amount() + Fee();
        }
    }
};
using Lines = QList<Line>; // of one kind, in the grid's order

int ColumnOfTyped(int tab) {
    return tab == TabBills   ? int(BillCol::PayPublic)
           : tab == TabBanks ? int(BankCol::PayBank)
                             : int(GoodsCol::Quantity);
}

const char* GridName(int tab) {
    const char* names[] = {"SGGridPost", "SGGridPublic", "SGGridBank", "SGGridProduct"};
    return names[tab];
}

// Whole baht, halves up: the fee a bank line shows for its rate.
qint64 WholeBaht(Currency c) {
    return (c.Raw() + Currency::Scale / 2) / Currency::Scale;
}

class ModelRun {
public:
    ModelRun(quint32 seed, int steps) : m_seed(seed), m_steps(steps), m_rnd(seed) {}
    // Empty when every check held; else what failed, the seed and the actions up to it.
    QString Run();

private:
    void Step();
    void Fail(const QString& what);
    void Log(const QString& action) { m_log << QString::number(m_step) + QStringLiteral(". ") + action; }
    void ExpectNoMessages(const QString& after);

    void OpenNew();
    void OpenSaved();
    void LearnLists();
    void AddPost();
    void AddPostByKeys();
    void AddBill();
    void AddBank();
    void AddGoods();
    void Retype();
    void EditLine();
    void DeleteLine();
    void SwitchTab();
    void TypeTelephone();
    void Pay();
    void CheckSaved(qint64 pk, const QString& tenderTotal, const QString& shownTotal);

    frmPaymentMain* W() const {
        return qobject_cast<frmPaymentMain*>(FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
    }
    SGGrid* Grid(int tab) const { return W()->findChild<SGGrid*>(QLatin1String(GridName(tab))); }
    QTabWidget* Tabs() const { return W()->findChild<QTabWidget*>(QStringLiteral("tabData")); }
    Currency ModelTotal() const;
    int Pick(int n) { return int(m_rnd.bounded(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }
    QString Amount();
    QString OpenOrEnter(bool& open) {
        open = Chance(35);
        return open ? QStringLiteral("left open") : QStringLiteral("Enter");
    }
    void EnterUnless(bool open) {
        if (!open)
            PressKey(Qt::Key_Return);
    }
    // The desktop gives the counter back its activation after a dialog or a menu closes; the
    // offscreen platform does not.
    void GiveBackActiveWindow() {
        if (QWidget* w = W()) {
            w->activateWindow();
            (void)QTest::qWaitForWindowActive(w);
        }
    }
    // Makes tab current and puts the focus in its grid, as a click on the tab and on the grid.
    SGGrid* GoTo(int tab);

    quint32 m_seed;
    int m_steps;
    int m_step = 0; // the step running; a step that finds nothing to do logs nothing
    QRandomGenerator m_rnd;
    QStringList m_log;
    QString m_failure;
    Lines m_lines[4];
    QList<Choice> m_services, m_banks;
    QMap<qint64, QList<Lines>> m_saved; // the lines of each saved transaction, by its key
    // The telephone typed on the open counter, and the one each saved transaction holds, when
    // the clerk typed one.
    std::optional<QString> m_telephone;
    QMap<qint64, QString> m_savedTelephone;
};

QString ModelRun::Run() {
    for (m_step = 1; m_step <= m_steps && m_failure.isEmpty(); ++m_step)
        Step();
    if (W())
        FormRegistry::Unload(W());
    FlushKeys();
    return m_failure;
}

void ModelRun::Fail(const QString& what) {
    if (!m_failure.isEmpty())
        return;
    QStringList texts;
    for (const auto& r : MessageBox::Records())
        texts << r.text;
    const QString messages =
        texts.isEmpty() ? QString() : QStringLiteral(" (messages: %1)").arg(texts.join(u'|'));
    m_failure = QStringLiteral("seed %1, step %2: %3\nreproduce with VELMORA_MODEL_SEED=%1 "
                               "VELMORA_MODEL_STEPS=%2\n%4")
                    .arg(m_seed)
                    .arg(m_step)
                    .arg(what + messages, m_log.join(u'\n'));
}

void ModelRun::ExpectNoMessages(const QString& after) {
    QStringList texts;
    for (const auto& r : MessageBox::Records())
        texts << r.text;
    if (!texts.isEmpty())
        Fail(QStringLiteral("unexpected message after %1: %2").arg(after, texts.join(u'|')));
    MessageBox::ClearRecords();
}

Currency ModelRun::ModelTotal() const {
    Currency total;
    for (const Lines& lines : m_lines)
        for (const Line& l : lines)
            total += l.Total();
    return total;
}

QString ModelRun::Amount() {
    // Mostly everyday amounts, now and then the largest a cell takes; none, one or two decimals.
    const qint64 whole = Chance(10) ? 99999 : Chance(50) ? 1 + Pick(999) : 1 + Pick(99999);
    QString text = QString::number(whole);
    switch (Pick(4)) {
    case 1:
        text += QLatin1Char('.') + QString::number(Pick(10));
        break;
    case 2:
        text += QStringLiteral(".%1").arg(Pick(100), 2, 10, QLatin1Char('0'));
        break;
    default:
        break;
    }
    return text;
}

SGGrid* ModelRun::GoTo(int tab) {
    Tabs()->setCurrentIndex(tab);
    FlushKeys();
    SGGrid* g = Grid(tab);
    g->setFocus(Qt::MouseFocusReason);
    FlushKeys();
    return g;
}

void ModelRun::Step() {
    MessageBox::ClearRecords();
    if (!W()) {
        if (!m_saved.isEmpty() && Chance(30))
            OpenSaved();
        else
            OpenNew();
        return;
    }
    const int roll = Pick(100);
    if (roll < 8)
        AddPost();
    else if (roll < 22)
        AddBill();
    else if (roll < 34)
        AddBank();
    else if (roll < 48)
        AddGoods();
    else if (roll < 64)
        Retype();
    else if (roll < 71)
        EditLine();
    else if (roll < 77)
        DeleteLine();
    else if (roll < 80)
        SwitchTab();
    else if (roll < 84)
        TypeTelephone();
    else
        Pay();
}

void ModelRun::OpenNew() {
    Log(QStringLiteral("open a new counter"));
    for (Lines& l : m_lines)
        l.clear();
    m_telephone.reset();
    AddNewMode = true;
    QWidget* w = FormRegistry::ShowChild(QStringLiteral("frmPaymentMain"));
    if (!w)
        return Fail(QStringLiteral("the counter did not open"));
    Unpainted(w);
    FlushKeys();
    LearnLists();
    ExpectNoMessages(QStringLiteral("opening"));
}

void ModelRun::OpenSaved() {
    const auto keys = m_saved.keys();
    const qint64 pk = keys.at(Pick(int(keys.size())));
    Log(QStringLiteral("correct saved transaction %1 from the records window").arg(pk));
    const QList<Lines> saved = m_saved.value(pk);
    for (int t = 0; t < 4; ++t)
        m_lines[t] = saved.at(t);
    m_telephone.reset();
    if (m_savedTelephone.contains(pk))
        m_telephone = m_savedTelephone.value(pk);
    // The records window as the counter reads it: its list's current cell holds the key.
    QWidget* records = FormRegistry::Instance(QStringLiteral("frmPAYMain"));
    auto* list = records->findChild<SGGrid*>(QStringLiteral("SGGridService"));
    list->SetCellValue(1, 1, QString::number(pk));
    list->SetCurrentCell(1, 1);
    AddNewMode = false;
    QWidget* w = FormRegistry::ShowChild(QStringLiteral("frmPaymentMain"));
    if (!w)
        return Fail(QStringLiteral("the counter did not open"));
    Unpainted(w);
    FlushKeys();
    LearnLists();
    ExpectNoMessages(QStringLiteral("opening a saved transaction"));
    const QString shown = W()->findChild<QLineEdit*>(QStringLiteral("txtTotalAmount"))->text();
    if (shown != ModelTotal().Format())
        Fail(QStringLiteral("the loaded transaction shows %1, its lines make %2")
                 .arg(shown, ModelTotal().Format()));
}

void ModelRun::LearnLists() {
    if (!m_services.isEmpty())
        return;
    auto learn = [](SGGrid* g, int col, const char* where) {
        QList<Choice> out;
        for (const QString& name : g->DropDownItems(col)) {
            const Recordset rs = MainConnection->Query(
                QStringLiteral(
                    "SELECT ServiceRate FROM tbl_SV_ServiceDetail WHERE ServiceDetailName = ? AND %1")
                    .arg(QLatin1String(where)),
                {name});
            const auto rows = rs.Rows();
            if (rows.size() == 1)
                out.append({name, Currency::FromDouble(rows.first()[0].toDouble())});
        }
        return out;
    };
    m_services = learn(Grid(TabBills), BillCol::ServiceName, "ServiceFK <> 7");
    m_banks = learn(Grid(TabBanks), BankCol::BankName, "ServiceFK = 7");
    for (Choice& b : m_banks)
        b.fee = Currency::FromInt(WholeBaht(b.fee));
}

void ModelRun::AddPost() {
    if (Chance(50))
        return AddPostByKeys();
    const QString fee = Currency::FromInt(5 + Pick(400)).Format();
    Log(QStringLiteral("add a postal item of %1").arg(fee));
    g_postFee = fee;
    TriggerCommand(W(), frmPaymentMain::ID_POST);
    FlushKeys();
    m_lines[TabPost].append({TabPost, QStringLiteral("20"), {}, Currency::ParseOrZero(fee)});
    ExpectNoMessages(QStringLiteral("adding a postal item"));
}

void ModelRun::AddPostByKeys() {
    // In the real dialog: the code, Enter to the list, Enter on the service (its row current),
    // the weight, Enter to price it, F8 to add it and Esc to close, all typed ahead at once.
    const QString code = QStringLiteral("M%1X%2").arg(m_seed).arg(m_step);
    bool shown = false;
    QString logged;
    Currency price;
    QString weight;
    g_postDialog = [&](frmPaymentPost* d) {
        shown = true;
        auto* list = d->findChild<SGGrid*>(QStringLiteral("SGGridPost"));
        // A service and a weight the rates price.
        for (int tries = 0; tries < 50 && weight.isEmpty() && list->RowCount() > 0; ++tries) {
            const int row = 1 + Pick(list->RowCount());
            const int group = list->CellText(1, row).trimmed().toInt();
            const int special = list->CellText(2, row).trimmed().toInt();
            if (group == 0)
                continue;
            const auto pair = RateCore::FindServicePair(*MainConnection, group, special);
            const qint64 number = 1 + Pick(Chance(70) ? 20 : 500);
            if (!pair)
                continue;
            const RateCore::PostalPrice p =
                RateCore::PricePostalLine(*MainConnection, group, special, pair->postSpecial, number);
            if (!p.priced)
                continue;
            list->SetCurrentCell(4, row);
            weight = QString::number(number);
            price = p.total;
            logged = list->CellText(4, row);
        }
        if (weight.isEmpty()) {
            QTest::keyClick(d, Qt::Key_Escape);
            return;
        }
        d->findChild<QLineEdit*>(QStringLiteral("txtPostID"))->setFocus(Qt::MouseFocusReason);
        TypeBurst(code + QStringLiteral("~~") + weight + QStringLiteral("~{F8}{ESC}"));
    };
    TriggerCommand(W(), frmPaymentMain::ID_POST);
    FlushKeys();
    g_postDialog = nullptr;
    GiveBackActiveWindow();
    if (!shown)
        return Fail(QStringLiteral("the postal item dialog did not open"));
    if (weight.isEmpty())
        return;
    Log(QStringLiteral("add the postal item %1 by keys typed ahead: %2, weight %3, %4")
            .arg(code, logged, weight, price.Format()));
    m_lines[TabPost].append({TabPost, weight, {}, price});
    ExpectNoMessages(QStringLiteral("adding a postal item by keys"));
}

void ModelRun::AddBill() {
    if (m_services.isEmpty())
        return;
    const Choice& s = m_services.at(Pick(int(m_services.size())));
    const QString number = QString::number(10 + Pick(9990));
    const QString amount = Amount();
    bool open = false;
    Log(QStringLiteral("add a bill of %1, number %2, owner สมชาย, amount %3, %4")
            .arg(s.name, number, amount, OpenOrEnter(open)));
    TriggerCommand(W(), frmPaymentMain::ID_BILL);
    FlushKeys();
    if (!ChooseInList(Grid(TabBills), s.name))
        return Fail(QStringLiteral("the bill service list was not open"));
    PressKey(Qt::Key_F2);
    TypeText(number);
    PressKey(Qt::Key_Return);
    TypeText(QStringLiteral("สมชาย"));
    PressKey(Qt::Key_Return);
    TypeText(amount);
    EnterUnless(open);
    m_lines[TabBills].append({TabBills, amount, s.fee.FormatPlain(), {}});
    ExpectNoMessages(QStringLiteral("adding a bill"));
}

void ModelRun::AddBank() {
    if (m_banks.isEmpty())
        return;
    const Choice& b = m_banks.at(Pick(int(m_banks.size())));
    const QString type = Chance(50) ? QStringLiteral("ออมทรัพย์") : QStringLiteral("กระแสรายวัน");
    const QString number = QString::number(10 + Pick(9990));
    const QString amount = Amount();
    bool open = false;
    Log(QStringLiteral("add a transfer to %1 %2 %3, owner สมศรี, branch สีลม, amount %4, %5")
            .arg(b.name, type, number, amount, OpenOrEnter(open)));
    TriggerCommand(W(), frmPaymentMain::ID_BANK);
    FlushKeys();
    SGGrid* g = Grid(TabBanks);
    if (!ChooseInList(g, b.name))
        return Fail(QStringLiteral("the bank list was not open"));
    PressKey(Qt::Key_F2);
    if (!ChooseInList(g, type))
        return Fail(QStringLiteral("the account type list was not open"));
    TypeText(number);
    PressKey(Qt::Key_Return);
    TypeText(QStringLiteral("สมศรี"));
    PressKey(Qt::Key_Return);
    TypeText(QStringLiteral("สีลม"));
    PressKey(Qt::Key_Return);
    TypeText(amount);
    EnterUnless(open);
    m_lines[TabBanks].append({TabBanks, amount, QString::number(b.fee.Raw() / Currency::Scale), {}});
    ExpectNoMessages(QStringLiteral("adding a transfer"));
}

void ModelRun::AddGoods() {
    const bool first = Chance(60);
    const QString code = first ? QStringLiteral("G001") : QStringLiteral("G002");
    const QString quantity = QString::number(1 + (Chance(80) ? Pick(20) : Pick(999)));
    bool open = false;
    Log(QStringLiteral("add goods %1, quantity %2, %3").arg(code, quantity, OpenOrEnter(open)));
    TriggerCommand(W(), frmPaymentMain::ID_GOODS);
    FlushKeys();
    TypeText(code);
    PressKey(Qt::Key_Return);
    TypeText(quantity);
    EnterUnless(open);
    m_lines[TabGoods].append(
        {TabGoods, quantity, {}, first ? Currency::FromInt(35) : Currency::FromInt(1250)});
    ExpectNoMessages(QStringLiteral("adding goods"));
}

void ModelRun::Retype() {
    // An amount, a bank fee or a quantity typed or pasted over what the cell holds. A paste with
    // a minus or a separator the cell does not take is refused whole and the cell keeps its value.
    const int tab = TabBills + Pick(3);
    if (m_lines[tab].isEmpty())
        return;
    const int row = 1 + Pick(int(m_lines[tab].size()));
    Line& line = m_lines[tab][row - 1];
    const bool fee = tab == TabBanks && Chance(30);
    QString value = fee               ? QString::number(Pick(1000))
                    : tab == TabGoods ? QString::number(1 + Pick(999))
                                      : Amount();
    const PasteWay ways[] = {PasteWay::CtrlV, PasteWay::ShiftInsert, PasteWay::ContextMenu};
    const bool pasted = Chance(30);
    const PasteWay way = ways[Pick(3)];
    const bool refused = pasted && Chance(40);
    if (refused)
        value = Chance(50) ? QLatin1Char('-') + value : value.left(1) + QLatin1Char(',') + value.mid(1);
    bool open = false;
    Log(QStringLiteral("%1 %2 over the %3 of %4 line %5, %6")
            .arg(pasted ? QStringLiteral("paste (%1)").arg(PasteWayName(way)) : QStringLiteral("type"), value,
                 fee ? QStringLiteral("fee") : QStringLiteral("amount"), QLatin1String(GridName(tab)))
            .arg(row)
            .arg(OpenOrEnter(open)));
    SGGrid* g = GoTo(tab);
    g->SetCurrentCell(fee ? int(BankCol::FeeCharge) : ColumnOfTyped(tab), row);
    FlushKeys();
    if (pasted) {
        PressKey(Qt::Key_F2);
        auto* editor = g->findChild<QLineEdit*>(QStringLiteral("SGGridEditor"));
        if (!editor)
            return Fail(QStringLiteral("F2 opened no cell"));
        editor->selectAll();
        PasteInto(editor, value, way);
        FlushKeys();
        if (way == PasteWay::ContextMenu)
            GiveBackActiveWindow();
    } else {
        TypeText(value);
    }
    EnterUnless(open);
    if (!refused)
        (fee ? line.fee : line.typed) = value;
    ExpectNoMessages(QStringLiteral("putting a value in a cell"));
}

void ModelRun::EditLine() {
    const int tab = Pick(4);
    if (m_lines[tab].isEmpty())
        return;
    const int row = 1 + Pick(int(m_lines[tab].size()));
    bool open = false;
    QString value;
    if (tab == TabPost)
        value = Currency::FromInt(5 + Pick(400)).Format();
    else if (tab == TabGoods)
        value = QString::number(1 + Pick(999));
    else
        value = QStringLiteral("ก");
    Log(QStringLiteral("edit %1 line %2 with the edit button: %3, %4")
            .arg(QLatin1String(GridName(tab)))
            .arg(row)
            .arg(value, tab == TabPost ? QStringLiteral("in the postal dialog") : OpenOrEnter(open)));
    SGGrid* g = GoTo(tab);
    g->SetCurrentRow(row);
    FlushKeys();
    g_postFee = value;
    W()->findChild<QPushButton*>(QStringLiteral("cmdEdit"))->click();
    FlushKeys();
    if (tab == TabPost) {
        m_lines[tab][row - 1].price = Currency::ParseOrZero(value);
        m_lines[tab][row - 1].typed = QStringLiteral("20"); // the stand-in's weight
    } else if (tab == TabGoods) {
        // The quantity opens holding its number: typed over.
        for (int i = 0; i < 3; ++i)
            PressKey(Qt::Key_Backspace);
        TypeText(value);
        EnterUnless(open);
        m_lines[tab][row - 1].typed = value;
    } else {
        TypeText(value); // onto the account name
        EnterUnless(open);
    }
    ExpectNoMessages(QStringLiteral("editing a line"));
}

void ModelRun::DeleteLine() {
    const int tab = Pick(4);
    if (m_lines[tab].isEmpty())
        return;
    const int row = 1 + Pick(int(m_lines[tab].size()));
    Log(QStringLiteral("delete %1 line %2 with the delete button")
            .arg(QLatin1String(GridName(tab)))
            .arg(row));
    SGGrid* g = GoTo(tab);
    g->SetCurrentRow(row);
    FlushKeys();
    W()->findChild<QPushButton*>(QStringLiteral("cmdDelete"))->click();
    FlushKeys();
    m_lines[tab].removeAt(row - 1);
    ExpectNoMessages(QStringLiteral("deleting a line"));
}

void ModelRun::SwitchTab() {
    const int tab = Pick(4);
    Log(QStringLiteral("click the tab of %1").arg(QLatin1String(GridName(tab))));
    Tabs()->setCurrentIndex(tab);
    FlushKeys();
    ExpectNoMessages(QStringLiteral("switching the tab"));
}

void ModelRun::TypeTelephone() {
    // From the date box on by Enter or Tab, or back to the date from the telephone and on again
    // (the telephone is selected and typed over), the whole burst typed ahead.
    const QString telephone = QStringLiteral("08%1").arg(10000000 + Pick(89999999));
    const int way = Pick(3);
    const QString on = way == 1 ? QStringLiteral("{TAB}") : QStringLiteral("~");
    const QString keys = way == 2 ? QStringLiteral("~9{UP}~") + telephone + on : on + telephone + on;
    Log(QStringLiteral("type %1 from the date box").arg(keys));
    W()->findChild<QWidget*>(QStringLiteral("dtpDatePayment"))->setFocus(Qt::MouseFocusReason);
    FlushKeys();
    TypeBurst(keys);
    m_telephone = telephone;
    ExpectNoMessages(QStringLiteral("typing the telephone"));
}

void ModelRun::Pay() {
    // F8 wherever the focus is: where the last action left it (an open cell perhaps), or a box
    // or button of the header.
    const char* places[] = {nullptr, nullptr, "txtTelephone", "txtCustomerName", "cmdEdit", "txtPaymentID"};
    const char* place = places[Pick(int(std::size(places)))];
    enum Tender { PayPrint, PayOnly, Cancel, TooLittle };
    const int roll = Pick(100);
    const Tender tender = roll < 40 ? PayPrint : roll < 75 ? PayOnly : roll < 90 ? Cancel : TooLittle;
    const char* how[] = {"pay and print (F8)", "pay only (F9)", "cancel (Esc)", "too little cash, then Esc"};
    Log(QStringLiteral("F8 %1, tender: %2")
            .arg(place ? QStringLiteral("in ") + QLatin1String(place) : QStringLiteral("where the focus is"),
                 QLatin1String(how[tender])));
    if (place)
        W()->findChild<QWidget*>(QLatin1String(place))->setFocus(Qt::MouseFocusReason);
    FlushKeys();

    const bool any =
        std::any_of(std::begin(m_lines), std::end(m_lines), [](const Lines& l) { return !l.isEmpty(); });
    const qint64 before =
        MainConnection->Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_Payment")).toLongLong();
    const qint64 correcting = W()->property("AddNewMode").toBool() ? 0 : CurrentPaymentPK;
    const Currency total = ModelTotal();
    g_receipts.clear();
    bool shown = false;
    QString tenderTotal, counterTotal, tenderMessages;
    g_tender = [&](frmCheckBillPayment* d) {
        shown = true;
        tenderTotal = d->findChild<QLineEdit*>(QStringLiteral("txtGrandTotal"))->text();
        if (QWidget* w = FormRegistry::Loaded(QStringLiteral("frmPaymentMain")))
            counterTotal = w->findChild<QLineEdit*>(QStringLiteral("txtTotalAmount"))->text();
        auto* cash = d->findChild<QLineEdit*>(QStringLiteral("txtTotalCash"));
        // Whole baht that cover the total, or a baht less than it.
        const qint64 cover = (total.Raw() + Currency::Scale - 1) / Currency::Scale;
        if (tender == Cancel) {
            QTest::keyClick(cash, Qt::Key_Escape);
            return;
        }
        QTest::keyClicks(cash, QString::number(tender == TooLittle ? qMax<qint64>(cover - 1, 0) : cover));
        QTest::keyClick(cash, tender == PayOnly ? Qt::Key_F9 : Qt::Key_F8);
        for (const auto& r : MessageBox::Records())
            tenderMessages += r.text;
        MessageBox::ClearRecords();
        if (d->isVisible()) // refused: the clerk gives up
            QTest::keyClick(d, Qt::Key_Escape);
    };
    PressKey(Qt::Key_F8);
    FlushKeys();
    g_tender = nullptr;
    if (shown)
        GiveBackActiveWindow();

    if (!any) {
        QStringList texts;
        for (const auto& r : MessageBox::Records())
            texts << r.text;
        if (shown || texts != QStringList{kNothingToSave})
            Fail(QStringLiteral("a pay without lines gave %1").arg(texts.join(u'|')));
        MessageBox::ClearRecords();
        return;
    }
    ExpectNoMessages(QStringLiteral("the pay"));
    if (!shown)
        return Fail(QStringLiteral("the tender did not open"));
    if (tenderTotal != total.Format() || counterTotal != total.Format())
        return Fail(QStringLiteral("the tender asks %1 and the counter shows %2 for lines of %3")
                        .arg(tenderTotal, counterTotal, total.Format()));
    const bool paid = tender == PayPrint || tender == PayOnly;
    // A baht less than the whole baht that cover the total is always short.
    if ((tender == TooLittle) != (tenderMessages == kOutstanding))
        return Fail(QStringLiteral("the tender said \"%1\"").arg(tenderMessages));
    const qint64 after =
        MainConnection->Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_Payment")).toLongLong();
    if (!paid) {
        if (after != before || !W())
            Fail(QStringLiteral("a tender not paid changed the counter or the file"));
        return;
    }
    if (W())
        return Fail(QStringLiteral("the counter stayed open after a paid tender"));
    if (after != before + (correcting ? 0 : 1))
        return Fail(QStringLiteral("%1 transactions before the pay, %2 after").arg(before).arg(after));
    const qint64 pk = correcting ? correcting : CurrentPaymentPK;
    // F8 prints the receipt of the saved transaction, with the number saved on the screen; F9
    // prints nothing.
    const QString number =
        MainConnection
            ->Scalar(QStringLiteral("SELECT PaymentID FROM tbl_SV_Payment WHERE PaymentPK = ?"), {pk})
            .toString();
    const bool printedRight = tender == PayPrint
                                  ? g_receipts.size() == 1 && g_receipts.first().paymentPK == pk &&
                                        g_receipts.first().shownNumber == number
                                  : g_receipts.isEmpty();
    if (!printedRight)
        return Fail(
            QStringLiteral("%1 receipts for transaction %2 (%3)").arg(g_receipts.size()).arg(pk).arg(number));
    CheckSaved(pk, tenderTotal, counterTotal);
    m_saved[pk] = {m_lines[0], m_lines[1], m_lines[2], m_lines[3]};
    if (m_telephone)
        m_savedTelephone[pk] = *m_telephone;
}

void ModelRun::CheckSaved(qint64 pk, const QString& tenderTotal, const QString& shownTotal) {
    auto money = [](const QVariant& v) { return Currency::FromDouble(v.toDouble()).Rounded(); };
    const Currency header = money(MainConnection->Scalar(
        QStringLiteral("SELECT TotalAmount FROM tbl_SV_Payment WHERE PaymentPK = ?"), {pk}));
    Currency lines;
    for (const char* table :
         {"tbl_SV_PaymentPost", "tbl_SV_PaymentPublic", "tbl_SV_PaymentBank", "tbl_SV_Product"}) {
        const Recordset rs = MainConnection->Query(
            QStringLiteral("SELECT TotalAmount FROM %1 WHERE PaymentPK = ?").arg(QLatin1String(table)), {pk});
        for (const auto& r : rs.Rows())
            lines += money(r[0]);
    }
    const QString model = ModelTotal().Format();
    if (tenderTotal != model || shownTotal != model || header.Format() != model || lines.Format() != model)
        return Fail(QStringLiteral("tender %1, shown %2, header %3, stored lines %4, model %5")
                        .arg(tenderTotal, shownTotal, header.Format(), lines.Format(), model));
    // Every typed amount, fee and quantity as typed, line by line in order.
    struct Stored {
        int tab;
        const char* sql;
    };
    const Stored stored[] = {
        {TabPost,
         "SELECT TotalAmount, TotalCome FROM tbl_SV_PaymentPost WHERE PaymentPK = ? ORDER BY ItemNo"},
        {TabBills,
         "SELECT PayPublic, FeeCharge FROM tbl_SV_PaymentPublic WHERE PaymentPK = ? ORDER BY ItemNo"},
        {TabBanks, "SELECT PayBank, FeeCharge FROM tbl_SV_PaymentBank WHERE PaymentPK = ? ORDER BY ItemNo"},
        {TabGoods, "SELECT Quantity, PriceCash FROM tbl_SV_Product WHERE PaymentPK = ? ORDER BY ItemNo"},
    };
    for (const Stored& s : stored) {
        const auto rows = MainConnection->Query(QLatin1String(s.sql), {pk}).Rows();
        const Lines& expected = m_lines[s.tab];
        if (rows.size() != expected.size())
            return Fail(QStringLiteral("%1 stored lines of %2, the model has %3")
                            .arg(rows.size())
                            .arg(QLatin1String(GridName(s.tab)))
                            .arg(expected.size()));
        for (int i = 0; i < expected.size(); ++i) {
            const Line& l = expected.at(i);
            QString want, got;
            switch (s.tab) {
            case TabPost:
                want = l.price.Format() + QLatin1Char(' ') + QString::number(l.typed.toDouble());
                got = money(rows[i][0]).Format() + QLatin1Char(' ') + QString::number(rows[i][1].toDouble());
                break;
            case TabGoods:
                want = l.typed + QLatin1Char(' ') + l.price.Format();
                got = rows[i][0].toString() + QLatin1Char(' ') + money(rows[i][1]).Format();
                break;
            default:
                want = l.Amount().Format() + QLatin1Char(' ') + l.Fee().Format();
                got = money(rows[i][0]).Format() + QLatin1Char(' ') + money(rows[i][1]).Format();
                break;
            }
            if (want != got)
                return Fail(QStringLiteral("%1 line %2 stored %3, typed %4")
                                .arg(QLatin1String(GridName(s.tab)))
                                .arg(i + 1)
                                .arg(got, want));
        }
    }
    if (m_telephone) {
        const QString stored =
            MainConnection
                ->Scalar(QStringLiteral("SELECT Telephone FROM tbl_SV_Payment WHERE PaymentPK = ?"), {pk})
                .toString();
        if (stored != *m_telephone)
            return Fail(QStringLiteral("the telephone stored is %1, typed %2").arg(stored, *m_telephone));
    }
}

} // namespace

class TestCounterModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void clerkActionsKeepTheTotals_data();
    void clerkActionsKeepTheTotals();

private:
    QTemporaryDir m_fixture; // one fixture database, copied for each run
    QString m_fixturePath;
    QTemporaryDir* m_dir = nullptr;
};

void TestCounterModel::initTestCase() {
    g_nextHandler = qInstallMessageHandler(QuietPlatform);
    m_fixturePath = CreateFixtureDatabase(m_fixture.path());
    Connection conn;
    conn.Open(m_fixturePath);
    AddTestGoods(conn);
}

void TestCounterModel::init() {
    ResetSeams();
    RegisterCounterForms();
    FormRegistry::Register(QStringLiteral("frmPaymentPost"), []() -> QDialog* {
        if (g_postDialog) {
            auto* d = new frmPaymentPost;
            QTimer::singleShot(0, d, [d] {
                if (auto run = std::exchange(g_postDialog, nullptr))
                    run(d);
            });
            return d;
        }
        return new StandIn([] {
            auto* rows = dynamic_cast<PostalRows*>(FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
            const CounterLine line =
                TestPostLine(QStringLiteral("20.00"), g_postFee, QStringLiteral("0.00"), AutoPostIDMarker());
            if (AddNewMode)
                rows->AppendRow(line);
            else
                rows->RewriteRow(EditRowIndex, line);
            rows->CalFee();
        });
    });
    // The real tender, answered by the pay's script as soon as it shows.
    FormRegistry::Register(QStringLiteral("frmCheckBillPayment"), [] {
        auto* d = new frmCheckBillPayment;
        QTimer::singleShot(0, d, [d] {
            if (auto run = std::exchange(g_tender, nullptr))
                run(d);
        });
        return d;
    });
    FormRegistry::Register(QStringLiteral("frmPrintSlip"), [] {
        return new StandIn([] {
            QWidget* w = FormRegistry::Loaded(QStringLiteral("frmPaymentMain"));
            g_receipts.append(
                {CurrentPaymentPK,
                 w ? w->findChild<QLineEdit*>(QStringLiteral("txtPaymentID"))->text() : QString()});
        });
    });
    FormRegistry::Register(QStringLiteral("frmPAYMain"), [] {
        auto* records = new QWidget;
        auto* list = new SGGrid(records);
        list->setObjectName(QStringLiteral("SGGridService"));
        list->AddColumn(QStringLiteral("PaymentPK"), QStringLiteral("PaymentPK"));
        list->SetRowCount(1);
        return records;
    });
    m_dir = new QTemporaryDir;
    const QString path = m_dir->filePath(QStringLiteral("Velmora.mdb"));
    QVERIFY(QFile::copy(m_fixturePath, path));
    MainConnection = std::make_unique<Connection>();
    MainConnection->Open(path);
    CurrentUserPK = 1;
    Clock::SetBusinessDate(kToday);
}

void TestCounterModel::cleanup() {
    ResetSeams();
    delete m_dir;
    m_dir = nullptr;
}

void TestCounterModel::clerkActionsKeepTheTotals_data() {
    // Eight seeds of 250 steps on every run; a chosen seed, more seeds or longer runs by hand.
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    const int steps = qEnvironmentVariableIsSet("VELMORA_MODEL_STEPS")
                          ? qEnvironmentVariableIntValue("VELMORA_MODEL_STEPS")
                          : 250;
    if (qEnvironmentVariableIsSet("VELMORA_MODEL_SEED")) {
        const quint32 seed = qgetenv("VELMORA_MODEL_SEED").toUInt();
        QTest::addRow("seed %u", seed) << seed << steps;
        return;
    }
    const int seeds = qEnvironmentVariableIsSet("VELMORA_MODEL_SEEDS")
                          ? qEnvironmentVariableIntValue("VELMORA_MODEL_SEEDS")
                          : 8;
    for (quint32 seed = 1; seed <= quint32(seeds); ++seed)
        QTest::addRow("seed %u", seed) << seed << steps;
}

void TestCounterModel::clerkActionsKeepTheTotals() {
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    const QString failure = ModelRun(seed, steps).Run();
    if (!failure.isEmpty())
        QFAIL(qPrintable(failure));
}

QTEST_MAIN(TestCounterModel)
#include "tst_counter_model.moc"
