/*
 * Adds or renames one row of the table that the shared PickMode selects, using a single name box.
 * The constructor builds the widgets, resolves the mode into m_mode and only then calls Load,
 * since the overrides depend on both. Sql turns one statement pattern into the statement for the
 * current table, so the same code serves each mode. CheckData refuses empty and duplicate names
 * before SaveData writes the trimmed text.
 */
#include "customers/frmSelectDataDetail.h"

#include "customers/PickerWindow.h"
#include "customers/SelectDataModes.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmSelectDataDetail::frmSelectDataDetail(QWidget* parent) : DetailDialog(parent) {
    lblData = new QLabel(this);
    lblData->setObjectName(QStringLiteral("lblData"));
    QFont bold = lblData->font();
    bold.setBold(true);
    lblData->setFont(bold);
    txtDataName = new QLineEdit(this);
    txtDataName->setObjectName(QStringLiteral("txtDataName"));
    txtDataName->setStyleSheet(QStringLiteral("QLineEdit#txtDataName { color: blue; }"));
    cmdSave = new QPushButton(QStringLiteral("&บันทึกข้อมูล F8"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(QStringLiteral("ปิดหน้าต่าง Esc"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblData, 0, 0);
    grid->addWidget(txtDataName, 1, 0);
    grid->addWidget(cmdSave, 0, 1);
    grid->addWidget(cmdExit, 1, 1);
    grid->setColumnStretch(0, 1);
    setTabOrder(txtDataName, cmdSave);
    setTabOrder(cmdSave, cmdExit);

    connect(cmdSave, &QPushButton::clicked, this, &DetailDialog::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &DetailDialog::cmdExit_Click);
    SetupTextBox(txtDataName, 20);
    SetMoves(cmdSave, ButtonMoves);
    SetMoves(cmdExit, ButtonMoves);
    EnableHelpKey();
    SetDesignSize(4485, 1875);
    SetFirstFocus(txtDataName);

    // Looked up after the widgets exist, because the mode's label text goes into lblData, and
    // before Load, because SetupAddMode, Sql and other methods dereference m_mode.
    m_mode = FindSelectDataMode(PickMode);
    if (!m_mode) {
        MessageBox::Show(UnknownSelectDataModeText(), QStringLiteral("รายงานสถานะ"), MsgIcon::Critical);
        // Marks the dialog as failed and leaves without Load, so no override runs with a null
        // m_mode.
        SetLoadFailed();
        return;
    }
    lblData->setText(QString::fromUtf16(m_mode->dialogLabel));
    Load();
}

// In each pattern %1 is the table, %2 the key column and %3 the name column, whatever order they
// appear in. Values are not inserted here; they stay as ? and are bound by the caller.
QString frmSelectDataDetail::Sql(const char* pattern) const {
    return QString::fromLatin1(pattern).arg(QString::fromUtf16(m_mode->table),
                                            QString::fromUtf16(m_mode->keyColumn),
                                            QString::fromUtf16(m_mode->nameColumn));
}

void frmSelectDataDetail::SetupScreen() {
    txtDataName->clear();
    m_loadedName.clear();
}

void frmSelectDataDetail::SetupAddMode() {
    setWindowTitle(QString::fromUtf16(m_mode->addCaption));
}

int frmSelectDataDetail::KeyToEdit() {
    // The row current in the picker underneath.
    auto* picker = qobject_cast<PickerWindow*>(FormRegistry::Loaded(QStringLiteral("frmSelectData")));
    bool ok = false;
    const int key = picker ? picker->CurrentKeyText().trimmed().toInt(&ok) : -1;
    // Text that is empty or no number also gives -1, which RecordToScreen refuses; "12" gives 12.
    return ok ? key : -1;
}

bool frmSelectDataDetail::RecordToScreen(int key) {
    // The placeholder row is never renamed.
    if (key <= 0)
        return false;
    Recordset rs = MainConnection->Query(Sql("SELECT %3 FROM %1 WHERE %2 = ?"), {key});
    if (rs.Eof())
        return false;
    const QString name = rs.Value(0).isNull() ? QString() : rs.Value(0).toString();
    txtDataName->setText(name);
    // Kept as stored, without trimming; CheckData trims both sides when it compares.
    m_loadedName = name;
    setWindowTitle(QStringLiteral("ข้อมูล: ") + TrimSpaces(name));
    return true;
}

bool frmSelectDataDetail::CheckData() {
    const QString label = QString::fromUtf16(m_mode->dialogLabel);
    const QString name = TrimSpaces(txtDataName->text());
    if (name.isEmpty())
        return Refuse(QStringLiteral("กรุณาป้อน") + label + QStringLiteral("ให้เรียบร้อยก่อนด้วย."), txtDataName);
    // An unchanged name needs no query: a stored "Box " and an entered "Box" count as equal. In
    // add mode m_loadedName is empty while name is not, so a new row is always checked against the
    // table.
    if (name == TrimSpaces(m_loadedName))
        return true;
    // Another row of the same name, whatever its letter case; the row being renamed is not
    // counted, so a change of case alone saves.
    const qint64 others = MainConnection
                              ->Scalar(Sql("SELECT COUNT(*) FROM %1 WHERE %3 = ? AND %2 <> ?"),
                                       {name, IsAddMode() ? -1 : RowKey()})
                              .toLongLong();
    if (others > 0)
        return Refuse(QStringLiteral("มีรายการของ") + label + QStringLiteral(": ") + name +
                          QStringLiteral(" เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย."),
                      txtDataName);
    return true;
}

// The key comes from the mode's own table and key column, so the numbering follows the table being
// edited.
int frmSelectDataDetail::SetupNewData(Connection& conn) {
    return int(conn.NextKey(QString::fromUtf16(m_mode->table), QString::fromUtf16(m_mode->keyColumn)));
}

// RowKey has to hold the new key before an insert. The bound values follow the placeholders, so
// the insert takes key then name and the update takes name then key.
void frmSelectDataDetail::SaveData(Connection& conn) {
    const QString name = TrimSpaces(txtDataName->text());
    if (IsAddMode()) {
        conn.Execute(Sql("INSERT INTO %1 (%2, %3) VALUES (?, ?)"), {RowKey(), name});
        return;
    }
    // No row changed means the key is no longer in the table; the exception keeps this from
    // passing as a successful rename.
    if (conn.Execute(Sql("UPDATE %1 SET %3 = ? WHERE %2 = ?"), {name, RowKey()}) == 0)
        throw DbError(DbError::GeneralFailure, QStringLiteral("The row to rename no longer exists."));
}
