/*
 * Turns tool bar, key and row activation commands into add, edit and delete on a list whose
 * details come from the derived class. The constructor describes the window to ListWindow::Setup,
 * and OnCommand picks the action for an id. The editor is a modal form that reports back through
 * the global DataSaved, so that flag is cleared before the form opens and read after it closes.
 */
#include "customers/MasterList.h"

#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QKeyEvent>

MasterListWindow::MasterListWindow(const QString& objectName, const QString& caption, const Layout& layout,
                                   QWidget* parent)
    : ListWindow(objectName, caption, parent), m_editor(layout.editor) {
    ListSetup s;
    s.toolBar = {
        {ID_ADD, QStringLiteral("เพิ่ม F3"), QStringLiteral("list-add"), {}},
        {ID_EDIT, QStringLiteral("แก้ไข F4"), QStringLiteral("document-properties"), {}},
        {ID_DELETE, QStringLiteral("ลบ F5"), QStringLiteral("edit-delete"), {}},
        {ID_EXPORT, QStringLiteral("ส่งออก Excel"), QStringLiteral("x-office-spreadsheet"), {}},
        {ID_VIEWS, QStringLiteral("แสดงผล"), QStringLiteral("x-office-presentation"), {}},
        {ID_CLOSE, QStringLiteral("ปิดหน้าจอ"), QStringLiteral("window-close"), {}},
    };
    s.views = layout.views;
    s.keys = {{Qt::Key_F3, ID_ADD}, {Qt::Key_F4, ID_EDIT}, {Qt::Key_F5, ID_DELETE}};
    s.closeId = ID_CLOSE;
    s.exportId = ID_EXPORT;
    s.viewsId = ID_VIEWS;
    s.rowActivateId = ID_EDIT;
    s.frameCaption = layout.frameCaption;
    s.gridName = layout.gridName;
    s.iconStrip = QStringLiteral("Icons/SubMenu.PNG");
    // Twelve ids counted from ID_ADD (500) end at 511, which is ID_VIEWS, so a new command outside
    // that range needs these two values looked at again.
    s.stripFirstId = ID_ADD;
    s.stripCount = 12;
    s.dateRange = false;
    // The list reloads after its own saves and deletes only.
    s.reloadOnActivation = false;
    Setup(s);
    m_searchButton = findChild<QWidget*>(QStringLiteral("cmdSearch"));
}

bool MasterListWindow::PreviewKey(QKeyEvent* e, QWidget* to) {
    // The pointer is tested as well, because findChild gives null when there is no such button,
    // and a null target would then compare equal.
    if (to == m_searchButton && m_searchButton && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        Guarded([this] { SearchData(); });
        return true;
    }
    return ListWindow::PreviewKey(e, to);
}

bool MasterListWindow::OnCommand(int id) {
    switch (id) {
    case ID_ADD:
        AddData();
        return true;
    case ID_EDIT:
        EditData();
        return true;
    case ID_DELETE:
        DeleteData();
        return true;
    // Export, views and close end up here: their ids were handed to the base class in the
    // ListSetup, and false says they were not handled here.
    default:
        return false;
    }
}

void MasterListWindow::AddData() {
    AddNewMode = true;
    // A true left over from an earlier form would look like a save and reload the list after a
    // cancelled add.
    DataSaved = false;
    FormRegistry::ShowModalForm(m_editor);
    // A saved add shows the whole list (the first view when none was chosen yet).
    if (DataSaved)
        RefreshData();
    DataSaved = false;
    AddNewMode = false;
    Grid()->View()->setFocus(Qt::OtherFocusReason);
}

void MasterListWindow::EditData() {
    // Taken before the editor opens, since a reload can move the current row. If row 8 was edited
    // and 7 rows remain, the range test below skips the restore.
    const int savedRow = Grid()->CurrentRow();
    const qint64 key = KeyFromText(CurrentRowText(1));
    if (key == 0)
        return;
    SetEditKey(int(key));
    AddNewMode = false;
    DataSaved = false;
    FormRegistry::ShowModalForm(m_editor);
    if (DataSaved)
        RefreshData();
    DataSaved = false;
    // The same row number, not necessarily the same record.
    if (savedRow > 0 && savedRow <= Grid()->RowCount())
        Grid()->SetCurrentRow(savedRow);
}

void MasterListWindow::DeleteData() {
    // Column 1 holds the key, and 0 means there is no usable row. Column 2 is the code handed to
    // DeleteOf.
    const qint64 key = KeyFromText(CurrentRowText(1));
    if (key == 0)
        return;
    if (RunCheckedDelete(DeleteOf(int(key), CurrentRowText(2).trimmed()), this))
        ReloadCurrent(false);
}
