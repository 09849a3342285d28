/*
 * Turns a typed or picked goods code into a priced line and keeps the counter's totals in step.
 * Both ways in end in AddProductToGrid, which reads the code from the current row, and then
 * AfterLookUp, which opens the quantity or blanks the line. Ending a quantity edit recomputes the
 * line through UpdateRowDataProduct. Leaving a row without goods removes it.
 */
#include "counter/ProductLines.h"

#include "counter/PaymentStore.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QScopeGuard>

ProductLines::ProductLines(SGGrid* grid, LineHost& host) : LineGrid(grid, host) {
    connect(grid, &SGGrid::DoubleClicked, this, [this](int row, int col) {
        SetGridRow(row);
        if (col == GoodsCol::ProductName)
            Guarded([this] { SearchProductFromGrid(); });
    });
    connect(grid, &SGGrid::LeftRow, this, [this](int row) { DropEmptyGoodsLine(row); });
}

void ProductLines::SetupSGGridProduct() {
    SGGrid* g = Grid();
    ApplyGridLook();
    AddColumns({{"ProductPK", QStringLiteral("ProductPK"), 0},
                {"ProductID", QStringLiteral("รหัสสินค้า"), 1600},
                {"ProductName", QStringLiteral("รายละเอียด"), 2800},
                {"UnitName", QStringLiteral("หน่วยนับ"), 900},
                {"PriceCash", QStringLiteral("ราคาขาย (บาท)"), 1500},
                {"Quantity", QStringLiteral("จำนวน"), 900},
                {"TotalAmount", QStringLiteral("รวมจำนวนเงิน"), -1},
                {"PriceUnit", QStringLiteral("ราคาซื้อ"), 0},
                {"TotalProfit", QStringLiteral("จำนวนเงินทุน"), 0}},
               [g](int n) {
                   g->SetColumnHidden(n, n == 1 || n >= 8);
                   g->SetHeadingBold(n, n >= 2 && n <= 7);
                   g->SetColumnAlignment(n, n <= 3 ? SGAlign::Left : SGAlign::Right);
                   // The clerk may type only the code and the quantity; name, unit and prices come
                   // from the look-up.
                   g->SetColumnLocked(n, n != GoodsCol::ProductID && n != GoodsCol::Quantity);
               });
    g->SetColumnMaxLength(GoodsCol::Quantity, 3);
}

void ProductLines::RecordToSGGridProduct(qint64 transactionPK) {
    Fill(LoadGoodsLines(*MainConnection, transactionPK));
}

QVariantList ProductLines::ProductKeys() const {
    QVariantList keys;
    // Rows count from 1. Lines without goods are skipped but repeats stay: keys 7, 0, 7 give the
    // list 7, 7.
    for (int r = 1; r <= Grid()->RowCount(); ++r) {
        const qint64 k = KeyOfCell(Grid()->CellValue(GoodsCol::ProductPK, r).toString());
        if (k != 0)
            keys.append(int(k));
    }
    return keys;
}

void ProductLines::AddDataToGridProduct() {
    // The check covers the lines already in the grid, not the blank one being added.
    AppendLine(VerifyProductData(), NewGoodsLine(), GoodsCol::ProductID);
}

// False means no customer, no current row or no goods with this code. The callers pass it straight
// to AfterLookUp, which then blanks the line in GridRow().
bool ProductLines::AddProductToGrid() {
    if (!Host().RequireCustomer())
        return false;
    SetGridRow(Grid()->CurrentRow());
    if (!HasGridRow())
        return false;
    // The inner join makes goods without a unit row count as not found. If several goods share a
    // code, the lowest ProductPK is used, since only the first record is read.
    SharedRecordset2 = MainConnection->Query(
        QStringLiteral(
            "SELECT p.ProductPK, p.ProductID, p.ProductName, p.PriceUnit, p.PriceCash, u.UnitName "
            "FROM tbl_IC_Product p JOIN tbl_IC_Unit u ON u.UnitPK = p.UnitFK WHERE p.ProductID = ? "
            "ORDER BY p.ProductPK"),
        {Grid()->CellValue(GoodsCol::ProductID, GridRow()).toString()});
    // Empties the shared recordset on every way out, including an exception from the fill below.
    const auto release = qScopeGuard([] { SharedRecordset2 = Recordset(); });
    if (SharedRecordset2.Eof())
        return false;
    const Recordset& rs = SharedRecordset2;
    // Starts from the line as it stands, because PutLine writes the whole line back and anything
    // FillGoods leaves alone must survive.
    CounterLine line = LineOf(GridRow());
    FillGoods(line, {rs.Int(QStringLiteral("ProductPK")), rs.Text(QStringLiteral("ProductID")),
                     rs.Text(QStringLiteral("ProductName")), rs.Text(QStringLiteral("UnitName")),
                     Currency::FromDouble(rs.Double(QStringLiteral("PriceCash"))),
                     Currency::FromDouble(rs.Double(QStringLiteral("PriceUnit")))});
    PutLine(GridRow(), line);
    return true;
}

void ProductLines::AfterLookUp(bool found) {
    if (!HasGridRow())
        return;
    if (found) {
        // The fill computed the line for one unit.
        Host().CalFee();
        MoveTo(GoodsCol::Quantity, true);
    } else {
        // The blank line also wipes the code that was not found. The totals are taken again
        // because the row may have held priced goods before.
        PutLine(GridRow(), NewGoodsLine());
        Host().CalFee();
    }
}

void ProductLines::SearchProductFromGrid() {
    const int row = GridRow();
    // -1 stands for nothing picked. The cell then keeps its old code, and the look-up below still
    // runs on that code.
    PickedPK = -1;
    PickMode = QStringLiteral("Product");
    DataSaved = false;
    FormRegistry::ShowModalForm(QStringLiteral("frmProductSelect"));
    SGGrid* g = Grid();
    if (row < 1 || row > g->RowCount())
        return;
    if (PickedPK >= 0) {
        Recordset rs = MainConnection->Query(
            QStringLiteral("SELECT ProductID FROM tbl_IC_Product WHERE ProductPK = ?"), {PickedPK});
        if (!rs.Eof())
            g->SetCellValue(GoodsCol::ProductID, row, rs.Text(QStringLiteral("ProductID")));
    }
    // AddProductToGrid works on the grid's current row, so the row remembered before the dialog
    // must be made current first.
    g->SetCurrentRow(row);
    AfterLookUp(AddProductToGrid());
}

void ProductLines::UpdateRowDataProduct() {
    // Stays true unless RecomputeGoods reports a quantity below one unit; the warning then follows
    // the rewrite, and the totals are refreshed either way.
    bool atLeastOne = true;
    if (!RewriteLine([&atLeastOne](CounterLine& line) { atLeastOne = RecomputeGoods(line); }))
        return;
    if (!atLeastOne)
        MessageBox::Show(QStringLiteral("ต้องขายสินค้าอย่างน้อย 1 ชิ้น."), QStringLiteral("รายงานความผิดพลาด"),
                         MsgIcon::Warning);
    Host().CalFee();
}

void ProductLines::DropEmptyGoodsLine(int row) {
    SGGrid* g = Grid();
    // The row number comes from the grid's event, so it is checked against the present row count
    // before the line is read.
    if (row < 1 || row > g->RowCount() || !IsGoodsLineEmpty(LineOf(row)))
        return;
    g->RemoveRow(row);
    Host().CalFee();
}

void ProductLines::OnKeyTyped(int col, short* code) {
    if (col == GoodsCol::ProductID) {
        if (*code != 13 || Grid()->EditorText().isEmpty())
            return;
        EnterTo(code, 0);
        bool found = false;
        // The look-up reads the cell, not the editor, so the typed code must be in the cell by
        // now. found stays false unless the look-up completes with a match, and AfterLookUp then
        // blanks the line.
        Guarded([this, &found] { found = AddProductToGrid(); });
        AfterLookUp(found);
        return;
    }
    if (col == GoodsCol::Quantity) {
        if (*code == 13) {
            // The edit's end recomputes the line, once; back to the code, not opened.
            EnterTo(code, 0);
            MoveTo(GoodsCol::ProductID, false);
            return;
        }
        // Backspace (8) passes unfiltered so that a digit can be taken back.
        if (*code != 8)
            DigitKeyOnly(*code);
    }
}
