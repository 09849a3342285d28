/*
 * Keeps the directory's SELECT, search columns and ORDER BY as separate pieces, so that a caller
 * can set its own WHERE between them, and turns each query row into five cells. Between does just
 * that: it adds its bounds, runs the query and passes the result through Row. Row reads its cells
 * by position, so the column order in Select must change together with it.
 */
#include "postcodes/PostCodeDirectory.h"

#include "platform/db/Connection.h"

namespace PostCodeDirectory {

QString Select() {
    return QStringLiteral("SELECT PostCodeID, ProvinceName, Amphur, Tambol, PostCode FROM PostCode");
}

QStringList SearchColumns() {
    return {QStringLiteral("ProvinceName"), QStringLiteral("Amphur"), QStringLiteral("Tambol"),
            QStringLiteral("PostCode")};
}

QString OrderBy() {
    return QStringLiteral(
        "ORDER BY ProvinceName COLLATE THAI, Amphur COLLATE THAI, Tambol COLLATE THAI, PostCode");
}

QVector<QVariant> Row(const StoredRow& r) {
    // Built in place, a stored text going on as it is, shared: the whole directory is thousands of
    // rows, and each copy of a cell through a list of values costs a copy and a release more.
    QVector<QVariant> cells;
    cells.reserve(5);
    cells.emplace_back(r[0].toInt());
    // These four cells leave as QString whatever the database gave: a null becomes an empty
    // string, a numeric code its digits.
    for (int i = 1; i <= 4; ++i) {
        const QVariant& v = r[i];
        if (v.typeId() == QMetaType::QString)
            cells.append(v);
        else
            cells.emplace_back(v.isNull() ? QString() : v.toString());
    }
    return cells;
}

QVector<QVariant> Row(const QVector<QVariant>& r) {
    return Row(StoredRow(r));
}

QList<Entry> Between(Connection& conn, const QString& fromCode, const QString& toCode) {
    // Bounds given as 50300 and 10110 are swapped to 10110 and 50300. The comparison is of text,
    // so it follows number order for codes of equal length.
    QString lo = fromCode.trimmed(), hi = toCode.trimmed();
    if (!lo.isEmpty() && !hi.isEmpty() && lo > hi)
        std::swap(lo, hi);
    SqlCondition cond;
    QStringList parts;
    if (!lo.isEmpty()) {
        parts << QStringLiteral("PostCode >= ?");
        cond.params << lo;
    }
    if (!hi.isEmpty()) {
        parts << QStringLiteral("PostCode <= ?");
        cond.params << hi;
    }
    QString sql = Select();
    if (!parts.isEmpty())
        sql += QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    sql += QLatin1Char(' ') + OrderBy();
    QList<Entry> out;
    Recordset rs = conn.Query(sql, cond.params);
    for (const QVector<QVariant>& r : rs.Rows()) {
        const QVector<QVariant> row = Row(r);
        out.append(
            {row[0].toInt(), row[1].toString(), row[2].toString(), row[3].toString(), row[4].toString()});
    }
    return out;
}

} // namespace PostCodeDirectory
