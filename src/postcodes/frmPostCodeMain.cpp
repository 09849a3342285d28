/*
 * Sets up the directory's list window and carries out its commands. Tool buttons, function keys
 * and row activation are all described by command ids, which OnCommand turns into calls of the
 * methods here. Adding and editing go through OpenDetail, which talks to the detail window by
 * shared variables: mode and key before it opens, DataSaved after it closes. Create opens the
 * database before the window is made and the destructor closes it.
 */
#include "postcodes/frmPostCodeMain.h"

#include "platform/ui/MessageBox.h"
#include "postcodes/PostCodeDirectory.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/frmStatus.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

namespace {

ListView DirectoryView() {
    ListView v;
    v.id = frmPostCodeMain::ID_SHOWALL;
    // One column for each cell of PostCodeDirectory::Row, in the same order. CurrentKey and
    // DeleteData read them by number from 1: key 1, sub-district 4, post code 5.
    v.columns = {
        {QStringLiteral("PostCodeID"), QStringLiteral("PostCodeID"), 0, SGAlign::Left, SGColumnFormat::Integer, true},
        {QStringLiteral("ProvinceName"), QStringLiteral("จังหวัด"), 2200, SGAlign::Left},
        {QStringLiteral("Amphur"), QStringLiteral("อำเภอ/เขต"), 2800, SGAlign::Left},
        {QStringLiteral("Tambol"), QStringLiteral("ตำบล/แขวง"), 2800, SGAlign::Left},
        {QStringLiteral("PostCode"), QStringLiteral("รหัสไปรษณีย์"), 1500, SGAlign::Center},
    };
    v.select = PostCodeDirectory::Select();
    v.searchColumns = PostCodeDirectory::SearchColumns();
    v.orderBy = PostCodeDirectory::OrderBy();
    // The directory has no dates; this goes with dateRange being off in the constructor.
    v.dateColumn.clear();
    v.row = [](const StoredRow& r, DayCache&) { return PostCodeDirectory::Row(r); };
    v.groups = {{QStringLiteral("ProvinceName"), QStringLiteral("จังหวัด"), {}, {}}};
    return v;
}

} // namespace

// The database must be open first, because the constructor already ends in a RefreshData.
QWidget* frmPostCodeMain::Create() {
    if (!OpenPostCodeDataBase())
        return nullptr;
    return new frmPostCodeMain;
}

frmPostCodeMain::frmPostCodeMain(QWidget* parent)
    : ListWindow(QStringLiteral("frmPostCodeMain"), QStringLiteral("ข้อมูลรหัสไปรษณีย์ทั่วไทย"), parent) {
    ListSetup s;
    s.toolBar = {
        {ID_ADD, QStringLiteral("เพิ่ม F3"), QStringLiteral("list-add"), {}},
        {ID_EDIT, QStringLiteral("แก้ไข F4"), QStringLiteral("document-properties"), {}},
        {ID_DELETE, QStringLiteral("ลบ F5"), QStringLiteral("edit-delete"), {}},
        {ID_SHOWALL, QStringLiteral("แสดงทั้งหมด"), QStringLiteral("view-refresh"), {}},
        {ID_PRINT, QStringLiteral("พิมพ์"), QStringLiteral("document-print"), {}},
        {ID_EXPORT, QStringLiteral("ส่งออก Excel"), QStringLiteral("x-office-spreadsheet"), {}},
        {ID_COLLAPSE, QStringLiteral("ย่อ"), QStringLiteral("go-up"), {}},
        {ID_EXPAND, QStringLiteral("ขยาย"), QStringLiteral("go-down"), {}},
        {ID_CLOSE, QStringLiteral("ปิดหน้าจอ"), QStringLiteral("window-close"), {}},
    };
    s.views = {DirectoryView()};
    s.keys = {{Qt::Key_F3, ID_ADD}, {Qt::Key_F4, ID_EDIT}, {Qt::Key_F5, ID_DELETE}, {Qt::Key_Escape, ID_CLOSE}};
    s.closeId = ID_CLOSE;
    s.exportId = ID_EXPORT;
    s.collapseId = ID_COLLAPSE;
    s.expandId = ID_EXPAND;
    s.rowActivateId = ID_EDIT;
    s.frameCaption = QStringLiteral(" ข้อมูลรหัสไปรษณีย์ ");
    s.gridName = QStringLiteral("SGGridPostCode");
    s.dateRange = false;
    // The directory changes only here: no reload when another window saved.
    s.reloadOnActivation = false;
    // Asks for the pointer at each call instead of keeping a copy, which would dangle once the
    // directory is closed or reopened.
    s.connection = [] { return PostCodeConnection.get(); };
    // Has to precede RefreshData, which needs the view and the connection given here.
    Setup(s);
    RefreshData();
}

frmPostCodeMain::~frmPostCodeMain() {
    ClosePostCodeDataBase();
}

// False means the id was not dealt with here. Close, export, collapse and expand end up there;
// their ids were given to the base class in the setup.
bool frmPostCodeMain::OnCommand(int id) {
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
    case ID_SHOWALL:
        RefreshData();
        return true;
    case ID_PRINT:
        PrintData();
        return true;
    default:
        return false;
    }
}

// Text that is empty or not a number becomes 0, which EditData and DeleteData take as no row
// chosen.
int frmPostCodeMain::CurrentKey() {
    return CurrentRowText(1).trimmed().toInt();
}

// DataSaved is cleared before the window opens, so that an earlier save is not taken for this one,
// and again once it has been seen. A cancelled dialog leaves it false and the list is not read
// again.
void frmPostCodeMain::OpenDetail(bool addNew, int key) {
    AddNewMode = addNew;
    SelectedPostCodeID = key;
    DataSaved = false;
    FormRegistry::ShowModalForm(QStringLiteral("frmPostCodeDetail"));
    if (DataSaved) {
        DataSaved = false;
        RefreshData();
    }
}

void frmPostCodeMain::AddData() {
    OpenDetail(true, 0);
}

void frmPostCodeMain::EditData() {
    const int key = CurrentKey();
    if (key <= 0)
        return;
    OpenDetail(false, key);
}

// The list is read again only when the delete reports success; after a refusal or a failure the
// rows on screen stay.
void frmPostCodeMain::DeleteData() {
    const int key = CurrentKey();
    if (key <= 0)
        return;
    // Names the row in the question by sub-district and post code.
    const QString name = CurrentRowText(4).trimmed() + QLatin1Char(' ') + CurrentRowText(5).trimmed();
    if (!MessageBox::Confirm(QStringLiteral("คุณแน่ใจว่าต้องการลบข้อมูลรหัสไปรษณีย์: ") + name + QStringLiteral(" นี้?"),
                             QStringLiteral("ยืนยันการลบข้อมูล")))
        return;
    ShowWaitWindow(this);
    // Nothing refers to a directory row: it goes alone.
    if (DeleteInTransaction({{QStringLiteral("DELETE FROM PostCode WHERE PostCodeID = ?"), {key}}}))
        RefreshData();
}

void frmPostCodeMain::PrintData() {
    FormRegistry::ShowModalForm(QStringLiteral("frmPrintPostCode"));
}
