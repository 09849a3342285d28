/*
 * Configures the goods list window, while the list handling itself comes from MasterListWindow.
 * Two views are built from one query and differ in id, caption, sort order and grouping. The
 * overrides supply what is particular to goods: where the editor finds its key, and what has to be
 * checked and asked before a row is deleted.
 */
#include "customers/frmProductMain.h"

#include "shell/common/modPublicVar.h"

namespace {

// v.row passes each stored row on as it is, so v.columns and the SELECT list have to keep the same
// order, from ProductPK first to PriceCash last.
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
    // These names use the aliases p and g of the SELECT above, so change them together.
    v.searchColumns = {QStringLiteral("p.ProductID"), QStringLiteral("p.ProductName"),
                       QStringLiteral("g.ProductGroupName")};
    v.restriction = [](short) { return SqlCondition{QStringLiteral("p.ProductPK <> 0"), {}}; };
    // The grouped view sorts by group name first so that the rows of one group stand together.
    // ProductPK at the end gives goods of equal name a fixed order.
    v.orderBy = byGroup
                    ? QStringLiteral("ORDER BY g.ProductGroupName COLLATE THAI, p.ProductName COLLATE THAI, "
                                     "p.ProductPK")
                    : QStringLiteral("ORDER BY p.ProductName COLLATE THAI, p.ProductPK");
    v.dateColumn.clear();
    v.row = [](const StoredRow& r, DayCache&) { return r.ToVector(); };
    if (byGroup)
        v.groups = {{QStringLiteral("ProductGroupName"), QStringLiteral("กลุ่ม"), QString(), QString()}};
    return v;
}

} // namespace

frmProductMain::frmProductMain(QWidget* parent)
    : MasterListWindow(QStringLiteral("frmProductMain"), QStringLiteral("รายชื่อสินค้า"),
                       {{GoodsView(ID_VIEW_LIST, QStringLiteral("แสดงผลรายการ"), false),
                         GoodsView(ID_VIEW_GROUPS, QStringLiteral("แสดงผลแยกตามกลุ่ม"), true)},
                        QStringLiteral(" รายชื่อสินค้า "),
                        QStringLiteral("SGGridProduct"),
                        QStringLiteral("frmProductDetail")},
                       parent) {}

// frmProductDetail::KeyToEdit reads this shared variable, so it has to be set before the editor
// opens.
void frmProductMain::SetEditKey(int key) {
    EditProductPK = key;
}

// Only describes the deletion and runs nothing itself; code serves just for the wording of the
// question.
CheckedDelete frmProductMain::DeleteOf(int key, const QString& code) const {
    CheckedDelete d;
    d.key = key;
    d.inUseSql = QStringLiteral("SELECT COUNT(*) FROM tbl_SV_Product WHERE ProductFK = ?");
    // The key is captured by value because the lambda is returned inside d and outlives this call.
    d.heldByCounter = [key] { return CounterHoldsProduct(key); };
    d.question = QStringLiteral("คุณแน่ใจว่าต้องการลบข้อมูลสินค้า: ") + code + QStringLiteral(" นี้?");
    d.deleteSql = QStringLiteral("DELETE FROM tbl_IC_Product WHERE ProductPK = ?");
    return d;
}
