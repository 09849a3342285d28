#pragma once

// No dialog hides the program. Installed once on the application (Install(), from main), this
// watches every top-level window of the process:
// - A dialog, or any other window shown modal, asks the window manager for no minimise,
//   maximise or full-screen button, whatever its own flags said, unless KeepMinimiseButton()
//   marked it before it showed (a window whose design has that button; it still gets no
//   maximise).
// - A modal window that the window manager minimises anyway comes back at once, with the
//   windows behind it that went down with it, in the state they had (a maximised main window
//   stays maximised): the program is never left blocked behind a window nobody can see.
// - A modal window that kept its minimise button takes the program with it: the other windows
//   minimise too, and whichever of them comes back brings the modal window back on top.
// Message boxes, file and print dialogs are dialogs like any other here; nothing has to be
// called per window except KeepMinimiseButton.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class ModalWindows : public QObject {
    Q_OBJECT
public:
    // Installs the watch on the application; a second call does nothing.
    static void Install();
    // The window keeps the minimise button it asks for (call before it first shows).
    static void KeepMinimiseButton(QWidget* window);

    // The flags a window of these flags is shown with when it is a dialog or modal.
    static Qt::WindowFlags Corrected(Qt::WindowFlags flags, bool keepMinimise);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CorrectFlags(QWidget* w);
    void StateChanged(QWidget* w, Qt::WindowStates before);
    void BringBack(QWidget* modal);
    void TakeDownBehind(QWidget* modal);

    QList<QPointer<QWidget>> m_takenDown; // windows minimised along with a modal window
};
