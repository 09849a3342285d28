#include "counter/TenderCalc.h"

TenderAmounts CalPayment(Currency total, Currency cash, Currency discount) {
    // A discount lowers what is owed (the tender's discount box holds 0 today).
    const Currency d = cash + discount - total;
    if (d < Currency())
        return {Currency(), -d};
    return {d, Currency()};
}

qint64 PrefillCash(Currency total) {
    // A total below zero is refused by the tender; its cash box never shows a negative amount.
    if (total < Currency())
        return 0;
    // Floor of (total + 0.5): halves go up.
    const qint64 shifted = total.Raw() + Currency::Scale / 2;
    qint64 whole = shifted / Currency::Scale;
    if (shifted % Currency::Scale < 0)
        --whole;
    return whole;
}

TenderVerdict TenderCanBeAccepted(Currency total, Currency outstanding) {
    if (total.Rounded() < Currency())
        return TenderVerdict::NegativeTotal;
    return outstanding.Rounded() <= Currency() ? TenderVerdict::Accepted : TenderVerdict::Outstanding;
}
