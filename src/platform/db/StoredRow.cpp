/*
 * Turns column values copied out of the engine into QVariants, numbers and strings on demand. Next
 * points the row at new cells and raises m_row; the first read of a column then goes through Read,
 * which notes the row number and leaves m_at pointing at the value, so a repeated read costs a
 * comparison. A row built from finished cells has no m_cells and answers from m_values. Number and
 * IsNull look at the copied cells directly and leave that cache untouched.
 */
#include "platform/db/StoredRow.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include <sqlite3.h>

namespace {

// The number at the start of a text, as the engine reads a text where it wants a number: leading
// blanks, a sign, digits with a point, an exponent; 0 when it starts with none.
double LeadingNumber(const char* p, size_t n) {
    auto digit = [&](size_t i) { return i < n && p[i] >= '0' && p[i] <= '9'; };
    size_t i = 0;
    while (i < n && (p[i] == ' ' || (p[i] >= '\t' && p[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < n && (p[i] == '+' || p[i] == '-'))
        negative = p[i++] == '-';
    // The number is parsed from after the sign, because from_chars refuses a plus; the sign is put
    // back at the end.
    const size_t start = i;
    size_t digits = 0;
    for (; digit(i); ++i)
        ++digits;
    if (i < n && p[i] == '.')
        for (++i; digit(i); ++i)
            ++digits;
    // A point needs a digit on one side at least: "5." and ".5" are numbers, "." alone is 0.
    if (digits == 0)
        return 0;
    if (i < n && (p[i] == 'e' || p[i] == 'E')) {
        // The exponent counts once a digit follows it. For "5e+" i stays before the "e" and the
        // result is 5.
        size_t j = i + 1;
        if (j < n && (p[j] == '+' || p[j] == '-'))
            ++j;
        if (digit(j)) {
            while (digit(j))
                ++j;
            i = j;
        }
    }
    double value = 0;
    if (std::from_chars(p + start, p + i, value, std::chars_format::general).ec ==
        std::errc::result_out_of_range) {
        // Too large is infinite, too small is 0, as for the engine: the digits before the point
        // (from the first that is not 0) and the exponent say which.
        size_t k = start;
        bool fraction = false;
        for (; k < i && (p[k] == '0' || p[k] == '.'); ++k)
            fraction = fraction || p[k] == '.';
        // For "1e400" scale is 1 and exponent 400, so the sum 401 gives infinity; for "0.001e-400"
        // scale is 0 and the sum -400 gives 0.
        long scale = 0;
        for (size_t m = k; !fraction && m < i && digit(m); ++m)
            ++scale;
        long exponent = 0;
        for (size_t m = start; m < i; ++m)
            if (p[m] == 'e' || p[m] == 'E') {
                const char* e = p + m + 1 + (p[m + 1] == '+');
                if (std::from_chars(e, p + i, exponent).ec == std::errc::result_out_of_range)
                    exponent = *e == '-' ? -(1L << 40) : 1L << 40; // beyond any count of digits
                break;
            }
        value = scale + exponent > 0 ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

} // namespace

QString StoredRow::TextFromUtf8(const char* text, qsizetype bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    // Qt drops a leading byte-order mark: such a text is left to it.
    if (bytes <= 0 || (bytes >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF))
        return QString::fromUtf8(text, bytes);
    // The first pass checks the bytes and counts the length: an accepted sequence of one, two or
    // three bytes makes one UTF-16 unit. The E0 and ED tests turn away overlong forms and
    // surrogate halves.
    qsizetype units = 0;
    for (qsizetype i = 0; i < bytes; ++units) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
        } else if (b >= 0xC2 && b <= 0xDF && i + 1 < bytes && (p[i + 1] & 0xC0) == 0x80) {
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF && i + 2 < bytes && (p[i + 1] & 0xC0) == 0x80 &&
                   (p[i + 2] & 0xC0) == 0x80 && !(b == 0xE0 && p[i + 1] < 0xA0) &&
                   !(b == 0xED && p[i + 1] >= 0xA0)) {
            i += 3;
        } else {
            return QString::fromUtf8(text, bytes);
        }
    }
    QString out(units, Qt::Uninitialized);
    auto* d = reinterpret_cast<char16_t*>(out.data());
    // No checks are needed here, since the first pass proved the sequences whole. The bytes E0 B8
    // 81 become the one unit 0x0E01.
    for (qsizetype i = 0; i < bytes;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            *d++ = b;
            ++i;
        } else if (b < 0xE0) {
            *d++ = char16_t(((b & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
        } else {
            *d++ = char16_t(((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
            i += 3;
        }
    }
    return out;
}

StoredRow::StoredRow(QVector<QVariant> cells) : m_size(cells.size()), m_values(cells.begin(), cells.end()) {}

// The arrays get their full size here and Read only assigns to their elements, so the pointers in
// m_at stay valid. A 0 in m_readIn matches no row, because m_row starts at 1.
StoredRow::StoredRow(qsizetype columns)
    : m_size(columns), m_values(size_t(m_size)), m_texts(size_t(m_size)), m_at(size_t(m_size), nullptr),
      m_readIn(size_t(m_size), 0) {}

const QVariant& StoredRow::Null() {
    static const QVariant null;
    return null;
}

void StoredRow::Read(qsizetype i) const {
    const size_t k = size_t(i);
    m_readIn[k] = m_row;
    const Copied& c = m_cells[k];
    switch (c.type) {
    case SQLITE_TEXT:
        break;
    case SQLITE_INTEGER:
        m_values[k] = QVariant(c.whole);
        m_at[k] = &m_values[k];
        return;
    case SQLITE_FLOAT:
        m_values[k] = QVariant(c.real);
        m_at[k] = &m_values[k];
        return;
    case SQLITE_BLOB:
        // The bytes are copied, so the value does not depend on the block they came from.
        m_values[k] = QVariant(QByteArray(m_bytes + c.at, c.bytes));
        m_at[k] = &m_values[k];
        return;
    default:
        m_values[k] = QVariant();
        m_at[k] = &m_values[k];
        return;
    }
    const char* text = m_bytes + c.at;
    const size_t bytes = size_t(c.bytes);
    TextColumn& col = m_texts[k];
    m_at[k] = &col.lastCell;
    // hasLast is needed because lastStored starts out empty: without it a first empty text would
    // count as a repeat and hand out the null lastCell.
    if (col.hasLast && col.lastStored.size() == bytes && std::memcmp(col.lastStored.data(), text, bytes) == 0)
        return;
    col.lastStored.assign(text, bytes);
    col.hasLast = true;
    col.lastCell = QVariant(TextFromUtf8(text, qsizetype(bytes)));
}

bool StoredRow::IsNull(qsizetype i) const {
    if (i < 0 || i >= m_size)
        return true;
    if (!m_cells)
        return m_values[size_t(i)].isNull();
    return m_cells[i].type == SQLITE_NULL;
}

// Works on the raw bytes and builds no string: a stored text "12.50 x" gives 12.5.
double StoredRow::Number(qsizetype i) const {
    if (i < 0 || i >= m_size)
        return 0;
    if (!m_cells)
        return m_values[size_t(i)].toDouble();
    const Copied& c = m_cells[i];
    switch (c.type) {
    case SQLITE_INTEGER:
        return double(c.whole);
    case SQLITE_FLOAT:
        return c.real;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return LeadingNumber(m_bytes + c.at, size_t(c.bytes));
    default:
        return 0;
    }
}

QVector<QVariant> StoredRow::ToVector() const {
    QVector<QVariant> out;
    out.reserve(m_size);
    for (qsizetype i = 0; i < m_size; ++i)
        out.append((*this)[i]);
    return out;
}
