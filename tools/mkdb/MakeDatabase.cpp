/*
 * Turns a data folder of SQL scripts and tab-separated tables into two SQLite files. Both builders
 * read and parse their input first, then hand BuildFile a lambda that runs the schema and inserts
 * the rows on an open connection. BuildFile owns the file handling and the transaction, so the
 * lambdas only issue statements, and an exception from one undoes the whole build. Bad input is
 * reported as BuildError, with the path in the message where a file is at fault. LoadProvinces
 * serves both builders, which keeps province keys and names the same in the two databases.
 */
#include "mkdb/MakeDatabase.h"

#include "platform/db/Connection.h"
#include "shell/common/PasswordHash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace MakeDb {
namespace {

// The file is opened without text translation, so carriage returns survive and callers have to
// deal with them.
QString ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw BuildError(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    return QString::fromUtf8(f.readAll());
}

// Rows of a tab-separated file whose first line names the columns; the header must be exactly
// the columns expected, so a reordered file cannot load values into the wrong columns.
QList<QStringList> ReadTsv(const QString& path, const QStringList& columns) {
    const QStringList lines = ReadText(path).split(u'\n');
    // Splitting empty text still gives one empty line, so an empty file is refused by the column
    // comparison. trimmed() also drops a carriage return that would otherwise stick to the last
    // column name.
    if (lines.isEmpty() || lines.first().trimmed().split(u'\t') != columns)
        throw BuildError(QStringLiteral("%1: header must be %2").arg(path, columns.join(u' ')));
    QList<QStringList> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        // Only the carriage return goes. Trimming the whole line would also eat trailing tabs and
        // lose empty last cells.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        QStringList cells = line.split(u'\t');
        if (cells.size() != columns.size())
            throw BuildError(
                QStringLiteral("%1 line %2: expected %3 fields").arg(path).arg(i + 1).arg(columns.size()));
        rows << cells;
    }
    return rows;
}

// Rejects empty text, non-numbers, values too large for int and negatives. Zero passes, so callers
// that can't accept it must check for themselves.
int ToKey(const QString& text, const QString& where) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 0)
        throw BuildError(QStringLiteral("%1: bad key '%2'").arg(where, text));
    return v;
}

void RefuseExisting(const QString& filePath) {
    if (QFileInfo::exists(filePath))
        throw BuildError(QStringLiteral("%1 already exists; it is never overwritten").arg(filePath));
}

// Builds into "<target>.part" and renames it into place: a failed build leaves no half-made
// database under the real name, and the rename itself refuses an existing target.
template <typename Fill> void BuildFile(const QString& filePath, Fill fill) {
    // This early check saves the work of a build that could not be put in place; the rename below
    // covers a target that appears in the meantime.
    RefuseExisting(filePath);
    const QString part = filePath + QStringLiteral(".part");
    // Clears what an interrupted run may have left, so Create starts without old content.
    QFile::remove(part);
    try {
        Connection conn;
        conn.Open(part, Connection::OpenMode::Create);
        {
            // The inner scope ends the transaction object before the connection is closed.
            Transaction tx(conn);
            fill(conn);
            tx.Commit();
        }
        conn.Close();
    } catch (...) {
        // conn is local to the try block, so it is already destroyed when the partial file is
        // removed.
        QFile::remove(part);
        throw;
    }
    if (!QFile::rename(part, filePath)) {
        QFile::remove(part);
        throw BuildError(QStringLiteral("cannot create %1 (it may already exist)").arg(filePath));
    }
}

QHash<int, QString> LoadProvinces(const QString& dataDir) {
    const QString path = dataDir + QStringLiteral("/provinces.tsv");
    QHash<int, QString> names;
    for (const QStringList& row :
         ReadTsv(path, {QStringLiteral("ProvincePK"), QStringLiteral("ProvinceName")})) {
        const int key = ToKey(row[0], path);
        if (key == 0 || names.contains(key))
            throw BuildError(
                QStringLiteral("%1: province key %2 is the placeholder or repeated").arg(path).arg(key));
        names.insert(key, row[1].trimmed());
    }
    return names;
}

} // namespace

QString DefaultDataDir() {
    const QString fromEnv = qEnvironmentVariable("VELMORA_SOURCE_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv + QStringLiteral("/data");
    return QStringLiteral(VELMORA_SOURCE_DIR_DEFAULT "/data");
}

// The folder as given wins over the one in the source tree; an absolute path has no second
// candidate. Only schema.sql is probed, so other missing files surface later in ReadText.
QString ResolveDataDir(const QString& dir) {
    QStringList candidates{dir};
    if (QDir::isRelativePath(dir))
        candidates << QStringLiteral(VELMORA_SOURCE_DIR_DEFAULT "/") + dir;
    for (const QString& c : candidates) {
        if (QFileInfo::exists(c + QStringLiteral("/schema.sql")))
            return QDir(c).absolutePath();
    }
    throw BuildError(QStringLiteral("no schema.sql in data folder '%1'").arg(dir));
}

QString AdminPasswordFromEnvironment() {
    const QString pw = qEnvironmentVariable("VELMORA_ADMIN_PASSWORD");
    return pw.isEmpty() ? QStringLiteral("admin") : pw;
}

void BuildMainDatabase(const QString& filePath, const QString& dataDir, const QString& adminPassword) {
    // A password of blanks alone is refused, but an accepted one is hashed untrimmed, so
    // surrounding spaces count.
    if (adminPassword.trimmed().isEmpty())
        throw BuildError(QStringLiteral("the first user's password must not be empty"));
    const QString schema = ReadText(dataDir + QStringLiteral("/schema.sql"));
    const QString seed = ReadText(dataDir + QStringLiteral("/seed.sql"));
    const QHash<int, QString> provinces = LoadProvinces(dataDir);
    // Hash before the file exists: the clear password goes no further than this call.
    const QString hash = EncodePassword(adminPassword);

    BuildFile(filePath, [&](Connection& conn) {
        conn.Execute(schema);
        conn.Execute(seed);
        // QHash has no stable iteration order; sorting the keys makes the insert order the same in
        // every build.
        QList<int> keys = provinces.keys();
        std::sort(keys.begin(), keys.end());
        for (int key : keys)
            conn.Execute(
                QStringLiteral("INSERT INTO tbl_SM_Province (ProvincePK, ProvinceName) VALUES (?, ?)"),
                {key, provinces.value(key)});
        conn.Execute(
            QStringLiteral("INSERT INTO tbl_SM_User (PK, UserID, Password, CompleteName, EmployeeFK, Admin) "
                           "VALUES (1, 'admin', ?, ?, 0, 1)"),
            {hash, QStringLiteral("ผู้ดูแลระบบ")});
    });
}

void BuildPostCodeDatabase(const QString& filePath, const QString& dataDir, int maxRows) {
    const QString schema = ReadText(dataDir + QStringLiteral("/postcode_schema.sql"));
    const QHash<int, QString> provinces = LoadProvinces(dataDir);
    const QString path = dataDir + QStringLiteral("/postcodes.tsv");
    const QList<QStringList> rows =
        ReadTsv(path, {QStringLiteral("PostCodeID"), QStringLiteral("ProvinceFK"), QStringLiteral("Amphur"),
                       QStringLiteral("Tambol"), QStringLiteral("PostCode")});

    BuildFile(filePath, [&](Connection& conn) {
        conn.Execute(schema);
        int count = 0;
        for (const QStringList& row : rows) {
            // A limit of 0 loads nothing. With 2, rows are inserted at counts 0 and 1 and the loop
            // stops at 2; later rows had their field count checked by ReadTsv, but not their keys.
            if (maxRows >= 0 && count >= maxRows)
                break;
            // Key 0 gets through ToKey but is refused by the lookup, since LoadProvinces never
            // stores it.
            const int province = ToKey(row[1], path);
            if (!provinces.contains(province))
                throw BuildError(QStringLiteral("%1: unknown province key %2").arg(path).arg(province));
            // The province name is copied into each row from provinces.tsv, so this database needs
            // no province table for it. The post code is bound as text, not converted like the
            // keys.
            conn.Execute(
                QStringLiteral("INSERT INTO PostCode (PostCodeID, ProvinceFK, ProvinceName, Amphur, Tambol, "
                               "PostCode) VALUES (?, ?, ?, ?, ?, ?)"),
                {ToKey(row[0], path), province, provinces.value(province), row[2], row[3], row[4]});
            ++count;
        }
    });
}

} // namespace MakeDb
