/*
 * Holds the process-wide lists behind the window tests and the one routine that puts everything
 * back between them. WhenModal timers, extra resets and recorded end codes gather in
 * function-local statics, which ResetSeams empties or runs. Its order counts: watches and windows
 * go first, shared variables near the end, registered resets last.
 */
#include "WindowTest.h"

#include "KeyBurst.h"

#include "platform/report/ReportPrinter.h"
#include "platform/system/CashDrawer.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RegistryStore.h"
#include "platform/system/Shell.h"
#include "platform/system/SingleInstance.h"
#include "platform/system/SystemLocale.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/LockKeys.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SendKeys.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/frmStatus.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QList<std::function<void()>>& ExtraResets() {
    static QList<std::function<void()>> resets;
    return resets;
}

// A QPointer turns null when its timer deletes itself, so ResetSeams can skip watches that have
// already finished.
QList<QPointer<QTimer>>& Watches() {
    static QList<QPointer<QTimer>> watches;
    return watches;
}

QList<int>& EndCodes() {
    static QList<int> codes;
    return codes;
}

// The registry store of the test process: never the user's own.
QString TestStoreFile() {
    // Static, so the folder and the path stay the same for the whole run and are removed at exit.
    static QTemporaryDir dir;
    return QDir(dir.path()).filePath(QStringLiteral("registry.ini"));
}

} // namespace

void WindowTestDetail::Track(QTimer* timer) {
    Watches().append(timer);
}

void AddSeamReset(std::function<void()> reset) {
    ExtraResets().append(std::move(reset));
}

const QList<int>& EndProgramCodes() {
    return EndCodes();
}

void ResetSeams() {
    // Stopped before the windows close, so a leftover watch cannot act on a later dialog.
    for (const QPointer<QTimer>& t : Watches())
        if (t) {
            t->stop();
            t->deleteLater();
        }
    Watches().clear();
    DiscardBurst();
    CloseAllForms();
    FlushSendKeys();
    FormRegistry::SetChildHost(nullptr);

    // Off and on again drops what is scripted as well as what was recorded.
    MessageBox::SetTestMode(false);
    MessageBox::SetTestMode(true);
    MessageBox::ClearAnswers();
    MessageBox::ClearRecords();
    FileDialog::SetTestMode(false);
    FileDialog::SetTestMode(true);
    FileDialog::ClearRecords();
    Shell::SetTestMode(true);
    Shell::ClearOpened();
    Shell::ClearCopied();
    Clock::Reset();
    SetProgramFolder(QString());
    ClearSystemLocaleOverride();
    SingleInstance::ReleaseHeld();
    CashDrawer::SetRecorder({});
    CashDrawer::SetDevicePath(QString());
    // Removed before the store is pointed at it again, so values from the previous test are gone.
    QFile::remove(TestStoreFile());
    RegistryStore::SetFile(TestStoreFile());
    EndCodes().clear();
    SetEndProgramHandler([](int code) { EndCodes().append(code); });
    frmStatus::SetDurationMs(0);
    ReportPrinter::SetTestMode(true); // no printer until a test adds one; no job recorded
    ResetPublicVars();
    // Run in the order added and kept for good; adding the same reset twice runs it twice.
    for (const auto& reset : ExtraResets())
        reset();
}
