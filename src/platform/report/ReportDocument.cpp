/*
 * Looks up what a finished run placed on its pages, shapes text into positioned lines, and paints
 * a page. Shape and Wrap both go through ShapeText and differ only in how they treat line breaks
 * and wrapping; the layout code keeps the result in each text item. PaintPage then only draws
 * those stored layouts, without measuring or breaking text again, so fitting and clipping must be
 * settled before it runs.
 */
#include "platform/report/ReportDocument.h"

#include "platform/report/ReportBarcode.h"

#include <QPainter>
#include <QTextLayout>

namespace {
// The countdown moves only on a name match, because && skips nth-- otherwise: with nth 1 the first
// match lowers it to 0 and the second is returned. The pointer goes into the vector, so it lasts
// only until that vector changes.
template <class T> const T* NthNamed(const QVector<T>& items, const QString& name, int nth) {
    for (const T& it : items)
        if (it.name == name && nth-- == 0)
            return &it;
    return nullptr;
}

constexpr QChar kLineSeparator(0x2028);
} // namespace

const ReportTextItem* ReportPage::Text(const QString& name, int nth) const {
    return NthNamed(texts, name, nth);
}

QStringList ReportPage::TextsOf(const QString& name) const {
    QStringList out;
    for (const ReportTextItem& t : texts)
        if (t.name == name)
            out << t.text;
    return out;
}

const ReportLineItem* ReportPage::Line(const QString& name, int nth) const {
    return NthNamed(lines, name, nth);
}

const ReportBarcodeItem* ReportPage::Barcode(const QString& name, int nth) const {
    return NthNamed(barcodes, name, nth);
}

QVector<ReportPlacement> ReportPage::SectionsOf(const QString& section) const {
    QVector<ReportPlacement> out;
    for (const ReportPlacement& p : sections)
        if (p.section == section)
            out << p;
    return out;
}

QVector<ReportFit> ReportDocument::Clipped() const {
    QVector<ReportFit> out;
    for (const ReportFit& f : fits)
        if (f.clipped)
            out << f;
    return out;
}

namespace {
std::shared_ptr<QTextLayout> ShapeText(const QString& text, const QFont& font, double width,
                                       Qt::Alignment align, bool breaks, bool wrap, double* height,
                                       double lineSpacing) {
    QString t = text;
    if (breaks) {
        // The pair goes first; replacing CR and LF singly would turn one CR LF into two line
        // breaks. Line positions therefore index the layout's own text, which can be shorter than
        // the text passed in.
        t.replace(QStringLiteral("\r\n"), QString(kLineSeparator));
        t.replace(QLatin1Char('\r'), kLineSeparator);
        t.replace(QLatin1Char('\n'), kLineSeparator);
    } else {
        t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        t.replace(QLatin1Char('\r'), QLatin1Char(' '));
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    auto layout = std::make_shared<QTextLayout>(t, font);
    QTextOption option(align & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    double y = 0;
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        // The width also gives the alignment its room; with NoWrap a longer text stays on one line
        // and runs past it.
        line.setLineWidth(width);
        if (lineSpacing > 0) {
            // Half the difference goes above the line, so a face taller than the pitch starts
            // above it: pitch 216 and height 280 put the first line at -32 and the second at 184.
            line.setPosition(QPointF(0, y + (lineSpacing - line.height()) / 2));
            y += lineSpacing;
        } else {
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
    }
    layout->endLayout();
    if (height)
        *height = y;
    return layout;
}
} // namespace

std::shared_ptr<QTextLayout> ReportDocument::Shape(const QString& text, const QFont& font, double width,
                                                   Qt::Alignment align, bool multiLine, double* height,
                                                   double lineSpacing) {
    return ShapeText(text, font, width, align, multiLine, multiLine, height, lineSpacing);
}

std::shared_ptr<QTextLayout> ReportDocument::Wrap(const QString& text, const QFont& font, double width,
                                                  Qt::Alignment align, double* height, double lineSpacing) {
    return ShapeText(text, font, width, align, false, true, height, lineSpacing);
}

void ReportDocument::PaintPage(QPainter& painter, int index) const {
    if (index < 0 || index >= pages.size())
        return;
    const ReportPage& page = pages.at(index);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const ReportLineItem& l : page.lines) {
        painter.save();
        // A null clip means unclipped. The save and restore around each item keep its clip and pen
        // from reaching the next.
        if (!l.clip.isNull())
            painter.setClipRect(l.clip);
        QPen pen(Qt::black, l.weight == LineWeight::Thick ? 45.0 : 15.0);
        pen.setStyle(l.style == LineStyle::Dash  ? Qt::DashLine
                     : l.style == LineStyle::Dot ? Qt::DotLine
                                                 : Qt::SolidLine);
        // Qt's default square cap would lengthen the rule by half the pen's width at each end,
        // 22.5 twips for a thick one.
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(l.line);
        painter.restore();
    }
    for (const ReportBarcodeItem& b : page.barcodes) {
        if (!b.barcode)
            continue;
        painter.save();
        if (!b.clip.isNull())
            painter.setClipRect(b.clip);
        b.barcode->Paint(painter, b.box, b.captionFont);
        painter.restore();
    }
    painter.setPen(Qt::black);
    for (const ReportTextItem& t : page.texts) {
        if (!t.layout)
            continue;
        // A text that fits its box is drawn as it is: no clip to set up for it.
        if (!t.paintClipped && t.stretch == 1) {
            t.layout->draw(&painter, t.origin);
            continue;
        }
        painter.save();
        if (t.paintClipped && !t.clip.isNull())
            painter.setClipRect(t.clip);
        if (t.stretch != 1) {
            // Moving to the origin first makes the scale shrink the text and not its distance from
            // the page's left edge. The layout was shaped in room / stretch: a room of 700 at 0.7
            // is shaped 1000 wide and drawn 700 wide. The clip is set before this, so it stays in
            // unscaled page twips.
            painter.translate(t.origin);
            painter.scale(t.stretch, 1);
            t.layout->draw(&painter, QPointF());
        } else {
            t.layout->draw(&painter, t.origin);
        }
        painter.restore();
    }
    painter.restore();
}
