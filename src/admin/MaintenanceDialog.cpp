/*
 * Runs a long database operation on a worker thread while a modal dialog stays painted and shows
 * its progress. RunWork spins a local event loop until the worker ends, then passes any exception
 * on to its caller. While it runs, the busy flag makes the close, key and reject handlers refuse
 * to dismiss the dialog.
 */
#include "admin/MaintenanceDialog.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <atomic>
#include <exception>
#include <thread>

MaintenanceDialog::MaintenanceDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setModal(true);
    prgStatus = new QProgressBar(this);
    prgStatus->setObjectName(QStringLiteral("prgStatus"));
    prgStatus->setRange(0, 100);
    prgStatus->setValue(0);
}

void MaintenanceDialog::AddCommandButton(QPushButton* b) { m_buttons << b; }

void MaintenanceDialog::RunWork(const std::function<void(const DbMaintenance::Progress&)>& work) {
    m_busy = true;
    for (QPushButton* b : m_buttons)
        b->setEnabled(false);
    prgStatus->setValue(0);

    QEventLoop loop;
    QPointer<QProgressBar> bar = prgStatus;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work([bar](int percent) {
                // Progress arrives on the worker thread, so the bar is updated through an event
                // queued to its own thread.
                QMetaObject::invokeMethod(
                    bar.data(), [bar, percent] {
                        if (bar)
                            bar->setValue(percent);
                    },
                    Qt::QueuedConnection);
            });
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued, so a worker that finishes before exec() starts still ends the loop; a direct
        // quit() would be lost.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    // User input waits until the step is over; paint and timer events go on.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Joining first makes it certain that the worker has finished writing failure before it is
    // read here.
    worker.join();

    for (QPushButton* b : m_buttons)
        b->setEnabled(true);
    m_busy = false;
    if (failure)
        std::rethrow_exception(failure);
}

void MaintenanceDialog::closeEvent(QCloseEvent* e) {
    if (m_busy)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

void MaintenanceDialog::keyPressEvent(QKeyEvent* e) {
    if (m_busy) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void MaintenanceDialog::reject() {
    if (!m_busy)
        QDialog::reject();
}

// Rounds up to whole KB: 1025 bytes give "2 KB", 0 bytes "0 KB".
QString FileSizeText(qint64 bytes) {
    return QLocale(QLocale::English).toString((bytes + 1023) / 1024) + QStringLiteral(" KB");
}
