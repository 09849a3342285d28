#pragma once

#include <QString>
#include <QStringList>

// The counter's postal lines as the postal item dialog and the envelope window see them (cast
// the loaded "frmPaymentMain" to PostalRows*): rows of the counter's SGGridPost, counted from 1,
// each the texts of grid columns 1 to 13 (index 0 is column 1):
//  1 PK (item number)      2 PostGroupPK    3 Description   4 Weight ("#,##0.00")
//  5 FeePost               6 FeeCharge      7 TotalAmount   8 AddressTo    9 AddressFrom
// 10 SpecialPK            11 PostPK        12 PostID (or "อัตโนมัติ")     13 CheckWeight ("true"/"false")
// The counter implements it over its grid; tests use a recording stand-in.
class PostalRows {
public:
    static constexpr int ColumnCount = 13;
    virtual ~PostalRows() = default;

    virtual int RowCount() const = 0;
    // Columns 1 to 13 of row (from 1).
    virtual QStringList Row(int row) const = 0;
    virtual void AppendRow(const QStringList& columns) = 0;
    virtual void RewriteRow(int row, const QStringList& columns) = 0;
    // Recomputes the counter's total (txtTotalAmount) after rows changed.
    virtual void CalFee() = 0;
};
