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
    // A stored text goes on as it is, shared.
    auto text = [&r](int i) -> QVariant {
        const QVariant& v = r[i];
        if (v.typeId() == QMetaType::QString)
            return v;
        return v.isNull() ? QString() : v.toString();
    };
    return {r[0].toInt(), text(1), text(2), text(3), text(4)};
}

QVector<QVariant> Row(const QVector<QVariant>& r) {
    return Row(StoredRow(r));
}

QList<Entry> Between(Connection& conn, const QString& fromCode, const QString& toCode) {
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
