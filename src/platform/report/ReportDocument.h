#pragma once

#include "platform/report/ReportControl.h"
#include "platform/report/ReportPageSetup.h"

#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <memory>

class QPainter;
class QTextLayout;
class ReportBarcode;

// What one run of a layout produced: its pages, each a list of things to draw in twips from the
// paper's top-left corner. Texts are shaped once, when the run places them; painting the same
// document on the screen, a printer or into PDF draws those shapes unchanged.
struct ReportTextItem {
    QString name; // the control's name
    QString text; // a block continued over pages: the lines of it on this page
    QRectF box;   // the control's box on the paper (a box that grew: its grown height)
    QRectF clip;  // what may be painted (null: nothing clipped)
    QFont font;
    Qt::Alignment align;
    bool multiLine = false;
    double lineSpacing = 0; // twips from one line to the next
    double textHeight = 0;  // the shaped lines' height: their number times lineSpacing
    // Where the shaped lines are drawn, and the horizontal scale they are drawn with: below 1
    // the text was condensed to fit its box.
    QPointF origin;
    double stretch = 1;
    bool clipped = false;      // part of the text fell outside what its box shows
    bool paintClipped = false; // painted through clip: the text is cut, or its section is
    double needed = 0;         // condensed or clipped: as ReportFit's
    double room = 0;
    std::shared_ptr<const QTextLayout> layout;
};

// A text that did not fit its box as it stands: condensed, or cut at its box's edge. needed is
// the width the text takes at its size (its lines' height for a box whose lines were cut), room
// what the box gives it.
struct ReportFit {
    int page = 0; // from 0
    QString name;
    QString text;
    double stretch = 1;
    bool clipped = false;
    double needed = 0;
    double room = 0;
};

struct ReportLineItem {
    QString name;
    QLineF line;
    LineStyle style = LineStyle::Solid;
    LineWeight weight = LineWeight::Thin;
    QRectF clip;
};

struct ReportBarcodeItem {
    QString name;
    QString value;
    QRectF box;
    QRectF clip;
    ReportFont captionFont;
    std::shared_ptr<const ReportBarcode> barcode; // null: nothing encoded, nothing drawn
};

// Where a section was placed (for checks and tests: its name, its box and the row it printed).
struct ReportPlacement {
    QString section;
    QRectF box;
    bool blank = false;
};

struct ReportPage {
    QVector<ReportTextItem> texts;
    QVector<ReportLineItem> lines;
    QVector<ReportBarcodeItem> barcodes;
    QVector<ReportPlacement> sections;

    // The nth text placed from the named control on this page, or nullptr.
    const ReportTextItem* Text(const QString& name, int nth = 0) const;
    // Every text placed from the named control, in order.
    QStringList TextsOf(const QString& name) const;
    const ReportLineItem* Line(const QString& name, int nth = 0) const;
    const ReportBarcodeItem* Barcode(const QString& name, int nth = 0) const;
    // Placements of the named section, in order.
    QVector<ReportPlacement> SectionsOf(const QString& section) const;
};

class ReportDocument {
public:
    ReportPageSetup setup;
    QVector<ReportPage> pages;
    // Every text of the run that was condensed or clipped, in the order placed.
    QVector<ReportFit> fits;

    int PageCount() const { return int(pages.size()); }
    QSizeF PaperTwips() const { return setup.PaperTwips(); }
    // Paints one page; the painter's coordinates must be twips from the paper's corner.
    void PaintPage(QPainter& painter, int index) const;
    // The fits that cut text.
    QVector<ReportFit> Clipped() const;
    // Shapes text the way the engine does (for layouts and tests that measure): lineSpacing
    // twips from line to line, each line centred on its pitch (0: the face's own spacing).
    static std::shared_ptr<QTextLayout> Shape(const QString& text, const QFont& font, double width,
                                              Qt::Alignment align, bool multiLine, double* height = nullptr,
                                              double lineSpacing = 0);
    // The same for one line of text wrapped at word boundaries within width (line breaks in it
    // read as blanks).
    static std::shared_ptr<QTextLayout> Wrap(const QString& text, const QFont& font, double width,
                                             Qt::Alignment align, double* height, double lineSpacing);
};
