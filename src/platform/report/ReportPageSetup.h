#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

// The paper a layout prints on, in twips (1440 to the inch).
//
// Either a named size (QPageSize::A4, QPageSize::Envelope10) or a custom paper made with
// CustomPaper(width, height) from twips (a paper given in centimetres goes through CmToTwips
// first, so 7.6 cm is 4308.66 twips). The orientation turns the paper: a landscape #10 envelope
// is 13680 wide and 5940 high. Margins and body width are twips too; the body (the width of every
// section) starts at the left margin, the first section at the top margin, and the page footer
// ends at the bottom margin. The right margin does not clip: it is handed to the printer only
// (ReportPrinter).
struct ReportPageSetup {
    QPageSize paper = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double leftMargin = 1440;
    double topMargin = 1440;
    double rightMargin = 1440;
    double bottomMargin = 1440;
    double bodyWidth = 9026; // A4 minus two inches

    static double CmToTwips(double cm) { return cm * 1440.0 / 2.54; }
    // A paper of exactly this size (never rounded to a nearby named size).
    static QPageSize CustomPaper(double widthTwips, double heightTwips);

    // The paper as printed: its stored size, turned when the orientation is landscape.
    QSizeF PaperTwips() const;
};
