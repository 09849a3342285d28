/*
 * Lays out a control's text as a barcode and paints it. Place finds the free room, has Encode turn
 * the text into bars measured in modules, then scales them to twips relative to the control's top
 * left corner, so Paint only shifts them to where the box stands. When encoding fails or the bars
 * would be too thin, the result carries an error and the plain text in place of bars.
 */
#include "platform/report/ReportBarcode.h"

#include "platform/report/ReportControl.h"
#include "platform/report/ReportFonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <zint.h>

// Encode hands the control's symbology number to zint unchanged, so the two must agree.
static_assert(BarcodeCode128B == BARCODE_CODE128B);

namespace {

// The symbol as libzint encodes it: its bars in modules across and in parts of the bars' height
// down (a stacked or 2-D symbology has several rows).
struct Pattern {
    int modules = 0;
    QVector<QRectF> bars;
    // Empty on success; Place uses the modules and bars only then.
    QString error;
};

Pattern Encode(const QString& value, int symbology) {
    Pattern out;
    zint_symbol* symbol = ZBarcode_Create();
    if (!symbol) {
        out.error = QStringLiteral("out of memory");
        return out;
    }
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0; // the caption is drawn in the layout's own font
    // No margins from zint: Place adds the quiet zones itself, and margins here would count twice.
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    const QByteArray utf8 = value.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol, reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), 0);
    const zint_vector* v = symbol->vector;
    // Codes below ZINT_ERROR are warnings, which still come with a usable symbol.
    if (rc >= ZINT_ERROR || !v || symbol->width <= 0 || v->width <= 0 || v->height <= 0) {
        out.error = QString::fromLatin1(symbol->errtxt);
        if (out.error.isEmpty())
            out.error = QStringLiteral("not encoded");
    } else {
        // Vector units per module: a vector 202 wide for 101 modules gives 2, so a bar at 20, 4
        // wide, becomes module 10, 2 wide. Heights become fractions from 0 to 1.
        const double unit = v->width / symbol->width;
        out.modules = symbol->width;
        for (const zint_vector_rect* r = v->rectangles; r; r = r->next)
            if (r->colour == -1 || r->colour == 7) // foreground or black
                out.bars.append(
                    QRectF(r->x / unit, r->y / v->height, r->width / unit, r->height / v->height));
        if (out.bars.isEmpty())
            out.error = QStringLiteral("no bars");
    }
    // This frees the vector and the error text too, so both are copied out before it.
    ZBarcode_Delete(symbol);
    return out;
}

// The stretch that brings text of that natural width into width, down to 70 %.
int StretchFor(double natural, double width) {
    // Rounded down so the text does not overshoot: 1200 into 1000 gives 83. 2000 into 1000 would
    // need 50, gets 70 and is clipped by Paint.
    if (natural <= width || natural <= 0)
        return 100;
    return qMax(70, int(std::floor(100.0 * width / natural)));
}

bool IsBox(ControlKind kind) {
    return kind != ControlKind::Line && kind != ControlKind::PageBreak;
}

} // namespace

// The part of the control's box that visible neighbours at the same height leave free. A box from
// 0 to 1000 with one neighbour from -200 to 100 and another from 800 to 1500 has room from 100 to
// 800. A neighbour that spans the whole box narrows nothing.
QRectF ReportBarcode::Room(const ReportControl& control, const std::deque<ReportControl>& section) {
    const QRectF box(control.left, control.top, qMax(0, control.width), qMax(0, control.height));
    double left = box.left();
    double right = box.right();
    for (const ReportControl& o : section) {
        if (&o == &control || !o.visible || !IsBox(o.kind) || o.width <= 0 || o.height <= 0)
            continue;
        if (o.top >= box.bottom() || o.top + o.height <= box.top())
            continue; // another band
        const double oLeft = o.left;
        const double oRight = o.left + o.width;
        if (oLeft > box.left() && oLeft < right)
            right = oLeft; // the next column starts inside the box
        else if (oLeft <= box.left() && oRight > left && oRight < box.right())
            left = oRight; // the column before ends inside it
    }
    return QRectF(left, box.top(), qMax(0.0, right - left), box.height());
}

std::shared_ptr<const ReportBarcode> ReportBarcode::Place(const ReportControl& control,
                                                          const std::deque<ReportControl>& section) {
    if (control.text.isEmpty())
        return nullptr;
    auto out = std::make_shared<ReportBarcode>();
    out->m_room = Room(control, section).translated(-control.left, -control.top);
    const QRectF room = out->m_room;
    const QFontMetricsF fm(ReportFonts::Resolve(control.font));
    out->m_text = control.text;

    Pattern pattern = Encode(control.text, control.symbology);
    if (pattern.error.isEmpty()) {
        // The quiet zones count as modules on both sides. Were QuietModules 10, 100 modules in
        // 2400 twips would be 20 twips each.
        const double module = room.width() / (pattern.modules + 2 * QuietModules);
        if (module < MinModuleTwips)
            pattern.error =
                QStringLiteral("%1 modules do not fit %2 twips").arg(pattern.modules).arg(room.width());
        else
            out->m_module = module;
    }
    if (!pattern.error.isEmpty()) {
        out->m_error = pattern.error;
        out->m_textBox = room;
        out->m_textAlign = Qt::AlignLeft;
        // The text takes the whole room, and m_bars stays empty.
        out->m_stretch = StretchFor(fm.horizontalAdvance(control.text), room.width());
        return out;
    }

    const double module = out->m_module;
    // A room 600 high with a caption of 240 gives bars of 360; at 400 high the bars keep 200 and
    // the caption gets the other 200.
    const double captionHeight = control.showCaption ? fm.height() : 0;
    // The caption gives way (clipped at the room's foot) before the bars fall below half the box.
    const double barsHeight = qMax(room.height() - captionHeight, room.height() / 2);
    // Centring leaves exactly QuietModules modules blank on each side, as module was derived from
    // that sum.
    const double x0 = room.left() + (room.width() - pattern.modules * module) / 2;
    for (const QRectF& r : pattern.bars)
        out->m_bars.append(QRectF(x0 + r.x() * module, room.top() + r.y() * barsHeight, r.width() * module,
                                  r.height() * barsHeight));
    if (control.showCaption) {
        out->m_textBox =
            QRectF(room.left(), room.top() + barsHeight, room.width(), room.height() - barsHeight);
        out->m_stretch = StretchFor(fm.horizontalAdvance(control.text), room.width());
    } else {
        // Paint draws a caption whenever there is text, so clearing it is what hides it.
        out->m_text.clear();
    }
    return out;
}

// Only the corner of box is used; sizes were settled in Place. captionFont should be the control's
// font, as m_stretch was measured with that.
void ReportBarcode::Paint(QPainter& painter, const QRectF& box, const ReportFont& captionFont) const {
    const QPointF at = box.topLeft();
    painter.save();
    // Intersecting keeps any clip the caller has set.
    painter.setClipRect(m_room.translated(at), Qt::IntersectClip);
    // An outline would widen the bars and narrow the gaps between them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF& r : m_bars)
        painter.drawRect(r.translated(at));
    if (!m_text.isEmpty() && !m_textBox.isEmpty()) {
        QFont f = ReportFonts::Resolve(captionFont);
        f.setStretch(m_stretch);
        painter.setFont(f);
        painter.setPen(Qt::black);
        painter.drawText(m_textBox.translated(at), int(m_textAlign | Qt::AlignTop | Qt::TextSingleLine),
                         m_text);
    }
    painter.restore();
}
