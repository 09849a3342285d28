/*
 * Shows the bar from its kept picture, redrawn when the look differs from the last one, and leaves
 * a hovered or dragged bar to the style.
 */
#include "platform/grid/SGScrollBar.h"

#include "platform/grid/SGTilePaint.h"

#include <QPainter>
#include <QStyleOptionSlider>

void SGScrollBar::paintEvent(QPaintEvent* event) {
    if (isSliderDown() || underMouse()) {
        // Dropped so that the first plain paint afterwards draws afresh.
        m_picture = QPixmap();
        QScrollBar::paintEvent(event);
        return;
    }
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    // initStyleOption names no parts, so without this the style would draw none of them.
    opt.subControls = QStyle::SC_All;
    const Look look{opt.rect.size(),    opt.state,    opt.minimum,        opt.maximum,
                    opt.sliderPosition, opt.pageStep, opt.singleStep,     opt.upsideDown,
                    palette(),          style(),      devicePixelRatioF()};
    if (m_picture.isNull() || !(look == m_look)) {
        m_picture = QPixmap(opt.rect.size() * look.ratio);
        m_picture.setDevicePixelRatio(look.ratio);
        m_picture.fill(Qt::transparent);
        QPainter p(&m_picture);
        DrawInTiles(p, opt.rect.size(), look.ratio,
                    [&](QPainter& t) { style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &t, this); });
        m_look = look;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}
