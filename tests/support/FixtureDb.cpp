/*
 * Builds the database files a test runs on and, in PrepareTestProgramFolder, ties them together
 * with an ini file naming the main database. Each builder creates the folder first, so the ini
 * file can be opened there afterwards.
 */
#include "FixtureDb.h"

#include "mkdb/MakeDatabase.h"
#include "platform/system/ProgramFolder.h"

#include <QDir>
#include <QFile>

QString FixtureDataDir() {
    return MakeDb::ResolveDataDir(MakeDb::DefaultDataDir());
}

QString CreateFixtureDatabase(const QString& folder, const QString& adminPassword) {
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(MakeDb::MainFileName);
    MakeDb::BuildMainDatabase(path, FixtureDataDir(), adminPassword);
    return path;
}

QString CreatePostCodeFixture(const QString& folder, int maxRows) {
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(MakeDb::PostCodeFileName);
    MakeDb::BuildPostCodeDatabase(path, FixtureDataDir(), maxRows);
    return path;
}

void PrepareTestProgramFolder(const QString& folder) {
    const QString main = CreateFixtureDatabase(folder);
    CreatePostCodeFixture(folder);
    QFile ini(QDir(folder).filePath(QStringLiteral("Velmora.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw MakeDb::BuildError(QStringLiteral("cannot write %1").arg(ini.fileName()));
    // The file is opened without text translation, so the written \r\n line ends stay as they are
    // on each platform.
    ini.write(QStringLiteral("[Default]\r\nData=%1\r\n").arg(QDir::toNativeSeparators(main)).toUtf8());
    ini.close();
    // Comes last, so an exception above leaves the program folder setting untouched.
    SetProgramFolder(folder);
}
