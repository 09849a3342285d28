#include "reports/ReportGrid.h"

#include "platform/grid/SGGrid.h"
#include "platform/ui/ThaiDate.h"

#include <algorithm>

QString RangeHeadingText(const QDate& begin, const QDate& end) {
    return QStringLiteral("สรุปรายรับระหว่างวันที่: ") + ThaiDate::ShortDate(begin) + QStringLiteral(" ถึงวันที่ ") +
           ThaiDate::ShortDate(end);
}

QString TotalsFooterText(Currency income, Currency profit) {
    return QStringLiteral("รวมจำนวนยอดเงินรายรับทั้งหมด (บาท): ") + income.Format() + u'\n' +
           QStringLiteral("รวมจำนวนยอดเงินกำไรทั้งหมด (บาท):  ") + profit.Format();
}

QString ItemCountFooterText(Currency count) {
    return QStringLiteral("รวมจำนวนรายการ: ") + QString::number(count.Rounded().Raw() / Currency::Scale);
}

int NameColumnWidth(int gridWidthTwips) {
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
    grid->SetColumnHidden(col, true);
}

void GroupAsRange(SGGrid* grid, const QDate& begin, const QDate& end) {
    const int col = grid->ColumnIndex(QStringLiteral("PK"));
    grid->SetGroupBy({col});
    const QString heading = RangeHeadingText(begin, end);
    grid->SetGroupHeadingText(0, [heading](const SGGroupInfo&) { return heading; });
    grid->SetColumnHidden(col, true);
}

void AddTotalsFooter(SGGrid* grid) {
    grid->AddGroupSum(0, grid->ColumnIndex(QStringLiteral("TotalAmount")));
    grid->AddGroupSum(0, grid->ColumnIndex(QStringLiteral("TotalFeeCharge")));
    grid->SetGroupFooterText(
        0, [](const SGGroupInfo& g) { return TotalsFooterText(g.sums.value(0), g.sums.value(1)); });
}
