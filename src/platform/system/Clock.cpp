#include "platform/system/Clock.h"

namespace {
QDate g_businessDate;
QDateTime g_fixedNow;

QDateTime MachineNow() {
    return g_fixedNow.isValid() ? g_fixedNow : QDateTime::currentDateTime();
}
} // namespace

QDate Clock::Today() {
    return g_businessDate.isValid() ? g_businessDate : MachineNow().date();
}

QDateTime Clock::Now() {
    const QDateTime now = MachineNow();
    if (!g_businessDate.isValid())
        return now;
    return QDateTime(g_businessDate, now.time());
}

QTime Clock::Time() {
    return MachineNow().time();
}

void Clock::SetBusinessDate(const QDate& date) {
    g_businessDate = date.isValid() ? date : QDate();
}

QDate Clock::BusinessDate() {
    return g_businessDate;
}

bool Clock::HasBusinessDate() {
    return g_businessDate.isValid();
}

void Clock::SetFixedNow(const QDateTime& now) {
    g_fixedNow = now.isValid() ? now : QDateTime();
}

void Clock::Reset() {
    g_businessDate = QDate();
    g_fixedNow = QDateTime();
}
