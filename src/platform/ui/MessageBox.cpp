/*
 * Shows message boxes and turns the button pressed into the program's own answer type. Error,
 * Warning and Confirm are fixed forms of Show, which first settles a valid default and then either
 * runs a real box or, in test mode, answers from a queue and records the call. The mode, the queue
 * and the records are shared by the whole process, so they carry over from one test to the next
 * until they are reset.
 */
#include "platform/ui/MessageBox.h"

#include "platform/db/DbError.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>

namespace {
bool g_testMode = false;
QQueue<MsgAnswer> g_answers;
QList<MessageBox::Record> g_records;

QMessageBox::StandardButton ToStandard(MsgAnswer a) {
    switch (a) {
    case MsgAnswer::Ok:
        return QMessageBox::Ok;
    case MsgAnswer::Cancel:
        return QMessageBox::Cancel;
    case MsgAnswer::Yes:
        return QMessageBox::Yes;
    case MsgAnswer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons ButtonsOf(MsgButtons b) {
    switch (b) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

bool Offers(MsgButtons b, MsgAnswer a) {
    // Example: YesNo gives Yes|No, which lacks Ok, so Show replaces its own default argument Ok
    // with Yes for such a box.
    return ButtonsOf(b).testFlag(ToStandard(a));
}

// What closing the box without choosing (Esc, close box) answers: Cancel where there is one,
// else No for Yes/No, else OK.
MsgAnswer EscapeAnswer(MsgButtons b) {
    if (Offers(b, MsgAnswer::Cancel))
        return MsgAnswer::Cancel;
    // YesNoCancel never gets this far, as its Cancel was taken above.
    if (b == MsgButtons::YesNo)
        return MsgAnswer::No;
    return MsgAnswer::Ok;
}

QMessageBox::Icon IconOf(MsgIcon i) {
    switch (i) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
} // namespace

QString AppTitle() {
    return QStringLiteral("Velmora");
}

MsgAnswer MessageBox::Show(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons,
                           MsgAnswer defaultAnswer) {
    // A default the box does not offer falls back to its first button.
    if (!Offers(buttons, defaultAnswer))
        defaultAnswer = (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel) ? MsgAnswer::Yes
                                                                                             : MsgAnswer::Ok;
    if (g_testMode) {
        MsgAnswer answer = defaultAnswer;
        // A scripted answer is returned as it is, without a check that the box offers it.
        if (!g_answers.isEmpty())
            answer = g_answers.dequeue();
        // Recorded after the answer is settled, so the record holds what the caller receives.
        g_records.append({text, title, icon, buttons, answer});
        return answer;
    }

    QMessageBox box(IconOf(icon), title, text, ButtonsOf(buttons), QApplication::activeWindow());
    // Both setters look the button up among those already in the box, so they must follow the
    // constructor that adds them.
    box.setDefaultButton(ToStandard(defaultAnswer));
    box.setEscapeButton(ToStandard(EscapeAnswer(buttons)));
    // Blocks here in a nested event loop until the box closes; timers and posted events still run
    // meanwhile.
    const int result = box.exec();
    switch (result) {
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    default:
        // Any result that is not one of the four buttons counts as closing the box without
        // choosing.
        return EscapeAnswer(buttons);
    }
}

void MessageBox::Error(const DbError& e, MsgIcon icon) {
    Error(e.Number, e.Description, icon);
}

void MessageBox::Error(int number, const QString& description, MsgIcon icon) {
    // Number 13 with description "Type" gives "Error : 13", then "Type" on the next line.
    Show(QStringLiteral("Error : ") + QString::number(number) + QLatin1Char('\n') + description,
         QStringLiteral("รายงานความผิดพลาด"), icon, MsgButtons::Ok, MsgAnswer::Ok);
}

void MessageBox::Warning(const QString& text) {
    Show(text, QStringLiteral("รายงานสถานะ"), MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok);
}

bool MessageBox::Confirm(const QString& text, const QString& title) {
    // With Cancel as default, a plain Enter or Esc gives false, and so does test mode with no
    // scripted answer left.
    return Show(text, title, MsgIcon::Question, MsgButtons::OkCancel, MsgAnswer::Cancel) == MsgAnswer::Ok;
}

void MessageBox::SetTestMode(bool on) {
    // Switching the mode leaves queued answers and records untouched.
    g_testMode = on;
}

bool MessageBox::TestMode() {
    return g_testMode;
}

void MessageBox::SetNextAnswer(MsgAnswer a) {
    g_answers.enqueue(a);
}

void MessageBox::ClearAnswers() {
    g_answers.clear();
}

// This is the live list, not a copy: a later Show in test mode adds to it and ClearRecords empties
// it.
const QList<MessageBox::Record>& MessageBox::Records() {
    return g_records;
}

void MessageBox::ClearRecords() {
    g_records.clear();
}
