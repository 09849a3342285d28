#pragma once

// The frame of the compaction and back-up dialogs: a fixed dialog whose long steps run on a
// worker thread with a connection of their own, while a progress bar moves and the window keeps
// repainting. While a step runs the dialog cannot be closed and its buttons are disabled.

#include "admin/DatabaseMaintenance.h"

#include <QDialog>
#include <functional>

class QProgressBar;
class QPushButton;

class MaintenanceDialog : public QDialog {
    Q_OBJECT
public:
    explicit MaintenanceDialog(QWidget* parent = nullptr);

    bool Busy() const { return m_busy; }

protected:
    // Runs work on a worker thread and returns once it is done; events keep flowing meanwhile.
    // The worker reports progress through the callback it is given.
    template <class R> R RunInWorker(const std::function<R(const DbMaintenance::Progress&)>& work) {
        R result{};
        RunWork([&](const DbMaintenance::Progress& p) { result = work(p); });
        return result;
    }
    void RunWork(const std::function<void(const DbMaintenance::Progress&)>& work);

    // Every button of the dialog that a running step disables.
    void AddCommandButton(QPushButton* b);

    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

    QProgressBar* prgStatus = nullptr;

private:
    bool m_busy = false;
    QList<QPushButton*> m_buttons;
};

// The size of a file in the dialogs' messages: "1,234 KB".
QString FileSizeText(qint64 bytes);
