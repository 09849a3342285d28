/*
 * Turns a question about payments into SQL with its bound values, runs it, and converts the raw
 * rows into typed ones. Each question has a statement builder, a row reader and a function that
 * joins the two through RunStatement; the windows may also take the builder and reader separately.
 * Builder and reader are tied by column position alone, so a change to a SELECT list needs the
 * same change in its reader. The placeholders are positional too: search text or service kind is
 * bound first, and the date range last. The readers share StoredPaymentDay and StoredMoney.
 */
#include "reports/ReportQueries.h"

#include "platform/db/Connection.h"

namespace {

const QString kRangeTest = QStringLiteral("tbl_SV_Payment.DatePayment BETWEEN ? AND ?");

// Appends the two range values, so call it after the other values are bound: kRangeTest stands
// last among the conditions of each statement here. ISO text sorts in date order, which is what
// makes BETWEEN work on it.
void BindRange(ReportStatement& st, const QDate& begin, const QDate& end) {
    st.params << begin.toString(Qt::ISODate) << end.toString(Qt::ISODate);
}

// Collects the rows in the order the statement gives them. An exception from the connection passes
// straight through, and the partly filled list is dropped.
template <typename Row, typename Reader>
QVector<Row> RunStatement(Connection& conn, const ReportStatement& st, Reader read) {
    QVector<Row> out;
    conn.ForEachRow(st.sql, st.params, [&](const StoredRow& raw) { out.push_back(read(raw)); });
    return out;
}

QString TextOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// A table name cannot be bound to a "?", so it goes into the SQL text itself, picked from this
// fixed set. A new ServiceMember needs a case here and a table with the columns PaymentPK,
// ServiceFK, TotalAmount and FeeCharge.
QString LineTable(ServiceMember member) {
    switch (member) {
    case ServiceMember::Post:
        return QStringLiteral("tbl_SV_PaymentPost");
    case ServiceMember::Public:
        return QStringLiteral("tbl_SV_PaymentPublic");
    case ServiceMember::Bank:
        return QStringLiteral("tbl_SV_PaymentBank");
    case ServiceMember::Product:
        return QStringLiteral("tbl_SV_PaymentDetail");
    }
    // Reached only by a value outside the enum; the empty name then makes a statement that SQLite
    // rejects.
    return {};
}

} // namespace

QDate StoredPaymentDay(const QVariant& stored) {
    if (stored.isNull())
        return {};
    // The rows of one day follow each other: the last text read is remembered, so a list of
    // thousands of payments reads each day once.
    thread_local QString lastText;
    // Kept per thread, so readers on different threads do not disturb each other's remembered day.
    thread_local QDate lastDay;
    const QString text = stored.toString();
    // An empty text equals the initial null QString and gives back the still invalid lastDay;
    // after a real day it is parsed and gives an invalid date as well.
    if (text != lastText) {
        // Only the first ten characters count, so "2019-01-31 00:00:00" reads as 31 January 2019.
        lastDay = QDate::fromString(text.left(10), Qt::ISODate);
        lastText = text;
    }
    return lastDay;
}

Currency StoredMoney(const QVariant& stored) {
    if (stored.isNull())
        return {};
    // Binary fractions leave a tail in sums: 0.1 + 0.2 can arrive as 0.30000000000000004 and
    // becomes 0.30 here.
    return Currency::FromDouble(stored.toDouble()).Rounded();
}

// ---------------------------------------------------------------- postal item counts

ReportStatement PostalItemCountsStatement(const QDate& begin, const QDate& end) {
    ReportStatement st;
    // THAI is not one of SQLite's built-in collations, so the connection must have registered it
    // before this statement is prepared. Grouping goes by the names and not by their keys, which
    // is why equal names fall into one row.
    st.sql =
        QStringLiteral(
            "SELECT tbl_SV_Payment.DatePayment, Count(tbl_SV_PaymentPost.SpecialFK) AS CountOfSpecialFK, "
            "tbl_SV_PostSpecial.PostSpecialName, tbl_SV_PostGroup.PostGroupName "
            "FROM tbl_SV_Payment "
            "INNER JOIN tbl_SV_PaymentPost ON tbl_SV_Payment.PaymentPK = tbl_SV_PaymentPost.PaymentPK "
            "INNER JOIN tbl_SV_PostSpecial ON tbl_SV_PostSpecial.PostSpecialPK = "
            "tbl_SV_PaymentPost.SpecialFK "
            "INNER JOIN tbl_SV_PostGroup ON tbl_SV_PostGroup.PostGroupPK = tbl_SV_PaymentPost.GroupFK "
            "WHERE ") +
        kRangeTest +
        QStringLiteral(
            " GROUP BY tbl_SV_Payment.DatePayment, tbl_SV_PostSpecial.PostSpecialName, "
            "tbl_SV_PostGroup.PostGroupName "
            "ORDER BY tbl_SV_Payment.DatePayment DESC, tbl_SV_PostGroup.PostGroupName COLLATE THAI, "
            "tbl_SV_PostSpecial.PostSpecialName COLLATE THAI");
    BindRange(st, begin, end);
    return st;
}

PostalCountRow ReadPostalCountRow(const StoredRow& raw) {
    PostalCountRow r;
    r.day = StoredPaymentDay(raw.value(0));
    r.count = raw.value(1).toInt();
    // The SELECT lists the special name before the group name, the reverse of the order in
    // PostalCountRow.
    r.specialName = TextOf(raw.value(2));
    r.groupName = TextOf(raw.value(3));
    return r;
}

QVector<PostalCountRow> PostalItemCounts(Connection& conn, const QDate& begin, const QDate& end) {
    return RunStatement<PostalCountRow>(conn, PostalItemCountsStatement(begin, end), ReadPostalCountRow);
}

// ---------------------------------------------------------------- payment list

ReportStatement PaymentListStatement(const QDate& begin, const QDate& end, const QString& search) {
    ReportStatement st;
    st.sql = QStringLiteral(
        "SELECT tbl_SV_Payment.PaymentPK, tbl_SV_Payment.PaymentID, tbl_AR_Customer.CustomerName, "
        "tbl_SV_Payment.DatePayment, tbl_SV_Payment.TotalAmount, tbl_SV_Payment.TotalFeeCharge "
        "FROM tbl_SV_Payment INNER JOIN tbl_AR_Customer "
        "ON tbl_SV_Payment.CustomerFK = tbl_AR_Customer.CustomerPK WHERE ");
    const QString text = search.trimmed();
    if (!text.isEmpty()) {
        // The parentheses are needed because AND binds tighter than OR: without them a matching
        // receipt number would be listed whatever its date.
        st.sql += QStringLiteral("(tbl_SV_Payment.PaymentID LIKE ? ESCAPE '\\' "
                                 "OR tbl_AR_Customer.CustomerName LIKE ? ESCAPE '\\') AND ");
        // One value for each of the two LIKE placeholders, added before the range because they
        // come first in the text.
        st.params << LikeContains(text) << LikeContains(text);
    }
    // PaymentPK settles ties, so payments of one day with the same receipt number keep a stable
    // order between reloads.
    st.sql += kRangeTest + QStringLiteral(" ORDER BY tbl_SV_Payment.DatePayment DESC, "
                                          "tbl_SV_Payment.PaymentID DESC, tbl_SV_Payment.PaymentPK DESC");
    BindRange(st, begin, end);
    return st;
}

PaymentRow ReadPaymentRow(const StoredRow& raw) {
    PaymentRow r;
    r.key = raw.value(0).toLongLong();
    r.receiptNo = TextOf(raw.value(1));
    r.customerName = TextOf(raw.value(2));
    r.day = StoredPaymentDay(raw.value(3));
    r.total = StoredMoney(raw.value(4));
    r.fee = StoredMoney(raw.value(5));
    return r;
}

QVector<PaymentRow> PaymentList(Connection& conn, const QDate& begin, const QDate& end,
                                const QString& search) {
    return RunStatement<PaymentRow>(conn, PaymentListStatement(begin, end, search), ReadPaymentRow);
}

// ---------------------------------------------------------------- per-day totals

ReportStatement DailyTotalsStatement(const QDate& begin, const QDate& end, const QString& amountSearch) {
    ReportStatement st;
    st.sql = QStringLiteral(
        "SELECT tbl_SV_Payment.DatePayment, Sum(tbl_SV_Payment.TotalAmount) AS SumOfTotalAmount, "
        "Sum(tbl_SV_Payment.TotalFeeCharge) AS SumOfTotalFeeCharge "
        "FROM tbl_SV_Payment WHERE ");
    QString text = amountSearch.trimmed();
    if (!text.isEmpty()) {
        // The amounts are matched as Currency::FormatPlain writes them: "1234.50", no separators.
        text.remove(u',');
        // The test applies to single payments before they are summed, so a day's total covers only
        // its matching payments. If a day has totals of 1234.50 and 100.00 and neither fee
        // matches, a search for "1,234" looks for "1234" and shows 1234.50 for that day, not
        // 1334.50.
        st.sql += QStringLiteral("(printf('%.2f', tbl_SV_Payment.TotalAmount) LIKE ? ESCAPE '\\' "
                                 "OR printf('%.2f', tbl_SV_Payment.TotalFeeCharge) LIKE ? ESCAPE '\\') AND ");
        st.params << LikeContains(text) << LikeContains(text);
    }
    st.sql += kRangeTest + QStringLiteral(" GROUP BY tbl_SV_Payment.DatePayment "
                                          "ORDER BY tbl_SV_Payment.DatePayment DESC");
    BindRange(st, begin, end);
    return st;
}

DayTotalRow ReadDayTotalRow(const StoredRow& raw) {
    DayTotalRow r;
    r.day = StoredPaymentDay(raw.value(0));
    r.income = StoredMoney(raw.value(1));
    r.profit = StoredMoney(raw.value(2));
    return r;
}

QVector<DayTotalRow> DailyTotals(Connection& conn, const QDate& begin, const QDate& end,
                                 const QString& amountSearch) {
    return RunStatement<DayTotalRow>(conn, DailyTotalsStatement(begin, end, amountSearch), ReadDayTotalRow);
}

// ---------------------------------------------------------------- per-service daily totals

ReportStatement ServiceDailyTotalsStatement(ServiceMember member, int kind, const QDate& begin,
                                            const QDate& end) {
    const QString l = LineTable(member);
    ReportStatement st;
    // The unary "+" keeps the planner off the kind index: a kind's lines span every year, while
    // the range holds a few days of payments.
    st.sql = QStringLiteral("SELECT tbl_SV_Payment.DatePayment, Sum(%1.TotalAmount) AS SumOfTotalAmount, "
                            "Sum(%1.FeeCharge) AS SumOfFeeCharge, %1.ServiceFK "
                            "FROM tbl_SV_Payment "
                            "INNER JOIN %1 ON %1.PaymentPK = tbl_SV_Payment.PaymentPK "
                            "INNER JOIN tbl_SV_ServiceMain ON %1.ServiceFK = tbl_SV_ServiceMain.ServicePK "
                            "WHERE +%1.ServiceFK = ? AND ")
                 .arg(l) +
             kRangeTest +
             QStringLiteral(" GROUP BY tbl_SV_Payment.DatePayment, %1.ServiceFK "
                            "ORDER BY tbl_SV_Payment.DatePayment DESC")
                 .arg(l);
    // The kind's placeholder stands before the range test, so it is bound first.
    st.params << kind;
    BindRange(st, begin, end);
    return st;
}

ServiceDayRow ReadServiceDayRow(const StoredRow& raw) {
    ServiceDayRow r;
    r.day = StoredPaymentDay(raw.value(0));
    r.income = StoredMoney(raw.value(1));
    r.profit = StoredMoney(raw.value(2));
    r.kind = raw.value(3).toInt();
    return r;
}

QVector<ServiceDayRow> ServiceDailyTotals(Connection& conn, ServiceMember member, int kind,
                                          const QDate& begin, const QDate& end) {
    return RunStatement<ServiceDayRow>(conn, ServiceDailyTotalsStatement(member, kind, begin, end),
                                       ReadServiceDayRow);
}
