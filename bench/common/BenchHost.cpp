/*
 * Builds and shows a 1366 by 768 main window around an MDI area, and hands FormRegistry a callback
 * that places child widgets in it, maximised and active.
 */
#include "BenchHost.h"

#include "platform/system/Memory.h"
#include "shell/common/FormRegistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

BenchHost::BenchHost() {
    // As the program does at start-up.
    KeepFreedMemoryForReuse();
    m_main.menuBar()->addMenu(QStringLiteral("แฟ้มข้อมูล"));
    m_mdi = new QMdiArea(&m_main);
    m_main.setCentralWidget(m_mdi);
    m_main.resize(1366, 768);
    m_main.show();
    FormRegistry::SetChildHost([this](QWidget* w) {
        // A widget that already has a subwindow keeps it, so showing it again adds no second one.
        QMdiSubWindow* sub = nullptr;
        for (QMdiSubWindow* s : m_mdi->subWindowList())
            if (s->widget() == w)
                sub = s;
        if (!sub)
            sub = m_mdi->addSubWindow(w);
        sub->showMaximized();
        m_mdi->setActiveSubWindow(sub);
    });
}
