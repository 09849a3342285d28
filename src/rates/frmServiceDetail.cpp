/*
 * Edits one service detail row: name, rate and kind. The constructor builds the widgets, wires the
 * buttons and calls Load() last; the overrides then fill the screen, check it and write it for the
 * base dialog. In edit mode the key comes from the shared PickedPK, and RecordToScreen keeps the
 * loaded name so that CheckData can tell a renamed service from an unchanged one. CheckData only
 * judges the input, while SaveData turns the screen into a record and settles an unusable rate as
 * zero.
 */
#include "rates/frmServiceDetail.h"

#include "rates/RateDialogWidgets.h"
#include "rates/RateCore.h"
#include "shell/common/modPublicVar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmServiceDetail::frmServiceDetail(QWidget* parent) : DetailDialog(parent) {
    setObjectName(QStringLiteral("frmServiceDetail"));
    setFont(QFont(QStringLiteral("Tahoma"), 9));

    auto* header = new QWidget;
    // The style sheet below selects the header by this object name; renaming one without the other
    // loses the gradient.
    header->setObjectName(QStringLiteral("picHeader"));
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral("#picHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                         "stop:0 #1f4e79, stop:1 #5b9bd5); } QLabel { color: white; }"));
    auto* title = new QLabel(QStringLiteral("ข้อมูลการตั้งค่าบริการ"));
    QFont big(QStringLiteral("Tahoma"), 14);
    big.setBold(true);
    title->setFont(big);
    auto* issues =
        Named(new QLabel(QStringLiteral("รายละเอียดของการชำระค่าบริการ/สินค้า")), QStringLiteral("issues"));
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->addWidget(title);
    headerLayout->addWidget(issues);

    txtServiceDetailName = Named(new QLineEdit, QStringLiteral("txtServiceDetailName"));
    txtServiceRate = Named(new QLineEdit, QStringLiteral("txtServiceRate"));
    txtServiceRate->setAlignment(Qt::AlignRight);
    cmbServiceName = Named(new QComboBox, QStringLiteral("cmbServiceName"));
    QFont bold = cmbServiceName->font();
    bold.setBold(true);
    cmbServiceName->setFont(bold);
    cmdSave = Named(new QPushButton(QStringLiteral("บันทึกข้อมูล F8")), QStringLiteral("cmdSave"));
    cmdExit = Named(new QPushButton(QStringLiteral("&ปิดหน้าจอ Esc")), QStringLiteral("cmdExit"));
    // Qt makes push buttons in a dialog auto-default, so Enter in a field could press one of them.
    // Turned off, Enter stays free to move between the fields.
    for (QPushButton* b : {cmdSave, cmdExit})
        b->setAutoDefault(false);

    auto* frame = Named(new QGroupBox, QStringLiteral("fraData"));
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("รายละเอียด")), 0, 0, Qt::AlignRight);
    grid->addWidget(txtServiceDetailName, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("อัตราค่าบริการ")), 1, 0, Qt::AlignRight);
    grid->addWidget(txtServiceRate, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("บาท.")), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("หมวดบริการ")), 2, 0, Qt::AlignRight);
    grid->addWidget(cmbServiceName, 2, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 6);
    top->addWidget(header);
    top->addWidget(frame);
    top->addLayout(buttons);

    // Qt builds the tab chain pair by pair, so each call must start from the widget the previous
    // one ended with.
    setTabOrder(txtServiceDetailName, txtServiceRate);
    setTabOrder(txtServiceRate, cmbServiceName);
    setTabOrder(cmbServiceName, cmdSave);
    setTabOrder(cmdSave, cmdExit);

    connect(cmdSave, &QPushButton::clicked, this, &DetailDialog::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &DetailDialog::cmdExit_Click);
    SetupTextBox(txtServiceDetailName, 120);
    SetupNumberBox(txtServiceRate, NumberBox::Money, 5);
    SetMoves(cmbServiceName, EnterNext);
    EnableHelpKey();
    SetDesignSize(6600, 3600);
    SetFirstFocus(txtServiceDetailName);
    // Must stay last, since the widgets have to exist before they are filled. Called from this
    // constructor, virtual calls reach the overrides of this class; from the base constructor they
    // would not.
    Load();
}

void frmServiceDetail::SetupScreen() {
    txtServiceDetailName->clear();
    txtServiceRate->clear();
    cmbServiceName->clear();
}

void frmServiceDetail::FillChoiceLists() {
    // Postal items, water, electricity and goods are never offered.
    FillChoiceList(cmbServiceName,
                   QStringLiteral("SELECT ServicePK, ServiceName FROM tbl_SV_ServiceMain WHERE ServicePK > ? "
                                  "ORDER BY ServicePK"),
                   {RateCore::LastKindNotOffered});
}

void frmServiceDetail::SetupAddMode() {
    setWindowTitle(QStringLiteral("เพิ่มข้อมูลค่าบริการใหม่"));
}

int frmServiceDetail::KeyToEdit() {
    return PickedPK;
}

// False reports that the row no longer exists; the fields are then left untouched.
bool frmServiceDetail::RecordToScreen(int key) {
    const std::optional<RateCore::ServiceDetailRecord> row =
        RateCore::LoadServiceDetail(*MainConnection, key);
    if (!row)
        return false;
    txtServiceDetailName->setText(row->serviceDetailName);
    m_loadedName = row->serviceDetailName;
    txtServiceRate->setText(row->serviceRate.FormatPlain());
    // An offered kind is already in the list and only needs selecting. Any other is first added
    // with its key, with a single blank as its text if the name is empty.
    if (RateCore::IsKindOffered(row->serviceFK)) {
        SelectChoiceKey(cmbServiceName, row->serviceFK);
    } else {
        // A kind the list does not offer (the regional water and electricity providers): shown,
        // kept by the save, and not to be changed here.
        cmbServiceName->addItem(row->serviceName.isEmpty() ? QStringLiteral(" ") : row->serviceName,
                                row->serviceFK);
        SelectChoiceKey(cmbServiceName, row->serviceFK);
        cmbServiceName->setEnabled(false);
    }
    ShowRecordCaption(row->serviceDetailName);
    return true;
}

// The tests run from the cheapest to the one that queries the database, and the first failure ends
// the check. Each refusal passes the field concerned.
bool frmServiceDetail::CheckData() {
    const QString name = TrimSpaces(txtServiceDetailName->text());
    if (name.isEmpty())
        return Refuse(QStringLiteral("กรุณาป้อนชื่อการบริการให้เรียบร้อยก่อนด้วย."), txtServiceDetailName);
    // Only an empty box is refused here; text that is no valid amount is dealt with in SaveData.
    if (txtServiceRate->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("กรุณาป้อนอัตราค่าบริการให้เรียบร้อยก่อนด้วย."), txtServiceRate);
    if (cmbServiceName->currentIndex() < 0)
        return Refuse(QStringLiteral("กรุณาเลือกหมวดการบริการให้เรียบร้อยก่อนด้วย."), cmbServiceName);
    // The row itself would be found under its own name, so an unchanged name is not counted. Both
    // sides are trimmed: "Bank " loaded and "Bank" on screen count as the same. When adding,
    // m_loadedName is empty and the name is not, so the count is made.
    if (name != TrimSpaces(m_loadedName) && RateCore::CountServicesNamed(*MainConnection, name) > 0)
        return Refuse(QStringLiteral("มีรายชื่อของบริการ: ") + name +
                          QStringLiteral(" เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย."),
                      txtServiceDetailName);
    return true;
}

int frmServiceDetail::SetupNewData(Connection& conn) {
    return RateCore::NextKey(conn, RateCore::RateTable::ServiceDetail);
}

void frmServiceDetail::SaveData(Connection& conn) {
    RateCore::ServiceDetailRecord row;
    row.serviceDetailPK = RowKey();
    row.serviceDetailName = TrimSpaces(txtServiceDetailName->text());
    const std::optional<Currency> rate = Currency::Parse(txtServiceRate->text());
    // Text that does not parse, zero and negative amounts are stored as zero: 12.50 stays 12.50,
    // while -5 becomes 0.
    row.serviceRate = rate && *rate > Currency() ? *rate : Currency();
    // Also holds for a kind added by RecordToScreen, as that item carries its own key.
    row.serviceFK = ChoiceKey(cmbServiceName);
    RateCore::SaveServiceDetail(conn, row, IsAddMode(), CurrentUserPK, RowKey());
}
