#pragma once

// What bench_remittance and bench_closing share beyond the statement timing: a main-window host
// for the child windows, the timing of a list step against its statements run bare, and the
// result lines.

#include "BenchHost.h"
#include "StatementTiming.h"
#include "platform/db/Connection.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace RemittanceBench {

inline double Ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The main window's child area, as the program shows its list windows.
using Host = BenchHost;

// Lets posted events run and paints the window, so a step's time includes what the clerk waits
// for on screen.
inline void Settle(QWidget* w) {
    QCoreApplication::processEvents();
    if (w)
        w->repaint();
}

struct Line {
    QString name;
    double windowMs = 0;
    double bareMs = 0;
    int rows = 0;
    bool met = false;
};

// Times step (after prepare, untimed) runs times after a warm-up, each run's statements timed
// again bare straight after it. Target: within 2 x bare, or bare + 10 ms when that is larger.
inline Line MeasureList(const QString& name, int runs, QWidget* window, const std::function<void()>& prepare,
                        const std::function<void()>& step, const std::function<int()>& rows) {
    sqlite3* db = MainConnection->Handle();
    const StepTimes times = TimeStep(
        db, runs,
        [&] {
            prepare();
            Settle(window);
        },
        [&] {
            step();
            Settle(window);
        });
    Line l{name, times.windowMs, times.bareMs, rows(), false};
    l.met = !times.statements.empty() && l.windowMs <= std::max(2 * l.bareMs, l.bareMs + 10);
    return l;
}

inline void Print(const Line& l) {
    const double ratio = l.bareMs > 0 ? l.windowMs / l.bareMs : 0;
    std::printf("%s window %8.1f ms   bare %7.1f ms   ratio %6.1f   rows %6d   %s\n",
                qPrintable(l.name.leftJustified(34)), l.windowMs, l.bareMs, ratio, l.rows,
                l.met ? "target met" : "MISSED");
    std::fflush(stdout);
}

} // namespace RemittanceBench
