/*
 * Turns stored database values into list cell texts and days, falling back to the stored text when
 * a date or time cannot be parsed.
 */
#include "records/ListCells.h"

#include "platform/ui/ThaiDate.h"

#include <QTime>

namespace {

// The short-date form is tried first, then ISO on the first ten characters, so "2024-03-05 10:00"
// is read as 2024-03-05.
QString ShortDateOf(const QString& stored) {
    const QString text = stored.trimmed();
    QDate d = ThaiDate::ParseShortDate(text);
    if (!d.isValid())
        d = QDate::fromString(text.left(10), Qt::ISODate);
    return d.isValid() ? ThaiDate::ShortDate(d) : stored;
}

QString ShortTimeOf(const QString& stored) {
    const QString text = stored.trimmed();
    for (const QString& fmt : {QStringLiteral("H:mm"), QStringLiteral("H:mm:ss"), QStringLiteral("HH:mm"),
                               QStringLiteral("HH:mm:ss")}) {
        // The whole text must match: "9:05:30" fails "H:mm" and is taken by "H:mm:ss".
        const QTime t = QTime::fromString(text, fmt);
        if (t.isValid())
            return ThaiDate::ShortTime(t);
    }
    return stored;
}

} // namespace

QString HandOnStatusText(const QVariant& payReady, const QString& payDate, const QString& payTime) {
    // Text that is not a number converts to 0 and counts as not handed on; -1 counts as handed on.
    const bool ready = !payReady.isNull() && payReady.toDouble() != 0.0;
    if (!ready)
        return QStringLiteral("ยังไม่นำส่ง");
    return ShortDateOf(payDate) + u' ' + ShortTimeOf(payTime);
}

QString CustomerWithTelephone(const QString& name, const QString& telephone) {
    if (telephone.trimmed().isEmpty())
        return name;
    return name + QStringLiteral(" (") + telephone + u')';
}

// Reference "A1" with number "77" gives "A1/77"; a reference of blanks still counts as present.
QString ReferenceWithNumber(const QString& reference, const QString& number) {
    if (reference.isEmpty())
        return number;
    return reference + u'/' + number;
}

QDate StoredDay(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}
