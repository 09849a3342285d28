#pragma once

class QKeyEvent;
class QWidget;

// What the grid's view and its cell editors read alike from a key and from the focus.
namespace SGKeys {

// The character code of a key, as the typing notifications pass it (13 Enter, 8 Backspace,
// 27 Esc, else the typed character); 0 for keys that type nothing (arrows, function keys,
// shortcuts).
short CodeOf(const QKeyEvent* key);
// True when w is grid or lies inside it: the focus has not left the grid.
bool InsideGrid(const QWidget* w, const QWidget* grid);

} // namespace SGKeys
