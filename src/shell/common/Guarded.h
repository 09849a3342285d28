#pragma once

// The one error net of the program's commands. A command entry point (a command id, a button, a
// grid signal, a dialog's load) runs its work in Guarded: what fails in it shows the standard
// error box and the command does nothing more, the window staying as it was. A place that does
// something else on a failure (rolls back, shows a message of its own, goes on with a default)
// keeps its own catch.
//
//   Guarded([this] { RefreshData(); });
//   if (!Guarded([&] { price = PriceOf(line); }))
//       return;

#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

#include <exception>
#include <utility>

// Shows the standard error box of a failure: "Error : <number>", a line break and the
// description, titled "รายงานความผิดพลาด"; an exception that is no database error shows 0 and its
// text. icon: the critical one unless the place names another.
void ShowErrorBox(const DbError& e, MsgIcon icon = MsgIcon::Critical);
void ShowErrorBox(const std::exception& e, MsgIcon icon = MsgIcon::Critical);

// Runs step; a database error or other exception it throws shows the standard error box and the
// step does nothing more. Returns whether the step ran through.
template <class F> bool Guarded(F&& step, MsgIcon icon = MsgIcon::Critical) {
    try {
        std::forward<F>(step)();
        return true;
    } catch (const DbError& e) {
        ShowErrorBox(e, icon);
    } catch (const std::exception& e) {
        ShowErrorBox(e, icon);
    }
    return false;
}
