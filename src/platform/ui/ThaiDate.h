#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// Dates on screen are Buddhist era (Gregorian year + 543). These never consult the system
// locale, so the program shows the same text whatever the machine is set to.
namespace ThaiDate {
constexpr int EraOffset = 543;

QString ShortDate(const QDate& d);     // "dd/MM/yy", BE year; empty for an invalid date
QString FullShortDate(const QDate& d); // "dd/MM/yyyy", BE year
QString LongDate(const QDate& d);      // "dd MMMM yyyy": Thai month name, BE year
QString ShortTime(const QTime& t);     // "HH:mm"
// Accepts "d/M/yy" and "d/M/yyyy" with a BE year (two-digit years are 25yy BE); surrounding
// blanks are ignored. Returns an invalid QDate on any other text or a date that does not exist.
QDate ParseShortDate(const QString& text);
QString MonthName(int month); // "มกราคม" … "ธันวาคม", "" outside 1..12
} // namespace ThaiDate
