/*
 * Looks up Thai month names, wraps the platform's open and copy calls with checks and messages,
 * and keeps track of the viewer's temporary files. Creating or registering such a file reads the
 * whole name list, adds to it and writes it back. The clean-up goes through the same list and
 * keeps only the names whose files it could not delete.
 */
#include "shell/common/gHelpers.h"

#include "platform/system/ProgramFolder.h"
#include "platform/system/Shell.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

// The list of temporary files this program made, one file name a line, kept beside the
// program so files left by a run that crashed are still cleaned at the next exit.
QString TempListPath() {
    return ProgramFile(QStringLiteral("Velmora-tmp.lst"));
}

QStringList ReadTempList() {
    QFile f(TempListPath());
    // A list that cannot be opened, as before the first temporary file, counts as empty.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // Trimming also removes a carriage return, and the empty piece after the last newline is
        // skipped.
        const QString name = QString::fromUtf8(line).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

bool WriteTempList(const QStringList& names) {
    // No names means no list file, so one that is already absent counts as success.
    if (names.isEmpty())
        return !QFile::exists(TempListPath()) || QFile::remove(TempListPath());
    // QSaveFile replaces the old list only in commit, so a failed write leaves the previous names
    // intact.
    QSaveFile f(TempListPath());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(names.join(QLatin1Char('\n')).toUtf8() + '\n');
    return f.commit();
}

// Only a plain name of a *.tmp file in the program folder is ever deleted, whatever the list says.
bool IsOurTempName(const QString& name) {
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String("..") && name.endsWith(QLatin1String(".tmp"), Qt::CaseInsensitive);
}

} // namespace

QString ThaiMonthName(const QString& ddmmyyyy) {
    static const char16_t* const names[] = {u"มกราคม",  u"กุมภาพันธ์", u"มีนาคม",    u"เมษายน",
                                            u"พฤษภาคม", u"มิถุนายน",  u"กรกฎาคม",  u"สิงหาคม",
                                            u"กันยายน",  u"ตุลาคม",   u"พฤศจิกายน", u"ธันวาคม"};
    static const char* const codes[] = {"01", "02", "03", "04", "05", "06",
                                        "07", "08", "09", "10", "11", "12"};
    // Positions count from 0: "25/12/2569" gives "12", the last name. "1/2/2569" gives "/2", which
    // matches no code and ends in empty text.
    const QString mm = ddmmyyyy.mid(3, 2);
    for (int i = 0; i < 12; ++i)
        if (mm == QLatin1String(codes[i]))
            return QString::fromUtf16(names[i]);
    return QString();
}

bool OpenFileShell(const QString& path) {
    if (Shell::OpenFile(path))
        return true;
    MessageBox::Warning(QStringLiteral("ไม่สามารถเปิดไฟล์ได้ : ") + path + QLatin1Char('\n') +
                        QStringLiteral("กรุณาตรวจสอบว่าในเครื่องมีโปรแกรมสำหรับเปิดไฟล์ชนิดนี้."));
    return false;
}

int CopyFileShell(const QString& from, const QString& to) {
    constexpr int kFileNotFound = 2, kPathNotFound = 3, kAccessDenied = 5;
    if (from.isEmpty() || !QFileInfo(from).isFile())
        return kFileNotFound;
    // A destination without a folder is checked against the current directory.
    if (to.isEmpty() || !QFileInfo(QFileInfo(to).absolutePath()).isDir())
        return kPathNotFound;
    // Once both paths have passed, a failed copy is reported as 5 whatever its cause.
    return Shell::CopyFile(from, to, true) ? 0 : kAccessDenied;
}

QString NewViewerTempFile() {
    QTemporaryFile tmp(ProgramFile(QStringLiteral("Velmora-XXXXXX.tmp")));
    // Otherwise the destructor of tmp would delete the file on return.
    tmp.setAutoRemove(false);
    if (!tmp.open())
        return QString();
    const QString path = tmp.fileName();
    tmp.close();
    QStringList names = ReadTempList();
    names << QFileInfo(path).fileName();
    if (!WriteTempList(names)) {
        // An unrecorded file would never be found by the clean-up, so it is removed at once.
        QFile::remove(path);
        return QString();
    }
    return path;
}

bool RegisterViewerTempFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.absoluteDir() != QDir(ProgramFolder()) || !IsOurTempName(info.fileName()))
        return false;
    QStringList names = ReadTempList();
    // Registering a file twice keeps a single entry.
    if (!names.contains(info.fileName()))
        names << info.fileName();
    return WriteTempList(names);
}

void DeleteViewerTempFiles() {
    QStringList left;
    const QDir folder(ProgramFolder());
    for (const QString& name : ReadTempList()) {
        // A refused name is dropped from the list and its file is left alone.
        if (!IsOurTempName(name))
            continue;
        const QString path = folder.filePath(name);
        // A file that is already gone also drops out of the list.
        if (QFileInfo::exists(path) && !QFile::remove(path))
            left << name; // still in use; tried again at the next exit
    }
    WriteTempList(left);
}
