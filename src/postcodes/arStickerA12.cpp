#include "postcodes/arStickerA12.h"

#include "shell/common/modPublicVar.h"

namespace {
constexpr int kPad = 180; // twips inside each cell's edges
} // namespace

QString StickerDistrictLine(const StickerAddress& a) {
    if (a.provinceKey == 2)
        return QStringLiteral("เขต") + a.amphur + QStringLiteral("  ") + a.provinceName;
    return QStringLiteral("อ.") + a.amphur + QStringLiteral("  จ.") + a.provinceName;
}

arStickerA12::arStickerA12(QList<StickerAddress> rows, const StickerSheet& sheet) : m_rows(std::move(rows)) {
    const auto mm = [](double v) { return int(ReportPageSetup::CmToTwips(v / 10.0) + 0.5); };
    const int cellW = mm(sheet.cellWidthMm);
    const int cellH = mm(sheet.cellHeightMm);
    PageSetup().paper = QPageSize(QPageSize::A4);
    PageSetup().orientation = QPageLayout::Portrait;
    PageSetup().leftMargin = mm(sheet.leftMarginMm);
    PageSetup().rightMargin = 0;
    PageSetup().topMargin = mm(sheet.topMarginMm);
    PageSetup().bottomMargin = 0;
    PageSetup().bodyWidth = sheet.columns * cellW + (sheet.columns - 1) * mm(sheet.columnGapMm);

    Detail().columns = sheet.columns;
    Detail().columnSpacing = mm(sheet.columnGapMm);
    Detail().columnDirection = ColumnDirection::AcrossThenDown;
    Detail().height = cellH;
    const int w = cellW - 2 * kPad;
    // The name condenses, then wraps into the room above the address; the address takes the
    // room down to the district line. A label keeps its size whatever they hold.
    Detail()
        .AddTextBox(QStringLiteral("txtName"), kPad, kPad, w, 360, {QStringLiteral("Tahoma"), 12, true})
        .canGrow = true;
    auto& address = Detail().AddTextBox(QStringLiteral("txtAddress"), kPad, kPad + 400, w, cellH - 2 * kPad - 1300,
                                        {QStringLiteral("Tahoma"), 10, false});
    address.multiLine = true;
    address.canGrow = true;
    Detail().AddTextBox(QStringLiteral("txtDistrict"), kPad, cellH - kPad - 880, w, 320,
                        {QStringLiteral("Tahoma"), 10, false});
    Detail().AddTextBox(QStringLiteral("txtPostCode"), kPad, cellH - kPad - 520, w, 520,
                        {QStringLiteral("Tahoma"), 20, true}, Qt::AlignRight);
}

void arStickerA12::Initialize() {
    StickerCurrentRow = 1;
    m_record = 0;
}

void arStickerA12::FetchData(bool& eof) {
    if (m_record >= StickerLastLabel)
        return;
    ++m_record;
    eof = false;
}

void arStickerA12::DetailFormat() {
    // Cells before the first free one keep their place and print nothing.
    if (m_record < StickerFirstLabel || StickerCurrentRow < 1 || StickerCurrentRow > m_rows.size()) {
        Detail().printBlank = true;
        return;
    }
    const StickerAddress& a = m_rows.at(StickerCurrentRow - 1);
    ++StickerCurrentRow;
    Ctl(QStringLiteral("txtName")).text = a.name;
    // Typed lines end in a bare line feed; the box breaks at CR LF.
    QString address = a.address;
    address.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    Ctl(QStringLiteral("txtAddress")).text = address;
    Ctl(QStringLiteral("txtDistrict")).text = StickerDistrictLine(a);
    Ctl(QStringLiteral("txtPostCode")).text = a.postCode;
}
