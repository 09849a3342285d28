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
    // A single-line box shows one line clipped to its width; line breaks in it read as blanks.
    // A multi-line box breaks at CR LF and wraps at word boundaries (Thai words too).
    bool multiLine = false;
    // A multi-line box that needs more room than its height makes its section taller.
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
