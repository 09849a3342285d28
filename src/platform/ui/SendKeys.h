#pragma once

#include <QList>
#include <QString>
#include <Qt>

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

// One key of a key text: the key code, its modifiers and the text it types.
struct KeyStroke {
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
};
// The keys of a key text, in order; false (out left as it was) on a text IsValidSendKeys refuses.
bool ParseSendKeys(const QString& keys, QList<KeyStroke>* out);
