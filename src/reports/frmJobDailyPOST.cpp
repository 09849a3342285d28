/*
 * Shows the postal item counts in a ListWindow with a single view, which supplies the query, the
 * row conversion and the grid's arrangement. The window opens with its date pickers disabled;
 * choosing the view enables them, and from then on a date change reloads the counts through
 * OnDateChanged. The SQL and the row reader come from the report queries, and the grouping from
 * the shared grid helpers.
 */
#include "reports/frmJobDailyPOST.h"

#include "platform/ui/DatePicker.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ThaiDate.h"
#include "platform/ui/Twips.h"
#include "reports/ReportGrid.h"
#include "reports/ReportQueries.h"

namespace {

// The grid's width in the window's design, used until the grid is first laid out on screen.
constexpr int kDesignGridWidth = 8835;

} // namespace

frmJobDailyPOST::frmJobDailyPOST(QWidget* parent)
    : ListWindow(QStringLiteral("frmJobDailyPOST"), QStringLiteral("รายการนำส่งงาน"), parent) {
    ListSetup s;
    SetSummaryToolBar(s, QStringLiteral("เลือกรายงานสรุป"));
    s.keys = {{Qt::Key_F1, ID_HELP}};
    s.views = {PostalView()};
    s.searchRow = false;
    s.pickersEnabled = false;
    s.reloadOnActivation = false;
    // The window answers date changes with its own slot, which also checks that a view was chosen,
    // so the built-in reload stays off.
    s.reloadOnDateChange = false;
    Setup(s);
    resize(TwipsSize(12900, 5745));
    // The grid is not visible yet during construction, so this uses the design width and gives
    // each name column 1745 twips.
    ApplyNameWidths(Grid());
    // Connected only now: setting today's dates at load counts nothing.
    connect(DateBegin(), &QDateEdit::dateChanged, this, &frmJobDailyPOST::OnDateChanged);
    connect(DateEnd(), &QDateEdit::dateChanged, this, &frmJobDailyPOST::OnDateChanged);
}

ListView frmJobDailyPOST::PostalView() {
    ListView v;
    v.id = ID_VIEW_POST;
    v.item = QStringLiteral("สรุปงานไปรษณีย์");
    v.caption = QStringLiteral("สรุปรายการงานไปรษณีย์");
    v.columns = {
        SummaryColumn(QStringLiteral("DatePayment"), QStringLiteral("วันที่ทำรายการ"), 1800, SGAlign::Right,
                      SGColumnFormat::Date),
        SummaryColumn(QStringLiteral("PostGroupName"), QStringLiteral("บริการไปรษณีย์หลัก"), 1200, SGAlign::Left,
                      SGColumnFormat::Text),
        SummaryColumn(QStringLiteral("PostSpecialName"), QStringLiteral("การบริการ"), 1200, SGAlign::Left,
                      SGColumnFormat::Text),
        SummaryColumn(QStringLiteral("CountSpecial"), QStringLiteral("จำนวนรายการ"), -1, SGAlign::Right,
                      SGColumnFormat::Integer),
    };
    v.query = [](const ListWindow& w, bool) {
        const ReportStatement st = PostalItemCountsStatement(w.DateBegin()->date(), w.DateEnd()->date());
        return ListQuery{st.sql, st.params};
    };
    // The cells must follow the order of v.columns, with the group before the special service, and
    // not the order of the SELECT list.
    v.row = [](const StoredRow& raw, DayCache&) -> QVector<QVariant> {
        const PostalCountRow r = ReadPostalCountRow(raw);
        return {r.day, r.groupName, r.specialName, r.count};
    };
    // Runs on the filled grid: the widths are taken again from its present size, then the rows are
    // grouped before the sum and footer are attached to level 0. The count is the only sum added,
    // so the footer finds it at index 0.
    v.arrange = [this](SGGrid* g) {
        ApplyNameWidths(g);
        GroupByDay(g, QStringLiteral("DatePayment"), ThaiDate::FullShortDate);
        g->AddGroupSum(0, g->ColumnIndex(QStringLiteral("CountSpecial")));
        g->SetGroupFooterText(
            0, [](const SGGroupInfo& info) { return ItemCountFooterText(info.sums.value(0)); });
    };
    return v;
}

void frmJobDailyPOST::ApplyNameWidths(SGGrid* grid) {
    // The grid's width is in pixels while column widths are in twips, hence the conversion.
    const int width = NameColumnWidth(grid->isVisible() ? PixelsToTwips(grid->width()) : kDesignGridWidth);
    grid->SetColumnWidth(grid->ColumnIndex(QStringLiteral("PostGroupName")), width);
    grid->SetColumnWidth(grid->ColumnIndex(QStringLiteral("PostSpecialName")), width);
}

bool frmJobDailyPOST::OnCommand(int id) {
    if (id != ID_HELP)
        return false;
    MessageBox::Show(QStringLiteral("No help now."), AppTitle(), MsgIcon::None, MsgButtons::Ok);
    return true;
}

void frmJobDailyPOST::OnViewChanged(int) {
    // Dates can change only once there is something to count.
    EnablePickers(true);
}

void frmJobDailyPOST::OnDateChanged() {
    // ViewKind is 0 until the view is chosen, so an earlier date change runs no query. The reload
    // can fail with a database error, and an exception must not leave a Qt slot, so it runs inside
    // Guarded.
    if (ViewKind() == 1)
        Guarded([this] { ReloadCurrent(false); });
}
