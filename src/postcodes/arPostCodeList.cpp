/*
 * Lays out the printed list in its constructor, then feeds it row by row. FetchData moves m_next
 * on and sets the province as the group value; the two Format methods copy the current row into
 * text boxes, found by the names given in the constructor. Rows of one province must stand
 * together in the list for it to print as one group.
 */
#include "postcodes/arPostCodeList.h"

namespace {
const ReportFont kBody{QStringLiteral("Tahoma"), 9, false};
const ReportFont kHead{QStringLiteral("Tahoma"), 9, true};
// In twips: the A4 width of 11906 less 720 on either side gives 10466.
constexpr int kBodyWidth = 10466; // A4 less two half-inch margins
} // namespace

arPostCodeList::arPostCodeList(QList<PostCodeDirectory::Entry> rows) : m_rows(std::move(rows)) {
    PageSetup().paper = QPageSize(QPageSize::A4);
    PageSetup().orientation = QPageLayout::Portrait;
    PageSetup().leftMargin = 720;
    PageSetup().rightMargin = 720;
    PageSetup().topMargin = 600;
    PageSetup().bottomMargin = 600;
    PageSetup().bodyWidth = kBodyWidth;

    PageHeader().height = 960;
    PageHeader().AddLabel(QStringLiteral("lblTitle"), 0, 60, kBodyWidth, 420, {QStringLiteral("Tahoma"), 14, true},
                          Qt::AlignHCenter, QStringLiteral("ข้อมูลรหัสไปรษณีย์ทั่วไทย"));
    // The detail boxes repeat the left edges 300, 4300 and 8300 and the widths of these headings;
    // change both together or the columns drift from their titles.
    PageHeader().AddLabel(QStringLiteral("lblAmphur"), 300, 600, 3900, 285, kHead, Qt::AlignLeft,
                          QStringLiteral("อำเภอ/เขต"));
    PageHeader().AddLabel(QStringLiteral("lblTambol"), 4300, 600, 3900, 285, kHead, Qt::AlignLeft,
                          QStringLiteral("ตำบล/แขวง"));
    PageHeader().AddLabel(QStringLiteral("lblPostCode"), 8300, 600, 2000, 285, kHead, Qt::AlignHCenter,
                          QStringLiteral("รหัสไปรษณีย์"));
    PageHeader().AddLine(QStringLiteral("linHeader"), 0, 920, kBodyWidth, 920, LineStyle::Solid, LineWeight::Thick);

    GroupHeader().height = 400;
    GroupHeader().repeatOnEachPage = true;
    GroupHeader().AddTextBox(QStringLiteral("txtProvince"), 0, 60, kBodyWidth, 300, {QStringLiteral("Tahoma"), 10, true});

    Detail().height = 300;
    Detail().AddTextBox(QStringLiteral("txtAmphur"), 300, 10, 3900, 280, kBody);
    Detail().AddTextBox(QStringLiteral("txtTambol"), 4300, 10, 3900, 280, kBody);
    // Long district names print whole on a second line rather than cut.
    Ctl(QStringLiteral("txtAmphur")).canGrow = true;
    Ctl(QStringLiteral("txtTambol")).canGrow = true;
    Detail().AddTextBox(QStringLiteral("txtPostCode"), 8300, 10, 2000, 280, kBody, Qt::AlignHCenter);

    PageFooter().height = 420;
    PageFooter().AddLine(QStringLiteral("linFooter"), 0, 30, kBodyWidth, 30, LineStyle::Dot);
    // Number and count meet at the middle of the page, one right-aligned in the left half and the
    // other left-aligned in the right half, so page 3 of 12 reads "3/12".
    auto& page = PageFooter().AddPageNumber(QStringLiteral("txtPageNo"), 0, 90, kBodyWidth / 2, 285, kBody,
                                            Qt::AlignRight);
    page.format = QStringLiteral("%1");
    auto& count = PageFooter().AddPageCount(QStringLiteral("txtPageCount"), kBodyWidth / 2, 90, kBodyWidth / 2, 285,
                                            kBody, Qt::AlignLeft);
    count.format = QStringLiteral("/%1");
}

// Leaves eof as the caller set it once the rows are used up, at the first call already when the
// list is empty.
void arPostCodeList::FetchData(bool& eof) {
    if (m_next >= m_rows.size())
        return;
    // Counted up before Current is used, because Current reads row m_next - 1: the first fetch
    // makes it 1 and gives row 0.
    ++m_next;
    eof = false;
    SetGroupValue(Current().province);
}

void arPostCodeList::GroupHeaderFormat() {
    // Before the first fetch m_next is 0 and Current would ask for row -1.
    if (m_next > 0)
        Ctl(QStringLiteral("txtProvince")).text = QStringLiteral("จังหวัด") + Current().province;
}

void arPostCodeList::DetailFormat() {
    Ctl(QStringLiteral("txtAmphur")).text = Current().amphur;
    Ctl(QStringLiteral("txtTambol")).text = Current().tambol;
    Ctl(QStringLiteral("txtPostCode")).text = Current().postCode;
}
