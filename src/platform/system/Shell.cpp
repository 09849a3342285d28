#include "platform/system/Shell.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryFile>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace {
bool g_testMode = false;
bool g_openFails = false;
QStringList g_opened;
QList<QPair<QString, QString>> g_copied;

// Writes the copy under a temporary name in the target's folder, then renames it over the
// target, so a failed copy never leaves the old file half-replaced.
bool ReplaceByCopy(const QString& from, const QString& to) {
    QString tempName;
    {
        QTemporaryFile temp(QFileInfo(to).absolutePath() + QStringLiteral("/.copy-XXXXXX"));
        if (!temp.open())
            return false;
        tempName = temp.fileName();
        // QFile::copy refuses an existing target; the temporary file only reserved the name.
    }
    QFile::remove(tempName);
    if (!QFile::copy(from, tempName))
        return false;
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(tempName).toStdString(), QFile::encodeName(to).toStdString(),
                            ec);
    if (ec) {
        QFile::remove(tempName);
        return false;
    }
    return true;
}
// The desktop's opener starts in the background and reports a missing program only on its error
// stream, so the program registered for the file's type is asked for first. Where the desktop
// cannot be asked (no xdg-mime), the opener is left to try.
bool HasRegisteredProgram(const QString& path) {
    const QString mime = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mime});
    if (!query.waitForStarted(2000))
        return true;
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return true;
    }
    return !QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed().isEmpty();
}

} // namespace

bool Shell::OpenFile(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    const QString full = info.absoluteFilePath();
    if (g_testMode) {
        if (g_openFails)
            return false;
        g_opened << full;
        return true;
    }
    if (!HasRegisteredProgram(full) || !QDesktopServices::openUrl(QUrl::fromLocalFile(full)))
        return false;
    g_opened << full;
    return true;
}

bool Shell::CopyFile(const QString& from, const QString& to, bool overwrite) {
    const QFileInfo source(from);
    if (from.isEmpty() || to.isEmpty() || !source.isFile())
        return false;
    const QFileInfo target(to);
    bool ok = false;
    if (target.exists()) {
        if (!overwrite || target.isDir())
            return false;
        ok = ReplaceByCopy(from, to);
    } else {
        ok = QFile::copy(from, to);
    }
    if (ok)
        g_copied.append({from, to});
    return ok;
}

void Shell::SetTestMode(bool on) {
    g_testMode = on;
    g_openFails = false;
}

void Shell::SetOpenFails(bool fail) {
    g_openFails = fail;
}

bool Shell::TestMode() {
    return g_testMode;
}

QStringList Shell::OpenedFiles() {
    return g_opened;
}

void Shell::ClearOpened() {
    g_opened.clear();
}

QList<QPair<QString, QString>> Shell::CopiedFiles() {
    return g_copied;
}

void Shell::ClearCopied() {
    g_copied.clear();
}
