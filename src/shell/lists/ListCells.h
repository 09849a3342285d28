#pragma once

// Cell values that the lists share: the texts of saved transaction lines and the conversions of
// stored values to grid cells.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <initializer_list>

// The hand-on state of a postal, bill or bank line: "ยังไม่นำส่ง" while PayReady is 0 or
// missing, else the stored hand-on day in the short-date form, one blank and the stored time in
// the short-time form. A stored text that is not a date or time is shown as it is.
QString HandOnStatusText(const QVariant& payReady, const QString& payDate, const QString& payTime);

// "name (telephone)" when the telephone holds more than blanks, else the name alone.
QString CustomerWithTelephone(const QString& name, const QString& telephone);

// "reference/number" when the second reference is not empty, else the number alone.
QString ReferenceWithNumber(const QString& reference, const QString& number);

// The day of a stored DatePayment ('yyyy-MM-dd'); an invalid date when it holds none.
QDate StoredDay(const QVariant& value);

// A stored text or number as a cell: "" for NULL.
QString CellText(const QVariant& stored);
// The same as a grid cell; a stored text is handed on as it is, shared, not copied out and back.
QVariant TextCell(const QVariant& stored);
// A stored amount as a cell: 0 for NULL.
QVariant CellMoney(const QVariant& stored);
// A stored whole number as a cell: 0 for NULL.
QVariant CellCount(const QVariant& stored);

// For a pass over a long list's rows that reads the cells cols of each: asks for those cells of
// a row some rows ahead of row, and for the texts they hold a few rows ahead. Each row's cells,
// and each text, lie on their own in memory; fetched only when reached, the pass waits for each.
inline void FetchAhead(const QVector<QVector<QVariant>>& rows, qsizetype row,
                       std::initializer_list<int> cols) {
    constexpr qsizetype cellsAhead = 16, textsAhead = 8;
    if (row + cellsAhead < rows.size()) {
        const QVector<QVariant>& cells = rows[row + cellsAhead];
        for (int c : cols)
            if (c < cells.size())
                __builtin_prefetch(cells.constData() + c);
    }
    if (row + textsAhead < rows.size()) {
        const QVector<QVariant>& cells = rows[row + textsAhead];
        for (int c : cols)
            if (c < cells.size() && cells[c].typeId() == QMetaType::QString)
                __builtin_prefetch(static_cast<const QString*>(cells[c].constData())->constData());
    }
}

// Reads a key cell the way the counter does: the number the text holds, rounded to a whole
// number; 0 for blanks or text that is no number.
qint64 KeyFromText(const QString& text);

// The conversions that the rows of one list repeat, each remembering its last result: the rows
// of one day follow each other, the lines of one hand-on carry the same stamp, and a few postal
// groups and services run down a whole month.
class DayCache {
public:
    // DatePayment text to a day cell: the text itself when it holds no day, NULL for NULL.
    QVariant Day(const QVariant& stored);
    // HandOnStatusText of the stored PayReady, PayDate and PayTime.
    QVariant HandOn(const QVariant& payReady, const QVariant& payDate, const QVariant& payTime);
    // The texts of first and second with separator between them.
    QVariant Joined(const QVariant& first, QStringView separator, const QVariant& second);

private:
    QString m_lastText;
    QVariant m_lastDay;
    bool m_handOnKnown = false;
    bool m_lastReady = false;
    QString m_lastPayDate, m_lastPayTime;
    QVariant m_lastHandOn;
    struct Join {
        QString first, separator, second;
        QVariant joined;
    };
    QVector<Join> m_joins; // the last few distinct pairs
    qsizetype m_nextJoin = 0;
};
