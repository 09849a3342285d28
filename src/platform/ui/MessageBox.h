#pragma once

#include <QList>
#include <QString>

class DbError;

enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
// The values are the classic message-box answer codes, so stored or compared numbers keep meaning.
enum class MsgAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// The program's own title, used by boxes that carry no title of their own.
QString AppTitle();

// Every message box of the program goes through here, so tests can script the answers and read
// back what would have been shown.
class MessageBox {
public:
    static MsgAnswer Show(const QString& text, const QString& title, MsgIcon icon = MsgIcon::None,
                          MsgButtons buttons = MsgButtons::Ok, MsgAnswer defaultAnswer = MsgAnswer::Ok);

    // "Error : <number>" line break description, titled "รายงานความผิดพลาด". The critical icon
    // unless the box of that place names another (a failed list fill shows the exclamation).
    static void Error(const DbError& e, MsgIcon icon = MsgIcon::Critical);
    static void Error(int number, const QString& description, MsgIcon icon = MsgIcon::Critical);
    // A validation message: exclamation icon, title "รายงานสถานะ".
    static void Warning(const QString& text);
    // OK/Cancel question whose default is Cancel; true when the answer is OK.
    static bool Confirm(const QString& text, const QString& title);

    // Test seam. In test mode no dialog appears: each Show is recorded and answered by the next
    // scripted answer (first in, first out), or by its default answer when none is left.
    struct Record {
        QString text, title;
        MsgIcon icon;
        MsgButtons buttons;
        MsgAnswer answer = MsgAnswer::Ok; // what the box returned
    };
    static void SetTestMode(bool on);
    static bool TestMode();
    static void SetNextAnswer(MsgAnswer a);
    static void ClearAnswers();
    static const QList<Record>& Records();
    static void ClearRecords();
};
