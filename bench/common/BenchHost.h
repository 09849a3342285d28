#pragma once

// The main window as the benchmarks host the list windows: a menu bar over the child area, as the
// program's main window has. With the menu bar, a maximised child shows no title bar of its own
// (its buttons go to the menu bar), so a step paints what the clerk sees.

#include <QMainWindow>

class QMdiArea;

class BenchHost {
public:
    BenchHost();
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

private:
    QMainWindow m_main;
    QMdiArea* m_mdi = nullptr;
};
