/*
 * Asks for a file name through Qt's dialogs or, in test mode, answers from a queue of scripted
 * names and logs each request. The flag, queue and log are shared by the whole program, so names
 * left over from one test answer the next dialogs.
 */
#include "platform/ui/FileDialog.h"

#include <QFileDialog>
#include <QQueue>

namespace {
bool g_testMode = false;
QQueue<QString> g_names;
QList<FileDialog::Record> g_records;

// The suffix and overwrite arguments never reach here: a scripted "report" comes back without an
// extension.
QString NextScripted(const QString& title, const QString& dir, const QString& filter, bool save) {
    g_records.append({title, dir, filter, save});
    return g_names.isEmpty() ? QString() : g_names.dequeue();
}
} // namespace

QString FileDialog::GetSaveFileName(QWidget* parent, const QString& title, const QString& dir,
                                    const QString& filter, const QString& defaultSuffix, bool confirmOverwrite) {
    if (g_testMode)
        return NextScripted(title, dir, filter, true);
    // Built by hand because the static getSaveFileName takes no default suffix.
    QFileDialog dialog(parent, title, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString FileDialog::GetOpenFileName(QWidget* parent, const QString& title, const QString& dir,
                                    const QString& filter) {
    if (g_testMode)
        return NextScripted(title, dir, filter, false);
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

// Turning test mode off drops unused names but keeps the records until ClearRecords.
void FileDialog::SetTestMode(bool on) {
    g_testMode = on;
    if (!on)
        g_names.clear();
}

bool FileDialog::TestMode() {
    return g_testMode;
}

void FileDialog::SetNextFileName(const QString& name) {
    g_names.enqueue(name);
}

QList<FileDialog::Record> FileDialog::Records() {
    return g_records;
}

void FileDialog::ClearRecords() {
    g_records.clear();
}
