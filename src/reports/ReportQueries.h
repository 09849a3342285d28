#pragma once

// The sums behind the postal remittance summary and the service report: one statement per
// question, its bound values, and a reader that turns a raw row into a typed row. No widgets, no
// message boxes: every function throws DbError, and the windows decide how a failure shows.
//
// Days are bound as Gregorian 'yyyy-MM-dd' text, the form DatePayment is stored in, so the
// result never depends on the calendar the screen shows. Both ends of a range are included; a
// begin after the end selects nothing. Each range test sits in WHERE on tbl_SV_Payment.DatePayment,
// which lets SQLite read the payments of the range by ix_SV_Payment_Date and their lines by
// their PaymentPK indexes.

#include "platform/db/StoredRow.h"
#include "platform/ui/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

class Connection;

// A statement ready to run: its text and the values of its "?" placeholders, in order.
struct ReportStatement {
    QString sql;
    QVariantList params;
};

// ---- postal items counted by day, main postal service and special service ----

struct PostalCountRow {
    QDate day;
    QString groupName;   // tbl_SV_PostGroup.PostGroupName
    QString specialName; // tbl_SV_PostSpecial.PostSpecialName
    int count = 0;
};

// Newest day first; within a day by group name, then special name, in Thai order. A line whose
// group or special service has no row is not counted; same-named special services of one group
// count together.
ReportStatement PostalItemCountsStatement(const QDate& begin, const QDate& end);
PostalCountRow ReadPostalCountRow(const StoredRow& raw);
QVector<PostalCountRow> PostalItemCounts(Connection& conn, const QDate& begin, const QDate& end);

// ---- every payment of the range ----

struct PaymentRow {
    qint64 key = 0;
    QString receiptNo;
    QString customerName;
    QDate day;
    Currency total;
    Currency fee;
};

// One row per payment whose customer row exists; newest day first, then receipt number
// descending. A non-blank search keeps the payments whose receipt number or customer name
// contains it ("'" and "%" dropped, "_" and "\" matching only themselves).
ReportStatement PaymentListStatement(const QDate& begin, const QDate& end, const QString& search = {});
PaymentRow ReadPaymentRow(const StoredRow& raw);
QVector<PaymentRow> PaymentList(Connection& conn, const QDate& begin, const QDate& end,
                                const QString& search = {});

// ---- per-day totals of the payments ----

struct DayTotalRow {
    QDate day;
    Currency income; // sum of TotalAmount
    Currency profit; // sum of TotalFeeCharge
};

// One row per day with payments, newest first. A non-blank amount search keeps only the
// payments whose TotalAmount or TotalFeeCharge, written plainly with two decimals and no
// separators ("1234.50"), contains the text; any "," typed is ignored for that match.
ReportStatement DailyTotalsStatement(const QDate& begin, const QDate& end, const QString& amountSearch = {});
DayTotalRow ReadDayTotalRow(const StoredRow& raw);
QVector<DayTotalRow> DailyTotals(Connection& conn, const QDate& begin, const QDate& end,
                                 const QString& amountSearch = {});

// ---- per-day totals of one kind of line ----

// The line tables a kind of service is totalled from.
enum class ServiceMember {
    Post,   // tbl_SV_PaymentPost
    Public, // tbl_SV_PaymentPublic: the bills
    Bank,   // tbl_SV_PaymentBank
    Product // tbl_SV_PaymentDetail: the ledger rows, for goods
};

struct ServiceDayRow {
    QDate day;
    Currency income; // sum of the lines' TotalAmount
    Currency profit; // sum of the lines' FeeCharge
    int kind = 0;    // ServiceFK
};

// One row per day with lines of the kind in the member's table, newest first. A line whose kind
// has no row in tbl_SV_ServiceMain, or whose payment is missing, is not counted.
ReportStatement ServiceDailyTotalsStatement(ServiceMember member, int kind, const QDate& begin,
                                            const QDate& end);
ServiceDayRow ReadServiceDayRow(const StoredRow& raw);
QVector<ServiceDayRow> ServiceDailyTotals(Connection& conn, ServiceMember member, int kind,
                                          const QDate& begin, const QDate& end);

// ---- shared by the readers ----

// A stored DatePayment ('yyyy-MM-dd') as a day; an invalid date when it holds none.
QDate StoredPaymentDay(const QVariant& stored);
// An amount read from the database (REAL, or a day's SUM of them): to the nearest satang, so the
// sums that the grid adds up later are exact. NULL reads 0.
Currency StoredMoney(const QVariant& stored);
