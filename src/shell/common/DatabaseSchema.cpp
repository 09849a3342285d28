/*
 * Compares a database with the shipped schema and names what it lacks. The expected tables and
 * columns come from running the schema text in an in-memory database once; Missing then walks that
 * list and asks the caller's reader about each table, so it needs no connection to the file
 * itself.
 */
#include "shell/common/DatabaseSchema.h"

#include "platform/db/Connection.h"

#include <QList>
#include <QPair>

namespace DatabaseSchema {

namespace {

using TableColumns = QList<QPair<QString, QStringList>>;

// The shipped schema's tables and columns, read from an in-memory database built from its text,
// so the list can never drift from what the program ships.
const TableColumns& Shipped() {
    // Built on the first call and kept from then on. If building throws, the static stays unset
    // and the next call tries again.
    static const TableColumns tables = [] {
        Connection memory;
        memory.Open(QStringLiteral(":memory:"), Connection::OpenMode::Create);
        memory.Execute(QString::fromUtf8(ShippedSchemaSql()));
        TableColumns out;
        const Recordset tables =
            memory.Query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                        "LIKE 'sqlite_%' ORDER BY rowid"));
        for (const QVector<QVariant>& table : tables.Rows()) {
            QStringList columns;
            const Recordset found = memory.Query(ColumnsQuery(), {table.value(0)});
            for (const QVector<QVariant>& column : found.Rows())
                columns << column.value(0).toString();
            out.append({table.value(0).toString(), columns});
        }
        return out;
    }();
    return tables;
}

bool ContainsNoCase(const QStringList& list, const QString& name) {
    return list.contains(name, Qt::CaseInsensitive);
}

} // namespace

QStringList Missing(const ColumnsOf& columnsOf) {
    QStringList missing;
    QStringList columnsMissing;
    for (const auto& [table, columns] : Shipped()) {
        const QStringList present = columnsOf(table);
        // An absent table is reported once under its own name; its columns are not listed as well.
        if (present.isEmpty()) {
            missing << table;
            continue;
        }
        for (const QString& column : columns) {
            // The exemption holds only inside the settings table: a missing tbl_SM_System.TaxType
            // passes, while a missing column of that name elsewhere would be reported.
            const bool optional = table.compare(UpgradeTable(), Qt::CaseInsensitive) == 0 &&
                                  ContainsNoCase(UpgradeColumns(), column);
            if (!optional && !ContainsNoCase(present, column))
                columnsMissing << table + QLatin1Char('.') + column;
        }
    }
    return missing + columnsMissing;
}

QString MissingText(const QStringList& missing) {
    constexpr int Shown = 6;
    QString text = missing.mid(0, Shown).join(QStringLiteral(", "));
    // Eight missing names give the first six followed by (+2).
    if (missing.size() > Shown)
        text += QStringLiteral(" (+%1)").arg(missing.size() - Shown);
    return text;
}

QString ColumnsQuery() {
    return QStringLiteral("SELECT name FROM pragma_table_info(?)");
}

const QStringList& UpgradeColumns() {
    static const QStringList columns = {QStringLiteral("PrintSize"), QStringLiteral("TaxType"),
                                        QStringLiteral("AutoPrintBill"), QStringLiteral("ProvinceFK")};
    return columns;
}

QString UpgradeTable() {
    return QStringLiteral("tbl_SM_System");
}

} // namespace DatabaseSchema
