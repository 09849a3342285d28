#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <concepts>
#include <optional>

// Money: a signed 64-bit count of ten-thousandths of a baht. Sums stay exact; doubles appear only
// at the database boundary (REAL columns) and are rounded to the nearest ten-thousandth there.
class Currency {
public:
    static constexpr qint64 Scale = 10000;
    static constexpr int MaxWholeDigits = 12;

    constexpr Currency() = default;
    static Currency FromDouble(double value);
    static constexpr Currency FromRaw(qint64 raw) {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    static Currency FromInt(qint64 baht) { return FromRaw(baht * Scale); }
    // Accepts "#,##0.00"-style text: optional blanks around, a leading "-" or "+", the whole part
    // as plain digits or with "," between groups of three ("1,234,567"; "1,2,3" and "12,34" are
    // refused), an optional "." and decimals (more than four are rounded half away from zero).
    // At most MaxWholeDigits digits before the point, so that sums of parsed amounts stay far
    // inside the 64-bit range. Anything else, empty text included, gives nullopt.
    static std::optional<Currency> Parse(const QString& text);
    // Parse, with 0 for text that is not an amount.
    static Currency ParseOrZero(const QString& text);

    QString Format() const;      // "#,##0.00", rounded half away from zero; "-1,234.50"
    QString FormatPlain() const; // "0.00" without separators
    double ToDouble() const;
    qint64 Raw() const { return m_raw; }
    Currency Rounded() const; // to 2 decimals, half away from zero
    bool IsZero() const { return m_raw == 0; }

    Currency operator+(Currency o) const { return FromRaw(m_raw + o.m_raw); }
    Currency operator-(Currency o) const { return FromRaw(m_raw - o.m_raw); }
    Currency operator-() const { return FromRaw(-m_raw); }
    Currency& operator+=(Currency o) {
        m_raw += o.m_raw;
        return *this;
    }
    Currency& operator-=(Currency o) {
        m_raw -= o.m_raw;
        return *this;
    }
    // A count of items: exact.
    template <std::integral T> Currency operator*(T n) const { return FromRaw(m_raw * qint64(n)); }
    template <std::integral T> friend Currency operator*(T n, Currency c) { return c * n; }
    // A rate or factor: rounded to the nearest ten-thousandth, half away from zero.
    Currency operator*(double f) const;
    friend Currency operator*(double f, Currency c) { return c * f; }
    auto operator<=>(const Currency&) const = default;
    bool operator==(const Currency&) const = default;

private:
    qint64 m_raw = 0;
};
