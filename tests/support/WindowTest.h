#pragma once

// The one base of every window test: ResetSeams() in each init() (and cleanup()) puts every test
// seam back, and WhenModal<T>() answers a modal dialog the code under test opens.
//
//   void init() { ResetSeams(); ... open the fixture database ... }
//   void cleanup() { ResetSeams(); }
//   WhenModal<frmLogin>([](frmLogin* d) { ...fill and accept d... });
//   d.exec();   // or the command that shows it
//
// A new seam: reset it in ResetSeams() (WindowTest.cpp) when its library is one this support
// library links; a seam of a subsystem library registers its reset once with AddSeamReset() in
// its test's initTestCase().

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <functional>

// Puts every seam back: drops the key bursts not yet delivered (KeyBurst.h), closes the loaded
// windows and flushes queued keys; message boxes, file
// dialogs and shell opens in test mode with nothing recorded or scripted; the clock real; the
// program folder the executable's; the system locale the machine's; no single-copy lock held; no
// cash-drawer device; printing in test mode with no printer and no job; the registry store on an
// empty file of the test's own; EndProgram
// recorded (EndProgramCodes) instead of ending; the wait window instant; the process-wide
// variables at their start values (the database connections closed); no WhenModal watch left
// from an earlier test; then every reset added with AddSeamReset.
void ResetSeams();
// Adds a reset that ResetSeams runs from now on (seams of libraries this one does not link).
void AddSeamReset(std::function<void()> reset);
// The codes EndProgram was called with since the last ResetSeams.
const QList<int>& EndProgramCodes();

namespace WindowTestDetail {
// The watch timers of WhenModal, stopped by ResetSeams.
void Track(QTimer* timer);
} // namespace WindowTestDetail

// Runs fn once on the next modal dialog of type T once it shows. The watch ends after giveUpMs
// (or with the next ResetSeams) when no such dialog came; deleting the returned timer ends it too.
template <class T> QPointer<QTimer> WhenModal(std::function<void(T*)> fn, int giveUpMs = 20000) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    WindowTestDetail::Track(timer);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, fn, waited, giveUpMs] {
        if (auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            fn(dlg);
            return;
        }
        *waited += timer->interval();
        if (*waited >= giveUpMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return timer;
}
