/*
 * Turns cell values into exact amounts for summing and into the text a cell shows. AmountOf reads
 * a QVariant as a count of ten-thousandths, and FormatAmount goes from such a count back to
 * digits. DisplayText joins the two for number columns and handles dates and checks itself. A
 * value that does not suit its column's format is shown by its own type instead.
 */
#include "platform/grid/SGGridValues.h"

#include "platform/ui/ThaiDate.h"

#include <QDateTime>

namespace SGValues {

namespace {
constexpr qint64 Scale = Currency::Scale;
}

std::optional<qint64> ParseAmount(const QString& text) {
    const std::optional<Currency> c = Currency::Parse(text);
    if (!c)
        return std::nullopt;
    return c->Raw();
}

qint64 AmountFromDouble(double value) {
    return Currency::FromDouble(value).Raw();
}

bool IsNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

std::optional<qint64> AmountOf(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // Doubles are rounded to the scale and text is parsed, while whole numbers are multiplied up,
    // so an int 5 becomes 50000. A Bool gives no amount, so it is told apart from a zero.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return AmountFromDouble(value.toDouble());
    case QMetaType::QString:
        return ParseAmount(value.toString());
    case QMetaType::Bool:
        return std::nullopt;
    default:
        if (IsNumber(value))
            return value.toLongLong() * Scale;
        return std::nullopt;
    }
}

QString FormatAmount(qint64 raw, int decimals, bool separators) {
    const Currency c = Currency::FromRaw(raw);
    if (decimals == 2)
        return separators ? c.Format() : c.FormatPlain();
    // Whole units, rounded half away from zero.
    const bool negative = raw < 0;
    // Negating as unsigned keeps the lowest qint64 in range, which has no positive counterpart in
    // the signed type.
    const quint64 mag = negative ? quint64(0) - quint64(raw) : quint64(raw);
    // Adding half a unit before the division rounds the magnitude, so 25000 gives 3 and -25000
    // gives -3.
    const quint64 whole = (mag + Currency::Scale / 2) / Currency::Scale;
    QString digits = QString::number(whole);
    if (separators) {
        // Working from the right keeps the positions still to come unchanged: 1234567 gets a comma
        // at 4, then at 1, for 1,234,567.
        for (int pos = digits.size() - 3; pos > 0; pos -= 3)
            digits.insert(pos, QLatin1Char(','));
    }
    // An amount that rounds to nothing loses its sign: -4000 shows as 0, not -0.
    if (negative && whole != 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

QString ShortDateBE(const QDate& date) {
    return date.isValid() ? ThaiDate::ShortDate(date) : QString();
}

QString DisplayText(const QVariant& value, SGColumnFormat format) {
    if (!value.isValid() || value.isNull())
        return QString();
    switch (format) {
    case SGColumnFormat::Money:
        // Each type IsNumber accepts has an amount, so the dereference holds. Text is not parsed
        // here and falls through to be shown as it stands.
        if (IsNumber(value))
            return FormatAmount(*AmountOf(value), 2, true);
        break;
    case SGColumnFormat::Integer:
        if (IsNumber(value))
            return FormatAmount(*AmountOf(value), 0, false);
        break;
    case SGColumnFormat::Date:
        if (value.typeId() == QMetaType::QDate)
            return ShortDateBE(value.toDate());
        if (value.typeId() == QMetaType::QDateTime)
            return ShortDateBE(value.toDateTime().date());
        break;
    case SGColumnFormat::Check:
        // Text counts as checked when it is a nonzero number or the word true in any case: "-1"
        // and " TRUE " give True, "0" and "yes" give False.
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty())
                return QStringLiteral("False");
            bool ok = false;
            const double d = t.toDouble(&ok);
            if (ok)
                return d != 0 ? QStringLiteral("True") : QStringLiteral("False");
            return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? QStringLiteral("True")
                                                                              : QStringLiteral("False");
        }
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case SGColumnFormat::Text:
        break;
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.typeId() == QMetaType::QDate)
        return ShortDateBE(value.toDate());
    // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 shows as 0.3.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace SGValues
