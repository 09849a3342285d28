/*
 * Builds the parts the summary windows are put together from: the tool bar, read-only columns, and
 * the grouping, headings and footers of a filled grid. The set-up helpers are used while a window
 * describes its views; the grouping helpers run on the grid when a view is arranged. Grouping
 * comes first there, because the headings, sums and footers all attach to group level 0. Columns
 * are found by key, so a view must use the same keys as the helpers.
 */
#include "reports/ReportGrid.h"

#include "platform/grid/SGGrid.h"
#include "platform/ui/ThaiDate.h"

#include <algorithm>

void SetSummaryToolBar(ListSetup& s, const QString& viewsCaption) {
    s.toolBar = {
        {SummaryCommand::Export, QStringLiteral("ส่งออก Excel"), QStringLiteral("x-office-spreadsheet"), {}},
        {SummaryCommand::Collapse, QStringLiteral("ย่อ"), QStringLiteral("go-up"), {}},
        {SummaryCommand::Expand, QStringLiteral("ขยาย"), QStringLiteral("go-down"), {}},
        {SummaryCommand::Views, viewsCaption, QStringLiteral("x-office-presentation"), {}},
        {SummaryCommand::Close, QStringLiteral("ปิดหน้าจอ"), QStringLiteral("window-close"), {}},
    };
    s.closeId = SummaryCommand::Close;
    s.exportId = SummaryCommand::Export;
    s.collapseId = SummaryCommand::Collapse;
    s.expandId = SummaryCommand::Expand;
    s.viewsId = SummaryCommand::Views;
    s.iconStrip = QStringLiteral("Icons/SubMenu.PNG");
    s.stripFirstId = 500;
    s.stripCount = 12;
}

ListColumn SummaryColumn(const QString& key, const QString& caption, int widthTwips, SGAlign align,
                         SGColumnFormat format, bool hidden) {
    ListColumn c;
    c.key = key;
    c.caption = caption;
    c.widthTwips = widthTwips;
    c.align = align;
    c.format = format;
    c.hidden = hidden;
    c.locked = true;
    return c;
}

QString RangeHeadingText(const QDate& begin, const QDate& end) {
    return QStringLiteral("สรุปรายรับระหว่างวันที่: ") + ThaiDate::ShortDate(begin) + QStringLiteral(" ถึงวันที่ ") +
           ThaiDate::ShortDate(end);
}

QString TotalsFooterText(Currency income, Currency profit) {
    return QStringLiteral("รวมจำนวนยอดเงินรายรับทั้งหมด (บาท): ") + income.Format() + u'\n' +
           QStringLiteral("รวมจำนวนยอดเงินกำไรทั้งหมด (บาท):  ") + profit.Format();
}

QString ItemCountFooterText(Currency count) {
    // Dividing the raw value by Currency::Scale leaves the whole number, so a sum of 6 prints as
    // "6" without decimals.
    return QStringLiteral("รวมจำนวนรายการ: ") + QString::number(count.Rounded().Raw() / Currency::Scale);
}

int NameColumnWidth(int gridWidthTwips) {
    // A grid of 8835 twips gives 8835 / 3 - 1200 = 1745; below 7200 twips the floor of 1200 takes
    // over.
    return std::max(1200, gridWidthTwips / 3 - 1200);
}

QVariant MoneyCell(Currency amount) {
    return amount.ToDouble();
}

void GroupByDay(SGGrid* grid, const QString& dayKey, QString (*dayText)(const QDate&)) {
    const int col = grid->ColumnIndex(dayKey);
    grid->SetGroupBy({col});
    grid->SetGroupCaption(0, QStringLiteral("วันที่"));
    grid->SetGroupHeadingText(
        0, [dayText](const SGGroupInfo& g) { return g.caption + u' ' + dayText(g.value.toDate()); });
    // A range without rows has no group row to name the day: its heading stays.
    if (grid->RowCount() > 0)
        grid->SetColumnHidden(col, true);
}

void GroupAsRange(SGGrid* grid, const QDate& begin, const QDate& end) {
    const int col = grid->ColumnIndex(QStringLiteral("PK"));
    grid->SetGroupBy({col});
    const QString heading = RangeHeadingText(begin, end);
    // The text is captured by value because begin and end are references that may be gone when the
    // grid asks for the heading.
    grid->SetGroupHeadingText(0, [heading](const SGGroupInfo&) { return heading; });
    grid->SetColumnHidden(col, true);
}

void AddTotalsFooter(SGGrid* grid) {
    // The footer reads the sums by position, so this one must be added first to print as income,
    // and the fee second to print as profit.
    grid->AddGroupSum(0, grid->ColumnIndex(QStringLiteral("TotalAmount")));
    grid->AddGroupSum(0, grid->ColumnIndex(QStringLiteral("TotalFeeCharge")));
    grid->SetGroupFooterText(
        0, [](const SGGroupInfo& g) { return TotalsFooterText(g.sums.value(0), g.sums.value(1)); });
}
