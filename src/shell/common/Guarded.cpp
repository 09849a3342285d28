/*
 * Passes caught failures to the message box, giving non-database exceptions the number 0.
 */
#include "shell/common/Guarded.h"

void ShowErrorBox(const DbError& e, MsgIcon icon) {
    MessageBox::Error(e, icon);
}

void ShowErrorBox(const std::exception& e, MsgIcon icon) {
    MessageBox::Error(0, QString::fromLocal8Bit(e.what()), icon);
}
