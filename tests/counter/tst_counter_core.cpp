/*
 * Exercises the counter's payment rules and its database save with Qt Test. Cell texts go through
 * the recompute and check functions, keys go through the code generators, and whole drafts go
 * through SaveData with a SaveContext, after which the tables are read back with SQL. init() opens
 * a new fixture database on the shared m_conn for each test function and each of its data rows,
 * and cleanup() closes it, so stored rows never pass from one test to the next. The _data
 * functions run before init(), when no database is open, so they must not use m_conn.
 */
#include "CounterFixtures.h"
#include "FixtureDb.h"

#include "counter/PaymentDraft.h"
#include "counter/PaymentStore.h"
#include "platform/db/Connection.h"

#include <QTemporaryDir>
#include <QTest>

// Lets a whole line travel as a data column: lineChecks_data() stores it with
// addColumn<CounterLine> and lineChecks() takes it back with QFETCH.
Q_DECLARE_METATYPE(CounterLine)

namespace {

// Fixed, so that stored dates can be compared as text. The save writes this day in two forms:
// 2026-12-26 as the payment date, and 26/12/69 as the date added, where 69 ends the Buddhist year
// 2026 + 543 = 2569.
const QDate kToday(2026, 12, 26);
// Prefix, separator, year and digit count, in that order. Key 1 gives RC, -, 69 and 00001, which
// is the RC-6900001 that the save tests expect.
const AutoCodeFormat kReceipt{QStringLiteral("RC"), QStringLiteral("-"), QStringLiteral("69"), 5};

// What one transaction holds in the database, in a form a test compares in one go.
struct Stored {
    // Count() fills these by position, so their order must stay the same as the order of the
    // tables in its return statement.
    int post = 0, bills = 0, banks = 0, goods = 0, ledger = 0;
};

} // namespace

// Qt Test runs the private slots in the order they are declared and takes the rows for a slot from
// the one of the same name ending in _data. A new test must be declared here among the slots, or
// it compiles but does not run.
class TestCounterCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test knows init and cleanup by name and calls them around each test function, once per
    // data row where there are rows.
    void init();
    void cleanup();

    void runningTotalRoundsEachSum();
    void recomputeBill_data();
    void recomputeBill();
    void recomputeBank_data();
    void recomputeBank();
    void recomputeGoods_data();
    void recomputeGoods();
    void lineChecks_data();
    void lineChecks();
    void payHeaderChecks();

    void receiptNumbers_data();
    void receiptNumbers();
    void postalCodes_data();
    void postalCodes();

    void saveNewTransaction();
    void saveTotalsOfGoodsAndBill();
    void autoNumberRebuiltAtSave();
    void correctionReplacesLines();
    void correctionNumberChecks();
    void correctionWhoseHeaderIsGone();
    void typedNumberTakenMeanwhile();
    void rowsGoneMeanwhile_data();
    void rowsGoneMeanwhile();
    void failureInAnyLineRollsBack_data();
    void failureInAnyLineRollsBack();
    void loadKeepsOrphanLinesInOrder();

private:
    // Rows that carry the given payment key in the five line tables. The header table is not
    // counted, so tests query tbl_SV_Payment themselves.
    Stored Count(qint64 pk);
    SaveContext Context() const;
    PaymentDraft FullDraft();

    // Owned here, made in init() and deleted in cleanup(). A pointer allows a new folder for each
    // test, because the test object itself lives through the whole run.
    QTemporaryDir* m_dir = nullptr;
    Connection m_conn;
};

// The order matters: the folder must exist before the fixture file is created in it, and the
// connection must be open before the test goods are added. Tests rely on those goods as products 1
// and 2.
void TestCounterCore::init() {
    m_dir = new QTemporaryDir;
    const QString path = CreateFixtureDatabase(m_dir->path());
    m_conn.Open(path);
    AddTestGoods(m_conn);
}

// Closes the connection first, because deleting the QTemporaryDir removes the folder with the
// database file in it, and some systems do not remove a file that is still open. Qt Test also
// calls this after a failed test, so the next init() starts from a closed connection.
void TestCounterCore::cleanup() {
    m_conn.Close();
    delete m_dir;
    m_dir = nullptr;
}

Stored TestCounterCore::Count(qint64 pk) {
    // The table name is put into the text because SQL cannot bind an identifier to a placeholder;
    // the key is bound to the question mark as usual. The names come only from the literals below.
    auto n = [this, pk](const char* table) {
        return int(
            m_conn
                .Scalar(
                    QStringLiteral("SELECT count(*) FROM %1 WHERE PaymentPK = ?").arg(QLatin1String(table)),
                    {pk})
                .toLongLong());
    };
    return {n("tbl_SV_PaymentPost"), n("tbl_SV_PaymentPublic"), n("tbl_SV_PaymentBank"), n("tbl_SV_Product"),
            n("tbl_SV_PaymentDetail")};
}

// The user, day and time a save is stamped with. They are fixed, so tests can expect exact texts
// such as 14:05; a test that needs a later save by someone else changes its own copy. Only the
// receipt's code format is set here; the postal format is left as SaveContext has it.
SaveContext TestCounterCore::Context() const {
    SaveContext c;
    c.UserPK = 1;
    c.Today = kToday;
    c.Time = QTime(14, 5);
    c.PaymentFormat = kReceipt;
    return c;
}

// One draft with lines of all four kinds, five lines in all, and so five ledger rows after a save.
// The line totals are 3 + 2 = 5, 18 + 5 = 23, 250 + 10 = 260, 1,500 + 25 = 1,525 and 3 x 35 = 105,
// which is where the 1,918.00 in later tests comes from. It needs the open database for the goods
// line, so it can be called in a test but not in a _data function.
PaymentDraft TestCounterCore::FullDraft() {
    PaymentDraft d = TestDraft(kToday);
    // The first line carries the marker that asks the save for a generated postal code, the second
    // a code of its own that must be stored unchanged. Tests depend on this order.
    d.Post = {TestPostLine(QStringLiteral("20.00"), QStringLiteral("3.00"), QStringLiteral("2.00"),
                           AutoPostIDMarker(), QStringLiteral("คุณสมศรี กรุงเทพฯ")),
              TestPostLine(QStringLiteral("1,500.00"), QStringLiteral("18.00"), QStringLiteral("5.00"),
                           QStringLiteral("EB123456789TH"))};
    d.Bills = {TestBillLine(1, QStringLiteral("250"))};
    d.Banks = {TestBankLine(1, QStringLiteral("1500"), QStringLiteral("กระแสรายวัน"))};
    d.Goods = {TestGoodsLine(m_conn, 1, 3)};
    return d;
}

// ---- rules without the database ----

void TestCounterCore::runningTotalRoundsEachSum() {
    // One line of each kind, with amounts that add up to 0.10 + 0.20 + 1,000.00 + nothing. The
    // separator in 1,000.00 must be read as part of the number.
    PaymentDraft d;
    d.Post = {
        TestPostLine(QStringLiteral("1"), QStringLiteral("0.10"), QStringLiteral("0"), QStringLiteral("A"))};
    CounterLine bill = NewBillLine(1);
    SetCell(bill, BillCol::TotalAmount, QStringLiteral("0.20"));
    CounterLine bank = NewBankLine(1);
    SetCell(bank, BankCol::TotalAmount, QStringLiteral("1,000.00"));
    CounterLine goods = NewGoodsLine();
    // An empty total must count as zero and not spoil the sum.
    SetCell(goods, GoodsCol::TotalAmount, QString());
    d.Bills = {bill};
    d.Banks = {bank};
    d.Goods = {goods};
    QCOMPARE(CalFee(d).Format(), QStringLiteral("1,000.30"));
    // A draft with no lines still gives a formatted zero, not an empty text.
    QCOMPARE(CalFee(PaymentDraft()).Format(), QStringLiteral("0.00"));
}

// The cell for the amount comes back with two decimals and no thousands separators, while the
// total is shown with them: 1234.5 and a fee of 15.00 give 1234.50 and 1,249.50.
void TestCounterCore::recomputeBill_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("fee");
    QTest::addColumn<QString>("shownAmount");
    QTest::addColumn<QString>("total");
    // Qt Test turns plain literals into QString for a QString column, so the rows need no
    // QStringLiteral.
    QTest::newRow("plain amount, no separators") << "1234.5"
                                                 << "15.00"
                                                 << "1234.50"
                                                 << "1,249.50";
    // A line loaded from the database has separators in its amount, and recomputing takes them out
    // again: 1,000.00 becomes 1000.00.
    QTest::newRow("loaded with separators") << "1,000.00"
                                            << "10.00"
                                            << "1000.00"
                                            << "1,010.00";
    QTest::newRow("empty") << ""
                           << "10.00"
                           << "0.00"
                           << "10.00";
    QTest::newRow("zero") << "0"
                          << "10.00"
                          << "0.00"
                          << "10.00";
    QTest::newRow("lone point reads 0") << "."
                                        << "10.00"
                                        << "0.00"
                                        << "10.00";
    QTest::newRow("big fee") << "20"
                             << "1,500.00"
                             << "20.00"
                             << "1,520.00";
    // Pasted: a negative amount is shown as it is for the pay to refuse; separators out of their
    // places make no amount.
    QTest::newRow("negative") << "-50000"
                              << "10.00"
                              << "-50000.00"
                              << "-49,990.00";
    QTest::newRow("separators out of place") << "12,34.5"
                                             << "10.00"
                                             << "0.00"
                                             << "10.00";
}

// Sets only the two input cells of a new line, so the total that is read back can come from
// nothing but RecomputeBill().
void TestCounterCore::recomputeBill() {
    QFETCH(QString, amount);
    QFETCH(QString, fee);
    QFETCH(QString, shownAmount);
    QFETCH(QString, total);
    CounterLine line = NewBillLine(1);
    SetCell(line, BillCol::PayPublic, amount);
    SetCell(line, BillCol::FeeCharge, fee);
    RecomputeBill(line);
    QCOMPARE(Cell(line, BillCol::PayPublic), shownAmount);
    QCOMPARE(Cell(line, BillCol::TotalAmount), total);
}

// Unlike a bill, a bank line has its fee rounded to whole baht, and the fee cell is rewritten
// without decimals. The total uses the rounded fee, so 100 with 12.50 gives 113.00 and not 112.50.
void TestCounterCore::recomputeBank_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("fee");
    QTest::addColumn<QString>("shownAmount");
    QTest::addColumn<QString>("shownFee");
    QTest::addColumn<QString>("total");
    QTest::newRow("bank fee 15") << "1500"
                                 << "15.00"
                                 << "1500.00"
                                 << "15"
                                 << "1,515.00";
    // A half goes up: 12.50 becomes 13. Rounding halves to the even number would give 12, so this
    // row tells the two methods apart.
    QTest::newRow("half baht rounds up") << "100"
                                         << "12.50"
                                         << "100.00"
                                         << "13"
                                         << "113.00";
    QTest::newRow("below half rounds down") << "100"
                                            << "12.49"
                                            << "100.00"
                                            << "12"
                                            << "112.00";
    QTest::newRow("typed fee") << "100"
                               << "20"
                               << "100.00"
                               << "20"
                               << "120.00";
    QTest::newRow("empty fee") << "100"
                               << ""
                               << "100.00"
                               << "0"
                               << "100.00";
    QTest::newRow("loaded amount") << "1,000.00"
                                   << "25.00"
                                   << "1000.00"
                                   << "25"
                                   << "1,025.00";
    QTest::newRow("lone point") << "."
                                << "0"
                                << "0.00"
                                << "0"
                                << "0.00";
    // Text that is no number stays in the cell as typed, so that the check before the pay can
    // still refuse it, and it adds nothing to the total. Turning it into 0 would let the line
    // pass, since a fee of 0 is allowed.
    QTest::newRow("fee that is no amount stays") << "100"
                                                 << "1,2,3"
                                                 << "100.00"
                                                 << "1,2,3"
                                                 << "100.00";
    // Kept and calculated as it stands, 100 - 99 = 1.00; it is VerifyBankData() that refuses a
    // negative fee.
    QTest::newRow("negative fee") << "100"
                                  << "-99"
                                  << "100.00"
                                  << "-99"
                                  << "1.00";
}

// The fee cell is compared too, because here it is both an input and a result.
void TestCounterCore::recomputeBank() {
    QFETCH(QString, amount);
    QFETCH(QString, fee);
    QFETCH(QString, shownAmount);
    QFETCH(QString, shownFee);
    QFETCH(QString, total);
    CounterLine line = NewBankLine(1);
    SetCell(line, BankCol::PayBank, amount);
    SetCell(line, BankCol::FeeCharge, fee);
    RecomputeBank(line);
    QCOMPARE(Cell(line, BankCol::PayBank), shownAmount);
    QCOMPARE(Cell(line, BankCol::FeeCharge), shownFee);
    QCOMPARE(Cell(line, BankCol::TotalAmount), total);
}

// The total is price times quantity and the profit is price less cost, times quantity: 2 x 1,250 =
// 2,500 and 2 x (1,250 - 1,000) = 500. The accepted column is what RecomputeGoods() returns: false
// when it had to put a 1 in place of the quantity.
void TestCounterCore::recomputeGoods_data() {
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shownQuantity");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("profit");
    QTest::newRow("two of 1,250") << "1,250.00"
                                  << "1,000.00"
                                  << "2" << true << "2"
                                  << "2,500.00"
                                  << "500.00";
    QTest::newRow("leading zeros") << "35.00"
                                   << "30.00"
                                   << "007" << true << "7"
                                   << "245.00"
                                   << "35.00";
    // A loss is kept as a negative profit: 3 x (10 - 12) = -6.00.
    QTest::newRow("cost above price") << "10.00"
                                      << "12.00"
                                      << "3" << true << "3"
                                      << "30.00"
                                      << "-6.00";
    // An empty quantity is replaced by 1 and the line priced for one piece, but the return value
    // is false so that the caller can tell.
    QTest::newRow("empty becomes 1") << "35.00"
                                     << "30.00"
                                     << "" << false << "1"
                                     << "35.00"
                                     << "5.00";
    QTest::newRow("0 becomes 1") << "35.00"
                                 << "30.00"
                                 << "0" << false << "1"
                                 << "35.00"
                                 << "5.00";
    // Only an empty text or a single 0 is replaced. 00 is read as the number 0, accepted and
    // priced at nothing, and VerifyProductData() then refuses a quantity of 0.
    QTest::newRow("00 stays 0") << "35.00"
                                << "30.00"
                                << "00" << true << "0"
                                << "0.00"
                                << "0.00";
    // Out of the cell's range (pasted): shown as the whole number, priced at nothing.
    QTest::newRow("negative") << "35.00"
                              << "30.00"
                              << "-99" << true << "-99"
                              << "0.00"
                              << "0.00";
    // One more than the largest signed 32-bit number. It must come back whole, not wrapped round
    // to a negative one.
    QTest::newRow("beyond 32 bits") << "35.00"
                                    << "30.00"
                                    << "2147483648" << true << "2147483648"
                                    << "0.00"
                                    << "0.00";
    // 999 is the largest quantity that is still priced: 999 x 35 = 34,965 and 999 x 5 = 4,995.
    QTest::newRow("at the cell's limit") << "35.00"
                                         << "30.00"
                                         << "999" << true << "999"
                                         << "34,965.00"
                                         << "4,995.00";
}

// RecomputeGoods() must run before the cells are compared, and the first QCOMPARE does that as
// well as testing what it returns.
void TestCounterCore::recomputeGoods() {
    QFETCH(QString, price);
    QFETCH(QString, cost);
    QFETCH(QString, quantity);
    QFETCH(bool, accepted);
    QFETCH(QString, shownQuantity);
    QFETCH(QString, total);
    QFETCH(QString, profit);
    CounterLine line = NewGoodsLine();
    SetCell(line, GoodsCol::PriceCash, price);
    SetCell(line, GoodsCol::PriceUnit, cost);
    SetCell(line, GoodsCol::Quantity, quantity);
    QCOMPARE(RecomputeGoods(line), accepted);
    QCOMPARE(Cell(line, GoodsCol::Quantity), shownQuantity);
    QCOMPARE(Cell(line, GoodsCol::TotalAmount), total);
    QCOMPARE(Cell(line, GoodsCol::TotalProfit), profit);
}

// Each row changes one thing in a line that passes, so the expected message can only come from
// that change. The tab column picks the check: 1 for bills, 2 for banks, 3 for goods.
void TestCounterCore::lineChecks_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<CounterLine>("line");
    QTest::addColumn<QString>("message"); // for the line in row 2; empty: passes

    const CounterLine bill = TestBillLine(2, QStringLiteral("250"));
    CounterLine noService = bill;
    SetCell(noService, BillCol::ServiceName, QString());
    CounterLine renamed = bill; // the list shows a name the line did not take its fee from
    SetCell(renamed, BillCol::ServiceName, QStringLiteral("การประปาส่วนภูมิภาค"));
    // The name is still right but the key is gone. The name alone must not be enough, since the
    // key is what the save stores.
    CounterLine noKey = bill;
    SetCell(noKey, BillCol::ServiceDetailFK, QString());
    CounterLine noNumber = bill;
    SetCell(noNumber, BillCol::PublicNumber, QString());
    // A lone point gets through as typed text but reads as 0, so it is refused like a missing
    // amount.
    CounterLine point = bill;
    SetCell(point, BillCol::PayPublic, QStringLiteral("."));
    // The limit itself is allowed: 99999.99 passes and 100000 does not.
    CounterLine top = bill;
    SetCell(top, BillCol::PayPublic, QStringLiteral("99999.99"));
    CounterLine over = bill;
    SetCell(over, BillCol::PayPublic, QStringLiteral("100000"));
    const QString chooseService = QStringLiteral("กรุณาเลือกบริการชำระเงินให้เรียบร้อยก่อนในรายการที่ 2");
    QTest::newRow("bill passes") << 1 << bill << "";
    QTest::newRow("bill without service") << 1 << noService << chooseService;
    QTest::newRow("bill service renamed") << 1 << renamed << chooseService;
    QTest::newRow("bill service without key") << 1 << noKey << chooseService;
    QTest::newRow("bill without number") << 1 << noNumber << "กรุณาป้อน หมายเลขอ้างอิง ให้เรียบร้อยก่อนในรายการที่ 2";
    QTest::newRow("bill lone point") << 1 << point << "กรุณาป้อนยอดเงินที่ต้องชำระให้เรียบร้อยก่อนในรายการที่ 2";
    QTest::newRow("bill at the limit") << 1 << top << "";
    QTest::newRow("bill over the limit") << 1 << over << "กรุณาป้อนยอดเงินไม่เกิน 99999.99 บาทในรายการที่ 2";
    // These get the message for a missing amount, not the one for the limit. That goes for the
    // negative ones, the ones with misplaced separators and even the 13-digit one, whereas 100000
    // above is told about the limit.
    for (const char* pasted : {"-50000.00", "-0.01", "12,34.5", "1,2,3", "9999999999999"}) {
        CounterLine bad = bill;
        SetCell(bad, BillCol::PayPublic, QLatin1String(pasted));
        QTest::addRow("bill amount %s", pasted) << 1 << bad << "กรุณาป้อนยอดเงินที่ต้องชำระให้เรียบร้อยก่อนในรายการที่ 2";
    }
    // Separators in their proper places are fine, which matters because loaded lines contain them.
    CounterLine separated = bill;
    SetCell(separated, BillCol::PayPublic, QStringLiteral("1,234.50"));
    QTest::newRow("bill amount with its separator") << 1 << separated << "";

    // Close under the limit of 99999.99, so the rows below also show that changing the fee does
    // not bring the amount over it.
    const CounterLine bank = TestBankLine(2, QStringLiteral("99999.50"));
    CounterLine bankRenamed = bank;
    SetCell(bankRenamed, BankCol::BankName, QStringLiteral("ธนาคารออมสิน"));
    CounterLine noType = bank;
    SetCell(noType, BankCol::BankDetailName, QString());
    CounterLine noAccount = bank;
    SetCell(noAccount, BankCol::BankNumber, QString());
    CounterLine noAmount = bank;
    SetCell(noAmount, BankCol::PayBank, QStringLiteral("0.00"));
    CounterLine bankOver = bank;
    SetCell(bankOver, BankCol::PayBank, QStringLiteral("100000.00"));
    QTest::newRow("bank passes") << 2 << bank << "";
    QTest::newRow("bank renamed") << 2 << bankRenamed << "กรุณาเลือกธนาคารให้เรียบร้อยก่อนในรายการที่ 2";
    QTest::newRow("bank without type") << 2 << noType << "กรุณาเลือกประเภทบัญชีให้เรียบร้อยก่อนในรายการที่ 2";
    QTest::newRow("bank without account") << 2 << noAccount << "กรุณาป้อนหมายเลขบัญชีให้เรียบร้อยก่อนในรายการที่ 2";
    QTest::newRow("bank without amount") << 2 << noAmount << "กรุณาป้อนยอดเงินที่ต้องการโอนให้เรียบร้อยก่อนในรายการที่ 2";
    QTest::newRow("bank over the limit") << 2 << bankOver << "กรุณาป้อนยอดเงินไม่เกิน 99999.99 บาทในรายการที่ 2";
    for (const char* pasted : {"-9999.00", "1,2,3", "9999999999999"}) {
        CounterLine bad = bank;
        SetCell(bad, BankCol::PayBank, QLatin1String(pasted));
        QTest::addRow("bank amount %s", pasted)
            << 2 << bad << "กรุณาป้อนยอดเงินที่ต้องการโอนให้เรียบร้อยก่อนในรายการที่ 2";
    }
    // The fee has its own range, from 0 to 100000. -0.01 and 100001 lie just outside its two ends,
    // and 25x must not be read as 25.
    for (const char* pasted : {"-25", "-0.01", "1,2,3", "25x", "100001"}) {
        CounterLine bad = bank;
        SetCell(bad, BankCol::FeeCharge, QLatin1String(pasted));
        QTest::addRow("bank fee %s", pasted) << 2 << bad << "กรุณาป้อนค่าบริการให้เรียบร้อยก่อนในรายการที่ 2";
    }
    CounterLine noFee = bank;
    SetCell(noFee, BankCol::FeeCharge, QStringLiteral("0"));
    QTest::newRow("bank fee 0") << 2 << noFee << "";
    // Passes, although the same number is refused as an amount to transfer: the limit of 99999.99
    // does not apply to the fee.
    CounterLine highestFee = bank;
    SetCell(highestFee, BankCol::FeeCharge, QStringLiteral("100000"));
    QTest::newRow("bank fee of the highest rate") << 2 << highestFee << "";

    // Filled from literal values because TestGoodsLine() takes the connection, which is not open
    // while the rows are being made.
    CounterLine goods = NewGoodsLine();
    FillGoods(goods, {1, QStringLiteral("G001"), QStringLiteral("ซองเอกสาร"), QStringLiteral("ชิ้น"),
                      Currency::FromInt(35), Currency::FromInt(30)});
    // A code that was typed but never looked up has no product behind it, so it gets a different
    // message from a line with no code at all.
    CounterLine typedOnly = NewGoodsLine();
    SetCell(typedOnly, GoodsCol::ProductID, QStringLiteral("G001"));
    CounterLine orphan = goods; // loaded after its goods row was deleted
    SetCell(orphan, GoodsCol::ProductName, QString());
    CounterLine zero = goods;
    SetCell(zero, GoodsCol::Quantity, QStringLiteral("0"));
    QTest::newRow("goods passes") << 3 << goods << "";
    QTest::newRow("goods without code") << 3 << NewGoodsLine() << "กรุณาป้อนรหัสสินค้าให้เรียบร้อยก่อนในรายการที่ 2";
    QTest::newRow("goods code never looked up")
        << 3 << typedOnly << "กรุณาเลือกรายการสินค้าให้เรียบร้อยก่อนในรายการที่ 2";
    QTest::newRow("goods row gone") << 3 << orphan << "กรุณาเลือกรายการสินค้าให้เรียบร้อยก่อนในรายการที่ 2";
    QTest::newRow("goods quantity 0") << 3 << zero << "กรุณาป้อนจำนวนสินค้าให้เรียบร้อยก่อนในรายการที่ 2";
    // 4294967297 is 2 to the 32nd power plus 1, so cutting it to 32 bits would leave 1, a quantity
    // that passes. 1000 is the first number above the limit of 999.
    for (const char* pasted : {"-99", "1000", "2147483648", "4294967297", "1,2,3", "12,34.5"}) {
        CounterLine bad = goods;
        SetCell(bad, GoodsCol::Quantity, QLatin1String(pasted));
        QTest::addRow("goods quantity %s", pasted) << 3 << bad << "กรุณาป้อนจำนวนสินค้าให้เรียบร้อยก่อนในรายการที่ 2";
    }
    CounterLine most = goods;
    SetCell(most, GoodsCol::Quantity, QStringLiteral("999"));
    QTest::newRow("goods quantity 999") << 3 << most << "";
}

// Puts the line under test second, behind one that passes, so that a wrong item number shows up in
// the message. A passing line gives no failure at all, which is compared as an empty text.
void TestCounterCore::lineChecks() {
    QFETCH(int, tab);
    QFETCH(CounterLine, line);
    QFETCH(QString, message);
    std::optional<CheckFailure> f;
    // The bill check is also given the caption of the number field, which comes back in its
    // message for a missing number.
    if (tab == 1)
        f = VerifyPublicData({TestBillLine(1, QStringLiteral("10")), line}, QStringLiteral("หมายเลขอ้างอิง"));
    else if (tab == 2)
        f = VerifyBankData({TestBankLine(1, QStringLiteral("10")), line});
    else
        f = VerifyProductData({TestGoodsLine(m_conn, 2, 1), line});
    QCOMPARE(f ? f->Message : QString(), message);
    if (f) {
        QCOMPARE(f->Tab, tab);
        QCOMPARE(f->Icon, MsgIcon::Warning);
        QCOMPARE(f->Title, QStringLiteral("รายงานสถานะ"));
    }
    // Only the first failing line is named.
    if (f) {
        const QList<CounterLine> twice = {line, line};
        const auto first = tab == 1 ? VerifyPublicData(twice, QStringLiteral("หมายเลขอ้างอิง"))
                           : tab == 2 ? VerifyBankData(twice)
                                      : VerifyProductData(twice);
        QVERIFY(first->Message.endsWith(QStringLiteral("ที่ 1")));
    }
}

// Repairs one draft step by step, so the order of the steps shows the order of the checks: no
// lines first, then a blank receipt number, then a blank customer code, then an empty customer
// name. Each step relies on the ones before it.
void TestCounterCore::payHeaderChecks() {
    PaymentDraft d = TestDraft(kToday);
    // Blanks only: the number must count as missing, once the draft has a line for the check to
    // get that far.
    d.PaymentID = QStringLiteral("   ");
    auto f = CheckPayHeader(d);
    QCOMPARE(f->Message, QStringLiteral("ยังไม่มีข้อมูลที่จะทำการบันทึกผล.")); // before the blank number
    QCOMPARE(f->Icon, MsgIcon::Information);

    d.Goods = {TestGoodsLine(m_conn, 1, 1)};
    f = CheckPayHeader(d);
    QCOMPARE(f->Message, QStringLiteral("กรุณาป้อนเลขที่ใบเสร็จรับเงินให้เรียบร้อยก่อนด้วย."));
    QCOMPARE(f->Focus, CounterField::PaymentID);

    d.PaymentID = QStringLiteral("RC-6900001");
    d.CustomerID = QStringLiteral(" ");
    f = CheckPayHeader(d);
    QCOMPARE(f->Message, QStringLiteral("กรุณาเลือกรายชื่อลูกค้าให้เรียบร้อยก่อนด้วย."));
    QCOMPARE(f->Focus, CounterField::CustomerID);

    // 0 is a real customer code here, the one for the fixture's general customer, and must not be
    // taken for empty. Only the missing name is wrong now, and the focus goes to the picker
    // instead of the code field.
    d.CustomerID = QStringLiteral("0");
    d.CustomerName.clear();
    QCOMPARE(CheckPayHeader(d)->Focus, CounterField::CustomerPicker);

    d.CustomerName = QStringLiteral("ลูกค้าทั่วไป");
    QVERIFY(!CheckPayHeader(d));
}

// ---- numbers and codes ----

void TestCounterCore::receiptNumbers_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("digits");
    QTest::addColumn<qint64>("key");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first of an empty shop") << "" << 5 << qint64(1) << QStringList() << "00001";
    QTest::newRow("cut while free") << "RC-69" << 5 << qint64(123456) << QStringList() << "RC-6923456";
    QTest::newRow("cut taken: every digit")
        << "RC-69" << 5 << qint64(123456) << QStringList{"RC-6923456"} << "RC-69123456";
    QTest::newRow("both taken: next number cut")
        << "RC-69" << 5 << qint64(123456) << QStringList{"RC-6923456", "RC-69123456"} << "RC-6923457";
    QTest::newRow("next cut taken too: widened")
        << "RC-69" << 5 << qint64(123456) << QStringList{"RC-6923456", "RC-69123456", "RC-6923457"}
        << "RC-69123457";
    // With width 0 the cut leaves no digits, so the first try is the bare prefix RC. Since that is
    // taken, the key's own digits follow.
    QTest::newRow("no width: the key's digits") << "RC" << 0 << qint64(42) << QStringList{"RC"} << "RC42";
    QTest::newRow("no width, key's taken") << "RC" << 0 << qint64(42) << QStringList{"RC", "RC42"} << "RC43";
    // A key shorter than the width has no longer form to fall back on. The search goes on to
    // 0000043 and does not try a bare 42.
    QTest::newRow("width kept when short") << "" << 7 << qint64(42) << QStringList{"0000042"} << "0000043";
}

void TestCounterCore::receiptNumbers() {
    QFETCH(QString, prefix);
    QFETCH(int, digits);
    QFETCH(qint64, key);
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);
    // Stores the taken numbers under keys 1, 2, 3 and so on. These have nothing to do with the key
    // column, which goes straight to AutoPaymentID().
    for (int i = 0; i < taken.size(); ++i)
        m_conn.Insert(QStringLiteral("tbl_SV_Payment"),
                      {{QStringLiteral("PaymentPK"), i + 1}, {QStringLiteral("PaymentID"), taken.at(i)}});
    const AutoCodeFormat format{prefix, {}, {}, digits};
    QCOMPARE(AutoPaymentID(m_conn, format, key), expected);
}

// Postal codes step aside differently from receipt numbers. With PS6900007 stored twice, key 7
// gets 7 + 2 = 9, although PS6900008 is free.
void TestCounterCore::postalCodes_data() {
    QTest::addColumn<qint64>("postPK");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");
    QTest::newRow("own key") << qint64(7) << QStringList() << "PS6900007";
    QTest::newRow("taken twice: key plus two")
        << qint64(7) << QStringList{"PS6900007", "PS6900007"} << "PS6900009";
    QTest::newRow("replacement taken too")
        << qint64(7) << QStringList{"PS6900007", "PS6900008"} << "PS6900009";
    // The cut form of 100007 is 00007, which is taken, and so is 00008 after it. The code then
    // keeps every digit of the key.
    QTest::newRow("cut taken: widened")
        << qint64(100007) << QStringList{"PS6900007", "PS6900008"} << "PS69100007";
}

void TestCounterCore::postalCodes() {
    QFETCH(qint64, postPK);
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);
    for (int i = 0; i < taken.size(); ++i)
        m_conn.Insert(QStringLiteral("tbl_SV_PaymentPost"),
                      {{QStringLiteral("PostPK"), i + 1}, {QStringLiteral("PostID"), taken.at(i)}});
    // Five digits after the year, whereas the codes made in the save tests have six, as in
    // PS69000001.
    const AutoCodeFormat format{QStringLiteral("PS"), {}, QStringLiteral("69"), 5};
    QCOMPARE(NewPostID(m_conn, format, postPK), expected);
}

// ---- the save ----

void TestCounterCore::saveNewTransaction() {
    PaymentDraft d = FullDraft();
    const SaveOutcome out = SaveData(m_conn, d, Context());
    QVERIFY(!out.Refused);
    // With no payment stored, the first key is 1, and the receipt number is built from it.
    QCOMPARE(out.PaymentPK, qint64(1));
    QCOMPARE(out.PaymentID, QStringLiteral("RC-6900001"));

    Recordset h = m_conn.Query(QStringLiteral("SELECT * FROM tbl_SV_Payment WHERE PaymentPK = 1"));
    QCOMPARE(h.Text(QStringLiteral("PaymentID")), QStringLiteral("RC-6900001"));
    QCOMPARE(h.Int(QStringLiteral("CustomerFK")), qint64(0));
    QCOMPARE(h.Text(QStringLiteral("DatePayment")), QStringLiteral("2026-12-26"));
    QCOMPARE(h.Text(QStringLiteral("TimePayment")), QStringLiteral("14:05"));
    QCOMPARE(h.Text(QStringLiteral("Telephone")), QStringLiteral("081-234-5678"));
    QCOMPARE(h.Text(QStringLiteral("DateAdded")), QStringLiteral("26/12/69"));
    QCOMPARE(h.Int(QStringLiteral("AddedByFK")), qint64(1));
    // 5.00 + 23.00 + 260.00 + 1,525.00 + 105.00; fees 2 + 5 + 10 + 25 + profit 15.
    QCOMPARE(h.Double(QStringLiteral("TotalAmount")), 1918.0);
    QCOMPARE(h.Double(QStringLiteral("TotalFeeCharge")), 57.0);
    // The running total on the counter must agree with the total stored in the header.
    QCOMPARE(CalFee(d).Format(), QStringLiteral("1,918.00"));

    Recordset post = m_conn.Query(QStringLiteral("SELECT * FROM tbl_SV_PaymentPost ORDER BY ItemNo"));
    QCOMPARE(post.RecordCount(), 2);
    QCOMPARE(post.Int(QStringLiteral("PostPK")), qint64(1));
    QCOMPARE(post.Text(QStringLiteral("PostID")), QStringLiteral("PS69000001")); // automatic, from the key
    QCOMPARE(post.Int(QStringLiteral("PayReady")), qint64(0));
    post.MoveNext();
    QCOMPARE(post.Int(QStringLiteral("ItemNo")), qint64(2));
    // TotalCome keeps the weight of a postal line, here 1,500.00, not money.
    // loadKeepsOrphanLinesInOrder() reads it back as the weight.
    QCOMPARE(post.Double(QStringLiteral("TotalCome")), 1500.0);
    QCOMPARE(post.Text(QStringLiteral("PostID")), QStringLiteral("EB123456789TH"));

    Recordset bank = m_conn.Query(QStringLiteral("SELECT * FROM tbl_SV_PaymentBank"));
    QCOMPARE(bank.Int(QStringLiteral("BankDetailFK")), qint64(2));
    QCOMPARE(bank.Int(QStringLiteral("ServiceFK")), qint64(7));
    QCOMPARE(bank.Double(QStringLiteral("TotalAmount")), 1525.0);
    Recordset goods = m_conn.Query(QStringLiteral("SELECT * FROM tbl_SV_Product"));
    QCOMPARE(goods.Int(QStringLiteral("Quantity")), qint64(3));
    QCOMPARE(goods.Double(QStringLiteral("PriceUnit")), 30.0);
    QCOMPARE(goods.Int(QStringLiteral("GroupFK")), qint64(4));

    // Rows are read below by number, both counted from 0, with columns in the order of this
    // SELECT. In rowid order the two postal lines come first, then the bill, the bank line and the
    // goods.
    const Recordset ledger = m_conn.Query(
        QStringLiteral("SELECT ServiceFK, Description, FeeCharge, TotalAmount, AddressTo, TotalCome "
                       "FROM tbl_SV_PaymentDetail ORDER BY rowid"));
    QCOMPARE(ledger.RecordCount(), 5);
    const auto& r = ledger.Rows();
    QCOMPARE(r[0][1].toString(), QStringLiteral("PS69000001/จดหมายธรรมดา"));
    QCOMPARE(r[0][4].toString(), QStringLiteral("คุณสมศรี กรุงเทพฯ"));
    QCOMPARE(r[2][0].toInt(), 2);
    QCOMPARE(r[2][1].toString(), QStringLiteral("การประปานครหลวง: 1234"));
    QCOMPARE(r[2][4].toString(), QStringLiteral("สมชาย"));
    // A bill has no weight, so its ledger row must hold NULL and not 0.
    QVERIFY(r[2][5].isNull());
    QCOMPARE(r[3][1].toString(), QStringLiteral("โอนเงิน ธนาคารกรุงเทพ: 1234567890"));
    QCOMPARE(r[3][4].toString(), QStringLiteral("สมหญิง/สีลม"));
    QCOMPARE(r[4][1].toString(), QStringLiteral("ซองเอกสาร"));
    // For goods the ledger's fee column carries the profit: 3 x (35 - 30) = 15.
    QCOMPARE(r[4][2].toDouble(), 15.0);
}

void TestCounterCore::saveTotalsOfGoodsAndBill() {
    // Goods 20.00 with profit 6.00 and a bill of 110.00 with fee 10.00; the bill has no number,
    // so its ledger names the account; the long postal name is cut at 175 characters.
    PaymentDraft d = TestDraft(kToday);
    CounterLine goods = TestGoodsLine(m_conn, 1, 1);
    // Overwrites the totals without recomputing. The save must store these cells as they are,
    // 20.00, not price times quantity again; together with the bill's 110.00 that makes 130.00,
    // and the fees are 6 + 10 = 16.
    SetCell(goods, GoodsCol::TotalAmount, QStringLiteral("20.00"));
    SetCell(goods, GoodsCol::TotalProfit, QStringLiteral("6.00"));
    d.Goods = {goods};
    d.Bills = {TestBillLine(1, QStringLiteral("100"), QString(), QStringLiteral("นายบัญชี"))};
    QVERIFY(!SaveData(m_conn, d, Context()).Refused);
    Recordset h = m_conn.Query(QStringLiteral("SELECT TotalAmount, TotalFeeCharge FROM tbl_SV_Payment"));
    QCOMPARE(h.Double(QStringLiteral("TotalAmount")), 130.0);
    QCOMPARE(h.Double(QStringLiteral("TotalFeeCharge")), 16.0);
    QCOMPARE(Count(1).ledger, 2);
    QCOMPARE(Count(1).post + Count(1).banks, 0);
    QCOMPARE(m_conn.Scalar(QStringLiteral("SELECT Description FROM tbl_SV_PaymentDetail WHERE ServiceFK = 2"))
                 .toString(),
             QStringLiteral("การประปานครหลวง: นายบัญชี"));

    PaymentDraft p = TestDraft(kToday);
    CounterLine longName =
        TestPostLine(QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("X1"));
    // 200 letters against a limit of 175. The limit covers the name only: the code and slash in
    // front come on top, so the stored text has 3 + 175 = 178 characters.
    SetCell(longName, PostCol::Description, QString(200, QLatin1Char('n')));
    p.Post = {longName};
    QVERIFY(!SaveData(m_conn, p, Context()).Refused);
    QCOMPARE(m_conn.Scalar(QStringLiteral("SELECT Description FROM tbl_SV_PaymentDetail WHERE PaymentPK = 2"))
                 .toString(),
             QStringLiteral("X1/") + QString(175, QLatin1Char('n')));
}

// An automatic number is only a preview until the save. If it is taken by then, the save must not
// refuse but build a new one from the key it really gets, here 2.
void TestCounterCore::autoNumberRebuiltAtSave() {
    // The counter showed key 1's number; another counter saved key 1 meanwhile.
    PaymentDraft d = FullDraft();
    d.PaymentID = QStringLiteral("RC-6900001");
    m_conn.Insert(
        QStringLiteral("tbl_SV_Payment"),
        {{QStringLiteral("PaymentPK"), 1}, {QStringLiteral("PaymentID"), QStringLiteral("RC-6900001")}});
    const SaveOutcome out = SaveData(m_conn, d, Context());
    QVERIFY(!out.Refused);
    QCOMPARE(out.PaymentPK, qint64(2));
    QCOMPARE(out.PaymentID, QStringLiteral("RC-6900002"));
    QCOMPARE(Count(2).ledger, 5);
}

// Saves a draft, loads it again and saves it changed, as a correction by another user on the next
// day. The header must be updated in place, and the old lines must give way to the new ones, with
// no leftovers.
void TestCounterCore::correctionReplacesLines() {
    PaymentDraft d = FullDraft();
    QVERIFY(!SaveData(m_conn, d, Context()).Refused);
    // Marks the stored postal lines as handed on, so that the zero sum checked further down can
    // only come from rows written anew.
    m_conn.Execute(QStringLiteral("UPDATE tbl_SV_PaymentPost SET PayReady = 1"));

    PaymentDraft c = TestDraft(kToday);
    QVERIFY(LoadPaymentHeader(m_conn, 1, c));
    c.NewTransaction = false;
    c.Post = LoadPostLines(m_conn, 1);
    c.Bills = LoadBillLines(m_conn, 1);
    c.Goods = LoadGoodsLines(m_conn, 1);
    c.Banks.clear(); // the clerk removed every bank line
    // Puts the marker back in place of the loaded code. The save must generate PS69000001 again,
    // so the code on the row being replaced must not count as taken.
    SetCell(c.Post[0], PostCol::PostID, AutoPostIDMarker());
    SaveContext later = Context();
    later.UserPK = 2;
    later.Today = kToday.addDays(1);
    later.Time = QTime(9, 30);
    const SaveOutcome out = SaveData(m_conn, c, later);
    QVERIFY(!out.Refused);
    QCOMPARE(out.PaymentID, QStringLiteral("RC-6900001"));

    Recordset h = m_conn.Query(QStringLiteral("SELECT * FROM tbl_SV_Payment"));
    QCOMPARE(h.RecordCount(), 1);
    // Who added the payment, and when, must survive a correction; only the modified date, the last
    // user and the payment time follow the second context.
    QCOMPARE(h.Text(QStringLiteral("DateAdded")), QStringLiteral("26/12/69"));
    QCOMPARE(h.Int(QStringLiteral("AddedByFK")), qint64(1));
    QCOMPARE(h.Text(QStringLiteral("DateModified")), QStringLiteral("27/12/69"));
    QCOMPARE(h.Int(QStringLiteral("LastUserFK")), qint64(2));
    QCOMPARE(h.Text(QStringLiteral("TimePayment")), QStringLiteral("09:30"));
    // The header total is worked out again without the removed bank line: 1,918 - 1,525 = 393.
    QCOMPARE(h.Double(QStringLiteral("TotalAmount")), 1918.0 - 1525.0);
    const Stored s = Count(1);
    QCOMPARE(s.post, 2);
    QCOMPARE(s.banks, 0);
    QCOMPARE(s.ledger, 4);
    // Fresh hand-on state, a generated code again for the marked line.
    QCOMPARE(m_conn.Scalar(QStringLiteral("SELECT sum(PayReady) FROM tbl_SV_PaymentPost")).toLongLong(),
             qint64(0));
    QCOMPARE(
        m_conn.Scalar(QStringLiteral("SELECT PostID FROM tbl_SV_PaymentPost WHERE ItemNo = 1")).toString(),
        QStringLiteral("PS69000001"));
    QCOMPARE(
        m_conn.Scalar(QStringLiteral("SELECT PostID FROM tbl_SV_PaymentPost WHERE ItemNo = 2")).toString(),
        QStringLiteral("EB123456789TH"));
    QVERIFY(m_conn.Scalar(QStringLiteral("SELECT Description FROM tbl_SV_PaymentDetail WHERE ServiceFK = 1"))
                .toString()
                .startsWith(QStringLiteral("PS69000001/")));
}

// A correction may keep its own receipt number but must not take one that belongs to another
// payment.
void TestCounterCore::correctionNumberChecks() {
    QVERIFY(!SaveData(m_conn, FullDraft(), Context()).Refused);
    QVERIFY(!SaveData(m_conn, FullDraft(), Context()).Refused); // RC-6900002

    PaymentDraft c = TestDraft(kToday);
    QVERIFY(LoadPaymentHeader(m_conn, 1, c));
    c.NewTransaction = false;
    c.Goods = LoadGoodsLines(m_conn, 1);
    // The stored header already has this number, so a plain search for duplicates would refuse the
    // payment because of itself.
    QVERIFY(!SaveData(m_conn, c, Context()).Refused); // unchanged number: its own

    // The blanks around the number must not hide the clash, and the message shows the number
    // without them.
    c.PaymentID = QStringLiteral(" RC-6900002 ");
    const SaveOutcome out = SaveData(m_conn, c, Context());
    QVERIFY(out.Refused);
    QCOMPARE(out.Refused->Message, QStringLiteral("มีเลขที่ใบเสร็จรับเงิน: RC-6900002 เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย."));
    // The correction before had a single goods line, hence one ledger row. It is still there, so
    // the refused save has deleted nothing.
    QCOMPARE(Count(1).ledger, 1); // the earlier correction stands
    QCOMPARE(CheckExistCode(m_conn, QStringLiteral("RC-6900002 ")), 1);
}

// Corrects payment 9, which is not stored. The save must refuse, and must neither create the
// header again nor leave lines without one.
void TestCounterCore::correctionWhoseHeaderIsGone() {
    PaymentDraft c = FullDraft();
    c.NewTransaction = false;
    c.TransactionPK = 9;
    c.PaymentID = QStringLiteral("RC-6900009");
    const SaveOutcome out = SaveData(m_conn, c, Context());
    QVERIFY(out.Refused);
    QCOMPARE(out.Refused->Message, QStringLiteral("ไม่พบข้อมูลที่คุณต้องการค้นหา."));
    QCOMPARE(out.Refused->Title, QStringLiteral("รายงานสถานะ"));
    QCOMPARE(m_conn.Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PaymentDetail")).toLongLong(),
             qint64(0));
    QCOMPARE(m_conn.Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_Payment")).toLongLong(), qint64(0));
}

// A number typed by hand is not replaced like an automatic one; the save refuses and sends the
// clerk back to the number field. The stored a-1 also blocks A-1, so case does not count.
void TestCounterCore::typedNumberTakenMeanwhile() {
    PaymentDraft d = FullDraft();
    d.AutoCode = false;
    d.PaymentID = QStringLiteral("A-1");
    m_conn.Insert(QStringLiteral("tbl_SV_Payment"),
                  {{QStringLiteral("PaymentPK"), 5}, {QStringLiteral("PaymentID"), QStringLiteral("a-1")}});
    const SaveOutcome out = SaveData(m_conn, d, Context());
    QVERIFY(out.Refused);
    QCOMPARE(out.Refused->Focus, CounterField::PaymentID);
    // Key 5 is in use, so the new payment would have been 6; nothing may be stored under it.
    QCOMPARE(Count(6).ledger, 0);
}

// Each row deletes one record that the full draft points to. The tab column names the page with
// the line at fault, counted from 0 for postal lines, and -1 stands for the header.
void TestCounterCore::rowsGoneMeanwhile_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("tab");
    QTest::newRow("customer") << "DELETE FROM tbl_AR_Customer WHERE CustomerPK = 0"
                              << "กรุณาเลือกรายชื่อลูกค้าให้เรียบร้อยก่อนด้วย." << -1;
    QTest::newRow("special service") << "DELETE FROM tbl_SV_PostSpecial WHERE PostSpecialPK = 1"
                                     << "กรุณาเลือกบริการไปรษณีย์ให้เรียบร้อยก่อนในรายการที่ 1" << 0;
    QTest::newRow("postal group") << "DELETE FROM tbl_SV_PostGroup WHERE PostGroupPK = 1"
                                  << "กรุณาเลือกบริการไปรษณีย์ให้เรียบร้อยก่อนในรายการที่ 1" << 0;
    QTest::newRow("bill service") << "DELETE FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK = 1"
                                  << "กรุณาเลือกบริการชำระเงินให้เรียบร้อยก่อนในรายการที่ 1" << 1;
    QTest::newRow("bank") << "DELETE FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK = 12"
                          << "กรุณาเลือกธนาคารให้เรียบร้อยก่อนในรายการที่ 1" << 2;
    QTest::newRow("goods") << "DELETE FROM tbl_IC_Product WHERE ProductPK = 1"
                           << "กรุณาเลือกรายการสินค้าให้เรียบร้อยก่อนในรายการที่ 1" << 3;
}

void TestCounterCore::rowsGoneMeanwhile() {
    QFETCH(QString, sql);
    QFETCH(QString, message);
    QFETCH(int, tab);
    const PaymentDraft d = FullDraft();
    // The draft must pass before the deletion, or the refusal below would prove nothing about the
    // deleted row.
    QVERIFY(!CheckRowsExist(m_conn, d));
    m_conn.Execute(sql);
    const SaveOutcome out = SaveData(m_conn, d, Context());
    QVERIFY(out.Refused);
    QCOMPARE(out.Refused->Message, message);
    QCOMPARE(out.Refused->Tab, tab);
    QCOMPARE(m_conn.Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_Payment")).toLongLong(), qint64(0));
    QCOMPARE(m_conn.Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PaymentDetail")).toLongLong(),
             qint64(0));
}

// One row per table and kind of save, ten in all. addRow() formats the row's name from its
// arguments, which newRow() does not do.
void TestCounterCore::failureInAnyLineRollsBack_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("correction");
    for (const char* t : {"tbl_SV_PaymentPost", "tbl_SV_PaymentPublic", "tbl_SV_PaymentBank",
                          "tbl_SV_Product", "tbl_SV_PaymentDetail"}) {
        QTest::addRow("new, %s", t) << QString::fromLatin1(t) << false;
        QTest::addRow("correction, %s", t) << QString::fromLatin1(t) << true;
    }
}

// A trigger makes one insert fail in the middle of a save. The error must reach the caller as a
// DbError, the transaction must be closed, and the database must be as it was before.
void TestCounterCore::failureInAnyLineRollsBack() {
    QFETCH(QString, table);
    QFETCH(bool, correction);
    PaymentDraft d = FullDraft();
    if (correction) {
        QVERIFY(!SaveData(m_conn, d, Context()).Refused);
        // Turns the draft just saved into a correction of payment 1. Its goods line is swapped for
        // another product, so a correction that was only half undone would show up in the ledger
        // text.
        d.NewTransaction = false;
        d.TransactionPK = 1;
        d.PaymentID = d.PaymentIDTag = QStringLiteral("RC-6900001");
        d.Goods[0] = TestGoodsLine(m_conn, 2, 1);
    }
    // Amounts and descriptions of the whole ledger as one text to compare afterwards. For a new
    // payment the ledger is empty and the text is too.
    const QString before =
        m_conn
            .Scalar(QStringLiteral(
                "SELECT group_concat(TotalAmount || Description, '|') FROM tbl_SV_PaymentDetail"))
            .toString();
    // The bank line's insert fails on the ledger row of the goods line: the last row written.
    const QString when =
        table == QLatin1String("tbl_SV_PaymentDetail") ? QStringLiteral("WHEN NEW.ServiceFK = 4") : QString();
    // Created after the first save, which it would otherwise stop. RAISE(ABORT) undoes only the
    // failing statement and leaves the transaction open, so the rows before it vanish only if
    // SaveData() rolls back.
    m_conn.Execute(
        QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON %1 %2 BEGIN SELECT RAISE(ABORT, 'disk "
                       "full'); END")
            .arg(table, when));
    bool thrown = false;
    try {
        SaveData(m_conn, d, Context());
    } catch (const DbError& e) {
        thrown = true;
        QVERIFY(e.Description.contains(QStringLiteral("disk full")));
    }
    QVERIFY(thrown);
    QVERIFY(!m_conn.InTransaction());
    // The bool counts as 0 or 1: a failed new payment leaves no header, and a failed correction
    // leaves the one it started from.
    QCOMPARE(m_conn.Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_Payment")).toLongLong(),
             qint64(correction));
    QCOMPARE(m_conn
                 .Scalar(QStringLiteral("SELECT group_concat(TotalAmount || Description, '|') FROM "
                                        "tbl_SV_PaymentDetail"))
                 .toString(),
             before);
    QCOMPARE(Count(1).post, correction ? 2 : 0);
}

// A payment must still load when the records its lines refer to are gone. The lines keep their
// keys and amounts and lose only the names that came from those records, and the checks then
// refuse them until the clerk chooses again.
void TestCounterCore::loadKeepsOrphanLinesInOrder() {
    PaymentDraft d = FullDraft();
    d.Post.append(TestPostLine(QStringLiteral("5"), QStringLiteral("3.00"), QStringLiteral("0"),
                               QStringLiteral("THIRD")));
    d.Goods.append(TestGoodsLine(m_conn, 2, 2));
    QVERIFY(!SaveData(m_conn, d, Context()).Refused);
    // Lines stored out of order, and every row they name deleted since.
    m_conn.Execute(QStringLiteral("UPDATE tbl_SV_PaymentPost SET PostPK = 100 - PostPK"));
    m_conn.Execute(QStringLiteral("DELETE FROM tbl_SV_PostSpecial WHERE PostSpecialPK = 1"));
    m_conn.Execute(QStringLiteral("DELETE FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK IN (1, 12)"));
    m_conn.Execute(QStringLiteral("DELETE FROM tbl_SV_BankDetail"));
    m_conn.Execute(QStringLiteral("DELETE FROM tbl_IC_Product WHERE ProductPK = 1"));
    m_conn.Execute(QStringLiteral("DELETE FROM tbl_AR_Customer"));

    PaymentDraft c;
    QVERIFY(LoadPaymentHeader(m_conn, 1, c));
    QCOMPARE(c.PaymentID, QStringLiteral("RC-6900001"));
    // Loading sets both the number and its tag to the stored receipt number.
    QCOMPARE(c.PaymentIDTag, c.PaymentID);
    QCOMPARE(c.DatePayment, kToday);
    QCOMPARE(c.Telephone, QStringLiteral("081-234-5678"));
    QVERIFY(c.CustomerKey.isEmpty());
    QVERIFY(c.CustomerName.isEmpty());
    QVERIFY(!LoadPaymentHeader(m_conn, 2, c));

    const auto post = LoadPostLines(m_conn, 1);
    QCOMPARE(post.size(), 3);
    // This cell holds the line's position, 1, and not its database key, which is 99 by now.
    QCOMPARE(Cell(post[0], PostCol::PK), QStringLiteral("1"));
    QCOMPARE(Cell(post[2], PostCol::PostID), QStringLiteral("THIRD"));
    QCOMPARE(Cell(post[0], PostCol::Description), QString());
    QCOMPARE(Cell(post[1], PostCol::Weight), QStringLiteral("1,500.00"));
    QCOMPARE(Cell(post[1], PostCol::CheckWeight), QStringLiteral("true"));
    // The key of the deleted service is kept although its description is empty, so the line still
    // says what it referred to.
    QCOMPARE(Cell(post[0], PostCol::SpecialPK), QStringLiteral("1"));

    const auto bills = LoadBillLines(m_conn, 1);
    QCOMPARE(bills.size(), 1);
    QCOMPARE(Cell(bills[0], BillCol::PayPublic), QStringLiteral("250.00"));
    QCOMPARE(Cell(bills[0], BillCol::ServiceDetailFK), QStringLiteral("1"));
    // The bill still has its service key and amount, but the service's name is gone, and that is
    // enough to refuse it.
    QVERIFY(VerifyPublicData(bills, QStringLiteral("x")));

    const auto banks = LoadBankLines(m_conn, 1);
    QCOMPARE(banks.size(), 1);
    QCOMPARE(Cell(banks[0], BankCol::PayBank), QStringLiteral("1,500.00"));
    QCOMPARE(Cell(banks[0], BankCol::FeeCharge), QStringLiteral("25.00"));
    QCOMPARE(VerifyBankData(banks)->Message, QStringLiteral("กรุณาเลือกธนาคารให้เรียบร้อยก่อนในรายการที่ 1"));

    const auto goods = LoadGoodsLines(m_conn, 1);
    QCOMPARE(goods.size(), 2);
    QCOMPARE(Cell(goods[0], GoodsCol::ProductPK), QStringLiteral("1"));
    QVERIFY(!IsGoodsLineEmpty(goods[0])); // kept on leaving it
    QCOMPARE(Cell(goods[0], GoodsCol::TotalAmount), QStringLiteral("105.00"));
    QCOMPARE(Cell(goods[1], GoodsCol::ProductName), QStringLiteral("กล่องพัสดุ"));
    // Product 2 still exists, so its line loads complete: 2 pieces at a profit of 250 each give
    // 500.00.
    QCOMPARE(Cell(goods[1], GoodsCol::TotalProfit), QStringLiteral("500.00"));
    // Still refused as a whole, because the first line has lost its product.
    QVERIFY(VerifyProductData(goods));
}

// Builds a main() with a QCoreApplication and no GUI, so the tests run without a display. The moc
// file is included after it because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCounterCore)
#include "tst_counter_core.moc"
