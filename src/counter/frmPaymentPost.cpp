/*
 * Prices one postal service item at a time and passes it to the counter's postal grid as a row of
 * text columns. Choosing a service in the grouped list sets the service keys, a weight or amount
 * then goes through CalFee to RateCore, and cmdAdd_Click prices once more before writing the row
 * through PostalRows. The flag m_priced links these steps: it drops whenever a pricing starts or a
 * service is chosen, and no row is written while it is down. After a row is written the dialog
 * stays open, emptied for the next item or preset with a companion service. Mode and payment key
 * are copied from shared variables when the dialog is built, but the edited row's index and
 * PickedPK are read from them when needed.
 */
#include "counter/frmPaymentPost.h"

#include "counter/UsKeyLayout.h"
#include "platform/db/DbError.h"
#include "platform/grid/SGGrid.h"
#include "platform/ui/Currency.h"
#include "platform/ui/FocusChain.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/Guarded.h"
#include "shell/common/PostalRows.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString kCaption = QStringLiteral("บริการงานไปรษณีย์");
// The caption after a refused band look-up is spelt as the shop has always seen it.
const QString kClearedCaption = QStringLiteral("บริการงานไปรษณ๊ย์");
const QString kStatusTitle = QStringLiteral("รายงานสถานะ");
const QString kErrorTitle = QStringLiteral("รายงานความผิดพลาด");
const QString kNoCode = QStringLiteral("กรุณาป้อนรหัสการบริการไปรษณีย์ให้เรียบร้อยก่อนด้วย.");
const QString kNoService = QStringLiteral("กรุณาเลือกบริการไปรษณีย์ให้เรียบร้อยก่อนด้วย.");
const QString kNoWeight = QStringLiteral("กรุณาป้อนข้อมูลน้ำหนัก หรือ วงเงินให้เรียบร้อยก่อนด้วย.");
const QString kNoBand = QStringLiteral("คุณป้อนพิกัดน้ำหนัก หรือ จำนวนเงินมากกว่าระบบกำหนดเอาไว้.");
// cmdAdd_Click compares the fee box with this text to recognise a zero fee, so it has to match the
// way Currency::Format writes zero.
const QString kZero = QStringLiteral("0.00");

QFont Tahoma(qreal points, bool bold = false) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The whole number at the start of a text (blanks skipped), as a weight box is read for the band
// look-up; 0 when the text does not start with digits.
qint64 LeadingNumber(const QString& text) {
    // Digits are collected by hand, so trailing text is ignored: "250 g" gives 250 and "g250"
    // gives 0.
    qint64 n = 0;
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        // Stopping here keeps the next multiplication far inside 64 bits: the largest result
        // possible is 1,000,000,000,009.
        if (n > 100000000000LL)
            break;
        n = n * 10 + (text[i].unicode() - '0');
    }
    return n;
}

// Builds the line under the fee boxes from the registration's own fee and its extra charge. The
// first argument sits between the colon and the first amount: ShowPrice passes a blank for a
// service without add-ons and nothing for a found registration.
QString RegistrationLine(const QString& afterColon, Currency own, Currency charge) {
    return QStringLiteral("(ค่าลงทะเบียน :") + afterColon + own.Format() + QStringLiteral(" บาท.") +
           QStringLiteral(" ค่าบริการเพิ่ม : ") + charge.Format() + QStringLiteral(" บาท.)");
}

} // namespace

// This text stands in the code box, and in the row's code column, in place of a typed code.
// LoadEditRow compares against it to restore the tick, and CheckEntries to skip the duplicate
// query, so changing the wording would break the match with rows that already hold the old one.
QString frmPaymentPost::AutoCodeMarker() {
    return QStringLiteral("อัตโนมัติ");
}

// The order matters: the controls must exist before the screen is reset and the list is filled,
// and the mode must be copied before the last step chooses between a fresh key and loading the
// edited row.
frmPaymentPost::frmPaymentPost(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPaymentPost"));
    // A dialog of the counter's window: no task-bar entry, no minimise or maximise button.
    const Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    // Without an explicit parent the active window becomes the owner. The flags go in with
    // setParent because that call replaces the window flags.
    if (!parent && QApplication::activeWindow())
        setParent(QApplication::activeWindow(), flags);
    else
        setWindowFlags(flags);
    setModal(true);
    setFont(Tahoma(9));
    BuildControls();
    new KeyPreview(this, [this](QKeyEvent* e, QWidget*) { return PreviewKey(e); });

    // Load.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    SetCaption(kCaption);
    SetupScreen();
    // The mode is a private copy because CompanionPreset switches the dialog to adding after an
    // edit, and that must not change the shared AddNewMode.
    m_itemAddNewMode = AddNewMode;
    m_itemPaymentPK = CurrentPaymentPK;
    SetupSGGRidPost();
    RecordToSGGRidPost(false);
    // A new item needs a key from the database and an edited one needs its row and a price, so
    // both paths can fail on a query and share one guard. When the counter is not loaded in edit
    // mode, the screen stays blank.
    Guarded([this] {
        if (m_itemAddNewMode) {
            SetupNewPostPK();
            chkAutoCode->setEnabled(true);
            chkAutoCode->setChecked(false);
        } else if (PostalRows* rows = Rows()) {
            LoadEditRow(rows);
        }
    });
    txtPostID->setFocus(Qt::OtherFocusReason);
}

frmPaymentPost::~frmPaymentPost() = default;

void frmPaymentPost::BuildControls() {
    setFixedSize(TwipsSize(11880, 8235));
    auto* outer = new QVBoxLayout(this);

    fraData = new QGroupBox(QStringLiteral(" รายละเอียด "), this);
    fraData->setObjectName(QStringLiteral("fraData"));
    outer->addWidget(fraData, 1);
    auto* grid = new QGridLayout(fraData);

    auto label = [this](const QString& text, const char* name) {
        auto* l = new QLabel(text, fraData);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // Makes a read-only fee box that the mouse can focus, for copying, but Tab skips. All six get
    // the dialog's event filter, though only txtFee and txtFeeCharge have arrow and Enter movement
    // there.
    auto amountBox = [this](const char* name, const QString& fore) {
        auto* box = new QLineEdit(fraData);
        box->setObjectName(QString::fromLatin1(name));
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::ClickFocus);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setFont(Tahoma(9, true));
        box->setStyleSheet(QStringLiteral("QLineEdit#%1 { color: %2; background: #ffffe0; }")
                               .arg(QString::fromLatin1(name), fore));
        box->installEventFilter(this);
        return box;
    };

    txtPostID = new QLineEdit(fraData);
    txtPostID->setObjectName(QStringLiteral("txtPostID"));
    txtPostID->setMaxLength(25);
    txtPostID->setFont(Tahoma(12, true));
    txtPostID->setStyleSheet(QStringLiteral("QLineEdit#txtPostID { color: blue; }"));
    // Every typed character goes through the code filter, so no input method may bypass it.
    txtPostID->setAttribute(Qt::WA_InputMethodEnabled, false);
    txtPostID->installEventFilter(this);
    chkAutoCode = new QCheckBox(QStringLiteral("สร้างรหัสอัตโนมัติ"), fraData);
    chkAutoCode->setObjectName(QStringLiteral("chkAutoCode"));
    chkAutoCode->installEventFilter(this);
    // The signal also fires when code changes the tick, so LoadEditRow and ResetAutoCode run
    // AutoCodeChanged too, but only when the state really changes.
    connect(chkAutoCode, &QCheckBox::toggled, this, &frmPaymentPost::AutoCodeChanged);
    txtPostName = new QLineEdit(fraData);
    txtPostName->setObjectName(QStringLiteral("txtPostName"));
    txtPostName->setReadOnly(true);
    txtPostName->setFocusPolicy(Qt::ClickFocus);
    txtTotalCome = new QLineEdit(fraData);
    txtTotalCome->setObjectName(QStringLiteral("txtTotalCome"));
    // Seven digits make 9,999,999 the largest weight or amount that can be entered.
    txtTotalCome->setMaxLength(7);
    txtTotalCome->setFont(Tahoma(20.25, true));
    txtTotalCome->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTotalCome->setStyleSheet(QStringLiteral("QLineEdit#txtTotalCome { color: navy; background: white; }"));
    // The validator restricts what the user enters, pasted text included, but not what setText
    // writes.
    txtTotalCome->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtTotalCome));
    InstallKeyFilter(txtTotalCome, [](short& code) { return DigitKeyOnly(code); });
    txtTotalCome->installEventFilter(this);
    SelectTextOnEntry(txtTotalCome);

    txtFee = amountBox("txtFee", QStringLiteral("green"));
    txtFeeCharge = amountBox("txtFeeCharge", QStringLiteral("#8b0000"));
    txtFeeRegister = amountBox("txtFeeRegister", QStringLiteral("purple"));
    txtFeeAdd = amountBox("txtFeeAdd", QStringLiteral("green"));
    txtFeeAddCharge = amountBox("txtFeeAddCharge", QStringLiteral("#8b0000"));
    txtFeeRegisterCharge = amountBox("txtFeeRegisterCharge", QStringLiteral("purple"));
    lblRegister = new QLabel(fraData);
    lblRegister->setObjectName(QStringLiteral("lblRegister"));
    lblRegister->setStyleSheet(QStringLiteral("QLabel#lblRegister { color: purple; }"));

    grid->addWidget(label(QStringLiteral("รหัสการบริการ"), "lblPostID"), 0, 0);
    grid->addWidget(txtPostID, 0, 1, 1, 2);
    grid->addWidget(chkAutoCode, 0, 3, 1, 2);
    grid->addWidget(label(QStringLiteral("บริการไปรษณีย์"), "lblPostName"), 1, 0);
    grid->addWidget(txtPostName, 1, 1, 1, 4);
    grid->addWidget(label(QStringLiteral("น้ำหนัก/วงเงิน"), "lblTotalCome"), 2, 0);
    grid->addWidget(txtTotalCome, 2, 1, 1, 2);
    auto* unit = label(QStringLiteral("กรัม/บาท"), "lblUnit");
    unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(unit, 2, 3);
    grid->addWidget(label(QStringLiteral("ค่าบริการ (ปกติ)"), "lblFee"), 3, 0);
    grid->addWidget(txtFee, 3, 1);
    grid->addWidget(label(QStringLiteral("คิดเพิ่ม"), "lblFeeCharge"), 3, 2);
    grid->addWidget(txtFeeCharge, 3, 3);
    grid->addWidget(txtFeeRegister, 3, 4);
    grid->addWidget(label(QStringLiteral("ค่าบริการ (พิเศษ)"), "lblFeeAdd"), 4, 0);
    grid->addWidget(txtFeeAdd, 4, 1);
    grid->addWidget(label(QStringLiteral("คิดเพิ่ม"), "lblFeeAddCharge"), 4, 2);
    grid->addWidget(txtFeeAddCharge, 4, 3);
    grid->addWidget(txtFeeRegisterCharge, 4, 4);
    grid->addWidget(lblRegister, 5, 1, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(4, 1);

    tabData = new QTabWidget(fraData);
    tabData->setObjectName(QStringLiteral("tabData"));
    grid->addWidget(tabData, 6, 0, 1, 5);
    grid->setRowStretch(6, 1);
    auto* page1 = new QWidget;
    page1->setObjectName(QStringLiteral("tabPage1"));
    auto* page1Layout = new QVBoxLayout(page1);
    SGGridPost = new SGGrid(page1);
    SGGridPost->setObjectName(QStringLiteral("SGGridPost"));
    page1Layout->addWidget(SGGridPost);
    tabData->addTab(page1, QStringLiteral("    บริการงานไปรษณีย์    "));
    // Double-click and Enter share one path, so mouse and keyboard choose a service in the same
    // way.
    connect(SGGridPost, &SGGrid::DoubleClicked, this, [this](int, int) { ChooseService(); });
    connect(SGGridPost, &SGGrid::EnterPressed, this, [this](int, int) { ChooseService(); });

    auto* page2 = new QWidget;
    page2->setObjectName(QStringLiteral("tabPage2"));
    auto* page2Layout = new QGridLayout(page2);
    auto address = [page2](const char* name) {
        auto* box = new QPlainTextEdit(page2);
        box->setObjectName(QString::fromLatin1(name));
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Tab leaves the address box instead of putting a tab character into the address, which
        // keeps the keyboard order set below working.
        box->setTabChangesFocus(true);
        return box;
    };
    txtAddressTo = address("txtAddressTo");
    txtAddressFrom = address("txtAddressFrom");
    auto* toLabel = new QLabel(QStringLiteral("ชื่อ-สกุล ที่อยู่ผู้รับ"), page2);
    toLabel->setObjectName(QStringLiteral("lblAddressTo"));
    auto* fromLabel = new QLabel(QStringLiteral("ชื่อ-สกุล ที่อยู่ผู้ส่ง"), page2);
    fromLabel->setObjectName(QStringLiteral("lblAddressFrom"));
    page2Layout->addWidget(toLabel, 0, 0);
    page2Layout->addWidget(txtAddressTo, 1, 0);
    page2Layout->addWidget(fromLabel, 0, 1);
    page2Layout->addWidget(txtAddressFrom, 1, 1);
    tabData->addTab(page2, QStringLiteral("    ชื่อ - ที่อยู่ผู้รับ/ผู้ฝาก    "));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdAdd = new QPushButton(QStringLiteral("นำข้อมูลเข้าตาราง F8"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdExit = new QPushButton(QStringLiteral("&จบรายการ Esc"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton* b : {cmdAdd, cmdExit}) {
        // Enter on a button presses it.
        b->setAutoDefault(true);
        b->setMinimumSize(TwipsSize(2100, 495));
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(cmdAdd, &QPushButton::clicked, this, &frmPaymentPost::cmdAdd_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);

    // Neighbours are linked pair by pair, so nine widgets give eight links. The list takes part
    // through its View(), and the read-only boxes are left out because Tab does not stop on them.
    QWidget* order[] = {txtPostID,    chkAutoCode,    txtTotalCome, SGGridPost->View(),
                        txtAddressTo, txtAddressFrom, tabData,      cmdAdd,
                        cmdExit};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void frmPaymentPost::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

// Looks the counter up on each call instead of keeping a pointer, so a closed counter is not
// reached through a stale one. The result is null when the window is not loaded or does not offer
// PostalRows, and callers must check it.
PostalRows* frmPaymentPost::Rows() const {
    return dynamic_cast<PostalRows*>(FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
}

// Full reset, code and addresses included. The service keys stay in their members because
// cmdAdd_Click still needs them afterwards to look for a companion; the emptied service name is
// what stops CalFee from pricing with them.
void frmPaymentPost::SetupScreen() {
    txtPostID->clear();
    txtPostName->clear();
    txtAddressTo->clear();
    txtAddressFrom->clear();
    txtTotalCome->setText(QStringLiteral("0"));
    for (QLineEdit* box :
         {txtFee, txtFeeCharge, txtFeeRegister, txtFeeAdd, txtFeeAddCharge, txtFeeRegisterCharge})
        box->setText(kZero);
    lblRegister->clear();
}

// Partial reset after a weight with no matching band: the typed code and the addresses survive, so
// the clerk does not enter them again. The service name is emptied, so a service has to be chosen
// again before anything can be priced.
void frmPaymentPost::ClearScreen() {
    SetCaption(kClearedCaption);
    txtPostName->clear();
    txtTotalCome->setText(QStringLiteral("0"));
    for (QLineEdit* box :
         {txtFee, txtFeeCharge, txtFeeRegister, txtFeeAdd, txtFeeAddCharge, txtFeeRegisterCharge})
        box->setText(kZero);
    lblRegister->clear();
}

// Reads a box as an amount, with empty and unreadable text both giving 0, so callers need a single
// test for "nothing entered".
double frmPaymentPost::CheckNull(const QLineEdit* box) {
    const QString text = box->text().trimmed();
    if (text.isEmpty())
        return 0;
    // Text that is no number (only pasting can bring it) counts as nothing typed.
    const std::optional<Currency> value = Currency::Parse(text);
    return value ? value->ToDouble() : 0;
}

// Takes the key the next new row will carry. cmdAdd_Click counts on from it in memory for further
// items of the same dialog.
void frmPaymentPost::SetupNewPostPK() {
    m_itemPostPK =
        int(MainConnection->NextKey(QStringLiteral("tbl_SV_PaymentPost"), QStringLiteral("PostPK")));
}

// Counts saved items that carry the typed code. Only the table is searched, not the rows waiting
// in the counter's grid.
int frmPaymentPost::CheckNewCode() {
    SharedSQL2 = QStringLiteral("SELECT COUNT(*) FROM tbl_SV_PaymentPost WHERE PostID = ?");
    return MainConnection->Scalar(SharedSQL2, {txtPostID->text().trimmed()}).toInt();
}

// Rebuilds the columns from nothing, which must happen before rows are set. Cells are addressed
// from 1 in the order of the AddColumn calls, and ChooseService relies on that order for the two
// keys.
void frmPaymentPost::SetupSGGRidPost() {
    SGGrid* g = SGGridPost;
    g->RemoveAllColumns();
    g->SetReadOnly(true);
    g->SetRowSelection(true);
    g->SetHeadingHeight(420);
    g->SetRowHeight(360);
    SGStyle normal;
    normal.fontFamily = QStringLiteral("Tahoma");
    normal.pointSize = 9;
    normal.bold = true; // the one shown column, the service name, is bold
    g->SetStyle(SGStylePart::Normal, normal);
    SGStyle heading;
    heading.fontFamily = QStringLiteral("Tahoma");
    heading.pointSize = 9;
    heading.bold = false;
    g->SetStyle(SGStylePart::Heading, heading);
    SGStyle group;
    group.fontFamily = QStringLiteral("Tahoma");
    group.pointSize = 10;
    group.bold = true;
    g->SetStyle(SGStylePart::GroupHeader, group);
    SGStyle footer;
    footer.pointSize = 10;
    footer.foreColor = Qt::blue;
    footer.backColor = QColor(255, 255, 224);
    g->SetStyle(SGStylePart::GroupFooter, footer);
    SGStyle tip;
    tip.pointSize = 10;
    g->SetStyle(SGStylePart::Tip, tip);
    SGStyle selection;
    selection.foreColor = Qt::white;
    selection.backColor = QColor(0, 128, 127);
    g->SetStyle(SGStylePart::Selection, selection);
    g->SetStyle(SGStylePart::InactiveSelection, selection);
    g->SetColumnWidth(0, 0);
    g->AddColumn(QStringLiteral("PostGroupPK"), QStringLiteral("PostGroupPK"));
    g->AddColumn(QStringLiteral("PostSpecialPK"), QStringLiteral("บริการ"));
    g->AddColumn(QStringLiteral("PostGroupName"), QStringLiteral("กลุ่มบริการ"));
    // The one shown column takes the list's width, so long service names read whole.
    g->AddColumn(QStringLiteral("PostSpecialName"), QStringLiteral("บริการไปรษณีย์"), 10200);
    // Hidden columns still hold their values: 1 and 2 are the keys ChooseService reads, and 3 is
    // the group name the list is grouped by.
    for (int col : {1, 2, 3})
        g->SetColumnHidden(col, true);
}

void frmPaymentPost::RecordToSGGRidPost(bool /*search*/) {
    QVector<QVector<QVariant>> rows;
    // The service list's own box: the information icon.
    Guarded(
        [&rows] {
            for (const RateCore::ServicePair& p : RateCore::ServicePairs(*MainConnection))
                rows.append({p.postGroupPK, p.postSpecialPK, p.postGroupName, p.postSpecialName});
        },
        MsgIcon::Information);
    // Rows come first, then the grouping over them, then the collapse of the groups it made. If
    // the query failed, the list is simply empty.
    SGGridPost->SetRows(rows);
    // One heading line per postal group; the clerk opens a group to see its services.
    SGGridPost->SetGroupBy({3});
    SGGridPost->CollapseAll();
}

// Fills the dialog from the counter's row at EditRowIndex. The column numbers here must match the
// order in which cmdAdd_Click writes them: 1 group, 3 weight, 7 and 8 addresses, 9 special
// service, 10 key, 11 code.
void frmPaymentPost::LoadEditRow(PostalRows* rows) {
    chkAutoCode->setEnabled(false);
    // A row with fewer columns than expected is not read at all, since the indexes below would run
    // past its end.
    const QStringList row = rows->Row(EditRowIndex);
    if (row.size() < PostalRows::ColumnCount)
        return;
    m_itemGroupFK = row[1].trimmed().toInt();
    m_itemSpecialFK = row[9].trimmed().toInt();
    m_itemPostPK = row[10].trimmed().toInt();
    const QString code = row[11];
    txtPostID->setText(code);
    // A row with an automatic code gets its tick back and may be switched to a typed code. For
    // other rows the check box stays disabled, so a code typed earlier is not replaced by the
    // marker.
    if (code == AutoCodeMarker()) {
        txtPostID->setReadOnly(true);
        chkAutoCode->setEnabled(true);
        chkAutoCode->setChecked(true);
    }
    // Remembers the row's own code, so CheckEntries does not refuse it as a duplicate of itself
    // when the item is already saved.
    m_postIdTag = code;
    // The row holds the weight as formatted currency text, while the box takes digits only, so it
    // is rounded to a whole number: 20.00 becomes 20.
    txtTotalCome->setText(QString::number(std::llround(Currency::ParseOrZero(row[3]).ToDouble())));
    txtAddressTo->setPlainText(row[7]);
    txtAddressFrom->setPlainText(row[8]);
    // If the service pair no longer exists, the name stays blank and the CalFee call below puts
    // the weight back to 0 instead of pricing.
    if (const auto pair = RateCore::FindServicePair(*MainConnection, m_itemGroupFK, m_itemSpecialFK)) {
        SetCaption(pair->postSpecialName);
        txtPostName->setText(pair->postSpecialName);
        m_specialHasFee = pair->postSpecial;
    }
    // Priced again at the rates now in force.
    CalFee();
}

// Prices the chosen service for the number in the weight box. Success is reported through m_priced
// alone, so a caller that needs a price must test it after the call.
void frmPaymentPost::CalFee() {
    // Lowered first so that every early return below, a failed query included, leaves the item
    // marked as not priced.
    m_priced = false;
    // A blank name means no service is chosen or the last one was cleared. The weight is reset
    // without a message.
    if (txtPostName->text().trimmed().isEmpty()) {
        txtTotalCome->setText(QStringLiteral("0"));
        SelectAllText(txtTotalCome);
        return;
    }
    const double typed = CheckNull(txtTotalCome);
    if (txtTotalCome->text().trimmed().isEmpty() || typed == 0) {
        MessageBox::Show(kNoWeight, kStatusTitle, MsgIcon::Information);
        txtFee->setText(kZero);
        txtFeeCharge->setText(kZero);
        SelectAllText(txtTotalCome);
        return;
    }
    // The band look-up takes a whole number. Text that has a nonzero value but does not start with
    // a digit gives 0 here, and is written back in plain form without being priced.
    const qint64 number = LeadingNumber(txtTotalCome->text());
    if (number == 0) {
        txtTotalCome->setText(QString::number(typed, 'g', 15));
        return;
    }
    RateCore::PostalPrice price;
    if (!Guarded([&] {
            price = RateCore::PricePostalLine(*MainConnection, m_itemGroupFK, m_itemSpecialFK,
                                              m_specialHasFee, number);
        }))
        return;
    // The query worked but no band covers the number, for instance a weight above the highest
    // limit. The clerk is warned and the screen is partly cleared.
    if (!price.priced) {
        MessageBox::Show(kNoBand, kErrorTitle, MsgIcon::Warning);
        ClearScreen();
        return;
    }
    ShowPrice(price);
    // The price and the number it was computed for are kept together, and cmdAdd_Click writes the
    // row from these, not from the text of the boxes.
    m_price = price;
    m_pricedNumber = number;
    m_priced = true;
    SelectAllText(txtPostID);
}

void frmPaymentPost::ShowPrice(const RateCore::PostalPrice& price) {
    txtFee->setText(price.bandOwn.Format());
    txtFeeCharge->setText(price.bandCharge.Format());
    // This flag travels with the item and becomes the last column of the row.
    m_itemCheckWeight = price.checkWeight;
    // A service without add-ons shows zeros in all four add-on boxes, plus a registration line
    // with two zero amounts, and whatever the price holds for add-ons is not shown.
    if (!m_specialHasFee) {
        for (QLineEdit* box : {txtFeeAdd, txtFeeAddCharge, txtFeeRegister, txtFeeRegisterCharge})
            box->setText(kZero);
        lblRegister->setText(RegistrationLine(QStringLiteral(" "), Currency(), Currency()));
        return;
    }
    txtFeeAdd->setText(price.addOwn.Format());
    txtFeeAddCharge->setText(price.addCharge.Format());
    // The registration boxes always show what the price holds, so no registration of an
    // earlier service is shown or charged: 0.00 and no line when none was found.
    if (price.registered)
        m_itemRegisterFK = price.registerFK;
    txtFeeRegister->setText(price.registerOwn.Format());
    txtFeeRegisterCharge->setText(price.registerCharge.Format());
    if (price.registered && price.registrationFound)
        lblRegister->setText(RegistrationLine(QString(), price.registerOwn, price.registerCharge));
    else
        lblRegister->clear();
}

// Takes the service from the current list line, but re-reads the pair from the database by its two
// keys, so the name and add-on flags are current and not those from when the list was filled.
void frmPaymentPost::ChooseService() {
    const int row = SGGridPost->CurrentRow();
    if (row < 1)
        return; // a group heading line
    const QString groupText = SGGridPost->CellText(1, row).trimmed();
    const int group = groupText.toInt();
    if (groupText.isEmpty() || group == 0)
        return;
    const int special = SGGridPost->CellText(2, row).trimmed().toInt();
    std::optional<RateCore::ServicePair> pair;
    if (!Guarded([&] { pair = RateCore::FindServicePair(*MainConnection, group, special); }))
        return;
    // Removed since the list was filled: nothing is chosen and the dialog stays as it was.
    if (!pair)
        return;
    m_itemGroupFK = pair->postGroupPK;
    m_itemSpecialFK = pair->postSpecialPK;
    m_specialHasFee = pair->postSpecial;
    // A price shown until now belongs to the earlier service and must not be added under the new
    // one.
    m_priced = false;
    // Add-on amounts of the previous service are wiped unless the new one has both add-ons and
    // registration. In that case they stand until the next pricing overwrites them.
    if (!(pair->postSpecial && pair->registered)) {
        for (QLineEdit* box : {txtFeeAdd, txtFeeAddCharge, txtFeeRegister, txtFeeRegisterCharge})
            box->setText(kZero);
        lblRegister->clear();
    }
    SetCaption(pair->postSpecialName);
    txtPostName->setText(pair->postSpecialName);
    txtTotalCome->setFocus(Qt::OtherFocusReason);
    SelectAllText(txtTotalCome);
    // With a weight already typed, a change of service is priced at once. At 0 the pricing is
    // skipped, so the clerk is not told about a missing weight before having a chance to type it.
    if (CheckNull(txtTotalCome) > 0)
        CalFee();
}

void frmPaymentPost::GoToList() {
    // The list's page has to be in front first, because a widget on a hidden page cannot take the
    // focus.
    tabData->setCurrentIndex(0);
    SGGridPost->setFocus(Qt::OtherFocusReason);
}

// Ticking locks the code box and shows the marker; unticking empties and unlocks it and moves the
// focus there. Any code typed before the tick is lost.
void frmPaymentPost::AutoCodeChanged(bool ticked) {
    if (ticked) {
        txtPostID->setReadOnly(true);
        txtPostID->setText(AutoCodeMarker());
        // Ticked by a click or Space on the check box: the focus moves on to the weight box.
        if (chkAutoCode->hasFocus())
            FocusNextField(chkAutoCode);
        SelectAllText(txtPostID);
    } else {
        txtPostID->setReadOnly(false);
        txtPostID->clear();
        txtPostID->setFocus(Qt::OtherFocusReason);
        SelectAllText(txtPostID);
    }
}

// Unticking goes through AutoCodeChanged, which also unlocks and empties the code box. If the box
// was not ticked, no signal fires and the code box is left alone.
void frmPaymentPost::ResetAutoCode() {
    chkAutoCode->setEnabled(true);
    chkAutoCode->setChecked(false);
}

bool frmPaymentPost::PreviewKey(QKeyEvent* e) {
    if (e->key() == Qt::Key_F8) {
        cmdAdd_Click();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

// Focus events are only acted on and then passed along, while key presses may be swallowed by
// returning true.
bool frmPaymentPost::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (watched == txtPostID && type == QEvent::FocusIn)
        SwitchKeyboardLayout(QStringLiteral("00000409"));
    // Leaving the weight box empty puts 0 back, so it does not stay blank once the clerk moves on.
    if (watched == txtTotalCome && type == QEvent::FocusOut && txtTotalCome->text().trimmed().isEmpty())
        txtTotalCome->setText(QStringLiteral("0"));
    if (type != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    if (watched == txtPostID)
        return CodeBoxKey(key);
    // Enter here prices the item and keeps the focus for a correction. It is swallowed because
    // QDialog would otherwise answer Enter by pressing an auto-default button.
    if (watched == txtTotalCome && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        CalFee();
        SelectAllText(txtTotalCome);
        return true;
    }
    if (watched == txtTotalCome || watched == txtFee || watched == txtFeeCharge || watched == chkAutoCode)
        return MoveKey(static_cast<QWidget*>(watched), key);
    return false;
}

bool frmPaymentPost::CodeBoxKey(QKeyEvent* e) {
    // Enter is tested before MoveKey, which would send it to the next field; from the code box it
    // jumps straight to the service list.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        GoToList();
        return true;
    }
    if (MoveKey(txtPostID, e))
        return true;
    const quint32 scan = e->nativeScanCode();
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    // A key typed under another layout (Thai) counts as the character of the same key on the US
    // layout, so codes can be typed whatever layout is active.
    return ApplyKeyFilter(txtPostID, e, [scan, shift](short& code) {
        // Codes above 127 are not ASCII. For example, ฟ (3615) typed on the A key of the Thai
        // layout becomes "a". When the key has no US character, the code goes on to CodeKeyOnly
        // unchanged.
        if (code > 127) {
            const QChar us = UsLayoutChar(scan, shift);
            if (!us.isNull())
                code = short(us.unicode());
        }
        return CodeKeyOnly(code);
    });
}

// Moves the focus for plain arrow and Enter keys and returns true when it has done so. The keypad
// flag is ignored, so keypad arrows and Enter count, while combinations with Shift, Ctrl or Alt
// are left to the control.
bool frmPaymentPost::MoveKey(QWidget* box, QKeyEvent* e) {
    if (e->modifiers() & ~Qt::KeypadModifier)
        return false;
    const bool check = box == chkAutoCode;
    switch (e->key()) {
    case Qt::Key_Down:
        FocusNextField(box);
        return true;
    case Qt::Key_Up:
        FocusPreviousField(box);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the weight box means "price this" and is handled in eventFilter, so it must not
        // move the focus.
        if (box == txtTotalCome)
            return false;
        FocusNextField(box);
        return true;
    case Qt::Key_Right:
        // Left and Right move between fields only from the check box; in a text box they are
        // needed for the cursor.
        if (!check)
            return false;
        FocusNextField(box);
        return true;
    case Qt::Key_Left:
        if (!check)
            return false;
        FocusPreviousField(box);
        return true;
    default:
        return false;
    }
}

// Checks the code, then service and weight, and last the duplicate, which costs a query. The first
// failure shows its message, sets the focus and returns false.
bool frmPaymentPost::CheckEntries() {
    const QString code = txtPostID->text().trimmed();
    if (code.isEmpty()) {
        MessageBox::Warning(kNoCode);
        txtPostID->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (m_itemGroupFK < 1 || txtTotalCome->text().trimmed().isEmpty() || CheckNull(txtTotalCome) == 0) {
        // One branch serves both faults: a missing service takes precedence in the message, and in
        // either case the weight goes back to 0.
        MessageBox::Show(m_itemGroupFK < 1 ? kNoService : kNoWeight, kStatusTitle, MsgIcon::Information);
        txtTotalCome->setText(QStringLiteral("0"));
        txtTotalCome->setFocus(Qt::OtherFocusReason);
        SelectAllText(txtTotalCome);
        return false;
    }
    // A code already given to a saved item is refused; the code the edited row came with is
    // its own, and the automatic marker is never a saved code.
    if (code != m_postIdTag.trimmed() && code != AutoCodeMarker() && CheckNewCode() > 0) {
        MessageBox::Warning(QStringLiteral("มีรหัสบริการ: ") + code +
                            QStringLiteral(" เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย."));
        txtPostID->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void frmPaymentPost::cmdAdd_Click() {
    Guarded([this] {
        if (!CheckEntries())
            return;
        // Prices again even if a price is already shown, because the weight may have been changed
        // since without Enter being pressed.
        CalFee();
        const QString fee = txtFee->text().trimmed();
        // A zero fee gets a second attempt. After a weight without a band this does not repeat the
        // warning, because ClearScreen has emptied the name and CalFee stops there.
        if (fee.isEmpty() || fee == kZero)
            CalFee();
        PostalRows* rows = Rows();
        // Without a price or an open counter nothing is written, and the entries still on the
        // screen are kept.
        if (!m_priced || !rows) {
            txtPostID->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Every query runs before the counter's rows are touched: a failure writes nothing.
        QStringList columns;
        // A new item is numbered after the highest saved one of this payment: 7 gives 8, and null,
        // when none is saved, gives 1. An edited item takes its first column from PickedPK
        // instead.
        if (m_itemAddNewMode) {
            SharedSQL2 = QStringLiteral("SELECT MAX(ItemNo) FROM tbl_SV_PaymentPost WHERE PaymentPK = ?");
            const QVariant last = MainConnection->Scalar(SharedSQL2, {m_itemPaymentPK});
            columns << QString::number(last.isNull() ? 1 : last.toLongLong() + 1);
        } else {
            columns << QString::number(PickedPK);
        }
        // The order is a contract with the counter's grid and with LoadEditRow. After the item
        // number come group, name, weight, postal fee, extra charge, total, both addresses,
        // special service, item key, code and the weight flag, 13 columns in all.
        columns << QString::number(m_itemGroupFK) << txtPostName->text()
                << Currency::FromInt(m_pricedNumber).Format() << m_price.postalFee.Format()
                << m_price.extraCharge.Format() << m_price.total.Format() << txtAddressTo->toPlainText()
                << txtAddressFrom->toPlainText() << QString::number(m_itemSpecialFK)
                << QString::number(m_itemPostPK) << txtPostID->text().trimmed()
                << (m_itemCheckWeight ? QStringLiteral("true") : QStringLiteral("false"));
        if (m_itemAddNewMode)
            rows->AppendRow(columns);
        else
            rows->RewriteRow(EditRowIndex, columns);
        // Copied before SetupScreen empties the address boxes, so that CompanionPreset can fill
        // them in again.
        m_addressFromTag = txtAddressFrom->toPlainText();
        m_addressToTag = txtAddressTo->toPlainText();
        // The row just added keeps its key, so a following new item must start from the next one.
        if (m_itemAddNewMode)
            ++m_itemPostPK;
        // This is the counter's CalFee, which refreshes the running total, not the pricing method
        // of this dialog.
        rows->CalFee();

        // Ready for the next item.
        SetupScreen();
        SetCaption(kCaption);
        ResetAutoCode();
        m_priced = false;
        // Works on the group of the item just written, which SetupScreen has left in place.
        if (RateCore::FollowsWithCompanion(m_itemGroupFK))
            CompanionPreset();
        txtPostID->setFocus(Qt::OtherFocusReason);
    });
}

// Prepares a second item that goes with the one just written. It is only preset and priced: the
// clerk still has to give a code and press the add button, since CheckEntries refuses an empty
// code.
void frmPaymentPost::CompanionPreset() {
    // The companion is a row of its own, so after an edit the dialog must switch to adding, or the
    // next press would overwrite the edited row.
    m_itemAddNewMode = true;
    SetupNewPostPK();
    ResetAutoCode();
    const std::optional<RateCore::ServiceKeys> companion =
        RateCore::CompanionFor(m_itemGroupFK, m_itemSpecialFK);
    // The group may have companions while this particular service has none. The dialog then stays
    // blank and ready for a new item.
    if (!companion)
        return;
    m_itemGroupFK = companion->postGroupPK;
    m_itemSpecialFK = companion->postSpecialPK;
    txtTotalCome->setText(QString::number(RateCore::CompanionWeight));
    txtAddressTo->setPlainText(m_addressToTag);
    txtAddressFrom->setPlainText(m_addressFromTag);
    if (const auto pair = RateCore::FindServicePair(*MainConnection, m_itemGroupFK, m_itemSpecialFK)) {
        // The companion is shown under its group name, not the special service's name used
        // elsewhere, and that name also goes into the row.
        txtPostName->setText(pair->postGroupName);
        SetCaption(pair->postGroupName);
        // The companion carries no add-on of its own.
        m_specialHasFee = false;
    }
    // If the pair was not found, the name is still blank from SetupScreen, so this call only sets
    // the preset weight back to 0.
    CalFee();
}
