/*
 * Lays out cell texts as prepared QStaticText and reuses them on later paints. A caller turns its
 * font into an id with FontId, passes that id to Get for the entry, and places the entry with
 * Origin. Ids are positions in the font list, so one taken before Clear no longer stands for its
 * font.
 */
#include "platform/grid/SGGridText.h"

#include <QFontMetricsF>
#include <QTransform>
#include <cmath>

int SGTextCache::FontId(const QFont& font) {
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i] == font)
            return int(i);
    }
    // Clearing drops the texts too, since their keys hold ids that are about to be given to other
    // fonts.
    if (int(m_fonts.size()) >= MaxFonts)
        Clear();
    m_fonts.push_back(font);
    return int(m_fonts.size()) - 1;
}

const SGTextCache::Entry& SGTextCache::Get(const QString& text, int fontId, int width) {
    Key key{text, fontId, width};
    auto it = m_entries.constFind(key);
    if (it != m_entries.constEnd())
        return it.value();
    if (m_entries.size() >= MaxEntries)
        m_entries.clear();
    const QFont& font = Font(fontId);
    Entry e;
    e.text.setTextFormat(Qt::PlainText);
    e.text.setText(text);
    e.text.prepare(QTransform(), font);
    // Most texts fit: they are shaped once. One that does not is cut to fit and shaped again.
    if (e.text.size().width() > width) {
        const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
        if (shown != text) {
            e.text.setText(shown);
            e.text.prepare(QTransform(), font);
            e.elided = true;
        }
    }
    e.width = e.text.size().width();
    e.height = int(std::ceil(e.text.size().height()));
    return m_entries.insert(std::move(key), std::move(e)).value();
}

QPointF SGTextCache::Origin(const Entry& e, const QRect& rect, Qt::Alignment align) {
    qreal x = rect.left();
    if (align & Qt::AlignRight)
        x = rect.left() + rect.width() - e.width;
    else if (align & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - e.width) / 2;
    int y = rect.top();
    // QRect's bottom is top + height - 1, hence the + 1: top 10, height 20 and a text 14 high give
    // y = 16.
    if (align & Qt::AlignBottom)
        y = rect.bottom() + 1 - e.height;
    else if (align & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - e.height) / 2;
    return {x, qreal(y)};
}

void SGTextCache::Clear() {
    m_entries.clear();
    m_fonts.clear();
}
