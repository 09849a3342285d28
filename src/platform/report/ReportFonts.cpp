#include "platform/report/ReportFonts.h"

#include <QtMath>
#include <array>

namespace {
struct Entry {
    QStringView windowsFamily;
    QStringView face;
    double factor;
};
constexpr double kThaiFactor = 0.66;
// Loma sets Thai a few per cent wider than Tahoma: the slips' "หน้าที่:" takes 511 twips at
// 9 pt in a box drawn 495 wide for it.
constexpr double kLomaFactor = 0.96;
constexpr double kLinePitch = 1.2; // single spacing of the shop's faces, per size
constexpr std::array kTable{
    Entry{u"Browallia New", u"Garuda", kThaiFactor}, Entry{u"BrowalliaUPC", u"Garuda", kThaiFactor},
    Entry{u"Angsana New", u"Kinnari", kThaiFactor},  Entry{u"AngsanaUPC", u"Kinnari", kThaiFactor},
    Entry{u"Cordia New", u"Umpush", kThaiFactor},    Entry{u"CordiaUPC", u"Umpush", kThaiFactor},
    Entry{u"Tahoma", u"Loma", kLomaFactor},          Entry{u"Arial", u"Loma", kLomaFactor},
    Entry{u"MS Sans Serif", u"Loma", kLomaFactor},
};
} // namespace

ReportFonts::Face ReportFonts::Lookup(const QString& family) {
    for (const Entry& e : kTable)
        if (family.compare(e.windowsFamily, Qt::CaseInsensitive) == 0)
            return {e.face.toString(), e.factor};
    return {family, 1.0};
}

QFont ReportFonts::Resolve(const ReportFont& font) {
    const Face face = Lookup(font.family);
    QFont f(face.family);
    f.setPixelSize(qMax(1, qRound(font.size * 20.0 * face.factor)));
    f.setBold(font.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

double ReportFonts::LineSpacing(const ReportFont& font) {
    return qMax(1.0, font.size * 20.0 * kLinePitch);
}
