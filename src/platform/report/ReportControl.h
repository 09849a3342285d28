#pragma once

#include "platform/report/ReportFonts.h"

#include <QString>
#include <Qt>

enum class ControlKind {
    Label,      // fixed or set text
    TextBox,    // the same, for values; multiLine and canGrow make it a block
    Line,       // from (left, top) to (x2, y2)
    Barcode,    // text encoded as bars in the box; as text when it cannot be (ReportBarcode)
    PageBreak,  // when enabled, its section starts a new page (top 0) or ends one (top > 0)
    PageNumber, // prints format with "%1" replaced by the number of its page
    PageCount,  // prints format with "%1" replaced by the number of pages of the run
};
enum class LineStyle { Solid, Dash, Dot };
enum class LineWeight { Thin, Thick }; // one and three pixels at 96 dpi: 15 and 45 twips

// Code 128, character set B (zint's BARCODE_CODE128B). Any other zint symbology number works too.
constexpr int BarcodeCode128B = 60;

// One control of a section. Geometry is in twips from the section's top-left corner. Layouts
// change the public members directly in Initialize and in the Format hooks (text, visible,
// left/top to move, and so on); the engine reads them when the section is placed on a page.
struct ReportControl {
    QString name;
    ControlKind kind = ControlKind::Label;
    int left = 0;
    int top = 0;
    int width = 0;  // Line: unused
    int height = 0; // Line: unused
    int x2 = 0;     // Line: end point
    int y2 = 0;
    QString text;                        // Label, TextBox, Barcode (its value)
    ReportFont font;                     // Label, TextBox, page fields; Barcode: its caption
    Qt::Alignment align = Qt::AlignLeft; // horizontal: AlignLeft, AlignHCenter, AlignRight
    bool visible = true;
    // A single-line box shows one line; line breaks in it read as blanks. A text wider than the
    // box is drawn condensed (down to 70 %) and beyond that cut at the box's edge, never past it.
    // A multi-line box breaks at CR LF and wraps at word boundaries (Thai words too).
    bool multiLine = false;
    // For boxes that carry names and addresses. A multi-line box that needs more lines than its
    // height holds takes them: first the free space under it, then it moves what lies below it
    // down and makes its section taller. A single-line box condenses first and, when that is not
    // enough, wraps and grows the same way. In a label cell (columns > 1) a box grows only into
    // the free space under it.
    bool canGrow = false;
    LineStyle lineStyle = LineStyle::Solid;
    LineWeight lineWeight = LineWeight::Thin;
    int symbology = BarcodeCode128B;
    bool showCaption = false;              // the barcode's text under its bars
    bool enabled = true;                   // PageBreak: on or off
    QString format = QStringLiteral("%1"); // PageNumber, PageCount

    void Move(int newLeft, int newTop) {
        left = newLeft;
        top = newTop;
    }
};
