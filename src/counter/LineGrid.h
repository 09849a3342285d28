#pragma once

// One kind of counter line (postal items, bills, bank transfers, goods) on its grid. Each kind
// is a LineGrid of its own that builds its grid's columns, fills it from a saved transaction,
// adds a line, recomputes a line and answers the keys typed into its cells.
//
// How to write a line kind
// ------------------------
//   class ThingLines : public LineGrid {
//   public:
//       ThingLines(SGGrid* grid, LineHost& host) : LineGrid(grid, host) {}
//       void Setup() override {              // the columns, after ApplyGridLook()
//           ApplyGridLook();
//           AddColumns({{"ThingPK", QStringLiteral("ThingPK"), 0}, ...},
//                      [this](int n) { Grid()->SetColumnHidden(n, n == 1); });
//       }
//       void Load(qint64 pk) override { Fill(LoadThingLines(*MainConnection, pk)); }
//       void AddLine() override {            // the add command
//           AppendLine(::VerifyThingData(Lines()), NewThingLine(), firstColumn);
//       }
//   protected:
//       void UpdateRowData() override;       // recomputes line GridRow(), then Host().CalFee()
//       void OnKeyTyped(int col, short* code) override;  // per-column key rules
//   };
//
// The edit protocol is wired here, once for every kind:
// - the recompute hangs on the grid's EditEnded, the one signal every end of an edit gives
//   (Enter, Tab, a move, the focus leaving, a command's EndEdits): nothing calls it again by
//   hand, so a line is recomputed exactly once per edit;
// - GridRow() is the row the last event of the grid was about (the row whose edit ended, the
//   row a key was typed into, the current row after a move);
// - a change made through a list column's drop-down reaches OnListChosen before the edit ends,
//   so the recompute sees the chosen service; once the line is recomputed, MoveOnFromList goes
//   on along the line. A choice that keeps the cell's value, and Enter on a closed list cell,
//   reach the grid's Enter (EnterPressed) and go on the same way; the grid gives no Enter after
//   a choice the line has already gone on from, so a line never moves twice;
// - the moves of a line's Enter chain go through MoveTo, at once rather than by queued keys:
//   keys the clerk typed ahead of the program land in the cell the chain opened.
// - a kind may also recompute its current line on Enter on a closed cell and when the focus
//   leaves the grid (RecomputeOnEnterAndLeave): a loaded line, whose amounts show as stored
//   ("1,000.00"), takes its recomputed form ("1000.00") without an edit. These come on top of
//   the one recompute of each edit.
// Every handler runs in Guarded (shell/common/Guarded.h): a failing query shows the standard
// error box and that step does nothing more.

#include "counter/LineHost.h"
#include "counter/PaymentDraft.h"
#include "rates/RateCore.h"
#include "shell/common/Guarded.h"

#include <QObject>
#include <functional>
#include <initializer_list>

class SGGrid;

class LineGrid : public QObject {
    Q_OBJECT
public:
    LineGrid(SGGrid* grid, LineHost& host);

    SGGrid* Grid() const { return m_grid; }
    int GridRow() const { return m_gridRow; }

    // Rows as lines (column n at index n - 1) and back.
    CounterLine LineOf(int row) const;
    void PutLine(int row, const CounterLine& line);
    QList<CounterLine> Lines() const;
    // Replaces every row by these lines (the saved lines of a transaction being corrected).
    void Fill(const QList<CounterLine>& lines);

    // Builds the grid's columns (the grid has no rows yet).
    virtual void Setup() = 0;
    // Fills the grid's drop-down lists; a list that fails to fill shows the error box and stays
    // empty, the others are filled.
    virtual void FillLists() {}
    // The saved lines of a transaction being corrected.
    virtual void Load(qint64 transactionPK) = 0;

    // The counter's commands on this kind of line. The window ends every open edit before it
    // runs one, so the line the clerk was typing in has been recomputed.
    virtual void AddLine() = 0;
    // Opens the current line for correcting; nothing on a row that is no line.
    virtual void EditLine();
    // Removes the current line and renews the total.
    void DeleteLine();

    // Commits an open edit: its EditEnded recomputes the line.
    void EndEdit();

protected:
    struct Column {
        const char* key;
        QString caption;
        int widthTwips; // 0 hidden, -1 the grid's default
    };
    // The look the counter's grids share; clears the columns and the rows.
    void ApplyGridLook();
    // Adds the columns in order (numbers from 1) with their keys, captions and widths, then
    // gives each column's number to shape, which sets what differs by column.
    void AddColumns(std::initializer_list<Column> columns, const std::function<void(int)>& shape);

    // Recomputes line GridRow() and the counter's total.
    virtual void UpdateRowData() {}
    // A character typed into an open cell of line GridRow(); set *code to 0 to refuse it.
    virtual void OnKeyTyped(int col, short* code);
    // A value chosen from column col's list on line GridRow(), before the edit ends.
    virtual void OnListChosen(int col);
    // Where line GridRow() goes on after a choice in column col's list (MoveTo).
    virtual void MoveOnFromList(int col);
    // The column the edit command opens.
    virtual int EditColumn() const { return 0; }

    // Appends newLine and opens its column firstCol for typing when the present lines pass
    // their check (no refusal); else shows the refusal and adds nothing.
    void AppendLine(const std::optional<CheckFailure>& refusal, const CounterLine& newLine, int firstCol);
    // Rewrites line GridRow() by rule; false when there is no such line.
    bool RewriteLine(const std::function<void(CounterLine&)>& rule);
    // A service or bank found by its name into line GridRow() by apply; nothing when none was
    // found (renamed or removed since the list was filled: the line's check asks again).
    void ApplyService(const std::optional<RateCore::ServiceRow>& found,
                      void (*apply)(CounterLine&, const ServiceChoice&));
    // Enter in an open cell: the cell is kept, the edit ends (and recomputes the line) and
    // column next opens; next 0 ends the line's chain there.
    void EnterTo(short* code, int next);
    // Makes column col of line GridRow() current; opened for typing when open is set.
    void MoveTo(int col, bool open);
    // From now on the current line is recomputed on Enter on a closed cell (before the grid's own
    // Enter) and when the focus leaves the grid.
    void RecomputeOnEnterAndLeave();
    // GridRow() is a line of the grid.
    bool HasGridRow() const;
    void SetGridRow(int row) { m_gridRow = row; }
    LineHost& Host() const { return m_host; }

private:
    SGGrid* m_grid;
    LineHost& m_host;
    int m_gridRow = 0;
    // The list column whose choice changed the cell under edit, 0 for none.
    int m_chosenColumn = 0;
};
