#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <Qt>
#include <deque>
#include <memory>

class QPainter;
struct ReportControl;
struct ReportFont;

// A barcode control laid out once, when the run places its section; painting draws that layout
// unchanged on the screen, a printer or into PDF.
//
// What a scanner needs decides the layout:
// - The ink stays in the control's room: its box, cut back where another visible box of the same
//   section stands on the same band (a column that starts inside the barcode's box ends the room
//   at that column's left edge; one that ends inside it starts the room at its right edge).
// - The bars keep a quiet zone of QuietModules modules of white on each side inside the room. The
//   module is the widest the room allows, never narrower than one dot of a 203-dpi printer.
// - The caption under the bars is the value in the control's own font and size, condensed to
//   the room's width (to 70 % at most) and clipped at it.
// - A value the symbology cannot carry (Thai letters in Code 128), or one whose bars would need
//   a module finer than a printer can print in the room, prints as its text at the room's top
//   left, in the same font, so the line still shows its code. An empty value prints nothing.
class ReportBarcode {
public:
    static constexpr int QuietModules = 10;
    static constexpr double MinModuleTwips = 1440.0 / 203; // one dot at 203 dpi: 0.125 mm

    // The laid-out barcode of a control among its section's controls; null for an empty value.
    static std::shared_ptr<const ReportBarcode> Place(const ReportControl& control,
                                                      const std::deque<ReportControl>& section);
    // The part of the control's box its ink may take, in the section's coordinates.
    static QRectF Room(const ReportControl& control, const std::deque<ReportControl>& section);

    // Draws it in the control's box on the page; the painter's units are twips. The font is the
    // control's caption font.
    void Paint(QPainter& painter, const QRectF& box, const ReportFont& captionFont) const;

    // Everything below is in twips from the control box's top-left corner.
    bool Encoded() const { return !m_bars.isEmpty(); }
    QString Error() const { return m_error; }       // why it prints as text
    double ModuleTwips() const { return m_module; } // 0 when not encoded
    QRectF RoomBox() const { return m_room; }
    const QVector<QRectF>& Bars() const { return m_bars; }
    QString Text() const { return m_text; }       // the caption, or the text printed in the bars' place
    QRectF TextBox() const { return m_textBox; }  // where that text is laid out (empty: none)
    int TextStretch() const { return m_stretch; } // percent of the font's own width

private:
    QString m_error;
    double m_module = 0;
    QRectF m_room;
    QVector<QRectF> m_bars;
    QString m_text;
    QRectF m_textBox;
    int m_stretch = 100;
    Qt::Alignment m_textAlign = Qt::AlignHCenter;
};
