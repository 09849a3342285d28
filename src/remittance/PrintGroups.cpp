/*
 * Picks one of three queries by print kind and turns its rows into key and name pairs. Kinds
 * outside the handled ranges return an empty list without touching the database.
 */
#include "remittance/PrintGroups.h"

#include "platform/db/Connection.h"
#include "remittance/RemittanceGrids.h"

QList<PrintGroup> LoadPrintGroups(Connection& conn, int printKind) {
    QString sql;
    QVariantList params;
    if (printKind == 0) {
        sql = QStringLiteral("SELECT ServiceDetailPK, ServiceDetailName FROM tbl_SV_ServiceDetail "
                             "WHERE ServiceDetailPK <> 0 ORDER BY ServiceDetailPK");
    } else if (printKind == 1) {
        sql = QStringLiteral("SELECT PostGroupPK, PostGroupName FROM tbl_SV_PostGroup "
                             "WHERE PostGroupPK <> 0 ORDER BY PostGroupPK");
    } else if (printKind >= 4 && printKind <= RemittanceKindCount) {
        sql = QStringLiteral("SELECT ServiceDetailPK, ServiceDetailName FROM tbl_SV_ServiceDetail "
                             "WHERE ServiceFK = ? AND ServiceDetailPK <> 0 ORDER BY ServiceDetailPK");
        // The range test above keeps the kind within the table, so the pointer is not null here.
        // Kind 6, for example, binds service 7.
        params << int(FindRemittanceKind(printKind)->serviceFK);
    } else {
        return {};
    }
    QList<PrintGroup> out;
    Recordset rs = conn.Query(sql, params);
    // Cells are read by position, so each query must select the key first and the name second.
    for (const QVector<QVariant>& r : rs.Rows())
        out.append({r[0].toInt(), r[1].isNull() ? QString() : r[1].toString()});
    return out;
}
