/*
 * Supplies the columns, the query and the operations for picking a customer through PickerWindow.
 * Searching and refreshing both rebuild the grid before RecordToSGGridData loads it. Adding and
 * correcting tell frmCustomerDetail what to do through the shared AddNewMode and SelectedPK, so
 * these must be set before OpenEditor.
 */
#include "customers/frmCustomerSelect.h"

#include "platform/grid/SGGrid.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/modPublicVar.h"
#include "shell/lists/ListFilter.h"

#include <QLabel>
#include <QLineEdit>

frmCustomerSelect::frmCustomerSelect(QWidget* parent)
    : PickerWindow(QSize(9510, 7425), QSize(9630, 7830), parent) {
    setWindowTitle(QStringLiteral("ค้นหารายชื่อลูกค้า"));
    txtSearch->clear();
    // Called here because the function is still pure virtual while the PickerWindow constructor
    // runs.
    SetupSGGridData();
}

void frmCustomerSelect::SetupSGGridData() {
    SGGridData->RemoveAllColumns();
    SGGridData->SetColumnWidth(0, 0);
    const int key = AddListColumn(QStringLiteral("CustomerPK"), QStringLiteral("PK"), -1, false);
    SGGridData->SetColumnHidden(key, true);
    AddListColumn(QStringLiteral("CustomerID"), QStringLiteral("รหัสผู้ใช้บริการ"), 3000);
    AddListColumn(QStringLiteral("CustomerName"), QStringLiteral("ชื่อ - นามสกุล"), 4500);
    lblCount->setText(CountLabelText(0));
}

void frmCustomerSelect::ListQuery(const QString& text, QString& sql, QVariantList& params) const {
    sql = QStringLiteral("SELECT CustomerPK, CustomerID, CustomerName FROM tbl_AR_Customer "
                         "WHERE CustomerID LIKE ? ESCAPE '\\' OR CustomerName LIKE ? ESCAPE '\\' "
                         "ORDER BY CustomerID");
    // One value for each placeholder, in the same order. The backslash named in ESCAPE has to be
    // the character that LikeContains escapes with.
    params = {LikeContains(text), LikeContains(text)};
}

void frmCustomerSelect::SearchData() {
    if (!CleanSearchBox())
        return;
    SetupSGGridData();
    // The focus moves to the list only when rows were found; otherwise this step leaves it alone.
    if (RecordToSGGridData() > 0)
        FocusList();
}

void frmCustomerSelect::RefreshData() {
    txtSearch->clear();
    SetupSGGridData();
    RecordToSGGridData();
    FocusList();
}

void frmCustomerSelect::NewData() {
    AddNewMode = true;
    OpenEditor(QStringLiteral("frmCustomerDetail"));
    AddNewMode = false;
}

void frmCustomerSelect::EditData() {
    const int key = CurrentKey();
    if (key < 0)
        return;
    // Key 0 is the walk-in row, which can be chosen but not edited; -1, for no current row, has
    // already returned above.
    if (key == 0) {
        MessageBox::Warning(QStringLiteral("คุณไม่สามารถแก้ไขค่านี้ได้."));
        FocusList();
        return;
    }
    AddNewMode = false;
    SelectedPK = key;
    OpenEditor(QStringLiteral("frmCustomerDetail"));
    AddNewMode = false;
}

void frmCustomerSelect::DeleteData() {
    if (CurrentKey() >= 0)
        MessageBox::Warning(QStringLiteral("ไม่อนุญาตให้ลบข้อมูลออกจากระบบในขณะนี้."));
}
