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
constexpr std::array kTable{
    Entry{u"Browallia New", u"Garuda", kThaiFactor},
    Entry{u"BrowalliaUPC", u"Garuda", kThaiFactor},
    Entry{u"Angsana New", u"Kinnari", kThaiFactor},
    Entry{u"AngsanaUPC", u"Kinnari", kThaiFactor},
    Entry{u"Cordia New", u"Umpush", kThaiFactor},
    Entry{u"CordiaUPC", u"Umpush", kThaiFactor},
    Entry{u"Tahoma", u"Loma", 1.0},
    Entry{u"Arial", u"Loma", 1.0},
    Entry{u"MS Sans Serif", u"Loma", 1.0},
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
