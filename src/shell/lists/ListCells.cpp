/*
 * Turns raw column values into what list cells hold: short dates and times, hand-on status, joined
 * texts, money, counts and row keys. NULL gets a fixed default for its kind, and a date or time
 * that cannot be read is passed through as stored. The free functions keep no state; DayCache sits
 * on top of them and remembers recent results, which pays off when rows close together repeat the
 * same values.
 */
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
    // "5/3/2024" gives 5 March 2024, while "5/3/2567" returns an invalid date and is left to the
    // Thai date parser.
    if (!okDay || !okMonth || !okYear || year >= 2400)
        return {};
    // A day that does not exist, such as 31/2/2024, makes an invalid QDate, which callers must
    // test for.
    return QDate(year, month, day);
}

// True when text has exactly the shape, '9' standing for any digit ("99/99/99").
bool HasShape(const QString& text, QLatin1StringView shape) {
    if (text.size() != shape.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = shape[i].toLatin1();
        // isDigit also accepts Thai and other digits, which lie above '9' in Unicode; the second
        // test keeps the match to 0-9.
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
    // The hyphen test keeps ISO dates away from the Thai parser; they are read below from their
    // first ten characters, so "2024-03-05 14:30:00" loses its time first.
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
    // "9:05" misses the fast shape above and is read by the first format, "14:30:15" by the
    // second. If none fits, the stored text is returned with its blanks.
    for (const QString& fmt : {QStringLiteral("H:mm"), QStringLiteral("H:mm:ss"), QStringLiteral("HH:mm"),
                               QStringLiteral("HH:mm:ss")}) {
        const QTime t = QTime::fromString(text, fmt);
        if (t.isValid())
            return ThaiDate::ShortTime(t);
    }
    return stored;
}

// A stored text as it is held, not copied; the empty text for NULL or a number.
const QString& HeldText(const QVariant& stored, QString& converted) {
    // The result refers either into stored or into converted, so both must outlive it. The exact
    // type test is what makes the cast valid.
    if (stored.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(stored.constData());
    // A value of another type is converted into the caller's buffer: 12 becomes "12", NULL the
    // empty text.
    converted = CellText(stored);
    return converted;
}

// Two texts the same: the same shared string, or equal ones.
bool Same(const QString& a, const QString& b) {
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool IsReady(const QVariant& payReady) {
    // Text that is not a number converts to 0.0 and so counts as not ready, like NULL.
    return !payReady.isNull() && payReady.toDouble() != 0.0;
}

} // namespace

QString HandOnStatusText(const QVariant& payReady, const QString& payDate, const QString& payTime) {
    if (!IsReady(payReady))
        return QStringLiteral("ยังไม่นำส่ง");
    const QString date = ShortDateOf(payDate), time = ShortTimeOf(payTime);
    QString text;
    text.reserve(date.size() + 1 + time.size());
    text.append(date).append(u' ').append(time);
    return text;
}

QString CustomerWithTelephone(const QString& name, const QString& telephone) {
    // Blanks alone count as no telephone, but a real one is appended exactly as stored.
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
    // A date-time value becomes ISO text first, so the first ten characters are its day. Text in
    // any other form gives an invalid date.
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
    // NULL gives an int and other values a 64-bit integer, so code that tests the cell's type must
    // allow for both.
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
    // Compared as text, so a date value and the ISO text of the same day share one entry. NULL
    // returns earlier and leaves the entry untouched.
    if (text == m_lastText)
        return m_lastDay;
    m_lastText = text;
    const QDate d = StoredDay(stored);
    // Unreadable text is cached as well, so repeats of it are not parsed again.
    m_lastDay = d.isValid() ? QVariant(d) : QVariant(text);
    return m_lastDay;
}

QVariant DayCache::HandOn(const QVariant& payReady, const QVariant& payDate, const QVariant& payTime) {
    const bool ready = IsReady(payReady);
    if (!ready) {
        // The stamp of a line not handed on is never shown.
        if (!m_handOnKnown || m_lastReady) {
            m_handOnKnown = true;
            m_lastReady = false;
            m_lastHandOn = HandOnStatusText(payReady, {}, {});
        }
        return m_lastHandOn;
    }
    QString dateBuffer, timeBuffer;
    const QString& date = HeldText(payDate, dateBuffer);
    const QString& time = HeldText(payTime, timeBuffer);
    // m_lastReady must be tested too: m_lastHandOn is one slot for both states and may hold the
    // "not handed on" text while the stamps still match.
    if (m_handOnKnown && m_lastReady && Same(date, m_lastPayDate) && Same(time, m_lastPayTime))
        return m_lastHandOn;
    m_handOnKnown = true;
    m_lastReady = true;
    // Keeping the string shares its data, so the next row holding the same shared string matches
    // in Same by pointer, without comparing characters.
    m_lastPayDate = date;
    m_lastPayTime = time;
    m_lastHandOn = HandOnStatusText(payReady, date, time);
    return m_lastHandOn;
}

QVariant DayCache::Joined(const QVariant& first, QStringView separator, const QVariant& second) {
    QString firstBuffer, secondBuffer;
    const QString& a = HeldText(first, firstBuffer);
    const QString& b = HeldText(second, secondBuffer);
    for (const Join& j : std::as_const(m_joins))
        if (Same(j.first, a) && Same(j.second, b) && j.separator == separator)
            return j.joined;
    // The entry takes its own copies, because a and b may refer to the local buffers, which end
    // with this call.
    Join j{a, separator.toString(), b, QVariant()};
    QString joined;
    joined.reserve(a.size() + separator.size() + b.size());
    joined.append(a).append(separator).append(b);
    j.joined = joined;
    constexpr qsizetype kKept = 8;
    if (m_joins.size() < kKept) {
        m_joins.append(j);
    } else {
        // With eight entries kept, a new join overwrites the slots in turn: after slot 7, (7 + 1)
        // % 8 leads back to 0. A hit does not move an entry, so a frequently used one is replaced
        // when its turn comes.
        m_joins[m_nextJoin] = j;
        m_nextJoin = (m_nextJoin + 1) % kKept;
    }
    return j.joined;
}
