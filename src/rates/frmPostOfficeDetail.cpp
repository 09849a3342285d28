/*
 * Shows one postal fee band for editing and writes it back, or stores it as a new band after a
 * copy. The constructor builds the widgets and ends with the base dialog's Load; the overrides
 * supply the key, the group list, the checks and the transfer between record and screen. Data goes
 * from LoadBand into the boxes in RecordToScreen and from the boxes into a BandRecord in SaveData,
 * so a field added to one has to be added to the other. The key comes from the open band list,
 * which has to set it before this dialog is constructed.
 */
#include "rates/frmPostOfficeDetail.h"

#include "rates/RateDialogWidgets.h"
#include "rates/frmPostOfficeMain.h"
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

frmPostOfficeDetail::frmPostOfficeDetail(QWidget* parent) : DetailDialog(parent) {
    setObjectName(QStringLiteral("frmPostOfficeDetail"));
    setWindowTitle(QStringLiteral("ข้อมูลงานไปรษณีย์"));
    setFont(QFont(QStringLiteral("Tahoma"), 9));

    cmbGroupName = Named(new QComboBox, QStringLiteral("cmbGroupName"));
    txtPostFeeName = Named(new QLineEdit, QStringLiteral("txtPostFeeName"));
    txtPostFeeName->setStyleSheet(QStringLiteral("color: darkblue; font-weight: bold;"));
    chkDomestic = Named(new QCheckBox(QStringLiteral("บริการภายในประเทศ")), QStringLiteral("chkDomestic"));
    optWeight[0] = Named(new QRadioButton(QStringLiteral("น้ำหนักตั้งแต่")), QStringLiteral("optWeight(0)"));
    optWeight[1] = Named(new QRadioButton(QStringLiteral("วงเงินตั้งแต่")), QStringLiteral("optWeight(1)"));
    txtWeightBegin = AmountBox(QStringLiteral("txtWeightBegin"));
    txtWeightEnd = AmountBox(QStringLiteral("txtWeightEnd"));
    txtCashBegin = AmountBox(QStringLiteral("txtCashBegin"));
    txtCashEnd = AmountBox(QStringLiteral("txtCashEnd"));
    optFee[0] = Named(new QRadioButton(QStringLiteral("ค่าบริการ (ปณท.)")), QStringLiteral("optFee(0)"));
    optFee[1] = Named(new QRadioButton(QStringLiteral("ค่าบริการ (กิจการ)")), QStringLiteral("optFee(1)"));
    txtFeePost = AmountBox(QStringLiteral("txtFeePost"));
    txtFeeOwn = AmountBox(QStringLiteral("txtFeeOwn"));
    txtFeeCharge = AmountBox(QStringLiteral("txtFeeCharge"));
    chkVatInclude = Named(new QCheckBox(QStringLiteral("รวมภาษี")), QStringLiteral("chkVatInclude"));
    cmdSave = Named(new QPushButton(QStringLiteral("&บันทึกข้อมูล F8")), QStringLiteral("cmdSave"));
    cmdExit = Named(new QPushButton(QStringLiteral("&ปิดหน้าจอ Esc")), QStringLiteral("cmdExit"));
    cmdCopy = Named(new QPushButton(QStringLiteral("&คัดลอกข้อมูล")), QStringLiteral("cmdCopy"));
    // Qt makes push buttons in a dialog auto-default, so Enter in a text box could press one of
    // them. Enter is wanted here for moving to the next field.
    for (QPushButton* b : {cmdSave, cmdExit, cmdCopy})
        b->setAutoDefault(false);

    // Each pair of radio buttons gets its own group, so checking one button unchecks its partner
    // and leaves the other pair alone. RecordToScreen relies on this and checks just the button it
    // wants. The groups belong to the dialog and go away with it.
    auto* weightGroup = new QButtonGroup(this);
    weightGroup->addButton(optWeight[0]);
    weightGroup->addButton(optWeight[1]);
    auto* feeGroup = new QButtonGroup(this);
    feeGroup->addButton(optFee[0]);
    feeGroup->addButton(optFee[1]);

    auto* main = Named(new QGroupBox(QStringLiteral(" ข้อมูลหลัก ")), QStringLiteral("fraMainData"));
    main->setStyleSheet(QStringLiteral("QGroupBox { color: darkred; }"));
    auto* mainGrid = new QGridLayout(main);
    mainGrid->addWidget(optWeight[0], 0, 0);
    mainGrid->addWidget(txtWeightBegin, 0, 1);
    mainGrid->addWidget(new QLabel(QStringLiteral("ไม่เกิน")), 0, 2);
    mainGrid->addWidget(txtWeightEnd, 0, 3);
    mainGrid->addWidget(new QLabel(QStringLiteral("กรัม")), 0, 4);
    mainGrid->addWidget(optWeight[1], 1, 0);
    mainGrid->addWidget(txtCashBegin, 1, 1);
    mainGrid->addWidget(new QLabel(QStringLiteral("ไม่เกิน")), 1, 2);
    mainGrid->addWidget(txtCashEnd, 1, 3);
    mainGrid->addWidget(new QLabel(QStringLiteral("บาท")), 1, 4);

    auto* sub = Named(new QGroupBox(QStringLiteral(" ข้อมูลค่าบริการ ")), QStringLiteral("fraSubData"));
    sub->setStyleSheet(QStringLiteral("QGroupBox { color: purple; }"));
    auto* subGrid = new QGridLayout(sub);
    subGrid->addWidget(optFee[0], 0, 0);
    subGrid->addWidget(txtFeePost, 0, 1);
    subGrid->addWidget(new QLabel(QStringLiteral("บาท")), 0, 2);
    subGrid->addWidget(optFee[1], 1, 0);
    subGrid->addWidget(txtFeeOwn, 1, 1);
    subGrid->addWidget(new QLabel(QStringLiteral("บาท")), 1, 2);
    subGrid->addWidget(new QLabel(QStringLiteral("ค่าบริการ (เพิ่ม)")), 2, 0, Qt::AlignRight);
    subGrid->addWidget(txtFeeCharge, 2, 1);
    subGrid->addWidget(new QLabel(QStringLiteral("บาท")), 2, 2);
    subGrid->addWidget(chkVatInclude, 3, 1);

    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(main);
    pageLayout->addWidget(sub);
    auto* tab = Named(new QTabWidget, QStringLiteral("tabData"));
    tab->addTab(page, QStringLiteral("   รายละเอียด   "));

    auto* frame = Named(new QGroupBox, QStringLiteral("fraData"));
    auto* frameGrid = new QGridLayout(frame);
    frameGrid->addWidget(new QLabel(QStringLiteral("หมวดรายการ")), 0, 0, Qt::AlignRight);
    frameGrid->addWidget(cmbGroupName, 0, 1);
    frameGrid->addWidget(new QLabel(QStringLiteral("ชื่อรายการ")), 1, 0, Qt::AlignRight);
    frameGrid->addWidget(txtPostFeeName, 1, 1);
    frameGrid->addWidget(chkDomestic, 2, 1);
    frameGrid->addWidget(tab, 3, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    buttons->addStretch();
    buttons->addWidget(cmdCopy);
    auto* top = new QHBoxLayout(this);
    top->addWidget(frame, 1);
    // The button column has no parent until it is added here; this call is what makes the three
    // buttons children of the dialog.
    top->addLayout(buttons);

    QWidget* order[] = {cmbGroupName, txtPostFeeName, chkDomestic,  optWeight[0], txtWeightBegin,
                        txtWeightEnd, optWeight[1],   txtCashBegin, txtCashEnd,   optFee[0],
                        txtFeePost,   optFee[1],      txtFeeOwn,    txtFeeCharge, chkVatInclude,
                        cmdSave,      cmdExit,        cmdCopy};
    // Links each widget to the one before it, so 18 entries make 17 links, the first from
    // cmbGroupName to txtPostFeeName. Qt needs both widgets of a link in the same window, so this
    // has to follow the layout work above.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmdSave, &QPushButton::clicked, this, &DetailDialog::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &DetailDialog::cmdExit_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmPostOfficeDetail::cmdCopy_Click);

    SetMoves(cmbGroupName, EnterNext | RightNext | LeftPrevious);
    SetupTextBox(txtPostFeeName, 110);
    for (QCheckBox* c : {chkDomestic, chkVatInclude})
        SetMoves(c, TextMoves);
    // Only EnterNext is set here: Qt itself uses the arrow keys to move between the radio buttons
    // of a group.
    for (QRadioButton* o : {optWeight[0], optWeight[1], optFee[0], optFee[1]})
        SetMoves(o, EnterNext);
    SetupNumberBox(txtWeightBegin, NumberBox::Whole, 0, true);
    SetupNumberBox(txtWeightEnd, NumberBox::Whole, 0, true);
    SetupNumberBox(txtCashBegin, NumberBox::Money, 0, true);
    SetupNumberBox(txtCashEnd, NumberBox::Money, 0, true);
    for (QLineEdit* box : {txtFeePost, txtFeeOwn, txtFeeCharge})
        SetupNumberBox(box, NumberBox::Money, 7, true);
    SetDesignSize(9000, 4980);
    SetFirstFocus(cmbGroupName);
    // Load stays last because the overrides use the widgets, which have no value before the lines
    // above have run. Called from this constructor body, virtual calls already reach this class's
    // overrides; from the base constructor they would not.
    Load();
}

// Resets the group list, the name and the amounts. The check boxes and radio buttons keep their
// state here and are set by RecordToScreen.
void frmPostOfficeDetail::SetupScreen() {
    cmbGroupName->clear();
    txtPostFeeName->clear();
    for (QLineEdit* box :
         {txtWeightBegin, txtWeightEnd, txtCashBegin, txtCashEnd, txtFeePost, txtFeeOwn, txtFeeCharge})
        box->setText(QStringLiteral("0"));
}

void frmPostOfficeDetail::FillChoiceLists() {
    // Every group, whatever its kind; each item carries its group's key.
    FillChoiceList(
        cmbGroupName,
        QStringLiteral("SELECT PostGroupPK, PostGroupName FROM tbl_SV_PostGroup ORDER BY PostGroupPK"));
}

// There is no record on the screen to copy yet, so the copy button is off; RecordToScreen turns it
// on once a band is shown.
void frmPostOfficeDetail::SetupAddMode() {
    setWindowTitle(QStringLiteral("เพิ่มข้อมูลใหม่"));
    cmdCopy->setEnabled(false);
}

// Asks the loaded band list for the key that its EditData stored before opening this dialog. With
// no such list loaded, or a window of another type under that name, the cast gives null and the
// result is 0.
int frmPostOfficeDetail::KeyToEdit() {
    const auto* list =
        qobject_cast<frmPostOfficeMain*>(FormRegistry::Loaded(QStringLiteral("frmPostOfficeMain")));
    return list ? list->EditKey() : 0;
}

// Returns false before touching any widget when LoadBand finds no record, so a missing band leaves
// the screen as it was.
bool frmPostOfficeDetail::RecordToScreen(int key) {
    const std::optional<RateCore::BandRecord> band = RateCore::LoadBand(*MainConnection, key);
    if (!band)
        return false;
    SelectChoiceKey(cmbGroupName, band->postGroupFK);
    txtPostFeeName->setText(band->postFeeName);
    chkDomestic->setChecked(band->feeDomestic);
    // The two pairs count in opposite directions: checkWeight true is button 0 here, while
    // checkFee true is button 1 below. SaveData reads them back the same way, so swapping an index
    // in one place would turn the stored flag around. The record has one bound for both kinds:
    // with checkWeight true a numberMax of 250 goes to txtWeightEnd, with false to txtCashEnd, and
    // the other box is not touched.
    optWeight[band->checkWeight ? 0 : 1]->setChecked(true);
    txtFeePost->setText(band->feePost.FormatPlain());
    txtFeeOwn->setText(band->feeOwn.FormatPlain());
    optFee[band->checkFee ? 1 : 0]->setChecked(true);
    txtFeeCharge->setText(band->feeCharge.FormatPlain());
    chkVatInclude->setChecked(band->vatInclude);
    (band->checkWeight ? txtWeightEnd : txtCashEnd)
        ->setText(Currency::FromDouble(band->numberMax).FormatPlain());
    // Reads the name back from its box, so it has to come after the box is filled.
    ShowRecordCaption(txtPostFeeName->text());
    cmdCopy->setEnabled(true);
    return true;
}

// Stops at the first rule that fails, going from group to name to ranges, and asks the database
// last.
bool frmPostOfficeDetail::CheckData() {
    if (cmbGroupName->currentIndex() < 0)
        return Refuse(QStringLiteral("กรุณาเลือกหมวดรายการให้เรียบร้อยก่อนด้วย."), cmbGroupName);
    // SaveData trims the name in the same way, so the name tested here is the name stored. A name
    // of spaces alone counts as empty.
    const QString name = TrimSpaces(txtPostFeeName->text());
    if (name.isEmpty())
        return Refuse(QStringLiteral("กรุณาป้อนชื่อรายการให้เรียบร้อยก่อนด้วย."), txtPostFeeName);
    // The texts are compared as numbers: 900 to 1000 passes, although as text "1000" sorts before
    // "900". Equal ends pass too, so 0 to 0 is accepted. Both ranges are tested whichever radio
    // button is checked, so a reversed amount range also stops a weight band.
    if (CheckNull(txtWeightEnd->text()) < CheckNull(txtWeightBegin->text()))
        return Refuse(QStringLiteral("รายการน้ำหนักเริ่มต้นมีค่ามากกว่าค่าสิ้นสุด กรุณาแก้ไขให้เรียบร้อยก่อนด้วย."),
                      txtWeightBegin);
    if (CheckNull(txtCashEnd->text()) < CheckNull(txtCashBegin->text()))
        return Refuse(QStringLiteral("รายการวงเงินเริ่มต้นมีค่ามากกว่าค่าสิ้นสุด กรุณาแก้ไขให้เรียบร้อยก่อนด้วย."),
                      txtCashBegin);
    // Asked for a new band alone, because a band being edited would find its own name in the
    // table. After a copy this means that the name has to be changed before saving.
    if (IsAddMode() && RateCore::CountBandsNamed(*MainConnection, name) > 0)
        return Refuse(QStringLiteral("มีชื่อรายการ : ") + name + QStringLiteral(" อยู่ในระบบเรียบร้อยแล้ว."),
                      nullptr);
    return true;
}

// Takes the next free key on the connection handed in, not on MainConnection, which the screen
// reads and checks use.
int frmPostOfficeDetail::SetupNewData(Connection& conn) {
    return RateCore::NextKey(conn, RateCore::RateTable::PostFee);
}

void frmPostOfficeDetail::SaveData(Connection& conn) {
    RateCore::BandRecord band;
    band.postFeePK = RowKey();
    band.postGroupFK = ChoiceKey(cmbGroupName);
    band.postFeeName = TrimSpaces(txtPostFeeName->text());
    band.feeDomestic = chkDomestic->isChecked();
    band.checkWeight = optWeight[0]->isChecked();
    // Stores the end value of the checked kind alone; a number left in the other end box is
    // dropped. With optWeight(1) checked, 500 in txtCashEnd and 20 in txtWeightEnd, numberMax
    // becomes 500.
    band.numberMax = CheckNull((band.checkWeight ? txtWeightEnd : txtCashEnd)->text()).ToDouble();
    band.checkFee = optFee[1]->isChecked();
    band.feePost = CheckNull(txtFeePost->text());
    band.feeOwn = CheckNull(txtFeeOwn->text());
    band.feeCharge = CheckNull(txtFeeCharge->text());
    band.vatInclude = chkVatInclude->isChecked();
    RateCore::SaveBand(conn, band, IsAddMode(), RowKey());
}

// Leaves the dialog as it is when the question is declined. Otherwise the shown values stay in the
// boxes as the start of the new band, and the button goes off so that the copy is not started
// twice.
void frmPostOfficeDetail::cmdCopy_Click() {
    if (!ConfirmCopyAsNew(QStringLiteral("คุณแน่ใจว่าต้องการคัดลอกข้อมูลหนังสือรายการนี้ เพื่อทำการสร้างใหม่?")))
        return;
    setWindowTitle(QStringLiteral("เพิ่มข้อมูลใหม่"));
    cmdCopy->setEnabled(false);
    cmbGroupName->setFocus(Qt::OtherFocusReason);
}
