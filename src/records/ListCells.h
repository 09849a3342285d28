#pragma once

// Cell texts that the lists of saved transaction lines share.

#include <QDate>
#include <QString>
#include <QVariant>

// The hand-on state of a postal, bill or bank line: "ยังไม่นำส่ง" while PayReady is 0 or
// missing, else the stored hand-on day in the short-date form, one blank and the stored time in
// the short-time form. A stored text that is not a date or time is shown as it is.
QString HandOnStatusText(const QVariant& payReady, const QString& payDate, const QString& payTime);

// "name (telephone)" when the telephone holds more than blanks, else the name alone.
QString CustomerWithTelephone(const QString& name, const QString& telephone);

// "reference/number" when the second reference is not empty, else the number alone.
QString ReferenceWithNumber(const QString& reference, const QString& number);

// The day of a stored DatePayment ('yyyy-MM-dd'); an invalid date when it holds none.
QDate StoredDay(const QVariant& value);
