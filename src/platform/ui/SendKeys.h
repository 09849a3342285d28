#pragma once

#include <QString>

// Simulated keystrokes for this program only. The text uses the script-host notation: "{TAB}",
// "+{TAB}" (Shift), "^{RIGHT}" (Ctrl), "{F2}", "{ENTER}", "{ESC}", "{RIGHT 3}" (a repeat count),
// plain characters. The keys are queued and delivered, one after another in order, to the widget
// that has the focus at the moment each key is delivered, after the current event handler has
// returned. With wait set, the queue is delivered before the call returns.
void SendKeys(const QString& keys, bool wait = false);
// Delivers every queued key now (tests).
void FlushSendKeys();
// Keys queued and not yet delivered.
int PendingSendKeys();
// Parses a key text; false when the text holds an unknown key name or an unbalanced brace.
// (SendKeys ignores such a text entirely.)
bool IsValidSendKeys(const QString& keys);
