#pragma once

#include "counter/PaymentDraft.h"

// What a kind of counter line asks of the counter window that holds its grid: the running total
// renewed after a line changed, the customer every line needs, and a refused check shown with
// its tab brought forward and the focus where it points.
class LineHost {
public:
    virtual ~LineHost() = default;

    // Recomputes the counter's total into txtTotalAmount.
    virtual void CalFee() = 0;
    // True when a customer is chosen; else the clerk is told, the focus goes to the customer's
    // code and the result is false.
    virtual bool RequireCustomer() = 0;
    virtual void Refuse(const CheckFailure& f) = 0;
};
