#pragma once

// The hand-on state of one postal, bill or bank line: whether the shop has handed it on to the
// post office, the provider or the bank, and the moment of the last change. The closing window
// is its only writer; every remittance and records list reads it.

#include <QString>
#include <optional>

class Connection;

enum class HandOnTable { Post, Public, Bank };

// tbl_SV_PaymentPost / tbl_SV_PaymentPublic / tbl_SV_PaymentBank.
QString HandOnTableName(HandOnTable table);
// PostPK / PublicPK / BankPK.
QString HandOnKeyColumn(HandOnTable table);

// PayDate and PayTime of a change: the business date as "dd/MM/yy" on the Buddhist-era year and
// the time of day as "HH:mm", never in the machine's locale, so every reader parses the same form.
struct HandOnStamp {
    QString payDate;
    QString payTime;
};
HandOnStamp HandOnStampNow();

enum class HandOnWrite { Written, NoSuchLine };

// Stores the state a box now shows on line lineKey of transaction paymentPK: PayReady 1 or 0
// and the stamp, in one BEGIN IMMEDIATE transaction that must change exactly one row. The
// transaction key guards against a list that is older than a delete or a correction: a line
// that no longer belongs to that transaction is NoSuchLine, and nothing is written. A database
// failure is rolled back and thrown as DbError. Of two writers the last one's state stays.
HandOnWrite WriteHandOn(Connection& conn, HandOnTable table, qint64 lineKey, qint64 paymentPK, bool handedOn,
                        const HandOnStamp& stamp);

// The stored state of that line (a non-zero PayReady is handed on); nullopt when there is none.
std::optional<bool> ReadHandOn(Connection& conn, HandOnTable table, qint64 lineKey, qint64 paymentPK);
