#include "platform/report/ReportBarcode.h"

#include "platform/report/ReportControl.h"
#include "platform/report/ReportFonts.h"

#include <QPainter>
#include <zint.h>

static_assert(BarcodeCode128B == BARCODE_CODE128B);

std::shared_ptr<const ReportBarcode> ReportBarcode::Encode(const QString& value, int symbology,
                                                           bool showCaption, QString* error) {
    if (value.isEmpty()) {
        if (error)
            *error = QStringLiteral("empty value");
        return nullptr;
    }
    zint_symbol* symbol = ZBarcode_Create();
    if (!symbol)
        return nullptr;
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = showCaption ? 1 : 0;
    symbol->whitespace_width = 0;
    const QByteArray utf8 = value.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol, reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), 0);
    std::shared_ptr<ReportBarcode> out;
    if (rc < ZINT_ERROR && symbol->vector) {
        out = std::make_shared<ReportBarcode>();
        out->m_size = QSizeF(symbol->vector->width, symbol->vector->height);
        for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
            if (r->colour == -1 || r->colour == 7) // foreground or black
                out->m_bars.append(QRectF(r->x, r->y, r->width, r->height));
        for (const zint_vector_string* s = symbol->vector->strings; s; s = s->next)
            out->m_captions.append({QPointF(s->x, s->y), s->fsize, s->halign,
                                    QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length)});
    } else if (error) {
        *error = QString::fromLatin1(symbol->errtxt);
    }
    ZBarcode_Delete(symbol);
    return out;
}

void ReportBarcode::Paint(QPainter& painter, const QRectF& box, const ReportFont& captionFont) const {
    if (m_size.isEmpty())
        return;
    const double sx = box.width() / m_size.width();
    const double sy = box.height() / m_size.height();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF& r : m_bars)
        painter.drawRect(
            QRectF(box.left() + r.x() * sx, box.top() + r.y() * sy, r.width() * sx, r.height() * sy));
    if (!m_captions.isEmpty()) {
        QFont f = ReportFonts::Resolve(captionFont);
        painter.setPen(Qt::black);
        for (const Caption& c : m_captions) {
            f.setPixelSize(qMax(1, int(c.size * qMin(sx, sy))));
            painter.setFont(f);
            const QFontMetricsF fm(f);
            const double w = fm.horizontalAdvance(c.text);
            double x = box.left() + c.pos.x() * sx;
            if (c.halign == 0)
                x -= w / 2;
            else if (c.halign == 2)
                x -= w;
            painter.drawText(QPointF(x, box.top() + c.pos.y() * sy), c.text);
        }
    }
    painter.restore();
}
