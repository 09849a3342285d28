#pragma once

#include <QFont>
#include <QHeaderView>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QVariant>

#include <deque>
#include <vector>

// The grid's column headings: each section keeps its picture while nothing about it changes, as
// the style draws a section with gradients and lines and lays out its caption on every paint.
class SGHeaderView : public QHeaderView {
public:
    explicit SGHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    // A heading of fixed height is as high as it is set: the view asks for its size after every
    // fill, and measuring each caption for it would lay out their texts again each time.
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    // Everything a section's picture depends on.
    struct Look {
        QSize size;
        QString text;
        QStyle::State state;
        int position = 0;
        int sort = 0;
        Qt::Alignment align;
        qint64 icon = 0;
        // By its colours: the style option's palette is a fresh copy whenever the heading has a
        // colour of its own.
        QPalette palette;
        QFont font;
        QVariant sectionFont;
        int elide = 0;
        const QStyle* style = nullptr;
        qreal ratio = 1;
        bool operator==(const Look&) const = default;
    };
    struct Picture {
        Look look;
        QPixmap pixmap;
    };
    mutable std::vector<Picture> m_pictures;

    // The pictures drawn lately by any heading: a list opened again, or another list with the same
    // headings, takes them as they are. Drawing them afresh costs each new window more than its
    // rows do: the style's lines are handed to the painting threads one by one, and each hand-off
    // waits for a thread to wake.
    static std::deque<Picture>& Shared();
    static const Picture* Drawn(const Look& look);
    static void Keep(const Picture& pic);
};
