#pragma once

// The delete of the customer and goods lists: a row that saved work uses, or that the open
// counter window holds, is refused; otherwise the clerk confirms, and the in-use test runs again
// with the DELETE in one transaction, so nothing saved in between is left without its row.

#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

struct CheckedDelete {
    int key = 0;
    // "SELECT COUNT(*) ..." of the saved rows that use the key (bound as its only parameter).
    QString inUseSql;
    // True when the loaded counter window holds the key (read before asking and again at the end).
    std::function<bool()> heldByCounter;
    QString question;        // the confirmation text
    bool waitWindow = false; // the wait window between the answer and the delete
    QString deleteSql;       // "DELETE ... WHERE <key> = ?"
};

// Runs the checks, the question and the delete with its messages. True when the row was deleted
// (the caller reloads then); every failure shows the error box and deletes nothing.
bool RunCheckedDelete(const CheckedDelete& d, QWidget* parent);

// Read through the loaded counter window's properties: the customer and the goods it holds.
bool CounterHoldsCustomer(int customerPK);
bool CounterHoldsProduct(int productPK);
