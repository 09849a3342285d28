#pragma once

// The ten remittance kinds and their grids, as data. The remittance list shows a kind's lines
// with their hand-on state as text; the closing window shows the same grid with the state as a
// check box the clerk ticks and the line's own key in one more hidden column. Both take the
// columns, the query, the search columns, the row mapping and the day sum from here.

#include "remittance/HandOn.h"
#include "shell/lists/ListWindow.h"

#include <QDate>
#include <QString>

// What one kind is called and what it lists. Kinds: 1 postal items, 2 water, 3 electricity,
// 4 telephone, 5 internet, 6 bank transfers, 7 credit card, 8 hire purchase, leasing and loans,
// 9 insurance, 10 other goods and services.
struct RemittanceKind {
    int kind = 0;
    short serviceFK = 0;  // the ServiceFK of the lines (1 for postal items)
    QString viewItem;     // the views pop-up's item of both windows
    QString printItem;    // the remittance list's print pop-up item
    QString viewCaption;  // the remittance list's caption while the kind is listed
    QString printCaption; // ... while its slip is shown
    QString closeCaption; // the closing window's caption while the kind is listed
};

constexpr int RemittanceKindCount = 10;
// The kind 1..10; nullptr for any other number.
const RemittanceKind* FindRemittanceKind(int kind);

enum class GridUse { List, Closing };

// One kind's grid in one window: the list-window view (command id 511 + kind, the kind's item
// and caption, columns, query, search columns, row mapping, the day groups with their sums) and
// where the hand-on state sits in it.
struct RemittanceGrid {
    ListView view;
    HandOnTable table = HandOnTable::Post;
    int statusColumn = 0;  // the hand-on column: text in the list, the clerk's check box when closing
    int lineKeyColumn = 0; // closing only: the hidden key of the line's own row; 0 in the list
};

RemittanceGrid GridOf(int kind, GridUse use);

// The view's query for the days from begin to end, with the search text over the grid's search
// columns when search is set: the statement and its bound values.
SqlCondition GridQuery(const RemittanceGrid& grid, bool search, const QString& searchText, const QDate& begin,
                       const QDate& end);
