/*
 * Holds the counter's rules as functions on lines of text cells, without touching the grid or the
 * database. A line is started by a New function, takes its service or product from an Apply or
 * Fill function, and gets its totals from a Recompute function; CalFee then adds up the totals.
 * The checks return the first failure found, or nothing when all is in order. Amounts are kept as
 * text and parsed at each use, so every step must leave text the next one can read.
 */
#include "counter/PaymentDraft.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// The line messages end where the line number belongs; LineFailure appends it.
const QString kChooseService = QStringLiteral("กรุณาเลือกบริการชำระเงินให้เรียบร้อยก่อนในรายการที่ ");
const QString kAmountDue = QStringLiteral("กรุณาป้อนยอดเงินที่ต้องชำระให้เรียบร้อยก่อนในรายการที่ ");
const QString kAmountMax = QStringLiteral("กรุณาป้อนยอดเงินไม่เกิน 99999.99 บาทในรายการที่ ");
const QString kChooseBank = QStringLiteral("กรุณาเลือกธนาคารให้เรียบร้อยก่อนในรายการที่ ");
const QString kChooseType = QStringLiteral("กรุณาเลือกประเภทบัญชีให้เรียบร้อยก่อนในรายการที่ ");
const QString kAccountNumber = QStringLiteral("กรุณาป้อนหมายเลขบัญชีให้เรียบร้อยก่อนในรายการที่ ");
const QString kTransferAmount = QStringLiteral("กรุณาป้อนยอดเงินที่ต้องการโอนให้เรียบร้อยก่อนในรายการที่ ");
const QString kGoodsCode = QStringLiteral("กรุณาป้อนรหัสสินค้าให้เรียบร้อยก่อนในรายการที่ ");
const QString kChooseGoods = QStringLiteral("กรุณาเลือกรายการสินค้าให้เรียบร้อยก่อนในรายการที่ ");
const QString kGoodsQuantity = QStringLiteral("กรุณาป้อนจำนวนสินค้าให้เรียบร้อยก่อนในรายการที่ ");
const QString kBankFee = QStringLiteral("กรุณาป้อนค่าบริการให้เรียบร้อยก่อนในรายการที่ ");

// Raw values carry four decimals, so 99,999.99 is 999999900.
const Currency kAmountLimit = Currency::FromRaw(999999900); // 99,999.99
// WholeBaht rounds 99,999.99 up to 100000, so the fee limit has to admit that figure.
const Currency kFeeLimit = Currency::FromInt(100000);       // 99,999.99 in whole baht

// The row is the number the clerk sees, counted from 1.
CheckFailure LineFailure(const QString& text, int row, int tab) {
    CheckFailure f;
    f.Message = text + QString::number(row);
    f.Tab = tab;
    return f;
}

// An amount cell after a recompute: "0.00" form without separators.
QString PlainAmount(const QString& text) {
    // A stored "1,000.00" becomes "1000.00"; a blank, or text that is no amount, counts as zero.
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("0"))
        return QStringLiteral("0.00");
    return MoneyOfCell(t).FormatPlain();
}

// Whole baht, halves up (12.50 gives 13).
qint64 WholeBaht(Currency c) {
    // With four decimals 12.50 is 125000; adding 5000 and dividing by 10000 gives 13. Integer
    // division cuts toward zero, so negatives are turned positive first and get one unit less than
    // half: -12.50 gives -12, while -12.51 gives -13.
    const qint64 raw = c.Raw();
    const qint64 half = Currency::Scale / 2;
    return raw >= 0 ? (raw + half) / Currency::Scale : -((-raw + half - 1) / Currency::Scale);
}

} // namespace

// A column outside the line reads as empty text, so callers need not check the length of a short
// line.
QString Cell(const CounterLine& line, int col) {
    return col >= 1 && col <= line.size() ? line.at(col - 1) : QString();
}

// Lengthens a short line with empty cells up to the column: setting column 4 of an empty line
// gives four cells. Columns below 1 are ignored.
void SetCell(CounterLine& line, int col, const QString& text) {
    if (col < 1)
        return;
    while (line.size() < col)
        line.append(QString());
    line[col - 1] = text;
}

QString AutoPostIDMarker() {
    return QStringLiteral("อัตโนมัติ");
}

// Takes only the number at the start of the text and rounds it: "12 abc" gives 12, "2.6" gives 3.
// Text without a leading number gives 0, which the callers read as no key.
qint64 KeyOfCell(const QString& text) {
    static const QRegularExpression lead(QStringLiteral("^\\s*[-+]?\\d+(\\.\\d*)?"));
    const auto m = lead.match(text);
    if (!m.hasMatch())
        return 0;
    return qint64(std::llround(m.captured(0).trimmed().toDouble()));
}

// Unreadable text gives zero, so the checks that ask for an amount above zero refuse it.
Currency MoneyOfCell(const QString& text) {
    return Currency::ParseOrZero(text).Rounded();
}

// Rounds to a whole number, so "2.5" gives 3. Unreadable text gives 0, which VerifyProductData
// refuses.
qint64 QuantityOfCell(const QString& text) {
    const auto c = Currency::Parse(text);
    if (!c)
        return 0;
    return WholeBaht(*c);
}

// True for the word in upper or lower case and for a nonzero number, so "1" and "-1" both count as
// set; a blank is false.
bool FlagOfCell(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return KeyOfCell(t) != 0;
}

// Adds the totals as the lines hold them and does not derive them again, so a changed line must be
// recomputed first. A blank or unreadable total adds nothing.
Currency CalFee(const PaymentDraft& draft) {
    Currency total;
    auto add = [&total](const QList<CounterLine>& lines, int col) {
        for (const CounterLine& line : lines)
            total = (total + Currency::ParseOrZero(Cell(line, col))).Rounded();
    };
    add(draft.Post, PostCol::TotalAmount);
    add(draft.Bills, BillCol::TotalAmount);
    add(draft.Banks, BankCol::TotalAmount);
    add(draft.Goods, GoodsCol::TotalAmount);
    return total;
}

// The service cells stay blank, so VerifyPublicData refuses the line until a service is chosen.
CounterLine NewBillLine(int row) {
    CounterLine line(BillCol::Count);
    SetCell(line, BillCol::PublicPK, QString::number(row));
    SetCell(line, BillCol::PayPublic, QStringLiteral("0.00"));
    SetCell(line, BillCol::FeeCharge, QStringLiteral("0.00"));
    SetCell(line, BillCol::TotalAmount, QStringLiteral("0.00"));
    return line;
}

// The fee starts as "0", not "0.00", because RecomputeBank keeps it in whole baht.
CounterLine NewBankLine(int row) {
    CounterLine line(BankCol::Count);
    SetCell(line, BankCol::BankPK, QString::number(row));
    SetCell(line, BankCol::PayBank, QStringLiteral("0.00"));
    SetCell(line, BankCol::FeeCharge, QStringLiteral("0"));
    SetCell(line, BankCol::TotalAmount, QStringLiteral("0.00"));
    return line;
}

// The product key stays blank, so IsGoodsLineEmpty holds until FillGoods sets it.
CounterLine NewGoodsLine() {
    CounterLine line(GoodsCol::Count);
    SetCell(line, GoodsCol::PriceCash, QStringLiteral("0.00"));
    SetCell(line, GoodsCol::Quantity, QStringLiteral("1"));
    SetCell(line, GoodsCol::TotalAmount, QStringLiteral("0.00"));
    SetCell(line, GoodsCol::PriceUnit, QStringLiteral("0"));
    SetCell(line, GoodsCol::TotalProfit, QStringLiteral("0"));
    return line;
}

// The service's name is stored beside the one shown so that VerifyPublicData can tell whether the
// fee and keys belong to it. The total is left alone; RecomputeBill has to follow.
void ApplyBillService(CounterLine& line, const ServiceChoice& service) {
    SetCell(line, BillCol::FeeCharge, service.Rate.Format());
    SetCell(line, BillCol::ServiceFK, QString::number(service.ServiceKind));
    SetCell(line, BillCol::ServiceDetailFK, QString::number(service.ServiceDetailPK));
    SetCell(line, BillCol::ServiceDetailName, service.Name);
}

// The fee is written with its decimals here and becomes whole baht in RecomputeBank: a rate of
// 12.50 ends up as 13.
void ApplyBankService(CounterLine& line, const ServiceChoice& bank) {
    SetCell(line, BankCol::FeeCharge, bank.Rate.Format());
    SetCell(line, BankCol::ServiceFK, QString::number(bank.ServiceKind));
    SetCell(line, BankCol::ServiceDetailFK, QString::number(bank.ServiceDetailPK));
    SetCell(line, BankCol::ServiceDetailName, bank.Name);
}

void FillGoods(CounterLine& line, const GoodsChoice& goods) {
    SetCell(line, GoodsCol::ProductPK, QString::number(goods.ProductPK));
    SetCell(line, GoodsCol::ProductID, goods.ProductID);
    SetCell(line, GoodsCol::ProductName, goods.ProductName);
    SetCell(line, GoodsCol::UnitName, goods.UnitName);
    SetCell(line, GoodsCol::PriceCash, goods.PriceCash.Format());
    SetCell(line, GoodsCol::PriceUnit, goods.PriceUnit.Format());
    // Choosing a product sets the quantity back to 1, so the totals below are those of one unit.
    SetCell(line, GoodsCol::Quantity, QStringLiteral("1"));
    // Arithmetic on the prices as the line shows them.
    const Currency cash = MoneyOfCell(Cell(line, GoodsCol::PriceCash));
    const Currency cost = MoneyOfCell(Cell(line, GoodsCol::PriceUnit));
    // A cash price of 50.00 and a unit price of 35.00 give a total of 50.00 and a profit of 15.00.
    SetCell(line, GoodsCol::TotalAmount, cash.Format());
    SetCell(line, GoodsCol::TotalProfit, (cash - cost).Format());
}

// The amount is normalised before it is added, so the total agrees with what the cell shows. The
// fee is read but not rewritten: 100.00 with a fee of 10.00 gives 110.00.
void RecomputeBill(CounterLine& line) {
    SetCell(line, BillCol::PayPublic, PlainAmount(Cell(line, BillCol::PayPublic)));
    const Currency total = Currency::ParseOrZero(Cell(line, BillCol::PayPublic)) +
                           Currency::ParseOrZero(Cell(line, BillCol::FeeCharge));
    SetCell(line, BillCol::TotalAmount, total.Format());
}

// Both cells are rewritten before the total is read from them, so the rounded fee is the one
// charged: "1,000.00" with a fee of "12.50" becomes 1000.00 and 13, in total 1013 baht.
void RecomputeBank(CounterLine& line) {
    SetCell(line, BankCol::PayBank, PlainAmount(Cell(line, BankCol::PayBank)));
    const QString fee = Cell(line, BankCol::FeeCharge).trimmed();
    // Parse tells unreadable text from a true zero, which ParseOrZero would not.
    const std::optional<Currency> feeAmount = Currency::Parse(fee);
    if (fee.isEmpty() || fee == QLatin1String("0"))
        SetCell(line, BankCol::FeeCharge, QStringLiteral("0"));
    else if (feeAmount)
        SetCell(line, BankCol::FeeCharge, QString::number(WholeBaht(*feeAmount)));
    // Text that is no amount stays as it came, counting nothing, so the pay asks for the fee
    // instead of the sale going without one.
    const Currency total = Currency::ParseOrZero(Cell(line, BankCol::PayBank)) +
                           Currency::ParseOrZero(Cell(line, BankCol::FeeCharge));
    SetCell(line, BankCol::TotalAmount, total.Format());
}

// A blank or "0" quantity is replaced by 1, and the false result tells the caller so. Three units
// at 50.00 with a unit price of 35.00 give a total of 150.00 and a profit of 45.00.
bool RecomputeGoods(CounterLine& line) {
    const QString typed = Cell(line, GoodsCol::Quantity).trimmed();
    const bool atLeastOne = !(typed.isEmpty() || typed == QLatin1String("0"));
    const qint64 quantity = atLeastOne ? QuantityOfCell(typed) : 1;
    SetCell(line, GoodsCol::Quantity, QString::number(quantity));
    // A quantity out of range stays in its cell for VerifyProductData to refuse but is priced as
    // 0, so an oversized number is never multiplied.
    const qint64 priced = quantity >= 0 && quantity <= kQuantityLimit ? quantity : 0;
    const Currency cash = Currency::ParseOrZero(Cell(line, GoodsCol::PriceCash));
    const Currency cost = Currency::ParseOrZero(Cell(line, GoodsCol::PriceUnit));
    SetCell(line, GoodsCol::TotalAmount, (cash * priced).Format());
    SetCell(line, GoodsCol::TotalProfit, ((cash - cost) * priced).Format());
    return atLeastOne;
}

bool IsGoodsLineEmpty(const CounterLine& line) {
    return KeyOfCell(Cell(line, GoodsCol::ProductPK)) == 0;
}

// Goes through the lines from the top and reports the first fault with its line number; an empty
// list passes. numberCaption is put into the message that asks for the bill's number.
std::optional<CheckFailure> VerifyPublicData(const QList<CounterLine>& bills, const QString& numberCaption) {
    for (int i = 0; i < bills.size(); ++i) {
        const CounterLine& line = bills.at(i);
        const int row = i + 1;
        const QString shown = Cell(line, BillCol::ServiceName);
        // A service without a key, or one whose name is not the one the line took its fee and
        // kind from (renamed or removed since the list was filled), is chosen again.
        if (shown.isEmpty() || KeyOfCell(Cell(line, BillCol::ServiceDetailFK)) == 0 ||
            shown != Cell(line, BillCol::ServiceDetailName))
            return LineFailure(kChooseService, row, TabBills);
        if (Cell(line, BillCol::PublicNumber).isEmpty())
            return LineFailure(QStringLiteral("กรุณาป้อน ") + numberCaption +
                                   QStringLiteral(" ให้เรียบร้อยก่อนในรายการที่ "),
                               row, TabBills);
        const Currency amount = MoneyOfCell(Cell(line, BillCol::PayPublic));
        if (amount <= Currency())
            return LineFailure(kAmountDue, row, TabBills);
        // The limit itself is allowed: 99,999.99 passes and 100,000.00 is refused.
        if (amount > kAmountLimit)
            return LineFailure(kAmountMax, row, TabBills);
    }
    return std::nullopt;
}

std::optional<CheckFailure> VerifyBankData(const QList<CounterLine>& banks) {
    for (int i = 0; i < banks.size(); ++i) {
        const CounterLine& line = banks.at(i);
        const int row = i + 1;
        const QString shown = Cell(line, BankCol::BankName);
        // The shown name must equal the hidden one that came with the fee and keys; after a lookup
        // that found nothing the two can differ.
        if (shown.isEmpty() || KeyOfCell(Cell(line, BankCol::ServiceDetailFK)) == 0 ||
            shown != Cell(line, BankCol::ServiceDetailName))
            return LineFailure(kChooseBank, row, TabBanks);
        if (Cell(line, BankCol::BankDetailName).isEmpty())
            return LineFailure(kChooseType, row, TabBanks);
        if (Cell(line, BankCol::BankNumber).isEmpty())
            return LineFailure(kAccountNumber, row, TabBanks);
        const Currency amount = MoneyOfCell(Cell(line, BankCol::PayBank));
        if (amount <= Currency())
            return LineFailure(kTransferAmount, row, TabBanks);
        if (amount > kAmountLimit)
            return LineFailure(kAmountMax, row, TabBanks);
        // The fee, the bank's or one the clerk typed over it: whole baht from 0 to the bank's
        // rate at its highest (rates take five digits, the typed fee three).
        const QString fee = Cell(line, BankCol::FeeCharge).trimmed();
        // A blank fee counts as zero and passes. Unreadable text is turned into -1, so the range
        // test below refuses it.
        const Currency feeAmount =
            fee.isEmpty() ? Currency() : Currency::Parse(fee).value_or(Currency::FromInt(-1));
        if (feeAmount < Currency() || feeAmount > kFeeLimit)
            return LineFailure(kBankFee, row, TabBanks);
    }
    return std::nullopt;
}

std::optional<CheckFailure> VerifyProductData(const QList<CounterLine>& goods) {
    for (int i = 0; i < goods.size(); ++i) {
        const CounterLine& line = goods.at(i);
        const int row = i + 1;
        if (Cell(line, GoodsCol::ProductID).isEmpty())
            return LineFailure(kGoodsCode, row, TabGoods);
        // A product code alone is not enough: without a product name and a nonzero key no product
        // was filled in.
        if (Cell(line, GoodsCol::ProductName).isEmpty() || IsGoodsLineEmpty(line))
            return LineFailure(kChooseGoods, row, TabGoods);
        // Rounded as in RecomputeGoods, so "0.4" counts as 0 and is refused.
        const qint64 quantity = QuantityOfCell(Cell(line, GoodsCol::Quantity));
        if (quantity < 1 || quantity > kQuantityLimit)
            return LineFailure(kGoodsQuantity, row, TabGoods);
    }
    return std::nullopt;
}

// Checks for lines first, then the receipt number, then the customer, so the clerk is asked for
// one thing at a time.
std::optional<CheckFailure> CheckPayHeader(const PaymentDraft& draft) {
    CheckFailure f;
    if (!draft.HasLines()) {
        f.Message = QStringLiteral("ยังไม่มีข้อมูลที่จะทำการบันทึกผล.");
        f.Icon = MsgIcon::Information;
        return f;
    }
    if (draft.PaymentID.trimmed().isEmpty()) {
        f.Message = QStringLiteral("กรุณาป้อนเลขที่ใบเสร็จรับเงินให้เรียบร้อยก่อนด้วย.");
        f.Focus = CounterField::PaymentID;
        return f;
    }
    // Set once for both customer checks below, which differ only in where the focus goes. When
    // both pass, f is dropped and nothing is reported.
    f.Message = QStringLiteral("กรุณาเลือกรายชื่อลูกค้าให้เรียบร้อยก่อนด้วย.");
    // The typed code and the customer's key must both be there; a code without a key is no chosen
    // customer.
    if (draft.CustomerID.trimmed().isEmpty() || draft.CustomerKey.isEmpty()) {
        f.Focus = CounterField::CustomerID;
        return f;
    }
    if (draft.CustomerName.isEmpty()) {
        f.Focus = CounterField::CustomerPicker;
        return f;
    }
    return std::nullopt;
}

// Only words the refusal; whether the number is taken is for the caller to find out. The number is
// trimmed for display and the focus returns to its field.
CheckFailure DuplicateNumber(const QString& paymentID) {
    CheckFailure f;
    f.Message = QStringLiteral("มีเลขที่ใบเสร็จรับเงิน: ") + paymentID.trimmed() +
                QStringLiteral(" เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย.");
    f.Focus = CounterField::PaymentID;
    return f;
}

// Shown as information and sends the focus to the customer's code.
CheckFailure NoCustomerForLine() {
    CheckFailure f;
    f.Message = QStringLiteral("กรุณาเลือกรายชื่อลูกค้าหรือผู้ใช้บริการก่อนด้วย.");
    f.Icon = MsgIcon::Information;
    f.Focus = CounterField::CustomerID;
    return f;
}
