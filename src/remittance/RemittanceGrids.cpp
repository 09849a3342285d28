/*
 * Describes the remittance grids and builds the SQL that fills them. GridOf looks a kind up in a
 * fixed table, has the postal, bill or bank builder make the columns, query parts and row
 * function, and then adds what depends on the kind: id, captions and service key. The same
 * builders serve the read-only list and the closing window, where the status becomes a box and a
 * hidden line key is added. GridQuery later joins a grid's query parts with the search, service
 * and date conditions. Column order, cell order and the stored column numbers must change
 * together.
 */
#include "remittance/RemittanceGrids.h"

#include "platform/ui/Currency.h"

#include <utility>

namespace {

// FindRemittanceKind indexes this table with kind - 1, so the entries must stay in kind order
// without gaps. The second number is the service key and is not always the kind: kinds 1 to 3
// match it, but kind 4 has service 5 and kind 10 has service 11.
const RemittanceKind kKinds[RemittanceKindCount] = {
    {1, 1, QStringLiteral("งานไปรษณีย์"), QStringLiteral("พิมพ์รายการฝากส่งไปรษณีย์"),
     QStringLiteral("รายการนำส่งงานไปรษณีย์"), QStringLiteral("รายการนำส่งงานไปรษณีย์"),
     QStringLiteral("รายการปิดงานนำส่งงานไปรษณีย์")},
    {2, 2, QStringLiteral("ชำระค่าน้ำ"), QStringLiteral("พิมพ์รายการชำระค่าน้ำ"),
     QStringLiteral("รายการนำส่งงานชำระค่าน้ำ"), QStringLiteral("รายการนำส่งงานชำระค่าน้ำ"),
     QStringLiteral("รายการปิดงานนำส่งงานชำระค่าน้ำ")},
    {3, 3, QStringLiteral("ชำระค่าไฟ"), QStringLiteral("พิมพ์รายการชำระค่าไฟ"),
     QStringLiteral("รายการนำส่งงานชำระค่าไฟฟ้า"), QStringLiteral("รายการนำส่งงานชำระค่าไฟฟ้า"),
     QStringLiteral("รายการปิดงานนำส่งงานชำระค่าไฟฟ้า")},
    {4, 5, QStringLiteral("ชำระค่าโทรศัพท์"), QStringLiteral("พิมพ์รายการชำระค่าโทรศัพท์"),
     QStringLiteral("รายการนำส่งงานชำระค่าโทรศัพท์"), QStringLiteral("รายการนำส่งงานชำระค่าโทรศัพท์"),
     QStringLiteral("รายการปิดงานนำส่งงานชำระค่าโทรศัพท์")},
    {5, 6, QStringLiteral("ชำระค่าอินเทอร์เน็ต"), QStringLiteral("พิมพ์รายการชำระค่าอินเทอร์เน็ต"),
     QStringLiteral("รายการนำส่งงานชำระค่าอินเทอร์เน็ต"), QStringLiteral("รายการนำส่งงานชำระค่าอินเทอร์เน็ต"),
     QStringLiteral("รายการปิดงานนำส่งงานชำระค่าอินเทอร์เน็ต")},
    {6, 7, QStringLiteral("โอนเงินธนาคาร"), QStringLiteral("พิมพ์รายการโอนเงินธนาคาร"),
     QStringLiteral("รายการนำส่งงานชำระค่าโอนเงินธนาคาร"), QStringLiteral("รายการนำส่งงานโอนเงินธนาคาร"),
     QStringLiteral("รายการปิดงานนำส่งงานโอนเงินธนาคาร")},
    {7, 8, QStringLiteral("ชำระค่าบัตรเครดิต"), QStringLiteral("พิมพ์รายการชำระค่าบัตรเครดิต"),
     QStringLiteral("รายการนำส่งงานชำระค่าบัตรเครดิต"), QStringLiteral("รายการนำส่งงานชำระค่าบัตรเครดิต"),
     QStringLiteral("รายการปิดงานนำส่งงานชำระบัตรเครดิต")},
    {8, 9, QStringLiteral("ชำระค่าเช่าซื้อ/ลิสซิ่ง/สินเชื่อ"), QStringLiteral("พิมพ์รายการชำระค่าเช่าซื้อ/ลิสซิ่ง/สินเชื่อ"),
     QStringLiteral("รายการนำส่งงานชำระค่าเช่าซื้อ/ลิสซิ่ง/สินเชื่อ"),
     QStringLiteral("รายการนำส่งงานชำระค่าเช่าซื้อ/ลิสซิ่ง/สินเชื่อ"),
     QStringLiteral("รายการปิดงานนำส่งงานชำระค่าเช่าซื้อ/ลิสซิ่ง/สินเชื่อ")},
    {9, 10, QStringLiteral("ชำระค่าประกันชีวิต/ประกันภัย"), QStringLiteral("พิมพ์รายการชำระค่าประกันชีวิต/ประกันภัย"),
     QStringLiteral("รายการนำส่งงานชำระค่าประกันชีวิต/ประกันภัย"),
     QStringLiteral("รายการนำส่งงานชำระค่าประกันชีวิต/ประกันภัย"),
     QStringLiteral("รายการปิดงานนำส่งงานชำระค่าประกันชีวิต/ประกันภัย")},
    {10, 11, QStringLiteral("ชำระค่าสินค้า/บริการอื่นๆ"), QStringLiteral("พิมพ์รายการชำระค่าสินค้า/บริการอื่นๆ"),
     QStringLiteral("รายการนำส่งงานชำระค่าสินค้า/บริการอื่นๆ"), QStringLiteral("รายการนำส่งงานชำระค่าสินค้า/บริการอื่นๆ"),
     QStringLiteral("รายการปิดงานนำส่งงานชำระค่าสินค้า/บริการอื่นๆ")},
};

const QString kBillReference = QStringLiteral("ใบแจ้งหนี้/หมายเลขผู้ใช้");
const QString kGenericReference = QStringLiteral("เลขที่อ้างอิง");

// A hidden, locked column of width 0. It puts a value into each grid row for code to use without
// showing it, yet it still counts when columns are numbered.
ListColumn KeyColumn(const QString& key, const QString& caption) {
    ListColumn c{key, caption, 0};
    c.align = SGAlign::Left;
    c.hidden = true;
    c.locked = true;
    c.boldHeading = false;
    return c;
}

// A visible column that is locked against editing. StatusColumn lifts the lock for the closing
// window.
ListColumn Shown(const QString& key, const QString& caption, int width, SGAlign align,
                 SGColumnFormat format = SGColumnFormat::Text) {
    ListColumn c{key, caption, width};
    c.align = align;
    c.format = format;
    c.locked = true;
    return c;
}

ListColumn DayColumn() {
    return Shown(QStringLiteral("DatePayment"), QStringLiteral("วันที่ทำรายการ"), 1800, SGAlign::Right,
                 SGColumnFormat::Date);
}

ListColumn StatusColumn(GridUse use) {
    ListColumn c = Shown(QStringLiteral("PayReady"), QStringLiteral("สถานะ"), 2000, SGAlign::Right);
    if (use == GridUse::Closing) {
        // The clerk's box: the one cell of the grid that can change.
        c.widthTwips = -1;
        // The cell holds a plain true or false in this use, so it is drawn as a check box, and it
        // must be unlocked for the clerk to change it.
        c.align = SGAlign::Center;
        c.format = SGColumnFormat::Check;
        c.locked = false;
    }
    return c;
}

ListColumn AmountColumn(const QString& key) {
    return Shown(key, QStringLiteral("รวมเป็นเงิน"), -1, SGAlign::Right, SGColumnFormat::Money);
}

// One group per day, headed "วันที่" and the day, with the day's total to hand on.
ListGroup DayGroup(const QString& sumKey) {
    // The sum key must be the key of a column in the same grid. The three builders pass the key of
    // their amount column: FeeCome, PayPublic or PayBank.
    return {QStringLiteral("DatePayment"), QStringLiteral("วันที่"), sumKey,
            QStringLiteral("รวมจำนวนเงินนำส่ง (บาท): ")};
}

// Wraps a condition with one placeholder in a function that binds the service key later. The text
// is captured by value because the function is stored in the view and outlives this call. The key
// is not known yet: GridOf sets it after the builder has returned, and GridQuery passes it in.
std::function<SqlCondition(short)> KindRestriction(const QString& sql) {
    return [sql](short serviceKind) {
        SqlCondition c;
        c.sql = sql;
        c.params << int(serviceKind);
        return c;
    };
}

// The fields a grid's query selects, in order ("table.column"), and where each one is.
class Fields {
public:
    // The select list and the positions both come from this one list, so they cannot drift apart
    // when a field is added or moved. Each name must be written as "table.column", since the
    // lookup compares the part after the dot.
    explicit Fields(QStringList qualified) : m_qualified(std::move(qualified)) {}
    QString SelectList() const { return m_qualified.join(QStringLiteral(", ")); }
    int operator()(const QString& column) const {
        // The first match wins, so two tables must not both contribute a column of the same name.
        // A column that was not selected gives -1, which must never be used to read a row.
        for (int i = 0; i < m_qualified.size(); ++i)
            if (m_qualified[i].section(u'.', 1) == column)
                return i;
        return -1;
    }

private:
    QStringList m_qualified;
};

bool TrueAt(const StoredRow& row, int i) {
    // A missing value counts as false; any number other than zero counts as true.
    return !row.IsNull(i) && row.Number(i) != 0.0;
}

// An amount cell: empty when the stored amount is missing.
QVariant MoneyAt(const StoredRow& row, int i) {
    // Rounding goes through Currency before the value becomes a double again for the cell.
    return row.IsNull(i) ? QVariant() : QVariant(Currency::FromDouble(row.Number(i)).Rounded().ToDouble());
}

Currency CurrencyAt(const StoredRow& row, int i) {
    // A missing amount counts as zero here, so that it can take part in a sum, whereas MoneyAt
    // leaves the cell empty.
    return row.IsNull(i) ? Currency() : Currency::FromDouble(row.Number(i));
}

// The hand-on cell: the status text in the list, the box's state when closing.
QVariant HandOnCell(GridUse use, const StoredRow& row, int ready, int date, int time, DayCache& days) {
    // The closing case must return before the stamp is read: the closing postal grid does not
    // select PayDate and PayTime, so date and time are -1 there.
    if (use == GridUse::Closing)
        return TrueAt(row, ready);
    return days.HandOn(row[ready], row[date], row[time]);
}

// A row's cells, with the closing grids' hidden line key after them. The vector is made to size:
// appending the key to a full one would copy every row once more.
template <typename... Cells>
QVector<QVariant> RowCells(GridUse use, const StoredRow& row, int line, Cells&&... cells) {
    QVector<QVariant> out;
    // Room for all cells plus the line key. A postal row has nine cells, so ten places are
    // reserved, and the key of a closing row lands in the tenth.
    out.reserve(qsizetype(sizeof...(cells)) + 1);
    (out.append(QVariant(std::forward<Cells>(cells))), ...);
    // The key goes last because the builders add its column last. In the list the line position is
    // not used.
    if (use == GridUse::Closing)
        out.append(row[line]);
    return out;
}

// ---- postal items ----

RemittanceGrid PostGrid(GridUse use) {
    RemittanceGrid g;
    g.table = HandOnTable::Post;
    g.view.columns = {
        KeyColumn(QStringLiteral("PK"), QStringLiteral("PaymentPK")),
        Shown(QStringLiteral("PaymentID"), QStringLiteral("เลขที่ใบเสร็จ"), 1750, SGAlign::Left),
        Shown(QStringLiteral("PostID"), QStringLiteral("รหัสบริการ"), 1750, SGAlign::Left),
        DayColumn(),
        Shown(QStringLiteral("PostName"), QStringLiteral("บริการรับฝากไปรษณีย์"), 4000, SGAlign::Left),
        Shown(QStringLiteral("TotalCome"), QStringLiteral("น้ำหนัก/วงเงิน"), 1600, SGAlign::Right,
              SGColumnFormat::Money),
        StatusColumn(use),
        AmountColumn(QStringLiteral("FeeCome"))};
    // Not a key, but it uses the same hidden column. It carries whether the item is charged by
    // weight, so the key's left alignment is replaced and the cell is formatted as a check.
    ListColumn weight = KeyColumn(QStringLiteral("CheckWeight"), QStringLiteral("คิดน้ำหนัก"));
    weight.align = SGAlign::Default;
    weight.format = SGColumnFormat::Check;
    g.view.columns << weight;
    // Column numbers count from 1 and include hidden columns: PK is 1, PayReady 7, CheckWeight 9,
    // and the closing grid's PostPK 10. Inserting a column means adjusting these numbers and the
    // cells in the row function.
    g.statusColumn = 7;
    if (use == GridUse::Closing) {
        g.view.columns << KeyColumn(QStringLiteral("PostPK"), QStringLiteral("PostPK"));
        g.lineKeyColumn = 10;
    }
    g.view.groups = {DayGroup(QStringLiteral("FeeCome"))};
    // The order of the query fields is independent of the order of the grid columns, because the
    // row function finds each field by name.
    QStringList fields = {QStringLiteral("tbl_SV_Payment.PaymentPK"),
                          QStringLiteral("tbl_SV_Payment.DatePayment"),
                          QStringLiteral("tbl_SV_Payment.PaymentID")};
    // The closing grid shows the box alone, so it does not read the stamp.
    if (use == GridUse::List)
        fields << QStringLiteral("tbl_SV_PaymentPost.PayDate")
               << QStringLiteral("tbl_SV_PaymentPost.PayTime");
    fields << QStringLiteral("tbl_SV_PostGroup.PostGroupPK")
           << QStringLiteral("tbl_SV_PostGroup.PostGroupName") << QStringLiteral("tbl_SV_PaymentPost.ItemNo")
           << QStringLiteral("tbl_SV_PaymentPost.TotalCome") << QStringLiteral("tbl_SV_PaymentPost.FeeCome")
           << QStringLiteral("tbl_SV_PaymentPost.FeeCharge")
           << QStringLiteral("tbl_SV_PaymentPost.TotalAmount")
           << QStringLiteral("tbl_SV_PaymentPost.AddressTo")
           << QStringLiteral("tbl_SV_PaymentPost.AddressFrom")
           << QStringLiteral("tbl_SV_PaymentPost.SpecialFK")
           << QStringLiteral("tbl_SV_PaymentPost.CheckWeight") << QStringLiteral("tbl_SV_PaymentPost.PostPK")
           << QStringLiteral("tbl_SV_PaymentPost.PostID")
           << QStringLiteral("tbl_SV_PostSpecial.PostSpecialName")
           << QStringLiteral("tbl_SV_PaymentPost.PayReady");
    // Built only once the list is complete, as it keeps its own copy; a field appended to the list
    // afterwards would be neither selected nor found.
    const Fields f(fields);
    // These are inner joins, so a postal line appears only when its transaction, its group and its
    // special service row all exist. No restriction by service is set for this grid, since its
    // table is not filtered by kind; GridQuery allows for that.
    g.view.select =
        QStringLiteral("SELECT ") + f.SelectList() +
        QStringLiteral(
            " FROM ((tbl_SV_PaymentPost INNER JOIN tbl_SV_Payment "
            "ON tbl_SV_Payment.PaymentPK = tbl_SV_PaymentPost.PaymentPK) "
            "INNER JOIN tbl_SV_PostGroup ON tbl_SV_PostGroup.PostGroupPK = tbl_SV_PaymentPost.GroupFK) "
            "INNER JOIN tbl_SV_PostSpecial ON tbl_SV_PostSpecial.PostSpecialPK = "
            "tbl_SV_PaymentPost.SpecialFK");
    g.view.searchColumns = {QStringLiteral("tbl_SV_Payment.PaymentID"),
                            QStringLiteral("tbl_SV_PaymentPost.PostID"),
                            QStringLiteral("tbl_SV_PostGroup.PostGroupName"),
                            QStringLiteral("tbl_SV_PostSpecial.PostSpecialName")};
    // Sorting by day first keeps the rows of one day together for the day group. Newer
    // transactions come first within a day, the lines of a transaction follow their item number,
    // and the key settles ties so that the order is stable between reloads.
    g.view.orderBy =
        QStringLiteral("ORDER BY tbl_SV_Payment.DatePayment DESC, tbl_SV_Payment.PaymentPK DESC, "
                       "tbl_SV_PaymentPost.ItemNo, tbl_SV_PaymentPost.PostPK");
    // Positions are looked up once here instead of by name for every row. The row function copies
    // them, because these locals are gone by the time it runs.
    const int pk = f(QStringLiteral("PaymentPK")), id = f(QStringLiteral("PaymentID")),
              postID = f(QStringLiteral("PostID")), day = f(QStringLiteral("DatePayment")),
              group = f(QStringLiteral("PostGroupName")), special = f(QStringLiteral("PostSpecialName")),
              come = f(QStringLiteral("TotalCome")), fee = f(QStringLiteral("FeeCome")),
              weighed = f(QStringLiteral("CheckWeight")), ready = f(QStringLiteral("PayReady")),
              date = f(QStringLiteral("PayDate")), time = f(QStringLiteral("PayTime")),
              line = f(QStringLiteral("PostPK"));
    g.view.row = [=](const StoredRow& r, DayCache& days) {
        // With TotalCome 250 and FeeCome 42, a weighed item gives 42, as the 250 is a weight. With
        // TotalCome 1000 and FeeCome 20, a line not charged by weight gives 1020.
        const bool byWeight = TrueAt(r, weighed);
        // What the post office receives: the fee of a weighed item, the amount and the fee of a
        // money order; the shop's own charge never.
        const Currency amount = byWeight ? CurrencyAt(r, fee) : CurrencyAt(r, come) + CurrencyAt(r, fee);
        // The cells must follow the order of the columns above. The amount is rounded once, after
        // the addition, and is always a number: when both parts are missing it shows zero, unlike
        // the TotalCome cell, which stays empty.
        return RowCells(use, r, line, r[pk], TextCell(r[id]), TextCell(r[postID]), days.Day(r[day]),
                         days.Joined(r[group], u"/", r[special]), MoneyAt(r, come),
                         HandOnCell(use, r, ready, date, time, days), amount.Rounded().ToDouble(), byWeight);
    };
    return g;
}

// ---- bills and other services ----

// The generic grid serves the kinds without a grid of their own: it reads and searches the
// transaction's telephone too.
RemittanceGrid BillGrid(GridUse use, bool generic) {
    RemittanceGrid g;
    g.table = HandOnTable::Public;
    // The general heading appears only in the list. Kind 5 therefore reads "เลขที่อ้างอิง" in the
    // list but has the bill heading when closing; kinds 2, 3 and 4 have the bill heading in both.
    const QString reference = generic && use == GridUse::List ? kGenericReference : kBillReference;
    g.view.columns = {
        KeyColumn(QStringLiteral("PK"), QStringLiteral("PaymentPK")),
        Shown(QStringLiteral("PaymentID"), QStringLiteral("เลขที่ใบเสร็จ"), 1750, SGAlign::Left),
        Shown(QStringLiteral("PublicID"), reference, 2400, SGAlign::Left),
        DayColumn(),
        Shown(QStringLiteral("CustomerName"), QStringLiteral("ชื่อลูกค้า/สมาชิก"), 3200, SGAlign::Left),
        StatusColumn(use),
        AmountColumn(QStringLiteral("PayPublic"))};
    // Counted from 1 with the hidden PK included: PayReady is 6, PayPublic 7 and the closing
    // grid's PublicPK 8.
    g.statusColumn = 6;
    if (use == GridUse::Closing) {
        g.view.columns << KeyColumn(QStringLiteral("PublicPK"), QStringLiteral("PublicPK"));
        g.lineKeyColumn = 8;
    }
    g.view.groups = {DayGroup(QStringLiteral("PayPublic"))};
    QStringList fields = {QStringLiteral("tbl_SV_Payment.PaymentPK"),
                          QStringLiteral("tbl_SV_Payment.PaymentID"),
                          QStringLiteral("tbl_AR_Customer.CustomerName")};
    // The extra field moves everything after it by one: PublicPK is at position 5 without the
    // telephone and 6 with it. Looking positions up by name keeps one row function right for both.
    if (generic)
        fields << QStringLiteral("tbl_SV_Payment.Telephone");
    fields << QStringLiteral("tbl_SV_PaymentPublic.ServiceFK") << QStringLiteral("tbl_SV_Payment.DatePayment")
           << QStringLiteral("tbl_SV_PaymentPublic.PublicPK")
           << QStringLiteral("tbl_SV_PaymentPublic.PayPublic")
           << QStringLiteral("tbl_SV_PaymentPublic.PublicNumber")
           << QStringLiteral("tbl_SV_PaymentPublic.FeeCharge")
           << QStringLiteral("tbl_SV_PaymentPublic.TotalAmount")
           << QStringLiteral("tbl_SV_PaymentPublic.PayReady")
           << QStringLiteral("tbl_SV_PaymentPublic.PublicOwner")
           << QStringLiteral("tbl_SV_PaymentPublic.PublicID")
           << QStringLiteral("tbl_SV_PaymentPublic.PayDate")
           << QStringLiteral("tbl_SV_PaymentPublic.PayTime");
    const Fields f(fields);
    // The customer is an inner join, so a bill whose transaction has no matching customer row is
    // not listed.
    g.view.select = QStringLiteral("SELECT ") + f.SelectList() +
                    QStringLiteral(" FROM (tbl_AR_Customer INNER JOIN tbl_SV_Payment "
                                   "ON tbl_AR_Customer.CustomerPK = tbl_SV_Payment.CustomerFK) "
                                   "INNER JOIN tbl_SV_PaymentPublic ON tbl_SV_Payment.PaymentPK = "
                                   "tbl_SV_PaymentPublic.PaymentPK");
    // The unary "+" keeps the planner on the date index: a kind's lines span every year.
    g.view.restriction = KindRestriction(QStringLiteral("+tbl_SV_PaymentPublic.ServiceFK = ?"));
    // A column searched here need not be shown: PublicOwner takes part in the search but has no
    // column of its own.
    g.view.searchColumns = {
        QStringLiteral("tbl_SV_Payment.PaymentID"), QStringLiteral("tbl_SV_PaymentPublic.PublicNumber"),
        QStringLiteral("tbl_SV_PaymentPublic.PublicID"), QStringLiteral("tbl_SV_PaymentPublic.PublicOwner")};
    if (generic)
        g.view.searchColumns << QStringLiteral("tbl_SV_Payment.Telephone");
    g.view.searchColumns << QStringLiteral("tbl_AR_Customer.CustomerName");
    // ItemNo and PublicPK keep the lines of one transaction in a fixed order. ItemNo is not among
    // the selected fields, which a query without DISTINCT or grouping allows.
    g.view.orderBy =
        QStringLiteral("ORDER BY tbl_SV_Payment.DatePayment DESC, tbl_SV_Payment.PaymentPK DESC, "
                       "tbl_SV_PaymentPublic.ItemNo, tbl_SV_PaymentPublic.PublicPK");
    const int pk = f(QStringLiteral("PaymentPK")), id = f(QStringLiteral("PaymentID")),
              number = f(QStringLiteral("PublicNumber")), publicID = f(QStringLiteral("PublicID")),
              day = f(QStringLiteral("DatePayment")), customer = f(QStringLiteral("CustomerName")),
              amount = f(QStringLiteral("PayPublic")), ready = f(QStringLiteral("PayReady")),
              date = f(QStringLiteral("PayDate")), time = f(QStringLiteral("PayTime")),
              line = f(QStringLiteral("PublicPK"));
    // The single reference cell is made from two stored fields, PublicID and PublicNumber.
    // PayPublic is shown as stored, apart from rounding, with no fee added; a missing amount
    // leaves the cell empty.
    g.view.row = [=](const StoredRow& r, DayCache& days) {
        return RowCells(use, r, line, r[pk], TextCell(r[id]),
                         ReferenceWithNumber(CellText(r[publicID]), CellText(r[number])), days.Day(r[day]),
                         TextCell(r[customer]), HandOnCell(use, r, ready, date, time, days), MoneyAt(r, amount));
    };
    return g;
}

// ---- bank transfers ----

RemittanceGrid BankGrid(GridUse use) {
    RemittanceGrid g;
    g.table = HandOnTable::Bank;
    g.view.columns = {
        KeyColumn(QStringLiteral("PK"), QStringLiteral("PaymentPK")),
        Shown(QStringLiteral("PaymentID"), QStringLiteral("เลขที่ใบเสร็จ"), 1750, SGAlign::Left),
        Shown(QStringLiteral("ServiceDetailName"), QStringLiteral("ธนาคาร"), 2400, SGAlign::Left),
        Shown(QStringLiteral("BankNumber"), QStringLiteral("หมายเลขบัญชี"), 2400, SGAlign::Left),
        Shown(QStringLiteral("BankOwner"), QStringLiteral("ชื่อบัญชี"), 3200, SGAlign::Left),
        DayColumn(),
        StatusColumn(use),
        AmountColumn(QStringLiteral("PayBank"))};
    // Counted from 1 with the hidden PK included: PayReady is 7, PayBank 8 and the closing grid's
    // BankPK 9. These differ from the bill grid because the bank's name, account number and
    // account name each take a column.
    g.statusColumn = 7;
    if (use == GridUse::Closing) {
        g.view.columns << KeyColumn(QStringLiteral("BankPK"), QStringLiteral("BankPK"));
        g.lineKeyColumn = 9;
    }
    g.view.groups = {DayGroup(QStringLiteral("PayBank"))};
    // Both uses select the same fields, so the stamp is read when closing too, though only the
    // list shows it.
    const Fields f(
        {QStringLiteral("tbl_SV_Payment.PaymentPK"), QStringLiteral("tbl_SV_Payment.PaymentID"),
         QStringLiteral("tbl_AR_Customer.CustomerName"), QStringLiteral("tbl_SV_Payment.Telephone"),
         QStringLiteral("tbl_SV_PaymentBank.ServiceFK"), QStringLiteral("tbl_SV_Payment.DatePayment"),
         QStringLiteral("tbl_SV_PaymentBank.BankPK"), QStringLiteral("tbl_SV_PaymentBank.PayBank"),
         QStringLiteral("tbl_SV_PaymentBank.BankNumber"), QStringLiteral("tbl_SV_PaymentBank.FeeCharge"),
         QStringLiteral("tbl_SV_PaymentBank.TotalAmount"), QStringLiteral("tbl_SV_PaymentBank.PayReady"),
         QStringLiteral("tbl_SV_PaymentBank.BankOwner"), QStringLiteral("tbl_SV_PaymentBank.BankID"),
         QStringLiteral("tbl_SV_PaymentBank.PayDate"), QStringLiteral("tbl_SV_PaymentBank.PayTime"),
         QStringLiteral("tbl_SV_ServiceDetail.ServiceDetailPK"),
         QStringLiteral("tbl_SV_ServiceDetail.ServiceDetailName")});
    // The bank's name comes from ServiceDetail through the line's ServiceDetailFK. With inner
    // joins, a transfer without a matching bank or customer row is left out.
    g.view.select =
        QStringLiteral("SELECT ") + f.SelectList() +
        QStringLiteral(
            " FROM ((tbl_SV_PaymentBank INNER JOIN tbl_SV_Payment "
            "ON tbl_SV_Payment.PaymentPK = tbl_SV_PaymentBank.PaymentPK) "
            "INNER JOIN tbl_AR_Customer ON tbl_AR_Customer.CustomerPK = tbl_SV_Payment.CustomerFK) "
            "INNER JOIN tbl_SV_ServiceDetail "
            "ON tbl_SV_ServiceDetail.ServiceDetailPK = tbl_SV_PaymentBank.ServiceDetailFK");
    // Kind 6 binds service 7 here. The unary "+" serves the same purpose as in the bill grid.
    g.view.restriction = KindRestriction(QStringLiteral("+tbl_SV_PaymentBank.ServiceFK = ?"));
    g.view.searchColumns = {
        QStringLiteral("tbl_SV_Payment.PaymentID"),  QStringLiteral("tbl_SV_PaymentBank.BankNumber"),
        QStringLiteral("tbl_SV_PaymentBank.BankID"), QStringLiteral("tbl_SV_PaymentBank.BankOwner"),
        QStringLiteral("tbl_SV_Payment.Telephone"),  QStringLiteral("tbl_AR_Customer.CustomerName")};
    g.view.orderBy =
        QStringLiteral("ORDER BY tbl_SV_Payment.DatePayment DESC, tbl_SV_Payment.PaymentPK DESC, "
                       "tbl_SV_PaymentBank.ItemNo, tbl_SV_PaymentBank.BankPK");
    const int pk = f(QStringLiteral("PaymentPK")), id = f(QStringLiteral("PaymentID")),
              bank = f(QStringLiteral("ServiceDetailName")), number = f(QStringLiteral("BankNumber")),
              owner = f(QStringLiteral("BankOwner")), day = f(QStringLiteral("DatePayment")),
              amount = f(QStringLiteral("PayBank")), ready = f(QStringLiteral("PayReady")),
              date = f(QStringLiteral("PayDate")), time = f(QStringLiteral("PayTime")),
              line = f(QStringLiteral("BankPK"));
    // The cells follow this grid's own column order, in which the day comes after the account
    // name. PayBank is shown without the fee, and stays empty when it is missing.
    g.view.row = [=](const StoredRow& r, DayCache& days) {
        return RowCells(use, r, line, r[pk], TextCell(r[id]), TextCell(r[bank]), TextCell(r[number]),
                         TextCell(r[owner]),
                         days.Day(r[day]), HandOnCell(use, r, ready, date, time, days), MoneyAt(r, amount));
    };
    return g;
}

} // namespace

// Returns an entry of the static table, which the caller must not delete, or null for a kind
// outside 1 to RemittanceKindCount.
const RemittanceKind* FindRemittanceKind(int kind) {
    if (kind < 1 || kind > RemittanceKindCount)
        return nullptr;
    return &kKinds[kind - 1];
}

RemittanceGrid GridOf(int kind, GridUse use) {
    const RemittanceKind* k = FindRemittanceKind(kind);
    // An unknown kind gives a default grid with no columns and no query, so callers need a valid
    // kind before passing the result to GridQuery.
    if (!k)
        return {};
    RemittanceGrid g;
    switch (kind) {
    case 1:
        g = PostGrid(use);
        break;
    case 6:
        g = BankGrid(use);
        break;
    case 2:
    case 3:
        // Water and electricity bills use the plain form in both windows, without the telephone as
        // a field or search column.
        g = BillGrid(use, false);
        break;
    case 4:
        // The closing window lists telephone bills through its generic grid.
        g = BillGrid(use, use == GridUse::Closing);
        break;
    default:
        // Reached by kinds 5 and 7 to 10, since the range was checked above.
        g = BillGrid(use, true);
        break;
    }
    // Kind 1 gets id 512 and kind 10 gets 521. These fields are set after the switch because one
    // builder serves several kinds and does not know which one it is building for.
    g.view.id = 511 + kind;
    g.view.item = k->viewItem;
    g.view.caption = use == GridUse::List ? k->viewCaption : k->closeCaption;
    // This is the service key, not the kind; the restriction function receives it as its
    // parameter, so kind 4 filters on 5.
    g.view.serviceKind = k->serviceFK;
    // Only the closing grid accepts changes, and within it only the status column is unlocked.
    g.view.editable = use == GridUse::Closing;
    return g;
}

SqlCondition GridQuery(const RemittanceGrid& grid, bool search, const QString& searchText, const QDate& begin,
                       const QDate& end) {
    const ListView& v = grid.view;
    // The postal grid has no restriction function, and calling an empty std::function throws, so
    // an empty condition takes its place.
    const SqlCondition where =
        ListWhere(search, SearchFilter(searchText, v.searchColumns),
                  v.restriction ? v.restriction(v.serviceKind) : SqlCondition{}, DateRangeFilter(begin, end));
    SqlCondition q;
    // No blank is inserted between the select text and the condition, so the condition has to
    // begin with its own. The one before ORDER BY is added here.
    q.sql = v.select + where.sql + u' ' + v.orderBy;
    // Neither the select text nor the ORDER BY holds a placeholder, so the condition's parameters
    // are the whole list and their order already matches.
    q.params = where.params;
    return q;
}
