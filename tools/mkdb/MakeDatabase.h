#pragma once

// Builds the two shipped SQLite databases from the files in data/: Velmora.mdb (schema.sql,
// seed.sql, provinces.tsv and the first user) and PostCode.MDB (postcode_schema.sql and
// postcodes.tsv). The mkdb tool and the test fixtures use the same code, so a fixture is the
// shipped database.

#include <QString>

#include <stdexcept>

namespace MakeDb {

inline const QString MainFileName = QStringLiteral("Velmora.mdb");
inline const QString PostCodeFileName = QStringLiteral("PostCode.MDB");

// A build that cannot go on (missing data file, target already there, bad data line).
class BuildError : public std::runtime_error {
public:
    explicit BuildError(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// The data folder of the source tree: $VELMORA_SOURCE_DIR/data when set, else the one this
// library was built from.
QString DefaultDataDir();
// A data folder as given on the command line: as is when it exists (relative to the current
// folder), else relative to the source tree. Throws BuildError when neither holds schema.sql.
QString ResolveDataDir(const QString& dir);
// The first user's password: $VELMORA_ADMIN_PASSWORD, "admin" when unset or empty.
QString AdminPasswordFromEnvironment();

// Each builder refuses to touch an existing file (BuildError), writes the whole database in one
// transaction into a temporary file beside the target and moves it into place only when complete.
// Database failures throw DbError.
void BuildMainDatabase(const QString& filePath, const QString& dataDir, const QString& adminPassword);
// maxRows < 0 loads every post-code row; otherwise only the first maxRows (small test fixtures).
void BuildPostCodeDatabase(const QString& filePath, const QString& dataDir, int maxRows = -1);

} // namespace MakeDb
