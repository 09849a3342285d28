#include "customers/frmCustomerMain.h"

#include "customers/CheckedDelete.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/modPublicVar.h"
#include "shell/main/frmMain.h"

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
    v.row = [](const QVector<QVariant>& r, DayCache&) { return r; };
    return v;
}

} // namespace

frmCustomerMain::frmCustomerMain(QWidget* parent)
    : ListWindow(QStringLiteral("frmCustomerMain"), QStringLiteral("รายชื่อลูกค้า/สมาชิก"), parent) {
    ListSetup s;
    s.toolBar = {
        {ID_ADD, QStringLiteral("เพิ่ม F3"), QStringLiteral("list-add"), {}},
        {ID_EDIT, QStringLiteral("แก้ไข F4"), QStringLiteral("document-properties"), {}},
        {ID_DELETE, QStringLiteral("ลบ F5"), QStringLiteral("edit-delete"), {}},
        {ID_EXPORT, QStringLiteral("ส่งออก Excel"), QStringLiteral("x-office-spreadsheet"), {}},
        {ID_VIEWS, QStringLiteral("แสดงผล"), QStringLiteral("x-office-presentation"), {}},
        {ID_CLOSE, QStringLiteral("ปิดหน้าจอ"), QStringLiteral("window-close"), {}},
    };
    s.views = {CustomerList()};
    s.keys = {{Qt::Key_F3, ID_ADD}, {Qt::Key_F4, ID_EDIT}, {Qt::Key_F5, ID_DELETE}};
    s.closeId = ID_CLOSE;
    s.exportId = ID_EXPORT;
    s.viewsId = ID_VIEWS;
    s.rowActivateId = ID_EDIT;
    s.frameCaption = QStringLiteral(" รายชื่อลูกค้า ");
    s.gridName = QStringLiteral("SGGridCustomer");
    s.iconStrip = QStringLiteral("Icons/SubMenu.PNG");
    s.stripFirstId = ID_ADD;
    s.stripCount = 12;
    s.dateRange = false;
    // The list reloads after its own saves and deletes only.
    s.reloadOnActivation = false;
    Setup(s);
}

bool frmCustomerMain::OnCommand(int id) {
    switch (id) {
    case ID_ADD:
        AddData();
        return true;
    case ID_EDIT:
        EditData();
        return true;
    case ID_DELETE:
        DeleteData();
        return true;
    default:
        return false;
    }
}

void frmCustomerMain::SearchData() {
    // The box keeps the cleaned text; before any view was chosen the search shows the list.
    SearchBox()->setText(SearchBox()->text().trimmed());
    if (!PrepareSearchBox(SearchBox()))
        return;
    ReloadCurrent(true);
}

void frmCustomerMain::AddData() {
    AddNewMode = true;
    DataSaved = false;
    frmMain::ShowModalForm(QStringLiteral("frmCustomerDetail"));
    if (DataSaved)
        RefreshData();
    DataSaved = false;
    AddNewMode = false;
    Grid()->View()->setFocus(Qt::OtherFocusReason);
}

void frmCustomerMain::EditData() {
    const int savedRow = Grid()->CurrentRow();
    const qint64 key = KeyFromText(CurrentRowText(1));
    if (key == 0)
        return;
    SelectedPK = int(key);
    AddNewMode = false;
    DataSaved = false;
    frmMain::ShowModalForm(QStringLiteral("frmCustomerDetail"));
    if (DataSaved)
        RefreshData();
    DataSaved = false;
    if (savedRow > 0 && savedRow <= Grid()->RowCount())
        Grid()->SetCurrentRow(savedRow);
}

void frmCustomerMain::DeleteData() {
    const qint64 key = KeyFromText(CurrentRowText(1));
    if (key == 0)
        return;
    CheckedDelete d;
    d.key = int(key);
    d.inUseSql = QStringLiteral("SELECT COUNT(*) FROM tbl_SV_Payment WHERE CustomerFK = ?");
    d.heldByCounter = [k = d.key] { return CounterHoldsCustomer(k); };
    d.question =
        QStringLiteral("คุณแน่ใจว่าต้องการลบข้อมูลลูกค้า: ") + CurrentRowText(2).trimmed() + QStringLiteral(" นี้?");
    d.waitWindow = true;
    d.deleteSql = QStringLiteral("DELETE FROM tbl_AR_Customer WHERE CustomerPK = ?");
    if (RunCheckedDelete(d, this))
        ReloadCurrent(false);
}
