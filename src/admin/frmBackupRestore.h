#pragma once

// Back-up of the shop's database to a file the clerk names, and restore of such a file over it.
// Each operation writes one line to Logging.txt beside the program. A restore ends the program,
// so the next start upgrades the restored file and logs in against its users.

#include "admin/MaintenanceDialog.h"

class QLabel;
class QPushButton;

class frmBackupRestore : public MaintenanceDialog {
    Q_OBJECT
public:
    explicit frmBackupRestore(QWidget* parent = nullptr);

    // The name offered for a new back-up: "Velmora_" and the Buddhist-era "yyyyMMdd_HHmm", ".mdb".
    static QString DefaultBackupName(const QDateTime& now);

public slots:
    void cmdBackup_Click();
    void cmdRestore_Click();
    void cmdExit_Click();

private:
    // Runs one back-up on the worker and logs it; the outcome and whether the log was written.
    DbMaintenance::Outcome Backup(const QString& target, bool* logged);
    bool Log(const QString& operation, const QString& source, const QString& target,
             const DbMaintenance::Outcome& outcome);

    QLabel* lblPath = nullptr;
    QPushButton* cmdBackup = nullptr;
    QPushButton* cmdRestore = nullptr;
    QPushButton* cmdExit = nullptr;
};
