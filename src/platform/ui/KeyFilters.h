#pragma once

#include <QString>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QObject;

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
// Backspace and Enter are left alone (false) so the window's own handling still sees them.
bool ApplyKeyFilter(QObject* target, QKeyEvent* e, const KeyFilterFn& filter);
// The same for a key handler of the focus widget itself (a rewritten key goes to the focus widget).
bool ApplyKeyFilter(QKeyEvent* e, const KeyFilterFn& filter);

// Installs the filter on a box for good (an event filter owned by the box). The box takes its
// characters as key presses only (no input method), so every typed character passes the filter.
void InstallKeyFilter(QLineEdit* box, KeyFilterFn filter);
