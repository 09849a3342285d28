#include "shell/login/frmLogin.h"

#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FocusChain.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PasswordEcho.h"
#include "platform/ui/ThaiDate.h"
#include "platform/ui/Twips.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/PasswordHash.h"
#include "shell/common/gHelpers.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>

namespace {

QLineEdit* MakeBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(30);
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    QPalette p = box->palette();
    p.setColor(QPalette::Text, Qt::blue);
    box->setPalette(p);
    return box;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

bool IsEnter(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

frmLogin::frmLogin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login - เข้าสู่ระบบ"));
    setModal(true);

    // White band with the icon and the request.
    auto* Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    QPalette bandPal = Shape1->palette();
    bandPal.setColor(QPalette::Window, Qt::white);
    Shape1->setPalette(bandPal);
    auto* Image1 = new QLabel(Shape1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* Label1 = MakeLabel(Shape1, QStringLiteral("Label1"),
                             QStringLiteral("กรุณาป้อนชื่อผู้ใช้งาน และ รหัสผ่าน เพื่อเข้าสู่ระบบการทำงานของโปรแกรม"));
    Label1->setWordWrap(true);
    auto* band = new QHBoxLayout(Shape1);
    band->addWidget(Image1, 0, Qt::AlignTop);
    band->addWidget(Label1, 1);

    auto* fraLogin = new QGroupBox(QStringLiteral(" เข้าสู่ระบบ "), this);
    fraLogin->setObjectName(QStringLiteral("fraLogin"));
    txtUserName = MakeBox(fraLogin, QStringLiteral("txtUserName"));
    txtPassword = MakeBox(fraLogin, QStringLiteral("txtPassword"));
    SetStarEcho(txtPassword);
    auto* loginGrid = new QGridLayout(fraLogin);
    loginGrid->addWidget(MakeLabel(fraLogin, QStringLiteral("lblData_0"), QStringLiteral("ชื่อผู้ใช้งาน")), 0, 0);
    loginGrid->addWidget(txtUserName, 0, 1);
    loginGrid->addWidget(MakeLabel(fraLogin, QStringLiteral("lblData_1"), QStringLiteral("รหัสผ่าน")), 1, 0);
    loginGrid->addWidget(txtPassword, 1, 1);

    auto* fraDate = new QGroupBox(this);
    fraDate->setObjectName(QStringLiteral("fraDate"));
    dtpDateBegin = new DatePicker(fraDate);
    dtpDateBegin->setObjectName(QStringLiteral("dtpDateBegin"));
    auto* dateRow = new QHBoxLayout(fraDate);
    dateRow->addWidget(MakeLabel(fraDate, QStringLiteral("lblPrint_1"), QStringLiteral("ตั้งค่าวันที่ :")));
    dateRow->addWidget(dtpDateBegin, 1);

    cmdOK = new QPushButton(QStringLiteral("เข้า&สู่ระบบ"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdExit = new QPushButton(QStringLiteral("&จบการทำงาน"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmLogin::cmdExit_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdExit);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 6);
    outer->addWidget(Shape1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(fraLogin);
    body->addWidget(fraDate);
    body->addLayout(buttons);
    outer->addLayout(body);

    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, dtpDateBegin);
    setTabOrder(dtpDateBegin, cmdOK);
    setTabOrder(cmdOK, cmdExit);

    txtUserName->installEventFilter(this);
    // The name is filtered as typed in TextBoxKey; a paste passes the same filter.
    InstallPasteFilter(txtUserName, CodeKeyOnly);
    txtPassword->installEventFilter(this);
    dtpDateBegin->installEventFilter(this);
    // Entering a box selects its text, so what is typed replaces it.
    SelectTextOnEntry(txtUserName);
    SelectTextOnEntry(txtPassword);

    // Opening state: both boxes empty, the picker on the current date and time.
    txtUserName->clear();
    txtPassword->clear();
    dtpDateBegin->setDateTime(Clock::Now());
    connect(dtpDateBegin, &QDateEdit::dateChanged, this, [this] { m_dateChosen = true; });

    // The given size, grown where the fonts here need more room.
    setFixedSize(TwipsSize(4680, 3540).expandedTo(sizeHint()));
}

void frmLogin::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    txtUserName->setFocus(Qt::OtherFocusReason);
}

bool frmLogin::TextBoxKey(QLineEdit* box, QKeyEvent* e) {
    if (e->key() == Qt::Key_Down || IsEnter(e)) {
        FocusNextField(box);
        return true;
    }
    if (e->key() == Qt::Key_Up) {
        FocusPreviousField(box);
        return true;
    }
    if (box == txtUserName)
        return ApplyKeyFilter(box, e, CodeKeyOnly);
    return false;
}

bool frmLogin::eventFilter(QObject* watched, QEvent* e) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && (box == txtUserName || box == txtPassword)) {
        if (e->type() == QEvent::FocusIn) {
            SwitchKeyboardLayout(QStringLiteral("00000409"));
        } else if (e->type() == QEvent::KeyPress) {
            return TextBoxKey(box, static_cast<QKeyEvent*>(e));
        }
        return QDialog::eventFilter(watched, e);
    }
    if (watched == dtpDateBegin && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (IsEnter(ke)) {
            cmdOK_Click();
            // Keys sent after the dialog has closed would reach the main window.
            if (isVisible() && result() != QDialog::Accepted)
                FocusNextField(dtpDateBegin);
            return true;
        }
        // Typed characters are discarded; the arrows and the calendar change the date.
        if (KeyEventCode(ke) != 0)
            return true;
    }
    return QDialog::eventFilter(watched, e);
}

void frmLogin::keyPressEvent(QKeyEvent* e) {
    // Esc does not leave the dialog: only the close box and the two buttons do.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmLogin::closeEvent(QCloseEvent* e) {
    // The program itself closes the dialog with done(), which sends no close event; a close
    // event is therefore the user's close box or system menu.
    ProgramEnding = true;
    QDialog::closeEvent(e);
}

void frmLogin::cmdOK_Click() {
    try {
        if (txtUserName->text().trimmed().isEmpty()) {
            txtUserName->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (txtPassword->text().trimmed().isEmpty()) {
            txtPassword->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!MainConnection || !MainConnection->IsOpen())
            throw DbError(DbError::GeneralFailure, QStringLiteral("The database is not open."));

        SharedSQL = QStringLiteral("SELECT PK, UserID, Password, CompleteName, Admin FROM tbl_SM_User "
                                   "WHERE UserID = ? ORDER BY PK");
        SharedRecordset = MainConnection->Query(SharedSQL, {txtUserName->text()});
        if (SharedRecordset.Eof()) {
            SharedRecordset = Recordset();
            MessageBox::Show(QStringLiteral("ชื่อผู้ใช้งานไม่ถูกต้อง กรุณาลองใหม่อีกครั้ง."),
                             QStringLiteral("รายงานสถานะ"), MsgIcon::Warning);
            txtUserName->setFocus(Qt::OtherFocusReason);
            return;
        }
        const QString storedHash = SharedRecordset.Text(QStringLiteral("Password"));
        if (!VerifyPassword(txtPassword->text(), storedHash)) {
            SharedRecordset = Recordset();
            MessageBox::Show(QStringLiteral("รหัสผ่านไม่ถูกต้อง กรุณาลองใหม่อีกครั้ง."), QStringLiteral("รายงานสถานะ"),
                             MsgIcon::Warning);
            txtPassword->setFocus(Qt::OtherFocusReason);
            return;
        }

        CurrentUserPK = int(SharedRecordset.Int(QStringLiteral("PK")));
        CurrentUserID = txtUserName->text().trimmed();
        CurrentUserName = SharedRecordset.Text(QStringLiteral("CompleteName"));
        // Never the clear password: the password dialog checks the old one against this hash.
        CurrentUserPassword = storedHash;
        LoginTime = Clock::Now();
        CurrentUserAdmin = SharedRecordset.Bool(QStringLiteral("Admin"));
        SharedRecordset = Recordset();

        // The chosen date becomes the program's business date; the machine clock stays as it is.
        // LoginTime was taken first, so the user log records the log-in by the clock as it was.
        // A picker left alone still shows the day the dialog opened on: today is meant.
        Clock::SetBusinessDate(m_dateChosen ? dtpDateBegin->date() : Clock::Today());

        RecordLogin();
        done(QDialog::Accepted);
    } catch (const DbError& e) {
        SharedRecordset = Recordset();
        MessageBox::Show(QStringLiteral("Error : %1\n%2").arg(e.Number).arg(e.Description), AppTitle());
    } catch (const std::exception& e) {
        SharedRecordset = Recordset();
        MessageBox::Show(QStringLiteral("Error : 0\n%1").arg(QString::fromLocal8Bit(e.what())), AppTitle());
    }
}

void frmLogin::SetupNewData() {
    SharedSQL = QStringLiteral("SELECT PK FROM tbl_SM_UserLog ORDER BY PK");
    const Recordset rs = MainConnection->Query(SharedSQL);
    m_newLogPK = rs.RecordCount() > 0 ? int(rs.Rows().last().value(0).toLongLong() + 1) : 1;
}

void frmLogin::RecordLogin() {
    if (!MainConnection || !MainConnection->IsOpen())
        throw DbError(DbError::GeneralFailure, QStringLiteral("The database is not open."));
    // The key is read and used under one write lock, so two counters on a shared database
    // cannot take the same key.
    Transaction tx(*MainConnection);
    SetupNewData();
    MainConnection->Insert(QStringLiteral("tbl_SM_UserLog"),
                           {{QStringLiteral("PK"), m_newLogPK},
                            {QStringLiteral("UserFK"), CurrentUserPK},
                            {QStringLiteral("LogInDate"), ThaiDate::ShortDate(LoginTime.date())},
                            {QStringLiteral("LogInTime"), ThaiDate::ShortTime(LoginTime.time())},
                            {QStringLiteral("LogOutDate"), QStringLiteral("")},
                            {QStringLiteral("LogOutTime"), QStringLiteral("")}});
    tx.Commit();
    CurrentLogPK = m_newLogPK;
}

void frmLogin::cmdExit_Click() {
    ProgramEnding = true;
    DeleteViewerTempFiles();
    // When this dialog is itself a registered window, closing every window releases it too.
    QPointer<frmLogin> self(this);
    CloseAllForms();
    CloseDataBase();
    SuppressFaultDialog();
    EndProgram(0);
    // Reached only when the end of the process is intercepted (tests).
    if (self)
        done(QDialog::Rejected);
}

bool ShowLoginDialog(QWidget* parent) {
    frmLogin dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}
