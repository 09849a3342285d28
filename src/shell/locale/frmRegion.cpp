/*
 * Offers a one-time switch to Thai when the machine is not set up for it. ShowRegionOfferIfNeeded
 * asks SystemLocaleIsThai first and runs the modal dialog only on a no. Both buttons, and Escape
 * through reject, write the Thai language values that the same check reads back later, so either
 * answer stops the offer from returning. Restart then also hands the program's path and arguments
 * to the restart hook, or to RealRestart when none is set.
 */
#include "shell/locale/frmRegion.h"

#include "shell/locale/ThaiLocale.h"
#include "shell/common/gOpenDB.h"
#include "platform/system/SingleInstance.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {
// Shared by every frmRegion in the process; while it is empty, cmdRestart_Click does the real
// restart.
frmRegion::RestartHook g_restartHook;

void RealRestart(const QString& program, const QStringList& arguments) {
    // The new copy would find this one's lock and end at once; free it first.
    SingleInstance::ReleaseHeld();
    QProcess::startDetached(program, arguments);
    EndProgram(0);
}

// Refuses every close request of the window it watches.
class CloseRefuser : public QObject {
public:
    using QObject::QObject;

protected:
    // Ignoring the event tells Qt the close was refused, and returning true keeps it from the
    // window's own handler. Other events pass through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// A theme may lack the named icon, in which case the style's standard one keeps the button from
// being bare.
QIcon ButtonIcon(const QString& themeName, QStyle::StandardPixmap fallback, const QWidget* w) {
    QIcon icon = QIcon::fromTheme(themeName);
    return icon.isNull() ? w->style()->standardIcon(fallback) : icon;
}
} // namespace

frmRegion::frmRegion(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmRegion"));
    setWindowTitle(QStringLiteral("Restart Program"));
    setModal(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    // Must come before the child geometry below, which is worked out from width().
    setFixedSize(TwipsSize(5550, 2460));

    imgLocale = new QLabel(this);
    imgLocale->setObjectName(QStringLiteral("imgLocale"));
    imgLocale->setGeometry(0, 0, Twips(5520), Twips(1305));
    imgLocale->setAlignment(Qt::AlignCenter);
    imgLocale->setTextFormat(Qt::PlainText);
    // Without this the label would not paint the white Window colour set in its palette.
    imgLocale->setAutoFillBackground(true);
    QPalette notice = imgLocale->palette();
    notice.setColor(QPalette::Window, Qt::white);
    notice.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    imgLocale->setPalette(notice);
    imgLocale->setText(QStringLiteral("เครื่องคอมพิวเตอร์ของคุณไม่ได้ถูกตั้งค่าภาษาไทย\n"
                                      "กรุณากดปุ่ม Restart เพื่อให้โปรแกรมติดตั้งค่าให้\n"
                                      "หรือ กดปุ่ม  Cancel เพื่อยกเลิก แล้ว Restart ในภายหลัง"));

    fraLine = new QFrame(this);
    fraLine->setObjectName(QStringLiteral("fraLine"));
    fraLine->setFrameShape(QFrame::HLine);
    fraLine->setFrameShadow(QFrame::Sunken);
    fraLine->setGeometry(0, Twips(1305), width(), Twips(30));

    QFont buttonFont(QStringLiteral("Tahoma"));
    buttonFont.setPointSize(12);
    const int buttonTop = Twips(1305) + Twips(30) + Twips(150);
    const QSize buttonSize = TwipsSize(1800, 660);

    cmdRestart = new QPushButton(QStringLiteral("&Restart"), this);
    cmdRestart->setObjectName(QStringLiteral("cmdRestart"));
    cmdRestart->setFont(buttonFont);
    cmdRestart->setToolTip(QStringLiteral("รีสตาร์ทระบบใหม่เพื่อให้ใช้งานภาษาไทยได้"));
    cmdRestart->setIcon(ButtonIcon(QStringLiteral("view-refresh"), QStyle::SP_BrowserReload, this));
    // In twips, with a width of 5550: Restart starts at 5550 - 3600 - 240 = 1710 and ends at 3510,
    // Cancel starts at 5550 - 1800 - 120 = 3630, leaving a gap of 120 between them.
    cmdRestart->setGeometry(
        QRect(QPoint(width() - 2 * buttonSize.width() - Twips(240), buttonTop), buttonSize));

    cmdExit = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setFont(buttonFont);
    cmdExit->setToolTip(QStringLiteral("ยกเลิกการรีสตาร์ทระบบใหม่"));
    cmdExit->setIcon(ButtonIcon(QStringLiteral("dialog-cancel"), QStyle::SP_DialogCancelButton, this));
    cmdExit->setGeometry(QRect(QPoint(width() - buttonSize.width() - Twips(120), buttonTop), buttonSize));

    connect(cmdRestart, &QPushButton::clicked, this, &frmRegion::cmdRestart_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmRegion::cmdExit_Click);
    setTabOrder(cmdRestart, cmdExit);

    DiableCloseForm(this);
}

void frmRegion::SetRestartHook(RestartHook hook) {
    g_restartHook = std::move(hook);
}

// A null form is ignored. Call it before the form is shown, since changing window flags hides a
// visible window. The form owns the filter as its parent, so both go together.
void frmRegion::DiableCloseForm(QWidget* form) {
    if (!form)
        return;
    form->setWindowFlag(Qt::CustomizeWindowHint, true);
    form->setWindowFlag(Qt::WindowCloseButtonHint, false);
    form->installEventFilter(new CloseRefuser(form));
}

void frmRegion::cmdRestart_Click() {
    WriteThaiLanguageValues();
    const QString program = QCoreApplication::applicationFilePath();
    // The first argument is the program itself, which is passed separately.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // The dialog is finished with before the program ends, so a hook that returns leaves no
    // dialog open behind it.
    QDialog::done(QDialog::Accepted);
    if (g_restartHook)
        g_restartHook(program, arguments);
    else
        RealRestart(program, arguments);
}

void frmRegion::cmdExit_Click() {
    WriteThaiLanguageValues();
    // Calls done directly, because reject is overridden to come back here and would recurse
    // without end.
    QDialog::done(QDialog::Rejected);
}

void frmRegion::reject() {
    cmdExit_Click();
}

// Centres on the first show only, so a later show keeps the place the user moved the dialog to.
void frmRegion::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

// True means the offer was shown, not that Restart was chosen.
bool ShowRegionOfferIfNeeded(QWidget* parent) {
    if (SystemLocaleIsThai())
        return false;
    frmRegion dialog(parent);
    dialog.exec();
    return true;
}
