#pragma once

// The counter's reads and writes of the transaction tables: next keys, receipt numbers and postal
// item codes that never repeat, the load of a saved transaction for correction, and the save of
// the whole transaction in one database transaction. Every routine throws DbError on a failing
// statement; none touches a window.

#include "counter/PaymentDraft.h"
#include "shell/common/AutoCode.h"

#include <QDate>
#include <QTime>
#include <optional>

class Connection;

// Next PaymentPK (last key plus 1, 1 for an empty table).
qint64 NextTransactionPK(Connection& conn);
// How many saved transactions other than exceptPK carry the receipt number (compared trimmed).
int CheckExistCode(Connection& conn, const QString& paymentID, qint64 exceptPK = 0);

// A code whose number part carries every digit of n, padded to the format's width but never cut.
QString WidenedAutoCode(const AutoCodeFormat& format, qint64 n);
// The automatic receipt number of key: BuildAutoCode of the key while no saved transaction
// carries it; else the widened code; else the following running numbers, each cut then widened,
// until one is free.
QString AutoPaymentID(Connection& conn, const AutoCodeFormat& format, qint64 key);
// The automatic postal item code for a line whose key is postPK: the code of the key, else its
// one replacement (the key plus the number of lines carrying the code), else widened and
// following codes as for receipt numbers, so that no two postal lines share an automatic code.
QString NewPostID(Connection& conn, const AutoCodeFormat& format, qint64 postPK);

// The rows the lines name (customer, goods, bill services, banks, postal groups and special
// services) as they are in the database now; the first one that is gone gives the message of the
// check that asks for it again.
std::optional<CheckFailure> CheckRowsExist(Connection& conn, const PaymentDraft& draft);

// The header of a saved transaction into draft (number and its tag, customer key, code and name,
// date, telephone); false when there is no such transaction. A customer that is gone leaves the
// customer fields empty and the rest filled.
bool LoadPaymentHeader(Connection& conn, qint64 paymentPK, PaymentDraft& draft);
// The saved lines of each kind in ItemNo order, as the grids show them. Lines whose group,
// special service, service, bank, account type, goods or unit row is gone keep their stored keys
// and amounts with empty names.
QList<CounterLine> LoadPostLines(Connection& conn, qint64 paymentPK);
QList<CounterLine> LoadBillLines(Connection& conn, qint64 paymentPK);
QList<CounterLine> LoadBankLines(Connection& conn, qint64 paymentPK);
QList<CounterLine> LoadGoodsLines(Connection& conn, qint64 paymentPK);

// What the save needs beside the draft.
struct SaveContext {
    int UserPK = 0;
    Currency Discount;
    QDate Today;                  // the business date: stamps and the postal code's year
    QTime Time;                   // TimePayment
    AutoCodeFormat PaymentFormat; // loaded when the counter opened
};

struct SaveOutcome {
    std::optional<CheckFailure> Refused; // nothing was written
    qint64 PaymentPK = 0;
    QString PaymentID;
};

// Stores the transaction: header inserted or updated, the lines of every kind replaced, one
// ledger row per line, all in one transaction (BEGIN IMMEDIATE). Keys and automatic codes are
// taken inside it and the receipt number is checked again there. A refusal (number taken, header
// gone, a named row gone) or a failing statement (DbError, rethrown) leaves the database as it was.
SaveOutcome SaveData(Connection& conn, const PaymentDraft& draft, const SaveContext& context);
