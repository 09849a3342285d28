/*
 * Fills the postal grid from the saved lines and hands every change to the modal item dialog.
 * AddLine and EditLine tell the dialog what to do through AddNewMode, EditRowIndex and PickedPK,
 * so these must be set before ShowPostDialog opens it. Afterwards ShowPostDialog returns focus and
 * the current row to the grid.
 */
#include "counter/PostLines.h"

#include "counter/PaymentStore.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

PostLines::PostLines(SGGrid* grid, LineHost& host) : LineGrid(grid, host) {
    // EditLine takes the row again from the grid's CurrentRow, so the row set here does not decide
    // which line opens.
    connect(grid, &SGGrid::DoubleClicked, this, [this](int row, int) {
        SetGridRow(row);
        Guarded([this] {
            if (Host().RequireCustomer())
                EditLine();
        });
    });
}

void PostLines::SetupSGGRidPost() {
    SGGrid* g = Grid();
    ApplyGridLook();
    g->SetReadOnly(true);
    AddColumns(
        {{"PK", QStringLiteral("PK"), 0},
         {"PostGroupPK", QStringLiteral("PostGroupPK"), 0},
         {"Description", QStringLiteral("รายละเอียด"), 2200},
         {"Weight", QStringLiteral("จำนวนน้ำหนัก/วงเงิน"), 1800},
         {"FeePost", QStringLiteral("ค่าบริการไปรษณีย์"), 1500},
         {"FeeCharge", QStringLiteral("ค่าบริการ"), 1500},
         {"TotalAmount", QStringLiteral("รวมจำนวนเงิน"), -1},
         {"AddressTo", QStringLiteral("ที่อยู่ผู้รับ"), -1},
         {"AddressFrom", QStringLiteral("ที่อยู่ผู้ส่ง"), -1},
         {"SpecialPK", QStringLiteral("SpecialPK"), -1},
         {"PostPK", QStringLiteral("PostPK"), -1},
         {"PostID", QStringLiteral("PostID"), -1},
         {"CheckWeight", QStringLiteral("CheckWeight"), -1}},
        [g](int n) {
            // Columns count from 1, so 3 to 7 (Description to TotalAmount) show, while the hidden
            // ones still carry keys, addresses and the postal code.
            g->SetColumnHidden(n, n <= 2 || n >= 8);
            g->SetColumnAlignment(n, n <= 3 ? SGAlign::Left : n <= 7 ? SGAlign::Right : SGAlign::Default);
            g->SetHeadingBold(n, n >= 3);
        });
}

void PostLines::RecordToSGGRidPost(qint64 transactionPK) {
    Fill(LoadPostLines(*MainConnection, transactionPK));
}

void PostLines::AddLine() {
    AddNewMode = true;
    ShowPostDialog();
}

void PostLines::EditLine() {
    SGGrid* g = Grid();
    SetGridRow(g->CurrentRow());
    // A row whose key reads as 0 holds no item, so the dialog stays closed.
    if (!HasGridRow() || KeyOfCell(g->CellValue(PostCol::PK, GridRow()).toString().trimmed()) == 0)
        return;
    EditRowIndex = GridRow();
    PickedPK = int(KeyOfCell(g->CellValue(PostCol::PK, GridRow()).toString()));
    AddNewMode = false;
    DataSaved = false;
    ShowPostDialog();
}

void PostLines::ShowPostDialog() {
    // Taken before the modal dialog runs, because the grid may have fewer rows afterwards: a
    // remembered row 5 is ignored when only 4 are left.
    const int row = GridRow();
    FormRegistry::ShowModalForm(QStringLiteral("frmPaymentPost"));
    Grid()->setFocus();
    if (row >= 1 && row <= Grid()->RowCount())
        Grid()->SetCurrentRow(row);
}
