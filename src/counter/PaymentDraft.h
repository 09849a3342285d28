#pragma once

// The transaction on the counter without its window: the header fields and the four kinds of
// lines, each line holding the texts of its grid row (column n at index n - 1), with the rules
// that recompute a line, add up the total and check the lines before a new line or the pay.
// frmPaymentMain keeps its grids and this draft in step; the save and the load work on it.

#include "platform/ui/Currency.h"
#include "platform/ui/MessageBox.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Column numbers of the postal grid SGGridPost (the contract with the postal item dialog).
namespace PostCol {
enum : int {
    PK = 1,
    PostGroupPK,
    Description,
    Weight,
    FeePost,
    FeeCharge,
    TotalAmount,
    AddressTo,
    AddressFrom,
    SpecialPK,
    PostPK,
    PostID,
    CheckWeight,
    Count = CheckWeight
};
}
// Column numbers of the bill grid SGGridPublic.
namespace BillCol {
enum : int {
    PublicPK = 1,
    ServiceGroupName,
    ServiceName,
    PublicNumber,
    PublicOwner,
    PayPublic,
    FeeCharge,
    TotalAmount,
    ServiceFK,
    ServiceDetailFK,
    ServiceDetailName,
    Count = ServiceDetailName
};
}
// Column numbers of the bank transfer grid SGGridBank.
namespace BankCol {
enum : int {
    BankPK = 1,
    BankName,
    BankDetailName,
    BankNumber,
    BankOwner,
    BankBranch,
    PayBank,
    FeeCharge,
    TotalAmount,
    ServiceFK,
    ServiceDetailFK,
    ServiceDetailName,
    Count = ServiceDetailName
};
}
// Column numbers of the goods grid SGGridProduct.
namespace GoodsCol {
enum : int {
    ProductPK = 1,
    ProductID,
    ProductName,
    UnitName,
    PriceCash,
    Quantity,
    TotalAmount,
    PriceUnit,
    TotalProfit,
    Count = TotalProfit
};
}

// The tabs of tabData, in the order of the grids.
enum CounterTab { TabPost = 0, TabBills = 1, TabBanks = 2, TabGoods = 3 };

// One grid row: column n at index n - 1.
using CounterLine = QStringList;

// The text of column col ("" when the line is shorter).
QString Cell(const CounterLine& line, int col);
// Writes column col, lengthening the line when needed.
void SetCell(CounterLine& line, int col, const QString& text);

// Column 12 of a postal line whose code the save is to generate.
QString AutoPostIDMarker();

// The number at the start of a key cell's text; 0 when it does not start with a number.
qint64 KeyOfCell(const QString& text);
// A money or weight cell as stored: its amount rounded to two decimals (0 for text that is no
// amount, a lone "." included).
Currency MoneyOfCell(const QString& text);
// A quantity cell: the whole number it holds (not narrowed: a pasted 2147483648 stays itself), 0
// for anything else.
qint64 QuantityOfCell(const QString& text);
// The most a goods line takes: the three digits its quantity cell holds.
constexpr qint64 kQuantityLimit = 999;
// A weight-flag cell: "true", "True" or a non-zero number.
bool FlagOfCell(const QString& text);

struct PaymentDraft {
    bool NewTransaction = true;
    qint64 TransactionPK = 0;
    QString PaymentID;    // the receipt-number box
    QString PaymentIDTag; // the number as saved; empty for a new transaction
    bool AutoCode = true; // the auto-number box, ticked
    QString CustomerKey;  // the chosen customer (tag of the code box); empty when none
    QString CustomerID;   // the code box
    QString CustomerName; // the name box
    QDate DatePayment;
    QString Telephone;
    QList<CounterLine> Post, Bills, Banks, Goods;

    bool HasLines() const {
        return !Post.isEmpty() || !Bills.isEmpty() || !Banks.isEmpty() || !Goods.isEmpty();
    }
    // A new transaction with the auto-number box ticked: the save takes the receipt number inside
    // its own transaction, so the number shown until then is only the next free one at the time
    // (another counter on the file may take it first) and nothing checks it before the save.
    bool NumberedAtSave() const { return NewTransaction && AutoCode; }
};

// The running total: the line totals of every grid in the order postal, bills, banks, goods,
// each new sum rounded to two decimals.
Currency CalFee(const PaymentDraft& draft);

// A bill service or a bank as the rate tables hold it.
struct ServiceChoice {
    qint64 ServiceDetailPK = 0;
    int ServiceKind = 0;
    QString Name;
    Currency Rate;
};
// A goods row with its unit.
struct GoodsChoice {
    qint64 ProductPK = 0;
    QString ProductID;
    QString ProductName;
    QString UnitName;
    Currency PriceCash; // sale price
    Currency PriceUnit; // cost price
};

// New lines as the add commands append them (row: the line's row number, kept in column 1).
CounterLine NewBillLine(int row);
CounterLine NewBankLine(int row);
CounterLine NewGoodsLine();

// The chosen service's fee, kind, key and name into a bill line.
void ApplyBillService(CounterLine& line, const ServiceChoice& service);
// The chosen bank's fee, kind, key and name into a bank line.
void ApplyBankService(CounterLine& line, const ServiceChoice& bank);
// Fills a goods line afresh from the goods row: quantity 1, total and profit of one unit.
void FillGoods(CounterLine& line, const GoodsChoice& goods);

// Amount "0.00" form, line total amount plus fee.
void RecomputeBill(CounterLine& line);
// Amount "0.00" form, fee whole baht (halves up), line total amount plus fee. A fee that is no
// amount is left as it is and adds nothing; the pay refuses it.
void RecomputeBank(CounterLine& line);
// Quantity as a whole number, total and profit. Returns false when the quantity was empty or
// "0" and became 1: the clerk is then told that at least one item must be sold. A quantity out of
// 0 to kQuantityLimit (pasted, not typed) prices nothing, and the pay refuses the line.
bool RecomputeGoods(CounterLine& line);
// True for a goods line that holds no goods (no goods key): it is dropped when the clerk leaves it.
bool IsGoodsLineEmpty(const CounterLine& line);

// A refused check: what to tell the clerk and where to take them.
enum class CounterField { None, PaymentID, CustomerID, CustomerPicker };
struct CheckFailure {
    QString Message;
    MsgIcon Icon = MsgIcon::Warning;
    QString Title = QStringLiteral("รายงานสถานะ");
    int Tab = -1; // the tab to bring forward, -1 for none
    CounterField Focus = CounterField::None;
};

// The message of the three line checks, for the first failing line (none when all pass). An
// amount, bank fee or quantity below zero, a fee that is no amount and a quantity beyond its
// cell's range are refused with the message that asks for that cell.
// numberCaption is the bill grid's current caption of its number column.
std::optional<CheckFailure> VerifyPublicData(const QList<CounterLine>& bills, const QString& numberCaption);
std::optional<CheckFailure> VerifyProductData(const QList<CounterLine>& goods);
std::optional<CheckFailure> VerifyBankData(const QList<CounterLine>& banks);

// The pay command's header checks: lines present, receipt number, customer code and name.
std::optional<CheckFailure> CheckPayHeader(const PaymentDraft& draft);
// The refusal of a typed receipt number that another transaction carries.
CheckFailure DuplicateNumber(const QString& paymentID);
// The refusal when no customer is set for a line command.
CheckFailure NoCustomerForLine();
