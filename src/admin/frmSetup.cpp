/*
 * Edits the single settings row, key 1 of tbl_SM_System, on three tabs: receipt header, automatic
 * codes and receipt paper. The constructor builds the widgets and then calls Load; RecordToScreen
 * fills them from the row, CheckData tests them, and Fields turns them back into column values for
 * SaveData. The four code kinds share one path: each stem in kCodeKinds yields both the widget
 * names and the column names. Choices are stored as positions, so the order of the paper captions
 * and of the digit counts is part of the stored data.
 */
#include "admin/frmSetup.h"

#include "platform/system/Clock.h"
#include "platform/ui/ThaiDate.h"
#include "shell/common/modPublicVar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Used both as the text box limit and in CheckData. The refusal text there spells out the 4
// itself, so a change has to reach it too.
constexpr int PrefixCap = 4;

// The position in this list is the button's id and the value stored in PrintSize: the third
// caption, for slip printers, is stored as 2. New sizes belong at the end, as moving a caption
// would change the meaning of saved rows.
const QStringList& PaperCaptions() {
    static const QStringList captions{QStringLiteral("ขนาด 1/4 ของกระดาษ A4"), QStringLiteral("ขนาดหน้ากว้าง 2 นิ้ว"),
                                      QStringLiteral("ขนาดหน้ากว้าง 3 นิ้ว (เครื่องพิมพ์สลิป)"),
                                      QStringLiteral("ขนาด 1/2 ของกระดาษ A4"),
                                      QStringLiteral("ขนาดหน้ากว้าง 3 นิ้ว (เครื่องพิมพ์ธรรมดา)")};
    return captions;
}

// The stem must match the table's columns: Post stands for PostPrefix, PostMinus, PostYear and
// PostLength, and also gives the widget name txtPostPrefix. The caption holds Thai text and is
// read as UTF-8, while the stem is plain ASCII.
struct CodeKind {
    const char* stem;
    const char* caption;
};
constexpr CodeKind kCodeKinds[] = {{"Customer", "รหัสลูกค้า"},
                                   {"Payment", "เลขที่ใบเสร็จรับเงิน"},
                                   {"Post", "รหัสสิ่งของฝากส่ง"},
                                   {"Product", "รหัสสินค้า"}};

// Accepts letters of any script, and also empty text, since the pattern allows zero letters. AB
// passes and A1 does not; Thai vowel and tone marks that combine with a consonant are not in the
// letter class and fail.
bool LettersOnly(const QString& text) {
    static const QRegularExpression letters(QStringLiteral("^\\p{L}*$"));
    return letters.match(text).hasMatch();
}

} // namespace

frmSetup::frmSetup(QWidget* parent) : DetailDialog(parent) {
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("ตั้งค่าเริ่มต้น - Initialize System"));

    tabSetup = new QTabWidget(this);
    tabSetup->setObjectName(QStringLiteral("tabSetup"));

    // Shop: the receipt's header.
    auto* shop = new QWidget(tabSetup);
    shop->setObjectName(QStringLiteral("tabShop"));
    auto line = [shop](const QString& name) {
        auto* b = new QLineEdit(shop);
        b->setObjectName(name);
        return b;
    };
    txtCompanyName = line(QStringLiteral("txtCompanyName"));
    txtAddress = line(QStringLiteral("txtAddress"));
    txtAmphur = line(QStringLiteral("txtAmphur"));
    cmbProvince = new QComboBox(shop);
    cmbProvince->setObjectName(QStringLiteral("cmbProvince"));
    txtPostCode = line(QStringLiteral("txtPostCode"));
    txtTelephone = line(QStringLiteral("txtTelephone"));
    txtFacsimile = line(QStringLiteral("txtFacsimile"));
    txtTaxNo = line(QStringLiteral("txtTaxNo"));
    auto* shopForm = new QFormLayout(shop);
    shopForm->addRow(QStringLiteral("ชื่อร้าน/บริษัท :"), txtCompanyName);
    shopForm->addRow(QStringLiteral("ที่อยู่-ถนน-ตำบล :"), txtAddress);
    shopForm->addRow(QStringLiteral("อำเภอ/เขต :"), txtAmphur);
    shopForm->addRow(QStringLiteral("จังหวัด :"), cmbProvince);
    shopForm->addRow(QStringLiteral("รหัสไปรษณีย์ :"), txtPostCode);
    shopForm->addRow(QStringLiteral("โทรศัพท์ :"), txtTelephone);
    shopForm->addRow(QStringLiteral("โทรสาร :"), txtFacsimile);
    shopForm->addRow(QStringLiteral("เลขประจำตัวผู้เสียภาษี :"), txtTaxNo);
    tabSetup->addTab(shop, QStringLiteral("ข้อมูลร้าน"));

    // Codes: one row per kind of automatic code.
    auto* codes = new QWidget(tabSetup);
    codes->setObjectName(QStringLiteral("tabCode"));
    auto* codeGrid = new QGridLayout(codes);
    codeGrid->addWidget(new QLabel(QStringLiteral("ตัวอักษรนำหน้า"), codes), 0, 1);
    codeGrid->addWidget(new QLabel(QStringLiteral("จำนวนหลัก"), codes), 0, 4);
    // Row 0 holds the column headings, so the kinds start at row 1.
    int row = 1;
    for (const CodeKind& k : kCodeKinds) {
        CodeRow c;
        c.kind = QString::fromLatin1(k.stem);
        c.prefix = new QLineEdit(codes);
        c.prefix->setObjectName(QStringLiteral("txt%1Prefix").arg(c.kind));
        c.minus = new QCheckBox(QStringLiteral("มีขีด (-)"), codes);
        c.minus->setObjectName(QStringLiteral("chk%1Minus").arg(c.kind));
        c.year = new QCheckBox(QStringLiteral("มีปี พ.ศ."), codes);
        c.year->setObjectName(QStringLiteral("chk%1Year").arg(c.kind));
        c.length = new QComboBox(codes);
        c.length->setObjectName(QStringLiteral("cmb%1Length").arg(c.kind));
        // The list index is what gets stored, so the number of digits is the index plus 5: the
        // entry for 7 digits is saved as 2. RecordToScreen accepts just the indexes 0 to 4 and has
        // to change along with this range.
        for (int digits = 5; digits <= 9; ++digits)
            c.length->addItem(QStringLiteral("%1 หลัก").arg(digits));
        codeGrid->addWidget(new QLabel(QString::fromUtf8(k.caption) + QStringLiteral(" :"), codes), row, 0);
        codeGrid->addWidget(c.prefix, row, 1);
        codeGrid->addWidget(c.minus, row, 2);
        codeGrid->addWidget(c.year, row, 3);
        codeGrid->addWidget(c.length, row, 4);
        // The list keeps a copy of the struct, but the pointers in it refer to widgets that the
        // codes page owns.
        m_codes << c;
        ++row;
    }
    // After the loop row is the first unused one; giving it the stretch keeps the code rows
    // together at the top.
    codeGrid->setRowStretch(row, 1);
    tabSetup->addTab(codes, QStringLiteral("รูปแบบรหัสอัตโนมัติ"));

    // Receipt paper.
    auto* print = new QWidget(tabSetup);
    print->setObjectName(QStringLiteral("tabPrint"));
    auto* printBox = new QVBoxLayout(print);
    auto* group = new QButtonGroup(print);
    for (int i = 0; i < PaperCaptions().size(); ++i) {
        auto* opt = new QRadioButton(PaperCaptions().at(i), print);
        opt->setObjectName(QStringLiteral("optPrintSize_%1").arg(i));
        group->addButton(opt, i);
        optPrintSize << opt;
        printBox->addWidget(opt);
    }
    chkAutoPrintBill = new QCheckBox(QStringLiteral("พิมพ์ใบเสร็จทันทีโดยไม่ต้องเลือกเครื่องพิมพ์"), print);
    chkAutoPrintBill->setObjectName(QStringLiteral("chkAutoPrintBill"));
    printBox->addWidget(chkAutoPrintBill);
    printBox->addStretch(1);
    tabSetup->addTab(print, QStringLiteral("ตั้งค่าพิมพ์ใบเสร็จ"));

    // Both button members are null until this call sets them, so it has to come before the
    // SetMoves calls on them below.
    QHBoxLayout* buttons = SaveExitRow(cmdSave, cmdExit);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabSetup);
    outer->addLayout(buttons);

    // Limits as the customer editor's.
    SetupTextBox(txtCompanyName, 125);
    SetupTextBox(txtAddress, 125);
    SetupTextBox(txtAmphur, 50);
    SetMoves(cmbProvince, EnterNext);
    SetupTextBox(txtPostCode, 5, DigitKeyOnly);
    SetupTextBox(txtTelephone, 50);
    SetupTextBox(txtFacsimile, 50);
    SetupTextBox(txtTaxNo, 20);
    for (const CodeRow& c : m_codes) {
        SetupTextBox(c.prefix, PrefixCap, LetterKeyOnly);
        SetMoves(c.minus, TextMoves);
        SetMoves(c.year, TextMoves);
        SetMoves(c.length, EnterNext);
    }
    SetMoves(cmdSave, ButtonMoves);
    SetMoves(cmdExit, ButtonMoves);
    EnableHelpKey();
    SetDesignSize(8400, 5400);
    SetFirstFocus(txtCompanyName);
    // Load stands last because the overrides that fill and clear the screen use the widgets
    // without null tests, and m_codes and optPrintSize must already be complete.
    Load(LoadMode::EditOnly);
}

void frmSetup::SetupScreen() {
    for (QLineEdit* b :
         {txtCompanyName, txtAddress, txtAmphur, txtPostCode, txtTelephone, txtFacsimile, txtTaxNo})
        b->clear();
    for (const CodeRow& c : m_codes) {
        c.prefix->clear();
        c.minus->setChecked(false);
        c.year->setChecked(false);
        c.length->setCurrentIndex(-1);
    }
    for (QRadioButton* o : optPrintSize) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    chkAutoPrintBill->setChecked(false);
}

void frmSetup::FillChoiceLists() {
    // Every province in key order; the placeholder row 0 is the empty first choice.
    FillChoiceList(cmbProvince, QStringLiteral("SELECT ProvincePK, ProvinceName FROM tbl_SM_Province ORDER BY ProvincePK"));
    // The blank row is added only if the query brought no key 0, so that key does not appear
    // twice.
    if (cmbProvince->findData(0) < 0)
        cmbProvince->insertItem(0, QStringLiteral(" "), 0);
    // No province is chosen at first; RecordToScreen selects one when a settings row exists.
    cmbProvince->setCurrentIndex(-1);
}

bool frmSetup::RecordToScreen(int key) {
    // A province key without its row leaves only the province empty.
    Recordset rs = MainConnection->Query(QStringLiteral("SELECT * FROM tbl_SM_System WHERE SetupID = ?"), {key});
    if (rs.Eof()) {
        // No settings row yet: the dialog opens empty and its save creates the row.
        m_rowExists = false;
        return true;
    }
    m_rowExists = true;
    txtCompanyName->setText(rs.Text(QStringLiteral("CompanyName")));
    txtAddress->setText(rs.Text(QStringLiteral("Address")));
    txtAmphur->setText(rs.Text(QStringLiteral("Amphur")));
    // A null ProvinceFK becomes 0 through toInt, which is the key of the blank first row.
    SelectChoiceKey(cmbProvince, rs.Value(QStringLiteral("ProvinceFK")).toInt());
    txtPostCode->setText(rs.Text(QStringLiteral("PostCode")));
    txtTelephone->setText(rs.Text(QStringLiteral("Telephone")));
    txtFacsimile->setText(rs.Text(QStringLiteral("Facsimile")));
    txtTaxNo->setText(rs.Text(QStringLiteral("TaxNo")));
    for (const CodeRow& c : m_codes) {
        c.prefix->setText(rs.Text(c.kind + QStringLiteral("Prefix")));
        // Any number other than 0 counts as set, so 1 and -1 both tick the box; Fields writes back
        // 1 or 0.
        c.minus->setChecked(rs.Value(c.kind + QStringLiteral("Minus")).toInt() != 0);
        c.year->setChecked(rs.Value(c.kind + QStringLiteral("Year")).toInt() != 0);
        const QVariant len = rs.Value(c.kind + QStringLiteral("Length"));
        // Null is tested on its own because toInt would turn it into 0, which is the valid choice
        // of 5 digits. A stored 7 is out of range and also leaves the list without a choice.
        const int l = len.isNull() ? -1 : len.toInt();
        c.length->setCurrentIndex(l >= 0 && l <= 4 ? l : -1);
    }
    const QVariant size = rs.Value(QStringLiteral("PrintSize"));
    const int s = size.isNull() ? -1 : size.toInt();
    // The bound follows the number of buttons. With five of them, 4 ticks the last one, while null
    // or 5 ticks none.
    if (s >= 0 && s < optPrintSize.size())
        optPrintSize.at(s)->setChecked(true);
    chkAutoPrintBill->setChecked(rs.Value(QStringLiteral("AutoPrintBill")).toInt() != 0);
    return true;
}

// The checks run in the order codes, post code, paper, and the first failure ends them. Each
// brings its tab to the front before Refuse, so the field in question is on view. The tab numbers
// 0, 1 and 2 follow the order of the addTab calls in the constructor.
bool frmSetup::CheckData() {
    for (const CodeRow& c : m_codes) {
        const QString p = TrimSpaces(c.prefix->text());
        // Pasted text bypasses the key filter: checked again here.
        if (p.size() > PrefixCap || !LettersOnly(p)) {
            tabSetup->setCurrentIndex(1);
            return Refuse(QStringLiteral("กรุณาป้อนตัวอักษรนำหน้าเป็นตัวอักษรไม่เกิน 4 ตัวให้เรียบร้อยก่อนด้วย."), c.prefix);
        }
    }
    const QString post = TrimSpaces(txtPostCode->text());
    static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
    // An empty post code is allowed. 10200 passes, while 1020 is refused, and so are Thai digits,
    // since the pattern names 0 to 9 only.
    if (!post.isEmpty() && !fiveDigits.match(post).hasMatch()) {
        tabSetup->setCurrentIndex(0);
        return Refuse(QStringLiteral("กรุณาป้อนรหัสไปรษณีย์ 5 หลักให้เรียบร้อยก่อนด้วย."), txtPostCode);
    }
    bool paper = false;
    for (QRadioButton* o : optPrintSize)
        paper = paper || o->isChecked();
    if (!paper) {
        tabSetup->setCurrentIndex(2);
        return Refuse(QStringLiteral("กรุณาเลือกขนาดกระดาษพิมพ์ใบเสร็จให้เรียบร้อยก่อนด้วย."), optPrintSize.first());
    }
    return true;
}

// The table is used with one fixed key, so a new row gets 1 as well, the same key that KeyToEdit
// returns.
int frmSetup::SetupNewData(Connection&) { return 1; }

// Builds the column and value pairs shared by insert and update. SetupID and the stamps are left
// out, because SaveData adds them according to which of the two it runs.
FieldValues frmSetup::Fields() const {
    FieldValues f{{QStringLiteral("CompanyName"), TrimSpaces(txtCompanyName->text())},
                  {QStringLiteral("Address"), TrimSpaces(txtAddress->text())},
                  {QStringLiteral("Amphur"), TrimSpaces(txtAmphur->text())},
                  {QStringLiteral("ProvinceFK"), ChoiceKey(cmbProvince, 0)},
                  {QStringLiteral("PostCode"), TrimSpaces(txtPostCode->text())},
                  {QStringLiteral("Telephone"), TrimSpaces(txtTelephone->text())},
                  {QStringLiteral("Facsimile"), TrimSpaces(txtFacsimile->text())},
                  {QStringLiteral("TaxNo"), TrimSpaces(txtTaxNo->text())}};
    for (const CodeRow& c : m_codes) {
        f << qMakePair(c.kind + QStringLiteral("Prefix"), QVariant(c.prefix->text()));
        f << qMakePair(c.kind + QStringLiteral("Minus"), QVariant(c.minus->isChecked() ? 1 : 0));
        f << qMakePair(c.kind + QStringLiteral("Year"), QVariant(c.year->isChecked() ? 1 : 0));
        // With nothing chosen the index is -1, and RecordToScreen turns a stored -1 back into an
        // empty choice.
        f << qMakePair(c.kind + QStringLiteral("Length"), QVariant(c.length->currentIndex()));
    }
    // Stays -1 if no paper is ticked, a state that CheckData refuses.
    int size = -1;
    for (int i = 0; i < optPrintSize.size(); ++i)
        if (optPrintSize.at(i)->isChecked())
            size = i;
    f << qMakePair(QStringLiteral("PrintSize"), QVariant(size));
    f << qMakePair(QStringLiteral("AutoPrintBill"), QVariant(chkAutoPrintBill->isChecked() ? 1 : 0));
    return f;
}

void frmSetup::SaveData(Connection& conn) {
    FieldValues f = Fields();
    // The row may have been removed or created by another computer since the dialog opened.
    const bool exists = conn.Scalar(QStringLiteral("SELECT 1 FROM tbl_SM_System WHERE SetupID = 1")).isValid();
    // A valid value means that the query found the row. The test and the write use the same
    // connection, the one the caller passed in.
    if (exists) {
        f << ChangeStamps(true);
        conn.Update(QStringLiteral("tbl_SM_System"), QStringLiteral("SetupID"), 1, f);
    } else {
        // The key is added for the insert alone; the update names SetupID as its search column
        // instead.
        f.prepend(qMakePair(QStringLiteral("SetupID"), QVariant(1)));
        f << InsertStamps(true);
        conn.Insert(QStringLiteral("tbl_SM_System"), f);
    }
}
