/*
 * Runs the cash tender as a modal dialog whose working state is the text of its five amount boxes.
 * The constructor copies the total from the counter window, and from then on a change of the cash
 * text runs CalPayment, which parses the boxes and writes the change and the amount outstanding
 * back. PreviewKey takes the function keys and Escape for the whole window, while eventFilter
 * handles the moves between boxes and the dragging by the header. Pay judges the boxes, opens the
 * drawer and sets the process-wide results before it ends the dialog, because the counter reads
 * them once the modal call returns.
 */
#include "counter/frmCheckBillPayment.h"

#include "counter/TenderCalc.h"
#include "platform/system/CashDrawer.h"
#include "platform/ui/Currency.h"
#include "platform/ui/FocusChain.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

const QString kOutstanding = QStringLiteral("ไม่สามารถบันทึกรายการได้ เนื่องจากยังมียอดค้างชำระอยู่.");
const QString kNegativeTotal = QStringLiteral("ไม่สามารถบันทึกรายการได้ เนื่องจากยอดรวมเป็นเงินติดลบ.");

QFont Tahoma(qreal points, bool bold) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The amount a box shows, read with its thousands separators; 0 for anything else.
Currency BoxAmount(const QLineEdit* box) {
    return Currency::ParseOrZero(box->text());
}

} // namespace

frmCheckBillPayment::frmCheckBillPayment(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCheckBillPayment"));
    // No title bar, no close box, no task-bar entry; the header strip moves the window.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("ชำระเงิน"));
    setModal(true);
    BuildControls();
    new KeyPreview(this, [this](QKeyEvent* e, QWidget*) { return PreviewKey(e); });

    // A tender that was not paid here must never count as paid, whatever an earlier tender left.
    PaymentAccepted = false;

    // Load: centred, the counter's total, the cash pre-filled in whole baht.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    SetupScreen();
    // Keeps its default value when the counter window or its total box is not found, so the dialog
    // still opens. The box is looked up by object name, which ties this form to the name set in
    // frmPaymentMain.
    Currency total;
    if (QWidget* counter = FormRegistry::Loaded(QStringLiteral("frmPaymentMain")))
        if (auto* box = counter->findChild<QLineEdit*>(QStringLiteral("txtTotalAmount")))
            total = Currency::ParseOrZero(box->text());
    // The total goes in before CalPayment reads it. The explicit call also covers a pre-fill of 0:
    // the cash box already holds 0 by then, so setting it again sends no change. A total of
    // 1,234.25 pre-fills 1234, and that change runs CalPayment again and shows 0.25 outstanding.
    txtGrandTotal->setText(total.Format());
    txtTotalRemain->setText(QStringLiteral("0"));
    CalPayment();
    txtTotalCash->setText(QString::number(PrefillCash(total)));
}

frmCheckBillPayment::~frmCheckBillPayment() = default;

void frmCheckBillPayment::BuildControls() {
    resize(TwipsSize(8175, 4005));
    setFixedSize(size());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    imgHeader = new QLabel(this);
    imgHeader->setObjectName(QStringLiteral("imgHeader"));
    imgHeader->setGeometry(0, 0, width(), Twips(495));
    imgHeader->setStyleSheet(QStringLiteral("QLabel#imgHeader { background: qlineargradient(x1:0, y1:0, "
                                            "x2:1, y2:0, stop:0 #0b2f6b, stop:1 #3a78c2); }"));
    lblHeader = new QLabel(QStringLiteral("การชำระเงิน"), imgHeader);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setFont(Tahoma(15.75, true));
    lblHeader->setStyleSheet(QStringLiteral("QLabel#lblHeader { color: white; background: transparent; }"));
    lblHeader->setGeometry(Twips(120), 0, width() - Twips(240), imgHeader->height());
    lblHeader->setCursor(Qt::SizeAllCursor);
    for (QWidget* handle : {static_cast<QWidget*>(imgHeader), static_cast<QWidget*>(lblHeader)})
        handle->installEventFilter(this);

    // One row of the table below. box points at the member that receives the new control, which
    // lets a single loop create all five; top and height are in twips, points is the font size,
    // fore and back are style sheet colours.
    struct BoxLook {
        QLineEdit** box;
        const char16_t* name;
        const char16_t* caption;
        int top, height;
        qreal points;
        const char16_t* fore;
        const char16_t* back;
    };
    const BoxLook looks[] = {
        {&txtGrandTotal, u"txtGrandTotal", u"รวมเป็นเงิน", 570, 750, 24, u"#8b0000", u"#e0e0e0"},
        {&txtTotalCash, u"txtTotalCash", u"รับเงินสด", 1380, 750, 24, u"#0000ff", u"#ffffff"},
        {&txtDiscount, u"txtDiscount", u"ส่วนลดพิเศษ", 2205, 495, 15.75, u"#008000", u"#f0f0f0"},
        {&txtTotalRemain, u"txtTotalRemain", u"คงค้างชำระ", 2775, 495, 15.75, u"#404040", u"#e0e0e0"},
        {&txtMoneyBack, u"txtMoneyBack", u"จำนวนเงินทอน", 3345, 495, 15.75, u"#8b0000", u"#e0e0e0"},
    };
    for (const BoxLook& s : looks) {
        const QString name = QString::fromUtf16(s.name);
        auto* label = new QLabel(QString::fromUtf16(s.caption), this);
        label->setObjectName(QStringLiteral("lbl") + name.mid(3));
        label->setFont(Tahoma(10, true));
        label->setStyleSheet(QStringLiteral("color: #00008b; background: white;"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(Twips(60), Twips(s.top), Twips(2040), Twips(s.height));

        auto* box = new QLineEdit(this);
        *s.box = box;
        box->setObjectName(name);
        box->setFont(Tahoma(s.points, true));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setGeometry(Twips(2160), Twips(s.top), Twips(2880), Twips(s.height));
        box->setStyleSheet(QStringLiteral("QLineEdit#%1 { color: %2; background: %3; }")
                               .arg(name, QString::fromUtf16(s.fore), QString::fromUtf16(s.back)));
        box->installEventFilter(this);
        // Taking the focus selects the whole text, whatever brought the focus.
        if (box == txtTotalCash)
            SelectTextOnEntry(box);

        auto* unit = new QLabel(QStringLiteral("บาท"), this);
        unit->setObjectName(QStringLiteral("lblUnit") + name.mid(3));
        unit->setFont(Tahoma(10, true));
        unit->setStyleSheet(QStringLiteral("color: #00008b; background: white;"));
        unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        unit->setGeometry(Twips(5100), Twips(s.top), Twips(900), Twips(s.height));
    }
    // The locked boxes show results only: out of the tab order, focused only by a click.
    for (QLineEdit* box : {txtGrandTotal, txtTotalRemain, txtMoneyBack}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::ClickFocus);
    }
    // No discount ever enters the tender.
    txtDiscount->setEnabled(false);
    txtTotalCash->setMaxLength(9);
    // The pattern also accepts an empty text, so the clerk can delete everything; RewriteCash then
    // puts a 0 back. Thousands separators are refused, which keeps the cash a plain number of at
    // most nine digits.
    txtTotalCash->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtTotalCash));
    InstallKeyFilter(txtTotalCash, [](short& code) { return DigitKeyOnly(code); });
    // textEdited comes from the user's edits and not from setText, so the text RewriteCash sets
    // does not call it again. CalPayment needs textChanged instead, which setText sends too, or
    // the pre-filled and rewritten amounts would not be counted.
    connect(txtTotalCash, &QLineEdit::textEdited, this, &frmCheckBillPayment::RewriteCash);
    connect(txtTotalCash, &QLineEdit::textChanged, this, &frmCheckBillPayment::CalPayment);

    auto button = [this](QPushButton*& b, const char16_t* name, const char16_t* caption, int top) {
        b = new QPushButton(QString::fromUtf16(caption), this);
        b->setObjectName(QString::fromUtf16(name));
        b->setFont(Tahoma(8.25, false));
        b->setGeometry(Twips(6255), Twips(top), Twips(1755), Twips(555));
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoDefault(true);
    };
    button(cmdSave, u"cmdSave", u"&ชำระเงิน - พิมพ์บิล F8", 630);
    button(cmdExit, u"cmdExit", u"&ยกเลิก", 1230);
    button(cmdSaveOnly, u"cmdSaveOnly", u"&ชำระเงิน-ไม่พิมพ์บิล F9", 3270);
    connect(cmdSave, &QPushButton::clicked, this, &frmCheckBillPayment::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmCheckBillPayment::cmdExit_Click);
    connect(cmdSaveOnly, &QPushButton::clicked, this, &frmCheckBillPayment::cmdSaveOnly_Click);

    setTabOrder(txtTotalCash, cmdSave);
    setTabOrder(cmdSave, cmdExit);
    setTabOrder(cmdExit, cmdSaveOnly);
}

void frmCheckBillPayment::SetupScreen() {
    for (QLineEdit* box : {txtGrandTotal, txtTotalCash, txtDiscount, txtTotalRemain, txtMoneyBack})
        box->clear();
}

void frmCheckBillPayment::CalPayment() {
    // Blank boxes become 0 before they are read. Putting 0 in the cash box sends textChanged and
    // so enters this method again; the inner run finds that box filled and the recursion ends
    // there.
    for (QLineEdit* box : {txtTotalCash, txtGrandTotal, txtDiscount})
        if (box->text().isEmpty())
            box->setText(QStringLiteral("0"));
    // The leading colons pick the function of TenderCalc, since the member of the same name hides
    // it. A total of 1,234.50 with 1235 in cash and no discount gives 0.50 change and nothing
    // outstanding.
    const TenderAmounts a =
        ::CalPayment(BoxAmount(txtGrandTotal), BoxAmount(txtTotalCash), BoxAmount(txtDiscount));
    txtMoneyBack->setText(a.change.Format());
    txtTotalRemain->setText(a.outstanding.Format());
}

void frmCheckBillPayment::RewriteCash() {
    // The plain number the box holds: leading zeros go and an empty box shows 0.
    QString text = txtTotalCash->text();
    // Read before setText, which moves the caret to the end.
    const int cursor = txtTotalCash->cursorPosition();
    int zeros = 0;
    // Stops before the last character, so 000 keeps one 0, and an empty text skips the loop. With
    // 0050 and the caret at 4, two zeros go and the caret ends at 2 behind 50.
    while (zeros < text.size() - 1 && text[zeros] == QLatin1Char('0'))
        ++zeros;
    text.remove(0, zeros);
    const bool emptied = text.isEmpty();
    if (emptied)
        text = QStringLiteral("0");
    if (text == txtTotalCash->text())
        return;
    txtTotalCash->setText(text);
    // The caret stays after what was typed (a paste into the middle goes on in its place); an
    // emptied box has it after its 0, so the next digit replaces the 0.
    txtTotalCash->setCursorPosition(emptied ? 1 : std::max(0, cursor - zeros));
}

void frmCheckBillPayment::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    txtTotalCash->setFocus(Qt::OtherFocusReason);
    // The pre-filled amount is selected whole, so the first digit typed replaces it.
    SelectAllText(txtTotalCash);
}

bool frmCheckBillPayment::PreviewKey(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1:
        // While a payment runs F1 is swallowed without its message box, which would otherwise open
        // in the middle of it.
        if (!m_paying)
            MessageBox::Show(QStringLiteral("No help now."), AppTitle(), MsgIcon::None, MsgButtons::Ok);
        return true;
    case Qt::Key_F8:
        cmdSave_Click();
        return true;
    case Qt::Key_F9:
        cmdSaveOnly_Click();
        return true;
    case Qt::Key_Escape:
        cmdExit_Click();
        return true;
    default:
        return false;
    }
}

bool frmCheckBillPayment::eventFilter(QObject* watched, QEvent* e) {
    if (watched == imgHeader || watched == lblHeader)
        return HeaderMouse(e);
    if (e->type() == QEvent::KeyPress)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            return BoxKey(box, static_cast<QKeyEvent*>(e));
    return QDialog::eventFilter(watched, e);
}

bool frmCheckBillPayment::BoxKey(QLineEdit* box, QKeyEvent* e) {
    // Ctrl, Alt and the like leave the key to the box, so shortcuts such as copying still work.
    // The keypad flag has to be let through because the keypad's Enter carries it.
    if (e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    const bool locked = box != txtTotalCash;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        FocusNextField(box);
        return true;
    case Qt::Key_Up:
        FocusPreviousField(box);
        return true;
    case Qt::Key_Right:
        if (!locked)
            return false;
        FocusNextField(box);
        return true;
    case Qt::Key_Left:
        if (!locked)
            return false;
        FocusPreviousField(box);
        return true;
    default:
        return false;
    }
}

bool frmCheckBillPayment::HeaderMouse(QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton)
            return false;
        // The window system moves the window as by a title bar; where it cannot, the window
        // follows the mouse itself.
        if (windowHandle() && windowHandle()->startSystemMove())
            return true;
        // Reached when the system move did not start. The offset is the grab point less the
        // window's corner: a press at (500, 300) with the window at (400, 250) gives (100, 50),
        // and a mouse at (520, 310) then puts the window at (420, 260).
        m_dragging = true;
        m_dragOffset = m->globalPosition().toPoint() - pos();
        return true;
    }
    case QEvent::MouseMove:
        if (!m_dragging)
            return false;
        move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - m_dragOffset);
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_dragging)
            return false;
        m_dragging = false;
        return true;
    default:
        return false;
    }
}

void frmCheckBillPayment::cmdSave_Click() {
    Pay(true);
}

void frmCheckBillPayment::cmdSaveOnly_Click() {
    Pay(false);
}

void frmCheckBillPayment::Pay(bool printReceipt) {
    if (m_paying)
        return;
    // Judged on the amounts as the boxes show them. With a total of 1,234.25 and 1234 in cash,
    // 0.25 is owed and the payment is refused; 1235 is accepted with 0.75 change.
    const TenderVerdict verdict = TenderCanBeAccepted(BoxAmount(txtGrandTotal), BoxAmount(txtTotalRemain));
    if (verdict != TenderVerdict::Accepted) {
        MessageBox::Show(verdict == TenderVerdict::NegativeTotal ? kNegativeTotal : kOutstanding,
                         QStringLiteral("รายงานความผิดพลาด"), MsgIcon::Information);
        txtTotalCash->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Set before the drawer call and the event loop below, and not cleared again: from here the
    // method runs on to done, so one dialog pays at most once.
    m_paying = true;
    // The drawer's answers are not consulted: a drawer that fails or is not there never stops
    // the sale, and without a device nothing is sent.
    CashDrawer::OpenUSBcr();
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i)
        CashDrawer::DrawerOpen();
    // The results have to be complete before done ends the modal call, since frmPaymentMain tests
    // PaymentAccepted and then reads the print choice and the discount straight after it.
    PrintReceiptAfterSave = printReceipt;
    PaymentAccepted = true;
    CashTendered = BoxAmount(txtTotalCash);
    DiscountTendered = BoxAmount(txtDiscount);
    AmountOutstanding = BoxAmount(txtTotalRemain);
    done(QDialog::Accepted);
}

void frmCheckBillPayment::cmdExit_Click() {
    if (m_paying)
        return;
    PaymentAccepted = false;
    // done is called directly because reject leads back to this method and would recurse without
    // end.
    done(QDialog::Rejected);
}

// QDialog calls this for a window close too. While m_paying is set the cancel does nothing, so the
// dialog stays open until the payment is through.
void frmCheckBillPayment::reject() {
    cmdExit_Click();
}
