#pragma once

#include <QVariant>
#include <QVector>

#include <string>
#include <vector>

// One row of a query as Connection::ForEachRow and ReadCells hand it on. A column becomes its
// QVariant the first time it is read (NULL as a null value, a whole number as qint64, a real as
// double, a text as QString), so the columns a list selects and never shows cost the list nothing
// beyond the copy of their bytes out of the engine. A text equal to the one the column held in the
// row before (the day of a day's rows, the receipt and customer of a transaction's lines) is
// handed on as that same string, shared, not decoded and stored once more. (Remembering every
// distinct text of a column was tried: the look-ups cost more than the strings they saved.)
//
// The row is only valid inside the callback it was handed to; it can be neither copied nor kept.
class StoredRow {
public:
    // One column's value as it was copied out of the engine: its type (as the
    // engine numbers them: 1 whole number, 2 real, 3 text, 4 bytes, 5 NULL), and the number, or
    // where its bytes lie in the block's texts.
    struct Copied {
        int type;
        int bytes;
        union {
            qint64 whole;
            double real;
            size_t at;
        };
    };

    // A row already read, every column at hand (a Recordset's row, a test's row).
    explicit StoredRow(QVector<QVariant> cells);
    StoredRow(const StoredRow&) = delete;
    StoredRow& operator=(const StoredRow&) = delete;

    qsizetype size() const { return m_size; }
    // Column i, from 0; a null value when there is no such column.
    const QVariant& operator[](qsizetype i) const {
        if (i < 0 || i >= m_size)
            return Null();
        if (!m_cells)
            return m_values[size_t(i)];
        if (m_readIn[size_t(i)] != m_row)
            Read(i);
        return *m_at[size_t(i)];
    }
    const QVariant& at(qsizetype i) const { return (*this)[i]; }
    const QVariant& value(qsizetype i) const { return (*this)[i]; }
    // Whether column i is NULL (or missing), and its value as a number (0 for NULL), without
    // making a QVariant of it.
    bool IsNull(qsizetype i) const;
    double Number(qsizetype i) const;
    // Every column, read now.
    QVector<QVariant> ToVector() const;

    // A stored text as a string: the texts are UTF-8, nearly all of it ASCII and Thai (three bytes
    // a letter), and a month's list decodes tens of thousands of them. This turns such texts into
    // UTF-16 in two short passes; anything else (a four-byte character, a broken or overlong
    // sequence) goes to Qt's own decoder, which also stands in for what is not valid. The
    // connection decodes the texts of a read recordset with it too.
    static QString TextFromUtf8(const char* text, qsizetype bytes);

private:
    friend class Connection;
    explicit StoredRow(qsizetype columns);
    // The next row: its columns, and the texts they point into.
    void Next(const Copied* cells, const char* texts) {
        m_cells = cells;
        m_bytes = texts;
        ++m_row;
    }
    void Read(qsizetype i) const;
    static const QVariant& Null();

    // A text column's text of the row before it was last read in, and its cell.
    struct TextColumn {
        std::string lastStored;
        QVariant lastCell;
        bool hasLast = false;
    };

    const Copied* m_cells = nullptr;
    const char* m_bytes = nullptr;
    qsizetype m_size = 0;
    quint64 m_row = 1;
    mutable std::vector<QVariant> m_values; // a column's value when it is not a text
    mutable std::vector<TextColumn> m_texts;
    mutable std::vector<const QVariant*> m_at; // where the column's value of this row is
    mutable std::vector<quint64> m_readIn;     // the row each column was read in; 0 for none yet
};
