/*
 * Keeps the factories and the list of living windows in one process-wide registry. Showing a
 * window goes through Instance, which returns the loaded one or runs its factory and records the
 * result. The list does not own the windows: closing destroys them, and their entries are pruned
 * at the next lookup.
 */
#include "shell/common/FormRegistry.h"

#include "platform/ui/MessageBox.h"

#include <QDialog>
#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

struct Registry {
    QHash<QString, FormRegistry::Factory> factories; // keyed by lower-cased name
    // A QPointer turns null when its widget is destroyed, so a window the user closed leaves an
    // empty entry for Prune to drop.
    QList<QPointer<QWidget>> loaded;
    FormRegistry::ChildHost host;
};

Registry& R() {
    static Registry r;
    return r;
}

void Prune() {
    R().loaded.removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
}

} // namespace

void FormRegistry::Register(const QString& name, Factory factory) {
    R().factories.insert(name.toLower(), std::move(factory));
}

bool FormRegistry::IsRegistered(const QString& name) {
    return R().factories.contains(name.toLower());
}

QWidget* FormRegistry::Loaded(const QString& name) {
    Prune();
    const QString wanted = name.toLower();
    for (const auto& p : R().loaded)
        if (p->objectName().toLower() == wanted)
            return p.data();
    return nullptr;
}

QWidget* FormRegistry::Instance(const QString& name) {
    if (QWidget* w = Loaded(name))
        return w;
    auto it = R().factories.constFind(name.toLower());
    if (it == R().factories.constEnd())
        return nullptr;
    QWidget* w = (*it)();
    if (!w)
        return nullptr;
    // Loaded finds windows by objectName, so a name set by the factory itself must equal the
    // registered one, apart from case.
    if (w->objectName().isEmpty())
        w->setObjectName(name);
    w->setAttribute(Qt::WA_DeleteOnClose);
    R().loaded.append(w);
    return w;
}

int FormRegistry::ShowModalForm(const QString& name) {
    // Held in a QPointer because exec itself deletes a dialog that has WA_DeleteOnClose; the check
    // after it then sees null and nothing is deleted twice.
    QPointer<QWidget> w = Instance(name);
    if (!w)
        return -1;
    auto* dlg = qobject_cast<QDialog*>(w.data());
    if (!dlg) {
        ShowChild(name);
        return -1;
    }
    const int result = dlg->exec();
    // Released once closed, so the next showing starts afresh.
    if (w)
        delete w.data();
    return result;
}

QList<QWidget*> FormRegistry::LoadedForms() {
    Prune();
    QList<QWidget*> out;
    for (const auto& p : R().loaded)
        out << p.data();
    return out;
}

void FormRegistry::SetChildHost(ChildHost host) {
    R().host = std::move(host);
}

QWidget* FormRegistry::ShowChild(const QString& name) {
    QWidget* w = Instance(name);
    if (!w)
        return nullptr;
    if (R().host)
        R().host(w);
    else
        w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void FormRegistry::Unload(QWidget* form) {
    if (!form)
        return;
    // Closing may already destroy the form; the guard shows whether it still exists before
    // anything is deleted below.
    QPointer<QWidget> guard(form);
    QWidget* outer = form;
    // In an MDI area the form sits inside a subwindow frame, which has to go too or an empty frame
    // would remain.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        outer = sub;
    outer->close();
    // Released now rather than at the next event-loop pass, so callers see it unloaded at once.
    if (outer != form && !guard.isNull())
        delete outer;
    else if (!guard.isNull())
        delete form;
    Prune();
}

bool IsFormLoaded(const QString& name) {
    return FormRegistry::Loaded(name) != nullptr;
}

void CloseAllForms(const QWidget* keep) {
    // LoadedForms returns a copy, so Unload can prune the registry's own list during the loop.
    for (QWidget* w : FormRegistry::LoadedForms())
        if (w != keep && w->objectName() != QLatin1String("frmMain"))
            FormRegistry::Unload(w);
}

bool AskCloseAllForms() {
    return MessageBox::Show(QStringLiteral("คุณอนุญาตให้ระบบทำการปิดหน้าต่างในโปรแกรมทุกตัว?"),
                            QStringLiteral("ยืนยันการปิดโปรแกรม"), MsgIcon::Question, MsgButtons::OkCancel,
                            MsgAnswer::Cancel) == MsgAnswer::Ok;
}
