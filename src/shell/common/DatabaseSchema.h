#pragma once

// What makes a file this program's main database: every table of the shipped schema
// (data/schema.sql, built into the program) with every one of its columns, save the columns that
// the start-up upgrade adds to a database of an earlier version itself (UpgradeColumns). Tables
// and columns beyond these are allowed. It is the one definition: the open at start-up refuses a
// file that lacks any of it, and a restore accepts exactly what the start-up accepts.
//
// Use: hand Missing a reader of the file at hand, which returns the column names of a table
// (empty when the file has no such table), e.g. from ColumnsQuery on any connection to it.

#include <QString>
#include <QStringList>
#include <functional>

namespace DatabaseSchema {

// The column names of the named table in the file at hand, empty when there is no such table.
// It may throw; Missing lets the exception through.
using ColumnsOf = std::function<QStringList(const QString& table)>;

// What the file lacks, in the order of the schema: first "tbl_X" for each whole table, then
// "tbl_X.Column" for each column of a table it has. Names compare without regard to case, as the
// engine's do. Empty when the file is this program's database.
QStringList Missing(const ColumnsOf& columnsOf);

// The same list in one line for a message: the first few names, then how many more.
QString MissingText(const QStringList& missing);

// One statement with one parameter, the table name, whose rows' first column are the table's
// column names.
QString ColumnsQuery();

// The settings columns of tbl_SM_System that a database of an earlier version may lack, in the
// order the start-up upgrade adds them; each is a small whole number whose default is 0.
const QStringList& UpgradeColumns();
// The settings table that UpgradeColumns belong to.
QString UpgradeTable();

// The text of data/schema.sql as the program was built with it.
const char* ShippedSchemaSql();

} // namespace DatabaseSchema
