#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// A forward recordset: the rows of one query, read in order with fields by name.
// Rows are fetched when the query runs, so RecordCount is known at once.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList fields, QVector<QVector<QVariant>> rows);

    bool Eof() const { return m_pos >= m_rows.size(); }
    bool BOF() const { return m_pos < 0; }
    void MoveNext() { ++m_pos; }
    void MoveFirst() { m_pos = 0; }
    void Move(int pos) { m_pos = pos; }
    int Position() const { return m_pos; }
    int RecordCount() const { return int(m_rows.size()); }

    int FieldCount() const { return int(m_fields.size()); }
    QString FieldName(int i) const { return m_fields.value(i); }
    const QStringList& FieldNames() const { return m_fields; }
    bool HasField(const QString& name) const { return IndexOf(name) >= 0; }

    // Field access on the current row; an unknown field name throws DbError.
    QVariant Value(const QString& field) const;
    QVariant Value(int index) const;
    bool IsNull(const QString& field) const { return Value(field).isNull(); }
    QString Text(const QString& field) const;  // NULL reads as empty text
    qint64 Int(const QString& field) const;    // NULL reads as 0
    double Double(const QString& field) const; // NULL reads as 0
    bool Bool(const QString& field) const;     // non-zero is true, NULL is false

    const QVector<QVector<QVariant>>& Rows() const { return m_rows; }

private:
    int IndexOf(const QString& name) const;
    QStringList m_fields;
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
};
