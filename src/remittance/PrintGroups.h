#pragma once

// The print groups of the remittance list's slip: the postal groups of the postal slip, the
// providers or banks of a bill or bank slip. Each entry carries its row's key, so two providers
// of one name stay two choices.

#include <QList>
#include <QString>

class Connection;

struct PrintGroup {
    int key = 0;
    QString name;
};

// The entries that follow "รายการทั้งหมด" for a print kind: kind 0 every provider and bank,
// kind 1 the postal groups, kinds 2 and 3 none, kinds 4 to 10 the providers (banks for 6) of the
// kind's service; each in key order, placeholder rows of key 0 left out. Throws DbError.
QList<PrintGroup> LoadPrintGroups(Connection& conn, int printKind);
