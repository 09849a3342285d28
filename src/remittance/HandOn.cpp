/*
 * Keeps the hand-on state of a single line in one of three payment tables. The two switches turn a
 * HandOnTable into the table and key column that both the write and the read put into their SQL. A
 * caller takes a stamp first and passes it to the write, which commits only when exactly one row
 * changed.
 */
#include "remittance/HandOn.h"

#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/ui/ThaiDate.h"

QString HandOnTableName(HandOnTable table) {
    switch (table) {
    case HandOnTable::Post:
        return QStringLiteral("tbl_SV_PaymentPost");
    case HandOnTable::Public:
        return QStringLiteral("tbl_SV_PaymentPublic");
    case HandOnTable::Bank:
        break;
    }
    return QStringLiteral("tbl_SV_PaymentBank");
}

QString HandOnKeyColumn(HandOnTable table) {
    switch (table) {
    case HandOnTable::Post:
        return QStringLiteral("PostPK");
    case HandOnTable::Public:
        return QStringLiteral("PublicPK");
    case HandOnTable::Bank:
        break;
    }
    return QStringLiteral("BankPK");
}

HandOnStamp HandOnStampNow() {
    // The clock is read once, so date and time belong to the same moment even when midnight falls
    // between the two conversions.
    const QDateTime now = Clock::Now();
    return {ThaiDate::ShortDate(now.date()), ThaiDate::ShortTime(now.time())};
}

HandOnWrite WriteHandOn(Connection& conn, HandOnTable table, qint64 lineKey, qint64 paymentPK, bool handedOn,
                        const HandOnStamp& stamp) {
    if (lineKey <= 0)
        return HandOnWrite::NoSuchLine;
    // Names cannot be bound as parameters, so they come from the fixed switches above; all values
    // are bound.
    const QString sql =
        QStringLiteral("UPDATE %1 SET PayReady = ?, PayDate = ?, PayTime = ? WHERE %2 = ? AND PaymentPK = ?")
            .arg(HandOnTableName(table), HandOnKeyColumn(table));
    Transaction tx(conn);
    const int changed =
        conn.Execute(sql, {handedOn ? 1 : 0, stamp.payDate, stamp.payTime, lineKey, paymentPK});
    if (changed != 1)
        return HandOnWrite::NoSuchLine; // rolled back by the transaction's end
    tx.Commit();
    return HandOnWrite::Written;
}

std::optional<bool> ReadHandOn(Connection& conn, HandOnTable table, qint64 lineKey, qint64 paymentPK) {
    const Recordset rs = conn.Query(QStringLiteral("SELECT PayReady FROM %1 WHERE %2 = ? AND PaymentPK = ?")
                                        .arg(HandOnTableName(table), HandOnKeyColumn(table)),
                                    {lineKey, paymentPK});
    // No row gives nullopt, which callers can tell apart from a stored "not handed on".
    if (rs.Eof())
        return std::nullopt;
    return rs.Bool(QStringLiteral("PayReady"));
}
