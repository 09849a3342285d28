/*
 * Builds a list of special services joined to their postal groups, lets one money column be typed
 * in the grid, and opens a modal dialog for the other fields. Specials() supplies the columns,
 * query and row conversion, which the constructor hands to Setup before it sets up money editing
 * and makes the first load. Enter on a name or fee cell leads to EditData, which leaves the row's
 * key in m_editKey for EditKey() and reads the shared DataSaved flag to decide on a reload.
 */
#include "rates/frmPostSpecialMain.h"

#include "rates/RateColumns.h"
#include "rates/frmPostSpecialDetail.h"
#include "shell/common/modPublicVar.h"

using namespace RateColumns;

namespace {

// Columns, select list and row lambda agree by position: r[3] is FeePost, the fourth column. A new
// field must go in at the same place in all three, or values land under the wrong heading.
ListView Specials() {
    ListView v;
    v.id = 1;
    v.columns = {Hidden(QStringLiteral("PostSpecialPK")), Hidden(QStringLiteral("PostGroupName")),
                 Text(QStringLiteral("PostSpecialName"), QStringLiteral("บริการพิเศษ"), 5000),
                 // Only the extra charge is stored from the grid; the two fees are changed in the
                 // service dialog, so their cells take no typing.
                 Money(QStringLiteral("FeePost"), QStringLiteral("ค่าบริการ (ปณท.)"), 2700),
                 Money(QStringLiteral("FeeOwn"), QStringLiteral("ค่าบริการ (กิจการ)"), 2700),
                 Money(QStringLiteral("FeeCharge"), QStringLiteral("คิดค่าบริการ (เพิ่ม)"), -1, true),
                 Hidden(QStringLiteral("PostGroupFK")), Hidden(QStringLiteral("PostSpecialLocked"))};
    v.select = QStringLiteral(
        "SELECT tbl_SV_PostSpecial.PostSpecialPK, tbl_SV_PostGroup.PostGroupName, "
        "tbl_SV_PostSpecial.PostSpecialName, tbl_SV_PostSpecial.FeePost, tbl_SV_PostSpecial.FeeOwn, "
        "tbl_SV_PostSpecial.FeeCharge, tbl_SV_PostSpecial.PostGroupFK, tbl_SV_PostSpecial.PostSpecialLocked "
        "FROM tbl_SV_PostSpecial INNER JOIN tbl_SV_PostGroup "
        "ON tbl_SV_PostSpecial.PostGroupFK = tbl_SV_PostGroup.PostGroupPK");
    v.searchColumns = {QStringLiteral("tbl_SV_PostSpecial.PostSpecialName"),
                       QStringLiteral("tbl_SV_PostGroup.PostGroupName")};
    v.orderBy = QStringLiteral("ORDER BY tbl_SV_PostSpecial.PostSpecialPK, tbl_SV_PostGroup.PostGroupName");
    v.dateColumn.clear();
    v.row = [](const StoredRow& r, DayCache&) -> QVector<QVariant> {
        return {CellCount(r[0]), CellText(r[1]),  CellText(r[2]),  CellMoney(r[3]),
                CellMoney(r[4]), CellMoney(r[5]), CellCount(r[6]), CellCount(r[7])};
    };
    v.groups = {{QStringLiteral("PostGroupName"), QString(), {}, {}}};
    v.editable = true;
    return v;
}

} // namespace

frmPostSpecialMain::frmPostSpecialMain()
    : RateListWindow(QStringLiteral("frmPostSpecialMain"), QStringLiteral("ตั้งค่าการให้บริการไปรษณีย์พิเศษ")) {
    ListSetup s = BaseSetup(QStringLiteral(" ข้อมูลการให้บริการพิเศษ "), QStringLiteral("SGGridPost"),
                            {ID_SHOW_ALL, ID_EXPORT, ID_COLLAPSE, ID_EXPAND, ID_CLOSE});
    s.views = {Specials()};
    Setup(s);
    // The column names given here must match the keys set in Specials().
    MoneyEditing m;
    m.table = RateCore::RateTable::PostSpecial;
    m.keyColumn = QStringLiteral("PostSpecialPK");
    m.editColumn = QStringLiteral("FeeCharge");
    m.moneyColumns = {QStringLiteral("FeePost"), QStringLiteral("FeeOwn"), QStringLiteral("FeeCharge")};
    m.lockColumn = QStringLiteral("PostSpecialLocked");
    m.collapsed = true;
    m.keepSearch = true;
    m.enterTogglesHeading = false;
    SetupMoneyEditing(m);
    Guarded([this] { RefreshData(); });
    DataSaved = false;
}

// False tells the caller the command was not handled here, as for export or close.
bool frmPostSpecialMain::OnCommand(int id) {
    if (id != ID_SHOW_ALL)
        return false;
    RefreshData();
    return true;
}

// FeeCharge is left out because it is typed in the grid itself.
void frmPostSpecialMain::OnEnterTyped(int, int col) {
    const QString key = Grid()->ColumnKey(col);
    if (key == QLatin1String("PostSpecialName") || key == QLatin1String("FeePost") ||
        key == QLatin1String("FeeOwn"))
        EditData();
}

void frmPostSpecialMain::EditData() {
    // The key is stored before the dialog is built, so EditKey() already answers for this row; 0
    // or less means no service to edit.
    m_editKey = RowKey();
    if (m_editKey <= 0)
        return;
    AddNewMode = false;
    DataSaved = false;
    {
        // The inner block destroys the dialog before the list reloads.
        frmPostSpecialDetail dialog(this);
        dialog.exec();
    }
    if (DataSaved)
        ReloadAll();
    DataSaved = false;
}
