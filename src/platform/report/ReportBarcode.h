#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <memory>

class QPainter;
struct ReportFont;

// A barcode encoded once by libzint as vectors, in zint's own units; Paint stretches it into a
// box. Encode gives nullptr for a value the symbology cannot carry (empty text, Thai letters in
// Code 128): such a barcode prints nothing and the run goes on.
class ReportBarcode {
public:
    struct Caption {
        QPointF pos; // baseline centre, left or right end, by halign
        double size; // font size in zint units
        int halign;  // 0 centre, 1 left, 2 right
        QString text;
    };

    static std::shared_ptr<const ReportBarcode> Encode(const QString& value, int symbology, bool showCaption,
                                                       QString* error = nullptr);
    // Draws the bars (and the caption) filling box; the painter's units are twips.
    void Paint(QPainter& painter, const QRectF& box, const ReportFont& captionFont) const;

    QSizeF Size() const { return m_size; }
    const QVector<QRectF>& Bars() const { return m_bars; }
    const QVector<Caption>& Captions() const { return m_captions; }

private:
    QSizeF m_size;
    QVector<QRectF> m_bars;
    QVector<Caption> m_captions;
};
