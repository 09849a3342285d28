#pragma once

#include "platform/ui/Currency.h"

// The tender's arithmetic, apart from its boxes.

struct TenderAmounts {
    Currency change;      // what goes back to the customer
    Currency outstanding; // what the customer still owes
};

// Cash received against the total less the discount: the change when the cash covers it, else
// the amount still owed. Cash equal to the total gives zero in both.
TenderAmounts CalPayment(Currency total, Currency cash, Currency discount);

// The cash the tender offers at first: the total in whole baht, halves rounded up (1,234.50 gives
// 1235, 1,234.25 gives 1234, which leaves 0.25 to pay); 0 for a total below zero.
qint64 PrefillCash(Currency total);

// Whether a tender may be paid: a total below zero never (no sale pays money out), else only when
// nothing is owed at two decimals.
enum class TenderVerdict { Accepted, Outstanding, NegativeTotal };
TenderVerdict TenderCanBeAccepted(Currency total, Currency outstanding);
