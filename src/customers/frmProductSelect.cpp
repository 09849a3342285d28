/*
 * Fills in the goods-specific parts of PickerWindow: the columns, the search query and the toolbar
 * actions. A search goes from CleanSearchBox through RecordToSGGridData to the list, with
 * ListQuery supplying the SQL. Adding and correcting hand over to frmProductDetail through the
 * shared AddNewMode and EditProductPK, which have to be set before the editor opens.
 */
#include "customers/frmProductSelect.h"

#include "platform/grid/SGGrid.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/modPublicVar.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

frmProductSelect::frmProductSelect(QWidget* parent)
    : PickerWindow(QSize(9510, 7425), QSize(9630, 7830), parent) {
    setWindowTitle(QStringLiteral("ค้นหารายชื่อสินค้า"));
    cmdSearch->setToolTip(QStringLiteral("ค้นหาข้อมูล"));
    lblCount->setText(QStringLiteral("[จำนวน : รายการ.]"));
    txtSearch->clear();
    // Only the columns are prepared here; this constructor loads no goods and leaves that to
    // SearchData and RefreshData.
    SetupSGGridData();
}

void frmProductSelect::SetupSGGridData() {
    SGGrid* g = SGGridData;
    // RefreshData runs this method again, so the old columns have to go first or they would appear
    // twice.
    g->RemoveAllColumns();
    g->SetColumnWidth(0, 0);
    // The column is hidden but still needed, as it carries the row's key. The columns are added in
    // the order of the SELECT list in ListQuery.
    const int key = AddListColumn(QStringLiteral("ProductPK"), QStringLiteral("ProductPK"), -1, false);
    g->SetColumnHidden(key, true);
    AddListColumn(QStringLiteral("ProductID"), QStringLiteral("รหัสสินค้า"), 1800);
    AddListColumn(QStringLiteral("ProductName"), QStringLiteral("ชื่อสินค้า"), 2600);
    const int price = AddListColumn(QStringLiteral("PriceCash"), QStringLiteral("ราคา"), 1500);
    g->SetColumnFormat(price, SGColumnFormat::Money);
    g->SetColumnAlignment(price, SGAlign::Right);
    g->SetHeadingAlignment(price, SGAlign::Right);
    const int unit = AddListColumn(QStringLiteral("UnitName"), QStringLiteral("หน่วยนับ"), 1500);
    g->SetColumnAlignment(unit, SGAlign::Right);
    g->SetHeadingAlignment(unit, SGAlign::Right);
    const int description = AddListColumn(QStringLiteral("Description"), QString(), -1, false);
    g->SetColumnHidden(description, true);
}

void frmProductSelect::ListQuery(const QString& text, QString& sql, QVariantList& params) const {
    // Goods without a unit row are never offered: the counter takes the unit from that row.
    sql = QStringLiteral(
        "SELECT p.ProductPK, p.ProductID, p.ProductName, p.PriceCash, u.UnitName, p.Description "
        "FROM tbl_IC_Product p INNER JOIN tbl_IC_Unit u ON u.UnitPK = p.UnitFK "
        "WHERE p.ProductID LIKE ? ESCAPE '\\' OR p.ProductName LIKE ? ESCAPE '\\' "
        "OR u.UnitName LIKE ? ESCAPE '\\' "
        "ORDER BY p.ProductName COLLATE THAI");
    // One pattern serves all three placeholders, so a text found in the code, the name or the unit
    // is enough. The WHERE clause is a bare chain of ORs; a further AND condition would need
    // parentheses around it.
    const QString pattern = LikeContains(text);
    params = {pattern, pattern, pattern};
}

void frmProductSelect::SearchData() {
    if (!CleanSearchBox())
        return;
    RecordToSGGridData();
    FocusList();
}

void frmProductSelect::RefreshData() {
    // Emptied before the reload so that the previous search text no longer narrows the list.
    txtSearch->clear();
    SetupSGGridData();
    RecordToSGGridData();
    FocusList();
}

void frmProductSelect::NewData() {
    // Set before opening, because the editor loads its screen while it is being constructed, and
    // put back to false afterwards for the next user of the flag.
    AddNewMode = true;
    OpenEditor(QStringLiteral("frmProductDetail"));
    AddNewMode = false;
}

// Sorts the key text into three cases: "" and "0" bring the warning, "-3" or text that is no
// number returns silently, and "17" opens the editor on key 17.
void frmProductSelect::EditData() {
    const QString text = CurrentKeyText().trimmed();
    bool ok = false;
    const int key = text.toInt(&ok);
    // An empty list counts as the placeholder row.
    if (text.isEmpty() || (ok && key == 0)) {
        MessageBox::Warning(QStringLiteral("คุณไม่สามารถแก้ไขค่านี้ได้."));
        FocusList();
        return;
    }
    if (!ok || key < 0)
        return;
    AddNewMode = false;
    EditProductPK = key;
    OpenEditor(QStringLiteral("frmProductDetail"));
    AddNewMode = false;
}

// Deletion is refused with a message, whichever row is current.
void frmProductSelect::DeleteData() {
    MessageBox::Show(QStringLiteral("ไม่อนุญาตให้ลบข้อมูลออกได้ในขณะนี้."), QStringLiteral("รายงานสถานะ"),
                     MsgIcon::Information);
}

// True reports the key as handled, false leaves it to the caller. F5 goes through DeleteData and
// so ends in its refusal message.
bool frmProductSelect::ExtraKey(int key) {
    if (key == Qt::Key_F5) {
        DeleteData();
        return true;
    }
    if (key == Qt::Key_F1) {
        MessageBox::Show(QStringLiteral("No help now."), AppTitle());
        return true;
    }
    return false;
}
