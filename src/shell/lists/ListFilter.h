#pragma once

// The filters every list of saved transactions applies: the range of days chosen in a window's
// two date pickers, and the typed search text over the list's search columns. The service
// records window and the remittance list window share them, so both select the same rows.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QLineEdit;

// A condition of a WHERE clause with the values of its "?" placeholders, in order.
struct SqlCondition {
    QString sql;
    QVariantList params;
    bool IsEmpty() const { return sql.trimmed().isEmpty(); }
};

// tbl_SV_Payment.DatePayment (or the column given) from the begin day through the end day, both
// included. DatePayment holds Gregorian 'yyyy-MM-dd' text, so the days are bound in that form;
// the pickers' era on screen plays no part. A begin after the end is passed on unchanged and
// selects nothing.
SqlCondition DateRangeFilter(const QDate& begin, const QDate& end,
                             const QString& column = QStringLiteral("tbl_SV_Payment.DatePayment"));

// At least one of the columns contains the typed text (blanks at both ends cut off). The text
// travels as a bound LIKE pattern in which "'" and "%" are dropped and "_" and "\" are escaped,
// so they match only themselves; a text past the engine's pattern limit is cut to fit
// (LikeContains), so any paste searches. The conditions are joined by OR and put in parentheses.
SqlCondition SearchFilter(const QString& typed, const QStringList& columns);

// The WHERE clause of a list query: the search filter (only when search is set), the list's own
// restriction (may be empty), then the date range, joined by AND. Returns " WHERE ..." with its
// parameters, or an empty condition when all three are empty.
SqlCondition ListWhere(bool search, const SqlCondition& searchFilter, const SqlCondition& ownRestriction,
                       const SqlCondition& dateRange);

// "[จำนวน : 12 รายการ.]"; a negative count (no count known) reads 0.
QString CountLabelText(int count);

// The first steps of a window's search command: drops every "'" and then every "%" from the
// box, writes the result back, and tells whether a search should run (false when the text is now
// empty or blanks only).
bool PrepareSearchBox(QLineEdit* box);
