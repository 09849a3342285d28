/*
 * Lays out the twelve columns of the bank transfer grid, fills its two lists and answers the
 * events LineGrid passes on. Choosing a bank copies its fee and keys into the line; the end of the
 * edit then recomputes the line through RecomputeBank and renews the host's total. Enter walks
 * from cell to cell up to the amount. The columns must be set up before the lists are filled or
 * lines are loaded.
 */
#include "counter/BankLines.h"

#include "counter/PaymentStore.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/ui/KeyFilters.h"
#include "rates/RateCore.h"
#include "shell/common/modPublicVar.h"

void BankLines::SetupSGGRidBank() {
    SGGrid* g = Grid();
    ApplyGridLook();
    AddColumns({{"BankPK", QStringLiteral("BankPK"), 0},
                {"BankName", QStringLiteral("ธนาคาร"), 2000},
                {"BankDetailName", QStringLiteral("ประเภท"), 1200},
                {"BankNumber", QStringLiteral("หมายเลขบัญชี"), 1800},
                {"BankOwner", QStringLiteral("ชื่อบัญชีผู้รับเงิน"), 2000},
                {"BankBranch", QStringLiteral("สาขา"), 1300},
                {"PayBank", QStringLiteral("จำนวนเงิน"), 1200},
                {"FeeCharge", QStringLiteral("ค่าบริการ"), 1900},
                {"TotalAmount", QStringLiteral("รวมจำนวนเงิน"), -1},
                {"ServiceFK", QStringLiteral("ServicePK"), 0},
                {"ServiceDetailFK", QStringLiteral("ServiceDetailPK"), 0},
                {"ServiceDetailName", QStringLiteral("ServiceDetailName"), 0}},
               [g](int n) {
                   // Hides the line key and the three service columns from 10 on. The amounts from
                   // column 7 on are right-aligned. The total, column 9, is locked because it is
                   // computed, while the fee in column 8 stays open.
                   const bool hidden = n == 1 || n >= 10;
                   g->SetColumnHidden(n, hidden);
                   g->SetHeadingBold(n, !hidden);
                   g->SetColumnAlignment(n, n <= 6 ? SGAlign::Left : SGAlign::Right);
                   g->SetColumnLocked(n, n == 1 || n >= 9);
               });
    // The drop-down flag also steers LineGrid, which treats a changed cell as a list choice only
    // in such a column.
    g->SetColumnDropDown(BankCol::BankName, true);
    g->SetColumnDropDown(BankCol::BankDetailName, true);
    g->SetDropDownListWidth(BankCol::BankName, 3000);
    g->SetDropDownVisibleItems(BankCol::BankName, 8);
    g->SetDropDownVisibleItems(BankCol::BankDetailName, 8);
    g->SetColumnMaxLength(BankCol::BankNumber, 20);
    g->SetColumnMaxLength(BankCol::BankOwner, 100);
    g->SetColumnMaxLength(BankCol::BankBranch, 70);
    // Room for "99999.99", which takes eight characters; the limit on the amount itself is checked
    // in VerifyBankData.
    g->SetColumnMaxLength(BankCol::PayBank, 9);
}

// Guarded separately, since one guard around both would skip the second list when the first fails.
void BankLines::FillLists() {
    Guarded([this] { SetupBankList(); });
    Guarded([this] { SetupBankDetail(); });
}

// The items are the names LookupBankService later searches by, so the cell text must stay exactly
// as listed.
void BankLines::SetupBankList() {
    Grid()->ClearDropDownItems(BankCol::BankName);
    for (const RateCore::ServiceRow& s : RateCore::BankServices(*MainConnection))
        Grid()->AddDropDownItem(BankCol::BankName, s.serviceDetailName);
}

void BankLines::SetupBankDetail() {
    Grid()->ClearDropDownItems(BankCol::BankDetailName);
    const Recordset rs = MainConnection->Query(
        QStringLiteral("SELECT BankDetailName FROM tbl_SV_BankDetail ORDER BY BankDetailPK"));
    for (const auto& r : rs.Rows())
        Grid()->AddDropDownItem(BankCol::BankDetailName, r[0].toString());
}

void BankLines::RecordToSGGRidBank(qint64 transactionPK) {
    Fill(LoadBankLines(*MainConnection, transactionPK));
}

void BankLines::AddLine() {
    if (AddBankToGrid())
        AddDataToGridBank();
}

bool BankLines::AddBankToGrid() {
    return Host().RequireCustomer();
}

// The new line's key is its row number, 3 when two lines exist. Being nonzero, it also lets
// EditLine open the line.
void BankLines::AddDataToGridBank() {
    AppendLine(VerifyBankData(), NewBankLine(Grid()->RowCount() + 1), BankCol::BankName);
}

void BankLines::OnListChosen(int col) {
    if (col == BankCol::BankName)
        LookupBankService();
}

void BankLines::MoveOnFromList(int col) {
    // From the bank to the account type, not opened; from the type, as Enter in its cell goes,
    // the account number opens for the digits that follow.
    if (col == BankCol::BankName)
        MoveTo(BankCol::BankDetailName, false);
    else
        MoveTo(BankCol::BankNumber, true);
}

// When no bank is found the hidden keys and name stay as they were, and VerifyBankData refuses the
// line if they do not match the bank shown.
void BankLines::LookupBankService() {
    if (HasGridRow())
        ApplyService(RateCore::FindBank(*MainConnection, Grid()->CellText(BankCol::BankName, GridRow())),
                     ApplyBankService);
}

void BankLines::UpdateRowDataBank() {
    if (RewriteLine(RecomputeBank))
        Host().CalFee();
}

void BankLines::OnKeyTyped(int col, short* code) {
    if (*code == 13) {
        // The amount and the fee end the line's chain.
        EnterTo(code, col < BankCol::PayBank ? col + 1 : 0);
        return;
    }
    // Backspace is let through before the column rules, which would otherwise judge it as a typed
    // character.
    if (*code == 8)
        return;
    switch (col) {
    // Typed characters are refused, so the text comes from the list.
    case BankCol::BankName:
    case BankCol::BankDetailName:
        *code = 0;
        break;
    case BankCol::BankNumber:
        DigitKeyOnly(*code);
        break;
    case BankCol::PayBank:
        DecimalTextKeyOnly(*code, Grid()->EditorText());
        break;
    case BankCol::FeeCharge:
        // Limits typing to three characters; a rate filled in by ApplyBankService does not pass
        // here and may be longer.
        if (!Grid()->EditorHasRoom(3))
            *code = 0;
        else
            DigitKeyOnly(*code);
        break;
    default:
        break;
    }
}
