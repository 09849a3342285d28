#include "shell/common/INIwrite.h"
#include "shell/common/IniFile.h"

#include "platform/db/DbError.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

[[noreturn]] void AccessError(const QString& file) {
    throw DbError(75, QStringLiteral("Path/File access error: '%1'").arg(file));
}

bool IsControl(QChar c) {
    return c.unicode() <= 13;
}

} // namespace

QString IniLower(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = c.toLower();
    return out;
}

QString IniPrepareAndRead(const QString& file) {
    QFile f(file);
    if (!f.exists()) {
        if (!f.open(QIODevice::WriteOnly))
            AccessError(file);
        f.close();
    }
    // A settings file left read-only must still take the next write.
    f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    if (!f.open(QIODevice::ReadOnly))
        AccessError(file);
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        AccessError(file);
    f.close();
    // A file saved by a Linux editor ends its lines with a bare line feed; read such a line end
    // as the carriage return and line feed the rest of the routines expect, so a hand-edited
    // path is found instead of being replaced by the default.
    QString text = QString::fromUtf8(bytes);
    static const QRegularExpression bareLineFeed(QStringLiteral("(?<!\\r)\\n"));
    text.replace(bareLineFeed, QStringLiteral("\r\n"));
    return text;
}

void WriteIniValue(const QString& file, const QString& section, const QString& key, const QString& value) {
    static const QString crlf = QStringLiteral("\r\n");

    const QString work = crlf + IniPrepareAndRead(file);
    const QString lower = IniLower(work);

    // A header counts only as a whole line followed by a line break.
    const QString header = QStringLiteral("\r\n[") + IniLower(section) + QStringLiteral("]\r");
    const qsizetype headerPos = lower.indexOf(header);

    QString result;
    if (headerPos < 0) {
        result = work + crlf + crlf + QLatin1Char('[') + section + QLatin1Char(']') + crlf + key +
                 QLatin1Char('=') + value;
    } else {
        const qsizetype afterHeaderCr = headerPos + header.size();
        qsizetype firstLine = afterHeaderCr;
        if (firstLine < work.size() && work.at(firstLine) == QLatin1Char('\n'))
            ++firstLine;
        qsizetype sectionEnd = lower.indexOf(QLatin1Char('['), afterHeaderCr);
        if (sectionEnd < 0)
            sectionEnd = work.size();
        const qsizetype keyLf =
            lower.indexOf(QLatin1Char('\n') + IniLower(key) + QLatin1Char('='), headerPos);
        if (keyLf >= 0 && keyLf + 1 < sectionEnd) {
            const qsizetype lineEnd = work.indexOf(QLatin1Char('\r'), keyLf + 1);
            result = work.left(keyLf + 1) + key + QLatin1Char('=') + value +
                     (lineEnd < 0 ? QString() : work.mid(lineEnd));
        } else {
            result = work.left(firstLine) + key + QLatin1Char('=') + value + crlf + work.mid(firstLine);
        }
    }

    // Tidy: at most one blank line anywhere, no control characters at either end.
    result.remove(0, 1);
    static const QString three = QStringLiteral("\r\n\r\n\r\n");
    static const QString two = QStringLiteral("\r\n\r\n");
    while (result.contains(three))
        result.replace(three, two);
    qsizetype end = result.size();
    while (end > 0 && IsControl(result.at(end - 1)))
        --end;
    result.truncate(end);
    qsizetype begin = 0;
    while (begin < result.size() && IsControl(result.at(begin)))
        ++begin;
    result.remove(0, begin);

    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        AccessError(file);
    const QByteArray bytes = (result + crlf).toUtf8();
    if (f.write(bytes) != bytes.size())
        AccessError(file);
    f.close();
}
