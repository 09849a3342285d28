/*
 * Performs one paste gesture on a widget by sending it, or its window, the events that the gesture
 * would cause. PasteWays lists the gestures to loop over, and PasteInto loads the clipboard before
 * each one, so the earlier clipboard content is lost.
 */
#include "Pasting.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QWidget>
#include <QWindow>

QList<PasteWay> PasteWays() {
    QList<PasteWay> ways{PasteWay::CtrlV, PasteWay::ShiftInsert, PasteWay::ContextMenu, PasteWay::Drop};
    if (QGuiApplication::clipboard()->supportsSelection())
        ways.append(PasteWay::MiddleClick);
    return ways;
}

QString PasteWayName(PasteWay way) {
    switch (way) {
    case PasteWay::CtrlV:
        return QStringLiteral("Ctrl+V");
    case PasteWay::ShiftInsert:
        return QStringLiteral("Shift+Insert");
    case PasteWay::ContextMenu:
        return QStringLiteral("context menu");
    case PasteWay::Drop:
        return QStringLiteral("drop");
    case PasteWay::MiddleClick:
        return QStringLiteral("middle click");
    }
    return {};
}

void PasteInto(QWidget* target, const QString& text, PasteWay way) {
    QClipboard* clip = QGuiApplication::clipboard();
    clip->setText(text);
    // A middle click pastes from the selection, not from the clipboard, so both get the text.
    if (clip->supportsSelection())
        clip->setText(text, QClipboard::Selection);
    const QPoint centre = target->rect().center();
    switch (way) {
    case PasteWay::CtrlV:
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        break;
    case PasteWay::ShiftInsert:
        QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case PasteWay::ContextMenu: {
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, centre, target->mapToGlobal(centre));
        QApplication::sendEvent(target, &menuEvent);
        // The menu is looked for among the target's children; hidden ones are passed over, so only
        // the menu now open is used.
        for (QMenu* menu : target->findChildren<QMenu*>()) {
            if (!menu->isVisible())
                continue;
            // Qt names the Paste action of its standard edit menus this way, so the match does not
            // depend on the caption's language.
            for (QAction* a : menu->actions())
                if (a->objectName() == QLatin1String("edit-paste"))
                    a->trigger();
            menu->close();
        }
        break;
    }
    case PasteWay::Drop: {
        // As the window system delivers a drop: to the window, which finds the widget under it.
        QMimeData data;
        data.setText(text);
        // A top-level widget has a window handle only once its native window exists, so show the
        // target before a drop.
        QWindow* window = target->window()->windowHandle();
        // The window expects its own coordinates: a 120 x 24 target has its centre at (59, 11),
        // and if it sits at (30, 40) in the window the drop lands at (89, 51).
        const QPoint at = target->mapTo(target->window(), centre);
        // The window settles the receiving widget on the enter event; a drop without one would
        // have no target.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        break;
    }
    case PasteWay::MiddleClick:
        QTest::mouseClick(target, Qt::MiddleButton, Qt::NoModifier, centre);
        break;
    }
}
