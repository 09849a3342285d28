/*
 * Shows that start-up is waiting for a database file held by another computer. The static hook is
 * called as the wait goes on: it creates one top-level window when the wait has lasted long
 * enough, moves its bar on later calls and deletes it on a negative time. Each call also runs
 * pending events itself, because the thread is otherwise busy with the open.
 */
#include "shell/common/frmDatabaseWait.h"

#include "shell/common/frmStatus.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace {
// Turns null by itself when the window is deleted, so a later wait builds a new one.
QPointer<frmDatabaseWait> g_wait;
}

frmDatabaseWait::frmDatabaseWait(const QString& path, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmDatabaseWait"));
    setWindowTitle(QStringLiteral("โปรแกรมกำลังรอฐานข้อมูล ... กรุณารอสักครู่"));
    lblStatus = new QLabel(QStringLiteral("ฐานข้อมูลกำลังถูกใช้งานโดยเครื่องอื่น "
                                          "(เช่น กำลังบันทึก สำรองข้อมูล หรือซ่อมแซมฐานข้อมูล)\n"
                                          "โปรแกรมกำลังรอจนกว่าจะใช้งานได้ กรุณารอสักครู่ ..."),
                           this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblPath = new QLabel(path, this);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lblPath->setWordWrap(true);
    prgWait = new QProgressBar(this);
    prgWait->setObjectName(QStringLiteral("prgWait"));
    prgWait->setRange(0, 100);
    prgWait->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addWidget(lblPath);
    layout->addWidget(prgWait);
    setFixedWidth(480);
    setFocusPolicy(Qt::NoFocus);
}

void frmDatabaseWait::keyPressEvent(QKeyEvent* e) {
    // Esc must not end the wait early: the open goes on either way.
    e->accept();
}

// The delete in WhileOpening sends no close event, so this refusal does not keep the window open
// after the wait.
void frmDatabaseWait::closeEvent(QCloseEvent* e) {
    e->ignore();
}

void frmDatabaseWait::WhileOpening(int waitedMs, int limitMs) {
    // Widgets may be touched only on the application's main thread, and only while a QApplication
    // exists.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    if (waitedMs < 0) {
        // Deleting null does nothing, so a wait too short to show the window needs no case of its
        // own.
        delete g_wait.data();
        return;
    }
    if (waitedMs < FileWaitShownAfterMs)
        return;
    if (!g_wait) {
        g_wait = new frmDatabaseWait(DataBasePath);
        // The size must be settled before the move, which centres by the window's rect.
        g_wait->adjustSize();
        if (QScreen* s = QGuiApplication::primaryScreen())
            g_wait->move(s->availableGeometry().center() - g_wait->rect().center());
        g_wait->show();
    }
    // The product is taken in 64 bits so a long wait cannot overflow int. Waiting 1500 of 6000 ms
    // gives 25; a limit of 0 leaves the bar empty.
    g_wait->prgWait->setValue(limitMs > 0 ? qBound(0, int(qint64(waitedMs) * 100 / limitMs), 100) : 0);
    // The window system's answer to the new window and its painting; the clerk's input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
