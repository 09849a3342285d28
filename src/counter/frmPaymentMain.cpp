#include "counter/frmPaymentMain.h"

#include "counter/KeyPreview.h"
#include "counter/PaymentStore.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SendKeys.h"
#include "platform/ui/Twips.h"
#include "rates/RateCore.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/frmStatus.h"
#include "shell/common/modPublicVar.h"
#include "shell/main/frmMain.h"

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

const QString kNotFound = QStringLiteral("ไม่พบข้อมูลที่คุณต้องการค้นหา.");
const QString kBillNumberCaption = QStringLiteral("หมายเลขผู้ใช้");

// The hidden second value of a text box (the receipt number as saved, the customer's key, the
// name of the customer last found).
QString Tag(const QWidget* w) {
    return w->property("Tag").toString();
}
void SetTag(QWidget* w, const QString& value) {
    w->setProperty("Tag", value);
}

bool IsEnter(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Runs one step of a command; a failing query shows the standard error box and the step does
// nothing more.
template <class F> bool Guarded(F&& step) {
    try {
        step();
        return true;
    } catch (const DbError& e) {
        MessageBox::Error(e);
    } catch (const std::exception& e) {
        MessageBox::Error(0, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace

frmPaymentMain::frmPaymentMain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPaymentMain"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(9);
    setFont(f);
    resize(TwipsSize(11880, 7935));
    move(0, 0);

    m_newTransaction = AddNewMode;
    BuildControls();
    CreateToolBars();
    setWindowTitle(QStringLiteral("การรับชำระค่าบริการ"));
    m_lineKind = 1;
    Guarded([this] { LoadSetup(); });
    SetupScreen();
    SetupSGGRidPost();
    SetupSGGRidPublic();
    SetupSGGRidBank();
    SetupSGGridProduct();
    Guarded([this] { SetupPublicGroup(); });
    Guarded([this] { SetupBankList(); });
    Guarded([this] { SetupBankDetail(); });

    if (m_newTransaction) {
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
            RecordToSGGRidPost();
            RecordToSGGRidPublic();
            RecordToSGGRidBank();
            RecordToSGGridProduct();
        });
        if (!loaded) {
            m_closing = true;
            QTimer::singleShot(0, this, [this] { FormRegistry::Unload(this); });
        }
        CalFee();
    }
    setProperty("AddNewMode", m_newTransaction);

    // Owned by the window: every key of its controls reaches PreviewKey first.
    new KeyPreview(this, [this](QKeyEvent* e) { return PreviewKey(e); });
}

frmPaymentMain::~frmPaymentMain() = default;

// ---------------------------------------------------------------- contracts

int frmPaymentMain::HeldCustomerPK() const {
    const QString key = Tag(txtCustomerID);
    return key.isEmpty() ? -1 : int(KeyOfCell(key));
}

QVariantList frmPaymentMain::HeldProductPKs() const {
    QVariantList keys;
    for (int r = 1; r <= SGGridProduct->RowCount(); ++r) {
        const qint64 k = KeyOfCell(SGGridProduct->CellValue(GoodsCol::ProductPK, r).toString());
        if (k != 0)
            keys.append(int(k));
    }
    return keys;
}

int frmPaymentMain::RowCount() const {
    return SGGridPost->RowCount();
}

QStringList frmPaymentMain::Row(int row) const {
    return LineOf(SGGridPost, row);
}

void frmPaymentMain::AppendRow(const QStringList& columns) {
    PutLine(SGGridPost, SGGridPost->AppendRow(), columns);
}

void frmPaymentMain::RewriteRow(int row, const QStringList& columns) {
    if (row >= 1 && row <= SGGridPost->RowCount())
        PutLine(SGGridPost, row, columns);
}

void frmPaymentMain::CalFee() {
    txtTotalAmount->setText(::CalFee(Draft()).Format());
}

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
    auto lines = [](const SGGrid* g) {
        QList<CounterLine> out;
        for (int r = 1; r <= g->RowCount(); ++r)
            out.append(LineOf(g, r));
        return out;
    };
    d.Post = lines(SGGridPost);
    d.Bills = lines(SGGridPublic);
    d.Banks = lines(SGGridBank);
    d.Goods = lines(SGGridProduct);
    return d;
}

CounterLine frmPaymentMain::LineOf(const SGGrid* grid, int row) {
    CounterLine line;
    for (int c = 1; c <= grid->ColumnCount(); ++c)
        line.append(grid->CellValue(c, row).toString());
    return line;
}

void frmPaymentMain::PutLine(SGGrid* grid, int row, const CounterLine& line) {
    for (int c = 1; c <= grid->ColumnCount(); ++c)
        grid->SetCellValue(c, row, Cell(line, c));
}

// ---------------------------------------------------------------- controls

void frmPaymentMain::BuildControls() {
    QFont bold9(QStringLiteral("Tahoma"));
    bold9.setPointSize(9);
    bold9.setBold(true);
    QFont bold975 = bold9;
    bold975.setPointSizeF(9.75);

    fraHead = new QGroupBox(QStringLiteral(" ข้อมูลลูกค้า/สมาชิก "), this);
    fraHead->setObjectName(QStringLiteral("fraHead"));
    QFont f825(QStringLiteral("Tahoma"));
    f825.setPointSizeF(8.25);
    fraHead->setFont(f825);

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
    QFont f975(QStringLiteral("Tahoma"));
    f975.setPointSizeF(9.75);
    txtTelephone->setFont(f975);

    txtTotalAmount = box(QStringLiteral("txtTotalAmount"), 8520, 150, 4425, 1170);
    txtTotalAmount->setReadOnly(true);
    txtTotalAmount->setMaxLength(150);
    txtTotalAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTotalAmount->setFocusPolicy(Qt::NoFocus);
    QFont big(QStringLiteral("Tahoma"));
    big.setPointSize(42);
    big.setBold(true);
    txtTotalAmount->setFont(big);
    txtTotalAmount->setStyleSheet(
        QStringLiteral("QLineEdit#txtTotalAmount { background: rgb(192, 192, 192); }"));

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
    SGGridPost = grid(QStringLiteral("SGGridPost"), QStringLiteral("   งานไปรษณีย์   "));
    SGGridPublic = grid(QStringLiteral("SGGridPublic"), QStringLiteral("   ค่าบริการ/สินค้า   "));
    SGGridBank = grid(QStringLiteral("SGGridBank"), QStringLiteral("   โอนเงินธนาคาร   "));
    SGGridProduct = grid(QStringLiteral("SGGridProduct"), QStringLiteral("   ขายสินค้า   "));
    tabData->setCurrentIndex(TabPost);
    connect(tabData, &QTabWidget::currentChanged, this, [this](int index) {
        Layout();
        if (index != TabPost)
            if (SGGrid* g = GridOf(index + 1))
                g->setFocus();
    });

    auto button = [this](const QString& name, const QString& caption, int id) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        QFont bf(QStringLiteral("Tahoma"));
        bf.setPointSizeF(8.25);
        b->setFont(bf);
        b->resize(TwipsSize(1755, 555));
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, id] { Execute(id); });
        return b;
    };
    cmdEdit = button(QStringLiteral("cmdEdit"), QStringLiteral("แ&ก้ไขรายการ"), ID_EDIT);
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("&ลบรายการ"), ID_DELETE);
    cmdPrintEnvelop = button(QStringLiteral("cmdPrintEnvelop"), QStringLiteral("&พิมพ์ซองจดหมาย"), ID_ENVELOPE);
    cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("&ชำระเงิน-บันทึก F8"), ID_PAY);

    setTabOrder(txtPaymentID, txtCustomerID);
    setTabOrder(txtCustomerID, cmdCustomerName);
    setTabOrder(cmdCustomerName, txtCustomerName);
    setTabOrder(txtCustomerName, dtpDatePayment);
    setTabOrder(dtpDatePayment, txtTelephone);
    setTabOrder(txtTelephone, chkAutoCode);
    setTabOrder(chkAutoCode, tabData);
}

void frmPaymentMain::CreateToolBars() {
    const QList<CommandDef> defs = {
        {ID_POST, QStringLiteral("  งานไปรษณีย์  "), QStringLiteral("mail-send"), {}},
        {ID_BILL, QStringLiteral("ค่าบริการ/สินค้า"), QStringLiteral("accessories-calculator"), {}},
        {ID_BANK, QStringLiteral("โอนเงินธนาคาร"), QStringLiteral("go-next"), {}},
        {ID_GOODS, QStringLiteral("   ขายสินค้า   "), QStringLiteral("package-x-generic"), {}},
        {ID_CLOSE, QStringLiteral("ปิดหน้าจอ"), QStringLiteral("window-close"), {}},
    };
    m_toolBar = BuildToolBar(this, QStringLiteral("Standard"), defs, [this](int id) { Execute(id); });
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The shop's own strip, when it is there, replaces the theme icons: its images belong in
    // order to 900, 901, 906, 904 (no button), 905 and 907.
    const QPixmap strip(ProgramFile(QStringLiteral("Icons/Payment.png")));
    if (!strip.isNull()) {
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
    QPushButton* above = cmdEdit;
    for (QPushButton* b : {cmdDelete, cmdPrintEnvelop, cmdSave}) {
        b->move(W - above->width() - Twips(30), above->y() + above->height() + Twips(90));
        above = b;
    }
}

void frmPaymentMain::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Layout();
}

void frmPaymentMain::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Layout();
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub && sub != m_subWindow) {
        m_subWindow = sub;
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                        OnActivated();
                });
    }
    if (!m_shownOnce) {
        m_shownOnce = true;
        // The loading ends one field on from the receipt number, as a Tab from it would; set
        // directly, since the window may not be active yet to receive a keystroke.
        QWidget* next = txtPaymentID->nextInFocusChain();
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
        txtCustomerID->setStyleSheet(
            QStringLiteral("QLineEdit#txtCustomerID { color: rgb(255, 255, 0); background: rgb(192, 0, 0); }"));
    return QWidget::eventFilter(watched, e);
}

bool frmPaymentMain::PreviewKey(QKeyEvent* e) {
    QWidget* w = QApplication::focusWidget();
    if (e->key() == Qt::Key_F8) {
        if (!e->isAutoRepeat())
            Execute(ID_PAY);
        return true;
    }
    if (!w)
        return false;
    const int key = e->key();
    if (w == txtCustomerID) {
        if (IsEnter(e)) {
            bool found = false;
            Guarded([this, &found] { found = SearchCustomer(); });
            if (!found)
                txtCustomerID->setFocus();
            return true;
        }
        if (key == Qt::Key_Down) {
            SendKeys(QStringLiteral("{TAB}"));
            return true;
        }
        if (key == Qt::Key_Up) {
            SendKeys(QStringLiteral("+{TAB}"));
            return true;
        }
        return ApplyKeyFilter(e, CodeKeyOnly);
    }
    if (w == txtCustomerName || w == txtTelephone) {
        if (IsEnter(e) || key == Qt::Key_Down) {
            SendKeys(QStringLiteral("{TAB}"));
            return true;
        }
        if (key == Qt::Key_Up) {
            SendKeys(QStringLiteral("+{TAB}"));
            return true;
        }
        return false;
    }
    if (w == chkAutoCode) {
        if (key == Qt::Key_Right || key == Qt::Key_Down) {
            SendKeys(QStringLiteral("{TAB}"));
            return true;
        }
        if (key == Qt::Key_Left || key == Qt::Key_Up) {
            SendKeys(QStringLiteral("+{TAB}"));
            return true;
        }
        return false;
    }
    if (w == dtpDatePayment || dtpDatePayment->isAncestorOf(w)) {
        if (IsEnter(e)) {
            SendKeys(QStringLiteral("{TAB}"));
            return true;
        }
        // The date changes only through the picker's arrows and calendar.
        return KeyEventCode(e) != 0;
    }
    return false;
}

// ---------------------------------------------------------------- commands

void frmPaymentMain::Execute(int id) {
    if (m_closing)
        return;
    switch (id) {
    case ID_CLOSE:
        m_closing = true;
        QMetaObject::invokeMethod(
            this, [this] { FormRegistry::Unload(this); }, Qt::QueuedConnection);
        return;
    case ID_POST:
    case ID_BILL:
    case ID_BANK:
    case ID_GOODS:
        if (!RequireCustomer())
            return;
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

SGGrid* frmPaymentMain::GridOf(int lineKind) const {
    switch (lineKind) {
    case 1:
        return SGGridPost;
    case 2:
        return SGGridPublic;
    case 3:
        return SGGridBank;
    case 4:
        return SGGridProduct;
    default:
        return nullptr;
    }
}

void frmPaymentMain::SelectTab(int index) {
    tabData->setCurrentIndex(index);
}

void frmPaymentMain::EndEdits() {
    for (SGGrid* g : {SGGridPublic, SGGridBank, SGGridProduct})
        g->EndEdit();
}

void frmPaymentMain::Refuse(const CheckFailure& f) {
    MessageBox::Show(f.Message, f.Title, f.Icon);
    if (f.Tab >= 0)
        SelectTab(f.Tab);
    switch (f.Focus) {
    case CounterField::PaymentID:
        txtPaymentID->setFocus();
        break;
    case CounterField::CustomerID:
        txtCustomerID->setFocus();
        break;
    case CounterField::CustomerPicker:
        cmdCustomerName->setFocus();
        break;
    case CounterField::None:
        break;
    }
}

bool frmPaymentMain::RequireCustomer() {
    if (!Tag(txtCustomerID).isEmpty())
        return true;
    Refuse(NoCustomerForLine());
    return false;
}

void frmPaymentMain::AddData() {
    if (!RequireCustomer())
        return;
    switch (m_lineKind) {
    case 1:
        SelectTab(TabPost);
        AddNewMode = true;
        frmMain::ShowModalForm(QStringLiteral("frmPaymentPost"));
        SGGridPost->setFocus();
        if (m_gridRow >= 1 && m_gridRow <= SGGridPost->RowCount())
            SGGridPost->SetCurrentRow(m_gridRow);
        break;
    case 2:
        SelectTab(TabBills);
        AddNewMode = true;
        if (!AddPublicToGrid())
            return;
        AddDataToGridPublic();
        break;
    case 3:
        SelectTab(TabBanks);
        AddNewMode = true;
        if (!AddBankToGrid())
            return;
        AddDataToGridBank();
        break;
    case 4:
        SelectTab(TabGoods);
        AddNewMode = true;
        AddDataToGridProduct();
        break;
    default:
        break;
    }
}

void frmPaymentMain::EditData() {
    if (!RequireCustomer())
        return;
    SGGrid* g = GridOf(m_lineKind);
    if (!g)
        return;
    SelectTab(m_lineKind - 1);
    m_gridRow = g->CurrentRow();
    if (m_gridRow < 1 || m_gridRow > g->RowCount())
        return;
    if (KeyOfCell(g->CellValue(1, m_gridRow).toString().trimmed()) == 0)
        return;
    if (m_lineKind == 1) {
        EditRowIndex = m_gridRow;
        PickedPK = int(KeyOfCell(g->CellValue(PostCol::PK, m_gridRow).toString()));
        AddNewMode = false;
        DataSaved = false;
        frmMain::ShowModalForm(QStringLiteral("frmPaymentPost"));
        SGGridPost->setFocus();
        if (m_gridRow <= SGGridPost->RowCount())
            SGGridPost->SetCurrentRow(m_gridRow);
        return;
    }
    // The cell the clerk most often corrects: the account name of a bill or a transfer, the
    // quantity of goods.
    g->setFocus();
    const int col = m_lineKind == 4 ? int(GoodsCol::Quantity) : int(BillCol::PublicOwner);
    g->SetCurrentCell(col, m_gridRow);
    SendKeys(QStringLiteral("{F2}"));
}

void frmPaymentMain::DeleteData() {
    SGGrid* g = GridOf(m_lineKind);
    if (!g)
        return;
    g->CancelEdit();
    m_gridRow = g->CurrentRow();
    if (g->RowCount() < 1 || m_gridRow < 1)
        return;
    g->RemoveRow(m_gridRow);
    CalFee();
    g->setFocus();
    if (m_gridRow <= g->RowCount())
        g->SetCurrentRow(m_gridRow);
}

void frmPaymentMain::PrintEnvelopes() {
    if (SGGridPost->RowCount() < 1) {
        MessageBox::Warning(QStringLiteral("ไม่มีรายการบริการรับฝากส่งไปรษณีย์."));
        return;
    }
    bool addressee = false;
    for (int r = 1; r <= SGGridPost->RowCount() && !addressee; ++r)
        addressee = !SGGridPost->CellValue(PostCol::AddressTo, r).toString().trimmed().isEmpty();
    if (!addressee) {
        MessageBox::Warning(QStringLiteral("ไม่มีรายชื่อผู้รับไปรษณีย์ปลายทาง."));
        return;
    }
    frmMain::ShowModalForm(QStringLiteral("frmPrintEnvelopStandard"));
}

int frmPaymentMain::CheckExistCode() {
    return ::CheckExistCode(*MainConnection, txtPaymentID->text(), m_newTransaction ? 0 : m_transactionPK);
}

void frmPaymentMain::Pay() {
    // Events let through by the tender, the wait window or the receipt must not pay twice.
    if (m_paying || m_closing)
        return;
    m_paying = true;
    const auto done = qScopeGuard([this] { m_paying = false; });
    EndEdits();
    Guarded([this] {
        // A code typed without Enter is looked up first, so the customer saved is the one shown.
        if (txtCustomerID->text().trimmed() != m_lastCustomerID)
            SearchCustomer();
        const PaymentDraft d = Draft();
        std::optional<CheckFailure> f = CheckPayHeader(d);
        if (!f)
            f = VerifyPublicData(d.Bills, SGGridPublic->ColumnCaption(BillCol::PublicNumber));
        if (!f)
            f = VerifyProductData(d.Goods);
        if (!f)
            f = VerifyBankData(d.Banks);
        if (!f && !d.NumberedAtSave() && d.PaymentID.trimmed() != d.PaymentIDTag.trimmed() &&
            CheckExistCode() > 0)
            f = DuplicateNumber(d.PaymentID);
        if (!f)
            f = CheckRowsExist(*MainConnection, d);
        if (f) {
            Refuse(*f);
            return;
        }
        CalFee();
        PaymentAccepted = false;
        frmMain::ShowModalForm(QStringLiteral("frmCheckBillPayment"));
        if (PaymentAccepted)
            SaveData();
    });
}

void frmPaymentMain::SaveData() {
    SaveContext context;
    context.UserPK = CurrentUserPK;
    context.Discount = DiscountTendered;
    context.Today = Clock::Today();
    context.Time = Clock::Time();
    context.PaymentFormat = m_paymentIDFormat;
    SaveOutcome out;
    try {
        out = ::SaveData(*MainConnection, Draft(), context);
    } catch (const DbError& e) {
        MessageBox::Error(e);
        return;
    } catch (const std::exception& e) {
        MessageBox::Error(0, QString::fromLocal8Bit(e.what()));
        return;
    }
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
        frmMain::ShowModalForm(QStringLiteral("frmPrintSlip"));
    QMetaObject::invokeMethod(
        this, [this] { FormRegistry::Unload(this); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- header

void frmPaymentMain::LoadSetup() {
    m_paymentIDFormat = LoadAutoCodeFormat(*MainConnection, AutoCodeKind::Payment, Clock::Today());
}

void frmPaymentMain::SetupScreen() {
    txtPaymentID->clear();
    SetTag(txtPaymentID, {});
    txtCustomerID->clear();
    SetTag(txtCustomerID, {});
    txtCustomerName->clear();
    txtTelephone->clear();
    dtpDatePayment->setDate(Clock::Today());
    txtTotalAmount->setText(QStringLiteral("0.00"));
}

void frmPaymentMain::SetupNewData() {
    m_transactionPK = NextTransactionPK(*MainConnection);
    if (chkAutoCode->isChecked())
        txtPaymentID->setText(AutoPaymentID(*MainConnection, m_paymentIDFormat, m_transactionPK));
}

void frmPaymentMain::ApplyAutoCode() {
    if (chkAutoCode->isChecked()) {
        txtPaymentID->setReadOnly(true);
        SetupNewData();
    } else {
        txtPaymentID->setReadOnly(false);
        txtPaymentID->clear();
    }
}

bool frmPaymentMain::SearchCustomer() {
    QString code = txtCustomerID->text().trimmed();
    code.remove(QLatin1Char('\''));
    txtCustomerID->setText(code);
    code.remove(QLatin1Char('%'));
    txtCustomerID->setText(code);
    if (code.trimmed().isEmpty())
        return false;
    SharedRecordset2 = MainConnection->Query(
        QStringLiteral(
            "SELECT CustomerPK, CustomerID, CustomerName FROM tbl_AR_Customer WHERE CustomerID = ? "
            "ORDER BY CustomerPK"),
        {code.trimmed()});
    const auto release = qScopeGuard([] { SharedRecordset2 = Recordset(); });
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
    PickedPK = -1;
    PickMode = QStringLiteral("Customer");
    AddNewMode = true;
    frmMain::ShowModalForm(QStringLiteral("frmCustomerSelect"));
    AddNewMode = false;
    if (PickedPK < 0) {
        txtCustomerID->setFocus();
        return;
    }
    Recordset rs = MainConnection->Query(
        QStringLiteral("SELECT CustomerID, CustomerName FROM tbl_AR_Customer WHERE CustomerPK = ?"),
        {PickedPK});
    if (rs.Eof()) {
        MessageBox::Warning(kNotFound);
        txtCustomerID->setFocus();
        return;
    }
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
    if (d.DatePayment.isValid())
        dtpDatePayment->setDate(d.DatePayment);
    // A customer that is gone leaves none chosen: the pay asks for one.
    txtCustomerID->setText(d.CustomerID);
    txtCustomerName->setText(d.CustomerName);
    SetTag(txtCustomerID, d.CustomerKey);
    if (!d.CustomerKey.isEmpty())
        SearchCustomer();
}

// ---------------------------------------------------------------- grids: common look

void frmPaymentMain::ApplyGridLook(SGGrid* g) {
    const QString tahoma = QStringLiteral("Tahoma");
    SGStyle normal;
    normal.fontFamily = tahoma;
    normal.pointSize = 9;
    g->SetStyle(SGStylePart::Normal, normal);
    SGStyle heading = normal;
    heading.foreColor = Qt::black;
    heading.bold = false;
    g->SetStyle(SGStylePart::Heading, heading);
    SGStyle selection;
    selection.foreColor = Qt::white;
    selection.backColor = QColor(0, 128, 127);
    g->SetStyle(SGStylePart::Selection, selection);
    SGStyle inactive = selection;
    inactive.foreColor = Qt::black;
    g->SetStyle(SGStylePart::InactiveSelection, inactive);
    SGStyle groupHeader;
    groupHeader.fontFamily = tahoma;
    groupHeader.pointSize = 10;
    groupHeader.bold = true;
    g->SetStyle(SGStylePart::GroupHeader, groupHeader);
    SGStyle groupFooter;
    groupFooter.fontFamily = tahoma;
    groupFooter.pointSize = 10;
    groupFooter.foreColor = Qt::blue;
    groupFooter.backColor = QColor(255, 255, 224);
    g->SetStyle(SGStylePart::GroupFooter, groupFooter);
    SGStyle tip;
    tip.fontFamily = tahoma;
    tip.pointSize = 10;
    g->SetStyle(SGStylePart::Tip, tip);
    g->RemoveAllColumns();
    g->SetRowCount(0);
    g->SetHeadingHeight(420);
    g->SetRowHeight(360);
    g->SetColumnWidth(0, 600);
    g->SetRowSelection(false);
}

// ---------------------------------------------------------------- postal items

void frmPaymentMain::SetupSGGRidPost() {
    SGGrid* g = SGGridPost;
    ApplyGridLook(g);
    g->SetReadOnly(true);
    struct Col {
        const char* key;
        QString caption;
        int width;
    };
    const Col cols[] = {{"PK", QStringLiteral("PK"), 0},
                        {"PostGroupPK", QStringLiteral("PostGroupPK"), 0},
                        {"Description", QStringLiteral("รายละเอียด"), 2200},
                        {"Weight", QStringLiteral("จำนวนน้ำหนัก/วงเงิน"), 1800},
                        {"FeePost", QStringLiteral("ค่าบริการไปรษณีย์"), 1500},
                        {"FeeCharge", QStringLiteral("ค่าบริการ"), 1500},
                        {"TotalAmount", QStringLiteral("รวมจำนวนเงิน"), -1},
                        {"AddressTo", QStringLiteral("ที่อยู่ผู้รับ"), -1},
                        {"AddressFrom", QStringLiteral("ที่อยู่ผู้ส่ง"), -1},
                        {"SpecialPK", QStringLiteral("SpecialPK"), -1},
                        {"PostPK", QStringLiteral("PostPK"), -1},
                        {"PostID", QStringLiteral("PostID"), -1},
                        {"CheckWeight", QStringLiteral("CheckWeight"), -1}};
    for (const Col& c : cols) {
        const int n = g->AddColumn(QLatin1String(c.key), c.caption, c.width);
        g->SetColumnHidden(n, n <= 2 || n >= 8);
        g->SetColumnAlignment(n, n <= 3 ? SGAlign::Left : n <= 7 ? SGAlign::Right : SGAlign::Default);
        g->SetHeadingBold(n, n >= 3);
    }
    connect(g, &SGGrid::DoubleClicked, this, [this](int, int) {
        m_lineKind = 1;
        Guarded([this] { EditData(); });
    });
    connect(g, &SGGrid::CurrentCellChanged, this, [this](int row, int) { m_gridRow = row; });
}

void frmPaymentMain::RecordToSGGRidPost() {
    const QList<CounterLine> lines = LoadPostLines(*MainConnection, m_transactionPK);
    SGGridPost->SetRowCount(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        PutLine(SGGridPost, i + 1, lines.at(i));
}

// ---------------------------------------------------------------- bills

void frmPaymentMain::SetupSGGRidPublic() {
    SGGrid* g = SGGridPublic;
    ApplyGridLook(g);
    struct Col {
        const char* key;
        QString caption;
        int width;
    };
    const Col cols[] = {{"PublicPK", QStringLiteral("PublicPK"), 0},
                        {"ServiceGroupName", QStringLiteral("กลุ่มประเภทธุรกิจ"), 0},
                        {"ServiceName", QStringLiteral("เลือกค่าบริการ/สินค้า"), 3600},
                        {"PublicNumber", kBillNumberCaption, 2000},
                        {"PublicOwner", QStringLiteral("ชื่อแทนบัญชีผู้รับเงิน"), 2000},
                        {"PayPublic", QStringLiteral("ยอดเงินที่ต้องชำระ"), 1900},
                        {"FeeCharge", QStringLiteral("ค่าบริการ"), 1900},
                        {"TotalAmount", QStringLiteral("รวมจำนวนเงิน"), -1},
                        {"ServiceFK", QStringLiteral("ServicePK"), 0},
                        {"ServiceDetailFK", QStringLiteral("ServiceDetailPK"), 0},
                        {"ServiceDetailName", QStringLiteral("ServiceDetailName"), 0}};
    for (const Col& c : cols) {
        const int n = g->AddColumn(QLatin1String(c.key), c.caption, c.width);
        const bool hidden = n <= 2 || n >= 9;
        g->SetColumnHidden(n, hidden);
        g->SetHeadingBold(n, !hidden);
        g->SetColumnAlignment(n, n <= 5 ? SGAlign::Left : SGAlign::Right);
        g->SetHeadingAlignment(n, n <= 4 ? SGAlign::Left : SGAlign::Right);
        g->SetColumnLocked(n, n == 1 || n == 2 || n == 7 || n == 8 || n >= 9);
    }
    g->SetColumnDropDown(BillCol::ServiceName, true);
    g->SetDropDownListWidth(BillCol::ServiceName, 6000);
    g->SetDropDownVisibleItems(BillCol::ServiceName, 12);
    g->SetColumnMaxLength(BillCol::PublicNumber, 50);
    g->SetColumnMaxLength(BillCol::PublicOwner, 100);
    g->SetColumnMaxLength(BillCol::PayPublic, 9);

    ConnectLookupGrid(g, BillCol::ServiceName, [this] { UpdateRowDataPublic(); }, [this] {
        LookupBillService();
        SetBillNumberCaption();
    });
    connect(g, &SGGrid::KeyTyped, this, &frmPaymentMain::OnPublicKeyTyped);
}

void frmPaymentMain::ConnectLookupGrid(SGGrid* g, int lookupCol, std::function<void()> update,
                                       std::function<void()> lookup) {
    connect(g, &SGGrid::CurrentCellChanged, this, [this](int row, int) { m_gridRow = row; });
    connect(g, &SGGrid::FocusLost, this, [update] { Guarded(update); });
    connect(g, &SGGrid::KeyDown, this, [this, g, update](QKeyEvent* e, bool*) {
        m_gridRow = g->CurrentRow();
        if (IsEnter(e))
            Guarded(update);
    });
    // A choice in the look-up column's list finds its row, stores the line and moves on.
    connect(g, &SGGrid::CellChanged, this, [this, lookupCol, update, lookup](int row, int col) {
        m_gridRow = row;
        if (col != lookupCol)
            return;
        Guarded([&] {
            lookup();
            update();
        });
        SendKeys(QStringLiteral("{RIGHT}"));
    });
}

void frmPaymentMain::SetupPublicGroup() {
    SGGridPublic->ClearDropDownItems(BillCol::ServiceName);
    for (const RateCore::ServiceRow& s : RateCore::BillServices(*MainConnection))
        SGGridPublic->AddDropDownItem(BillCol::ServiceName, s.serviceDetailName);
}

void frmPaymentMain::RecordToSGGRidPublic() {
    const QList<CounterLine> lines = LoadBillLines(*MainConnection, m_transactionPK);
    SGGridPublic->SetRowCount(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        PutLine(SGGridPublic, i + 1, lines.at(i));
}

bool frmPaymentMain::AddPublicToGrid() {
    return RequireCustomer();
}

void frmPaymentMain::AddDataToGridPublic() {
    SGGrid* g = SGGridPublic;
    g->EndEdit();
    if (auto f = VerifyPublicData(Draft().Bills, g->ColumnCaption(BillCol::PublicNumber))) {
        Refuse(*f);
        return;
    }
    m_gridRow = g->AppendRow();
    PutLine(g, m_gridRow, NewBillLine(m_gridRow));
    g->setFocus();
    // The new line's service cell opens with its list.
    g->SetCurrentCell(BillCol::ServiceName, m_gridRow);
    SendKeys(QStringLiteral("{F2}"));
}

void frmPaymentMain::LookupBillService() {
    const int row = m_gridRow;
    if (row < 1 || row > SGGridPublic->RowCount())
        return;
    const auto found = RateCore::FindBillService(
        *MainConnection, SGGridPublic->CellValue(BillCol::ServiceName, row).toString());
    if (!found)
        return; // renamed or removed since the list was filled: the check asks again
    CounterLine line = LineOf(SGGridPublic, row);
    ApplyBillService(
        line, {found->serviceDetailPK, found->serviceFK, found->serviceDetailName, found->serviceRate});
    PutLine(SGGridPublic, row, line);
}

void frmPaymentMain::SetBillNumberCaption() {
    const int row = m_gridRow;
    if (row < 1 || row > SGGridPublic->RowCount())
        return;
    const QString kind = SGGridPublic->CellValue(BillCol::ServiceFK, row).toString().trimmed();
    if (kind.isEmpty())
        return;
    Recordset rs = MainConnection->Query(
        QStringLiteral("SELECT ServiceTitle FROM tbl_SV_ServiceMain WHERE ServicePK = ?"), {KeyOfCell(kind)});
    if (!rs.Eof())
        SGGridPublic->SetColumnCaption(BillCol::PublicNumber, rs.Text(QStringLiteral("ServiceTitle")));
}

void frmPaymentMain::UpdateRowDataPublic() {
    m_gridRow = SGGridPublic->CurrentRow();
    if (SGGridPublic->RowCount() < 1 || m_gridRow < 1)
        return;
    CounterLine line = LineOf(SGGridPublic, m_gridRow);
    RecomputeBill(line);
    PutLine(SGGridPublic, m_gridRow, line);
    CalFee();
}

void frmPaymentMain::OnPublicKeyTyped(int row, int col, short* code) {
    m_gridRow = row;
    SGGrid* g = SGGridPublic;
    const QString text = g->EditorText();
    if (*code == 13) {
        *code = 0;
        if (col == BillCol::ServiceName) {
            SendKeys(QStringLiteral("{RIGHT}{F2}"));
            return;
        }
        g->EndEdit();
        Guarded([this] { UpdateRowDataPublic(); });
        SendKeys(col == BillCol::PayPublic ? QStringLiteral("{ENTER}") : QStringLiteral("{RIGHT}{F2}"));
        return;
    }
    if (*code == 8)
        return;
    switch (col) {
    case BillCol::ServiceName:
        *code = 0;
        break;
    case BillCol::PublicNumber:
        if (text.size() >= 50)
            *code = 0;
        else
            DigitKeyOnly(*code);
        break;
    case BillCol::PublicOwner:
        if (text.size() >= 90)
            *code = 0;
        break;
    case BillCol::PayPublic:
        if (text.size() >= 9)
            *code = 0;
        else
            DecimalTextKeyOnly(*code, text);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- bank transfers

void frmPaymentMain::SetupSGGRidBank() {
    SGGrid* g = SGGridBank;
    ApplyGridLook(g);
    struct Col {
        const char* key;
        QString caption;
        int width;
    };
    const Col cols[] = {{"BankPK", QStringLiteral("BankPK"), 0},
                        {"BankName", QStringLiteral("ธนาคาร"), 2000},
                        {"BankDetailName", QStringLiteral("ประเภท"), 1200},
                        {"BankNumber", QStringLiteral("หมายเลขบัญชี"), 1800},
                        {"BankOwner", QStringLiteral("ชื่อบัญชีผู้รับเงิน"), 2000},
                        {"BankBranch", QStringLiteral("สาขา"), 1300},
                        {"PayBank", QStringLiteral("จำนวนเงิน"), 1200},
                        {"FeeCharge", QStringLiteral("ค่าบริการ"), 1900},
                        {"TotalAmount", QStringLiteral("รวมจำนวนเงิน"), -1},
                        {"ServiceFK", QStringLiteral("ServicePK"), 0},
                        {"ServiceDetailFK", QStringLiteral("ServiceDetailPK"), 0},
                        {"ServiceDetailName", QStringLiteral("ServiceDetailName"), 0}};
    for (const Col& c : cols) {
        const int n = g->AddColumn(QLatin1String(c.key), c.caption, c.width);
        const bool hidden = n == 1 || n >= 10;
        g->SetColumnHidden(n, hidden);
        g->SetHeadingBold(n, !hidden);
        g->SetColumnAlignment(n, n <= 6 ? SGAlign::Left : SGAlign::Right);
        g->SetColumnLocked(n, n == 1 || n >= 9);
    }
    g->SetColumnDropDown(BankCol::BankName, true);
    g->SetColumnDropDown(BankCol::BankDetailName, true);
    g->SetDropDownListWidth(BankCol::BankName, 3000);
    g->SetDropDownVisibleItems(BankCol::BankName, 8);
    g->SetDropDownVisibleItems(BankCol::BankDetailName, 8);
    g->SetColumnMaxLength(BankCol::BankNumber, 20);
    g->SetColumnMaxLength(BankCol::BankOwner, 100);
    g->SetColumnMaxLength(BankCol::BankBranch, 70);
    g->SetColumnMaxLength(BankCol::PayBank, 9);

    ConnectLookupGrid(g, BankCol::BankName, [this] { UpdateRowDataBank(); }, [this] { LookupBankService(); });
    connect(g, &SGGrid::KeyTyped, this, &frmPaymentMain::OnBankKeyTyped);
}

void frmPaymentMain::SetupBankList() {
    SGGridBank->ClearDropDownItems(BankCol::BankName);
    for (const RateCore::ServiceRow& s : RateCore::BankServices(*MainConnection))
        SGGridBank->AddDropDownItem(BankCol::BankName, s.serviceDetailName);
}

void frmPaymentMain::SetupBankDetail() {
    SGGridBank->ClearDropDownItems(BankCol::BankDetailName);
    const Recordset rs = MainConnection->Query(
        QStringLiteral("SELECT BankDetailName FROM tbl_SV_BankDetail ORDER BY BankDetailPK"));
    for (const auto& r : rs.Rows())
        SGGridBank->AddDropDownItem(BankCol::BankDetailName, r[0].toString());
}

void frmPaymentMain::RecordToSGGRidBank() {
    const QList<CounterLine> lines = LoadBankLines(*MainConnection, m_transactionPK);
    SGGridBank->SetRowCount(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        PutLine(SGGridBank, i + 1, lines.at(i));
}

bool frmPaymentMain::AddBankToGrid() {
    return RequireCustomer();
}

void frmPaymentMain::AddDataToGridBank() {
    SGGrid* g = SGGridBank;
    g->EndEdit();
    if (auto f = VerifyBankData(Draft().Banks)) {
        Refuse(*f);
        return;
    }
    m_gridRow = g->AppendRow();
    PutLine(g, m_gridRow, NewBankLine(m_gridRow));
    g->setFocus();
    g->SetCurrentCell(BankCol::BankName, m_gridRow);
    SendKeys(QStringLiteral("{F2}"));
}

void frmPaymentMain::LookupBankService() {
    const int row = m_gridRow;
    if (row < 1 || row > SGGridBank->RowCount())
        return;
    const auto found =
        RateCore::FindBank(*MainConnection, SGGridBank->CellValue(BankCol::BankName, row).toString());
    if (!found)
        return;
    CounterLine line = LineOf(SGGridBank, row);
    ApplyBankService(
        line, {found->serviceDetailPK, found->serviceFK, found->serviceDetailName, found->serviceRate});
    PutLine(SGGridBank, row, line);
}

void frmPaymentMain::UpdateRowDataBank() {
    m_gridRow = SGGridBank->CurrentRow();
    if (SGGridBank->RowCount() < 1 || m_gridRow < 1)
        return;
    CounterLine line = LineOf(SGGridBank, m_gridRow);
    RecomputeBank(line);
    PutLine(SGGridBank, m_gridRow, line);
    CalFee();
}

void frmPaymentMain::OnBankKeyTyped(int row, int col, short* code) {
    m_gridRow = row;
    SGGrid* g = SGGridBank;
    const QString text = g->EditorText();
    if (*code == 13) {
        *code = 0;
        if (col == BankCol::BankName || col == BankCol::BankDetailName) {
            SendKeys(QStringLiteral("{RIGHT}{F2}"));
            return;
        }
        g->EndEdit();
        Guarded([this] { UpdateRowDataBank(); });
        SendKeys(col == BankCol::PayBank || col == BankCol::FeeCharge ? QStringLiteral("{ENTER}")
                                                                      : QStringLiteral("{RIGHT}{F2}"));
        return;
    }
    if (*code == 8)
        return;
    switch (col) {
    case BankCol::BankName:
    case BankCol::BankDetailName:
        *code = 0;
        break;
    case BankCol::BankNumber:
        DigitKeyOnly(*code);
        break;
    case BankCol::PayBank:
        DecimalTextKeyOnly(*code, text);
        break;
    case BankCol::FeeCharge:
        if (text.size() >= 3)
            *code = 0;
        else
            DigitKeyOnly(*code);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- goods

void frmPaymentMain::SetupSGGridProduct() {
    SGGrid* g = SGGridProduct;
    ApplyGridLook(g);
    struct Col {
        const char* key;
        QString caption;
        int width;
    };
    const Col cols[] = {
        {"ProductPK", QStringLiteral("ProductPK"), 0},        {"ProductID", QStringLiteral("รหัสสินค้า"), 1600},
        {"ProductName", QStringLiteral("รายละเอียด"), 2800},   {"UnitName", QStringLiteral("หน่วยนับ"), 900},
        {"PriceCash", QStringLiteral("ราคาขาย (บาท)"), 1500}, {"Quantity", QStringLiteral("จำนวน"), 900},
        {"TotalAmount", QStringLiteral("รวมจำนวนเงิน"), -1},   {"PriceUnit", QStringLiteral("ราคาซื้อ"), 0},
        {"TotalProfit", QStringLiteral("จำนวนเงินทุน"), 0}};
    for (const Col& c : cols) {
        const int n = g->AddColumn(QLatin1String(c.key), c.caption, c.width);
        const bool hidden = n == 1 || n >= 8;
        g->SetColumnHidden(n, hidden);
        g->SetHeadingBold(n, n >= 2 && n <= 7);
        g->SetColumnAlignment(n, n <= 3 ? SGAlign::Left : SGAlign::Right);
        g->SetColumnLocked(n, n != GoodsCol::ProductID && n != GoodsCol::Quantity);
    }
    g->SetColumnMaxLength(GoodsCol::Quantity, 3);

    connect(g, &SGGrid::CurrentCellChanged, this, [this](int row, int) { m_gridRow = row; });
    connect(g, &SGGrid::DoubleClicked, this, [this](int row, int col) {
        m_gridRow = row;
        if (col == GoodsCol::ProductName)
            Guarded([this] { SearchProductFromGrid(); });
    });
    connect(g, &SGGrid::KeyDown, this, [this](QKeyEvent* e, bool*) {
        m_gridRow = SGGridProduct->CurrentRow();
        if (IsEnter(e))
            Guarded([this] { UpdateRowDataProduct(); });
    });
    connect(g, &SGGrid::KeyTyped, this, &frmPaymentMain::OnProductKeyTyped);
    connect(g, &SGGrid::EditEnded, this, [this](int row, int) {
        m_gridRow = row;
        Guarded([this] { UpdateRowDataProduct(); });
    });
    connect(g, &SGGrid::LeftRow, this, [this](int row) { DropEmptyGoodsLine(row); });
    connect(g, &SGGrid::FocusLost, this, [this] { Guarded([this] { UpdateRowDataProduct(); }); });
}

void frmPaymentMain::RecordToSGGridProduct() {
    const QList<CounterLine> lines = LoadGoodsLines(*MainConnection, m_transactionPK);
    SGGridProduct->SetRowCount(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        PutLine(SGGridProduct, i + 1, lines.at(i));
}

void frmPaymentMain::AddDataToGridProduct() {
    SGGrid* g = SGGridProduct;
    g->EndEdit();
    if (auto f = VerifyProductData(Draft().Goods)) {
        Refuse(*f);
        return;
    }
    m_gridRow = g->AppendRow();
    PutLine(g, m_gridRow, NewGoodsLine());
    g->setFocus();
    g->SetCurrentCell(GoodsCol::ProductID, m_gridRow);
    SendKeys(QStringLiteral("{F2}"));
}

bool frmPaymentMain::AddProductToGrid() {
    if (!RequireCustomer())
        return false;
    m_gridRow = SGGridProduct->CurrentRow();
    if (m_gridRow < 1 || m_gridRow > SGGridProduct->RowCount())
        return false;
    SharedRecordset2 = MainConnection->Query(
        QStringLiteral(
            "SELECT p.ProductPK, p.ProductID, p.ProductName, p.PriceUnit, p.PriceCash, u.UnitName "
            "FROM tbl_IC_Product p JOIN tbl_IC_Unit u ON u.UnitPK = p.UnitFK WHERE p.ProductID = ? "
            "ORDER BY p.ProductPK"),
        {SGGridProduct->CellValue(GoodsCol::ProductID, m_gridRow).toString()});
    const auto release = qScopeGuard([] { SharedRecordset2 = Recordset(); });
    if (SharedRecordset2.Eof())
        return false;
    const Recordset& rs = SharedRecordset2;
    CounterLine line = LineOf(SGGridProduct, m_gridRow);
    FillGoods(line, {rs.Int(QStringLiteral("ProductPK")), rs.Text(QStringLiteral("ProductID")),
                     rs.Text(QStringLiteral("ProductName")), rs.Text(QStringLiteral("UnitName")),
                     Currency::FromDouble(rs.Double(QStringLiteral("PriceCash"))),
                     Currency::FromDouble(rs.Double(QStringLiteral("PriceUnit")))});
    PutLine(SGGridProduct, m_gridRow, line);
    return true;
}

void frmPaymentMain::SearchProductFromGrid() {
    const int row = m_gridRow;
    PickedPK = -1;
    PickMode = QStringLiteral("Product");
    DataSaved = false;
    frmMain::ShowModalForm(QStringLiteral("frmProductSelect"));
    if (PickedPK >= 0 && row >= 1 && row <= SGGridProduct->RowCount()) {
        Recordset rs = MainConnection->Query(
            QStringLiteral("SELECT ProductID FROM tbl_IC_Product WHERE ProductPK = ?"), {PickedPK});
        if (!rs.Eof())
            SGGridProduct->SetCellValue(GoodsCol::ProductID, row, rs.Text(QStringLiteral("ProductID")));
    }
    if (row < 1 || row > SGGridProduct->RowCount())
        return;
    SGGridProduct->SetCurrentRow(row);
    if (AddProductToGrid()) {
        UpdateRowDataProduct();
        SGGridProduct->SetCurrentCell(GoodsCol::Quantity, row);
        SendKeys(QStringLiteral("{F2}"));
    } else {
        PutLine(SGGridProduct, row, NewGoodsLine());
        CalFee();
    }
}

void frmPaymentMain::UpdateRowDataProduct() {
    m_gridRow = SGGridProduct->CurrentRow();
    if (SGGridProduct->RowCount() < 1 || m_gridRow < 1)
        return;
    CounterLine line = LineOf(SGGridProduct, m_gridRow);
    const bool atLeastOne = RecomputeGoods(line);
    PutLine(SGGridProduct, m_gridRow, line);
    if (!atLeastOne)
        MessageBox::Show(QStringLiteral("ต้องขายสินค้าอย่างน้อย 1 ชิ้น."), QStringLiteral("รายงานความผิดพลาด"),
                         MsgIcon::Warning);
    CalFee();
}

void frmPaymentMain::DropEmptyGoodsLine(int row) {
    if (row < 1 || row > SGGridProduct->RowCount())
        return;
    if (!IsGoodsLineEmpty(LineOf(SGGridProduct, row)))
        return;
    SGGridProduct->RemoveRow(row);
    CalFee();
}

void frmPaymentMain::OnProductKeyTyped(int row, int col, short* code) {
    m_gridRow = row;
    SGGrid* g = SGGridProduct;
    const QString text = g->EditorText();
    if (col == GoodsCol::ProductID) {
        if (*code != 13 || text.isEmpty())
            return;
        *code = 0;
        g->EndEdit();
        bool found = false;
        Guarded([this, &found] { found = AddProductToGrid(); });
        if (row > g->RowCount())
            return;
        if (found) {
            Guarded([this] { UpdateRowDataProduct(); });
            g->SetCurrentCell(GoodsCol::Quantity, row);
            SendKeys(QStringLiteral("{F2}"));
        } else {
            PutLine(g, row, NewGoodsLine());
            CalFee();
        }
        return;
    }
    if (col == GoodsCol::Quantity) {
        if (*code == 13) {
            *code = 0;
            g->EndEdit();
            Guarded([this] { UpdateRowDataProduct(); });
            g->SetCurrentCell(GoodsCol::ProductID, row);
            return;
        }
        if (*code != 8)
            DigitKeyOnly(*code);
    }
}
