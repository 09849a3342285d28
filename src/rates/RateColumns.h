#pragma once

// Columns and tool-bar items the three rate lists share.

#include "shell/lists/ListWindow.h"

namespace RateColumns {

// Command ids of the rate lists' tool bars.
enum Command {
    ID_ADD = 500,
    ID_EDIT = 501,
    ID_DELETE = 502,
    ID_SHOW_ALL = 504,
    ID_CLOSE = 506,
    ID_EXPORT = 507,
    ID_COLLAPSE = 509,
    ID_EXPAND = 510
};

ListColumn Hidden(const QString& key, const QString& caption = {});
ListColumn Text(const QString& key, const QString& caption, int widthTwips);
// An amount "#,##0.00", right-aligned with a bold heading; locked unless editable.
ListColumn Money(const QString& key, const QString& caption, int widthTwips = -1, bool editable = false);
// The tool-bar items of these ids, in the order given.
QList<CommandDef> ToolBar(const QList<int>& ids);
// What every rate list sets the same way (icons, no date range, no reload on activation).
ListSetup BaseSetup(const QString& frameCaption, const QString& gridName, const QList<int>& toolIds);

} // namespace RateColumns
