/*
 * Paints each column heading from a kept picture and has the base class draw one only when its
 * look is new. paintSection gathers the look, tries the section's own picture, then the store
 * shared between headings; a fresh drawing goes into both. The store has no lock, so painting must
 * stay on the GUI thread.
 */
#include "platform/grid/SGHeaderView.h"

#include "platform/grid/SGTilePaint.h"

#include <QPainter>
#include <QStyleOptionHeaderV2>

QSize SGHeaderView::sizeHint() const {
    if (minimumHeight() == maximumHeight())
        return QSize(length(), maximumHeight());
    return QHeaderView::sizeHint();
}

void SGHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid() || logicalIndex < 0)
        return;
    QStyleOptionHeaderV2 opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logicalIndex);
    // Small enums are packed into one number without clashing: position Middle (1) with
    // selectedPosition NextIsSelected (1) gives 17. The model's font is asked for separately, as
    // the base class fetches it while drawing and opt does not carry it.
    const Look look{rect.size(),
                    opt.text,
                    opt.state,
                    int(opt.position) * 16 + int(opt.selectedPosition),
                    int(opt.sortIndicator),
                    opt.textAlignment | opt.iconAlignment,
                    opt.icon.cacheKey(),
                    opt.palette,
                    painter->font(),
                    model() ? model()->headerData(logicalIndex, orientation(), Qt::FontRole) : QVariant(),
                    int(opt.textElideMode) * 2 + int(opt.isSectionDragTarget),
                    style(),
                    devicePixelRatioF()};
    if (size_t(logicalIndex) >= m_pictures.size())
        m_pictures.resize(size_t(logicalIndex) + 1);
    Picture& pic = m_pictures[size_t(logicalIndex)];
    if (pic.pixmap.isNull() || !(pic.look == look)) {
        if (const Picture* drawn = Drawn(look)) {
            // Copied rather than pointed to, since Keep may later drop the shared entry; the
            // pixels themselves stay shared.
            pic = *drawn;
            painter->drawPixmap(rect.topLeft(), pic.pixmap);
            return;
        }
        pic.pixmap = QPixmap(rect.size() * look.ratio);
        pic.pixmap.setDevicePixelRatio(look.ratio);
        pic.pixmap.fill(Qt::transparent);
        QPainter p(&pic.pixmap);
        p.setFont(painter->font());
        p.setPen(painter->pen());
        p.setBrush(painter->brush());
        DrawInTiles(p, rect.size(), look.ratio, [&](QPainter& t) {
            // Drawn at the origin, not at rect's place: the tile painter is already shifted.
            QHeaderView::paintSection(&t, QRect(QPoint(0, 0), rect.size()), logicalIndex);
        });
        pic.look = look;
        Keep(pic);
    }
    painter->drawPixmap(rect.topLeft(), pic.pixmap);
}

// Never freed: pixmaps must not outlive the application object, and a static would.
std::deque<SGHeaderView::Picture>& SGHeaderView::Shared() {
    static auto* pictures = new std::deque<Picture>;
    return *pictures;
}

const SGHeaderView::Picture* SGHeaderView::Drawn(const Look& look) {
    for (const Picture& p : Shared())
        if (p.look == look)
            return &p;
    return nullptr;
}

void SGHeaderView::Keep(const Picture& pic) {
    constexpr size_t kKept = 64;
    std::deque<Picture>& pictures = Shared();
    // The oldest goes by arrival, not by last use; sections showing it hold their own copy.
    if (pictures.size() >= kKept)
        pictures.pop_front();
    pictures.push_back(pic);
}
