#pragma once
// A modal window of another subsystem in a window test: exec() runs the test's script at once
// instead of waiting for a clerk, and answers Accepted. Hand one to the window's dialog seam.
#include <QDialog>

#include <functional>

class StandIn : public QDialog {
public:
    explicit StandIn(std::function<void()> run) : m_run(std::move(run)) {}
    int exec() override {
        m_run();
        return Accepted;
    }

private:
    std::function<void()> m_run;
};
