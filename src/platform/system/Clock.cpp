/*
 * Gives the machine's time, or the fixed one, moved by a whole number of days.
 */
#include "platform/system/Clock.h"

namespace {
qint64 g_offsetDays = 0;
QDateTime g_fixedNow;

QDateTime MachineNow() {
    return g_fixedNow.isValid() ? g_fixedNow : QDateTime::currentDateTime();
}
} // namespace

QDateTime Clock::Now() {
    return MachineNow().addDays(g_offsetDays);
}

QDate Clock::Today() {
    return Now().date();
}

QTime Clock::Time() {
    return Now().time();
}

void Clock::SetBusinessDate(const QDate& date) {
    // Counted from MachineNow(), not Now(), so repeated choices do not add up: from the 10th,
    // choosing the 7th gives -3 each time.
    g_offsetDays = date.isValid() ? MachineNow().date().daysTo(date) : 0;
}

qint64 Clock::OffsetDays() {
    return g_offsetDays;
}

void Clock::SetFixedNow(const QDateTime& now) {
    g_fixedNow = now.isValid() ? now : QDateTime();
}

void Clock::Reset() {
    g_offsetDays = 0;
    g_fixedNow = QDateTime();
}
