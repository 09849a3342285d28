/*
 * Lists the rows of one small key-and-name table and lets the user pick, add or rename one. The
 * shared PickMode is looked up once in the constructor, and the resulting m_mode supplies the
 * table, columns and captions to the other methods. PickMode therefore has to be set before the
 * window is created.
 */
#include "customers/frmSelectData.h"

#include "customers/SelectDataModes.h"
#include "platform/grid/SGGrid.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/modPublicVar.h"
#include "shell/lists/ListFilter.h"

#include <QLabel>
#include <QLineEdit>

frmSelectData::frmSelectData(QWidget* parent) : PickerWindow(QSize(6000, 4545), QSize(6000, 6255), parent) {
    m_mode = FindSelectDataMode(PickMode);
    if (!m_mode) {
        MessageBox::Show(UnknownSelectDataModeText(), QStringLiteral("รายงานสถานะ"), MsgIcon::Critical);
        // Returning here keeps SetupSGGridData and ListQuery from running, as both dereference
        // m_mode.
        SetLoadFailed();
        return;
    }
    setWindowTitle(QString::fromUtf16(m_mode->pickerCaption));
    txtSearch->clear();
    SetupSGGridData();
    RecordToSGGridData();
}

void frmSelectData::SetupSGGridData() {
    SGGridData->RemoveAllColumns();
    SGGridData->SetColumnWidth(0, 0);
    const int key =
        AddListColumn(QString::fromUtf16(m_mode->keyColumn), QString::fromUtf16(m_mode->keyColumn));
    SGGridData->SetColumnHidden(key, true);
    AddListColumn(QString::fromUtf16(m_mode->nameColumn), QString::fromUtf16(m_mode->listHeading), 4800);
    lblCount->setText(CountLabelText(0));
}

void frmSelectData::ListQuery(const QString& text, QString& sql, QVariantList& params) const {
    // For key column K, name column N and table T this gives SELECT K, N FROM T WHERE N LIKE ?
    // ORDER BY K, plus the escape clause. Only identifiers from m_mode are put into the text; the
    // search text is bound as a parameter.
    sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 LIKE ? ESCAPE '\\' ORDER BY %1")
              .arg(QString::fromUtf16(m_mode->keyColumn), QString::fromUtf16(m_mode->nameColumn),
                   QString::fromUtf16(m_mode->table));
    params = {LikeContains(text)};
}

void frmSelectData::FirstRowToList() {
    // Data rows count from 1, and an empty list has no row to make current.
    if (SGGridData->RowCount() > 0)
        SGGridData->SetCurrentRow(1);
    FocusList();
}

void frmSelectData::SearchData() {
    if (!CleanSearchBox())
        return;
    RecordToSGGridData();
    FirstRowToList();
}

void frmSelectData::RefreshData() {
    txtSearch->clear();
    SetupSGGridData();
    RecordToSGGridData();
    FirstRowToList();
}

void frmSelectData::NewData() {
    AddNewMode = true;
    OpenEditor(QStringLiteral("frmSelectDataDetail"));
}

void frmSelectData::EditData() {
    // Covers the placeholder row, key 0, as well as negative keys. The editor asks this window for
    // the current row itself, so no key is passed on.
    if (CurrentKey() <= 0) {
        MessageBox::Warning(QStringLiteral("คุณไม่สามารถแก้ไขค่านี้ได้."));
        FocusList();
        return;
    }
    AddNewMode = false;
    OpenEditor(QStringLiteral("frmSelectDataDetail"));
}

void frmSelectData::DeleteData() {
    MessageBox::Warning(QStringLiteral("ไม่อนุญาตให้ลบข้อมูลรายการย่อยออกได้."));
}

// Focus goes to the list and not to the search box, so the keyboard can move through the rows at
// once.
QWidget* frmSelectData::FocusAfterActivation() const {
    return SGGridData->View();
}

bool frmSelectData::ExtraKey(int key) {
    if (key == Qt::Key_F1) {
        MessageBox::Show(QStringLiteral("No help now."), AppTitle());
        return true;
    }
    return false;
}
