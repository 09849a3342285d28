/*
 * Reads the current row of a fetched query by field name or by index. A name is first turned into
 * an index, and both forms end in the same indexed read, which checks position and index; the
 * typed readers convert that value and give NULL a plain default.
 */
#include "platform/db/Recordset.h"

#include "platform/db/DbError.h"

Recordset::Recordset(QStringList fields, QVector<QVector<QVariant>> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows)) {}

int Recordset::IndexOf(const QString& name) const {
    // When two columns have names that differ only in case, the first one is found.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::Value(int index) const {
    // The position is checked first, so an empty recordset (position 0, size 0) reports this error
    // whatever the index.
    if (m_pos < 0 || m_pos >= m_rows.size())
        throw DbError(3021,
                      QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    if (index < 0 || index >= m_fields.size())
        throw DbError(3265, QStringLiteral("Item cannot be found in the collection (field %1).").arg(index));
    return m_rows[m_pos][index];
}

QVariant Recordset::Value(const QString& field) const {
    const int i = IndexOf(field);
    if (i < 0)
        throw DbError(3265, QStringLiteral("Item cannot be found in the collection (field %1).").arg(field));
    return Value(i);
}

QString Recordset::Text(const QString& field) const {
    const QVariant v = Value(field);
    return v.isNull() ? QString() : v.toString();
}

qint64 Recordset::Int(const QString& field) const {
    const QVariant v = Value(field);
    return v.isNull() ? 0 : v.toLongLong();
}

double Recordset::Double(const QString& field) const {
    const QVariant v = Value(field);
    return v.isNull() ? 0.0 : v.toDouble();
}

bool Recordset::Bool(const QString& field) const {
    const QVariant v = Value(field);
    if (v.isNull())
        return false;
    // Text is judged by its words: " No " and "0" are false, "abc" is true. Other values go by
    // number, so -1 is true.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return !(s.isEmpty() || s == u"0" || s == u"false" || s == u"no");
    }
    return v.toDouble() != 0.0;
}
