#include "platform/report/ReportPageSetup.h"

QPageSize ReportPageSetup::CustomPaper(double widthTwips, double heightTwips) {
    return QPageSize(QSizeF(widthTwips / 1440.0, heightTwips / 1440.0), QPageSize::Inch, QString(),
                     QPageSize::ExactMatch);
}

QSizeF ReportPageSetup::PaperTwips() const {
    // From the size the paper was defined in: the other units QPageSize offers are rounded. Named
    // inch sizes are stored to two decimals (the #10 envelope as 4.12 in), their points are exact.
    if (paper.id() != QPageSize::Custom && paper.definitionUnits() == QPageSize::Inch) {
        const QSize points = paper.sizePoints();
        const QSizeF twips(points.width() * 20.0, points.height() * 20.0);
        return orientation == QPageLayout::Landscape ? twips.transposed() : twips;
    }
    double perUnit = 1440.0;
    switch (paper.definitionUnits()) {
    case QPageSize::Millimeter:
        perUnit = 1440.0 / 25.4;
        break;
    case QPageSize::Point:
        perUnit = 20.0;
        break;
    case QPageSize::Pica:
        perUnit = 240.0;
        break;
    case QPageSize::Didot:
        perUnit = 1440.0 / 25.4 * 0.375972;
        break;
    case QPageSize::Cicero:
        perUnit = 1440.0 / 25.4 * 4.511666;
        break;
    case QPageSize::Inch:
        break;
    }
    const QSizeF defined = paper.definitionSize();
    const QSizeF twips(defined.width() * perUnit, defined.height() * perUnit);
    // A paper is stored as given (a half-A4 sheet is wider than long and still portrait); the
    // landscape orientation turns it.
    return orientation == QPageLayout::Landscape ? twips.transposed() : twips;
}
