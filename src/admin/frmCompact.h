#pragma once

// Compacts and checks the shop's database: the path and size, a start button and a progress bar.
// The main connection is closed for the run and opened again afterwards, whatever the outcome.

#include "admin/MaintenanceDialog.h"

class QLabel;
class QPushButton;

class frmCompact : public MaintenanceDialog {
    Q_OBJECT
public:
    explicit frmCompact(QWidget* parent = nullptr);

public slots:
    void cmdStart_Click();
    void cmdExit_Click();

private:
    void ShowFileSize();

    QLabel* lblPath = nullptr;
    QLabel* lblSize = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdExit = nullptr;
};
