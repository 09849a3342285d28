/*
 * Deletes one row in two rounds of checking. InUse runs first before the clerk is asked and again
 * inside the transaction that holds the DELETE, because the answer may take a while. The counter
 * window is read by property name through FormRegistry, so its class is not needed here. A local
 * flag set after the commit carries the outcome out of the Guarded block.
 */
#include "customers/CheckedDelete.h"

#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/Guarded.h"
#include "shell/common/frmStatus.h"
#include "shell/common/modPublicVar.h"

#include <QWidget>

namespace {

void RefuseInUse() {
    MessageBox::Show(QStringLiteral("ไม่สามารถทำการลบข้อมูลรายการนี้ได้ เนื่องจากยังมีข้อมูลการใช้บริการอยู่."),
                     QStringLiteral("รายงานความผิดพลาด"), MsgIcon::Warning);
}

// The database count is asked first; heldByCounter may be left empty and is called only when that
// count is 0.
bool InUse(Connection& conn, const CheckedDelete& d) {
    SharedSQL2 = d.inUseSql;
    return conn.Scalar(SharedSQL2, {d.key}).toLongLong() > 0 || (d.heldByCounter && d.heldByCounter());
}

QWidget* Counter() {
    return FormRegistry::Loaded(QStringLiteral("frmPaymentMain"));
}

} // namespace

bool CounterHoldsCustomer(int customerPK) {
    QWidget* counter = Counter();
    if (!counter)
        return false;
    // A missing property reads as an invalid QVariant, whose toInt() is 0, so without isValid() it
    // would match customer 0.
    const QVariant held = counter->property("HeldCustomerPK");
    return held.isValid() && held.toInt() == customerPK;
}

bool CounterHoldsProduct(int productPK) {
    QWidget* counter = Counter();
    if (!counter)
        return false;
    for (const QVariant& v : counter->property("HeldProductPKs").toList())
        if (v.toInt() == productPK)
            return true;
    return false;
}

bool RunCheckedDelete(const CheckedDelete& d, QWidget* parent) {
    bool deleted = false;
    Guarded([&] {
        if (!MainConnection || !MainConnection->IsOpen())
            throw DbError(DbError::GeneralFailure,
                          QStringLiteral("Operation is not allowed when the object is closed."));
        Connection& conn = *MainConnection;
        if (InUse(conn, d)) {
            RefuseInUse();
            return;
        }
        if (!MessageBox::Confirm(d.question, QStringLiteral("ยืนยันการลบข้อมูล")))
            return;
        if (d.waitWindow)
            ShowWaitWindow(parent);
        Transaction tx(conn);
        if (InUse(conn, d)) {
            RefuseInUse();
            return;
        }
        SharedSQL2 = d.deleteSql;
        conn.Execute(SharedSQL2, {d.key});
        tx.Commit();
        // A throw from Execute or Commit skips this line, so the data counter and success message
        // below are not reached.
        deleted = true;
    });
    if (!deleted)
        return false;
    // Like a save: every list loaded before the delete reloads when it is next activated.
    ++DataSavedCount;
    MessageBox::Warning(QStringLiteral("ลบข้อมูลออกจากระบบเรียบร้อยแล้ว."));
    return true;
}
