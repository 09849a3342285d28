#pragma once

// Once per start, after the log-in: brings a database made for an earlier version up to date.
// Every step first tests for its change, so on an up-to-date database nothing is written. Before
// the log-in the start-up checks that the file is a database this upgrade can bring up to date.

#include <QString>

class QWidget;

// Next key of the single key column that query returns in ascending order: last value + 1, or 1
// when the query has no rows. Keys are 16-bit; a key beyond that range throws DbError.
short SetupNewPK(const QString& query, const QString& keyColumn);
// True when table is "tbl_SM_System" and it has the column (names compare as the database does,
// without regard to case); false for any other table.
bool CheckExistField(const QString& table, const QString& column);
// Adds one of the four settings columns (PrintSize, TaxType, AutoPrintBill, ProvinceFK) to
// tbl_SM_System; any other pair, and any error of the statement, changes nothing.
void UpdateField(const QString& table, const QString& column);
// Sets the named settings column of every row of tbl_SM_System to its default.
void UpdateData(const QString& table, const QString& column);
// The four settings columns, in one transaction. True when it wrote anything.
bool UpgradeSettingsColumns();
// Makes sure the service kind "ค่าสินค้า/บริการอื่นๆ" exists. True when it added the row.
bool EnsureOtherServiceKind();
// Seed postal groups 11 and 12 with their bands and special row, each in one transaction.
// True when they seeded, false when the group was already there.
bool UpdateEMS();
bool UpdateECO();

// The whole sequence, in order; throws DbError on a database failure (the step that failed has
// been rolled back). Shows frmStatusUpdate (parent) when group 12 was seeded.
void UpgradeDatabase(QWidget* parent = nullptr);

// The start-up's check, right after the open and before the log-in reads a table: the database
// must be this program's, one that UpgradeDatabase can bring up to date (DatabaseSchema). When it
// lacks anything else, a message names the file and what it lacks, the main connection is closed
// and the program ends (EndProgram(1)); the result is false then.
bool CheckDatabaseSchema();

// The start-up's call: UpgradeDatabase; a database error is reported, the main connection is
// closed and the program ends (EndProgram).
void RunStartupUpgrade(QWidget* parent);
