/*
 * Describes the service report as a list of views for ListWindow: all payments by day, totals per
 * day, and one view for each kind of service. The constructor builds them and hands them to Setup.
 * Each view carries a query that reads the date pickers when it is called, a row function that
 * turns a stored row into cells, and an arrange function that groups the filled grid and adds the
 * totals footer. Cells match columns by position, so the columns and the row function of a view
 * must change together.
 */
#include "reports/frmReportMain.h"

#include "platform/ui/DatePicker.h"
#include "platform/ui/ThaiDate.h"
#include "reports/ReportGrid.h"

#include <QLineEdit>

namespace {

// This caption is given to the window at construction, the next one to the first two views. They
// differ in wording (การรับชำระ against การชำระ), so one cannot replace the other.
const QString kLoadCaption = QStringLiteral("สรุปรายงานการรับชำระค่าบริการ/ขายสินค้า");
const QString kPaymentsCaption = QStringLiteral("สรุปรายงานการชำระค่าบริการ/ขายสินค้า");
// Ends in "/" because the name of the service is appended directly.
const QString kServicePrefix = QStringLiteral("สรุปรายงานการรับชำระค่าบริการ/");
// Wide enough for the heading "ยอดการบริการ/ขายสินค้า", which the grid's default width cuts off.
constexpr int kFeeWidth = 2700;

// The hidden first column of each view. The payment list keeps the payment's key in it; the other
// views put 1 in every row, which GroupAsRange needs to form a single group.
ListColumn KeyColumn() {
    return SummaryColumn(QStringLiteral("PK"), QStringLiteral("PK"), 0, SGAlign::Left, SGColumnFormat::Text,
                         true);
}

ListColumn DayColumn() {
    return SummaryColumn(QStringLiteral("DatePayment"), QStringLiteral("วันที่ทำรายการ"), 2000, SGAlign::Right,
                         SGColumnFormat::Date);
}

ListColumn MoneyColumn(const QString& key, const QString& caption, int width) {
    return SummaryColumn(key, caption, width, SGAlign::Right, SGColumnFormat::Money);
}

ListQuery AsListQuery(const ReportStatement& st) {
    return {st.sql, st.params};
}

} // namespace

frmReportMain::frmReportMain(QWidget* parent)
    : ListWindow(QStringLiteral("frmReportMain"), kLoadCaption, parent) {
    ListSetup s;
    SetSummaryToolBar(s, QStringLiteral("การแสดงผล"));

    // The last argument of ServiceView is the ServiceFK to total, not a running number: view 517
    // asks for kind 5 and view 523 for kind 4. Eight of the views read the same table,
    // tbl_SV_PaymentPublic, and only this number tells them apart, so a wrong one would show
    // another service's sums under the caption.
    s.views = {
        PaymentView(),
        DayTotalsView(),
        ServiceView(514, QStringLiteral("แสดงผลบริการงานไปรษณีย์"),
                    kServicePrefix + QStringLiteral("บริการงานไปรษณีย์"), ServiceMember::Post, 1),
        ServiceView(515, QStringLiteral("แสดงผลบริการชำระค่าน้ำ"), kServicePrefix + QStringLiteral("ชำระค่าน้ำ"),
                    ServiceMember::Public, 2),
        ServiceView(516, QStringLiteral("แสดงผลบริการชำระค่าไฟฟ้า"),
                    kServicePrefix + QStringLiteral("ชำระค่าไฟฟ้า"), ServiceMember::Public, 3),
        ServiceView(517, QStringLiteral("แสดงผลบริการชำระค่าโทรศัพท์"),
                    kServicePrefix + QStringLiteral("ชำระค่าโทรศัพท์"), ServiceMember::Public, 5),
        ServiceView(518, QStringLiteral("แสดงผลบริการชำระค่าอินเทอร์เน็ต"),
                    kServicePrefix + QStringLiteral("ชำระค่าอินเทอร์เน็ต"), ServiceMember::Public, 6),
        ServiceView(519, QStringLiteral("แสดงผลบริการโอนเงินธนาคาร"),
                    kServicePrefix + QStringLiteral("ชำระค่าโอนเงินธนาคาร"), ServiceMember::Bank, 7),
        ServiceView(520, QStringLiteral("แสดงผลบริการชำระค่าบัตรเครดิต"),
                    kServicePrefix + QStringLiteral("ชำระค่าบัตรเครดิต"), ServiceMember::Public, 8),
        ServiceView(521, QStringLiteral("แสดงผลบริการชำระค่าเช่าซื้อ/ลิสซิ่ง/สินเชื่อ"),
                    kServicePrefix + QStringLiteral("ชำระค่าเช่าซื้อ/ลิสซิ่ง/สินเชื่อ"), ServiceMember::Public, 9),
        ServiceView(522, QStringLiteral("แสดงผลบริการชำระค่าประกันชีวิต/ประกันภัย"),
                    kServicePrefix + QStringLiteral("ชำระค่าประกันชีวิต/ประกันภัย"), ServiceMember::Public, 10),
        ServiceView(523, QStringLiteral("แสดงผลการขายสินค้า"), QStringLiteral("สรุปรายงานการขายสินค้า"),
                    ServiceMember::Product, 4),
        ServiceView(524, QStringLiteral("แสดงผลค่าสินค้า/บริการอื่นๆ"), QStringLiteral("สรุปรายงานค่าสินค้า/บริการอื่นๆ"),
                    ServiceMember::Public, 11),
    };
    // Comes last because the tool bar and the views must be in the set-up by the time it is passed
    // on.
    Setup(s);
}

ListView frmReportMain::PaymentView() const {
    ListView v;
    v.id = ID_VIEW_FIRST;
    v.item = QStringLiteral("แสดงผลทุกรายการแยกตามวันที่");
    v.caption = kPaymentsCaption;
    v.columns = {
        KeyColumn(),
        SummaryColumn(QStringLiteral("PaymentID"), QStringLiteral("เลขที่ใบเสร็จ"), 2000, SGAlign::Left),
        SummaryColumn(QStringLiteral("CustomerName"), QStringLiteral("ลูกค้า/สมาชิก"), 3000, SGAlign::Left),
        DayColumn(),
        MoneyColumn(QStringLiteral("TotalAmount"), QStringLiteral("จำนวนเงินทั้งหมด"), 2000),
        MoneyColumn(QStringLiteral("TotalFeeCharge"), QStringLiteral("ยอดการบริการ/ขายสินค้า"), kFeeWidth)};
    // Without a search the text is a null string, which PaymentListStatement treats as blank, so
    // the statement has no LIKE test and lists the whole range.
    v.query = [](const ListWindow& w, bool search) {
        return AsListQuery(PaymentListStatement(w.DateBegin()->date(), w.DateEnd()->date(),
                                                search ? w.SearchBox()->text() : QString()));
    };
    v.row = [](const StoredRow& raw, DayCache&) -> QVector<QVariant> {
        const PaymentRow p = ReadPaymentRow(raw);
        // The day goes in as a QDate because the group heading reads it back with toDate; the
        // amounts go in as numbers so that the footer can sum them.
        return {p.key, p.receiptNo, p.customerName, p.day, MoneyCell(p.total), MoneyCell(p.fee)};
    };
    // Each day becomes a group with its own income and profit footer, whereas the other views have
    // one group and one footer for the whole range.
    v.arrange = [](SGGrid* g) {
        GroupByDay(g, QStringLiteral("DatePayment"), ThaiDate::ShortDate);
        AddTotalsFooter(g);
    };
    return v;
}

ListView frmReportMain::DayTotalsView() const {
    ListView v;
    v.id = ID_VIEW_DAYS;
    v.item = QStringLiteral("แสดงผลทุกรายการแยกตามช่วงวันที่");
    v.caption = kPaymentsCaption;
    v.columns = {
        KeyColumn(), DayColumn(),
        MoneyColumn(QStringLiteral("TotalAmount"), QStringLiteral("จำนวนเงินทั้งหมด"), 4500),
        MoneyColumn(QStringLiteral("TotalFeeCharge"), QStringLiteral("ยอดการบริการ/ขายสินค้า"), kFeeWidth)};
    // The search text is matched against the amounts of single payments, so during a search the
    // day rows hold partial totals.
    v.query = [](const ListWindow& w, bool search) {
        return AsListQuery(DailyTotalsStatement(w.DateBegin()->date(), w.DateEnd()->date(),
                                                search ? w.SearchBox()->text() : QString()));
    };
    v.row = [](const StoredRow& raw, DayCache&) -> QVector<QVariant> {
        const DayTotalRow d = ReadDayTotalRow(raw);
        // The constant 1 fills the PK column. Distinct values here would break the range into
        // several groups, each repeating the heading with its own totals.
        return {1, d.day, MoneyCell(d.income), MoneyCell(d.profit)};
    };
    // Captures the window and not the dates, so each arrangement builds its heading from the range
    // the pickers hold at that moment.
    v.arrange = [this](SGGrid* g) {
        GroupAsRange(g, DateBegin()->date(), DateEnd()->date());
        AddTotalsFooter(g);
    };
    return v;
}

// Builds the view for one kind of service. The member picks the table and the kind picks the lines
// within it, so the two must belong together: a kind whose lines are in another table gives an
// empty list.
ListView frmReportMain::ServiceView(int id, const QString& item, const QString& caption, ServiceMember member,
                                    short kind) const {
    ListView v;
    v.id = id;
    v.item = item;
    v.caption = caption;
    v.serviceKind = kind;
    v.columns = {KeyColumn(), DayColumn(),
                 MoneyColumn(QStringLiteral("TotalAmount"), QStringLiteral("จำนวนเงินทั้งหมด"), 4500),
                 MoneyColumn(QStringLiteral("TotalFeeCharge"),
                             member == ServiceMember::Product ? QStringLiteral("ยอดการขาย")
                                                              : QStringLiteral("ยอดการบริการ"),
                             -1)};
    // Decides both the columns and the cells: goods have four of each, the other services a fifth
    // for the hidden ServiceFK. The row function captures this same flag so that the two stay in
    // step.
    const bool withKind = member != ServiceMember::Product;
    if (withKind)
        v.columns << SummaryColumn(QStringLiteral("ServiceFK"), QStringLiteral("ServiceFK"), 0,
                                   SGAlign::Default, SGColumnFormat::Text, true);
    // These views have no text to match: a search lists the same days.
    v.query = [member, kind](const ListWindow& w, bool) {
        return AsListQuery(
            ServiceDailyTotalsStatement(member, kind, w.DateBegin()->date(), w.DateEnd()->date()));
    };
    v.row = [withKind](const StoredRow& raw, DayCache&) -> QVector<QVariant> {
        const ServiceDayRow d = ReadServiceDayRow(raw);
        QVector<QVariant> cells{1, d.day, MoneyCell(d.income), MoneyCell(d.profit)};
        // Appended last, because the ServiceFK column is added after the four shared ones.
        if (withKind)
            cells << d.kind;
        return cells;
    };
    // The keys TotalAmount and TotalFeeCharge are the same in all views, although the fee here
    // comes from the lines' FeeCharge, so the one footer helper serves them all.
    v.arrange = [this](SGGrid* g) {
        GroupAsRange(g, DateBegin()->date(), DateEnd()->date());
        AddTotalsFooter(g);
    };
    return v;
}
