/*
 * Shows one special postal service of a group for editing and stores it, or a copy of it as a new
 * row. The service list depends on the chosen group: a change of group runs GroupChosen, which
 * fills it again, so the group has to be set before the service. RecordToScreen remembers the
 * row's key and the pair selected on loading; CheckData compares with that pair, and SaveData
 * passes the key on in the record. The key to edit comes from the open list window.
 */
#include "rates/frmPostSpecialDetail.h"

#include "rates/RateDialogWidgets.h"
#include "rates/frmPostSpecialMain.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

frmPostSpecialDetail::frmPostSpecialDetail(QWidget* parent) : DetailDialog(parent) {
    setObjectName(QStringLiteral("frmPostSpecialDetail"));
    setWindowTitle(QStringLiteral("ข้อมูลบริการพิเศษไปรษณีย์"));
    setFont(QFont(QStringLiteral("Tahoma"), 9));

    cmbPostGroupName = Named(new QComboBox, QStringLiteral("cmbPostGroupName"));
    cmbPostSpecialName = Named(new QComboBox, QStringLiteral("cmbPostSpecialName"));
    for (QComboBox* c : {cmbPostGroupName, cmbPostSpecialName})
        c->setStyleSheet(QStringLiteral("color: blue;"));
    chkRegister = Named(new QCheckBox(QStringLiteral("ใช้ร่วมกับลงทะเบียน")), QStringLiteral("chkRegister"));
    chkDomestic = Named(new QCheckBox(QStringLiteral("บริการภายในประเทศ")), QStringLiteral("chkDomestic"));
    // Never shown, but still loaded and saved, so an edit keeps the row's stored flag instead of
    // clearing it.
    chkDomestic->setVisible(false);
    optFee[0] = Named(new QRadioButton(QStringLiteral("ค่าบริการ (ปณท.)")), QStringLiteral("optFee(0)"));
    optFee[1] = Named(new QRadioButton(QStringLiteral("ค่าบริการ (กิจการ)")), QStringLiteral("optFee(1)"));
    txtFeePost = AmountBox(QStringLiteral("txtFeePost"));
    txtFeeOwn = AmountBox(QStringLiteral("txtFeeOwn"));
    txtFeeCharge = AmountBox(QStringLiteral("txtFeeCharge"));
    chkVatInclude = Named(new QCheckBox(QStringLiteral("รวมภาษี")), QStringLiteral("chkVatInclude"));
    cmdSave = Named(new QPushButton(QStringLiteral("&บันทึกข้อมูล F8")), QStringLiteral("cmdSave"));
    cmdExit = Named(new QPushButton(QStringLiteral("&ปิดหน้าจอ Esc")), QStringLiteral("cmdExit"));
    cmdCopy = Named(new QPushButton(QStringLiteral("&คัดลอกข้อมูล")), QStringLiteral("cmdCopy"));
    for (QPushButton* b : {cmdSave, cmdExit, cmdCopy})
        b->setAutoDefault(false);
    // Makes the two fee buttons exclusive, so RecordToScreen can check one and have the other
    // cleared.
    auto* feeGroup = new QButtonGroup(this);
    feeGroup->addButton(optFee[0]);
    feeGroup->addButton(optFee[1]);

    auto* fees = new QGroupBox(QStringLiteral(" ข้อมูลค่าบริการ "));
    auto* feeGrid = new QGridLayout(fees);
    feeGrid->addWidget(optFee[0], 0, 0);
    feeGrid->addWidget(txtFeePost, 0, 1);
    feeGrid->addWidget(new QLabel(QStringLiteral("บาท")), 0, 2);
    feeGrid->addWidget(optFee[1], 1, 0);
    feeGrid->addWidget(txtFeeOwn, 1, 1);
    feeGrid->addWidget(new QLabel(QStringLiteral("บาท")), 1, 2);
    feeGrid->addWidget(new QLabel(QStringLiteral("ค่าบริการ (เพิ่ม)")), 2, 0, Qt::AlignRight);
    feeGrid->addWidget(txtFeeCharge, 2, 1);
    feeGrid->addWidget(new QLabel(QStringLiteral("บาท")), 2, 2);
    feeGrid->addWidget(chkVatInclude, 3, 1);
    auto* page = new QWidget;
    (new QVBoxLayout(page))->addWidget(fees);
    auto* tab = Named(new QTabWidget, QStringLiteral("tabData"));
    tab->addTab(page, QStringLiteral("   รายละเอียด   "));

    auto* left = new QGridLayout;
    left->addWidget(new QLabel(QStringLiteral("หมวดรายการ")), 0, 0, Qt::AlignRight);
    left->addWidget(cmbPostGroupName, 0, 1);
    left->addWidget(new QLabel(QStringLiteral("บริการพิเศษ")), 1, 0, Qt::AlignRight);
    left->addWidget(cmbPostSpecialName, 1, 1);
    left->addWidget(chkRegister, 2, 1);
    left->addWidget(chkDomestic, 3, 1);
    left->addWidget(tab, 4, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    buttons->addStretch();
    buttons->addWidget(cmdCopy);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);

    // chkDomestic keeps its place in the chain although it is hidden; Qt passes over hidden
    // widgets when Tab moves the focus.
    QWidget* order[] = {
        cmbPostGroupName, cmbPostSpecialName, chkRegister,   chkDomestic, optFee[0], txtFeePost, optFee[1],
        txtFeeOwn,        txtFeeCharge,       chkVatInclude, cmdSave,     cmdExit,   cmdCopy};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmdSave, &QPushButton::clicked, this, &DetailDialog::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &DetailDialog::cmdExit_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmPostSpecialDetail::cmdCopy_Click);
    // Must be connected before Load, since RecordToScreen counts on this signal to fill the
    // service list when it selects the group. The new index is ignored, as GroupChosen reads the
    // group's key from the box itself.
    connect(cmbPostGroupName, &QComboBox::currentIndexChanged, this, [this] { GroupChosen(); });

    for (QLineEdit* box : {txtFeePost, txtFeeOwn, txtFeeCharge})
        SetupNumberBox(box, NumberBox::Money, 7, true);
    SetMoves(optFee[0], EnterNext);
    SetMoves(optFee[1], EnterNext);
    SetMoves(chkVatInclude, TextMoves);
    SetDesignSize(9000, 3795);
    SetFirstFocus(cmbPostGroupName);
    Load();
}

// The service list is not cleared here; it follows the group list through GroupChosen.
void frmPostSpecialDetail::SetupScreen() {
    cmbPostGroupName->clear();
    for (QLineEdit* box : {txtFeePost, txtFeeOwn, txtFeeCharge})
        box->setText(QStringLiteral("0"));
}

void frmPostSpecialDetail::FillChoiceLists() {
    // Every group, those the counter never offers too; each item carries its group's key.
    FillChoiceList(
        cmbPostGroupName,
        QStringLiteral("SELECT PostGroupPK, PostGroupName FROM tbl_SV_PostGroup ORDER BY PostGroupPK"));
    // Called directly as well, because Qt sends currentIndexChanged only when the index really
    // changes, and the service list has to match the group list in either case.
    GroupChosen();
}

void frmPostSpecialDetail::GroupChosen() {
    // A name several rows of the group share is listed once per row, each item with its row's key.
    FillChoiceList(cmbPostSpecialName,
                   QStringLiteral("SELECT PostSpecialPK, PostSpecialName FROM tbl_SV_PostSpecial "
                                  "WHERE PostGroupFK = ? ORDER BY PostSpecialPK"),
                   {ChoiceKey(cmbPostGroupName)});
    // Picks the first service so that a change of group leaves a valid choice. A group without
    // services leaves the box at index -1, which CheckData refuses.
    if (cmbPostSpecialName->count() > 0)
        cmbPostSpecialName->setCurrentIndex(0);
}

void frmPostSpecialDetail::SetupAddMode() {
    setWindowTitle(QStringLiteral("เพิ่มข้อมูลใหม่"));
    cmdCopy->setEnabled(false);
    // Starts without services to choose from; choosing another group fills the list through
    // GroupChosen.
    cmbPostSpecialName->clear();
}

// Gives 0 when the list window is not loaded or the window under that name is of another type.
int frmPostSpecialDetail::KeyToEdit() {
    const auto* list =
        qobject_cast<frmPostSpecialMain*>(FormRegistry::Loaded(QStringLiteral("frmPostSpecialMain")));
    return list ? list->EditKey() : 0;
}

// Returns false with the screen and the remembered keys unchanged when there is no such row.
bool frmPostSpecialDetail::RecordToScreen(int key) {
    const std::optional<RateCore::SpecialRecord> row = RateCore::LoadSpecial(*MainConnection, key);
    if (!row)
        return false;
    m_loadedKey = row->postSpecialPK;
    // Has to come before the service is selected: the refill replaces the items, so a service
    // chosen earlier would be lost.
    SelectChoiceKey(cmbPostGroupName, row->postGroupFK); // refills the service list
    // The row's service identity, or the row itself when no item carries that identity.
    if (!SelectChoiceKey(cmbPostSpecialName, row->postSpecialFK))
        SelectChoiceKey(cmbPostSpecialName, row->postSpecialPK);
    // Taken from the boxes, not from the row, because the fallback above may have chosen another
    // key. If row 12 has service identity 7 and no item carries 7, item 12 is selected and 12 is
    // remembered; CheckData then sees an untouched pair as unchanged. Remembering 7 would make it
    // look edited. The value -1 stands for a box without a selection.
    m_loadedGroup = ChoiceKey(cmbPostGroupName, -1);
    m_loadedService = ChoiceKey(cmbPostSpecialName, -1);
    chkRegister->setChecked(row->registered);
    chkDomestic->setChecked(row->feeDomestic);
    txtFeePost->setText(row->feePost.FormatPlain());
    txtFeeOwn->setText(row->feeOwn.FormatPlain());
    // Button 1 stands for checkFee true and button 0 for false, the same meaning SaveData reads
    // back.
    optFee[row->checkFee ? 1 : 0]->setChecked(true);
    txtFeeCharge->setText(row->feeCharge.FormatPlain());
    chkVatInclude->setChecked(row->vatInclude);
    // Uses the row's own name, not the text of the service box, since the selected item may be a
    // different row that stands for the same service.
    ShowRecordCaption(row->postSpecialName);
    cmdCopy->setEnabled(true);
    return true;
}

// Both boxes must have a selection before their keys are read, so the two index tests come first.
bool frmPostSpecialDetail::CheckData() {
    if (cmbPostGroupName->currentIndex() < 0)
        return Refuse(QStringLiteral("กรุณาเลือกหมวดรายการให้เรียบร้อยก่อนด้วย."), cmbPostGroupName);
    if (cmbPostSpecialName->currentIndex() < 0)
        return Refuse(QStringLiteral("กรุณาเลือกรายการบริการพิเศษให้เรียบร้อยก่อนด้วย."), cmbPostSpecialName);
    const int group = ChoiceKey(cmbPostGroupName);
    const int service = ChoiceKey(cmbPostSpecialName);
    // An edit that keeps its pair skips the database test, because the row itself would be counted
    // there. With group 3 and service 7 loaded, changing just a fee passes at once, while moving
    // to group 4 asks whether 4 and 7 are already paired.
    if (group == m_loadedGroup && service == m_loadedService)
        return true;
    if (RateCore::CountSpecialPair(*MainConnection, group, service) > 0)
        return Refuse(QStringLiteral("หมวดรายการ : ") + cmbPostGroupName->currentText().trimmed() +
                          QStringLiteral("\r\nบริการพิเศษ : ") + cmbPostSpecialName->currentText().trimmed() +
                          QStringLiteral("\r\nมีอยู่ในระบบเรียบร้อยแล้ว."),
                      nullptr);
    return true;
}

// The new key is taken on the connection handed in, not on MainConnection.
int frmPostSpecialDetail::SetupNewData(Connection& conn) {
    return RateCore::NextKey(conn, RateCore::RateTable::PostSpecial);
}

void frmPostSpecialDetail::SaveData(Connection& conn) {
    RateCore::SpecialRecord row;
    // An edit writes the loaded row; a copy takes what the dialog does not show from it.
    row.postSpecialPK = m_loadedKey;
    row.postGroupFK = ChoiceKey(cmbPostGroupName);
    // Stores the key of the selected item as the service identity. In the example of row 12
    // falling back to its own item, saving therefore writes 12 here.
    row.postSpecialFK = ChoiceKey(cmbPostSpecialName);
    row.registered = chkRegister->isChecked();
    row.feeDomestic = chkDomestic->isChecked();
    row.checkFee = optFee[1]->isChecked();
    row.feePost = CheckNull(txtFeePost->text());
    row.feeOwn = CheckNull(txtFeeOwn->text());
    row.feeCharge = CheckNull(txtFeeCharge->text());
    row.vatInclude = chkVatInclude->isChecked();
    // Two keys go in: the loaded row's inside the record and RowKey() on its own, so a copy can
    // still name the row it came from.
    RateCore::SaveSpecial(conn, row, IsAddMode(), RowKey());
}

// Nothing changes when the question is declined. Otherwise the boxes keep their values for the new
// row, the copy button goes off, and the focus goes to the group, the first field to decide on.
void frmPostSpecialDetail::cmdCopy_Click() {
    if (!ConfirmCopyAsNew(QStringLiteral("คุณแน่ใจว่าต้องการคัดลอกข้อมูลหนังสือรายการนี้ เพื่อทำการสร้างใหม่?")))
        return;
    setWindowTitle(QStringLiteral("เพิ่มข้อมูลใหม่"));
    cmdCopy->setEnabled(false);
    cmbPostGroupName->setFocus(Qt::OtherFocusReason);
}
