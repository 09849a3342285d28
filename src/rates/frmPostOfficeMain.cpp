/*
 * Lists the postal fee bands under service and group headings, lets FeeCharge be typed in the grid
 * and opens the band dialog from a band's name. Bands describes the query and how its rows become
 * cells; the constructor hands that to Setup, adds the money editing and loads the rows. EditData
 * and the dialog work together through m_editKey, which the dialog reads, and the DataSaved flag,
 * which tells the list to load again.
 */
#include "rates/frmPostOfficeMain.h"

#include "rates/RateColumns.h"
#include "rates/frmPostOfficeDetail.h"
#include "shell/common/modPublicVar.h"

using namespace RateColumns;

namespace {

ListView Bands() {
    ListView v;
    v.id = 1;
    // The order of these ten columns is also the order of the SELECT fields and of the cells built
    // in v.row. A column added, moved or removed has to change in all three, or values land under
    // the wrong heading.
    v.columns = {Hidden(QStringLiteral("ServicePK")),
                 Hidden(QStringLiteral("ServiceName"), QStringLiteral("ชื่อบริการ")),
                 Hidden(QStringLiteral("PostGroupName"), QStringLiteral("หมวดบริการ")),
                 Text(QStringLiteral("PostFeeName"), QStringLiteral("บริการ"), 5000),
                 Money(QStringLiteral("NumberMax"), QStringLiteral("น้ำหนัก/วงเงินไม่เกิน (กรัม/บาท)"), 2700),
                 // Only the extra charge is stored from the grid; the two fees are changed in the
                 // band dialog, so their cells take no typing.
                 Money(QStringLiteral("FeePost"), QStringLiteral("ค่าบริการ (ปณท.)"), 2700),
                 Money(QStringLiteral("FeeOwn"), QStringLiteral("ค่าบริการ (กิจการ)"), 2700),
                 Money(QStringLiteral("FeeCharge"), QStringLiteral("คิดค่าบริการ (เพิ่ม)"), -1, true),
                 Hidden(QStringLiteral("PostGroupPK")), Hidden(QStringLiteral("PostFeePK"))};
    // Every group, whatever its key.
    v.select = QStringLiteral(
        "SELECT tbl_SV_ServiceMain.ServicePK, tbl_SV_ServiceMain.ServiceName, "
        "tbl_SV_PostGroup.PostGroupName, "
        "tbl_SV_PostFee.PostFeeName, tbl_SV_PostFee.NumberMax, tbl_SV_PostFee.FeePost, "
        "tbl_SV_PostFee.FeeOwn, "
        "tbl_SV_PostFee.FeeCharge, tbl_SV_PostGroup.PostGroupPK, tbl_SV_PostFee.PostFeePK "
        "FROM (tbl_SV_ServiceMain INNER JOIN tbl_SV_PostGroup ON tbl_SV_ServiceMain.ServicePK = "
        "tbl_SV_PostGroup.ServiceFK) INNER JOIN tbl_SV_PostFee ON tbl_SV_PostGroup.PostGroupPK = "
        "tbl_SV_PostFee.PostGroupFK");
    v.searchColumns = {QStringLiteral("tbl_SV_ServiceMain.ServiceName"),
                       QStringLiteral("tbl_SV_PostGroup.PostGroupName"),
                       QStringLiteral("tbl_SV_PostFee.PostFeeName")};
    v.orderBy = QStringLiteral("ORDER BY tbl_SV_PostGroup.PostGroupPK, tbl_SV_ServiceMain.ServiceName, "
                               "tbl_SV_PostGroup.PostGroupName, tbl_SV_PostFee.PostFeePK");
    v.dateColumn.clear();
    // Cells are picked by position: r[7] is FeeCharge and r[9] is PostFeePK, the hidden key by
    // which a typed charge is stored.
    v.row = [](const StoredRow& r, DayCache&) -> QVector<QVariant> {
        return {CellCount(r[0]), CellText(r[1]),  CellText(r[2]),  CellText(r[3]),  CellMoney(r[4]),
                CellMoney(r[5]), CellMoney(r[6]), CellMoney(r[7]), CellCount(r[8]), CellCount(r[9])};
    };
    v.groups = {{QStringLiteral("ServiceName"), QString(), {}, {}},
                {QStringLiteral("PostGroupName"), QStringLiteral("หมวดหมู่"), {}, {}}};
    v.editable = true;
    return v;
}

} // namespace

frmPostOfficeMain::frmPostOfficeMain()
    : RateListWindow(QStringLiteral("frmPostOfficeMain"), QStringLiteral("ตั้งค่าการให้บริการไปรษณีย์หลัก")) {
    ListSetup s = BaseSetup(QStringLiteral(" ข้อมูลการให้บริการ "), QStringLiteral("SGGridPost"),
                            {ID_SHOW_ALL, ID_EXPORT, ID_COLLAPSE, ID_EXPAND, ID_CLOSE});
    s.views = {Bands()};
    Setup(s);
    // The cap stays at its default of 5 characters, so 12.50 just fits and 123.50 does not.
    MoneyEditing m;
    m.table = RateCore::RateTable::PostFee;
    m.keyColumn = QStringLiteral("PostFeePK");
    m.editColumn = QStringLiteral("FeeCharge");
    m.moneyColumns = {QStringLiteral("NumberMax"), QStringLiteral("FeePost"), QStringLiteral("FeeOwn"),
                      QStringLiteral("FeeCharge")};
    m.focusOnShowAll = true;
    m.enterTogglesHeading = false;
    // Has to come after Setup and before the first load, so that the rows arrive in a grid already
    // prepared for editing.
    SetupMoneyEditing(m);
    Guarded([this] { RefreshData(); });
    DataSaved = false;
}

// Handles show-all and reports it as done; false tells the caller that any other command was not
// handled here.
bool frmPostOfficeMain::OnCommand(int id) {
    if (id != ID_SHOW_ALL)
        return false;
    RefreshData();
    return true;
}

// Uses the column handed in, not the grid's current one. Enter has by then moved the cursor to the
// first shown cell, which is PostFeeName, so testing the current column would open the dialog from
// every column.
void frmPostOfficeMain::OnEnterTyped(int, int col) {
    if (col == Grid()->ColumnIndex(QStringLiteral("PostFeeName")))
        EditData();
}

void frmPostOfficeMain::EditData() {
    // Kept before the dialog is created, because the dialog asks for it through EditKey. A heading
    // row gives 0 and opens nothing.
    m_editKey = RowKey();
    if (m_editKey <= 0)
        return;
    AddNewMode = false;
    // Cleared first so that a save made earlier cannot cause a reload after a dialog that was
    // merely closed.
    DataSaved = false;
    {
        // The inner block destroys the dialog before the list reloads and takes the focus back.
        frmPostOfficeDetail dialog(this);
        dialog.exec();
    }
    if (DataSaved)
        RefreshData();
    DataSaved = false;
    FocusGrid();
}
