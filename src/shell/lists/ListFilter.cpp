/*
 * Builds the WHERE text of list queries from fragments with "?" marks, each carrying its values in
 * the same order. ListWhere joins the fragments and appends their values in step. Column names go
 * into the text unescaped, unlike typed text and days, which are bound.
 */
#include "shell/lists/ListFilter.h"

#include "platform/db/Connection.h"

#include <QLineEdit>

SqlCondition DateRangeFilter(const QDate& begin, const QDate& end, const QString& column) {
    SqlCondition c;
    c.sql = QStringLiteral(" %1 BETWEEN ? AND ? ").arg(column);
    // ISO day texts sort in date order, so BETWEEN can compare them as text.
    c.params << begin.toString(Qt::ISODate) << end.toString(Qt::ISODate);
    return c;
}

SqlCondition SearchFilter(const QString& typed, const QStringList& columns) {
    SqlCondition c;
    if (columns.isEmpty())
        return c;
    const QString pattern = LikeContains(typed.trimmed());
    QStringList parts;
    for (const QString& col : columns) {
        parts << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(col);
        c.params << pattern;
    }
    // AND binds tighter than OR: without the parentheses, the date range would limit only the last
    // column's match.
    c.sql = QStringLiteral(" (") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
    return c;
}

SqlCondition ListWhere(bool search, const SqlCondition& searchFilter, const SqlCondition& ownRestriction,
                       const SqlCondition& dateRange) {
    SqlCondition out;
    QStringList parts;
    auto add = [&](const SqlCondition& c) {
        if (c.IsEmpty())
            return;
        parts << c.sql.trimmed();
        out.params << c.params;
    };
    if (search)
        add(searchFilter);
    add(ownRestriction);
    add(dateRange);
    if (!parts.isEmpty())
        out.sql = QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND ")) + u' ';
    return out;
}

QString CountLabelText(int count) {
    return QStringLiteral("[จำนวน : %1 รายการ.]").arg(count < 0 ? 0 : count);
}

bool PrepareSearchBox(QLineEdit* box) {
    if (!box)
        return false;
    const QString cleaned = CleanSearchText(box->text());
    if (cleaned != box->text())
        box->setText(cleaned);
    // A box holding just "%'" ends up empty here, so SearchData leaves the list as it was.
    return !cleaned.trimmed().isEmpty();
}
