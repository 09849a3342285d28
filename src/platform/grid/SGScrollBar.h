#pragma once

#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>

// The grid's scroll bar: it keeps its last picture while nothing about it changes. The style
// draws the groove and its edges with gradients and translucent lines the length of the bar,
// which cost more than all of the list's cells on every paint of the window. Hovered or pressed,
// it is drawn by the style each time, as its parts light up.
class SGScrollBar : public QScrollBar {
public:
    SGScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Everything the picture depends on.
    struct Look {
        QSize size;
        QStyle::State state;
        int minimum = 0, maximum = 0, position = 0, pageStep = 0, singleStep = 0;
        bool upsideDown = false;
        // By its colours: a palette set again with the same colours has a new cache key.
        QPalette palette;
        const QStyle* style = nullptr;
        qreal ratio = 1;
        bool operator==(const Look&) const = default;
    };
    Look m_look;
    QPixmap m_picture;
};
