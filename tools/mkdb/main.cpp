// mkdb: builds the shipped databases from the data folder.
//   mkdb --data DIR --out DIR [--only Velmora.mdb|PostCode.MDB]
// An existing database is never overwritten. The first user's password comes from
// VELMORA_ADMIN_PASSWORD (default "admin") and is stored only as its hash.

#include "mkdb/MakeDatabase.h"
#include "platform/db/DbError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

// Returns 0 when everything asked for was built, 1 when a build fails and 2 when the arguments
// don't fit the usage.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mkdb"));
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds Velmora.mdb and PostCode.MDB from the data folder."));
    parser.addHelpOption();
    const QCommandLineOption dataOpt(
        QStringLiteral("data"), QStringLiteral("Data folder (schema, seed rows)."), QStringLiteral("DIR"));
    const QCommandLineOption outOpt(
        QStringLiteral("out"), QStringLiteral("Folder that receives the databases."), QStringLiteral("DIR"));
    const QCommandLineOption onlyOpt(QStringLiteral("only"), QStringLiteral("Build only this database."),
                                     QStringLiteral("Velmora.mdb|PostCode.MDB"));
    parser.addOption(dataOpt);
    parser.addOption(outOpt);
    parser.addOption(onlyOpt);
    // Ends the process itself for --help or an unknown option, so the checks below see only
    // options declared above.
    parser.process(app);

    if (!parser.isSet(dataOpt) || !parser.isSet(outOpt) || !parser.positionalArguments().isEmpty()) {
        err << "usage: mkdb --data DIR --out DIR [--only Velmora.mdb|PostCode.MDB]\n";
        return 2;
    }
    // An absent --only gives an empty string, which below means both databases. The comparison is
    // case-sensitive, so postcode.mdb is refused.
    const QString only = parser.value(onlyOpt);
    if (!only.isEmpty() && only != MakeDb::MainFileName && only != MakeDb::PostCodeFileName) {
        err << "mkdb: --only takes " << MakeDb::MainFileName << " or " << MakeDb::PostCodeFileName << "\n";
        return 2;
    }

    try {
        const QString dataDir = MakeDb::ResolveDataDir(parser.value(dataOpt));
        const QDir out(parser.value(outOpt));
        // The output folder is not created here, and the check comes before either build so that a
        // mistyped path costs no work.
        if (!out.exists())
            throw MakeDb::BuildError(QStringLiteral("output folder '%1' does not exist").arg(out.path()));
        // The two builds are independent: if the second fails, the finished first file stays. A
        // plain rerun would then stop at that existing file, so the missing one has to be asked
        // for with --only PostCode.MDB.
        if (only.isEmpty() || only == MakeDb::MainFileName)
            MakeDb::BuildMainDatabase(out.filePath(MakeDb::MainFileName), dataDir,
                                      MakeDb::AdminPasswordFromEnvironment());
        if (only.isEmpty() || only == MakeDb::PostCodeFileName)
            MakeDb::BuildPostCodeDatabase(out.filePath(MakeDb::PostCodeFileName), dataDir);
    } catch (const MakeDb::BuildError& e) {
        // Covers unusable folders, bad data lines and existing targets; failures raised by the
        // database layer arrive as DbError and are printed with their number.
        err << "mkdb: " << e.Message << "\n";
        return 1;
    } catch (const DbError& e) {
        err << "mkdb: database error " << e.Number << ": " << e.Description << "\n";
        return 1;
    }
    return 0;
}
