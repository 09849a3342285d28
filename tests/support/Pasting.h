#pragma once

// The ways a clerk pastes into a box or an open grid cell, for tests that paste each way.
//
//   for (PasteWay way : PasteWays()) { box->clear(); PasteInto(box, "1a2b3", way); ... }

#include <QList>
#include <QString>

class QWidget;

enum class PasteWay { CtrlV, ShiftInsert, ContextMenu, Drop, MiddleClick };

// Every way, the middle click only where the platform has a selection clipboard.
QList<PasteWay> PasteWays();
QString PasteWayName(PasteWay way);
// Puts text on the clipboard (and the selection) and pastes it into target the given way: the
// key pressed on target, its context menu's Paste chosen, the text dropped on it, or a middle
// click on it.
void PasteInto(QWidget* target, const QString& text, PasteWay way);
