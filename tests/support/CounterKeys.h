#pragma once

// The clerk's hands on the counter window for tests that drive it by keys: every key goes to the
// focus widget (or to the loaded counter when a closed dialog left no focus), the keys the
// program queues for itself (SendKeys) run after each, and closed cell editors are gone before
// the next key.
//
//   PressKey(Qt::Key_F8);                 // with the tender answered by WhenModal<>
//   TypeText(QStringLiteral("นายทดสอบ"));  // Thai characters arrive as their key texts
//   ChooseInList(grid, QStringLiteral("ธนาคารกรุงไทย"));

#include <QString>
#include <Qt>

class QWidget;

// The widget the clerk's keys reach.
QWidget* KeyTarget();
// Runs the queued SendKeys and the posted events.
void FlushKeys();
void PressKey(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
void TypeText(const QString& text);
// Chooses the entry of an open drop-down cell of grid as a click in its list does; false when
// no list is open or it has no such entry.
bool ChooseInList(QWidget* grid, const QString& text);
