#include "shell/lists/ListCells.h"

#include "platform/ui/ThaiDate.h"

#include <QStringList>
#include <QTime>
#include <cmath>

namespace {

// A stamp "d/M/yyyy" whose year is below 2400 counts in the Christian era; every other
// "d/M/yy" or "d/M/yyyy" in the Buddhist era, as the closing window writes it.
QDate ChristianEraDay(const QString& text) {
    const QStringList parts = text.split(u'/');
    if (parts.size() != 3 || parts[2].size() != 4)
        return {};
    bool okDay = false, okMonth = false, okYear = false;
    const int day = parts[0].toInt(&okDay), month = parts[1].toInt(&okMonth), year = parts[2].toInt(&okYear);
    if (!okDay || !okMonth || !okYear || year >= 2400)
        return {};
    return QDate(year, month, day);
}

// True when text has exactly the shape, '9' standing for any digit ("99/99/99").
bool HasShape(const QString& text, QLatin1StringView shape) {
    if (text.size() != shape.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = shape[i].toLatin1();
        if (c == '9' ? !text[i].isDigit() || text[i].unicode() > '9' : text[i] != QLatin1Char(c))
            return false;
    }
    return true;
}

QString ShortDateOf(const QString& stored) {
    // The form the closing window writes is the short form already (a day that does not exist
    // is shown as stored either way): most lists hold thousands of them.
    if (HasShape(stored, QLatin1StringView("99/99/99")))
        return stored;
    const QString text = stored.trimmed();
    QDate d = ChristianEraDay(text);
    if (!d.isValid() && !text.contains(u'-'))
        d = ThaiDate::ParseShortDate(text);
    if (!d.isValid())
        d = QDate::fromString(text.left(10), Qt::ISODate);
    return d.isValid() ? ThaiDate::ShortDate(d) : stored;
}

QString ShortTimeOf(const QString& stored) {
    if (HasShape(stored, QLatin1StringView("99:99")))
        return stored;
    const QString text = stored.trimmed();
    for (const QString& fmt : {QStringLiteral("H:mm"), QStringLiteral("H:mm:ss"), QStringLiteral("HH:mm"),
                               QStringLiteral("HH:mm:ss")}) {
        const QTime t = QTime::fromString(text, fmt);
        if (t.isValid())
            return ThaiDate::ShortTime(t);
    }
    return stored;
}

} // namespace

QString HandOnStatusText(const QVariant& payReady, const QString& payDate, const QString& payTime) {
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

QString CellText(const QVariant& stored) {
    return stored.isNull() ? QString() : stored.toString();
}

QVariant TextCell(const QVariant& stored) {
    if (stored.typeId() == QMetaType::QString)
        return stored;
    return CellText(stored);
}

QVariant CellMoney(const QVariant& stored) {
    return stored.isNull() ? QVariant(0.0) : QVariant(stored.toDouble());
}

QVariant CellCount(const QVariant& stored) {
    return stored.isNull() ? QVariant(0) : QVariant(stored.toLongLong());
}

qint64 KeyFromText(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    return qint64(std::llround(v));
}

QVariant DayCache::Day(const QVariant& stored) {
    if (stored.isNull())
        return {};
    const QString text = stored.toString();
    if (text == m_lastText)
        return m_lastDay;
    m_lastText = text;
    const QDate d = StoredDay(stored);
    m_lastDay = d.isValid() ? QVariant(d) : QVariant(text);
    return m_lastDay;
}
