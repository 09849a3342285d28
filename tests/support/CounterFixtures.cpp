/*
 * Builds ready-made counter data for tests, so that a test states only the values it cares about.
 * The bill, bank and goods builders start from an empty line, apply a service or product, set the
 * remaining cells and recompute last; the postal builder writes its cells out directly. Goods
 * lines are read back from the database, so their product rows must be inserted first.
 */
#include "CounterFixtures.h"

#include "platform/db/Connection.h"

CounterLine TestPostLine(const QString& weight, const QString& feePost, const QString& feeCharge,
                         const QString& postID, const QString& addressTo) {
    // The total is derived from the two fees, so 30 and 5 give 35, while the fee cells keep the
    // caller's text unchanged.
    const Currency total = Currency::ParseOrZero(feePost) + Currency::ParseOrZero(feeCharge);
    // The cells are positional: their order must match the postal grid's columns, and a new column
    // there means a new value here.
    return {QStringLiteral("1"),
            QStringLiteral("1"),
            QStringLiteral("จดหมายธรรมดา"),
            weight,
            feePost,
            feeCharge,
            total.Format(),
            addressTo,
            QStringLiteral("ร้านเวลโมรา"),
            QStringLiteral("1"),
            QStringLiteral("0"),
            postID,
            QStringLiteral("true")};
}

CounterLine TestBillLine(int row, const QString& amount, const QString& number, const QString& owner) {
    CounterLine line = NewBillLine(row);
    SetCell(line, BillCol::ServiceName, QStringLiteral("การประปานครหลวง"));
    ApplyBillService(line, {1, 2, QStringLiteral("การประปานครหลวง"), Currency::FromInt(10)});
    SetCell(line, BillCol::PublicNumber, number);
    SetCell(line, BillCol::PublicOwner, owner);
    SetCell(line, BillCol::PayPublic, amount);
    // Recomputing sees only what the line holds, so it has to follow both the service's fee and
    // the amount.
    RecomputeBill(line);
    return line;
}

CounterLine TestBankLine(int row, const QString& amount, const QString& typeName) {
    CounterLine line = NewBankLine(row);
    SetCell(line, BankCol::BankName, QStringLiteral("ธนาคารกรุงเทพ"));
    ApplyBankService(line, {12, 7, QStringLiteral("ธนาคารกรุงเทพ"), Currency::FromInt(25)});
    SetCell(line, BankCol::BankDetailName, typeName);
    SetCell(line, BankCol::BankNumber, QStringLiteral("1234567890"));
    SetCell(line, BankCol::BankOwner, QStringLiteral("สมหญิง"));
    SetCell(line, BankCol::BankBranch, QStringLiteral("สีลม"));
    SetCell(line, BankCol::PayBank, amount);
    RecomputeBank(line);
    return line;
}

void AddTestGoods(Connection& conn) {
    // Units 1 and 3 are referenced but not created here; TestGoodsLine's inner join finds a
    // product only if its unit row exists.
    conn.Execute(
        QStringLiteral("INSERT INTO tbl_IC_Product (ProductPK, ProductID, ProductName, UnitFK, PriceUnit, "
                       "PriceCash) VALUES (1, 'G001', 'ซองเอกสาร', 1, 30, 35), "
                       "(2, 'G002', 'กล่องพัสดุ', 3, 1000, 1250)"));
}

CounterLine TestGoodsLine(Connection& conn, qint64 productPK, int quantity) {
    Recordset rs =
        conn.Query(QStringLiteral("SELECT p.ProductPK, p.ProductID, p.ProductName, u.UnitName, "
                                  "p.PriceCash, p.PriceUnit FROM tbl_IC_Product p JOIN tbl_IC_Unit u "
                                  "ON u.UnitPK = p.UnitFK WHERE p.ProductPK = ?"),
                   {productPK});
    CounterLine line = NewGoodsLine();
    // Cash price goes before unit price, the reverse of the insert in AddTestGoods: product 2
    // passes 1250, then 1000.
    FillGoods(line, {rs.Int(QStringLiteral("ProductPK")), rs.Text(QStringLiteral("ProductID")),
                     rs.Text(QStringLiteral("ProductName")), rs.Text(QStringLiteral("UnitName")),
                     Currency::FromDouble(rs.Double(QStringLiteral("PriceCash"))),
                     Currency::FromDouble(rs.Double(QStringLiteral("PriceUnit")))});
    SetCell(line, GoodsCol::Quantity, QString::number(quantity));
    RecomputeGoods(line);
    return line;
}

PaymentDraft TestDraft(const QDate& day) {
    PaymentDraft d;
    d.NewTransaction = true;
    d.AutoCode = true;
    d.CustomerKey = QStringLiteral("0");
    d.CustomerID = QStringLiteral("0");
    d.CustomerName = QStringLiteral("ลูกค้าทั่วไป");
    d.DatePayment = day;
    // The outer spaces belong to the value, making it 14 characters rather than 12, which matters
    // when comparing it with a stored number.
    d.Telephone = QStringLiteral(" 081-234-5678 ");
    return d;
}
