/*
 * Plays key presses, typed text and drop-down choices into the running application's widgets.
 * PressKey and TypeText ask KeyTarget for the receiver at each key, since an earlier key may have
 * moved the focus. Both, like a successful ChooseInList, end in FlushKeys; TypeText calls it once,
 * after its last character.
 */
#include "CounterKeys.h"

#include "platform/ui/SendKeys.h"
#include "shell/common/FormRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTest>

QWidget* KeyTarget() {
    if (QWidget* w = QApplication::focusWidget())
        return w;
    return FormRegistry::Loaded(QStringLiteral("frmPaymentMain"));
}

void FlushKeys() {
    // A flushed key may queue further keys, hence several passes; the limit of five ends a chain
    // that keeps refilling the queue.
    for (int i = 0; i < 5 && PendingSendKeys() > 0; ++i)
        FlushSendKeys();
    QApplication::processEvents();
    // processEvents leaves deferred deletes alone, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PressKey(int key, Qt::KeyboardModifiers mods) {
    if (QWidget* w = KeyTarget())
        QTest::keyClick(w, Qt::Key(key), mods);
    FlushKeys();
}

void TypeText(const QString& text) {
    for (const QChar ch : text) {
        QWidget* w = KeyTarget();
        if (!w)
            break;
        if (ch.unicode() < 128) {
            QTest::keyClick(w, ch.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &release);
        }
    }
    FlushKeys();
}

bool ChooseInList(QWidget* grid, const QString& text) {
    auto* cb = grid ? grid->findChild<QComboBox*>(QStringLiteral("SGGridDropDown")) : nullptr;
    if (!cb)
        return false;
    const int i = cb->findText(text);
    if (i < 0)
        return false;
    cb->hidePopup();
    cb->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice.
    emit cb->activated(i);
    FlushKeys();
    return true;
}
