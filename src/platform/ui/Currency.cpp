#include "platform/ui/Currency.h"

#include <cmath>
#include <limits>

namespace {
constexpr qint64 MaxRaw = std::numeric_limits<qint64>::max();

// Divides by a power of ten, rounding half away from zero.
qint64 DivRound(qint64 value, qint64 divisor) {
    const qint64 q = value / divisor;
    const qint64 r = value % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        return value < 0 ? q - 1 : q + 1;
    return q;
}

qint64 RoundHalfAway(long double v) {
    const long double r = v < 0 ? -std::floor(-v + 0.5L) : std::floor(v + 0.5L);
    if (!(r > static_cast<long double>(std::numeric_limits<qint64>::min())) ||
        !(r < static_cast<long double>(MaxRaw)))
        return r < 0 ? std::numeric_limits<qint64>::min() + 1 : MaxRaw;
    return static_cast<qint64>(r);
}

QString FormatCents(qint64 raw, bool grouped) {
    const qint64 cents = DivRound(raw, Currency::Scale / 100);
    const bool negative = cents < 0;
    const quint64 abs = negative ? quint64(-(cents + 1)) + 1 : quint64(cents);
    QString whole = QString::number(abs / 100);
    if (grouped) {
        for (int i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    }
    QString out = whole + QLatin1Char('.') + QStringLiteral("%1").arg(abs % 100, 2, 10, QLatin1Char('0'));
    // "-0.00" never appears: a value that rounds to zero cents is shown as zero.
    if (negative && cents != 0)
        out.prepend(QLatin1Char('-'));
    return out;
}
} // namespace

Currency Currency::FromDouble(double value) {
    if (!std::isfinite(value))
        return {};
    // Lists turn thousands of stored amounts into Currency. Nearly all are whole satang, whose
    // product with the scale lies on or near a whole number: there the product in double rounds
    // to the same number as the exact one (its error is below 2^-12 below 10^12). Only a product
    // close to a half, or a huge amount, takes the wider multiplication.
    const double scaled = value * Scale;
    if (std::fabs(scaled) < 1e12) {
        const auto whole = static_cast<qint64>(scaled);
        const double part = std::fabs(scaled - static_cast<double>(whole));
        if (std::fabs(part - 0.5) > 1e-3)
            return FromRaw(part < 0.5 ? whole : whole + (scaled < 0 ? -1 : 1));
    }
    return FromRaw(RoundHalfAway(static_cast<long double>(value) * Scale));
}

std::optional<Currency> Currency::Parse(const QString& text) {
    const QString s = text.trimmed();
    int i = 0;
    const int n = s.size();
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    // Whole part: digits, with commas only between groups of three after a first group of one
    // to three digits.
    quint64 whole = 0;
    int wholeDigits = 0;
    int groupDigits = 0;
    bool grouped = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (++wholeDigits > MaxWholeDigits || (grouped && groupDigits == 3))
                return std::nullopt;
            whole = whole * 10 + quint64(c.unicode() - '0');
            ++groupDigits;
        } else if (c == QLatin1Char(',')) {
            if (groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
    }
    if (grouped && groupDigits != 3)
        return std::nullopt;
    // Decimals: kept to ten-thousandths; the fifth digit rounds, later ones cannot change the
    // result except when the fifth is exactly the rounding digit, so they are only checked.
    qint64 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        for (; i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); ++i) {
            const int d = s[i].unicode() - '0';
            if (fracDigits < 4)
                frac = frac * 10 + d;
            else if (fracDigits == 4)
                roundUp = d >= 5;
            ++fracDigits;
        }
    }
    if (i != n || (wholeDigits == 0 && fracDigits == 0))
        return std::nullopt;
    for (int k = fracDigits; k < 4; ++k)
        frac *= 10;
    const quint64 raw = whole * Scale + quint64(frac) + (roundUp ? 1 : 0);
    return FromRaw(negative ? -qint64(raw) : qint64(raw));
}

Currency Currency::ParseOrZero(const QString& text) {
    return Parse(text).value_or(Currency());
}

QString Currency::Format() const {
    return FormatCents(m_raw, true);
}

QString Currency::FormatPlain() const {
    return FormatCents(m_raw, false);
}

double Currency::ToDouble() const {
    // Whole and fraction apart, so large amounts keep their cents.
    return double(m_raw / Scale) + double(m_raw % Scale) / double(Scale);
}

Currency Currency::Rounded() const {
    return FromRaw(DivRound(m_raw, Scale / 100) * (Scale / 100));
}

Currency Currency::operator*(double f) const {
    return FromRaw(RoundHalfAway(static_cast<long double>(m_raw) * f));
}
