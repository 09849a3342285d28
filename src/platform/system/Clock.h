#pragma once

// Today and now for the whole program. The clerk chooses the business date at log-in; from then
// on Today() is that date while the time of day stays the real one. The machine clock is never
// touched.

#include <QDate>
#include <QDateTime>
#include <QTime>

class Clock {
public:
    // The business date when one is set, else the (real or fixed) current date.
    static QDate Today();
    // The business date with the current time of day; the real local date and time without one.
    static QDateTime Now();
    // The current time of day (the business date does not change it).
    static QTime Time();

    // The date chosen at log-in; an invalid date goes back to the real date.
    static void SetBusinessDate(const QDate& date);
    static QDate BusinessDate();
    static bool HasBusinessDate();

    // Tests: stands in for the machine's current date and time (an invalid value releases it).
    static void SetFixedNow(const QDateTime& now);
    // Drops the business date and the fixed time.
    static void Reset();
};
