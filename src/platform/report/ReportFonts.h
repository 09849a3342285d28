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
//   Tahoma, Arial, MS Sans Serif -> Loma    (1)
// Browallia, Angsana and Cordia set far smaller than the TLWG faces at one point size; the factor
// brings their texts back to the width they were laid out for, so a fixed text that filled its
// box in the shop's layout fits it here on one line. A family not in the table is used as it is,
// factor 1.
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
};
