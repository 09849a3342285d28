#pragma once

// One process-wide instance per window class. A window class registers a factory under its
// own class name ("frmPAYMain"); naming the window through Instance() creates it when it is not
// loaded, and its close releases it, so the next use starts afresh. A name without a factory
// (a window not built into this program) yields nullptr and its command does nothing. A dialog
// is shown modally through ShowModalForm, each time on a fresh instance.

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class FormRegistry {
public:
    using Factory = std::function<QWidget*()>;
    // Opens a child window inside the main window (set by the main window; tests may replace it).
    using ChildHost = std::function<void(QWidget*)>;

    static void Register(const QString& name, Factory factory);
    static bool IsRegistered(const QString& name);

    // The loaded instance, created (and its objectName set to name) when there is none.
    static QWidget* Instance(const QString& name);
    // The loaded instance or nullptr; never creates.
    static QWidget* Loaded(const QString& name);
    // Loaded windows in the order they were created.
    static QList<QWidget*> LoadedForms();

    // Shows the window as a child of the main window and brings it to the front.
    static QWidget* ShowChild(const QString& name);
    static void SetChildHost(ChildHost host);
    // Shows a registered dialog modally and releases it once closed, so each showing starts a
    // fresh instance; returns its result. A registered window that is no dialog is shown as a
    // child instead; -1 then, and when the name is not registered.
    static int ShowModalForm(const QString& name);

    // Closes the window (its close handler runs) and releases it at once.
    static void Unload(QWidget* form);

    template <class T> static T* Get(const QString& name) { return qobject_cast<T*>(Instance(name)); }
};

// True when a loaded window of that name exists; names compare without regard to case.
bool IsFormLoaded(const QString& name);
// Unloads every loaded window except the main window "frmMain" (and keep, when given: a dialog
// that closes the others and goes on), one by one in load order.
void CloseAllForms(const QWidget* keep = nullptr);
// The question asked before every window is closed for a database operation; true on OK.
bool AskCloseAllForms();
