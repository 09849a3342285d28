/*
 * Builds the pieces from which the rate lists are set up. BaseSetup fills the settings they share
 * and gets its buttons from ToolBar, while Hidden, Text and Money each return a column description
 * by value for the caller to place. Fields not set here keep the defaults of ListColumn and
 * ListSetup.
 */
#include "rates/RateColumns.h"

namespace RateColumns {

ListColumn Hidden(const QString& key, const QString& caption) {
    ListColumn c;
    c.key = key;
    // A hidden column needs no caption of its own, so an empty one is replaced by the key.
    c.caption = caption.isEmpty() ? key : caption;
    c.hidden = true;
    c.locked = true;
    c.boldHeading = false;
    return c;
}

ListColumn Text(const QString& key, const QString& caption, int widthTwips) {
    ListColumn c;
    c.key = key;
    c.caption = caption;
    c.widthTwips = widthTwips;
    c.align = SGAlign::Left;
    c.locked = true;
    return c;
}

ListColumn Money(const QString& key, const QString& caption, int widthTwips, bool editable) {
    ListColumn c;
    c.key = key;
    c.caption = caption;
    c.widthTwips = widthTwips;
    c.align = SGAlign::Right;
    c.format = SGColumnFormat::Money;
    c.locked = !editable;
    return c;
}

QList<CommandDef> ToolBar(const QList<int>& ids) {
    static const QList<CommandDef> all = {
        {ID_ADD, QStringLiteral("เพิ่ม F3"), QStringLiteral("list-add"), {}},
        {ID_EDIT, QStringLiteral("แก้ไข F4"), QStringLiteral("document-properties"), {}},
        {ID_DELETE, QStringLiteral("ลบ F5"), QStringLiteral("edit-delete"), {}},
        {ID_SHOW_ALL, QStringLiteral("แสดงทั้งหมด"), QStringLiteral("view-refresh"), {}},
        {ID_EXPORT, QStringLiteral("ส่งออก Excel"), QStringLiteral("x-office-spreadsheet"), {}},
        {ID_COLLAPSE, QStringLiteral("ย่อ"), QStringLiteral("go-up"), {}},
        {ID_EXPAND, QStringLiteral("ขยาย"), QStringLiteral("go-down"), {}},
        {ID_CLOSE, QStringLiteral("ปิดหน้าจอ"), QStringLiteral("window-close"), {}},
    };
    // The outer loop runs over the requested ids, so their order decides the bar: {506, 500} puts
    // close before add. An id that is not in the table adds nothing, and a repeated id adds its
    // button twice.
    QList<CommandDef> bar;
    for (int id : ids)
        for (const CommandDef& c : all)
            if (c.id == id)
                bar << c;
    return bar;
}

ListSetup BaseSetup(const QString& frameCaption, const QString& gridName, const QList<int>& toolIds) {
    ListSetup s;
    s.toolBar = ToolBar(toolIds);
    // These ids are set whether or not toolIds puts the matching button on the bar.
    s.closeId = ID_CLOSE;
    s.exportId = ID_EXPORT;
    s.collapseId = ID_COLLAPSE;
    s.expandId = ID_EXPAND;
    s.frameCaption = frameCaption;
    s.gridName = gridName;
    s.iconStrip = QStringLiteral("Icons/SubMenu.PNG");
    s.stripFirstId = ID_ADD;
    // Twelve ids counted from ID_ADD run from 500 to 511, which takes in the highest command,
    // ID_EXPAND at 510.
    s.stripCount = 12;
    s.dateRange = false;
    s.reloadOnActivation = false;
    s.reloadOnDateChange = false;
    return s;
}

} // namespace RateColumns
