/*
 * Shows the service rates in a grid grouped by service kind and runs the commands that add, edit
 * and delete them. Toolbar, function keys, Enter and double click end in AddData, EditData or
 * DeleteData. The first two pass their mode to frmServiceDetail through the shared AddNewMode,
 * DataSaved and PickedPK, which must be set before the dialog is constructed because its
 * constructor already loads. DeleteData works without a dialog and checks the row twice, before
 * the question and again with the delete.
 */
#include "rates/frmPublicMain.h"

#include "platform/ui/MessageBox.h"
#include "rates/RateColumns.h"
#include "rates/frmServiceDetail.h"
#include "shell/common/frmStatus.h"
#include "shell/common/modPublicVar.h"

using namespace RateColumns;

namespace {

// Columns, select list and row lambda are matched by position: r[4] is ServiceRate, the fifth
// column. Keep all three in step when a field is added or moved.
ListView Services() {
    ListView v;
    v.id = 1;
    ListColumn kind = Text(QStringLiteral("ServiceName"), QStringLiteral("บริการ"), 3000);
    v.columns = {Hidden(QStringLiteral("ServiceDetailPK")),
                 Hidden(QStringLiteral("ServicePK")),
                 kind,
                 Text(QStringLiteral("ServiceDetailName"), QStringLiteral("รายละเอียด"), 6000),
                 Money(QStringLiteral("ServiceRate"), QStringLiteral("คิดค่าบริการ (เพิ่ม)"), -1, true),
                 Hidden(QStringLiteral("ServiceGroupPK")),
                 Hidden(QStringLiteral("ServiceGroupName"))};
    // Both joins are inner, so a kind without any detail row, or a group without kinds, does not
    // appear in the list.
    v.select = QStringLiteral(
        "SELECT tbl_SV_ServiceDetail.ServiceDetailPK, tbl_SV_ServiceMain.ServicePK, "
        "tbl_SV_ServiceMain.ServiceName, "
        "tbl_SV_ServiceDetail.ServiceDetailName, tbl_SV_ServiceDetail.ServiceRate, "
        "tbl_SV_ServiceGroup.ServiceGroupPK, tbl_SV_ServiceGroup.ServiceGroupName "
        "FROM tbl_SV_ServiceGroup INNER JOIN (tbl_SV_ServiceMain INNER JOIN tbl_SV_ServiceDetail "
        "ON tbl_SV_ServiceMain.ServicePK = tbl_SV_ServiceDetail.ServiceFK) "
        "ON tbl_SV_ServiceGroup.ServiceGroupPK = tbl_SV_ServiceMain.ServiceGroupFK");
    v.searchColumns = {QStringLiteral("tbl_SV_ServiceMain.ServiceName"),
                       QStringLiteral("tbl_SV_ServiceDetail.ServiceDetailName"),
                       QStringLiteral("tbl_SV_ServiceGroup.ServiceGroupName")};
    // ServicePK comes first so that the rows of one kind stay together under their ServiceName
    // heading; within a kind the details follow the THAI collation.
    v.orderBy = QStringLiteral("ORDER BY tbl_SV_ServiceMain.ServicePK, tbl_SV_ServiceMain.ServiceName, "
                               "tbl_SV_ServiceDetail.ServiceDetailName COLLATE THAI");
    v.dateColumn.clear();
    v.row = [](const StoredRow& r, DayCache&) -> QVector<QVariant> {
        return {CellCount(r[0]), CellCount(r[1]), CellText(r[2]), CellText(r[3]),
                CellMoney(r[4]), CellCount(r[5]), CellText(r[6])};
    };
    v.groups = {{QStringLiteral("ServiceName"), QStringLiteral("บริการ"), {}, {}}};
    v.editable = true;
    return v;
}

} // namespace

frmPublicMain::frmPublicMain()
    : RateListWindow(QStringLiteral("frmPublicMain"), QStringLiteral("ตั้งอัตราค่าบริการการรับชำระเงิน")) {
    ListSetup s =
        BaseSetup(QStringLiteral(" ข้อมูลอัตราค่าบริการ "), QStringLiteral("SGGridPublic"),
                  {ID_ADD, ID_EDIT, ID_DELETE, ID_SHOW_ALL, ID_EXPORT, ID_COLLAPSE, ID_EXPAND, ID_CLOSE});
    s.views = {Services()};
    s.keys = {{Qt::Key_F3, ID_ADD}, {Qt::Key_F4, ID_EDIT}, {Qt::Key_F5, ID_DELETE}};
    Setup(s);
    // The key and column names here must match those set in Services().
    MoneyEditing m;
    m.table = RateCore::RateTable::ServiceDetail;
    m.keyColumn = QStringLiteral("ServiceDetailPK");
    m.editColumn = QStringLiteral("ServiceRate");
    m.moneyColumns = {QStringLiteral("ServiceRate")};
    m.capTakesBack = false;
    m.enterMovesOn = true;
    m.collapsed = true;
    m.keepSearch = true;
    SetupMoneyEditing(m);
    // The row sent with the signal is not used: EditData asks RowKey() for the row. Only the
    // detail name reacts, which leaves the rate cell free for typing.
    connect(Grid(), &SGGrid::DoubleClicked, this, [this](int, int col) {
        if (col == Grid()->ColumnIndex(QStringLiteral("ServiceDetailName")))
            Guarded([this] { EditData(); });
    });
    Guarded([this] { RefreshData(); });
    DataSaved = false;
}

bool frmPublicMain::OnCommand(int id) {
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
    case ID_SHOW_ALL:
        RefreshData();
        return true;
    default:
        return false;
    }
}

void frmPublicMain::OnEnterTyped(int, int col) {
    if (col == Grid()->ColumnIndex(QStringLiteral("ServiceDetailName")))
        EditData();
}

// AddNewMode is true only around the dialog and is put back afterwards, so that a later reader
// does not take an edit for an addition.
void frmPublicMain::AddData() {
    AddNewMode = true;
    DataSaved = false;
    {
        frmServiceDetail dialog(this);
        dialog.exec();
    }
    if (DataSaved)
        RefreshData();
    DataSaved = false;
    AddNewMode = false;
}

// Nothing is opened when RowKey() gives 0 or less. The lock is tested before PickedPK changes, so
// a refused row leaves the shared state as it was.
void frmPublicMain::EditData() {
    const int key = RowKey();
    if (key <= 0)
        return;
    if (RateCore::IsServiceEditLocked(key)) {
        MessageBox::Warning(QStringLiteral("ไม่อนุญาตให้ทำการแก้ไขข้อมูลนี้."));
        return;
    }
    // frmServiceDetail::KeyToEdit returns this value, so it must be set before the dialog is
    // built.
    PickedPK = key;
    AddNewMode = false;
    DataSaved = false;
    {
        frmServiceDetail dialog(this);
        dialog.exec();
    }
    if (DataSaved)
        RefreshData();
}

void frmPublicMain::DeleteData() {
    const int key = RowKey();
    if (key <= 0)
        return;
    using Refusal = RateCore::DeleteCheck::Refusal;
    // Every refusal comes before anything is written: the row, the list and the search box stay.
    const auto refused = [this](const RateCore::DeleteCheck& check) {
        // True means the user has been told and the caller must stop; None falls out of the switch
        // to false. A missing row is thrown instead, which leaves DeleteData before the count and
        // the reload.
        switch (check.refusal) {
        case Refusal::KindLocked:
            MessageBox::Warning(QStringLiteral("ไม่อนุญาตให้ทำการลบข้อมูลนี้ออกจากรายการ."));
            return true;
        case Refusal::InUse:
            MessageBox::Show(QStringLiteral("ไม่สามารถทำการลบข้อมูลรายการนี้ได้ เนื่องจากยังมีข้อมูลการใช้บริการอยู่ ") +
                                 QString::number(check.lineCount) + QStringLiteral(" รายการ."),
                             QStringLiteral("รายงานความผิดพลาด"), MsgIcon::Warning);
            FocusGrid();
            return true;
        case Refusal::Missing:
            throw DbError(RateCore::RowNotFound, QStringLiteral("The row to delete no longer exists."));
        case Refusal::None:
            break;
        }
        return false;
    };
    // This first check spares the user a confirmation for a row that cannot be deleted.
    if (refused(RateCore::CheckServiceDelete(*MainConnection, key)))
        return;
    const QString name =
        Grid()->CellText(Grid()->ColumnIndex(QStringLiteral("ServiceDetailName")), GridRow()).trimmed();
    if (!MessageBox::Confirm(QStringLiteral("คุณแน่ใจว่าต้องการลบข้อมูลรายการ: ") + name + QStringLiteral(" นี้?"),
                             QStringLiteral("ยืนยันการลบข้อมูล")))
        return;
    ShowWaitWindow(this);
    // Checked again with the delete, in one transaction: a line saved meanwhile still refuses it.
    if (refused(RateCore::DeleteServiceDetail(*MainConnection, key)))
        return;
    // Reached only when the delete was not refused and did not throw.
    ++DataSavedCount;
    RefreshData();
}
