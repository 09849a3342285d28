/*
 * Turns receipt rows into the texts and heights of a printed receipt. FromRecordset reads a row,
 * Header takes the shared fields from the first one, Line must be called once for each row, and
 * Footer closes the receipt. Line and Footer share m_total and m_fees, so calling Line twice for a
 * row counts it twice, and Footer must come after the last line.
 */
#include "receipts/ReceiptContent.h"

#include "platform/db/Recordset.h"
#include "platform/ui/ThaiDate.h"

ReceiptRow ReceiptRow::FromRecordset(const Recordset& rs) {
    ReceiptRow r;
    r.paymentId = rs.Text(QStringLiteral("PaymentID"));
    r.customerName = rs.Text(QStringLiteral("CustomerName"));
    r.description = rs.Text(QStringLiteral("Description"));
    r.addressTo = rs.Text(QStringLiteral("AddressTo"));
    r.serviceFK = int(rs.Int(QStringLiteral("ServiceFK")));
    r.totalAmount = Currency::FromDouble(rs.Double(QStringLiteral("TotalAmount")));
    r.feeCome = Currency::FromDouble(rs.Double(QStringLiteral("FeeCome")));
    r.feeCharge = Currency::FromDouble(rs.Double(QStringLiteral("FeeCharge")));
    r.totalCome = Currency::FromDouble(rs.Double(QStringLiteral("TotalCome")));
    return r;
}

ReceiptContent::ReceiptContent(ReceiptKind kind, ShopStrings shop, Currency cash, QDateTime printTime)
    : m_kind(kind), m_shop(std::move(shop)), m_cash(cash), m_printTime(std::move(printTime)) {}

QString ReceiptContent::PrintStamp(const QDateTime& when) {
    return QStringLiteral("วันที่/เวลา:  ") + ThaiDate::ShortDate(when.date()) + QLatin1Char(' ') +
           when.time().toString(QStringLiteral("H:mm:ss"));
}

ReceiptHeader ReceiptContent::Header(const ReceiptRow& first) const {
    ReceiptHeader h;
    h.title = m_shop.name;
    if (m_kind == ReceiptKind::HalfA4) {
        // The wide sheet has one address line: the address and the district line side by side.
        h.address1 = m_shop.address + QLatin1Char(' ') + m_shop.districtLine;
        h.address2Visible = false;
    } else {
        h.address1 = m_shop.address;
        h.address2 = m_shop.districtLine;
    }
    h.address3 = m_shop.phoneLine;
    h.customer = QStringLiteral("ชื่อลูกค้า: ") + first.customerName.trimmed();
    h.paymentId = QStringLiteral("ใบเสร็จเลขที่: ") + first.paymentId.trimmed();
    h.datePrint = PrintStamp(m_printTime);
    return h;
}

ReceiptLine ReceiptContent::Line(const ReceiptRow& row) {
    const bool half = m_kind == ReceiptKind::HalfA4;
    const Currency t = row.totalAmount, c = row.feeCome, f = row.feeCharge;
    const QString a = row.addressTo.trimmed();
    ReceiptLine l;
    l.data = row.description.trimmed();
    const int withThird = half ? 945 : 810;
    const int withoutThird = half ? 600 : 555;
    l.detailHeight = a.isEmpty() ? withoutThird : withThird;
    l.addressVisible = !a.isEmpty();
    l.fee = kFeeCaption.toString();
    // Added before the switch, so every kind counts in the total; fees are added only in the cases
    // that have them.
    m_total += t.Rounded();
    switch (row.serviceFK) {
    case 1: { // postal item: the part of the total that is not a fee, or the weight
        // With a total of 50, FeeCome 30 and FeeCharge 5, the price is 15 and the fee 35. With a
        // total of 35 nothing remains, and TotalCome is printed behind the weight mark instead.
        const Currency rest = t - c - f;
        l.price = rest.IsZero() ? QStringLiteral("นน.@") + row.totalCome.Format() : rest.Format();
        l.feeCharge = (c + f).Format();
        l.addressTo = QStringLiteral("ชื่อผู้รับ ") + a;
        m_fees += (c + f).Rounded();
        break;
    }
    // Nothing is added to m_fees, so the whole amount stays in the footer's grand total. The
    // address is hidden even when the row has one.
    case 4: // goods: the profit in FeeCharge is no fee
        l.price = t.Format();
        l.fee.clear();
        l.addressVisible = false;
        l.detailHeight = half ? 600 : 300;
        break;
    case 7: // bank transfer
        l.price = (t - f).Format();
        l.feeCharge = f.Format();
        l.addressTo = QStringLiteral("บัญชี: ") + a;
        m_fees += f.Rounded();
        break;
    // Also takes serviceFK 0, a row without a kind.
    default: // bills, and a kind that is none of the above
        l.price = (t - f).Format();
        l.feeCharge = f.Format();
        l.addressTo = a;
        m_fees += f.Rounded();
        break;
    }
    // Removes a caption left standing alone, such as the recipient's prefix on a postal item
    // without an address.
    if (!l.addressVisible)
        l.addressTo.clear();
    return l;
}

ReceiptFooter ReceiptContent::Footer() {
    ReceiptFooter f;
    // The grand total leaves the fees out, while change and summary use the full sum. For a total
    // of 1050 with fees of 50 and cash of 1100, it prints 1000, fees 50, change 50 and summary
    // 1050.
    f.grandTotal = QStringLiteral("รวมจำนวนเงิน: ") + (m_total - m_fees).Format();
    f.totalFee = QStringLiteral("รวมค่าบริการ: ") + m_fees.Format();
    f.cash = QStringLiteral("เงินสดรับ: ") + m_cash.Format();
    f.moneyBack = QStringLiteral("เงินทอน: ") + (m_cash - m_total).Format();
    f.summary = m_kind == ReceiptKind::TwoInch
                    ? QStringLiteral("@") + m_total.Format() + QStringLiteral(" บ.")
                    : QStringLiteral("รวม: ") + m_total.Format() + QStringLiteral(" บาท.");
    // Reset only after every text is made; a second call would print zero sums with the same cash.
    m_total = Currency();
    m_fees = Currency();
    return f;
}
