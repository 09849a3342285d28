/*
 * Checks PDF files and pictures by running command-line tools and parsing what they print. Run
 * starts each tool and hands back its standard output, from which the readers pick page data,
 * text, words or barcode values. Barcodes in a PDF take two steps: the page is rendered to an
 * image, then the image is scanned. NormalizeThai stands apart and makes two strings comparable,
 * so apply it to both sides.
 */
#include "PdfReadBack.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>

namespace {
// Gives an empty string when the program cannot start or runs longer than 60 seconds. The exit
// code is not looked at, so callers see a failure only as empty or partial output.
QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels); // stderr carries D-Bus noise
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The Thai presentation forms that Qt's PDF text keeps for shaped marks, and their base letters.
constexpr char16_t kPuaBase[] = {
    0x0E10, 0x0E34, 0x0E35, 0x0E36, 0x0E37, 0x0E48, 0x0E49, 0x0E4A, 0x0E4B,
    0x0E4C, 0x0E48, 0x0E49, 0x0E4A, 0x0E4B, 0x0E4C, 0x0E0D, 0x0E31, 0x0E4D,
    0x0E47, 0x0E48, 0x0E49, 0x0E4A, 0x0E4B, 0x0E4C, 0x0E38, 0x0E39, 0x0E3A,
};
} // namespace

// A field whose line is not found keeps its default: 0 pages, or an invalid size. A line "Page
// size: 595.28 x 841.89 pts" gives a size of 595.28 by 841.89.
PdfInfo ReadPdfInfo(const QString& pdf) {
    PdfInfo info;
    const QString out = Run(QStringLiteral("pdfinfo"), {pdf});
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    if (size.hasMatch())
        info.pageSizePoints = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return info;
}

QString PdfText(const QString& pdf, int page) {
    QStringList args{QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    // The dash as output file sends the text to standard output, where Run reads it.
    args << pdf << QStringLiteral("-");
    return Run(QStringLiteral("pdftotext"), args);
}

QVector<PdfWord> PdfWords(const QString& pdf) {
    QVector<PdfWord> words;
    QXmlStreamReader xml(
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
    int page = 0;
    // Broken or empty XML also ends the loop, and the words read up to then are returned.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"page") {
            ++page;
        } else if (xml.name() == u"word") {
            const auto a = xml.attributes();
            const double left = a.value(QStringLiteral("xMin")).toDouble();
            const double top = a.value(QStringLiteral("yMin")).toDouble();
            const double right = a.value(QStringLiteral("xMax")).toDouble();
            const double bottom = a.value(QStringLiteral("yMax")).toDouble();
            // readElementText moves the reader on to the word's end tag, so the attributes are
            // fetched before it.
            words.append({page, QRectF(QPointF(left, top), QPointF(right, bottom)), xml.readElementText()});
        }
    }
    return words;
}

QImage RenderPdfPage(const QString& pdf, int page, int dpi) {
    QTemporaryDir dir;
    const QString prefix = QDir(dir.path()).filePath(QStringLiteral("page"));
    // With -singlefile the picture is named exactly prefix.png, without a page number.
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
         prefix});
    // The image is loaded into memory before the temporary folder is removed on return.
    return QImage(prefix + QStringLiteral(".png"));
}

QStringList DecodeBarcodes(const QImage& image, bool withSymbology) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("scan.png"));
    if (image.isNull() || !image.save(file))
        return {};
    const QString out = Run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), file});
    QStringList values;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Only the first colon splits off the symbology, so "QR-Code:a:b" gives "a:b". A value
        // with a line break in it comes out as several entries.
        const int colon = line.indexOf(QLatin1Char(':'));
        values << (colon >= 0 && !withSymbology ? line.mid(colon + 1) : line);
    }
    return values;
}

QStringList DecodeBarcodes(const QString& pdf, int page) {
    return DecodeBarcodes(RenderPdfPage(pdf, page, 300));
}

QString NormalizeThai(const QString& text) {
    QString t;
    t.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // The table has 27 entries, one for each code point of the range: U+F705 takes entry 5 and
        // U+F70A entry 10, and both become U+0E48.
        t.append(u >= 0xF700 && u <= 0xF71A ? QChar(kPuaBase[u - 0xF700]) : c);
    }
    // NFKC also splits U+0E33 into U+0E4D and U+0E32, which can put a new mark beside a tone mark;
    // the sort below therefore has to come after it.
    t = t.normalized(QString::NormalizationForm_KC);
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    // Sort each run of marks that follows a letter.
    for (int i = 0; i < t.size();) {
        int j = i;
        while (j < t.size() && t.at(j).category() == QChar::Mark_NonSpacing)
            ++j;
        // For example U+0E4D U+0E49 becomes U+0E49 U+0E4D, whichever order the source used.
        if (j - i > 1)
            std::sort(t.begin() + i, t.begin() + j);
        // Steps past the run, or past one character that is no mark, so the loop moves on each
        // time.
        i = j > i ? j : i + 1;
    }
    return t;
}
