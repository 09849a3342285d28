/*
 * Ties the grid's signals to the virtual hooks of a line kind and gives those hooks the tools to
 * read, change and write back a row. Each signal handler first stores its row in m_gridRow, and
 * RewriteLine and MoveTo work on that row, so code outside a handler must set it before calling
 * them. Rows and columns count from 1, while a CounterLine is indexed from 0.
 */
#include "counter/LineGrid.h"

#include "platform/grid/SGGrid.h"

#include <QKeyEvent>

#include <utility>

LineGrid::LineGrid(SGGrid* grid, LineHost& host) : QObject(grid), m_grid(grid), m_host(host) {
    connect(grid, &SGGrid::CurrentCellChanged, this, [this](int row, int) { m_gridRow = row; });
    connect(grid, &SGGrid::KeyTyped, this, [this](int row, int col, short* code) {
        m_gridRow = row;
        Guarded([&] { OnKeyTyped(col, code); });
    });
    connect(grid, &SGGrid::CellChanged, this, [this](int row, int col) {
        m_gridRow = row;
        if (!m_grid->IsColumnDropDown(col))
            return;
        m_chosenColumn = col;
        Guarded([&] { OnListChosen(col); });
    });
    connect(grid, &SGGrid::EditEnded, this, [this](int row, int) {
        m_gridRow = row;
        // Read and zeroed in one step before the row check, so a choice cannot carry over into the
        // next edit even when the handler returns early.
        const int chosen = std::exchange(m_chosenColumn, 0);
        if (!HasGridRow())
            return;
        Guarded([this] { UpdateRowData(); });
        // Stands outside the guard, so the move is made even when the recompute failed.
        if (chosen > 0)
            MoveOnFromList(chosen);
    });
    connect(grid, &SGGrid::EnterPressed, this, [this](int row, int col) {
        m_gridRow = row;
        if (HasGridRow() && m_grid->IsColumnDropDown(col))
            MoveOnFromList(col);
    });
}

CounterLine LineGrid::LineOf(int row) const {
    CounterLine line;
    for (int c = 1; c <= m_grid->ColumnCount(); ++c)
        line.append(m_grid->CellValue(c, row).toString());
    return line;
}

// Cell gives empty text past the end of a short line, so the row keeps no old values in its last
// columns.
void LineGrid::PutLine(int row, const CounterLine& line) {
    for (int c = 1; c <= m_grid->ColumnCount(); ++c)
        m_grid->SetCellValue(c, row, Cell(line, c));
}

QList<CounterLine> LineGrid::Lines() const {
    QList<CounterLine> out;
    for (int r = 1; r <= m_grid->RowCount(); ++r)
        out.append(LineOf(r));
    return out;
}

void LineGrid::Fill(const QList<CounterLine>& lines) {
    m_grid->SetRowCount(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        PutLine(i + 1, lines.at(i));
}

// A command is no grid event, so the row is taken afresh from the grid. A key of 0 or a blank in
// column 1 marks a row that is no line.
void LineGrid::EditLine() {
    m_gridRow = m_grid->CurrentRow();
    if (!HasGridRow() || KeyOfCell(m_grid->CellValue(1, m_gridRow).toString().trimmed()) == 0)
        return;
    m_grid->setFocus();
    MoveTo(EditColumn(), true);
}

void LineGrid::DeleteLine() {
    m_gridRow = m_grid->CurrentRow();
    if (!HasGridRow())
        return;
    m_grid->RemoveRow(m_gridRow);
    m_host.CalFee();
    m_grid->setFocus();
    // After removing row 2 of 3, the former row 3 is now row 2 and becomes current. After removing
    // the last row the number is past the end and no row is selected here.
    if (m_gridRow <= m_grid->RowCount())
        m_grid->SetCurrentRow(m_gridRow);
}

void LineGrid::EndEdit() {
    m_grid->EndEdit();
}

void LineGrid::ApplyGridLook() {
    SGGrid* g = m_grid;
    const QString tahoma = QStringLiteral("Tahoma");
    SGStyle normal;
    normal.fontFamily = tahoma;
    normal.pointSize = 9;
    g->SetStyle(SGStylePart::Normal, normal);
    SGStyle heading = normal;
    heading.foreColor = Qt::black;
    heading.bold = false;
    g->SetStyle(SGStylePart::Heading, heading);
    SGStyle selection;
    selection.foreColor = Qt::white;
    selection.backColor = QColor(0, 128, 127);
    g->SetStyle(SGStylePart::Selection, selection);
    SGStyle inactive = selection;
    inactive.foreColor = Qt::black;
    g->SetStyle(SGStylePart::InactiveSelection, inactive);
    SGStyle groupHeader;
    groupHeader.fontFamily = tahoma;
    groupHeader.pointSize = 10;
    groupHeader.bold = true;
    g->SetStyle(SGStylePart::GroupHeader, groupHeader);
    SGStyle groupFooter;
    groupFooter.fontFamily = tahoma;
    groupFooter.pointSize = 10;
    groupFooter.foreColor = Qt::blue;
    groupFooter.backColor = QColor(255, 255, 224);
    g->SetStyle(SGStylePart::GroupFooter, groupFooter);
    SGStyle tip;
    tip.fontFamily = tahoma;
    tip.pointSize = 10;
    g->SetStyle(SGStylePart::Tip, tip);
    // Clearing the old columns lets AddColumns number from 1 again when the setup is repeated.
    g->RemoveAllColumns();
    g->SetRowCount(0);
    g->SetHeadingHeight(420);
    g->SetRowHeight(360);
    g->SetColumnWidth(0, 600);
    g->SetRowSelection(false);
}

void LineGrid::AddColumns(std::initializer_list<Column> columns, const std::function<void(int)>& shape) {
    for (const Column& c : columns)
        shape(m_grid->AddColumn(QLatin1String(c.key), c.caption, c.widthTwips));
}

void LineGrid::OnKeyTyped(int, short*) {}

void LineGrid::OnListChosen(int) {}

void LineGrid::MoveOnFromList(int) {}

void LineGrid::AppendLine(const std::optional<CheckFailure>& refusal, const CounterLine& newLine,
                          int firstCol) {
    if (refusal) {
        m_host.Refuse(*refusal);
        return;
    }
    // MoveTo works on m_gridRow, so it must point at the new row before the first cell is opened.
    m_gridRow = m_grid->AppendRow();
    PutLine(m_gridRow, newLine);
    m_grid->setFocus();
    MoveTo(firstCol, true);
}

// The rule works on a copy that is written back whole, so a rule that throws leaves the row
// unchanged.
bool LineGrid::RewriteLine(const std::function<void(CounterLine&)>& rule) {
    if (!HasGridRow())
        return false;
    CounterLine line = LineOf(m_gridRow);
    rule(line);
    PutLine(m_gridRow, line);
    return true;
}

void LineGrid::ApplyService(const std::optional<RateCore::ServiceRow>& found,
                            void (*apply)(CounterLine&, const ServiceChoice&)) {
    if (found)
        RewriteLine([&](CounterLine& line) {
            apply(line,
                  {found->serviceDetailPK, found->serviceFK, found->serviceDetailName, found->serviceRate});
        });
}

// Zeroing the code takes the Enter away from the cell, as the move is made here.
void LineGrid::EnterTo(short* code, int next) {
    *code = 0;
    // Ending the edit runs the EditEnded handler, which sets m_gridRow and may move on from a
    // list. The row is put back so that the next cell opens on the line where Enter was typed.
    const int row = m_gridRow;
    m_grid->EndEdit();
    m_gridRow = row;
    if (next > 0)
        MoveTo(next, true);
}

void LineGrid::MoveTo(int col, bool open) {
    if (!HasGridRow())
        return;
    m_grid->SetCurrentCell(col, m_gridRow);
    if (open)
        m_grid->EditCell();
}

// To be called once per grid: a second call would connect again and recompute twice for each
// event.
void LineGrid::RecomputeOnEnterAndLeave() {
    auto recomputeCurrent = [this] {
        // A grid hidden with its closing window has nothing left to show.
        if (!m_grid->isVisible())
            return;
        // Neither event names a row, so the grid's current one is used.
        m_gridRow = m_grid->CurrentRow();
        if (HasGridRow())
            Guarded([this] { UpdateRowData(); });
    };
    connect(m_grid, &SGGrid::KeyDown, this, [recomputeCurrent](QKeyEvent* e, bool*) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            recomputeCurrent();
    });
    connect(m_grid, &SGGrid::FocusLost, this, recomputeCurrent);
}

// 0 stands for no row, and the upper bound catches a number left over from a removed row.
bool LineGrid::HasGridRow() const {
    return m_gridRow >= 1 && m_gridRow <= m_grid->RowCount();
}
