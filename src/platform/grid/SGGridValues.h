#pragma once

#include "platform/grid/SGGrid.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// Value rules shared by the grid's model, its sums and its export. Amounts are counted in
// ten-thousandths (the Currency scale) so that sums of many cells stay exact.
namespace SGValues {

// "1,234.50", " -12.3 ", "+5" -> ten-thousandths, read as Currency::Parse reads amounts.
std::optional<qint64> ParseAmount(const QString& text);
// A double rounded half away from zero to ten-thousandths.
qint64 AmountFromDouble(double value);
// The amount a cell value stands for: numbers as they are, text parsed; nullopt otherwise.
std::optional<qint64> AmountOf(const QVariant& value);
// raw rounded half away from zero to `decimals` (0 or 2) and shown with thousands separators
// when `separators` is set ("#,##0.00", "0").
QString FormatAmount(qint64 raw, int decimals, bool separators);
// A date shown the short Thai way: dd/MM/yy on the Buddhist-era year.
QString ShortDateBE(const QDate& date);
// The text a value shows in a column of this format.
QString DisplayText(const QVariant& value, SGColumnFormat format);
// True for the numeric QVariant types.
bool IsNumber(const QVariant& value);

} // namespace SGValues
