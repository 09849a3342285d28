/*
 * Runs the bill grid from the choice of a service to the line total. Choosing from the list fills
 * the line through LookupBillService, and the service kind stored there then gives the number
 * column its caption. That caption belongs to the whole column, so it follows the latest choice
 * and is also handed to the check of all lines. Typed keys are filtered by column, and a rewritten
 * line refreshes the counter's totals.
 */
#include "counter/PublicLines.h"

#include "counter/PaymentStore.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/ui/KeyFilters.h"
#include "rates/RateCore.h"
#include "shell/common/modPublicVar.h"

void PublicLines::SetupSGGRidPublic() {
    SGGrid* g = Grid();
    ApplyGridLook();
    AddColumns({{"PublicPK", QStringLiteral("PublicPK"), 0},
                {"ServiceGroupName", QStringLiteral("กลุ่มประเภทธุรกิจ"), 0},
                {"ServiceName", QStringLiteral("เลือกค่าบริการ/สินค้า"), 3600},
                {"PublicNumber", QStringLiteral("หมายเลขผู้ใช้"), 2000},
                {"PublicOwner", QStringLiteral("ชื่อแทนบัญชีผู้รับเงิน"), 2000},
                {"PayPublic", QStringLiteral("ยอดเงินที่ต้องชำระ"), 1900},
                {"FeeCharge", QStringLiteral("ค่าบริการ"), 1900},
                {"TotalAmount", QStringLiteral("รวมจำนวนเงิน"), -1},
                {"ServiceFK", QStringLiteral("ServicePK"), 0},
                {"ServiceDetailFK", QStringLiteral("ServiceDetailPK"), 0},
                {"ServiceDetailName", QStringLiteral("ServiceDetailName"), 0}},
               [g](int n) {
                   // Columns 3 to 8 (ServiceName to TotalAmount) show; the keys and the two other
                   // names stay in the row unseen.
                   const bool hidden = n <= 2 || n >= 9;
                   g->SetColumnHidden(n, hidden);
                   g->SetHeadingBold(n, !hidden);
                   g->SetColumnAlignment(n, n <= 5 ? SGAlign::Left : SGAlign::Right);
                   g->SetHeadingAlignment(n, n <= 4 ? SGAlign::Left : SGAlign::Right);
                   // This leaves 3 to 6 open to the clerk: service, number, owner and amount. Fee
                   // and total are computed, so they are locked.
                   g->SetColumnLocked(n, n == 1 || n == 2 || n == 7 || n == 8 || n >= 9);
               });
    g->SetColumnDropDown(BillCol::ServiceName, true);
    g->SetDropDownListWidth(BillCol::ServiceName, 6000);
    g->SetDropDownVisibleItems(BillCol::ServiceName, 12);
    g->SetColumnMaxLength(BillCol::PublicNumber, 50);
    g->SetColumnMaxLength(BillCol::PublicOwner, 100);
    g->SetColumnMaxLength(BillCol::PayPublic, 9);
}

void PublicLines::SetupPublicGroup() {
    // Emptied first, so that filling the list a second time does not double its entries.
    Grid()->ClearDropDownItems(BillCol::ServiceName);
    for (const RateCore::ServiceRow& s : RateCore::BillServices(*MainConnection))
        Grid()->AddDropDownItem(BillCol::ServiceName, s.serviceDetailName);
}

void PublicLines::RecordToSGGRidPublic(qint64 transactionPK) {
    Fill(LoadBillLines(*MainConnection, transactionPK));
}

QString PublicLines::NumberCaption() const {
    return Grid()->ColumnCaption(BillCol::PublicNumber);
}

void PublicLines::AddLine() {
    if (AddPublicToGrid())
        AddDataToGridPublic();
}

bool PublicLines::AddPublicToGrid() {
    return Host().RequireCustomer();
}

void PublicLines::AddDataToGridPublic() {
    // The new line's service cell opens with its list.
    AppendLine(VerifyPublicData(), NewBillLine(Grid()->RowCount() + 1), BillCol::ServiceName);
}

void PublicLines::OnListChosen(int col) {
    if (col != BillCol::ServiceName)
        return;
    // The order matters: the caption is found from the ServiceFK cell, which the look-up fills.
    LookupBillService();
    SetBillNumberCaption();
}

void PublicLines::LookupBillService() {
    // The service is found by the text shown in the cell, the same serviceDetailName that
    // SetupPublicGroup put in the list, not by a key.
    if (HasGridRow())
        ApplyService(
            RateCore::FindBillService(*MainConnection, Grid()->CellText(BillCol::ServiceName, GridRow())),
            ApplyBillService);
}

void PublicLines::SetBillNumberCaption() {
    if (!HasGridRow())
        return;
    const QString kind = Grid()->CellValue(BillCol::ServiceFK, GridRow()).toString().trimmed();
    // A line without a service kind leaves the caption as it was, as does a kind that has no row
    // in the table.
    if (kind.isEmpty())
        return;
    Recordset rs = MainConnection->Query(
        QStringLiteral("SELECT ServiceTitle FROM tbl_SV_ServiceMain WHERE ServicePK = ?"), {KeyOfCell(kind)});
    if (!rs.Eof())
        Grid()->SetColumnCaption(BillCol::PublicNumber, rs.Text(QStringLiteral("ServiceTitle")));
}

void PublicLines::UpdateRowDataPublic() {
    if (RewriteLine(RecomputeBill))
        Host().CalFee();
}

void PublicLines::OnKeyTyped(int col, short* code) {
    if (*code == 13) {
        // Enter steps one column right, for example from PublicNumber (4) to PublicOwner (5); from
        // PayPublic, the last open column, it passes 0 instead.
        EnterTo(code, col == BillCol::PayPublic ? 0 : col + 1);
        return;
    }
    // Backspace leaves before the room checks below, otherwise a full editor would swallow it and
    // could not be shortened.
    if (*code == 8)
        return;
    switch (col) {
    // A zeroed code discards the key: the service can only be chosen from the list, so its text
    // matches a known service.
    case BillCol::ServiceName:
        *code = 0;
        break;
    case BillCol::PublicNumber:
        // Room is tested before the kind of key, so even a digit is dropped once the editor has no
        // room under 50 characters.
        if (!Grid()->EditorHasRoom(50))
            *code = 0;
        else
            DigitKeyOnly(*code);
        break;
    case BillCol::PublicOwner:
        if (!Grid()->EditorHasRoom(90))
            *code = 0;
        break;
    case BillCol::PayPublic:
        if (!Grid()->EditorHasRoom(9))
            *code = 0;
        else
            DecimalTextKeyOnly(*code, Grid()->EditorText());
        break;
    default:
        break;
    }
}
