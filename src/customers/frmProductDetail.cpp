/*
 * Builds and runs the goods editing dialog on top of DetailDialog. The constructor creates the
 * widgets, connects them and calls Load last; the overrides fill the screen for a new or an
 * existing row. On saving, CheckData checks the boxes and leaves the two prices in m_cost and
 * m_sale, which SaveData writes without parsing again, so CheckData has to pass first. Group and
 * unit are held twice, as a key in a member and as a name in a read-only box, and only the key is
 * stored. The loaded code is remembered so that an unchanged code skips the duplicate query.
 */
#include "customers/frmProductDetail.h"

#include "platform/system/Clock.h"
#include "platform/ui/CommandBars.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/Guarded.h"
#include "shell/common/modPublicVar.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

namespace {

// The object name matters beyond lookup: the style sheet of the code box selects it as
// QLineEdit#txtProductID, so a rename has to be made in both places.
QLineEdit* Box(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Every caption gets the same object name, lblData, so a lookup by that name cannot single one
// out.
QLabel* Caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("lblData"));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QPushButton* PickButton(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(CommandIcon(QStringLiteral("edit-find")));
    b->setToolTip(QStringLiteral("ค้นหา"));
    return b;
}

} // namespace

// The order is widgets, layout, tab order, input rules, signals and then Load; each step uses what
// the earlier ones created.
frmProductDetail::frmProductDetail(QWidget* parent) : DetailDialog(parent) {
    auto* fraData = new QGroupBox(QStringLiteral(" รายละเอียดของสินค้า "), this);
    fraData->setObjectName(QStringLiteral("fraData"));
    txtProductID = Box(fraData, "txtProductID");
    QFont code(QStringLiteral("Tahoma"));
    code.setPointSize(12);
    code.setBold(true);
    txtProductID->setFont(code);
    txtProductID->setStyleSheet(QStringLiteral("QLineEdit#txtProductID { color: rgb(128, 0, 0); }"));
    chkAutoCode = new QCheckBox(QStringLiteral("สร้างรหัสอัตโนมัติ"), fraData);
    chkAutoCode->setObjectName(QStringLiteral("chkAutoCode"));
    txtProductName = Box(fraData, "txtProductName");
    QFont bold = txtProductName->font();
    bold.setBold(true);
    txtProductName->setFont(bold);
    txtDescription = Box(fraData, "txtDescription");
    txtProductGroup = Box(fraData, "txtProductGroup");
    txtUnitName = Box(fraData, "txtUnitName");
    // These two boxes only display a name. Typing is blocked because the saved value is m_groupKey
    // or m_unitKey, which typed text would not change; PickInto updates key and name together.
    for (QLineEdit* b : {txtProductGroup, txtUnitName}) {
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 255, 224); }"));
    }
    cmdProductGroup = PickButton(fraData, "cmdProductGroup");
    cmdUnit = PickButton(fraData, "cmdUnit");
    txtPriceUnit = Box(fraData, "txtPriceUnit");
    txtPriceCash = Box(fraData, "txtPriceCash");
    for (QLineEdit* b : {txtPriceUnit, txtPriceCash})
        b->setAlignment(Qt::AlignRight);
    txtMemo = new QPlainTextEdit(fraData);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this, Tab would insert a tab character and the keyboard path would stop here instead
    // of going on to the save button.
    txtMemo->setTabChangesFocus(true);
    auto* line = new QFrame(fraData);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: gray;"));

    auto* g = new QGridLayout(fraData);
    g->addWidget(Caption(QStringLiteral("รหัสสินค้า"), fraData), 0, 0);
    g->addWidget(txtProductID, 0, 1, 1, 2);
    g->addWidget(chkAutoCode, 0, 3, 1, 3);
    g->addWidget(Caption(QStringLiteral("ชื่อสินค้า"), fraData), 1, 0);
    g->addWidget(txtProductName, 1, 1, 1, 5);
    g->addWidget(Caption(QStringLiteral("รายละเอียด"), fraData), 2, 0);
    g->addWidget(txtDescription, 2, 1, 1, 5);
    g->addWidget(Caption(QStringLiteral("กลุ่มสินค้า"), fraData), 3, 0);
    g->addWidget(txtProductGroup, 3, 1);
    g->addWidget(cmdProductGroup, 3, 2);
    g->addWidget(Caption(QStringLiteral("หน่วยนับ"), fraData), 3, 3);
    g->addWidget(txtUnitName, 3, 4);
    g->addWidget(cmdUnit, 3, 5);
    g->addWidget(line, 4, 0, 1, 6);
    g->addWidget(Caption(QStringLiteral("ราคาต่อหน่วย"), fraData), 5, 0);
    // Created without a parent; addLayout below hands it to the grid, which then owns it.
    auto* cost = new QHBoxLayout;
    cost->addWidget(txtPriceUnit);
    cost->addWidget(new QLabel(QStringLiteral("บาท"), fraData));
    g->addLayout(cost, 5, 1);
    g->addWidget(Caption(QStringLiteral("ราคาขาย"), fraData), 5, 3);
    auto* sale = new QHBoxLayout;
    sale->addWidget(txtPriceCash);
    sale->addWidget(new QLabel(QStringLiteral("บาท"), fraData));
    g->addLayout(sale, 5, 4, 1, 2);
    g->addWidget(Caption(QStringLiteral("หมายเหตุ:"), fraData), 6, 0, Qt::AlignTop);
    g->addWidget(txtMemo, 6, 1, 1, 5);
    // Columns 1 and 4 hold the boxes and share the spare width, while captions and pick buttons
    // keep their natural size.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(4, 1);

    cmdSave = new QPushButton(QStringLiteral("&บันทึกข้อมูล F8"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(QStringLiteral("&ปิดหน้าจอ Esc"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdCopy = new QPushButton(QStringLiteral("&คัดลอกข้อมูล"), this);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    buttons->addStretch(1);
    buttons->addWidget(cmdCopy);
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(fraData, 1);
    outer->addLayout(buttons);

    QWidget* order[] = {txtProductID, chkAutoCode,  txtProductName, txtDescription, cmdProductGroup, cmdUnit,
                        txtPriceUnit, txtPriceCash, txtMemo,        cmdSave,        cmdExit,         cmdCopy};
    // Links neighbours in pairs: 12 widgets give 11 links, the last at i = 10. The group and unit
    // boxes are absent from the array because they take no focus.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    SetupTextBox(txtProductID, 25);
    SetupTextBox(txtProductName, 175);
    SetupTextBox(txtDescription, 175);
    SetupNumberBox(txtPriceUnit, NumberBox::Money, 150);
    SetupNumberBox(txtPriceCash, NumberBox::Money, 100);
    // Enter on a search button opens its picker (the button's own click).
    for (QWidget* w : {static_cast<QWidget*>(cmdProductGroup), static_cast<QWidget*>(cmdUnit),
                       static_cast<QWidget*>(chkAutoCode), static_cast<QWidget*>(cmdSave),
                       static_cast<QWidget*>(cmdExit), static_cast<QWidget*>(cmdCopy)})
        SetMoves(w, ButtonMoves);
    EnableHelpKey();
    connect(chkAutoCode, &QCheckBox::toggled, this, &frmProductDetail::chkAutoCode_Toggled);
    connect(cmdProductGroup, &QPushButton::clicked, this, &frmProductDetail::cmdProductGroup_Click);
    connect(cmdUnit, &QPushButton::clicked, this, &frmProductDetail::cmdUnit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &DetailDialog::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &DetailDialog::cmdExit_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmProductDetail::cmdCopy_Click);
    SetDesignSize(9360, 3945);
    SetFirstFocus(txtProductID);
    // Load has to come last: the overrides use the widgets made above, and in this constructor
    // body virtual calls already reach this class's versions.
    Load();
}

// The optional keeps a price of zero apart from unreadable text: "-5" gives 0, "12.344" gives
// 12.34, and text that Parse rejects gives nullopt, which CheckData turns into a refusal.
std::optional<Currency> frmProductDetail::StoredPrice(const QString& text) {
    // Blank text is settled before Parse, so a cleared price box counts as 0 and not as an input
    // error.
    if (text.trimmed().isEmpty())
        return Currency();
    const std::optional<Currency> amount = Currency::Parse(text);
    if (!amount)
        return std::nullopt;
    return *amount < Currency() ? Currency() : amount->Rounded();
}

// Gives each load the same starting state. With m_loadedCode empty, CheckData queries whatever
// code is entered for a new good; the zero keys are what gets saved when no group or unit is
// picked.
void frmProductDetail::SetupScreen() {
    for (QLineEdit* b : {txtProductID, txtProductName, txtDescription, txtProductGroup, txtUnitName})
        b->clear();
    txtMemo->clear();
    // Left untouched, these texts pass CheckData, since a cost of 0 is not greater than a sale
    // price of 0.
    txtPriceUnit->setText(QStringLiteral("0.00"));
    txtPriceCash->setText(QStringLiteral("0.00"));
    m_loadedCode.clear();
    m_groupKey = 0;
    m_unitKey = 0;
}

void frmProductDetail::LoadSetup() {
    // Without the settings row no automatic code can be made; typed codes still save.
    if (!Guarded([this] {
            // The format is loaded before the box is enabled, so a failure here skips the enabling
            // and the box ends up disabled below.
            m_format = LoadAutoCodeFormat(*MainConnection, AutoCodeKind::Product, Clock::Today());
            chkAutoCode->setEnabled(true);
        }))
        chkAutoCode->setEnabled(false);
}

void frmProductDetail::SetupAddMode() {
    setWindowTitle(QStringLiteral("เพิ่มข้อมูลสินค้าใหม่"));
    chkAutoCode->setChecked(false);
    cmdCopy->setVisible(false);
    LoadSetup();
}

// EditProductPK is a shared variable; the goods list and the goods picker set it before they open
// this dialog.
int frmProductDetail::KeyToEdit() {
    return EditProductPK;
}

bool frmProductDetail::RecordToScreen(int key) {
    // This has to come before the boxes are filled: unticking a ticked box runs
    // chkAutoCode_Toggled, which would wipe a code already shown. The box is then disabled because
    // an existing row keeps its code unless another is typed.
    chkAutoCode->setChecked(false);
    chkAutoCode->setEnabled(false);
    cmdCopy->setVisible(true);
    // A group or unit key that names no row still opens the good, with that key kept.
    Recordset rs = MainConnection->Query(
        QStringLiteral(
            "SELECT p.ProductID, p.ProductName, p.Description, p.ProductGroupFK, g.ProductGroupName, "
            "p.UnitFK, u.UnitName, p.PriceUnit, p.PriceCash, p.Memo FROM tbl_IC_Product p "
            "LEFT JOIN tbl_IC_ProductGroup g ON g.ProductGroupPK = p.ProductGroupFK "
            "LEFT JOIN tbl_IC_Unit u ON u.UnitPK = p.UnitFK WHERE p.ProductPK = ?"),
        {key});
    // A key without a row ends here, before any box is filled.
    if (rs.Eof())
        return false;
    txtProductID->setText(rs.Text(QStringLiteral("ProductID")));
    // Read back from the box and not from the record, so that CheckData later compares like with
    // like even if the box altered the text.
    m_loadedCode = txtProductID->text();
    txtProductName->setText(rs.Text(QStringLiteral("ProductName")));
    txtDescription->setText(rs.Text(QStringLiteral("Description")));
    txtProductGroup->setText(rs.Text(QStringLiteral("ProductGroupName")));
    m_groupKey = int(rs.Int(QStringLiteral("ProductGroupFK")));
    txtUnitName->setText(rs.Text(QStringLiteral("UnitName")));
    m_unitKey = int(rs.Int(QStringLiteral("UnitFK")));
    // The price goes from double to Currency to text, and CheckData parses that text on saving, so
    // whatever Format writes has to stay readable for Parse.
    txtPriceUnit->setText(Currency::FromDouble(rs.Double(QStringLiteral("PriceUnit"))).Format());
    txtPriceCash->setText(Currency::FromDouble(rs.Double(QStringLiteral("PriceCash"))).Format());
    txtMemo->setPlainText(rs.Text(QStringLiteral("Memo")));
    ShowRecordCaption(txtProductName->text());
    return true;
}

// Ticking locks the code box and shows a generated code at once; unticking unlocks it, empties it
// and puts the cursor there for typing.
void frmProductDetail::chkAutoCode_Toggled(bool on) {
    txtProductID->setReadOnly(on);
    if (!on) {
        txtProductID->clear();
        txtProductID->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The returned key is ignored; the call is made for the code it leaves in the box, which also
    // satisfies the empty-code check in CheckData.
    Guarded([this] { SetupNewData(*MainConnection); });
}

// With automatic coding on, the code is built from the very key that is returned, so the two
// belong together. A typed code is left alone.
int frmProductDetail::SetupNewData(Connection& conn) {
    const int key = int(conn.NextKey(QStringLiteral("tbl_IC_Product"), QStringLiteral("ProductPK")));
    if (chkAutoCode->isChecked())
        txtProductID->setText(BuildAutoCode(m_format, key));
    return key;
}

// The picker is reached through shared variables: PickMode tells it what to list and PickedPK
// brings back the choice. Both are set before it opens, because frmSelectData reads PickMode in
// its constructor.
void frmProductDetail::PickInto(const QString& mode, const char* nameSql, QLineEdit* box, int& key) {
    // Preset so that a picker closed without a choice cannot leave an earlier pick behind.
    PickedPK = -1;
    PickMode = mode;
    FormRegistry::ShowModalForm(QStringLiteral("frmSelectData"));
    // Only a negative value means nothing was picked, and then box and key stay as they were; 0 is
    // accepted as a choice.
    if (PickedPK < 0)
        return;
    Guarded([&] {
        // The name is fetched before key and box are touched, so a query that throws leaves the
        // old pair intact. A null name shows as empty text while the key is still taken.
        const QVariant name = MainConnection->Scalar(QString::fromLatin1(nameSql), {PickedPK});
        key = PickedPK;
        box->setText(name.isNull() ? QString() : name.toString());
    });
}

void frmProductDetail::cmdProductGroup_Click() {
    PickInto(QStringLiteral("ProductGroupName"),
             "SELECT ProductGroupName FROM tbl_IC_ProductGroup WHERE ProductGroupPK = ?", txtProductGroup,
             m_groupKey);
}

void frmProductDetail::cmdUnit_Click() {
    PickInto(QStringLiteral("UnitName"), "SELECT UnitName FROM tbl_IC_Unit WHERE UnitPK = ?", txtUnitName,
             m_unitKey);
}

// Makes a new good out of the shown one by keeping the other boxes and the group and unit keys as
// they are and dropping the code, which has to be typed or generated again.
void frmProductDetail::cmdCopy_Click() {
    if (!ConfirmCopyAsNew(QStringLiteral("คุณแน่ใจว่าต้องการคัดลอกข้อมูลสินค้ารายการนี้ เพื่อทำการสร้างใหม่?")))
        return;
    setWindowTitle(QStringLiteral("เพิ่มข้อมูลสินค้าใหม่"));
    chkAutoCode->setChecked(false);
    // RecordToScreen disabled automatic coding and loaded no format, so both are caught up on
    // here.
    LoadSetup();
    txtProductID->clear();
    // Were the old code kept, retyping it would look like no change: with "A100" still remembered,
    // entering "A100" would skip the duplicate query in CheckData.
    m_loadedCode.clear();
}

// The checks stop at the first failure and move the focus to the box concerned. The database is
// asked last, when the local checks have passed.
bool frmProductDetail::CheckData() {
    const QString code = TrimSpaces(txtProductID->text());
    if (code.isEmpty())
        return Refuse(QStringLiteral("กรุณาป้อนรหัสสินค้าให้เรียบร้อยก่อนด้วย."), txtProductID);
    if (TrimSpaces(txtProductName->text()).isEmpty())
        return Refuse(QStringLiteral("กรุณาป้อนชื่อสินค้าให้เรียบร้อยก่อนด้วย."), txtProductName);
    const std::optional<Currency> cost = StoredPrice(txtPriceUnit->text());
    if (!cost)
        return Refuse(QStringLiteral("กรุณาป้อนราคาต่อหน่วยให้ถูกต้องด้วย."), txtPriceUnit);
    const std::optional<Currency> sale = StoredPrice(txtPriceCash->text());
    if (!sale)
        return Refuse(QStringLiteral("กรุณาป้อนราคาขายให้ถูกต้องด้วย."), txtPriceCash);
    // Both amounts are already rounded, so a cost of 10.004 against a sale price of 10.00 compares
    // as 10.00 with 10.00 and passes; equal prices are allowed.
    if (*cost > *sale) {
        MessageBox::Show(QStringLiteral("ราคาทุนจะมากกว่าราคาขายไม่ได้ กรุณาแก้ไขให้ถูกต้องด้วย."),
                         QStringLiteral("รายงานสถานะ'"), MsgIcon::Warning);
        txtPriceUnit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Another good's code, whatever its letter case; the edited row itself does not count.
    if (txtProductID->text() != m_loadedCode) {
        // A new good has no row to leave out, so -1 takes the place of the key; an edited one
        // excludes itself through RowKey.
        const qint64 others =
            MainConnection
                ->Scalar(QStringLiteral(
                             "SELECT COUNT(*) FROM tbl_IC_Product WHERE ProductID = ? AND ProductPK <> ?"),
                         {code, IsAddMode() ? -1 : RowKey()})
                .toLongLong();
        if (others > 0)
            return Refuse(QStringLiteral("มีรหัสสินค้า: ") + code + QStringLiteral(" เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย."),
                          txtProductID);
    }
    // Set only after all checks have passed, so SaveData gets the amounts that were compared here.
    m_cost = *cost;
    m_sale = *sale;
    return true;
}

// Texts are trimmed again here because the boxes still hold them as typed; CheckData trims only
// its own copies.
void frmProductDetail::SaveData(Connection& conn) {
    FieldValues f{{QStringLiteral("ProductID"), TrimSpaces(txtProductID->text())},
                  {QStringLiteral("ProductName"), TrimSpaces(txtProductName->text())},
                  {QStringLiteral("Description"), TrimSpaces(txtDescription->text())},
                  {QStringLiteral("ProductGroupFK"), m_groupKey},
                  {QStringLiteral("UnitFK"), m_unitKey},
                  {QStringLiteral("PriceUnit"), m_cost.ToDouble()},
                  {QStringLiteral("PriceCash"), m_sale.ToDouble()},
                  {QStringLiteral("Memo"), TrimSpaces(txtMemo->toPlainText())}};
    if (IsAddMode()) {
        // Only an insert writes ProductPK; an update uses it to find the row and leaves it
        // unchanged.
        f.prepend({QStringLiteral("ProductPK"), RowKey()});
        conn.Insert(QStringLiteral("tbl_IC_Product"), f + InsertStamps(true));
        return;
    }
    // Zero updated rows means no row has this key any more. Throwing makes that a failed save
    // instead of silently losing the changes.
    if (conn.Update(QStringLiteral("tbl_IC_Product"), QStringLiteral("ProductPK"), RowKey(),
                    f + ChangeStamps(true)) == 0)
        throw DbError(DbError::GeneralFailure, QStringLiteral("The goods row no longer exists."));
}
