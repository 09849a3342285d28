#pragma once

// Reading back what the report engine wrote: PDF text and geometry through poppler-utils,
// barcodes through zbar-tools.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

struct PdfInfo {
    int pages = 0;
    QSizeF pageSizePoints; // of the first page
};
PdfInfo ReadPdfInfo(const QString& pdf);
// pdftotext -raw of one page (from 1) or the whole file (page 0).
QString PdfText(const QString& pdf, int page = 0);

struct PdfWord {
    int page;   // from 1
    QRectF box; // points from the page's top-left corner
    QString text;
};
// pdftotext -bbox: every word with its box.
QVector<PdfWord> PdfWords(const QString& pdf);

// One page (from 1) rendered by pdftoppm; a null image when it could not be.
QImage RenderPdfPage(const QString& pdf, int page, int dpi);
// The values zbarimg reads in a picture ("CODE-128:EX1" → "EX1", or all of it withSymbology).
QStringList DecodeBarcodes(const QImage& image, bool withSymbology = false);
// The values zbarimg reads on the page rendered by pdftoppm at 300 dpi.
QStringList DecodeBarcodes(const QString& pdf, int page = 1);

// Thai text as compared between our strings and PDF text: the shaped-mark code points
// U+F700..U+F71A back to their base characters, NFKC, no whitespace, and the marks after each
// letter in code-point order (PDF text keeps them in glyph order).
QString NormalizeThai(const QString& text);
