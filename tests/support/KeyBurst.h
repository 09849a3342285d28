#pragma once

// Keys typed ahead, delivered the way the window system delivers them: a fast clerk or a scanner
// types a whole burst before the program has handled its first key, so every key of the burst is
// queued before any is handled, and the program's own posted work (queued calls, zero timers,
// SendKeys) runs only after the burst. Each key is delivered when its turn comes to whatever has
// the focus then (an open popup, a modal dialog that has opened meanwhile, else the focus widget's
// window), through Qt's window-system key path: the shortcut system sees it first, then the
// window's focus widget, as with a key from the keyboard. The text is in SendKeys notation.
//
//   TypeBurst(QStringLiteral("{DOWN}~307"));        // returns once the keys and the work they
//                                                   // posted have run
//   WhenModal<frmCheckBillPayment>([](auto* d) { TypeBurst(QStringLiteral("1000~~")); });
//   TypeBurst(QStringLiteral("{F8}"));              // a dialog a key opens takes the keys behind it
//   QueueBurst(QStringLiteral("~~")); d.exec();    // queue only; the caller's event loop delivers
//
// A burst started while another is pending is queued behind it. ResetSeams drops what is left.

#include <QString>

// How often a table row types its burst: a fault that shows in 2 runs of 5 lets all of them pass
// less than once in a hundred.
constexpr int kBurstRuns = 10;

// Queues the keys and runs the event loop until they are delivered and the work they posted has
// run. False (with a warning, nothing queued) on a text SendKeys does not take.
bool TypeBurst(const QString& keys);
// Only queues the keys; they are delivered by the next turns of the event loop.
bool QueueBurst(const QString& keys);
// Key events (presses and releases) queued and not yet delivered.
int PendingBurstKeys();
// Runs the event loop until every queued key is delivered, then the posted work, SendKeys and
// deferred deletes, until the program is idle.
void SettleBurst();
// Drops the keys not yet delivered (ResetSeams).
void DiscardBurst();
