/*
 * Describes the customer list to MasterListWindow as data and adds only what is specific to
 * customers. CustomerList() supplies the columns, query, search fields and order, and the
 * constructor hands them over with the name of the editor. SetEditKey passes the chosen key on
 * through SelectedPK, which frmCustomerDetail reads. DeleteOf deletes nothing itself: it returns
 * the checks, the question and the statement for a deletion.
 */
#include "customers/frmCustomerMain.h"

#include "shell/common/modPublicVar.h"

#include <QLineEdit>

namespace {

ListView CustomerList() {
    ListView v;
    v.id = frmCustomerMain::ID_VIEW_LIST;
    v.item = QStringLiteral("แสดงผลรายการ");
    v.columns = {
        {QStringLiteral("CustomerPK"), QString(), -1, SGAlign::Default, SGColumnFormat::Text, true},
        {QStringLiteral("CustomerID"), QStringLiteral("รหัสผู้ใช้บริการ"), 1800},
        {QStringLiteral("CustomerName"), QStringLiteral("ชื่อ - นามสกุล"), 2600},
        {QStringLiteral("Address"), QStringLiteral("ที่อยู่"), 2400},
        {QStringLiteral("Amphur"), QStringLiteral("อำเภอ/เขต"), 1000},
        {QStringLiteral("ProvinceName"), QStringLiteral("จังหวัด")},
        {QStringLiteral("Telephone"), QStringLiteral("โทรศัพท์")},
    };
    // The fields must stay in the order of v.columns, because v.row passes the stored row on as it
    // is, with the hidden key first.
    v.select = QStringLiteral("SELECT c.CustomerPK, c.CustomerID, c.CustomerName, c.Address, c.Amphur, "
                              "p.ProvinceName, c.Telephone FROM tbl_AR_Customer c "
                              "INNER JOIN tbl_SM_Province p ON p.ProvincePK = c.ProvinceFK");
    v.searchColumns = {QStringLiteral("c.CustomerID"),   QStringLiteral("c.CustomerName"),
                       QStringLiteral("c.Address"),      QStringLiteral("c.Amphur"),
                       QStringLiteral("p.ProvinceName"), QStringLiteral("c.Telephone")};
    // The walk-in customer is never listed.
    v.restriction = [](short) { return SqlCondition{QStringLiteral("c.CustomerPK <> 0"), {}}; };
    v.orderBy = QStringLiteral("ORDER BY c.CustomerID");
    v.dateColumn.clear();
    v.row = [](const StoredRow& r, DayCache&) { return r.ToVector(); };
    return v;
}

} // namespace

frmCustomerMain::frmCustomerMain(QWidget* parent)
    : MasterListWindow(QStringLiteral("frmCustomerMain"), QStringLiteral("รายชื่อลูกค้า/สมาชิก"),
                       {{CustomerList()},
                        QStringLiteral(" รายชื่อลูกค้า "),
                        QStringLiteral("SGGridCustomer"),
                        QStringLiteral("frmCustomerDetail")},
                       parent) {}

// The trimmed text is written back before PrepareSearchBox looks at it; when that refuses, the
// list stays as it is.
void frmCustomerMain::SearchData() {
    SearchBox()->setText(SearchBox()->text().trimmed());
    if (!PrepareSearchBox(SearchBox()))
        return;
    ReloadCurrent(true);
}

void frmCustomerMain::SetEditKey(int key) {
    SelectedPK = key;
}

CheckedDelete frmCustomerMain::DeleteOf(int key, const QString& code) const {
    CheckedDelete d;
    d.key = key;
    d.inUseSql = QStringLiteral("SELECT COUNT(*) FROM tbl_SV_Payment WHERE CustomerFK = ?");
    // Covers use by a counter, which the count over tbl_SV_Payment does not ask about. The key is
    // captured by value because the lambda outlives this call.
    d.heldByCounter = [key] { return CounterHoldsCustomer(key); };
    d.question = QStringLiteral("คุณแน่ใจว่าต้องการลบข้อมูลลูกค้า: ") + code + QStringLiteral(" นี้?");
    d.waitWindow = true;
    d.deleteSql = QStringLiteral("DELETE FROM tbl_AR_Customer WHERE CustomerPK = ?");
    return d;
}
