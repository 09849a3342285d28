#pragma once

// What the summary grids share: their day and range groups, the totals footer of the service
// report and the day count footer of the postal summary. The texts are plain functions so the
// tests read them as the clerk does.

#include "platform/ui/Currency.h"
#include "shell/lists/ListWindow.h"

#include <QDate>
#include <QString>
#include <QVariant>

class SGGrid;

// The tool-bar commands both summaries carry; 511 drops the views pop-up.
namespace SummaryCommand {
enum { Close = 506, Export = 507, Collapse = 509, Expand = 510, Views = 511 };
}

// The tool bar of both summaries: export, collapse, expand, the views pop-up captioned
// viewsCaption and close, with the shop's icon strip when it has one.
void SetSummaryToolBar(ListSetup& setup, const QString& viewsCaption);
// A read-only column of a summary grid.
ListColumn SummaryColumn(const QString& key, const QString& caption, int widthTwips, SGAlign align,
                         SGColumnFormat format = SGColumnFormat::Text, bool hidden = false);

// "สรุปรายรับระหว่างวันที่: 01/01/62 ถึงวันที่ 31/01/62": the range in the short Buddhist-era form.
QString RangeHeadingText(const QDate& begin, const QDate& end);
// The two lines under a group of the service report: income, then profit (the second label ends
// in two blanks).
QString TotalsFooterText(Currency income, Currency profit);
// "รวมจำนวนรายการ: 6": the postal items of a day.
QString ItemCountFooterText(Currency count);
// Width of the postal summary's two name columns for a grid this wide: a third of it less 1200,
// never below 1200, so a narrow window still shows the names.
int NameColumnWidth(int gridWidthTwips);

// An amount as a grid cell: the number, which the grid shows "#,##0.00" and sums exactly.
QVariant MoneyCell(Currency amount);

// Groups the filled rows by the day column, headed "วันที่" and the day as dayText writes it;
// the day column is hidden, as the heading names the day (kept when there are no rows: the empty
// grid shows every heading).
void GroupByDay(SGGrid* grid, const QString& dayKey, QString (*dayText)(const QDate&));
// One group over every row (keyed by the "PK" column, which holds 1 in each), headed by the
// range; the key column is hidden.
void GroupAsRange(SGGrid* grid, const QDate& begin, const QDate& end);
// The totals footer of the outer groups: sums of "TotalAmount" and "TotalFeeCharge".
void AddTotalsFooter(SGGrid* grid);
