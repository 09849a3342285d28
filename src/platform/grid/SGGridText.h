#pragma once

#include <QFont>
#include <QHash>
#include <QPointF>
#include <QRect>
#include <QStaticText>
#include <vector>

// Cell texts laid out once and kept for the next paint. Shaping a cell's text (Thai in
// particular) costs far more than drawing it, and a list paints the same texts over and over.
// Texts are kept per font and per width, elided on the right with "…" when they do not fit.
class SGTextCache {
public:
    struct Entry {
        QStaticText text; // the text as drawn (elided when it did not fit)
        qreal width = 0;  // its advance
        int height = 0;   // its line's height: the tallest of the fonts its characters came from
        bool elided = false;
    };

    // A small number standing for font; equal fonts get the same number.
    int FontId(const QFont& font);
    const QFont& Font(int id) const { return m_fonts[size_t(id)]; }
    // text in the font prepared for a space of width pixels. The reference holds until the next
    // call.
    const Entry& Get(const QString& text, int fontId, int width);

    // Where e's top left goes to stand in rect as align says (whole pixels up and down, as the
    // item views place a line).
    static QPointF Origin(const Entry& e, const QRect& rect, Qt::Alignment align);

    int Size() const { return int(m_entries.size()); }
    void Clear();

    // Past this many texts the cache starts again (a long scroll through years of rows).
    static constexpr int MaxEntries = 4000;
    // Past this many fonts likewise: fonts come from the styles, which are few.
    static constexpr int MaxFonts = 32;

private:
    struct Key {
        QString text;
        int font;
        int width;
        friend bool operator==(const Key& a, const Key& b) {
            return a.font == b.font && a.width == b.width && a.text == b.text;
        }
        friend size_t qHash(const Key& k, size_t seed = 0) {
            return qHashMulti(seed, k.text, k.font, k.width);
        }
    };
    std::vector<QFont> m_fonts;
    QHash<Key, Entry> m_entries;
};
