/*
 * Drives the counter window: a header with receipt number, customer and date above four grids of
 * lines. Tool bar, buttons and F8 enter through Execute, which ends the open edits and then runs
 * the command. The controls are the state, and Draft gathers them into the one PaymentDraft that
 * the total, the checks and the save work on. Pay checks that draft, opens the tender and calls
 * SaveData when the tender reports PaymentAccepted. Keys and last good values sit in Tag
 * properties beside the visible text, so what counts as the chosen customer is the Tag and not the
 * code shown.
 */
#include "counter/frmPaymentMain.h"

#include "counter/BankLines.h"
#include "counter/PaymentStore.h"
#include "counter/PostLines.h"
#include "counter/ProductLines.h"
#include "counter/PublicLines.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FitText.h"
#include "platform/ui/FocusChain.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/Guarded.h"
#include "shell/common/frmStatus.h"
#include "shell/common/modPublicVar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The hidden second value of a text box (the receipt number as saved, the customer's key, the
// name of the customer last found).
QString Tag(const QWidget* w) {
    return w->property("Tag").toString();
}
void SetTag(QWidget* w, const QString& value) {
    w->setProperty("Tag", value);
}

QFont Tahoma(qreal points, bool bold = false) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    if (bold)
        f.setBold(true);
    return f;
}

} // namespace

frmPaymentMain::frmPaymentMain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPaymentMain"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    setFont(Tahoma(9));
    resize(TwipsSize(11880, 7935));
    move(0, 0);

    // Copied once, because AddNewMode is process-wide and AddData and PickCustomer change it
    // later; the rest of this class goes by the copy.
    m_newTransaction = AddNewMode;
    // Every close discards the lines not paid, the cell being typed in with them: nothing is
    // recomputed or checked on the way out.
    SGGrid::DiscardEditsOnClose(this);
    BuildControls();
    CreateToolBars();
    setWindowTitle(QStringLiteral("การรับชำระค่าบริการ"));
    // The order counts: LoadSetup brings the number format that ApplyAutoCode uses, and
    // SetupScreen empties the boxes before either branch below fills them.
    Guarded([this] { LoadSetup(); });
    SetupScreen();
    for (LineGrid* lines : m_lines)
        lines->Setup();
    for (LineGrid* lines : m_lines)
        lines->FillLists();

    if (m_newTransaction) {
        // A new payment takes its number and starts with customer code 0. ApplyAutoCode is called
        // outright because setChecked does not send clicked. If no customer has code 0,
        // SearchCustomer puts back the empty code and none is chosen.
        chkAutoCode->setEnabled(true);
        chkAutoCode->setChecked(true);
        ApplyAutoCode();
        txtCustomerID->setText(QStringLiteral("0"));
        Guarded([this] { SearchCustomer(); });
    } else {
        chkAutoCode->setEnabled(false);
        chkAutoCode->setChecked(true);
        txtPaymentID->setReadOnly(false);
        if (QWidget* records = FormRegistry::Loaded(QStringLiteral("frmPAYMain")))
            if (auto* grid = records->findChild<SGGrid*>(QStringLiteral("SGGridService")))
                m_transactionPK = KeyOfCell(grid->CurrentCellText());
        // Held from the start, so the records window refuses to delete it while it is open.
        CurrentPaymentPK = int(m_transactionPK);
        // The save replaces every line: a correction that did not load whole must not be paid.
        const bool loaded = Guarded([this] {
            LoadPayment();
            for (LineGrid* lines : m_lines)
                lines->Load(m_transactionPK);
        });
        if (!loaded) {
            // m_closing makes Execute and Pay refuse at once, while the unload waits for the event
            // loop because the constructor is still running.
            m_closing = true;
            QTimer::singleShot(0, this, [this] { FormRegistry::Unload(this); });
        }
        CalFee();
    }
    setProperty("AddNewMode", m_newTransaction);

    // Owned by the window: every key of its controls reaches PreviewKey first.
    new KeyPreview(this, [this](QKeyEvent* e, QWidget*) { return PreviewKey(e); });
}

// ---------------------------------------------------------------- contracts

int frmPaymentMain::HeldCustomerPK() const {
    // The key comes from the Tag, not from the visible code; -1 stands for no customer.
    return Tag(txtCustomerID).isEmpty() ? -1 : int(KeyOfCell(Tag(txtCustomerID)));
}

QVariantList frmPaymentMain::HeldProductPKs() const {
    return m_goods->ProductKeys();
}

int frmPaymentMain::RowCount() const {
    return m_post->Grid()->RowCount();
}

QStringList frmPaymentMain::Row(int row) const {
    return m_post->LineOf(row);
}

void frmPaymentMain::AppendRow(const QStringList& columns) {
    m_post->PutLine(m_post->Grid()->AppendRow(), columns);
}

void frmPaymentMain::RewriteRow(int row, const QStringList& columns) {
    // Rows count from 1: with three rows, 1 to 3 are rewritten and 0 or 4 are ignored.
    if (row >= 1 && row <= m_post->Grid()->RowCount())
        m_post->PutLine(row, columns);
}

void frmPaymentMain::CalFee() {
    // Adds up the whole draft through the free function of the same name. The tender reads this
    // box by its object name, so its text has to be current before the tender opens.
    txtTotalAmount->setText(::CalFee(Draft()).Format());
}

// Reads the controls as they stand, so a cell still being edited has to be ended first, as Execute
// and Pay do. The Tag of the receipt number goes along so that Pay can tell a changed number from
// the saved one.
PaymentDraft frmPaymentMain::Draft() const {
    PaymentDraft d;
    d.NewTransaction = m_newTransaction;
    d.TransactionPK = m_transactionPK;
    d.PaymentID = txtPaymentID->text();
    d.PaymentIDTag = Tag(txtPaymentID);
    d.AutoCode = chkAutoCode->isChecked();
    d.CustomerKey = Tag(txtCustomerID);
    d.CustomerID = txtCustomerID->text();
    d.CustomerName = txtCustomerName->text();
    d.DatePayment = dtpDatePayment->date();
    d.Telephone = txtTelephone->text();
    d.Post = m_post->Lines();
    d.Bills = m_bills->Lines();
    d.Banks = m_banks->Lines();
    d.Goods = m_goods->Lines();
    return d;
}

// ---------------------------------------------------------------- controls

void frmPaymentMain::BuildControls() {
    const QFont bold9 = Tahoma(9, true);
    const QFont bold975 = Tahoma(9.75, true);
    fraHead = new QGroupBox(QStringLiteral(" ข้อมูลลูกค้า/สมาชิก "), this);
    fraHead->setObjectName(QStringLiteral("fraHead"));
    fraHead->setFont(Tahoma(8.25));

    // The 60 twips taken off top line the 360 twip label up with its box: the label given 270
    // lands at 210, where the receipt number box begins.
    auto label = [&](const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, fraHead);
        l->setFont(bold9);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(Twips(left), Twips(top - 60), Twips(width), Twips(360));
        return l;
    };
    auto box = [&](const QString& name, int left, int top, int width, int height) {
        auto* b = new QLineEdit(fraHead);
        b->setObjectName(name);
        b->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
        return b;
    };
    label(QStringLiteral("เลขที่ใบเสร็จรับเงิน"), 210, 270, 1575);
    txtPaymentID = box(QStringLiteral("txtPaymentID"), 1830, 210, 2505, 360);
    txtPaymentID->setFont(bold975);
    txtPaymentID->setStyleSheet(QStringLiteral("QLineEdit#txtPaymentID { color: rgb(0, 0, 255); }"));
    chkAutoCode = new QCheckBox(QStringLiteral("สร้างรหัสอัตโนมัติ"), fraHead);
    chkAutoCode->setObjectName(QStringLiteral("chkAutoCode"));
    chkAutoCode->setGeometry(Twips(4410), Twips(240), Twips(1875), Twips(315));
    chkAutoCode->setChecked(true);
    // clicked is sent for the clerk's click and not for setChecked, so the constructor can tick
    // the box of a saved payment without drawing a new number.
    connect(chkAutoCode, &QCheckBox::clicked, this, [this] { Guarded([this] { ApplyAutoCode(); }); });

    label(QStringLiteral("รหัสผู้ใช้บริการ"), 360, 660, 1410);
    txtCustomerID = box(QStringLiteral("txtCustomerID"), 1830, 600, 2505, 360);
    txtCustomerID->setFont(bold975);
    txtCustomerID->setStyleSheet(
        QStringLiteral("QLineEdit#txtCustomerID { color: rgb(0, 0, 128); background: white; }"));
    txtCustomerID->installEventFilter(this);
    cmdCustomerName = new QToolButton(fraHead);
    cmdCustomerName->setObjectName(QStringLiteral("cmdCustomerName"));
    cmdCustomerName->setIcon(CommandIcon(QStringLiteral("edit-find")));
    cmdCustomerName->setToolTip(QStringLiteral("ค้นหา"));
    cmdCustomerName->setGeometry(Twips(4350), Twips(600), Twips(345), Twips(345));
    connect(cmdCustomerName, &QToolButton::clicked, this, [this] { Execute(ID_PICK_CUSTOMER); });
    txtCustomerName = box(QStringLiteral("txtCustomerName"), 4710, 600, 4215, 360);
    txtCustomerName->setReadOnly(true);
    txtCustomerName->setMaxLength(150);
    txtCustomerName->setFont(bold975);
    txtCustomerName->setStyleSheet(
        QStringLiteral("QLineEdit#txtCustomerName { background: rgb(255, 255, 192); }"));

    label(QStringLiteral("วันที่ทำรายการ"), 240, 1050, 1530);
    dtpDatePayment = new DatePicker(fraHead);
    dtpDatePayment->setObjectName(QStringLiteral("dtpDatePayment"));
    dtpDatePayment->setGeometry(Twips(1830), Twips(990), Twips(2115), Twips(345));
    label(QStringLiteral("ติดต่อ"), 4080, 1050, 600);
    txtTelephone = box(QStringLiteral("txtTelephone"), 4710, 990, 2715, 360);
    txtTelephone->setMaxLength(70);
    txtTelephone->setFont(Tahoma(9.75));

    txtTotalAmount = box(QStringLiteral("txtTotalAmount"), 8520, 150, 4425, 1170);
    txtTotalAmount->setReadOnly(true);
    txtTotalAmount->setMaxLength(150);
    txtTotalAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTotalAmount->setFocusPolicy(Qt::NoFocus);
    txtTotalAmount->setFont(Tahoma(42, true));
    txtTotalAmount->setStyleSheet(
        QStringLiteral("QLineEdit#txtTotalAmount { background: rgb(192, 192, 192); }"));
    FitText::Keep(txtTotalAmount); // a large total on a small screen keeps its leading digits

    tabData = new QTabWidget(this);
    tabData->setObjectName(QStringLiteral("tabData"));
    auto grid = [this](const QString& name, const QString& caption) {
        auto* page = new QWidget;
        auto* g = new SGGrid(page);
        g->setObjectName(name);
        // The grid fills its tab, 90 twips in from the sides as the tab page lays it out.
        auto* fill = new QVBoxLayout(page);
        fill->setContentsMargins(Twips(75), Twips(60), Twips(75), Twips(60));
        fill->addWidget(g);
        tabData->addTab(page, caption);
        return g;
    };
    m_post = new PostLines(grid(QStringLiteral("SGGridPost"), QStringLiteral("   งานไปรษณีย์   ")), *this);
    m_bills =
        new PublicLines(grid(QStringLiteral("SGGridPublic"), QStringLiteral("   ค่าบริการ/สินค้า   ")), *this);
    m_banks = new BankLines(grid(QStringLiteral("SGGridBank"), QStringLiteral("   โอนเงินธนาคาร   ")), *this);
    m_goods = new ProductLines(grid(QStringLiteral("SGGridProduct"), QStringLiteral("   ขายสินค้า   ")), *this);
    // The order is a rule: the entry at index i belongs to tab i and to line kind i + 1. LinesOf,
    // SelectTab and the tab handler below all count on it, so a new grid needs its tab and its
    // place here in step.
    m_lines = {m_post, m_bills, m_banks, m_goods};
    tabData->setCurrentIndex(TabPost);
    // Connected after the tabs are added, because adding the first one already changes the current
    // tab, and Layout needs the tool bar and the buttons, which do not exist yet at that point.
    connect(tabData, &QTabWidget::currentChanged, this, [this](int index) {
        Layout();
        if (index != TabPost)
            if (LineGrid* lines = LinesOf(index + 1))
                lines->Grid()->setFocus();
    });

    auto button = [this](const QString& name, const QString& caption, int id) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFont(Tahoma(8.25));
        b->resize(TwipsSize(1755, 555));
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, id] { Execute(id); });
        return b;
    };
    cmdEdit = button(QStringLiteral("cmdEdit"), QStringLiteral("แ&ก้ไขรายการ"), ID_EDIT);
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("&ลบรายการ"), ID_DELETE);
    cmdPrintEnvelop = button(QStringLiteral("cmdPrintEnvelop"), QStringLiteral("&พิมพ์ซองจดหมาย"), ID_ENVELOPE);
    cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("&ชำระเงิน-บันทึก F8"), ID_PAY);

    // Pastes pass the rules of typing (the code's typed keys pass its filter in PreviewKey).
    InstallPasteFilter(txtCustomerID, CodeKeyOnly);
    InstallPasteFilter(txtPaymentID, {});
    InstallPasteFilter(txtTelephone, {});
    // This order also decides the first focus, since showEvent goes to the field after the receipt
    // number. The automatic number box comes late although it stands beside the number, so Tab
    // goes straight from the number to the customer code.
    const QList<QWidget*> order = {txtPaymentID,   txtCustomerID, cmdCustomerName, txtCustomerName,
                                   dtpDatePayment, txtTelephone,  chkAutoCode,     tabData};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void frmPaymentMain::CreateToolBars() {
    const QList<CommandDef> defs = {
        {ID_POST, QStringLiteral("  งานไปรษณีย์  "), QStringLiteral("mail-send"), {}},
        {ID_BILL, QStringLiteral("ค่าบริการ/สินค้า"), QStringLiteral("accessories-calculator"), {}},
        {ID_BANK, QStringLiteral("โอนเงินธนาคาร"), QStringLiteral("go-next"), {}},
        {ID_GOODS, QStringLiteral("   ขายสินค้า   "), QStringLiteral("package-x-generic"), {}},
        {ID_CLOSE, QStringLiteral("ปิดหน้าจอ"), QStringLiteral("window-close"), {}, false, true},
    };
    m_toolBar = BuildToolBar(this, QStringLiteral("Standard"), defs, [this](int id) { Execute(id); });
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The shop's own strip, when it is there, replaces the theme icons: its images belong in
    // order to 900, 901, 906, 904 (no button), 905 and 907.
    const QPixmap strip(ProgramFile(QStringLiteral("Icons/Payment.png")));
    if (!strip.isNull()) {
        // Number 904 keeps its place in the list although it has no button, so the pictures after
        // it stay aligned. A strip 192 pixels wide gives 32 per picture, and ID_GOODS at index 4
        // is cut from x 128.
        const int ids[] = {ID_POST, ID_BILL, ID_BANK, 904, ID_GOODS, ID_CLOSE};
        const int width = strip.width() / 6;
        for (int i = 0; i < 6; ++i)
            if (QAction* a = FindCommand(this, ids[i]))
                a->setIcon(QIcon(strip.copy(i * width, 0, width, strip.height())));
    }
}

void frmPaymentMain::Layout() {
    const int W = width();
    const int H = height();
    // The designed places assume a tool bar 900 twips high; a taller one (Thai captions under
    // 32-pixel icons) moves everything below it down by the difference.
    const int bar = std::max(m_toolBar->sizeHint().height(), Twips(900));
    m_toolBar->setGeometry(0, 0, W, bar);
    const int shift = bar - Twips(900);
    fraHead->setGeometry(Twips(15), Twips(900) + shift, std::max(0, W - Twips(15)), Twips(1395));
    tabData->setGeometry(Twips(15), Twips(2310) + shift, std::max(0, W - cmdSave->width() - Twips(90)),
                         std::max(0, H - fraHead->height() - Twips(900) - shift));
    const int nameRight = txtCustomerName->x() + txtCustomerName->width();
    txtTotalAmount->setGeometry(nameRight + Twips(180), Twips(150),
                                std::max(0, fraHead->width() - nameRight - Twips(210)),
                                txtTotalAmount->height());
    txtTelephone->resize(txtCustomerName->width(), txtTelephone->height());
    cmdEdit->move(W - cmdEdit->width() - Twips(30), Twips(2700) + shift);
    // Stacks the buttons under one another with 90 twips between. With cmdEdit at 2700 and 555
    // high, cmdDelete comes at 3345, cmdPrintEnvelop at 3990 and cmdSave at 4635, before any
    // shift.
    QPushButton* above = cmdEdit;
    for (QPushButton* b : {cmdDelete, cmdPrintEnvelop, cmdSave}) {
        b->move(W - above->width() - Twips(30), above->y() + above->height() + Twips(90));
        above = b;
    }
}

// Qt holds back resize events until a widget is shown, so the resize in the constructor does not
// reach Layout before the tool bar exists.
void frmPaymentMain::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Layout();
}

void frmPaymentMain::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Layout();
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // The parent is looked up at show time, since the constructor may run before the window is
    // placed in a sub-window. m_subWindow keeps a second show from connecting again, which would
    // run OnActivated twice.
    if (sub && sub != m_subWindow) {
        m_subWindow = sub;
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    // State changes of other kinds arrive here too; acting just on the step from
                    // inactive to active keeps the maximizing in OnActivated from starting it
                    // again.
                    if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                        OnActivated();
                });
    }
    if (!m_shownOnce) {
        m_shownOnce = true;
        // The loading ends one field on from the receipt number, as a Tab from it would; set
        // directly, since the window may not be active yet to receive a keystroke.
        QWidget* next = txtPaymentID->nextInFocusChain();
        // The focus chain is a ring, so coming back to the receipt number ends the search.
        // Disabled controls and those without Tab focus are passed over.
        while (next && next != txtPaymentID && (!next->isEnabled() || !(next->focusPolicy() & Qt::TabFocus)))
            next = next->nextInFocusChain();
        if (next)
            next->setFocus(Qt::TabFocusReason);
    }
}

void frmPaymentMain::OnActivated() {
    if (m_subWindow) {
        m_subWindow->raise();
        if (!m_subWindow->isMaximized())
            m_subWindow->showMaximized();
    }
}

// ---------------------------------------------------------------- keys

bool frmPaymentMain::eventFilter(QObject* watched, QEvent* e) {
    // The code box turns dark red with yellow text once it has had the focus, and stays so.
    if (watched == txtCustomerID && e->type() == QEvent::FocusIn)
        txtCustomerID->setStyleSheet(QStringLiteral(
            "QLineEdit#txtCustomerID { color: rgb(255, 255, 0); background: rgb(192, 0, 0); }"));
    return QWidget::eventFilter(watched, e);
}

bool frmPaymentMain::PreviewKey(QKeyEvent* e) {
    if (e->key() == Qt::Key_F8) {
        // A held F8 repeats; the repeats are consumed but do not start a payment again.
        if (!e->isAutoRepeat())
            Execute(ID_PAY);
        return true;
    }
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return false;
    const int key = e->key();
    // The keys of a header field that move the focus on (as Tab) or back (as Shift+Tab).
    auto move = [key, w](std::initializer_list<int> on, std::initializer_list<int> back) {
        // A key in neither list gives false, so the caller can go on to its next rule with an or.
        const bool forward = std::find(on.begin(), on.end(), key) != on.end();
        if (!forward && std::find(back.begin(), back.end(), key) == back.end())
            return false;
        if (forward)
            FocusNextField(w);
        else
            FocusPreviousField(w);
        return true;
    };
    if (w == txtCustomerID) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Stays false when the lookup fails under Guarded, so an error sends the focus back to
            // the code just as an unknown code does.
            bool found = false;
            Guarded([this, &found] { found = SearchCustomer(); });
            if (!found)
                txtCustomerID->setFocus();
            return true;
        }
        return move({Qt::Key_Down}, {Qt::Key_Up}) || ApplyKeyFilter(e, CodeKeyOnly);
    }
    if (w == txtCustomerName || w == txtTelephone)
        return move({Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down}, {Qt::Key_Up});
    if (w == chkAutoCode)
        return move({Qt::Key_Right, Qt::Key_Down}, {Qt::Key_Left, Qt::Key_Up});
    // The date changes only through the picker's arrows and calendar.
    if (w == dtpDatePayment || dtpDatePayment->isAncestorOf(w))
        return move({Qt::Key_Return, Qt::Key_Enter}, {}) || KeyEventCode(e) != 0;
    return false;
}

// ---------------------------------------------------------------- commands

void frmPaymentMain::Execute(int id) {
    // Set by a close, a stored payment or a load that failed; commands that still arrive while the
    // unload is pending do nothing.
    if (m_closing)
        return;
    if (id == ID_CLOSE) {
        // At once and without a question: the open edit goes with the window.
        m_closing = true;
        SGGrid::CloseEditsIn(this);
        // Queued so that the click being handled returns before the window is unloaded.
        QMetaObject::invokeMethod(
            this, [this] { FormRegistry::Unload(this); }, Qt::QueuedConnection);
        return;
    }
    // Every other command runs after the clerk's open edit: it ends, and its line is
    // recomputed, so the command sees what was typed.
    EndEdits();
    switch (id) {
    case ID_POST:
    case ID_BILL:
    case ID_BANK:
    case ID_GOODS:
        if (!RequireCustomer())
            return;
        // Line kinds run from 1 to 4 in the order of the tabs, so ID_BANK gives 3 and AddData
        // opens tab 2.
        m_lineKind = id == ID_POST ? 1 : id == ID_BILL ? 2 : id == ID_BANK ? 3 : 4;
        Guarded([this] { AddData(); });
        return;
    case ID_EDIT:
        m_lineKind = short(tabData->currentIndex() + 1);
        Guarded([this] { EditData(); });
        return;
    case ID_DELETE:
        m_lineKind = short(tabData->currentIndex() + 1);
        Guarded([this] { DeleteData(); });
        return;
    case ID_ENVELOPE:
        Guarded([this] { PrintEnvelopes(); });
        return;
    case ID_PAY:
        Pay();
        return;
    case ID_PICK_CUSTOMER:
        Guarded([this] { PickCustomer(); });
        return;
    default:
        return;
    }
}

LineGrid* frmPaymentMain::LinesOf(int lineKind) const {
    // Kinds outside 1 to 4 give nullptr, which the callers test. The range is checked before the
    // cast, as a kind of 0 would become a huge index.
    return lineKind >= 1 && lineKind <= int(m_lines.size()) ? m_lines.at(size_t(lineKind - 1)) : nullptr;
}

void frmPaymentMain::SelectTab(int index) {
    tabData->setCurrentIndex(index);
}

void frmPaymentMain::EndEdits() {
    // Covers the hidden tabs too, since the total and the save read all four grids.
    for (LineGrid* lines : m_lines)
        lines->EndEdit();
}

void frmPaymentMain::Refuse(const CheckFailure& f) {
    // The field comes last because SelectTab can hand the focus to a grid through the tab handler.
    // A negative Tab leaves the tab as it is.
    MessageBox::Show(f.Message, f.Title, f.Icon);
    if (f.Tab >= 0)
        SelectTab(f.Tab);
    // The field the refusal points at, in the order of CounterField.
    const std::array<QWidget*, 4> fields = {nullptr, txtPaymentID, txtCustomerID, cmdCustomerName};
    // f.Focus indexes the list, and its first entry is null, which means no field. at throws for a
    // value beyond the list, so a new CounterField needs an entry here.
    if (QWidget* w = fields.at(size_t(f.Focus)))
        w->setFocus();
}

bool frmPaymentMain::RequireCustomer() {
    if (!Tag(txtCustomerID).isEmpty())
        return true;
    Refuse(NoCustomerForLine());
    return false;
}

void frmPaymentMain::AddData() {
    LineGrid* lines = LinesOf(m_lineKind);
    if (!lines || !RequireCustomer())
        return;
    SelectTab(m_lineKind - 1);
    AddNewMode = true;
    lines->AddLine();
}

void frmPaymentMain::EditData() {
    LineGrid* lines = LinesOf(m_lineKind);
    if (!lines || !RequireCustomer())
        return;
    SelectTab(m_lineKind - 1);
    lines->EditLine();
}

void frmPaymentMain::DeleteData() {
    if (LineGrid* lines = LinesOf(m_lineKind))
        lines->DeleteLine();
}

void frmPaymentMain::PrintEnvelopes() {
    const QList<CounterLine> post = m_post->Lines();
    if (post.isEmpty()) {
        MessageBox::Warning(QStringLiteral("ไม่มีรายการบริการรับฝากส่งไปรษณีย์."));
        return;
    }
    // One addressee among the lines is enough to go on; names made of blanks alone do not count.
    bool addressee = false;
    for (const CounterLine& line : post)
        addressee = addressee || !Cell(line, PostCol::AddressTo).trimmed().isEmpty();
    if (!addressee) {
        MessageBox::Warning(QStringLiteral("ไม่มีรายชื่อผู้รับไปรษณีย์ปลายทาง."));
        return;
    }
    FormRegistry::ShowModalForm(QStringLiteral("frmPrintEnvelopStandard"));
}

int frmPaymentMain::CheckExistCode() {
    // A correction hands over its own key. A new payment hands over 0, although m_transactionPK
    // may already hold the next key.
    return ::CheckExistCode(*MainConnection, txtPaymentID->text(), m_newTransaction ? 0 : m_transactionPK);
}

void frmPaymentMain::Pay() {
    // Events let through by the tender, the wait window or the receipt must not pay twice.
    if (m_paying || m_closing)
        return;
    m_paying = true;
    // Clears m_paying on each way out of the method, a refusal or an exception included.
    const auto done = qScopeGuard([this] { m_paying = false; });
    EndEdits();
    Guarded([this] {
        // A code typed without Enter is looked up first, so the customer saved is the one shown.
        if (txtCustomerID->text().trimmed() != m_lastCustomerID)
            SearchCustomer();
        const PaymentDraft d = Draft();
        // The first failure ends the checks and is the one shown. Those that need the database
        // come last, so a plain slip in the header or the lines costs no query here.
        std::optional<CheckFailure> f = CheckPayHeader(d);
        if (!f)
            f = VerifyPublicData(d.Bills, m_bills->NumberCaption());
        if (!f)
            f = VerifyProductData(d.Goods);
        if (!f)
            f = VerifyBankData(d.Banks);
        // A number that still equals the Tag is the one loaded with a correction, so it needs no
        // duplicate check; a new one typed over it does.
        if (!f && !d.NumberedAtSave() && d.PaymentID.trimmed() != d.PaymentIDTag.trimmed() &&
            CheckExistCode() > 0)
            f = DuplicateNumber(d.PaymentID);
        if (!f)
            f = CheckRowsExist(*MainConnection, d);
        if (f) {
            Refuse(*f);
            return;
        }
        // The tender copies the total in its constructor, so it is brought up to date first.
        // PaymentAccepted is cleared here as well, so a tender that does not open counts as not
        // paid.
        CalFee();
        PaymentAccepted = false;
        FormRegistry::ShowModalForm(QStringLiteral("frmCheckBillPayment"));
        if (PaymentAccepted)
            SaveData();
    });
}

void frmPaymentMain::SaveData() {
    SaveContext context;
    context.UserPK = CurrentUserPK;
    context.Discount = DiscountTendered;
    // One reading serves both date and time, so a save at midnight cannot pair one day's date with
    // the next day's time.
    const QDateTime now = Clock::Now();
    context.Today = now.date();
    context.Time = now.time();
    context.PaymentFormat = m_paymentIDFormat;
    SaveOutcome out;
    // A save that fails or is refused leaves the window open with its lines and m_closing unset,
    // so the clerk can correct and pay again.
    if (!Guarded([&] { out = ::SaveData(*MainConnection, Draft(), context); }))
        return;
    if (out.Refused) {
        Refuse(*out.Refused);
        return;
    }
    // Stored: from here on the transaction is this window's saved one.
    m_closing = true;
    m_transactionPK = out.PaymentPK;
    m_newTransaction = false;
    setProperty("AddNewMode", false);
    txtPaymentID->setText(out.PaymentID);
    SetTag(txtPaymentID, out.PaymentID);
    ShowWaitWindow(this);
    MarkDataSaved();
    CurrentPaymentPK = int(out.PaymentPK);
    if (PrintReceiptAfterSave)
        FormRegistry::ShowModalForm(QStringLiteral("frmPrintSlip"));
    QMetaObject::invokeMethod(
        this, [this] { FormRegistry::Unload(this); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- header

void frmPaymentMain::LoadSetup() {
    m_paymentIDFormat = LoadAutoCodeFormat(*MainConnection, AutoCodeKind::Payment, Clock::Today());
}

void frmPaymentMain::SetupScreen() {
    // The Tags go with the texts, because an empty Tag is what tells RequireCustomer and
    // HeldCustomerPK that nobody is chosen.
    for (QLineEdit* box : {txtPaymentID, txtCustomerID, txtCustomerName, txtTelephone}) {
        box->clear();
        SetTag(box, {});
    }
    dtpDatePayment->setDate(Clock::Today());
    txtTotalAmount->setText(QStringLiteral("0.00"));
}

void frmPaymentMain::SetupNewData() {
    // The key is fetched first because the automatic number is built from it.
    m_transactionPK = NextTransactionPK(*MainConnection);
    if (chkAutoCode->isChecked())
        txtPaymentID->setText(AutoPaymentID(*MainConnection, m_paymentIDFormat, m_transactionPK));
}

void frmPaymentMain::ApplyAutoCode() {
    txtPaymentID->setReadOnly(chkAutoCode->isChecked());
    if (chkAutoCode->isChecked())
        SetupNewData();
    else
        txtPaymentID->clear();
}

bool frmPaymentMain::SearchCustomer() {
    // Quotes and percent signs are dropped from the code, and the box shows what is left: 10'5%
    // becomes 105. The query binds the code as a value of its own.
    QString code = txtCustomerID->text().trimmed();
    code.remove(QLatin1Char('\''));
    txtCustomerID->setText(code);
    code.remove(QLatin1Char('%'));
    txtCustomerID->setText(code);
    if (code.trimmed().isEmpty())
        return false;
    // Should several customers share a code, the order by key makes the lowest key win. The shared
    // recordset is released by the guard below, whether or not a customer is found.
    SharedRecordset2 = MainConnection->Query(
        QStringLiteral(
            "SELECT CustomerPK, CustomerID, CustomerName FROM tbl_AR_Customer WHERE CustomerID = ? "
            "ORDER BY CustomerPK"),
        {code.trimmed()});
    const auto release = qScopeGuard([] { SharedRecordset2 = Recordset(); });
    // An unknown code puts the last found code and name back, and the Tag with the key is
    // untouched, so the three still agree. With customer 100 chosen, typing 999 shows 100 again.
    if (SharedRecordset2.Eof()) {
        txtCustomerName->setText(Tag(txtCustomerName));
        txtCustomerID->setText(m_lastCustomerID);
        return false;
    }
    txtCustomerID->setText(SharedRecordset2.Text(QStringLiteral("CustomerID")));
    m_lastCustomerID = txtCustomerID->text();
    SetTag(txtCustomerID, QString::number(SharedRecordset2.Int(QStringLiteral("CustomerPK"))));
    txtCustomerName->setText(SharedRecordset2.Text(QStringLiteral("CustomerName")));
    SetTag(txtCustomerName, txtCustomerName->text());
    return true;
}

void frmPaymentMain::PickCustomer() {
    // Set to -1 first, so a selection left without a choice is seen as such below instead of as an
    // earlier pick.
    PickedPK = -1;
    PickMode = QStringLiteral("Customer");
    AddNewMode = true;
    FormRegistry::ShowModalForm(QStringLiteral("frmCustomerSelect"));
    AddNewMode = false;
    if (PickedPK < 0) {
        txtCustomerID->setFocus();
        return;
    }
    Recordset rs = MainConnection->Query(
        QStringLiteral("SELECT CustomerID, CustomerName FROM tbl_AR_Customer WHERE CustomerPK = ?"),
        {PickedPK});
    if (rs.Eof()) {
        MessageBox::Warning(QStringLiteral("ไม่พบข้อมูลที่คุณต้องการค้นหา."));
        txtCustomerID->setFocus();
        return;
    }
    // Sets the same values as SearchCustomer, m_lastCustomerID included; without that, Pay would
    // take the code for one not looked up yet.
    txtCustomerID->setText(rs.Text(QStringLiteral("CustomerID")));
    SetTag(txtCustomerID, QString::number(PickedPK));
    txtCustomerName->setText(rs.Text(QStringLiteral("CustomerName")));
    m_lastCustomerID = txtCustomerID->text();
    SetTag(txtCustomerName, txtCustomerName->text());
}

void frmPaymentMain::LoadPayment() {
    PaymentDraft d;
    if (!LoadPaymentHeader(*MainConnection, m_transactionPK, d))
        return;
    CurrentPaymentPK = int(d.TransactionPK);
    txtPaymentID->setText(d.PaymentID);
    SetTag(txtPaymentID, d.PaymentIDTag);
    txtTelephone->setText(d.Telephone);
    // Without a valid date the box keeps the day SetupScreen gave it.
    if (d.DatePayment.isValid())
        dtpDatePayment->setDate(d.DatePayment);
    // A customer that is gone leaves none chosen: the pay asks for one.
    txtCustomerID->setText(d.CustomerID);
    txtCustomerName->setText(d.CustomerName);
    SetTag(txtCustomerID, d.CustomerKey);
    // Reads the customer's present code and name and fills m_lastCustomerID. It needs the code
    // already in the box, which is why the texts are set first.
    if (!d.CustomerKey.isEmpty())
        SearchCustomer();
}
