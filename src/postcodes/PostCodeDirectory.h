#pragma once

// The post-code directory's one query, shared by the list window, the search pop-up and the
// printed list: every sub-district of PostCode.MDB in province, district, sub-district order.

#include "platform/db/StoredRow.h"
#include "shell/lists/ListFilter.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Connection;

namespace PostCodeDirectory {

// SELECT PostCodeID, ProvinceName, Amphur, Tambol, PostCode FROM PostCode
QString Select();
// The four columns a typed search looks in.
QStringList SearchColumns();
// Province, district and sub-district in Thai order, then the post code.
QString OrderBy();

// One directory row as the grids show it: key, province, district, sub-district, post code.
QVector<QVariant> Row(const StoredRow& queryRow);
QVector<QVariant> Row(const QVector<QVariant>& queryRow);

// The rows whose post code lies between the two codes (either order; an empty end: no limit),
// in the directory's order.
struct Entry {
    int postCodeID = 0;
    QString province, amphur, tambol, postCode;
};
QList<Entry> Between(Connection& conn, const QString& fromCode, const QString& toCode);

} // namespace PostCodeDirectory
