/*
 * Lets the user choose another database file and stores its path in the settings file. The browse
 * button fills a read-only box; saving tests that path, asks for confirmation, writes it, stamps
 * the log-out and ends the program, because the new path takes effect at the next start. Leaving
 * the dialog writes nothing. Function keys and Esc arrive through KeyPreview, the arrow keys of
 * the browse button through eventFilter.
 */
#include "shell/login/frmLocateDataBase.h"

#include "platform/db/Connection.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FocusChain.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "shell/common/INIread.h"
#include "shell/common/INIwrite.h"
#include "shell/common/frmStatus.h"
#include "shell/common/gHelpers.h"
#include "shell/common/gOpenDB.h"
#include "shell/login/UserLog.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {
// Changes one colour in a copy of the box's own palette, so its other colours are kept.
void ColourTitle(QGroupBox* box, const QColor& colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::WindowText, colour);
    box->setPalette(p);
}
} // namespace

frmLocateDataBase::frmLocateDataBase(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmLocateDataBase"));
    setWindowTitle(QStringLiteral("กำหนดตำแหน่งของไฟล์ฐานข้อมูล"));
    setModal(true);

    auto* fraData = new QGroupBox(QStringLiteral(" เลือกตำแหน่งไฟล์ MS Access "), this);
    fraData->setObjectName(QStringLiteral("fraData"));
    ColourTitle(fraData, QColor(0x80, 0x00, 0x00));
    auto* lblOpenDB = new QLabel(QStringLiteral("เลือกไฟล์ข้อมูล"), fraData);
    lblOpenDB->setObjectName(QStringLiteral("lblOpenDB_0"));
    txtSelectMDB = new QLineEdit(fraData);
    txtSelectMDB->setObjectName(QStringLiteral("txtSelectMDB"));
    // Only the browse button changes the path.
    txtSelectMDB->setEnabled(false);
    cmdOpenDB = new QToolButton(fraData);
    cmdOpenDB->setObjectName(QStringLiteral("cmdOpenDB"));
    cmdOpenDB->setToolTip(QStringLiteral("ค้นหา"));
    cmdOpenDB->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdOpenDB->setFocusPolicy(Qt::StrongFocus);
    connect(cmdOpenDB, &QToolButton::clicked, this, &frmLocateDataBase::cmdOpenDB_Click);
    auto* pathRow = new QHBoxLayout(fraData);
    pathRow->addWidget(lblOpenDB);
    pathRow->addWidget(txtSelectMDB, 1);
    pathRow->addWidget(cmdOpenDB);

    auto* fraDescription = new QGroupBox(QStringLiteral(" คำอธิบาย "), this);
    fraDescription->setObjectName(QStringLiteral("fraDescription"));
    auto* imgDescription = new QLabel(fraDescription);
    imgDescription->setObjectName(QStringLiteral("imgDescription"));
    imgDescription->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    lblDescription = new QLabel(fraDescription);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    QPalette dp = lblDescription->palette();
    dp.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    lblDescription->setPalette(dp);
    auto* descRow = new QHBoxLayout(fraDescription);
    descRow->addWidget(imgDescription, 0, Qt::AlignTop);
    descRow->addWidget(lblDescription, 1);

    cmdSave = new QPushButton(QStringLiteral("&บันทึกข้อมูล F8"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(QStringLiteral("&ปิดหน้าจอ Esc"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    connect(cmdSave, &QPushButton::clicked, this, &frmLocateDataBase::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmLocateDataBase::cmdExit_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(fraData);
    outer->addWidget(fraDescription);
    outer->addLayout(buttons);

    // The disabled path box cannot take the focus, so the chain runs from the browse button to
    // save and then to exit.
    setTabOrder(cmdOpenDB, cmdSave);
    setTabOrder(cmdSave, cmdExit);

    // The dialog's keys, wherever the focus is; the open button's arrows before the button.
    new KeyPreview(this, [this](QKeyEvent* e, QWidget*) { return HandleFormKey(e); });
    // Sends the button's key presses through eventFilter before the button sees them.
    cmdOpenDB->installEventFilter(this);

    try {
        txtSelectMDB->setText(ReadINI());
    } catch (const std::exception& e) {
        // A settings file that cannot be read or written: the path stays empty and cannot be saved.
        MessageBox::Error(0, QString::fromLocal8Bit(e.what()));
    }
    lblDescription->setText(QStringLiteral(
        "การกำหนดตำแหน่งที่เก็บของไฟล์ฐานข้อมูลสำหรับโปรแกรมนี้ มีจุดประสงค์เพื่อให้ระบบสามารถใช้งานได้ในแบบหลายผู้ใช้งาน "
        "(Multiuser) หรือ สามารถมองเห็นข้อมูลข้ามเครื่องกันได้ในระบบเครือข่าย (Local Area Network) เดียวกัน."));

    // A twip is 1/1440 inch, so at 96 dpi the size is 513 by 184 pixels. expandedTo takes the
    // larger value in each direction, so a bigger font does not cut off the text in the fixed
    // window.
    setFixedSize(TwipsSize(7695, 2760).expandedTo(sizeHint()));
    // The available area leaves out the taskbar, so the dialog is centred in the space that can be
    // used.
    if (QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

QString frmLocateDataBase::ReadINI() {
    return ReadDataBasePath();
}

// Writes the box's text as it stands; cmdSave_Click has to run CheckDataBaseFile on it first.
void frmLocateDataBase::WriteINI() {
    WriteIniValue(SettingsFilePath(), QStringLiteral("Default"), QStringLiteral("Data"),
                  txtSelectMDB->text());
}

namespace {

// True when path, stored as the "Data" value, reads back as written. The settings-file rule ends
// a section at any line holding "[", so such a path would read back empty and the next start
// would silently open the default database. Tried on a copy; the settings file is not touched.
bool ReadsBackFromSettings(const QString& path) {
    QTemporaryDir dir;
    // Without a temporary folder the trial cannot be made, and the path is let through rather than
    // refused for an unrelated reason. The folder and the copy are removed when dir goes out of
    // scope.
    if (!dir.isValid())
        return true;
    const QString copy = dir.filePath(QStringLiteral("Velmora.ini"));
    // The trial runs on the present contents, as the real write will. With no settings file yet,
    // the write starts from none.
    if (QFileInfo::exists(SettingsFilePath()))
        QFile::copy(SettingsFilePath(), copy);
    try {
        WriteIniValue(copy, QStringLiteral("Default"), QStringLiteral("Data"), path);
        // A path such as D:\shop[1]\data.mdb reads back empty under that rule, so the comparison
        // fails and the file is refused.
        return ReadIniValue(copy, QStringLiteral("Default"), QStringLiteral("Data")) == path;
    } catch (const DbError&) {
        return true; // the real write reports its own failure
    }
}

} // namespace

// Returns an empty string when the file can be used, otherwise the message to show. The tests run
// in order: the file exists, its path survives the settings file, and it opens as a database with
// the user table.
QString frmLocateDataBase::CheckDataBaseFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QStringLiteral("ไม่พบไฟล์ข้อมูล : %1").arg(path);
    if (!ReadsBackFromSettings(path))
        return QStringLiteral("ไม่สามารถบันทึกตำแหน่งไฟล์ข้อมูลนี้ได้ เนื่องจากชื่อมีเครื่องหมาย \"[\" "
                              "กรุณาย้ายไฟล์ไปไว้ในโฟลเดอร์อื่น : %1")
            .arg(path);
    try {
        // The program's own tables must be readable, or the next start could not log anybody in.
        Connection probe;
        // A connection of its own, so the main connection stays open and in use while the chosen
        // file is tried. The count is not looked at: an empty user table passes, a missing one
        // throws.
        probe.Open(path);
        probe.Scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_SM_User"));
        probe.Close();
    } catch (const DbError&) {
        return QStringLiteral("ไฟล์ที่เลือกไม่ใช่ไฟล์ฐานข้อมูลของโปรแกรม : %1").arg(path);
    }
    return {};
}

// True tells the key preview that the key has been dealt with. Esc is handled here so that it
// takes the same path as the exit button.
bool frmLocateDataBase::HandleFormKey(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1:
        MessageBox::Show(QStringLiteral("No help now."), AppTitle());
        return true;
    case Qt::Key_F8:
        cmdSave_Click();
        return true;
    case Qt::Key_Escape:
        cmdExit_Click();
        return true;
    default:
        return false;
    }
}

// Right and Down go to the next field, Left and Up to the previous one. Returning true keeps the
// button from also acting on the arrow, which would move the focus by Qt's own rule.
bool frmLocateDataBase::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (watched == cmdOpenDB) {
            if (ke->key() == Qt::Key_Right || ke->key() == Qt::Key_Down) {
                FocusNextField(cmdOpenDB);
                return true;
            }
            if (ke->key() == Qt::Key_Left || ke->key() == Qt::Key_Up) {
                FocusPreviousField(cmdOpenDB);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmLocateDataBase::cmdOpenDB_Click() {
    try {
        const QString chosen =
            FileDialog::GetOpenFileName(this, QStringLiteral("เลือกตำแหน่งไฟล์ Microsoft Access"),
                                        ProgramFolder(), QStringLiteral("Microsoft Access (*.mdb)"));
        // An empty result means the file dialog was cancelled, and the path already shown is kept.
        // The absolute form does not depend on the folder the program is started from.
        if (!chosen.isEmpty())
            txtSelectMDB->setText(QFileInfo(chosen).absoluteFilePath());
    } catch (const std::exception& e) {
        MessageBox::Show(QStringLiteral("Error: 0\n%1").arg(QString::fromLocal8Bit(e.what())), AppTitle());
    }
}

// The order matters: nothing is written until the path has passed and the user has agreed, and the
// session is not wound up until the path is stored.
void frmLocateDataBase::cmdSave_Click() {
    const QString path = txtSelectMDB->text();
    // A path the program cannot open is never stored: the next start would end on it.
    const QString problem = CheckDataBaseFile(path);
    // The dialog stays open after the warning, so another file can be chosen.
    if (!problem.isEmpty()) {
        MessageBox::Warning(problem);
        return;
    }
    if (!MessageBox::Confirm(QStringLiteral("หากคุณบันทึกข้อมูลใหม่ จะต้องเริ่มต้นการทำงานของโปรแกมใหม่อีกครั้ง."),
                             QStringLiteral("ยืนยันการบันทึกข้อมูล")))
        return;
    // When the write fails, the method returns before the log-out stamp and the close, so the
    // program keeps running on its present database.
    try {
        WriteINI();
    } catch (const std::exception& e) {
        MessageBox::Error(0, QString::fromLocal8Bit(e.what()));
        return;
    }
    ShowWaitWindow(this);
    DeleteViewerTempFiles();
    // The stamp goes through the main connection and so must come before CloseDataBase.
    try {
        StampLogOut();
    } catch (const DbError&) {
        // The new path is stored; a stamp that cannot be written does not keep the program running.
    }
    CloseDataBase();
    SuppressFaultDialog();
    EndProgram(0);
    // Reached only when the end of the process is intercepted (tests).
    done(QDialog::Accepted);
}

// Closes without calling WriteINI, so a path chosen but not saved is dropped.
void frmLocateDataBase::cmdExit_Click() {
    done(QDialog::Rejected);
}
