#include "remittance/frmJobDailyClose.h"

#include "platform/db/Connection.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MessageBox.h"
#include "remittance/HandOn.h"
#include "shell/common/Guarded.h"
#include "shell/common/modPublicVar.h"

#include <QLineEdit>
#include <QTimer>

frmJobDailyClose::frmJobDailyClose()
    : ListWindow(QStringLiteral("frmJobDailyClose"), QStringLiteral("รายการปิดงานนำส่ง")) {
    ListSetup s;
    s.toolBar = {
        {ID_EXPORT, QStringLiteral("ส่งออก Excel"), QStringLiteral("x-office-spreadsheet"), {}},
        {ID_COLLAPSE, QStringLiteral("ย่อ"), QStringLiteral("go-up"), {}},
        {ID_EXPAND, QStringLiteral("ขยาย"), QStringLiteral("go-down"), {}},
        {ID_VIEWS, QStringLiteral("ดูรายการปิดงานนำส่ง"), QStringLiteral("x-office-presentation"), {}},
        {ID_CLOSE, QStringLiteral("ปิดหน้าจอ"), QStringLiteral("window-close"), {}},
    };
    s.closeId = ID_CLOSE;
    s.exportId = ID_EXPORT;
    s.collapseId = ID_COLLAPSE;
    s.expandId = ID_EXPAND;
    s.viewsId = ID_VIEWS;
    s.keys = {{Qt::Key_F1, ID_HELP}, {Qt::Key_F7, ID_SEARCH}};
    s.iconStrip = QStringLiteral("Icons/SubMenu.PNG");
    s.stripFirstId = 500;
    s.stripCount = 12;
    // The pickers wait for the first kind; a tick never refills the list, nor does activation.
    s.pickersEnabled = false;
    s.reloadOnActivation = false;
    s.reloadOnDateChange = false;
    for (int kind = 1; kind <= RemittanceKindCount; ++kind) {
        m_grids << GridOf(kind, GridUse::Closing);
        s.views << m_grids.last().view;
    }
    Setup(s);

    connect(DateBegin(), &QDateEdit::dateChanged, this, &frmJobDailyClose::OnDateChanged);
    connect(DateEnd(), &QDateEdit::dateChanged, this, &frmJobDailyClose::OnDateChanged);
    connect(Grid(), &SGGrid::CellChanged, this, &frmJobDailyClose::UpdateRowData);
}

int frmJobDailyClose::ViewKind() const {
    return CurrentViewId() == 0 ? 0 : CurrentViewId() - (ID_VIEW_FIRST - 1);
}

const RemittanceGrid* frmJobDailyClose::CurrentGrid() const {
    const int kind = ViewKind();
    return kind >= 1 && kind <= m_grids.size() ? &m_grids[kind - 1] : nullptr;
}

bool frmJobDailyClose::OnCommand(int id) {
    switch (id) {
    case ID_HELP:
        MessageBox::Show(QStringLiteral("No help now."), AppTitle());
        return true;
    case ID_SEARCH:
        SearchData();
        return true;
    default:
        return false;
    }
}

void frmJobDailyClose::OnViewChanged(int) {
    EnablePickers(true);
}

void frmJobDailyClose::SearchData() {
    if (ViewKind() == 0) {
        // Nothing to list yet; the box is emptied as after any search.
        if (PrepareSearchBox(SearchBox()))
            SearchBox()->clear();
        return;
    }
    ListWindow::SearchData();
}

void frmJobDailyClose::OnDateChanged() {
    // Every step of a picker lists the shown kind again, without the search. A begin after the
    // end selects no day, so the list is empty then.
    if (ViewKind() != 0)
        Guarded([this] { ReloadCurrent(false); });
}

void frmJobDailyClose::UpdateRowData(int row, int col) {
    const RemittanceGrid* g = CurrentGrid();
    SGGrid* grid = Grid();
    if (!g || col != g->statusColumn || row < 1 || row > grid->RowCount())
        return;
    const bool box = grid->CellValue(col, row).toBool();
    const qint64 line = grid->CellValue(g->lineKeyColumn, row).toLongLong();
    const qint64 payment = grid->CellValue(1, row).toLongLong();
    const bool written = Guarded([&] {
        if (!MainConnection)
            throw DbError(DbError::GeneralFailure,
                          QStringLiteral("Operation is not allowed when the object is closed."));
        if (WriteHandOn(*MainConnection, g->table, line, payment, box, HandOnStampNow()) ==
            HandOnWrite::NoSuchLine) {
            // Deleted, or re-keyed by a correction, since the list was read: the list is read
            // again once the grid has finished with the click.
            MessageBox::Warning(QStringLiteral("ไม่พบข้อมูลที่คุณต้องการค้นหา."));
            QTimer::singleShot(0, this, [this] { Guarded([this] { ReloadCurrent(false); }); });
            return;
        }
        // The records window shows the new state when it is next activated.
        MarkDataSaved();
    });
    if (written)
        return;
    // Not written: the box never shows a state the file does not hold. The stored one read
    // again, or the state before the click when even that read fails.
    bool stored = !box;
    try {
        if (MainConnection)
            if (const auto s = ReadHandOn(*MainConnection, g->table, line, payment))
                stored = *s;
    } catch (const std::exception&) {
    }
    grid->SetCellValue(col, row, stored);
}
