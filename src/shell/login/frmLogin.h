#pragma once

// The modal log-in dialog. On success it fills the log-in state, writes the user-log row and
// closes itself; its close box sets ProgramEnding; its exit button ends the program. The date in
// its picker becomes the program's today (Clock); a picker the clerk left alone logs in on the
// program's today at the moment of the log-in, so a dialog left open overnight does not put the
// program a day behind.

#include <QDialog>

class DatePicker;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    // Sets NewLogPK: the last key of tbl_SM_UserLog plus 1 (1 for an empty table).
    void SetupNewData();
    // Adds the user-log row of this log-in and sets CurrentLogPK.
    void RecordLogin();
    int NewLogPK() const { return m_newLogPK; }

public slots:
    void cmdOK_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool TextBoxKey(QLineEdit* box, QKeyEvent* e);

    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    DatePicker* dtpDateBegin = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdExit = nullptr;
    int m_newLogPK = 0;
    // Whether the clerk changed the picker. Until then it stands for the program's today, which
    // runs on past midnight while the dialog stays open.
    bool m_dateChosen = false;
};

// Shows frmLogin modally over parent; returns true when a user logged in.
bool ShowLoginDialog(QWidget* parent);
