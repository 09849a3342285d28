#include "admin/frmCompact.h"

#include "platform/system/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmCompact::frmCompact(QWidget* parent) : MaintenanceDialog(parent) {
    setObjectName(QStringLiteral("frmCompact"));
    setWindowTitle(QStringLiteral("ซ่อมแซมฐานข้อมูล"));

    lblPath = new QLabel(this);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lblPath->setWordWrap(true);
    lblPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblSize = new QLabel(this);
    lblSize->setObjectName(QStringLiteral("lblSize"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ไฟล์ฐานข้อมูล :"), lblPath);
    form->addRow(QStringLiteral("ขนาดไฟล์ :"), lblSize);

    cmdStart = new QPushButton(QStringLiteral("&เริ่มซ่อมแซมฐานข้อมูล"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->setDefault(true);
    cmdExit = new QPushButton(QStringLiteral("&ปิดหน้าจอ Esc"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    AddCommandButton(cmdStart);
    AddCommandButton(cmdExit);
    connect(cmdStart, &QPushButton::clicked, this, &frmCompact::cmdStart_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmCompact::cmdExit_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdExit);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(prgStatus);
    outer->addLayout(buttons);

    lblPath->setText(DataBasePath);
    ShowFileSize();
    setFixedSize(TwipsSize(7200, 2400).expandedTo(sizeHint()));
}

void frmCompact::ShowFileSize() {
    lblSize->setText(FileSizeText(QFileInfo(DataBasePath).size()));
}

void frmCompact::cmdStart_Click() {
    if (Busy())
        return;
    const QString path = DataBasePath;
    const QString copy = ProgramFile(QStringLiteral("RepairedDB.mdb"));
    CloseDataBase();
    DbMaintenance::CompactOutcome out;
    try {
        out = RunInWorker<DbMaintenance::CompactOutcome>(
            [&](const DbMaintenance::Progress& p) { return DbMaintenance::CompactDatabase(path, copy, p); });
    } catch (const std::exception& e) {
        out.result = DbMaintenance::Outcome{-1, QString::fromLocal8Bit(e.what())};
    }
    // The program goes on with its database, compacted or as it was.
    OpenDataBase();
    ShowFileSize();
    if (out.result.Ok()) {
        MessageBox::Show(QStringLiteral("ซ่อมแซมฐานข้อมูลเรียบร้อยแล้ว.\nขนาดไฟล์ก่อนซ่อมแซม : %1\nขนาดไฟล์หลังซ่อมแซม : %2")
                             .arg(FileSizeText(out.sizeBefore), FileSizeText(out.sizeAfter)),
                         QStringLiteral("รายงานสถานะ"), MsgIcon::Information);
    } else if (out.damaged) {
        MessageBox::Show(QStringLiteral("ฐานข้อมูลเสียหาย ไม่สามารถซ่อมแซมได้ ข้อมูลในฐานข้อมูลยังคงเดิม "
                                        "กรุณากู้คืนข้อมูลจากไฟล์ที่สำรองไว้.\n%1")
                             .arg(out.result.description),
                         QStringLiteral("รายงานความผิดพลาด"), MsgIcon::Critical);
    } else {
        MessageBox::Error(out.result.code, out.result.description);
    }
}

void frmCompact::cmdExit_Click() {
    done(QDialog::Rejected);
}
