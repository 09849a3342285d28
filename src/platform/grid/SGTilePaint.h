#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>

#include <algorithm>
#include <cmath>

// Draws a picture of the given size tile by tile, each tile at most 64 device pixels a side and
// drawn on an image of its own. Qt's raster engine hands any fill or line of 96 or more spans to
// its thread pool and waits for it; where threads are slow to wake, each hand-off costs more than
// the drawing itself, and a scroll bar's or heading's picture makes several. On a small image
// every fill stays on this thread (a clip would not do: the styles set their own), and the
// picture comes out the same.
template <typename Draw> void DrawInTiles(QPainter& p, const QSize& size, qreal ratio, const Draw& draw) {
    // On a fractional scale the tiles would not meet on whole device pixels: drawn whole.
    if (ratio != std::floor(ratio) || ratio < 1) {
        draw(p);
        return;
    }
    const int tile = std::max(1, int(64 / ratio));
    for (int y = 0; y < size.height(); y += tile)
        for (int x = 0; x < size.width(); x += tile) {
            const QSize part(std::min(tile, size.width() - x), std::min(tile, size.height() - y));
            QImage image(part * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            {
                QPainter t(&image);
                t.setFont(p.font());
                t.setPen(p.pen());
                t.setBrush(p.brush());
                t.translate(-x, -y);
                draw(t);
            }
            p.drawImage(QPoint(x, y), image);
        }
}
