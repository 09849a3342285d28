#include "customers/frmProductMain.h"

#include "customers/CheckedDelete.h"
#include "shell/common/modPublicVar.h"
#include "shell/main/frmMain.h"

namespace {

ListView GoodsView(int id, const QString& item, bool byGroup) {
    ListView v;
    v.id = id;
    v.item = item;
    v.columns = {
        {QStringLiteral("ProductPK"), QStringLiteral("ProductPK"), -1, SGAlign::Default, SGColumnFormat::Text,
         true},
        {QStringLiteral("ProductID"), QStringLiteral("รหัสสินค้า"), 1800},
        {QStringLiteral("ProductName"), QStringLiteral("ชื่อสินค้า"), 3600},
        {QStringLiteral("ProductGroupName"), QStringLiteral("กลุ่มสินค้า"), 1800},
        {QStringLiteral("PriceUnit"), QStringLiteral("ราคาซื้อ"), -1, SGAlign::Right, SGColumnFormat::Money},
        {QStringLiteral("PriceCash"), QStringLiteral("ราคาขาย"), -1, SGAlign::Right, SGColumnFormat::Money},
    };
    // Goods whose group row is missing are in no view.
    v.select =
        QStringLiteral("SELECT p.ProductPK, p.ProductID, p.ProductName, g.ProductGroupName, p.PriceUnit, "
                       "p.PriceCash FROM tbl_IC_ProductGroup g "
                       "INNER JOIN tbl_IC_Product p ON g.ProductGroupPK = p.ProductGroupFK");
    v.searchColumns = {QStringLiteral("p.ProductID"), QStringLiteral("p.ProductName"),
                       QStringLiteral("g.ProductGroupName")};
    v.restriction = [](short) { return SqlCondition{QStringLiteral("p.ProductPK <> 0"), {}}; };
    v.orderBy = byGroup
                    ? QStringLiteral("ORDER BY g.ProductGroupName COLLATE THAI, p.ProductName COLLATE THAI, "
                                     "p.ProductPK")
                    : QStringLiteral("ORDER BY p.ProductName COLLATE THAI, p.ProductPK");
    v.dateColumn.clear();
    v.row = [](const QVector<QVariant>& r, DayCache&) { return r; };
    if (byGroup)
        v.groups = {{QStringLiteral("ProductGroupName"), QStringLiteral("กลุ่ม"), QString(), QString()}};
    return v;
}

} // namespace

frmProductMain::frmProductMain(QWidget* parent)
    : ListWindow(QStringLiteral("frmProductMain"), QStringLiteral("รายชื่อสินค้า"), parent) {
    ListSetup s;
    s.toolBar = {
        {ID_ADD, QStringLiteral("เพิ่ม F3"), QStringLiteral("list-add"), {}},
        {ID_EDIT, QStringLiteral("แก้ไข F4"), QStringLiteral("document-properties"), {}},
        {ID_DELETE, QStringLiteral("ลบ F5"), QStringLiteral("edit-delete"), {}},
        {ID_EXPORT, QStringLiteral("ส่งออก Excel"), QStringLiteral("x-office-spreadsheet"), {}},
        {ID_VIEWS, QStringLiteral("แสดงผล"), QStringLiteral("x-office-presentation"), {}},
        {ID_CLOSE, QStringLiteral("ปิดหน้าจอ"), QStringLiteral("window-close"), {}},
    };
    s.views = {GoodsView(ID_VIEW_LIST, QStringLiteral("แสดงผลรายการ"), false),
               GoodsView(ID_VIEW_GROUPS, QStringLiteral("แสดงผลแยกตามกลุ่ม"), true)};
    s.keys = {{Qt::Key_F3, ID_ADD}, {Qt::Key_F4, ID_EDIT}, {Qt::Key_F5, ID_DELETE}};
    s.closeId = ID_CLOSE;
    s.exportId = ID_EXPORT;
    s.viewsId = ID_VIEWS;
    s.rowActivateId = ID_EDIT;
    s.frameCaption = QStringLiteral(" รายชื่อสินค้า ");
    s.gridName = QStringLiteral("SGGridProduct");
    s.iconStrip = QStringLiteral("Icons/SubMenu.PNG");
    s.stripFirstId = ID_ADD;
    s.stripCount = 12;
    s.dateRange = false;
    // The list reloads after its own saves and deletes only.
    s.reloadOnActivation = false;
    Setup(s);
}

bool frmProductMain::OnCommand(int id) {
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

void frmProductMain::AddData() {
    AddNewMode = true;
    DataSaved = false;
    frmMain::ShowModalForm(QStringLiteral("frmProductDetail"));
    if (DataSaved)
        RefreshData();
    DataSaved = false;
    AddNewMode = false;
    Grid()->View()->setFocus(Qt::OtherFocusReason);
}

void frmProductMain::EditData() {
    const int savedRow = Grid()->CurrentRow();
    const qint64 key = KeyFromText(CurrentRowText(1));
    if (key == 0)
        return;
    EditProductPK = int(key);
    AddNewMode = false;
    DataSaved = false;
    frmMain::ShowModalForm(QStringLiteral("frmProductDetail"));
    if (DataSaved)
        RefreshData();
    DataSaved = false;
    // The same row number, not necessarily the same goods.
    if (savedRow > 0 && savedRow <= Grid()->RowCount())
        Grid()->SetCurrentRow(savedRow);
}

void frmProductMain::DeleteData() {
    const qint64 key = KeyFromText(CurrentRowText(1));
    if (key == 0)
        return;
    CheckedDelete d;
    d.key = int(key);
    d.inUseSql = QStringLiteral("SELECT COUNT(*) FROM tbl_SV_Product WHERE ProductFK = ?");
    d.heldByCounter = [k = d.key] { return CounterHoldsProduct(k); };
    d.question =
        QStringLiteral("คุณแน่ใจว่าต้องการลบข้อมูลสินค้า: ") + CurrentRowText(2).trimmed() + QStringLiteral(" นี้?");
    d.deleteSql = QStringLiteral("DELETE FROM tbl_IC_Product WHERE ProductPK = ?");
    if (RunCheckedDelete(d, this))
        ReloadCurrent(false);
}
