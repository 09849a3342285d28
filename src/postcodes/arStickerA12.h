#pragma once

// A12 address stickers: an A4 sheet of 2 x 6 labels numbered across then down. The run starts at
// the label StickerFirstLabel (the cells before it print blank, so a used sheet can be fed again)
// and prints one carrier row per label up to StickerLastLabel; the 13th label starts the next
// sheet at its first cell.

#include "platform/report/ReportLayout.h"

#include <QList>
#include <QString>

struct StickerAddress {
    QString name;
    QString address; // as typed, several lines
    QString amphur;
    int provinceKey = 0;
    QString provinceName;
    QString postCode;
};

// The geometry of the sheet, in millimetres: cell size, gaps between cells, top and left margins.
struct StickerSheet {
    double cellWidthMm = 105;
    double cellHeightMm = 48;
    double columnGapMm = 0;
    double topMarginMm = 4.5;
    double leftMarginMm = 0;
    int columns = 2;
    int rows = 6;
};

// The district line of a sticker: "เขต" + district + two blanks + province for the capital
// (province key 2), else "อ." + district + "  จ." + province; no post code.
QString StickerDistrictLine(const StickerAddress& a);

class arStickerA12 : public ReportLayout {
public:
    // rows are the carrier grid's rows (StickerCurrentRow counts them from 1).
    explicit arStickerA12(QList<StickerAddress> rows, const StickerSheet& sheet = {});

protected:
    void Initialize() override;
    void FetchData(bool& eof) override;
    void DetailFormat() override;

private:
    QList<StickerAddress> m_rows;
    int m_record = 0; // label records handed to the engine so far
};
