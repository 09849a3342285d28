#pragma once

#include <QString>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QObject;

// Key filters and pastes: a box that filters its typed characters filters what is pasted into it
// the same way.
//
//   InstallKeyFilter(txtPostCode, DigitKeyOnly);  // typed keys and every paste
//   InstallPasteFilter(txtPostID, CodeKeyOnly);   // pastes only: the window filters the typed
//                                                 // keys in its own handler (ApplyKeyFilter)
//
// A paste (Ctrl+V, Shift+Insert, the context menu's Paste, a middle click, a dropped text) types
// its text: the blanks and line breaks around it are trimmed, then every character goes through
// the filter as a typed key would, at the cursor. It goes in whole or not at all: a control
// character, a character the filter refuses, or one the box does not take (its cap) leaves the
// box as it was. A character the filter rewrites (CodeKeyOnly's capitals) goes in rewritten.

// Filters on the character code of a typed key (8 Backspace, 13 Enter). Each returns the code to
// keep; 0 means the key is discarded and the caller's code is set to 0 as well. CodeKeyOnly
// returns a small letter as its capital and leaves the caller's code as it was.
short DigitKeyOnly(short& code);
short DecimalKeyOnly(short& code, const QLineEdit* field);
short DecimalTextKeyOnly(short& code, const QString& text);
short LetterKeyOnly(short& code);
short LetterOrDigitKeyOnly(short& code);
short CodeKeyOnly(short& code);

void SelectAllText(QLineEdit* box);

// True when typed characters (typed of them) fit into box under a cap of cap characters: they
// replace the box's selection, so the cap counts the text as it would be after the replacement
// (a full box whose text is selected takes a typed character). cap 0 is no cap.
bool RoomToType(const QLineEdit* box, int cap, int typed = 1);

// The program never changes the machine's keyboard layout; it records the wanted layout and
// reports whether it is one the program can type (US English "00000409").
bool SwitchKeyboardLayout(const QString& layoutId);
QString RequestedKeyboardLayout();

using KeyFilterFn = std::function<short(short&)>;

// The character code a key event would type: its text's character (a Thai letter gives its
// Unicode value), a control code for Ctrl+letter (Ctrl+C is 3), 8 for Backspace, 13 for Enter,
// 27 for Esc; 0 for keys that type nothing (arrows, function keys, Tab, Delete).
short KeyEventCode(const QKeyEvent* e);

// Runs a filter on a key press inside a key handler or event filter. Returns true when the
// caller must stop handling the event: the key was discarded, or the filter changed the code and
// a rewritten key press has already been delivered to target. Keys that type nothing, Esc,
// Backspace and Enter are left alone (false) so the window's own handling still sees them. A
// paste key (Ctrl+V, Shift+Insert) on a box pastes the clipboard through the filter (true).
bool ApplyKeyFilter(QObject* target, QKeyEvent* e, const KeyFilterFn& filter);
// The same for a key handler of the focus widget itself (a rewritten key goes to the focus widget).
bool ApplyKeyFilter(QKeyEvent* e, const KeyFilterFn& filter);

// Installs the filter on a box for good (an event filter owned by the box). The box takes its
// characters as key presses only (no input method), so every typed character passes the filter;
// what is pasted passes it too (InstallPasteFilter).
void InstallKeyFilter(QLineEdit* box, KeyFilterFn filter);
// Only the pastes into box pass the filter. With no filter a paste is still typed: trimmed,
// control characters and line breaks refused, whole or not at all.
void InstallPasteFilter(QLineEdit* box, KeyFilterFn filter);

// The text a paste types: the clipboard's text with the blanks and line breaks around it trimmed.
QString PasteText(const QString& clipboard);
// True for a character no paste types (control characters, line breaks, NUL, DEL). With a
// filter, characters beyond the key codes are refused too, as typed ones are.
bool RefusedInPaste(QChar c);
// Pastes text (as the clipboard holds it) into box at its cursor, replacing the selection,
// through filter (see above). False, and the box as it was, when the paste is refused.
bool PasteThroughFilter(QLineEdit* box, const QString& text, const KeyFilterFn& filter);
// Sends every paste into box to paste(text) instead of the box's own insert; text is the raw
// clipboard (or dropped) text. For editors whose typing goes through a handler of their own.
void RoutePastes(QLineEdit* box, std::function<void(const QString&)> paste);
