#pragma once

// What the clerk sees of a summary window, for the window tests: the shown columns and cells of
// its grid and the checked items of its views pop-up.

#include "platform/grid/SGGrid.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QStringList>

// Headings of the columns shown.
inline QStringList ShownHeadings(const SGGrid* g) {
    QStringList out;
    for (int c = 1; c <= g->ColumnCount(); ++c)
        if (!g->IsColumnHidden(c))
            out << g->ColumnCaption(c);
    return out;
}

// The shown cells of each data row, joined by "|".
inline QStringList ShownRows(const SGGrid* g) {
    QStringList out;
    for (int r = 1; r <= g->RowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= g->ColumnCount(); ++c)
            if (!g->IsColumnHidden(c))
                cells << g->CellText(c, r);
        out << cells.join(u'|');
    }
    return out;
}

// The ids of the views pop-up ("mnuViews") items that carry a check mark as it opens.
inline QList<int> CheckedViews(const QWidget* w) {
    auto* menu = w->findChild<QMenu*>(QStringLiteral("mnuViews"));
    QList<int> out;
    if (!menu)
        return out;
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (a->isChecked())
            out << a->data().toInt();
    return out;
}
