#pragma once

// Today and now for the whole program, and the only reader of the machine's clock. The clerk
// chooses the business date at log-in; it is kept as a whole number of days from the machine's
// date, so the program's date runs on with the clock past midnight and into a new year, as a
// computer whose date was set would. Choosing the machine's own date keeps no offset. The machine
// clock is never touched.
//
// A stamp that needs both a date and a time takes them from one Now(): a date read and then a time
// read can straddle midnight and give the day before with the time after.

#include <QDate>
#include <QDateTime>
#include <QTime>

class Clock {
public:
    // The machine's date and time moved by the business date's offset.
    static QDateTime Now();
    // Now()'s date.
    static QDate Today();
    // Now()'s time of day, which the offset (whole days) leaves as the machine's.
    static QTime Time();

    // The date chosen at log-in becomes today: the days from the machine's current date to it are
    // kept as the offset. An invalid date drops the offset.
    static void SetBusinessDate(const QDate& date);
    // Days the business date lies from the machine's date (negative: behind it); 0 without one.
    static qint64 OffsetDays();

    // Tests: stands in for the machine's current date and time (an invalid value releases it).
    // Moving it moves Now() with it, offset and all, as the machine's clock running on would.
    static void SetFixedNow(const QDateTime& now);
    // Drops the offset and the fixed time.
    static void Reset();
};
