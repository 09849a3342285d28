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
    QString text;
    QRectF box;  // the control's box on the paper
    QRectF clip; // what may be painted (null: nothing clipped)
    QFont font;
    Qt::Alignment align;
    bool multiLine = false;
    double textHeight = 0; // the shaped lines' height
    std::shared_ptr<const QTextLayout> layout;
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

    int PageCount() const { return int(pages.size()); }
    QSizeF PaperTwips() const { return setup.PaperTwips(); }
    // Paints one page; the painter's coordinates must be twips from the paper's corner.
    void PaintPage(QPainter& painter, int index) const;
    // Shapes text the way the engine does (for layouts and tests that measure).
    static std::shared_ptr<QTextLayout> Shape(const QString& text, const QFont& font, double width,
                                              Qt::Alignment align, bool multiLine, double* height = nullptr);
};
