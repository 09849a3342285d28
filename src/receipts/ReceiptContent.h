#pragma once

#include "platform/ui/Currency.h"

#include <QDateTime>
#include <QString>

class Recordset;

// The paper a receipt prints on: the settings row's PrintSize.
enum class ReceiptKind { QuarterA4 = 0, TwoInch = 1, ThreeInch = 2, HalfA4 = 3, NormalPrinter = 4 };

// The shop's lines at the head of every receipt.
struct ShopStrings {
    QString name, address, districtLine, phoneLine;
};

// One row of the receipt query: a line of the transaction with its header and customer. REALs
// become Currency at once (Currency::FromDouble), so every sum below is exact.
struct ReceiptRow {
    QString paymentId;
    QString customerName;
    QString description;
    QString addressTo;
    int serviceFK = 0; // 0: absent
    Currency totalAmount, feeCome, feeCharge, totalCome;

    static ReceiptRow FromRecordset(const Recordset& rs);
};

struct ReceiptHeader {
    QString title, address1, address2, address3, paymentId, customer, datePrint;
    bool address2Visible = true;
};

struct ReceiptLine {
    QString data, price, fee, feeCharge, addressTo;
    bool addressVisible = false;
    int detailHeight = 0; // twips
};

struct ReceiptFooter {
    QString grandTotal, totalFee, cash, moneyBack, summary;
};

// What a receipt says, apart from where it stands: the header from the first row, one line
// block per row by the rule of its service kind, and the footer with the totals, cash and
// change. Two running sums (the total and the fees), each addition rounded to satang first, are
// set back to 0 once the footer is made.
class ReceiptContent {
public:
    ReceiptContent(ReceiptKind kind, ShopStrings shop, Currency cash, QDateTime printTime);

    ReceiptHeader Header(const ReceiptRow& first) const;
    ReceiptLine Line(const ReceiptRow& row); // adds the row to the running sums
    ReceiptFooter Footer();                  // and sets the sums back to 0

    Currency RunningTotal() const { return m_total; }
    Currency RunningFees() const { return m_fees; }
    ReceiptKind Kind() const { return m_kind; }

    // "วันที่/เวลา:  " + the short date (Buddhist era), a blank and the time "H:mm:ss".
    static QString PrintStamp(const QDateTime& when);
    static constexpr QStringView kFeeCaption = u"ค่าบริการ";
    static constexpr QStringView kThankYou = u"โปรดเก็บไว้เป็นหลักฐาน ขอบคุณที่ใช้บริการ";

private:
    ReceiptKind m_kind;
    ShopStrings m_shop;
    Currency m_cash;
    QDateTime m_printTime;
    Currency m_total;
    Currency m_fees;
};
