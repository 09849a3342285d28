#pragma once

// Counter lines and rows for tests: lines as the counter's grids hold them, goods rows, and
// whole transactions as the save receives them.

#include "counter/PaymentDraft.h"

class Connection;

// A postal line of group 1 and special service 1 (or 2 when registered); postID may be the
// automatic marker.
CounterLine TestPostLine(const QString& weight, const QString& feePost, const QString& feeCharge,
                         const QString& postID, const QString& addressTo = {});
// A bill line of service 1 (water, kind 2, fee 10.00) for amount.
CounterLine TestBillLine(int row, const QString& amount, const QString& number = QStringLiteral("1234"),
                         const QString& owner = QStringLiteral("สมชาย"));
// A bank line of bank 12 (kind 7, fee 25) for amount, of account type typeName.
CounterLine TestBankLine(int row, const QString& amount, const QString& typeName = QStringLiteral("ออมทรัพย์"));
// Adds goods rows 1 (G001, 35.00, cost 30.00, unit 1) and 2 (G002, 1,250.00, cost 1,000.00, unit 3).
void AddTestGoods(Connection& conn);
// A goods line of goods row pk as the look-up fills it, with the quantity.
CounterLine TestGoodsLine(Connection& conn, qint64 productPK, int quantity);
// A new transaction of the walk-in customer on day with the given lines.
PaymentDraft TestDraft(const QDate& day);
