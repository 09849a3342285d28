#pragma once

// Fixture databases for tests, built by the same code as the mkdb tool, so a test works on
// exactly what a shop receives.

#include <QString>

// Builds Velmora.mdb in folder from the schema and the shipped rows (the first user "admin" with
// the given password); returns its path. Fails the build (throws) when the file already exists.
QString CreateFixtureDatabase(const QString& folder, const QString& adminPassword = QStringLiteral("admin"));
// Builds PostCode.MDB in folder; returns its path. maxRows < 0 loads the whole directory (about
// 7,500 rows); a small number keeps a test quick.
QString CreatePostCodeFixture(const QString& folder, int maxRows = -1);
// A complete program folder: both databases, Velmora.ini ([Default] Data=<folder>/Velmora.mdb),
// and ProgramFolder() pointed at it.
void PrepareTestProgramFolder(const QString& folder);
// The source tree's data folder the fixtures are built from.
QString FixtureDataDir();
