/*
 * Compacts the live database from a small dialog and tells the clerk how it ended. The start slot
 * notes both paths, closes the main connection, compacts on the worker, opens the connection again
 * and then chooses a message. A standard exception from the run is folded into the outcome, so it
 * too passes through the reopening. The choice of message rests on the cause: only a damaged file
 * brings the advice to restore a back-up.
 */
#include "admin/frmCompact.h"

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

// A new QFileInfo reads the size from disk at each call, so the label follows the file after a
// run. A missing file shows as size 0.
void frmCompact::ShowFileSize() {
    lblSize->setText(FileSizeText(QFileInfo(DataBasePath).size()));
}

void frmCompact::cmdStart_Click() {
    if (Busy())
        return;
    const QString path = DataBasePath;
    const QString copy = RepairedDataBasePath();
    // The worker must find the file without this program's main connection on it. Both paths were
    // copied to locals first, so the run does not read the global.
    CloseDataBase();
    DbMaintenance::CompactOutcome out;
    try {
        out = RunInWorker<DbMaintenance::CompactOutcome>(
            [&](const DbMaintenance::Progress& p) { return DbMaintenance::CompactDatabase(path, copy, p); });
    } catch (const std::exception& e) {
        // Only the result is filled in; the cause and the sizes keep the values they had before
        // the run.
        out.result = DbMaintenance::Outcome{-1, QString::fromLocal8Bit(e.what())};
    }
    // The program goes on with its database, compacted or as it was.
    OpenDataBase();
    ShowFileSize();
    using Cause = DbMaintenance::CompactOutcome::Cause;
    // The sizes in this message come from the outcome, since the label by now shows the size after
    // the run only.
    if (out.result.Ok()) {
        MessageBox::Show(
            QStringLiteral("ซ่อมแซมฐานข้อมูลเรียบร้อยแล้ว.\nขนาดไฟล์ก่อนซ่อมแซม : %1\nขนาดไฟล์หลังซ่อมแซม : %2")
                .arg(FileSizeText(out.sizeBefore), FileSizeText(out.sizeAfter)),
            QStringLiteral("รายงานสถานะ"), MsgIcon::Information);
    } else if (out.cause == Cause::Damaged) {
        MessageBox::Show(QStringLiteral("ฐานข้อมูลเสียหาย ไม่สามารถซ่อมแซมได้ ข้อมูลในฐานข้อมูลยังคงเดิม "
                                        "กรุณากู้คืนข้อมูลจากไฟล์ที่สำรองไว้.\n%1")
                             .arg(out.result.description),
                         QStringLiteral("รายงานความผิดพลาด"), MsgIcon::Critical);
    } else {
        // The file is sound and as it was: the clerk is told what stopped the run, never to
        // restore a back-up over the sales made since.
        QString why;
        // For a cause other than these two, why and advice both stay empty and the message rests
        // on the code and description.
        if (out.cause == Cause::DiskFull)
            why = QStringLiteral(" เนื่องจากพื้นที่ว่างในดิสก์ไม่พอ (ดิสก์เต็ม)");
        else if (out.cause == Cause::InUse)
            why = QStringLiteral(" เนื่องจากไฟล์ฐานข้อมูลกำลังถูกใช้งานจากเครื่องอื่น");
        QString advice;
        if (out.cause == Cause::DiskFull)
            advice = QStringLiteral("กรุณาเพิ่มพื้นที่ว่างในดิสก์ แล้วลองใหม่อีกครั้ง.\n");
        else if (out.cause == Cause::InUse)
            advice = QStringLiteral("กรุณาปิดโปรแกรมที่เครื่องอื่นก่อน แล้วลองใหม่อีกครั้ง.\n");
        // The description is inserted after the code, so a percent sign within it is not taken for
        // a placeholder.
        MessageBox::Show(
            QStringLiteral("ไม่สามารถซ่อมแซมฐานข้อมูลได้") + why +
                QStringLiteral(" ข้อมูลในฐานข้อมูลยังคงเดิม ไม่มีการเปลี่ยนแปลงข้อมูลใด ๆ.\n") + advice +
                QStringLiteral("Error : %1\n%2").arg(out.result.code).arg(out.result.description),
            QStringLiteral("รายงานความผิดพลาด"), MsgIcon::Critical);
    }
}

// There is no Busy test here; the slot relies on cmdExit being disabled while a step runs.
void frmCompact::cmdExit_Click() {
    done(QDialog::Rejected);
}
