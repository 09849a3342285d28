/*
 * Builds the user form and supplies the overrides through which DetailDialog fills, checks and
 * saves it. CheckData tests the typed values, SaveData writes the row and keeps the new password's
 * hash in m_savedHash, and accept copies that hash and the names into the shared CurrentUser
 * values. The stored hash is read only to verify the old password and is never put on the screen.
 * Both modes share the same controls, so most overrides ask IsAddMode which rules apply.
 */
#include "admin/frmUserDetail.h"

#include "platform/ui/PasswordEcho.h"
#include "shell/common/PasswordHash.h"
#include "shell/common/modPublicVar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The log-in name and the three password boxes share the first cap; the full name takes the
// second.
constexpr int NameCap = 30;
constexpr int FullNameCap = 50;

} // namespace

frmUserDetail::frmUserDetail(QWidget* parent) : DetailDialog(parent) {
    setObjectName(QStringLiteral("frmUserDetail"));
    setWindowTitle(QStringLiteral("เปลี่ยนรหัสผ่าน"));

    // The object name repeats the member's name, and the dialog as parent owns the box, so nothing
    // here is deleted by hand.
    auto box = [this](const QString& name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(name);
        return b;
    };
    txtUserID = box(QStringLiteral("txtUserID"));
    txtCompleteName = box(QStringLiteral("txtCompleteName"));
    txtOldPassword = box(QStringLiteral("txtOldPassword"));
    txtNewPassword = box(QStringLiteral("txtNewPassword"));
    txtConfirmPassword = box(QStringLiteral("txtConfirmPassword"));
    for (QLineEdit* p : {txtOldPassword, txtNewPassword, txtConfirmPassword})
        SetStarEcho(p);
    chkAdmin = new QCheckBox(QStringLiteral("ผู้ดูแลระบบ"), this);
    chkAdmin->setObjectName(QStringLiteral("chkAdmin"));

    auto* grid = new QGridLayout;
    // A row's index is both its place in the grid and its label's suffix: the five rows give
    // lblData_0 to lblData_4, and the check box goes into grid row 5.
    const QList<QPair<QString, QWidget*>> rows{{QStringLiteral("ชื่อผู้ใช้งาน :"), txtUserID},
                                               {QStringLiteral("ชื่อ-นามสกุล :"), txtCompleteName},
                                               {QStringLiteral("รหัสผ่านเดิม :"), txtOldPassword},
                                               {QStringLiteral("รหัสผ่านใหม่ :"), txtNewPassword},
                                               {QStringLiteral("ยืนยันรหัสผ่านใหม่ :"), txtConfirmPassword}};
    for (int i = 0; i < rows.size(); ++i) {
        auto* label = new QLabel(rows[i].first, this);
        label->setObjectName(QStringLiteral("lblData_%1").arg(i));
        grid->addWidget(label, i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }
    grid->addWidget(chkAdmin, int(rows.size()), 1);

    // cmdSave and cmdExit are null until this call sets them, so it has to come before the tab
    // order and the key moves that use them.
    QHBoxLayout* buttons = SaveExitRow(cmdSave, cmdExit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);

    // Each call places the second control right after the first, so the chain is built from front
    // to back.
    setTabOrder(txtUserID, txtCompleteName);
    setTabOrder(txtCompleteName, txtOldPassword);
    setTabOrder(txtOldPassword, txtNewPassword);
    setTabOrder(txtNewPassword, txtConfirmPassword);
    setTabOrder(txtConfirmPassword, chkAdmin);
    setTabOrder(chkAdmin, cmdSave);
    setTabOrder(cmdSave, cmdExit);

    SetupTextBox(txtUserID, NameCap, CodeKeyOnly);
    SetupTextBox(txtCompleteName, FullNameCap);
    for (QLineEdit* p : {txtOldPassword, txtNewPassword, txtConfirmPassword})
        SetupTextBox(p, NameCap, LetterOrDigitKeyOnly);
    SetMoves(chkAdmin, TextMoves);
    SetMoves(cmdSave, ButtonMoves);
    SetMoves(cmdExit, ButtonMoves);
    SetDesignSize(6000, 3300);
    // Suits changing a record, where the log-in name is locked; SetupAddMode moves the first focus
    // to txtUserID instead.
    SetFirstFocus(txtCompleteName);
    // Comes last because the overrides use the controls and would meet null pointers if called
    // before they exist.
    Load();
}

// Resets m_employeeFK along with the visible boxes: SaveData writes it in both modes, and a value
// left from another record would be stored with this one.
void frmUserDetail::SetupScreen() {
    for (QLineEdit* b : {txtUserID, txtCompleteName, txtOldPassword, txtNewPassword, txtConfirmPassword})
        b->clear();
    chkAdmin->setChecked(false);
    m_employeeFK = 0;
}

void frmUserDetail::SetupAddMode() {
    setWindowTitle(QStringLiteral("เพิ่มข้อมูลรายชื่อผู้ใช้งานใหม่"));
    txtUserID->setReadOnly(false);
    // A new user has no old password.
    txtOldPassword->setEnabled(false);
    SetFirstFocus(txtUserID);
}

int frmUserDetail::KeyToEdit() { return CurrentUserPK; }

// Returns false when no row has the key, leaving the screen as it was. The password column is not
// read here.
bool frmUserDetail::RecordToScreen(int key) {
    Recordset rs = MainConnection->Query(
        QStringLiteral("SELECT UserID, CompleteName, EmployeeFK, Admin FROM tbl_SM_User WHERE PK = ?"), {key});
    if (rs.Eof())
        return false;
    txtUserID->setText(rs.Text(QStringLiteral("UserID")));
    txtCompleteName->setText(rs.Text(QStringLiteral("CompleteName")));
    m_employeeFK = rs.Value(QStringLiteral("EmployeeFK")).toInt();
    chkAdmin->setChecked(rs.Value(QStringLiteral("Admin")).toInt() != 0);
    // The log-in name is the key users know each other by: it is not changed here.
    txtUserID->setReadOnly(true);
    // A read-only box can still take the focus; with NoFocus, Tab and the mouse pass it by.
    txtUserID->setFocusPolicy(Qt::NoFocus);
    return true;
}

// The focus goes to the first password box in use: the old password is disabled in add mode and
// could not take it. The result of Refuse is handed on, so CheckData can return it directly.
bool frmUserDetail::RefusePassword(const QString& text) {
    // A refused password is typed again from the start.
    for (QLineEdit* p : {txtOldPassword, txtNewPassword, txtConfirmPassword})
        p->clear();
    return Refuse(text, IsAddMode() ? txtNewPassword : txtOldPassword);
}

// Stops at the first failing check and points the focus at the box to correct. Checks on typed
// text come before the query for the stored hash.
bool frmUserDetail::CheckData() {
    if (IsAddMode()) {
        // Trimmed the same way as in SaveData, so the duplicate check looks for exactly the text
        // that would be stored.
        const QString user = TrimSpaces(txtUserID->text());
        if (user.isEmpty())
            return Refuse(QStringLiteral("กรุณาป้อนชื่อผู้ใช้งานให้เรียบร้อยก่อนด้วย."), txtUserID);
        // The query yields a value only when such a row exists, so a valid result means the name
        // is taken.
        if (MainConnection->Scalar(QStringLiteral("SELECT 1 FROM tbl_SM_User WHERE UserID = ?"), {user}).isValid())
            return Refuse(QStringLiteral("ชื่อผู้ใช้งานนี้มีอยู่ในระบบแล้ว กรุณาป้อนชื่อใหม่ด้วย."), txtUserID);
    } else {
        if (txtOldPassword->text().trimmed().isEmpty())
            return RefusePassword(QStringLiteral("กรุณาป้อนรหัสผ่านเดิมให้เรียบร้อยก่อนด้วย."));
    }
    if (txtNewPassword->text().trimmed().isEmpty())
        return RefusePassword(QStringLiteral("กรุณาป้อนรหัสผ่านใหม่ให้เรียบร้อยก่อนด้วย."));
    if (txtNewPassword->text().trimmed().toLower() != txtConfirmPassword->text().trimmed().toLower())
        return RefusePassword(QStringLiteral("รหัสผ่านใหม่กับการยืนยันรหัสผ่านไม่ตรงกัน กรุณาป้อนใหม่อีกครั้งด้วย."));
    if (!IsAddMode()) {
        // Checked against the row as it is stored now, not a copy taken at log-in.
        const QString stored = MainConnection
                                   ->Scalar(QStringLiteral("SELECT Password FROM tbl_SM_User WHERE PK = ?"),
                                            {RowKey()})
                                   .toString();
        if (!VerifyPassword(txtOldPassword->text(), stored))
            return RefusePassword(QStringLiteral("รหัสผ่านเดิมไม่ถูกต้อง กรุณาป้อนใหม่อีกครั้งด้วย."));
    }
    return true;
}

int frmUserDetail::SetupNewData(Connection& conn) {
    return int(conn.NextKey(QStringLiteral("tbl_SM_User"), QStringLiteral("PK")));
}

// The hash is only remembered here, not published, because the save is not yet committed. The full
// name, employee key and admin flag are written in both modes.
void frmUserDetail::SaveData(Connection& conn) {
    m_savedHash = EncodePassword(txtNewPassword->text());
    const QString name = TrimSpaces(txtCompleteName->text());
    if (IsAddMode()) {
        FieldValues f{{QStringLiteral("PK"), RowKey()},
                      {QStringLiteral("UserID"), TrimSpaces(txtUserID->text())},
                      {QStringLiteral("Password"), m_savedHash},
                      {QStringLiteral("CompleteName"), name},
                      {QStringLiteral("EmployeeFK"), m_employeeFK},
                      {QStringLiteral("Admin"), chkAdmin->isChecked() ? 1 : 0}};
        f << InsertStamps(true);
        conn.Insert(QStringLiteral("tbl_SM_User"), f);
        return;
    }
    // UserID is left out, as RecordToScreen locks the log-in name.
    FieldValues f{{QStringLiteral("Password"), m_savedHash},
                  {QStringLiteral("CompleteName"), name},
                  {QStringLiteral("EmployeeFK"), m_employeeFK},
                  {QStringLiteral("Admin"), chkAdmin->isChecked() ? 1 : 0}};
    f << ChangeStamps(true);
    // Exactly one row must change. If the user was deleted after the form was filled the count is
    // 0, and the exception makes the save fail instead of passing unnoticed.
    if (conn.Update(QStringLiteral("tbl_SM_User"), QStringLiteral("PK"), RowKey(), f) != 1)
        throw DbError(DbError::GeneralFailure, QStringLiteral("ไม่พบข้อมูลที่คุณต้องการค้นหา."));
}

// A filled m_savedHash shows that SaveData has run. The test for a nonzero CurrentUserPK keeps a
// row key of 0 from matching when nobody is logged in.
void frmUserDetail::accept() {
    // Only the logged-in user's own record changes the log-in state, and only once committed;
    // adding a user never switches to that user without a log-in.
    if (!m_savedHash.isEmpty() && RowKey() == CurrentUserPK && CurrentUserPK != 0) {
        CurrentUserID = TrimSpaces(txtUserID->text());
        CurrentUserName = TrimSpaces(txtCompleteName->text());
        CurrentUserPassword = m_savedHash;
    }
    // Emptied whether or not it was published, so a later accept without a new save changes no
    // log-in state.
    m_savedHash.clear();
    for (QLineEdit* p : {txtOldPassword, txtNewPassword, txtConfirmPassword})
        p->clear();
    DetailDialog::accept();
}
