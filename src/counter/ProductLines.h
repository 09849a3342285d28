#pragma once

#include "counter/LineGrid.h"

#include <QVariantList>

// The goods lines on SGGridProduct: one row per goods sold, found by its typed code or through
// the goods picker, with its price from the goods table, the quantity typed and the line total;
// hidden, the cost price and the line's profit. A line left without goods is dropped.
class ProductLines : public LineGrid {
    Q_OBJECT
public:
    ProductLines(SGGrid* grid, LineHost& host);

    void SetupSGGridProduct();
    void RecordToSGGridProduct(qint64 transactionPK);
    void Setup() override { SetupSGGridProduct(); }
    void Load(qint64 transactionPK) override { RecordToSGGridProduct(transactionPK); }
    void AddLine() override { AddDataToGridProduct(); }
    std::optional<CheckFailure> VerifyProductData() const { return ::VerifyProductData(Lines()); }
    // The keys of the goods on the lines, which the goods list must not delete meanwhile.
    QVariantList ProductKeys() const;

protected:
    void UpdateRowData() override { UpdateRowDataProduct(); }
    void OnKeyTyped(int col, short* code) override;
    int EditColumn() const override { return GoodsCol::Quantity; }

private:
    void AddDataToGridProduct();
    bool AddProductToGrid();
    void SearchProductFromGrid();
    void UpdateRowDataProduct();
    void DropEmptyGoodsLine(int row);
    // After a look-up of line GridRow(): found, the quantity opens; not found, the line is
    // cleared.
    void AfterLookUp(bool found);
};
