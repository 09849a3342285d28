/*
 * Turns key events into character codes and tests, by climbing the parent widgets, whether a
 * widget belongs to the grid.
 */
#include "platform/grid/SGGridKeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace SGKeys {

short CodeOf(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    // Enter, Backspace and Esc are answered above this test, so they keep their codes even with
    // Ctrl held.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const QString t = key->text();
    if (t.isEmpty() || !t[0].isPrint())
        return 0;
    return short(t[0].unicode());
}

bool InsideGrid(const QWidget* w, const QWidget* grid) {
    for (; w; w = w->parentWidget())
        if (w == grid)
            return true;
    return false;
}

} // namespace SGKeys
