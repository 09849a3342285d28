#pragma once

class QLineEdit;
class QWidget;

// Moving between fields: going on from a key handler, and what a box does as it is entered.
//
// Going on to the next field from a key handler. A handler that takes Enter or an arrow to move
// on to the next field (or back to the previous one) calls these instead of posting a Tab
// (SendKeys "{TAB}" / "+{TAB}"): the focus moves at once, inside the handler, along the window's
// tab order, to the field Tab or Shift+Tab would reach, with the same focus reason (a line box
// reached this way selects its text, as with Tab). A key the clerk typed ahead, already queued
// behind this one, therefore reaches the field moved to; a posted Tab would come only after it,
// and the key would land in the field just left.
//
//   if (IsEnterKey(e)) { FocusNextField(box); return true; }   // box: the field being left
//   if (e->key() == Qt::Key_Up) { FocusPreviousField(box); return true; }
//
// The step starts at the focus widget of from's window (from itself when it has the focus) and
// goes as Tab goes from there: the focus widget's own rule first (a date picker commits what was
// typed), then the window's tab order, so a control that would keep Tab to itself (a text area,
// a date box's sections, a table) is left all the same. False when nothing else in the window
// takes the focus.
bool FocusNextField(QWidget* from);
bool FocusPreviousField(QWidget* from);

// A box whose whole text is selected whenever it takes the focus, whatever brought the focus, so
// the first key typed there replaces the text. The selection is made at once, as the focus
// arrives, never later: a later selection would catch a key already typed into the box. A click
// that gave the focus places the cursor after that; its release selects again, unless the click
// dragged a selection of its own. Installed for good (owned by the box).
void SelectTextOnEntry(QLineEdit* box);
