#pragma once

#include <QFont>
#include <QString>

// A font as a layout names it: the family the shop's layouts were drawn with, a size in points
// and whether it is bold.
struct ReportFont {
    QString family = QStringLiteral("Tahoma");
    double size = 9;
    bool bold = false;
};

// The one table from the Windows faces the layouts name to the Thai faces installed here
// (fonts-thai-tlwg). fontconfig maps Tahoma and the rest only for Thai-language queries, so the
// faces are named outright:
//   Browallia New, BrowalliaUPC -> Garuda   (size factor 0.66)
//   Angsana New, AngsanaUPC     -> Kinnari  (0.66)
//   Cordia New, CordiaUPC       -> Umpush   (0.66)
//   Tahoma, Arial, MS Sans Serif -> Loma    (0.96)
// Browallia, Angsana and Cordia set far smaller than the TLWG faces at one point size; the factor
// brings their texts back to the width they were laid out for, so a fixed text that filled its
// box in the shop's layout fits it here on one line; Loma is a little wider than Tahoma. A family
// not in the table is used as it is, factor 1.
//
// Lines are set at the spacing the size asks for (1.2 times the size, as the shop's faces set
// single-spaced), not at the TLWG faces' own spacing, which leaves room for marks stacked above
// and below and takes a third more: a box drawn for three lines of 16 pt holds three lines here
// too. Each line keeps the face's shapes centred on its pitch; the stacked marks of one line and
// the descenders of the next still clear each other at that pitch.
class ReportFonts {
public:
    struct Face {
        QString family;
        double factor;
    };
    static Face Lookup(const QString& family);
    // The font a control is shaped with: pixel size in twips (points x 20 x factor, rounded), no
    // hinting, so the same shapes serve the screen, the printer and PDF at any scale.
    static QFont Resolve(const ReportFont& font);
    // The pitch of the lines of a font, in twips: the size asked times 20 times 1.2.
    static double LineSpacing(const ReportFont& font);
};
