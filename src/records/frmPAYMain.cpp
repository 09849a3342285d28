#include "records/frmPAYMain.h"

#include "platform/ui/MessageBox.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/frmStatus.h"
#include "shell/common/modPublicVar.h"

#include <QHash>

#include <limits>
#include <unordered_map>
#include <vector>

namespace {

const QString kCaptionRecords = QStringLiteral("รับชำระค่าบริการ");
const QString kBillNumber = QStringLiteral("ใบแจ้งหนี้/หมายเลขผู้ใช้");
const QString kReference = QStringLiteral("เลขที่อ้างอิง");

// The day groups every grouped view shares: the day heading and the day's total.
ListGroup DayGroup() {
    return {QStringLiteral("DatePayment"), QStringLiteral("วันที่"), QStringLiteral("TotalAmount"),
            QStringLiteral("รวมจำนวนเงินรายรับ (บาท): ")};
}

ListColumn Col(const QString& key, const QString& caption, int width, SGAlign align,
               SGColumnFormat format = SGColumnFormat::Text) {
    ListColumn c;
    c.key = key;
    c.caption = caption;
    c.widthTwips = width;
    c.align = align;
    c.format = format;
    return c;
}

// The hidden key column of the line views (its key keeps the stored layout's spelling).
ListColumn LineKey(const QString& key = QStringLiteral("PayementPK"),
                   const QString& caption = QStringLiteral("PaymentPK"), int width = -1,
                   SGAlign align = SGAlign::Default) {
    ListColumn c = Col(key, caption, width, align);
    c.hidden = true;
    c.boldHeading = false;
    return c;
}

ListColumn Day() {
    return Col(QStringLiteral("DatePayment"), QStringLiteral("วันที่ทำรายการ"), 2000, SGAlign::Right,
               SGColumnFormat::Date);
}

ListColumn Amount(const QString& caption = QStringLiteral("จำนวนเงิน")) {
    return Col(QStringLiteral("TotalAmount"), caption, -1, SGAlign::Right, SGColumnFormat::Money);
}

// The seven columns of the postal, bill and bank views: the key, the receipt, the view's own
// number (column 3), the day, the customer, the hand-on state and the amount.
QList<ListColumn> LineColumns(const QString& numberKey, const QString& numberCaption, int numberWidth,
                              int statusWidth) {
    ListColumn status = Col(QStringLiteral("PayReady"), QStringLiteral("สถานะ"), statusWidth, SGAlign::Right);
    status.locked = true;
    return {LineKey(),
            Col(QStringLiteral("PaymentID"), QStringLiteral("เลขที่ใบเสร็จ"), 2000, SGAlign::Left),
            Col(numberKey, numberCaption, numberWidth, SGAlign::Left),
            Day(),
            Col(QStringLiteral("CustomerName"), QStringLiteral("ลูกค้า/สมาชิก"), 4000, SGAlign::Left),
            status,
            Amount()};
}

// One row of those views; the hand-on state from the line's PayReady, PayDate and PayTime. It has
// room for the postal view's eighth cell, which would otherwise copy every row once more.
QVector<QVariant> LineRow(DayCache& days, const QVariant& key, const QVariant& receipt,
                          const QVariant& number, const QVariant& day, const QVariant& customer,
                          const QVariant& ready, const QVariant& payDate, const QVariant& payTime,
                          const QVariant& amount) {
    QVector<QVariant> row;
    row.reserve(8);
    row << key << TextCell(receipt) << number << day << customer << days.HandOn(ready, payDate, payTime)
        << CellMoney(amount);
    return row;
}

const QString kOrderPayments = QStringLiteral(
    "ORDER BY tbl_SV_Payment.DatePayment DESC, tbl_SV_Payment.PaymentID DESC, tbl_SV_Payment.PaymentPK DESC");

// The service of a kind, on the line table given. The unary "+" keeps the planner on the date
// index: a kind's lines span every year.
std::function<SqlCondition(short)> KindOf(const QString& table) {
    return [table](short kind) {
        return SqlCondition{QStringLiteral("+%1.ServiceFK = ?").arg(table), {int(kind)}};
    };
}

// Views 1 and 2: all transactions, the second grouped by day.
ListView AllTransactions(int id, const QString& item, bool byDay) {
    ListView v;
    v.id = id;
    v.item = item;
    v.caption = kCaptionRecords;
    ListColumn key = Col(QStringLiteral("PaymentPK"), QStringLiteral("PaymentPK"), -1, SGAlign::Default);
    key.hidden = true;
    v.columns = {key,
                 Col(QStringLiteral("PaymentID"), QStringLiteral("เลขที่ใบเสร็จ"), 2000, SGAlign::Default),
                 Col(QStringLiteral("CustomerName"), QStringLiteral("ชื่อลูกค้า/สมาชิก"), 3900, SGAlign::Default),
                 Col(QStringLiteral("Telephone"), QStringLiteral("ติดต่อ"), 2100, SGAlign::Left),
                 Day(),
                 Amount(QStringLiteral("รวมเป็นเงิน"))};
    v.select = QStringLiteral(
        "SELECT tbl_SV_Payment.PaymentPK, tbl_SV_Payment.PaymentID, tbl_AR_Customer.CustomerName, "
        "tbl_SV_Payment.Telephone, tbl_SV_Payment.DatePayment, tbl_SV_Payment.TotalAmount "
        "FROM tbl_SV_Payment INNER JOIN tbl_AR_Customer "
        "ON tbl_AR_Customer.CustomerPK = tbl_SV_Payment.CustomerFK");
    v.searchColumns = {QStringLiteral("tbl_SV_Payment.PaymentID"), QStringLiteral("tbl_SV_Payment.Telephone"),
                       QStringLiteral("tbl_AR_Customer.CustomerName")};
    v.orderBy = kOrderPayments;
    v.row = [](const StoredRow& r, DayCache& days) -> QVector<QVariant> {
        QVector<QVariant> cells;
        cells.reserve(6);
        cells << r[0] << TextCell(r[1]) << TextCell(r[2]) << TextCell(r[3]) << days.Day(r[4])
              << CellMoney(r[5]);
        return cells;
    };
    if (byDay)
        v.groups = {DayGroup()};
    return v;
}

// Within a day the postal items group by the customer's name, not by the name-and-telephone
// text of column 5: one customer's transactions may carry different telephones (or none). The
// heading shows that text when all the group's rows have the same one, else the name and " : ",
// so one transaction's telephone never stands over another's items. Column 8 holds the name on
// entry and the heading text on return.
void CustomerHeadings(QVector<QVector<QVariant>>& rows) {
    constexpr int dayCol = 3, customerCol = 4, headingCol = 7;
    struct Group {
        QString text; // column 5 of the group's first row
        QString name;
        bool same = true;
        QVariant heading; // once the group is complete
    };
    // A customer group is the day cell's value with the name (a day without a date keeps its
    // text): the day is compared as the cell holds it, never formatted for each row.
    struct Key {
        qint64 day;
        QString dayText;
        QString name;
        bool operator==(const Key& o) const { return day == o.day && dayText == o.dayText && name == o.name; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return qHashMulti(0, k.day, k.dayText, k.name); }
    };
    auto keyOf = [](const QVector<QVariant>& row) {
        const QVariant& day = row[dayCol];
        const bool isDate = day.typeId() == QMetaType::QDate;
        return Key{isDate ? day.toDate().toJulianDay() : std::numeric_limits<qint64>::min(),
                   isDate ? QString() : day.toString(), row[headingCol].toString()};
    };
    // The lines of one transaction come one after the other: a row of the same day and name as
    // the row before is in its group without a look-up.
    auto sameGroup = [](const QVector<QVariant>& a, const QVector<QVariant>& b) {
        const QVariant &dayA = a[dayCol], &dayB = b[dayCol];
        const bool dates = dayA.typeId() == QMetaType::QDate && dayB.typeId() == QMetaType::QDate;
        if (dates ? dayA.toDate() != dayB.toDate() : dayA.typeId() != dayB.typeId() || dayA != dayB)
            return false;
        const QVariant &nameA = a[headingCol], &nameB = b[headingCol];
        return nameA.typeId() == QMetaType::QString && nameB.typeId() == QMetaType::QString
                   ? *static_cast<const QString*>(nameA.constData()) ==
                         *static_cast<const QString*>(nameB.constData())
                   : nameA.toString() == nameB.toString();
    };
    std::unordered_map<Key, Group, KeyHash> groups;
    std::vector<Group*> groupOfRow;
    groupOfRow.reserve(size_t(rows.size()));
    const QVector<QVector<QVariant>>& all = rows;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        FetchAhead(all, i, {dayCol, customerCol, headingCol});
        const QVector<QVariant>& row = all[i];
        const QVariant& cell = row[customerCol];
        const QString text = cell.typeId() == QMetaType::QString
                                 ? *static_cast<const QString*>(cell.constData())
                                 : cell.toString();
        Group* g = nullptr;
        if (i > 0 && sameGroup(row, all[i - 1])) {
            g = groupOfRow.back();
        } else {
            Key key = keyOf(row);
            QString name = key.name;
            auto [it, added] = groups.try_emplace(std::move(key), Group{text, std::move(name), true, {}});
            g = &it->second;
        }
        if (g->same && g->text != text)
            g->same = false;
        groupOfRow.push_back(g);
    }
    // One heading text for each group, shared by its rows.
    for (auto& [key, g] : groups)
        g.heading = g.same ? g.text : g.name + QStringLiteral(" : ");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        FetchAhead(all, i, {headingCol});
        rows[i][headingCol] = groupOfRow[size_t(i)]->heading;
    }
}

// View 3: postal items, grouped by day and then by customer.
ListView PostalItems() {
    ListView v;
    v.id = 514;
    v.item = QStringLiteral("แสดงผลบริการงานไปรษณีย์");
    v.caption = QStringLiteral("รับชำระค่าบริการ/บริการงานไปรษณีย์");
    v.columns = LineColumns(QStringLiteral("PostID"), QStringLiteral("รหัสบริการ"), 2000, 2000);
    // Column 8, never shown: what the customer heading of the row's day reads (CustomerHeadings).
    ListColumn heading =
        Col(QStringLiteral("CustomerHeading"), QStringLiteral("CustomerHeading"), 0, SGAlign::Left);
    heading.hidden = true;
    v.columns << heading;
    v.select = QStringLiteral(
        "SELECT tbl_SV_Payment.PaymentPK, tbl_SV_Payment.PaymentID, tbl_SV_PaymentPost.PostID, "
        "tbl_SV_Payment.DatePayment, tbl_AR_Customer.CustomerName, tbl_SV_Payment.Telephone, "
        "tbl_SV_PaymentPost.PayReady, tbl_SV_PaymentPost.PayDate, tbl_SV_PaymentPost.PayTime, "
        "tbl_SV_PaymentPost.TotalAmount "
        "FROM (tbl_SV_Payment INNER JOIN tbl_AR_Customer "
        "ON tbl_AR_Customer.CustomerPK = tbl_SV_Payment.CustomerFK) "
        "INNER JOIN tbl_SV_PaymentPost ON tbl_SV_Payment.PaymentPK = tbl_SV_PaymentPost.PaymentPK");
    v.searchColumns = {
        QStringLiteral("tbl_SV_Payment.PaymentID"),     QStringLiteral("tbl_SV_PaymentPost.PostID"),
        QStringLiteral("tbl_SV_Payment.Telephone"),     QStringLiteral("tbl_SV_PaymentPost.AddressFrom"),
        QStringLiteral("tbl_SV_PaymentPost.AddressTo"), QStringLiteral("tbl_AR_Customer.CustomerName")};
    v.orderBy = kOrderPayments + QStringLiteral(", tbl_SV_PaymentPost.ItemNo, tbl_SV_PaymentPost.PostPK");
    v.row = [](const StoredRow& r, DayCache& days) -> QVector<QVariant> {
        QVector<QVariant> row = LineRow(days, r[0], r[1], TextCell(r[2]), days.Day(r[3]),
                                        days.Joined(r[4], u" : ", r[5]), r[6], r[7], r[8], r[9]);
        row << TextCell(r[4]); // the name, until CustomerHeadings
        return row;
    };
    v.finishRows = CustomerHeadings;
    v.groups = {DayGroup(), {QStringLiteral("CustomerHeading"), QStringLiteral("ลูกค้า"), {}, {}}};
    // The customer heading shows column 5's text: hidden like the grouped columns.
    v.arrange = [](SGGrid* g) { g->SetColumnHidden(g->ColumnIndex(QStringLiteral("CustomerName")), true); };
    return v;
}

// The columns of a bill view, whose number column is named numberCaption.
QList<ListColumn> BillColumns(const QString& numberCaption) {
    return LineColumns(QStringLiteral("PublicNumber"), numberCaption, 3000, -1);
}

// Views 4 to 7, 9 to 11 and 13: the bill lines of one service, grouped by day.
ListView BillLines(int id, const QString& item, const QString& caption, short kind,
                   const QString& numberCaption) {
    ListView v;
    v.id = id;
    v.item = item;
    v.caption = caption;
    v.serviceKind = kind;
    v.columns = BillColumns(numberCaption);
    v.select = QStringLiteral(
        "SELECT tbl_SV_Payment.PaymentPK, tbl_SV_Payment.PaymentID, tbl_SV_PaymentPublic.PublicNumber, "
        "tbl_SV_PaymentPublic.PublicID, tbl_SV_Payment.DatePayment, tbl_AR_Customer.CustomerName, "
        "tbl_SV_Payment.Telephone, tbl_SV_PaymentPublic.PayReady, tbl_SV_PaymentPublic.PayDate, "
        "tbl_SV_PaymentPublic.PayTime, tbl_SV_PaymentPublic.TotalAmount "
        "FROM (tbl_AR_Customer INNER JOIN tbl_SV_Payment "
        "ON tbl_AR_Customer.CustomerPK = tbl_SV_Payment.CustomerFK) "
        "INNER JOIN tbl_SV_PaymentPublic ON tbl_SV_Payment.PaymentPK = tbl_SV_PaymentPublic.PaymentPK");
    v.searchColumns = {
        QStringLiteral("tbl_SV_Payment.PaymentID"),      QStringLiteral("tbl_SV_PaymentPublic.PublicNumber"),
        QStringLiteral("tbl_SV_PaymentPublic.PublicID"), QStringLiteral("tbl_SV_PaymentPublic.PublicOwner"),
        QStringLiteral("tbl_SV_Payment.Telephone"),      QStringLiteral("tbl_AR_Customer.CustomerName")};
    v.restriction = KindOf(QStringLiteral("tbl_SV_PaymentPublic"));
    v.orderBy =
        kOrderPayments + QStringLiteral(", tbl_SV_PaymentPublic.ItemNo, tbl_SV_PaymentPublic.PublicPK");
    v.row = [](const StoredRow& r, DayCache& days) -> QVector<QVariant> {
        return LineRow(days, r[0], r[1], ReferenceWithNumber(CellText(r[3]), CellText(r[2])), days.Day(r[4]),
                       CustomerWithTelephone(CellText(r[5]), CellText(r[6])), r[7], r[8], r[9], r[10]);
    };
    v.groups = {DayGroup()};
    return v;
}

// View 8: bank transfers, grouped by day.
ListView BankTransfers() {
    ListView v;
    v.id = 519;
    v.item = QStringLiteral("แสดงผลบริการโอนเงินธนาคาร");
    v.caption = QStringLiteral("รับชำระค่าบริการ/โอนเงินธนาคาร");
    v.serviceKind = 7;
    v.columns = LineColumns(QStringLiteral("BankNumber"), QStringLiteral("หมายเลขบัญชี"), 3000, -1);
    v.select = QStringLiteral(
        "SELECT tbl_SV_Payment.PaymentPK, tbl_SV_Payment.PaymentID, tbl_AR_Customer.CustomerName, "
        "tbl_SV_Payment.Telephone, tbl_SV_PaymentBank.ServiceFK, tbl_SV_Payment.DatePayment, "
        "tbl_SV_PaymentBank.BankPK, tbl_SV_PaymentBank.PayBank, tbl_SV_PaymentBank.BankNumber, "
        "tbl_SV_PaymentBank.FeeCharge, tbl_SV_PaymentBank.TotalAmount, tbl_SV_PaymentBank.PayReady, "
        "tbl_SV_PaymentBank.BankOwner, tbl_SV_PaymentBank.BankID, tbl_SV_PaymentBank.PayDate, "
        "tbl_SV_PaymentBank.PayTime "
        "FROM (tbl_AR_Customer INNER JOIN tbl_SV_Payment "
        "ON tbl_AR_Customer.CustomerPK = tbl_SV_Payment.CustomerFK) "
        "INNER JOIN tbl_SV_PaymentBank ON tbl_SV_Payment.PaymentPK = tbl_SV_PaymentBank.PaymentPK");
    v.searchColumns = {
        QStringLiteral("tbl_SV_Payment.PaymentID"),  QStringLiteral("tbl_SV_PaymentBank.BankNumber"),
        QStringLiteral("tbl_SV_PaymentBank.BankID"), QStringLiteral("tbl_SV_PaymentBank.BankOwner"),
        QStringLiteral("tbl_SV_Payment.Telephone"),  QStringLiteral("tbl_AR_Customer.CustomerName")};
    v.restriction = KindOf(QStringLiteral("tbl_SV_PaymentBank"));
    v.orderBy = kOrderPayments + QStringLiteral(", tbl_SV_PaymentBank.ItemNo, tbl_SV_PaymentBank.BankPK");
    v.row = [](const StoredRow& r, DayCache& days) -> QVector<QVariant> {
        return LineRow(days, r[0], r[1], ReferenceWithNumber(CellText(r[13]), CellText(r[8])), days.Day(r[5]),
                       CustomerWithTelephone(CellText(r[2]), CellText(r[3])), r[11], r[14], r[15], r[10]);
    };
    v.groups = {DayGroup()};
    return v;
}

// View 12: goods lines, grouped by day.
ListView GoodsLines() {
    ListView v;
    v.id = 523;
    v.item = QStringLiteral("แสดงผลการขายสินค้า");
    v.caption = QStringLiteral("สรุปรายงานการขายสินค้า");
    v.serviceKind = 4;
    v.columns = {
        LineKey(QStringLiteral("PK"), QStringLiteral("PK"), 0, SGAlign::Left),
        Col(QStringLiteral("PaymentID"), QStringLiteral("เลขที่ใบเสร็จ"), 2000, SGAlign::Left),
        Day(),
        Col(QStringLiteral("CustomerName"), QStringLiteral("ลูกค้า/สมาชิก"), 4000, SGAlign::Left),
        Col(QStringLiteral("ProductID"), QStringLiteral("รหัสสินค้า"), 3000, SGAlign::Left),
        Col(QStringLiteral("ProductName"), QStringLiteral("ชื่อสินค้า"), 3000, SGAlign::Left),
        Col(QStringLiteral("PriceCash"), QStringLiteral("ราคาขาย"), -1, SGAlign::Right,
            SGColumnFormat::Money),
        Col(QStringLiteral("Quantity"), QStringLiteral("จำนวน"), -1, SGAlign::Right, SGColumnFormat::Integer),
        Amount()};
    v.select = QStringLiteral(
        "SELECT tbl_SV_Payment.PaymentPK, tbl_SV_Payment.PaymentID, tbl_SV_Payment.DatePayment, "
        "tbl_AR_Customer.CustomerName, tbl_SV_Payment.Telephone, tbl_IC_Product.ProductID, "
        "tbl_IC_Product.ProductName, tbl_SV_Product.PriceCash, tbl_SV_Product.Quantity, "
        "tbl_SV_Product.TotalAmount "
        "FROM ((tbl_SV_Product INNER JOIN tbl_SV_Payment "
        "ON tbl_SV_Product.PaymentPK = tbl_SV_Payment.PaymentPK) "
        "INNER JOIN tbl_AR_Customer ON tbl_AR_Customer.CustomerPK = tbl_SV_Payment.CustomerFK) "
        "INNER JOIN tbl_IC_Product ON tbl_SV_Product.ProductFK = tbl_IC_Product.ProductPK");
    v.searchColumns = {QStringLiteral("tbl_SV_Payment.PaymentID"), QStringLiteral("tbl_IC_Product.ProductID"),
                       QStringLiteral("tbl_IC_Product.ProductName"),
                       QStringLiteral("tbl_SV_Payment.Telephone"),
                       QStringLiteral("tbl_AR_Customer.CustomerName")};
    // The ledger only selects the transactions; each goods line is listed once however many
    // ledger rows its transaction has.
    v.restriction = [](short kind) {
        return SqlCondition{QStringLiteral("EXISTS (SELECT 1 FROM tbl_SV_PaymentDetail "
                                           "WHERE tbl_SV_PaymentDetail.PaymentPK = tbl_SV_Payment.PaymentPK "
                                           "AND tbl_SV_PaymentDetail.ServiceFK = ?)"),
                            {int(kind)}};
    };
    v.orderBy = kOrderPayments + QStringLiteral(", tbl_SV_Product.ItemNo");
    v.row = [](const StoredRow& r, DayCache& days) -> QVector<QVariant> {
        QVector<QVariant> cells;
        cells.reserve(9);
        cells << r[0] << TextCell(r[1]) << days.Day(r[2])
              << CustomerWithTelephone(CellText(r[3]), CellText(r[4])) << TextCell(r[5]) << TextCell(r[6])
              << CellMoney(r[7]) << CellCount(r[8]) << CellMoney(r[9]);
        return cells;
    };
    v.groups = {DayGroup()};
    return v;
}

// The thirteen views, in the order of the views pop-up (ids 512 to 524).
const QList<ListView>& RecordViews() {
    static const QList<ListView> views = {
        AllTransactions(512, QStringLiteral("แสดงผลทุกรายการ"), false),
        AllTransactions(513, QStringLiteral("แสดงผลทุกรายการแยกตามวันที่"), true),
        PostalItems(),
        BillLines(515, QStringLiteral("แสดงผลบริการชำระค่าน้ำ"), QStringLiteral("รับชำระค่าบริการ/ชำระค่าน้ำ"), 2,
                  kBillNumber),
        BillLines(516, QStringLiteral("แสดงผลบริการชำระค่าไฟฟ้า"), QStringLiteral("รับชำระค่าบริการ/ชำระค่าไฟฟ้า"), 3,
                  kBillNumber),
        BillLines(517, QStringLiteral("แสดงผลบริการชำระค่าโทรศัพท์"),
                  QStringLiteral("รับชำระค่าบริการ/ชำระค่าโทรศัพท์"), 5, kBillNumber),
        BillLines(518, QStringLiteral("แสดงผลบริการชำระค่าอินเทอร์เน็ต"),
                  QStringLiteral("รับชำระค่าบริการ/ชำระค่าอินเทอร์เน็ต"), 6, kBillNumber),
        BankTransfers(),
        BillLines(520, QStringLiteral("แสดงผลบริการชำระค่าชำระบัตรเครดิต"),
                  QStringLiteral("รับชำระค่าบริการ/ชำระบัตรเครดิต"), 8, kReference),
        BillLines(521, QStringLiteral("แสดงผลบริการชำระค่าเช่าซื้อ/ลิสซิ่ง/สินเชื่อ"),
                  QStringLiteral("รับชำระค่าบริการ/เช่าซื้อ/ลิสซิ่ง/สินเชื่อ"), 9, kReference),
        BillLines(522, QStringLiteral("แสดงผลบริการชำระค่าประกันชีวิต/ประกันภัย"),
                  QStringLiteral("รับชำระค่าบริการ/ประกันชีวิต/ประกันภัย"), 10, kReference),
        GoodsLines(),
        // Other goods and services hold the bill or reference number like the rest.
        BillLines(524, QStringLiteral("แสดงผลบริการชำระค่าสินค้า/บริการอื่นๆ"),
                  QStringLiteral("รับชำระค่าสินค้า/บริการอื่นๆ"), 11, kBillNumber),
    };
    return views;
}

} // namespace

frmPAYMain::frmPAYMain(QWidget* parent) : ListWindow(QStringLiteral("frmPAYMain"), kCaptionRecords, parent) {
    ListSetup s;
    s.toolBar = {
        {ID_ADD, QStringLiteral("เพิ่ม F3"), QStringLiteral("list-add"), {}},
        {ID_EDIT, QStringLiteral("แก้ไข F4"), QStringLiteral("document-properties"), {}},
        {ID_DELETE, QStringLiteral("ลบ F5"), QStringLiteral("edit-delete"), {}},
        {ID_EXPORT, QStringLiteral("ส่งออก Excel"), QStringLiteral("x-office-spreadsheet"), {}},
        {ID_COLLAPSE, QStringLiteral("ย่อ"), QStringLiteral("go-up"), {}},
        {ID_EXPAND, QStringLiteral("ขยาย"), QStringLiteral("go-down"), {}},
        {ID_VIEWS, QStringLiteral("การแสดงผล"), QStringLiteral("x-office-presentation"), {}},
        {ID_CLOSE, QStringLiteral("ปิดหน้าจอ"), QStringLiteral("window-close"), {}},
    };
    s.views = RecordViews();
    s.keys = {{Qt::Key_F3, ID_ADD}, {Qt::Key_F4, ID_EDIT}, {Qt::Key_F5, ID_DELETE}};
    s.closeId = ID_CLOSE;
    s.exportId = ID_EXPORT;
    s.collapseId = ID_COLLAPSE;
    s.expandId = ID_EXPAND;
    s.viewsId = ID_VIEWS;
    s.rowActivateId = ID_EDIT;
    // Twelve icons side by side, for the ids 500 to 511 in order (the view items have none).
    s.iconStrip = QStringLiteral("Icons/SubMenu.PNG");
    s.stripFirstId = ID_ADD;
    s.stripCount = 12;
    Setup(s);
}

frmPAYMain::~frmPAYMain() = default;

QString frmPAYMain::ViewCaption(int view) {
    for (const ListView& v : RecordViews())
        if (v.id == ID_VIEWS + view)
            return v.caption;
    return {};
}

bool frmPAYMain::IsBillView(int id) const {
    const ListView* v = View(id);
    return v && v->restriction && v->columns.size() > 2 && v->columns[2].key == QLatin1String("PublicNumber");
}

bool frmPAYMain::OnCommand(int id) {
    switch (id) {
    case ID_ADD:
        AddData();
        return true;
    case ID_EDIT:
        EditData();
        return true;
    case ID_DELETE:
        DeleteData();
        return true;
    default:
        return false;
    }
}

// ---- the view routines: thin entries into the views table ----

void frmPAYMain::SetupSGGridService() {
    SetupView(ViewNo(1));
}

void frmPAYMain::RecordToSGGRidService(bool search) {
    FillView(ViewNo(ServiceView() == 2 ? 2 : 1), search);
}

void frmPAYMain::SetupSGGridServicePost() {
    SetupView(ViewNo(3));
}

void frmPAYMain::RecordToSGGRidServicePost(bool search) {
    FillView(ViewNo(3), search);
}

void frmPAYMain::SetupSGGridServiceReport() {
    // The number column is named by the current view (unnamed when that is no bill view).
    ListView layout;
    layout.columns = BillColumns(IsBillView(CurrentViewId()) ? CurrentView()->columns[2].caption : QString());
    SetupView(layout);
}

void frmPAYMain::SetupSGGridServiceWater() {
    // Its own caption whatever view is current.
    SetupView(ViewNo(4));
}

void frmPAYMain::SetupSGGridServiceElectric() {
    SetupView(ViewNo(5));
}

void frmPAYMain::RecordToSGGRidServiceWater(bool search) {
    if (ServiceView() == 4)
        FillView(ViewNo(4), search);
}

void frmPAYMain::RecordToSGGRidServiceElectric(bool search) {
    if (ServiceView() == 5)
        FillView(ViewNo(5), search);
}

void frmPAYMain::RecordToSGGRidServiceReport(bool search, short serviceKind) {
    if (IsBillView(CurrentViewId()))
        FillView(*CurrentView(), search, serviceKind);
}

void frmPAYMain::SetupSGGridServiceBank() {
    SetupView(ViewNo(8));
}

void frmPAYMain::RecordToSGGRidServiceBank(bool search, short serviceKind) {
    if (ServiceView() == 8)
        FillView(ViewNo(8), search, serviceKind);
}

void frmPAYMain::SetupSGGridServiceProduct() {
    SetupView(ViewNo(12));
}

void frmPAYMain::RecordToSGGRidServiceProduct(bool search, short serviceKind) {
    FillView(ViewNo(12), search, serviceKind);
}

// ---- commands ----

void frmPAYMain::AddData() {
    AddNewMode = true;
    DataSaved = false;
    FormRegistry::ShowChild(QStringLiteral("frmPaymentMain"));
}

void frmPAYMain::EditData() {
    if (KeyFromText(CurrentRowText(1)) == 0)
        return;
    AddNewMode = false;
    DataSaved = false;
    // The counter reads the key from the current cell, which is now column 1 of this row.
    FormRegistry::ShowChild(QStringLiteral("frmPaymentMain"));
}

bool frmPAYMain::TransactionOpenInCounter(qint64 paymentPK) {
    QWidget* counter = FormRegistry::Loaded(QStringLiteral("frmPaymentMain"));
    if (!counter || paymentPK == 0)
        return false;
    // The counter copies AddNewMode when it loads; a counter that keeps its own copy as the
    // property "AddNewMode" is asked for it, as the process-wide value may have moved on since.
    const QVariant ownMode = counter->property("AddNewMode");
    const bool editMode = ownMode.isValid() ? !ownMode.toBool() : !AddNewMode;
    return editMode && CurrentPaymentPK == paymentPK;
}

void frmPAYMain::DeleteData() {
    const qint64 key = KeyFromText(CurrentRowText(1));
    if (key == 0)
        return;
    const QString receipt = CurrentRowText(2).trimmed();
    if (TransactionOpenInCounter(key)) {
        MessageBox::Warning(QStringLiteral("รายการรับชำระ: ") + receipt +
                            QStringLiteral(" เปิดแก้ไขอยู่ในหน้าจอรับชำระ ไม่สามารถลบได้"));
        return;
    }
    if (!MessageBox::Confirm(QStringLiteral("คุณแน่ใจว่าต้องการลบรายการรับชำระ: ") + receipt +
                                 QStringLiteral(" นี้?"),
                             QStringLiteral("ยืนยันการลบข้อมูล")))
        return;
    ShowWaitWindow(this);
    // The lines, the ledger and the header go together or not at all.
    QList<ListQuery> statements;
    for (const char* table : {"tbl_SV_PaymentPost", "tbl_SV_PaymentPublic", "tbl_SV_PaymentBank",
                              "tbl_SV_Product", "tbl_SV_PaymentDetail", "tbl_SV_Payment"})
        statements << ListQuery{
            QStringLiteral("DELETE FROM %1 WHERE PaymentPK = ?").arg(QLatin1String(table)), {key}};
    DeleteInTransaction(statements);
    RefreshData();
}
