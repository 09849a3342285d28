/*
 * Formats dates and times as fixed text with Buddhist era years, and reads typed dates back. The
 * formatters add EraOffset to the Gregorian year and the parser subtracts it, so the QDate values
 * passed in and out stay Gregorian. Invalid input gives an empty string or an invalid date.
 */
#include "platform/ui/ThaiDate.h"

#include <QRegularExpression>

namespace ThaiDate {

namespace {
QString Two(int n) {
    // Two digits is a minimum width: 7 gives "07", while a longer number is not cut.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

QString MonthName(int month) {
    static const char16_t* const names[12] = {u"มกราคม",  u"กุมภาพันธ์", u"มีนาคม",    u"เมษายน",
                                              u"พฤษภาคม", u"มิถุนายน",  u"กรกฎาคม",  u"สิงหาคม",
                                              u"กันยายน",  u"ตุลาคม",   u"พฤศจิกายน", u"ธันวาคม"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf16(names[month - 1]);
}

QString ShortDate(const QDate& d) {
    if (!d.isValid())
        return {};
    const int year = d.year() + EraOffset;
    // 2024 becomes 2567 and prints "67". Adding 100 before the second remainder keeps a negative
    // year within 0 to 99: -57 gives 43.
    return Two(d.day()) + QLatin1Char('/') + Two(d.month()) + QLatin1Char('/') +
           Two(((year % 100) + 100) % 100);
}

QString FullShortDate(const QDate& d) {
    if (!d.isValid())
        return {};
    return Two(d.day()) + QLatin1Char('/') + Two(d.month()) + QLatin1Char('/') +
           QStringLiteral("%1").arg(d.year() + EraOffset, 4, 10, QLatin1Char('0'));
}

QString LongDate(const QDate& d) {
    if (!d.isValid())
        return {};
    return Two(d.day()) + QLatin1Char(' ') + MonthName(d.month()) + QLatin1Char(' ') +
           QString::number(d.year() + EraOffset);
}

QString ShortTime(const QTime& t) {
    if (!t.isValid())
        return {};
    return Two(t.hour()) + QLatin1Char(':') + Two(t.minute());
}

QDate ParseShortDate(const QString& text) {
    // Anchored at both ends, so trailing text or a three-digit year is refused.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    // A two-digit year is read in the 26th Buddhist century, as the program writes it.
    if (m.capturedLength(3) == 2)
        year += 2500;
    // "5/3/67" becomes 2567, then 2024: 5 March 2024. QDate itself rejects days such as 31/2.
    const QDate d(year - EraOffset, month, day);
    return d.isValid() ? d : QDate();
}

} // namespace ThaiDate
