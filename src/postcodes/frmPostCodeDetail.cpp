/*
 * Builds the dialog for one directory row and supplies the steps its base class needs to load,
 * check and save it. The key of the row to edit comes in through SelectedPostCodeID, and the key
 * of the saved row goes back the same way. Reading, the duplicate check and key-based saving all
 * work on the PostCode table, while the screen fields hold the data in between.
 */
#include "postcodes/frmPostCodeDetail.h"

#include "shell/common/modPublicVar.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

frmPostCodeDetail::frmPostCodeDetail(QWidget* parent) : DetailDialog(parent) {
    setObjectName(QStringLiteral("frmPostCodeDetail"));
    setWindowTitle(QStringLiteral("รายละเอียด : "));
    cmbProvince = new QComboBox(this);
    cmbProvince->setObjectName(QStringLiteral("cmbProvince"));
    auto line = [this](const QString& name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(name);
        return b;
    };
    txtAmphur = line(QStringLiteral("txtAmphur"));
    txtTambol = line(QStringLiteral("txtTambol"));
    txtPostCode = line(QStringLiteral("txtPostCode"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("จังหวัด :"), cmbProvince);
    form->addRow(QStringLiteral("อำเภอ/เขต :"), txtAmphur);
    form->addRow(QStringLiteral("ตำบล/แขวง :"), txtTambol);
    form->addRow(QStringLiteral("รหัสไปรษณีย์ :"), txtPostCode);

    // Both button members are null until this call fills them; the tab order and key moves below
    // need them.
    QHBoxLayout* buttons = SaveExitRow(cmdSave, cmdExit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons);

    setTabOrder(cmbProvince, txtAmphur);
    setTabOrder(txtAmphur, txtTambol);
    setTabOrder(txtTambol, txtPostCode);
    setTabOrder(txtPostCode, cmdSave);
    setTabOrder(cmdSave, cmdExit);
    SetMoves(cmbProvince, EnterNext);
    SetupTextBox(txtAmphur, 50);
    SetupTextBox(txtTambol, 50);
    SetupTextBox(txtPostCode, 5, DigitKeyOnly);
    SetMoves(cmdSave, ButtonMoves);
    SetMoves(cmdExit, ButtonMoves);
    SetDesignSize(6000, 2400);
    SetFirstFocus(cmbProvince);
    // Stays last: the overrides below write into the widgets made above. It also has to be called
    // from this constructor, since during the base constructor a virtual call would not reach
    // them.
    Load();
}

// Lends the pointer without giving up ownership; it is null while the directory is closed.
Connection* frmPostCodeDetail::SaveConnection() const {
    return PostCodeConnection.get();
}

void frmPostCodeDetail::SetupScreen() {
    txtAmphur->clear();
    txtTambol->clear();
    txtPostCode->clear();
}

void frmPostCodeDetail::FillChoiceLists() {
    // Key 0 is left out of the list, which lets CheckData take 0 to mean that no province is
    // chosen.
    FillChoiceList(cmbProvince, QStringLiteral("SELECT ProvincePK, ProvinceName FROM tbl_SM_Province "
                                               "WHERE ProvincePK <> 0 ORDER BY ProvincePK"));
}

void frmPostCodeDetail::SetupAddMode() {
    setWindowTitle(QStringLiteral("เพิ่มข้อมูลรหัสไปรษณีย์"));
}

int frmPostCodeDetail::KeyToEdit() {
    return SelectedPostCodeID;
}

bool frmPostCodeDetail::RecordToScreen(int key) {
    // Turns a closed directory into a DbError before the pointer is used below.
    if (!PostCodeConnection)
        throw DbError(DbError::GeneralFailure, QStringLiteral("Operation is not allowed when the object is closed."));
    Recordset rs = PostCodeConnection->Query(
        QStringLiteral("SELECT ProvinceFK, Amphur, Tambol, PostCode FROM PostCode WHERE PostCodeID = ?"), {key});
    // No row has this key any more, for instance after a delete; the fields are left as they were.
    if (rs.Eof())
        return false;
    SelectChoiceKey(cmbProvince, rs.Value(QStringLiteral("ProvinceFK")).toInt());
    txtAmphur->setText(rs.Text(QStringLiteral("Amphur")));
    txtTambol->setText(rs.Text(QStringLiteral("Tambol")));
    txtPostCode->setText(rs.Text(QStringLiteral("PostCode")));
    ShowRecordCaption(txtTambol->text());
    return true;
}

// Tests run in the order of the fields and stop at the first refusal, so the clerk gets one
// message at a time. The database is asked last, once the typed values are known to be complete.
bool frmPostCodeDetail::CheckData() {
    if (ChoiceKey(cmbProvince, 0) <= 0)
        return Refuse(QStringLiteral("กรุณาเลือกจังหวัดให้เรียบร้อยก่อนด้วย."), cmbProvince);
    if (TrimSpaces(txtAmphur->text()).isEmpty())
        return Refuse(QStringLiteral("กรุณาป้อนอำเภอ/เขตให้เรียบร้อยก่อนด้วย."), txtAmphur);
    if (TrimSpaces(txtTambol->text()).isEmpty())
        return Refuse(QStringLiteral("กรุณาป้อนตำบล/แขวงให้เรียบร้อยก่อนด้วย."), txtTambol);
    // Made once and kept for later calls. Outer spaces are trimmed before the match, so " 10110 "
    // passes, while "1011" and Thai digits are refused.
    static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
    if (!fiveDigits.match(TrimSpaces(txtPostCode->text())).hasMatch())
        return Refuse(QStringLiteral("กรุณาป้อนรหัสไปรษณีย์ 5 หลักให้เรียบร้อยก่อนด้วย."), txtPostCode);
    // A duplicate must agree in all four values, so one sub-district may have several post codes.
    // When editing, the row's own key is excluded, or saving it unchanged would be refused; when
    // adding, 0 stands in for a key that does not exist yet.
    const QVariant other = PostCodeConnection->Scalar(
        QStringLiteral("SELECT 1 FROM PostCode WHERE ProvinceFK = ? AND Amphur = ? AND Tambol = ? AND PostCode = ? "
                       "AND PostCodeID <> ?"),
        {ChoiceKey(cmbProvince, 0), TrimSpaces(txtAmphur->text()), TrimSpaces(txtTambol->text()),
         TrimSpaces(txtPostCode->text()), IsAddMode() ? 0 : RowKey()});
    // SELECT 1 yields a valid value when a matching row exists, whatever that row holds.
    if (other.isValid())
        return Refuse(QStringLiteral("ข้อมูลรหัสไปรษณีย์นี้มีอยู่แล้ว กรุณาตรวจสอบอีกครั้งด้วย."), txtTambol);
    return true;
}

int frmPostCodeDetail::SetupNewData(Connection& conn) {
    return int(conn.NextKey(QStringLiteral("PostCode"), QStringLiteral("PostCodeID")));
}

void frmPostCodeDetail::SaveData(Connection& conn) {
    // The province name is stored beside its key because the directory's query, search and sort
    // read ProvinceName from this table without a join. Both come from the same combo box entry.
    const FieldValues f{{QStringLiteral("ProvinceFK"), ChoiceKey(cmbProvince, 0)},
                        {QStringLiteral("ProvinceName"), TrimSpaces(cmbProvince->currentText())},
                        {QStringLiteral("Amphur"), TrimSpaces(txtAmphur->text())},
                        {QStringLiteral("Tambol"), TrimSpaces(txtTambol->text())},
                        {QStringLiteral("PostCode"), TrimSpaces(txtPostCode->text())}};
    if (IsAddMode()) {
        FieldValues insert{{QStringLiteral("PostCodeID"), RowKey()}};
        insert << f;
        conn.Insert(QStringLiteral("PostCode"), insert);
    } else if (conn.Update(QStringLiteral("PostCode"), QStringLiteral("PostCodeID"), RowKey(), f) != 1) {
        // An update that does not hit exactly one row, such as one whose row has been deleted
        // meanwhile, is raised as an error instead of passing for a save.
        throw DbError(DbError::GeneralFailure, QStringLiteral("ไม่พบข้อมูลที่คุณต้องการค้นหา."));
    }
    // Reached only when the write did not throw. After an add it replaces the 0 that the list
    // window had put there.
    SelectedPostCodeID = RowKey();
}
