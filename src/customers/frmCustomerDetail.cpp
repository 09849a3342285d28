/*
 * Edits one tbl_AR_Customer row by filling in the steps that DetailDialog leaves open. The
 * constructor builds and connects the controls and then calls Load() of the base class.
 * SetupScreen empties the controls, and SetupAddMode or RecordToScreen prepares them for a new or
 * an existing customer. RecordToScreen also keeps the loaded code and name, which CheckData uses
 * to tell a changed value from an untouched one. SaveData then inserts or updates under RowKey(),
 * depending on IsAddMode(). An automatic code is built in SetupNewData from the format kept in
 * m_format and the next free key.
 */
#include "customers/frmCustomerDetail.h"

#include "platform/system/Clock.h"
#include "shell/common/Guarded.h"
#include "shell/common/modPublicVar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <iterator>

namespace {

// The object name is more than a label: the style sheet of txtCustomerID selects its box by that
// name, so the two must stay equal.
QLineEdit* Box(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* Label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

frmCustomerDetail::frmCustomerDetail(QWidget* parent) : DetailDialog(parent) {
    QFont f9(QStringLiteral("Tahoma"));
    f9.setPointSize(9);
    QFont code(QStringLiteral("Tahoma"));
    code.setPointSize(12);
    code.setBold(true);

    txtCustomerID = Box(this, "txtCustomerID");
    txtCustomerID->setFont(code);
    txtCustomerID->setStyleSheet(QStringLiteral("QLineEdit#txtCustomerID { color: red; }"));
    chkAutoCode = new QCheckBox(QStringLiteral("สร้างรหัสอัตโนมัติ"), this);
    chkAutoCode->setObjectName(QStringLiteral("chkAutoCode"));

    auto* fraMain = new QGroupBox(QStringLiteral(" ข้อมูลหลัก "), this);
    fraMain->setObjectName(QStringLiteral("fraMain"));
    txtCustomerName = Box(fraMain, "txtCustomerName");
    txtAddress = Box(fraMain, "txtAddress");
    txtAmphur = Box(fraMain, "txtAmphur");
    cmbProvince = new QComboBox(fraMain);
    cmbProvince->setObjectName(QStringLiteral("cmbProvince"));
    txtPostCode = Box(fraMain, "txtPostCode");
    txtTelephone = Box(fraMain, "txtTelephone");
    txtFacsimile = Box(fraMain, "txtFacsimile");
    for (QLineEdit* b : {txtCustomerName, txtAddress, txtAmphur, txtPostCode, txtTelephone, txtFacsimile}) {
        b->setFont(f9);
        b->setStyleSheet(QStringLiteral("QLineEdit { color: blue; }"));
    }
    cmbProvince->setFont(f9);

    // Meter numbers that only this dialog keeps: loaded and written back, never shown.
    tabCustomer = new QTabWidget(this);
    tabCustomer->setObjectName(QStringLiteral("tabCustomer"));
    // The page starts without a parent; addTab below gives it to tabCustomer, which then owns it.
    // From then on its boxes are descendants of the dialog, so the findChildren call in
    // SetupScreen reaches them although the tabs are hidden.
    auto* water = new QWidget;
    txtWaterMeter = Box(water, "txtWaterMeter");
    auto* waterForm = new QFormLayout(water);
    waterForm->addRow(QStringLiteral("หมายเลขผู้ใช้น้ำ"), txtWaterMeter);
    auto* electric = new QWidget;
    txtElectricMeter = Box(electric, "txtElectricMeter");
    txtElectricCode = Box(electric, "txtElectricCode");
    txtElectricCode->setVisible(false);
    auto* electricForm = new QFormLayout(electric);
    electricForm->addRow(QStringLiteral("หมายเลขผู้ใช้ไฟฟ้า"), txtElectricMeter);
    electricForm->addRow(QStringLiteral("รหัสเครื่องวัด หรือ\nรหัสการไฟฟ้า"), txtElectricCode);
    tabCustomer->addTab(water, QStringLiteral("ข้อมูลผู้ใช้น้ำประปา"));
    tabCustomer->addTab(electric, QStringLiteral("  ข้อมูลผู้ใช้ไฟฟ้า  "));
    tabCustomer->setVisible(false);

    cmdSave = new QPushButton(QStringLiteral("&บันทึกข้อมูล F8"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(QStringLiteral("ปิดหน้าต่าง Esc"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));

    auto* top = new QHBoxLayout;
    top->addWidget(Label(QStringLiteral("รหัสผู้ใช้บริการ"), this));
    top->addWidget(txtCustomerID, 1);
    top->addWidget(chkAutoCode);
    auto* fields = new QGridLayout(fraMain);
    fields->addWidget(Label(QStringLiteral("ชื่อผู้ใช้บริการ"), fraMain), 0, 0);
    fields->addWidget(txtCustomerName, 0, 1, 1, 3);
    fields->addWidget(Label(QStringLiteral("ที่อยู่-ถนน-ตำบล"), fraMain), 1, 0);
    fields->addWidget(txtAddress, 1, 1, 1, 3);
    fields->addWidget(Label(QStringLiteral("อำเภอ/เขต"), fraMain), 2, 0);
    fields->addWidget(txtAmphur, 2, 1);
    fields->addWidget(Label(QStringLiteral("จังหวัด"), fraMain), 2, 2);
    fields->addWidget(cmbProvince, 2, 3);
    fields->addWidget(Label(QStringLiteral("รหัสไปรษณีย์"), fraMain), 3, 0);
    fields->addWidget(txtPostCode, 3, 1);
    fields->addWidget(Label(QStringLiteral("โทรศัพท์"), fraMain), 4, 0);
    fields->addWidget(txtTelephone, 4, 1);
    fields->addWidget(Label(QStringLiteral("โทรสาร"), fraMain), 4, 2);
    fields->addWidget(txtFacsimile, 4, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(fraMain);
    left->addWidget(tabCustomer);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    buttons->addStretch(1);
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(left, 1);
    outer->addLayout(buttons);

    QWidget* order[] = {txtCustomerID,    chkAutoCode,     txtCustomerName, txtAddress,   txtAmphur,
                        cmbProvince,      txtPostCode,     txtTelephone,    txtFacsimile, txtWaterMeter,
                        txtElectricMeter, txtElectricCode, cmdSave,         cmdExit};
    // Links each control to its successor: 14 entries give 13 pairs, with i running from 0 to 12.
    // Qt wants both widgets of a pair in the same window, so this must follow the addTab calls
    // that bring the meter boxes into the dialog.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    SetupTextBox(txtCustomerID, 25);
    SetupTextBox(txtCustomerName, 125);
    SetupTextBox(txtAddress, 125);
    SetupTextBox(txtAmphur, 50);
    SetupTextBox(txtPostCode, 5, DigitKeyOnly);
    SetupTextBox(txtTelephone, 30);
    SetupTextBox(txtFacsimile, 30);
    for (QLineEdit* meter : {txtWaterMeter, txtElectricMeter, txtElectricCode})
        SetupTextBox(meter, 25, DigitKeyOnly);
    SetMoves(chkAutoCode, EnterNext | ButtonMoves);
    SetMoves(cmbProvince, EnterNext);
    connect(chkAutoCode, &QCheckBox::toggled, this, &frmCustomerDetail::chkAutoCode_Toggled);
    connect(cmdSave, &QPushButton::clicked, this, &DetailDialog::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &DetailDialog::cmdExit_Click);
    SetDesignSize(9000, 2940);
    SetFirstFocus(txtCustomerID);
    // Must stay last, because the overrides of this class use the controls created above. It also
    // belongs in this constructor: virtual calls made while the DetailDialog constructor runs
    // would not reach these overrides.
    Load();
}

// Clears every line edit below the dialog, the hidden meter boxes included, so no value of an
// earlier record can be saved with the next one. The province list is emptied too, so
// FillChoiceLists has to run after this and before RecordToScreen selects a province. With the
// remembered code and name empty, CheckData treats any entered code or name as changed.
void frmCustomerDetail::SetupScreen() {
    for (QLineEdit* b : findChildren<QLineEdit*>())
        b->clear();
    cmbProvince->clear();
    m_loadedCode.clear();
    m_loadedName.clear();
}

void frmCustomerDetail::FillChoiceLists() {
    // Every province in key order, the placeholder row 0 first.
    FillChoiceList(
        cmbProvince,
        QStringLiteral("SELECT ProvincePK, ProvinceName FROM tbl_SM_Province ORDER BY ProvincePK"));
}

void frmCustomerDetail::SetupAddMode() {
    setWindowTitle(QStringLiteral("เพิ่มข้อมูลผู้ใช้บริการใหม่"));
    chkAutoCode->setChecked(false);
    // Without the settings row no automatic code can be made; typed codes still save.
    if (!Guarded([this] {
            // The day is read when the format is loaded; SetupNewData reuses m_format and does not
            // ask for the day again.
            m_format = LoadAutoCodeFormat(*MainConnection, AutoCodeKind::Customer, Clock::Today());
            chkAutoCode->setEnabled(true);
        }))
        chkAutoCode->setEnabled(false);
}

// SelectedPK is shared with the openers: frmCustomerMain::SetEditKey and
// frmCustomerSelect::EditData write it. It must be set before this dialog is constructed, since
// the constructor already calls Load().
int frmCustomerDetail::KeyToEdit() {
    return SelectedPK;
}

// Returns false when no customer has the key; the text boxes and the remembered values are then
// left as they were.
bool frmCustomerDetail::RecordToScreen(int key) {
    // Must come before the boxes are filled: unticking a ticked box emits toggled, and
    // chkAutoCode_Toggled would then clear the code just loaded. An existing customer keeps its
    // code, so the box is disabled as well.
    chkAutoCode->setChecked(false);
    chkAutoCode->setEnabled(false);
    // A province key that names no row still opens the customer, with no province shown.
    Recordset rs = MainConnection->Query(
        QStringLiteral("SELECT c.*, p.ProvincePK AS FoundProvince FROM tbl_AR_Customer c "
                       "LEFT JOIN tbl_SM_Province p ON p.ProvincePK = c.ProvinceFK WHERE c.CustomerPK = ?"),
        {key});
    if (rs.Eof())
        return false;
    txtCustomerID->setText(rs.Text(QStringLiteral("CustomerID")));
    txtCustomerName->setText(rs.Text(QStringLiteral("CustomerName")));
    txtAddress->setText(rs.Text(QStringLiteral("Address")));
    txtAmphur->setText(rs.Text(QStringLiteral("Amphur")));
    txtPostCode->setText(rs.Text(QStringLiteral("PostCode")));
    txtTelephone->setText(rs.Text(QStringLiteral("Telephone")));
    txtFacsimile->setText(rs.Text(QStringLiteral("Facsimile")));
    txtWaterMeter->setText(rs.Text(QStringLiteral("WaterMeter")));
    txtElectricMeter->setText(rs.Text(QStringLiteral("ElectricMeter")));
    txtElectricCode->setText(rs.Text(QStringLiteral("ElectricCode")));
    // Tests the joined key and not ProvinceFK, which can hold a number that has no province. With
    // ProvinceFK 99 and no province 99, the left join yields NULL for FoundProvince and the
    // selection step is skipped.
    if (!rs.IsNull(QStringLiteral("FoundProvince")))
        SelectChoiceKey(cmbProvince, int(rs.Int(QStringLiteral("FoundProvince"))));
    // Read back from the boxes, not from the recordset, so that CheckData later compares box text
    // with box text, whatever the box did to the value on entry.
    m_loadedCode = txtCustomerID->text();
    m_loadedName = txtCustomerName->text();
    ShowRecordCaption(m_loadedName);
    return true;
}

// Ticking locks the code box and shows a code made from the next key; the key that SetupNewData
// returns is dropped here, since only the text is wanted. Unticking unlocks the box, removes the
// automatic code and puts the focus there for typing. Setting the box to the state it already has
// emits no signal, so nothing is cleared then.
void frmCustomerDetail::chkAutoCode_Toggled(bool on) {
    txtCustomerID->setReadOnly(on);
    if (!on) {
        txtCustomerID->clear();
        txtCustomerID->setFocus(Qt::OtherFocusReason);
        return;
    }
    Guarded([this] { SetupNewData(*MainConnection); });
}

// Takes the key and builds the code from that same key, so within one call the two belong
// together. Each call asks for the next key again and overwrites an automatic code shown earlier.
// Without the tick, the typed code stays untouched and only the key is returned.
int frmCustomerDetail::SetupNewData(Connection& conn) {
    const int key = int(conn.NextKey(QStringLiteral("tbl_AR_Customer"), QStringLiteral("CustomerPK")));
    if (chkAutoCode->isChecked())
        txtCustomerID->setText(BuildAutoCode(m_format, key));
    return key;
}

// The column name is pasted into the SQL text, as a placeholder cannot stand for a name, so pass
// only fixed column names; the value itself is bound. When customer 12 is edited, the condition
// ends in CustomerPK <> 12 and its own row is not counted. A new customer has no row to leave out,
// so -1 is used, which excludes nothing as long as keys are not negative.
qint64 frmCustomerDetail::CountOthers(const char* column, const QString& value) {
    return MainConnection
        ->Scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_AR_Customer WHERE %1 = ? AND CustomerPK <> ?")
                     .arg(QString::fromLatin1(column)),
                 {value, IsAddMode() ? -1 : RowKey()})
        .toLongLong();
}

// Checks for blanks first, so the duplicate queries never run with an empty value, and stops at
// the first refusal. A duplicate is looked for only when the value differs from the loaded one:
// changing "A01" to "a01" runs the query, which leaves out the edited row, while an untouched
// "A01" runs none. A customer whose old name is shared with another can therefore still get a new
// telephone number.
bool frmCustomerDetail::CheckData() {
    const QString code = TrimSpaces(txtCustomerID->text());
    const QString name = TrimSpaces(txtCustomerName->text());
    if (code.isEmpty())
        return Refuse(QStringLiteral("กรุณาป้อนรหัสผู้ใช้บริการให้เรียบร้อยก่อนด้วย."), txtCustomerID);
    if (name.isEmpty())
        return Refuse(QStringLiteral("กรุณาป้อนชื่อผู้ใช้บริการให้เรียบร้อยก่อนด้วย."), txtCustomerName);
    // Another customer's code or name is refused (the walk-in row's included); the edited row
    // itself does not count, so a change of letter case alone saves.
    if (code != TrimSpaces(m_loadedCode) && CountOthers("CustomerID", code) > 0)
        return Refuse(QStringLiteral("มีรหัสของผู้ใช้บริการ: ") + code +
                          QStringLiteral(" เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย."),
                      txtCustomerID);
    if (name != TrimSpaces(m_loadedName) && CountOthers("CustomerName", name) > 0)
        return Refuse(QStringLiteral("มีรายชื่อของผู้ใช้บริการ: ") + name +
                          QStringLiteral(" เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย."),
                      txtCustomerName);
    return true;
}

// Reports failure by exception, so a normal return means that the row was written. The columns in
// f serve both paths; the key is added only for an insert, because an update uses it to find the
// row.
void frmCustomerDetail::SaveData(Connection& conn) {
    FieldValues f{{QStringLiteral("CustomerID"), TrimSpaces(txtCustomerID->text())},
                  {QStringLiteral("CustomerName"), TrimSpaces(txtCustomerName->text())},
                  {QStringLiteral("Address"), TrimSpaces(txtAddress->text())},
                  {QStringLiteral("Amphur"), TrimSpaces(txtAmphur->text())},
                  {QStringLiteral("ProvinceFK"), ChoiceKey(cmbProvince, 0)},
                  {QStringLiteral("PostCode"), TrimSpaces(txtPostCode->text())},
                  {QStringLiteral("Telephone"), TrimSpaces(txtTelephone->text())},
                  {QStringLiteral("Facsimile"), TrimSpaces(txtFacsimile->text())},
                  {QStringLiteral("WaterMeter"), txtWaterMeter->text()},
                  {QStringLiteral("ElectricMeter"), TrimSpaces(txtElectricMeter->text())},
                  {QStringLiteral("ElectricCode"), TrimSpaces(txtElectricCode->text())}};
    if (IsAddMode()) {
        f.prepend({QStringLiteral("CustomerPK"), RowKey()});
        conn.Insert(QStringLiteral("tbl_AR_Customer"), f + InsertStamps(true));
        return;
    }
    // An update that matches no row is no error to the database. Zero changed rows means that the
    // customer has gone since it was loaded, and throwing keeps that from passing as a successful
    // save.
    if (conn.Update(QStringLiteral("tbl_AR_Customer"), QStringLiteral("CustomerPK"), RowKey(),
                    f + ChangeStamps(true)) == 0)
        throw DbError(DbError::GeneralFailure, QStringLiteral("The customer no longer exists."));
}
