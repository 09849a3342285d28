#include "shell/main/frmMain.h"

#include "shell/common/FormRegistry.h"
#include "shell/common/Guarded.h"
#include "shell/main/HTMLHelp.h"
#include "shell/common/INIread.h"
#include "shell/login/StartupUpgrade.h"
#include "shell/locale/ThaiLocale.h"
#include "shell/login/UserLog.h"
#include "shell/login/frmLocateDataBase.h"
#include "shell/login/frmLogin.h"
#include "shell/locale/frmRegion.h"
#include "shell/main/frmSplash.h"
#include "shell/common/gHelpers.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

#include "platform/db/DbError.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/SingleInstance.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#ifndef VELMORA_VERSION_MAJOR
#define VELMORA_VERSION_MAJOR 1
#endif
#ifndef VELMORA_VERSION_MINOR
#define VELMORA_VERSION_MINOR 0
#endif

namespace {

// Commands that open a list window as a child of the main window.
const QHash<int, QString>& ChildCommands() {
    static const QHash<int, QString> table = {
        {801, QStringLiteral("frmCustomerMain")},    {1030, QStringLiteral("frmCustomerMain")},
        {803, QStringLiteral("frmPostOfficeMain")},  {1032, QStringLiteral("frmPostOfficeMain")},
        {804, QStringLiteral("frmPostSpecialMain")}, {1033, QStringLiteral("frmPostSpecialMain")},
        {805, QStringLiteral("frmPublicMain")},      {1057, QStringLiteral("frmPublicMain")},
        {806, QStringLiteral("frmPostCodeMain")},    {807, QStringLiteral("frmPrintA12Manual")},
        {1052, QStringLiteral("frmJobDailyMain")},   {1029, QStringLiteral("frmJobDailyClose")},
        {1059, QStringLiteral("frmJobDailyPOST")},   {1043, QStringLiteral("frmReportMain")},
        {1031, QStringLiteral("frmProductMain")},
    };
    return table;
}

// Commands that open a dialog modally.
const QHash<int, QString>& ModalCommands() {
    static const QHash<int, QString> table = {
        {1035, QStringLiteral("frmSetup")},
        {1058, QStringLiteral("frmBackupRestore")},
        {1039, QStringLiteral("frmSplash")},
    };
    return table;
}

QSize MinimumRestoredSize() {
    return TwipsSize(13920, 10890);
}

// The lock that keeps a second copy away lives beside the database. The settings file is only
// read here (never created or written) because nothing may be written before the test.
// The database the lock against a second copy is named after; nothing is written to find it.
QString LockedDataBasePath() {
    QString path;
    try {
        if (QFileInfo::exists(SettingsFilePath()))
            path = ReadIniValue(SettingsFilePath(), QStringLiteral("Default"), QStringLiteral("Data"));
    } catch (const DbError&) {
        // An unreadable settings file is reported by the database opening that follows.
        path.clear();
    }
    if (path.isEmpty())
        path = DefaultDataBasePath();
    return ResolveDataBasePath(path);
}

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    m_mdi->setBackground(palette().brush(QPalette::Dark)); // the application-workspace colour
    setCentralWidget(m_mdi);
    setWindowIcon(CommandIcon(QStringLiteral("mail-send")));
    BuildCommandBars();
    SetCaption();

    FormRegistry::SetChildHost([this](QWidget* w) { HostChild(w); });
    // Every child window comes forward maximised, however it comes forward (a command, the
    // window closed in front of it), so the ones behind it come forward maximised in their turn.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &frmMain::Maximise);

#ifndef QT_NO_SESSIONMANAGER
    // The desktop session ending is one more attempt to close the window: the exit question decides.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!isVisible() || !manager.allowsInteraction())
            return;
        close();
        if (isVisible())
            manager.cancel();
        manager.release();
    });
#endif
}

frmMain::~frmMain() {
    FormRegistry::SetChildHost(nullptr);
}

QString frmMain::MainCaption(int major, int minor) {
    return QStringLiteral("Quenbrill - Velmora Software เวอร์ชั่น %1.%2")
        .arg(major)
        .arg(minor, 2, 10, QLatin1Char('0'));
}

QString frmMain::StatusLine() {
    return QStringLiteral("Velmora - ระบบงานตัวแทนไปรษณีย์และรับชำระค่าบริการ");
}

void frmMain::SetCaption() {
    setWindowTitle(MainCaption(VELMORA_VERSION_MAJOR, VELMORA_VERSION_MINOR));
    SetStatusText(this, StatusLine());
}

void frmMain::BuildCommandBars() {
    auto exec = [this](int id) { Execute(id); };

    const QList<MenuDef> menus = {
        {1022,
         QStringLiteral("รายการประจำวัน"),
         {{1026, QStringLiteral("ชำระค่าบริการ"), QStringLiteral("accessories-calculator"), QString()},
          {1052, QStringLiteral("รายการนำส่งงาน"), QStringLiteral("document-send"),
           QStringLiteral("รายการนำส่งงานบริการต่างๆ"), true},
          {1029, QStringLiteral("รายการปิดงานนำส่ง"), QStringLiteral("document-save"),
           QStringLiteral("ข้อมูลการปิดงานที่นำส่ง")},
          {1059, QStringLiteral("สรุปการนำส่งไปรษณีย์"), QStringLiteral("mail-send"), QString(), true}}},
        {1021,
         QStringLiteral("แสดงรายงาน"),
         {{1043, QStringLiteral("รายงานสรุปบัญชีรายรับ"), QStringLiteral("x-office-document"), QString()}}},
        {1023,
         QStringLiteral("รายการหลัก"),
         {{1030, QStringLiteral("ข้อมูลลูกค้า"), QStringLiteral("x-office-address-book"), QString()},
          {1031, QStringLiteral("ข้อมูลสินค้า"), QStringLiteral("package-x-generic"), QString()},
          {1057, QStringLiteral("ตั้งอัตราค่าบริการการรับชำระเงิน"), QStringLiteral("x-office-spreadsheet"),
           QStringLiteral("ตั้งอัตราค่าบริการสาธารณูปโภค"), true},
          {1032, QStringLiteral("ตั้งค่างานไปรษณีย์หลัก"), QStringLiteral("mail-message-new"), QString(), true},
          {1033, QStringLiteral("ตั้งค่างานไปรษณีย์พิเศษ"), QStringLiteral("mail-mark-important"), QString()}}},
        {1024,
         QStringLiteral("ตั้งค่าระบบ"),
         {{1038, QStringLiteral("กำหนดตำแหน่งฐานข้อมูล"), QStringLiteral("folder-open"), QString(), false, true},
          {1035, QStringLiteral("ตั้งค่าเริ่มต้นระบบ"), QStringLiteral("preferences-system"), QString(), true},
          {1036, QStringLiteral("เปลี่ยนรหัสผ่าน"), QStringLiteral("dialog-password"), QString()},
          {1037, QStringLiteral("ซ่อมบำรุงข้อมูล"), QStringLiteral("applications-system"), QString(), true, true},
          {1058, QStringLiteral("สำรองข้อมูล"), QStringLiteral("drive-harddisk"), QString()}}},
        {1047,
         QStringLiteral("จบการทำงาน"),
         {{1048, QStringLiteral("ออกจากระบบ"), QStringLiteral("system-log-out"), QString(), false, true},
          {1027, QStringLiteral("จบโปรแกรม"), QStringLiteral("application-exit"), QString(), true, true}}},
        {1025,
         QStringLiteral("ข้อมูลโปรแกรม"),
         {{1040, QStringLiteral("คู่มือการใช้โปรแกรม"), QStringLiteral("help-contents"),
           QStringLiteral("ช่วยเหลือ")},
          {1039, QStringLiteral("เกี่ยวกับโปรแกรม"), QStringLiteral("help-about"), QString()}}},
    };
    QMenuBar* bar = BuildMenuBar(this, menus, exec);
    QFont barFont = font();
    barFont.setPointSize(10);
    bar->setFont(barFont);

    const QList<CommandDef> tabs = {
        {801, QStringLiteral("ข้อมูลลูกค้า"), QStringLiteral("x-office-address-book"), QString()},
        {802, QStringLiteral("ชำระค่าบริการ"), QStringLiteral("accessories-calculator"), QString()},
        {803, QStringLiteral("ตั้งอัตราไปรษณีย์หลัก"), QStringLiteral("mail-message-new"), QString()},
        {804, QStringLiteral("ตั้งอัตราไปรษณีย์พิเศษ"), QStringLiteral("mail-mark-important"), QString()},
        {805, QStringLiteral("ตั้งอัตราค่าบริการ"), QStringLiteral("x-office-spreadsheet"), QString()},
        {806, QStringLiteral("รหัสไปรษณีย์ไทย"), QStringLiteral("system-search"), QString()},
        {807, QStringLiteral("พิมพ์ฉลาก A12"), QStringLiteral("printer"), QString()},
        {808, QStringLiteral("จบโปรแกรม"), QStringLiteral("application-exit"), QString(), false, true},
    };
    TabToolBar = BuildTabBar(this, QStringLiteral("TabToolBar"), QStringLiteral("รายการหลัก"), tabs, exec);
    TabToolBar->setFont(barFont);
    for (QAction* a : TabToolBar->actions())
        a->setProperty("category", QStringLiteral("User Tools"));

    QStatusBar* status = BuildStatusBar(this, StatusLine(), true);
    QFont statusFont = font();
    statusFont.setPointSize(9);
    status->setFont(statusFont);
    status->setVisible(true);
}

int frmMain::ScaleWidth() const {
    return PixelsToTwips(m_mdi->viewport()->width());
}
int frmMain::ScaleHeight() const {
    return PixelsToTwips(m_mdi->viewport()->height());
}
int frmMain::Top() const {
    return PixelsToTwips(geometry().top());
}

void frmMain::StartUp() {
    // A second running copy on this machine ends at once, before anything is written or shown.
    m_single = std::make_unique<SingleInstance>();
    if (!m_single->TryLockDatabase(LockedDataBasePath())) {
        m_single.reset();
        EndProgram(0);
        return;
    }

    MarkRunAsAdministrator();

    resize(MinimumRestoredSize());
    if (QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }

    HelpObject = std::make_unique<HTMLHelp>();
    HelpObject->SetHelpFile(ProgramFile(QStringLiteral("Help")));

    OpenDataBase(); // shows its own message and ends the program on failure
    if (!MainConnection || !MainConnection->IsOpen() || !CheckDatabaseSchema())
        return;

    const bool started = Guarded([this] {
        show();
        SetCaption();

        FormRegistry::ShowModalForm(QStringLiteral("frmSplash"));

        if (!SystemLocaleIsThai())
            FormRegistry::ShowModalForm(QStringLiteral("frmRegion"));

        FormRegistry::ShowModalForm(QStringLiteral("frmLogin"));
        // Nobody works without a log-in: a log-in dialog left by its close box (or one that
        // returned without a user) ends the program here without the exit question.
        if (ProgramEnding || CurrentUserPK == 0) {
            ProgramEnding = true;
            close();
            m_single.reset();
            EndProgram(0);
            return;
        }

        ForceThaiDateSettings();
        RunStartupUpgrade(this);
        if (!MainConnection)
            return; // the upgrade reported a failure and ended the program

        FormRegistry::ShowChild(QStringLiteral("frmPAYMain"));
        showMaximized();
    });
    if (!started)
        EndProgram(1);
}

void frmMain::HostChild(QWidget* w) {
    QMdiSubWindow* sub = nullptr;
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (s->widget() == w)
            sub = s;
    if (!sub) {
        // A window that sized itself keeps that size inside its frame, as its restored size.
        const bool sized = w->testAttribute(Qt::WA_Resized);
        const QSize wanted = w->size();
        sub = m_mdi->addSubWindow(w);
        // Put in over a maximised window it may come maximised at once: a resize then would
        // leave it marked maximised at its small size.
        if (sized && !sub->isMaximized()) {
            sub->adjustSize();
            const QSize frame = sub->size() - w->size();
            sub->resize(wanted + frame);
        }
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(w->windowIcon().isNull() ? windowIcon() : w->windowIcon());
        // The child's own close command releases it; its frame goes with it.
        connect(w, &QObject::destroyed, sub, &QObject::deleteLater);
    }
    w->show();
    if (sub->isMinimized())
        sub->showNormal();
    else
        sub->show();
    sub->raise();
    m_mdi->setActiveSubWindow(sub);
    Maximise(sub);
}

void frmMain::Maximise(QMdiSubWindow* sub) {
    if (!sub || !sub->widget() || sub->isMinimized())
        return;
    if (sub->isMaximized() && sub->geometry() == m_mdi->viewport()->rect())
        return;
    // Marked maximised at another size (resized behind the work area's back): set again.
    if (sub->isMaximized())
        sub->showNormal();
    sub->showMaximized();
}

void frmMain::ShowCounterOrRecords() {
    if (IsFormLoaded(QStringLiteral("frmPaymentMain")))
        FormRegistry::ShowChild(QStringLiteral("frmPaymentMain"));
    else
        FormRegistry::ShowChild(QStringLiteral("frmPAYMain"));
}

bool frmMain::AskCloseAllForms() {
    return ::AskCloseAllForms();
}

void frmMain::ShowHelp() {
    if (!HelpObject) {
        HelpObject = std::make_unique<HTMLHelp>();
        HelpObject->SetHelpFile(ProgramFile(QStringLiteral("Help")));
    }
    const QString topic = QStringLiteral("index.html");
    if (!HelpObject->ShowTopic(topic))
        MessageBox::Warning(QStringLiteral("ไม่พบไฟล์คู่มือการใช้โปรแกรม : ") + HelpObject->TopicPath(topic));
}

void frmMain::Execute(int id) {
    if (auto it = ChildCommands().constFind(id); it != ChildCommands().constEnd()) {
        FormRegistry::ShowChild(*it);
        return;
    }
    if (auto it = ModalCommands().constFind(id); it != ModalCommands().constEnd()) {
        FormRegistry::ShowModalForm(*it);
        return;
    }
    switch (id) {
    case 802:
    case 1026:
        ShowCounterOrRecords();
        break;
    case 1036:
        // The password dialog always shows the logged-in user's own record.
        AddNewMode = false;
        FormRegistry::ShowModalForm(QStringLiteral("frmUserDetail"));
        break;
    case 1037:
    case 1038:
        if (AskCloseAllForms()) {
            CloseAllForms();
            FormRegistry::ShowModalForm(id == 1037 ? QStringLiteral("frmCompact") : QStringLiteral("frmLocateDataBase"));
        }
        break;
    case 1048:
        if (!LogOut(this)) {
            CloseDataBase();
            m_single.reset();
            EndProgram(0);
        }
        break;
    case 1040:
        ShowHelp();
        break;
    case 104:
    case 808:
    case 1027:
        close();
        break;
    default:
        break; // any other id does nothing
    }
}

void frmMain::closeEvent(QCloseEvent* e) {
    if (ProgramEnding) {
        // Leaving from the log-in dialog: no question, nothing written.
        CloseDataBase();
        e->accept();
        return;
    }
    if (MessageBox::Show(QStringLiteral("คุณแน่ใจว่าต้องการจบการทำงานของโปรแกรม ?"),
                         QStringLiteral("ยืนยันการจบรายการ"), MsgIcon::Question, MsgButtons::OkCancel,
                         MsgAnswer::Cancel) != MsgAnswer::Ok) {
        e->ignore();
        return;
    }
    // Once confirmed nothing stops the shut-down: each step that fails is passed over.
    try {
        DeleteViewerTempFiles();
    } catch (...) {
    }
    try {
        StampLogOut();
    } catch (...) {
    }
    try {
        CloseDataBase();
    } catch (...) {
    }
    SuppressFaultDialog();
    e->accept();
    m_single.reset();
    EndProgram(0);
}

void frmMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const QSize min = MinimumRestoredSize();
    if ((width() >= min.width() && height() >= min.height()) || m_minSizePending)
        return;
    // Applied after this event, so the window manager's own resize has finished.
    m_minSizePending = true;
    QTimer::singleShot(0, this, [this] {
        m_minSizePending = false;
        if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
            return;
        const QSize min = MinimumRestoredSize();
        resize(qMax(width(), min.width()), qMax(height(), min.height()));
    });
}

void frmMain::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        SetCaption();
}

void RegisterShellForms() {
    FormRegistry::Register(QStringLiteral("frmSplash"), [] { return new frmSplash; });
    FormRegistry::Register(QStringLiteral("frmRegion"), [] { return new frmRegion; });
    FormRegistry::Register(QStringLiteral("frmLogin"), [] { return new frmLogin; });
    FormRegistry::Register(QStringLiteral("frmLocateDataBase"), [] { return new frmLocateDataBase; });
}
