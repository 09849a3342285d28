#include "records/frmPAYMain.h"

#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/Shell.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SendKeys.h"
#include "platform/ui/Twips.h"
#include "records/ListCells.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/frmStatus.h"
#include "shell/common/modPublicVar.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString kCaptionRecords = QStringLiteral("รับชำระค่าบริการ");
const QString kDayCaption = QStringLiteral("วันที่");
const QString kDayTotal = QStringLiteral("รวมจำนวนเงินรายรับ (บาท): ");

// Error number shown when the spreadsheet file cannot be written (the classic "Path/File access
// error"), so the box reads like every other error box of the program.
constexpr int kFileWriteError = 75;

// The service kind each view lists (0: the view has none of its own).
short ViewServiceKind(int view) {
    switch (view) {
    case 4:
        return 2;
    case 5:
        return 3;
    case 6:
        return 5;
    case 7:
        return 6;
    case 8:
        return 7;
    case 9:
        return 8;
    case 10:
        return 9;
    case 11:
        return 10;
    case 12:
        return 4;
    case 13:
        return 11;
    default:
        return 0;
    }
}

// Reads a key cell the way the counter does: the number the text holds, rounded to a whole
// number; 0 for blanks or text that is no number.
qint64 KeyFromText(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    return qint64(std::llround(v));
}

// DatePayment text to a day, remembering the last few conversions: the rows of one day follow
// each other, so most rows reuse the previous one.
class DayCache {
public:
    QVariant Day(const QVariant& stored) {
        if (stored.isNull())
            return {};
        const QString text = stored.toString();
        if (text == m_lastText)
            return m_lastDay;
        m_lastText = text;
        const QDate d = StoredDay(stored);
        m_lastDay = d.isValid() ? QVariant(d) : QVariant(text);
        return m_lastDay;
    }

private:
    QString m_lastText;
    QVariant m_lastDay;
};

// Cell writes and grouping of one load: the grid regroups and recomputes its sums once, when the
// batch ends, instead of after every step.
class GridBatch {
public:
    explicit GridBatch(SGGrid* grid) : m_grid(grid) { m_grid->BeginUpdate(); }
    ~GridBatch() { m_grid->EndUpdate(); }
    GridBatch(const GridBatch&) = delete;
    GridBatch& operator=(const GridBatch&) = delete;

private:
    SGGrid* m_grid;
};

QVariant Money(const QVariant& v) {
    return v.isNull() ? QVariant(0.0) : QVariant(v.toDouble());
}

QString Text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

frmPAYMain::frmPAYMain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPAYMain"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    setFont(f);
    resize(TwipsSize(9030, 5745));
    move(0, 0);

    // Load: a fresh state, no query, an empty list under the all-transactions headings.
    SharedSQL2.clear();
    SharedSQL.clear();
    BuildControls();
    txtSearch->clear();
    lblSearch->setText(QStringLiteral("[จำนวน : 0") + QStringLiteral(" รายการ.]"));
    setWindowTitle(kCaptionRecords);
    CreateToolBars();
    dtpDateBegin->setDate(Clock::Today());
    dtpDateEnd->setDate(Clock::Today());
    dtpDateBegin->setEnabled(true);
    dtpDateEnd->setEnabled(true);
    // Connected only now, so setting today's dates above reloads nothing.
    connect(dtpDateBegin, &QDateEdit::dateChanged, this, &frmPAYMain::OnDateChanged);
    connect(dtpDateEnd, &QDateEdit::dateChanged, this, &frmPAYMain::OnDateChanged);
    SetupSGGridService();
    DataSaved = false;
    m_loadedAtSaveCount = DataSavedCount;
    UpdateViewChecks();

    // The window previews the keys of every control it holds (F3, F4, F5).
    qApp->installEventFilter(this);
}

frmPAYMain::~frmPAYMain() = default;

void frmPAYMain::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    fraData = new QGroupBox(QStringLiteral(" ข้อมูลการให้บริการ "), this);
    fraData->setObjectName(QStringLiteral("fraData"));
    fraData->setStyleSheet(QStringLiteral("QGroupBox#fraData { color: rgb(128, 0, 0); }"));

    QFont f9(QStringLiteral("Tahoma"));
    f9.setPointSize(9);

    lblCustomer = new QLabel(QStringLiteral("ค้นหาข้อมูล :"), fraData);
    lblCustomer->setObjectName(QStringLiteral("lblCustomer"));
    lblCustomer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCustomer->setFont(f9);
    lblCustomer->setMinimumWidth(Twips(975));

    txtSearch = new QLineEdit(fraData);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setFont(f9);
    txtSearch->setStyleSheet(QStringLiteral("QLineEdit#txtSearch { color: blue; }"));
    txtSearch->setFixedWidth(Twips(2595));

    cmdSearch = new QToolButton(fraData);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setIcon(CommandIcon(QStringLiteral("edit-find")));
    cmdSearch->setToolTip(QStringLiteral("ค้นหาข้อมูล"));
    cmdSearch->setCursor(Qt::PointingHandCursor);
    cmdSearch->setFixedSize(TwipsSize(345, 345));
    connect(cmdSearch, &QToolButton::clicked, this, &frmPAYMain::SearchData);

    lblSearch = new QLabel(fraData);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    lblSearch->setFont(f9);
    lblSearch->setStyleSheet(QStringLiteral("QLabel#lblSearch { color: blue; }"));
    lblSearch->setMinimumWidth(Twips(4485));

    lblPrint1 = new QLabel(QStringLiteral("วันที่เริ่ม :"), fraData);
    lblPrint1->setObjectName(QStringLiteral("lblPrint_1"));
    lblPrint1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPrint1->setFont(f9);
    lblPrint1->setMinimumWidth(Twips(915));

    dtpDateBegin = new DatePicker(fraData);
    dtpDateBegin->setObjectName(QStringLiteral("dtpDateBegin"));
    dtpDateBegin->setFixedWidth(Twips(2415));

    lblPrint0 = new QLabel(QStringLiteral("สิ้นสุด"), fraData);
    lblPrint0->setObjectName(QStringLiteral("lblPrint_0"));
    lblPrint0->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPrint0->setFont(f9);
    lblPrint0->setMinimumWidth(Twips(525));

    dtpDateEnd = new DatePicker(fraData);
    dtpDateEnd->setObjectName(QStringLiteral("dtpDateEnd"));
    dtpDateEnd->setFixedWidth(Twips(2415));

    SGGridService = new SGGrid(fraData);
    SGGridService->setObjectName(QStringLiteral("SGGridService"));
    SGGridService->setMinimumSize(0, 0);
    connect(SGGridService, &SGGrid::DoubleClicked, this, [this](int, int) { EditData(); });
    connect(SGGridService, &SGGrid::EnterPressed, this, [this](int, int) { EditData(); });

    auto* rows = new QGridLayout(fraData);
    rows->setContentsMargins(Twips(90), Twips(150), Twips(15), Twips(20));
    rows->setHorizontalSpacing(Twips(15));
    rows->setVerticalSpacing(Twips(60));
    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(Twips(15));
    searchRow->addWidget(lblCustomer);
    searchRow->addWidget(txtSearch);
    searchRow->addWidget(cmdSearch);
    searchRow->addSpacing(Twips(45));
    searchRow->addWidget(lblSearch, 1);
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(Twips(15));
    dateRow->addWidget(lblPrint1);
    dateRow->addWidget(dtpDateBegin);
    dateRow->addWidget(lblPrint0);
    dateRow->addWidget(dtpDateEnd);
    dateRow->addStretch(1);
    rows->addLayout(searchRow, 0, 0);
    rows->addLayout(dateRow, 1, 0);
    rows->addWidget(SGGridService, 2, 0);
    rows->setRowStretch(2, 1);

    outer->addWidget(fraData, 1);

    setTabOrder(txtSearch, cmdSearch);
    setTabOrder(cmdSearch, dtpDateBegin);
    setTabOrder(dtpDateBegin, dtpDateEnd);
    setTabOrder(dtpDateEnd, SGGridService);
}

void frmPAYMain::CreateToolBars() {
    const QList<CommandDef> bar = {
        {ID_ADD, QStringLiteral("เพิ่ม F3"), QStringLiteral("list-add"), {}},
        {ID_EDIT, QStringLiteral("แก้ไข F4"), QStringLiteral("document-properties"), {}},
        {ID_DELETE, QStringLiteral("ลบ F5"), QStringLiteral("edit-delete"), {}},
        {ID_EXPORT, QStringLiteral("ส่งออก Excel"), QStringLiteral("x-office-spreadsheet"), {}},
        {ID_COLLAPSE, QStringLiteral("ย่อ"), QStringLiteral("go-up"), {}},
        {ID_EXPAND, QStringLiteral("ขยาย"), QStringLiteral("go-down"), {}},
        {ID_VIEWS, QStringLiteral("การแสดงผล"), QStringLiteral("x-office-presentation"), {}},
        {ID_CLOSE, QStringLiteral("ปิดหน้าจอ"), QStringLiteral("window-close"), {}},
    };
    const QList<CommandDef> views = {
        {512, QStringLiteral("แสดงผลทุกรายการ"), {}, {}},
        {513, QStringLiteral("แสดงผลทุกรายการแยกตามวันที่"), {}, {}},
        {514, QStringLiteral("แสดงผลบริการงานไปรษณีย์"), {}, {}},
        {515, QStringLiteral("แสดงผลบริการชำระค่าน้ำ"), {}, {}},
        {516, QStringLiteral("แสดงผลบริการชำระค่าไฟฟ้า"), {}, {}},
        {517, QStringLiteral("แสดงผลบริการชำระค่าโทรศัพท์"), {}, {}},
        {518, QStringLiteral("แสดงผลบริการชำระค่าอินเทอร์เน็ต"), {}, {}},
        {519, QStringLiteral("แสดงผลบริการโอนเงินธนาคาร"), {}, {}},
        {520, QStringLiteral("แสดงผลบริการชำระค่าชำระบัตรเครดิต"), {}, {}},
        {521, QStringLiteral("แสดงผลบริการชำระค่าเช่าซื้อ/ลิสซิ่ง/สินเชื่อ"), {}, {}},
        {522, QStringLiteral("แสดงผลบริการชำระค่าประกันชีวิต/ประกันภัย"), {}, {}},
        {523, QStringLiteral("แสดงผลการขายสินค้า"), {}, {}},
        {524, QStringLiteral("แสดงผลบริการชำระค่าสินค้า/บริการอื่นๆ"), {}, {}},
    };
    auto exec = [this](int id) { Execute(id); };
    m_toolBar = BuildToolBar(this, QStringLiteral("Standard"), bar, exec);
    // The shop's own icon strip, when it is there, replaces the theme icons: twelve icons side by
    // side, for the ids 500 to 511 in order (the view items have none).
    const QPixmap strip(ProgramFile(QStringLiteral("Icons/SubMenu.PNG")));
    if (!strip.isNull() && strip.width() >= 12) {
        const int iconWidth = strip.width() / 12;
        for (int i = 0; i < 12; ++i)
            if (QAction* a = FindCommand(this, ID_ADD + i))
                a->setIcon(QIcon(strip.copy(i * iconWidth, 0, iconWidth, strip.height())));
    }
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QFont tf = m_toolBar->font();
    tf.setPointSize(10);
    m_toolBar->setFont(tf);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_toolBar);

    m_viewsMenu = BuildMenu(this, QStringLiteral("การแสดงผล"), views, exec);
    m_viewsMenu->setObjectName(QStringLiteral("mnuViews"));
    for (int id = ID_VIEW_FIRST; id <= ID_VIEW_LAST; ++id)
        if (QAction* a = FindCommand(this, id))
            a->setCheckable(true);
    // The update step before the list shows: the current view's item carries the check mark.
    connect(m_viewsMenu, &QMenu::aboutToShow, this, &frmPAYMain::UpdateViewChecks);
    if (QAction* views511 = FindCommand(this, ID_VIEWS)) {
        views511->setMenu(m_viewsMenu);
        if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(views511)))
            button->setPopupMode(QToolButton::InstantPopup);
    }
}

void frmPAYMain::UpdateViewChecks() {
    for (int id = ID_VIEW_FIRST; id <= ID_VIEW_LAST; ++id)
        if (QAction* a = FindCommand(this, id))
            a->setChecked(m_serviceView == id - 511);
}

QString frmPAYMain::ViewCaption(int view) {
    switch (view) {
    case 1:
    case 2:
        return kCaptionRecords;
    case 3:
        return QStringLiteral("รับชำระค่าบริการ/บริการงานไปรษณีย์");
    case 4:
        return QStringLiteral("รับชำระค่าบริการ/ชำระค่าน้ำ");
    case 5:
        return QStringLiteral("รับชำระค่าบริการ/ชำระค่าไฟฟ้า");
    case 6:
        return QStringLiteral("รับชำระค่าบริการ/ชำระค่าโทรศัพท์");
    case 7:
        return QStringLiteral("รับชำระค่าบริการ/ชำระค่าอินเทอร์เน็ต");
    case 8:
        return QStringLiteral("รับชำระค่าบริการ/โอนเงินธนาคาร");
    case 9:
        return QStringLiteral("รับชำระค่าบริการ/ชำระบัตรเครดิต");
    case 10:
        return QStringLiteral("รับชำระค่าบริการ/เช่าซื้อ/ลิสซิ่ง/สินเชื่อ");
    case 11:
        return QStringLiteral("รับชำระค่าบริการ/ประกันชีวิต/ประกันภัย");
    case 12:
        return QStringLiteral("สรุปรายงานการขายสินค้า");
    case 13:
        return QStringLiteral("รับชำระค่าสินค้า/บริการอื่นๆ");
    default:
        return {};
    }
}

// ---- commands ----

void frmPAYMain::Execute(int id) {
    // Each step is guarded: a failure is skipped and the command goes on.
    auto guarded = [](const auto& step) {
        try {
            step();
        } catch (const std::exception&) {
        }
    };
    switch (id) {
    case ID_ADD:
        guarded([this] { AddData(); });
        break;
    case ID_EDIT:
        guarded([this] { EditData(); });
        break;
    case ID_DELETE:
        guarded([this] { DeleteData(); });
        break;
    case ID_EXPORT:
        guarded([this] { ExportExcel(); });
        break;
    case ID_COLLAPSE:
        guarded([this] { SGGridService->CollapseAll(); });
        break;
    case ID_EXPAND:
        guarded([this] { SGGridService->ExpandAll(); });
        break;
    case ID_CLOSE:
        // Released once the command that asked for it has returned: the tool button that was
        // clicked belongs to this window.
        QMetaObject::invokeMethod(
            this, [this] { FormRegistry::Unload(this); }, Qt::QueuedConnection);
        break;
    default:
        if (id >= ID_VIEW_FIRST && id <= ID_VIEW_LAST) {
            const int view = id - 511;
            m_serviceView = short(view);
            setWindowTitle(ViewCaption(view));
            UpdateViewChecks();
            guarded([this, view] { RunView(view, false); });
        }
        break;
    }
}

void frmPAYMain::RunView(int view, bool search) {
    m_loadedAtSaveCount = DataSavedCount;
    const short kind = ViewServiceKind(view);
    switch (view) {
    case 1:
    case 2:
        SetupSGGridService();
        RecordToSGGRidService(search);
        break;
    case 3:
        SetupSGGridServicePost();
        RecordToSGGRidServicePost(search);
        break;
    case 4:
        SetupSGGridServiceWater();
        RecordToSGGRidServiceWater(search);
        break;
    case 5:
        SetupSGGridServiceElectric();
        RecordToSGGRidServiceElectric(search);
        break;
    case 8:
        SetupSGGridServiceBank();
        RecordToSGGRidServiceBank(search, kind);
        break;
    case 12:
        SetupSGGridServiceProduct();
        RecordToSGGRidServiceProduct(search, kind);
        break;
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
    case 13:
        SetupSGGridServiceReport();
        RecordToSGGRidServiceReport(search, kind);
        break;
    default:
        break;
    }
}

void frmPAYMain::ViewDispatch(bool search) {
    if (m_serviceView == 0) {
        m_serviceView = 1;
        UpdateViewChecks();
    }
    try {
        RunView(m_serviceView, search);
    } catch (const std::exception&) {
    }
}

void frmPAYMain::RefreshData() {
    ViewDispatch(false);
    txtSearch->clear();
}

void frmPAYMain::SearchData() {
    if (!PrepareSearchBox(txtSearch))
        return;
    ViewDispatch(true);
    txtSearch->clear();
}

void frmPAYMain::OnDateChanged() {
    ViewDispatch(false);
}

QString frmPAYMain::CurrentRowText(int col) {
    const int row = SGGridService->CurrentRow();
    if (row < 1 || row > SGGridService->RowCount())
        return {};
    SGGridService->SetCurrentCell(col, row);
    return SGGridService->CellText(col, row);
}

void frmPAYMain::AddData() {
    AddNewMode = true;
    DataSaved = false;
    FormRegistry::ShowChild(QStringLiteral("frmPaymentMain"));
}

void frmPAYMain::EditData() {
    const QString keyText = CurrentRowText(1);
    if (KeyFromText(keyText) == 0)
        return;
    AddNewMode = false;
    DataSaved = false;
    // The counter reads the key from the current cell, which is now column 1 of this row.
    FormRegistry::ShowChild(QStringLiteral("frmPaymentMain"));
}

bool frmPAYMain::TransactionOpenInCounter(qint64 paymentPK) {
    QWidget* counter = FormRegistry::Loaded(QStringLiteral("frmPaymentMain"));
    if (!counter || paymentPK == 0)
        return false;
    // The counter copies AddNewMode when it loads; a counter that keeps its own copy as the
    // property "AddNewMode" is asked for it, as the process-wide value may have moved on since.
    const QVariant ownMode = counter->property("AddNewMode");
    const bool editMode = ownMode.isValid() ? !ownMode.toBool() : !AddNewMode;
    return editMode && CurrentPaymentPK == paymentPK;
}

void frmPAYMain::DeleteData() {
    const qint64 key = KeyFromText(CurrentRowText(1));
    if (key == 0)
        return;
    const QString receipt = CurrentRowText(2).trimmed();
    if (TransactionOpenInCounter(key)) {
        MessageBox::Warning(QStringLiteral("รายการรับชำระ: ") + receipt +
                            QStringLiteral(" เปิดแก้ไขอยู่ในหน้าจอรับชำระ ไม่สามารถลบได้"));
        return;
    }
    if (!MessageBox::Confirm(QStringLiteral("คุณแน่ใจว่าต้องการลบรายการรับชำระ: ") + receipt +
                                 QStringLiteral(" นี้?"),
                             QStringLiteral("ยืนยันการลบข้อมูล")))
        return;
    ShowWaitWindow(this);
    if (!MainConnection)
        return;
    static const char* const tables[] = {"tbl_SV_PaymentPost", "tbl_SV_PaymentPublic", "tbl_SV_PaymentBank",
                                         "tbl_SV_Product",     "tbl_SV_PaymentDetail", "tbl_SV_Payment"};
    try {
        // The lines, the ledger and the header go together or not at all.
        Transaction tx(*MainConnection);
        for (const char* table : tables) {
            SharedSQL2 = QStringLiteral("DELETE FROM %1 WHERE PaymentPK = ?").arg(QLatin1String(table));
            MainConnection->Execute(SharedSQL2, {key});
        }
        tx.Commit();
    } catch (const DbError& e) {
        MessageBox::Error(e);
    }
    RefreshData();
}

void frmPAYMain::ExportExcel() {
    if (SGGridService->RowCount() < 1)
        return;
    QString name =
        FileDialog::GetSaveFileName(this, QStringLiteral("ส่งออกเป็นไฟล์ Microsoft Excel"), ProgramFolder(),
                                    QStringLiteral("Microsoft Excel (*.xlsx)"), QStringLiteral("xlsx"));
    if (name.trimmed().isEmpty())
        return;
    name = ForceXlsxSuffix(name);
    QString error;
    if (!SGGridService->ExportToXlsx(name, &error)) {
        MessageBox::Error(kFileWriteError, error.isEmpty() ? name : error);
        return;
    }
    Shell::OpenFile(name);
}

// ---- activation, keys ----

void frmPAYMain::OnActivated() {
    if (m_activating)
        return;
    m_activating = true;
    if (m_subWindow) {
        m_subWindow->raise();
        if (!m_subWindow->isMaximized())
            m_subWindow->showMaximized();
    } else {
        raise();
    }
    // A save since the list was loaded (the counter's among them) shows at once.
    if (DataSaved || DataSavedCount != m_loadedAtSaveCount)
        RefreshData();
    m_activating = false;
}

void frmPAYMain::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub && sub != m_subWindow) {
        m_subWindow = sub;
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                        OnActivated();
                });
    }
}

bool frmPAYMain::event(QEvent* e) {
    // As a top-level window (never inside the main window's child area) activation arrives here;
    // as a child window the sub-window's state change reports it.
    if (e->type() == QEvent::WindowActivate && isWindow())
        OnActivated();
    return QWidget::event(e);
}

bool frmPAYMain::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    auto* w = qobject_cast<QWidget*>(watched);

    // Window key preview: F3, F4 and F5 whatever control has the focus and whatever the shift
    // state; the key still goes on to the control. A key passed on to a parent is the same
    // event object, and is acted on only once.
    if (!w || (w != this && !isAncestorOf(w)))
        return false;
    if ((key->key() == Qt::Key_F3 || key->key() == Qt::Key_F4 || key->key() == Qt::Key_F5)) {
        const bool passedOn = (m_lastKeyEvent == e && m_lastKeyTarget && w->isAncestorOf(m_lastKeyTarget));
        if (!passedOn) {
            const int pressed = key->key();
            m_lastKeyEvent = e;
            m_lastKeyTarget = w;
            if (pressed == Qt::Key_F3)
                AddData();
            else if (pressed == Qt::Key_F4)
                EditData();
            else
                DeleteData();
            // The command may have run an event loop (the delete's question and wait window) in
            // which other keys came by; this key still goes on to the parents and must not act
            // there again. The mark is cleared only once the key has been delivered.
            m_lastKeyEvent = e;
            m_lastKeyTarget = w;
            QTimer::singleShot(0, this, [this] { m_lastKeyEvent = nullptr; });
        }
        return false;
    }

    if (watched == txtSearch) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            SearchData();
            return true;
        }
        return false;
    }
    auto inPicker = [w](DatePicker* p) { return w == p || p->isAncestorOf(w); };
    if (inPicker(dtpDateBegin) || inPicker(dtpDateEnd)) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            SendKeys(QStringLiteral("{TAB}"));
            return true;
        }
        // Arrows and the calendar drop-down type nothing and still work; typed characters are
        // dropped.
        if (KeyEventCode(key) != 0)
            return true;
        return false;
    }
    return false;
}

// ---- common grid steps ----

void frmPAYMain::ApplyGridAppearance() {
    SGGrid* g = SGGridService;
    g->SetReadOnly(true);
    g->SetRowSelection(true);
    const QString tahoma = QStringLiteral("Tahoma");
    SGStyle normal;
    normal.fontFamily = tahoma;
    normal.pointSize = 9;
    g->SetStyle(SGStylePart::Normal, normal);
    SGStyle heading;
    heading.fontFamily = tahoma;
    heading.pointSize = 10;
    heading.bold = true;
    heading.foreColor = Qt::black;
    g->SetStyle(SGStylePart::Heading, heading);
    SGStyle groupHeader;
    groupHeader.fontFamily = tahoma;
    groupHeader.pointSize = 10;
    groupHeader.bold = true;
    groupHeader.accentColor = QColor(255, 207, 0);
    g->SetStyle(SGStylePart::GroupHeader, groupHeader);
    SGStyle groupFooter;
    groupFooter.fontFamily = tahoma;
    groupFooter.pointSize = 10;
    groupFooter.bold = true;
    groupFooter.foreColor = QColor(0, 0, 255);
    groupFooter.backColor = QColor(255, 255, 224);
    groupFooter.align = SGAlign::Right;
    groupFooter.accentColor = QColor(255, 207, 0);
    g->SetStyle(SGStylePart::GroupFooter, groupFooter);
    SGStyle tip;
    tip.fontFamily = tahoma;
    tip.pointSize = 10;
    g->SetStyle(SGStylePart::Tip, tip);
    g->SetStyle(SGStylePart::Selection, SGStyle{});
    SGStyle inactive;
    inactive.foreColor = Qt::black;
    g->SetStyle(SGStylePart::InactiveSelection, inactive);

    g->RemoveAllColumns();
    g->SetHeadingHeight(420);
    g->SetColumnWidth(0, 0);
}

void frmPAYMain::LayoutReset() {
    SGGridService->SetHeadingHeight(420);
    SGGridService->SetColumnWidth(0, 0);
}

void frmPAYMain::ClosingSteps() {
    // The regroup and the new sums came with the end of the load's batch (GridBatch).
    SGGridService->ExpandAll();
}

int frmPAYMain::AddViewColumn(const QString& key, const QString& caption, int widthTwips, SGAlign align,
                              SGColumnFormat format, bool boldHeading) {
    const int col = SGGridService->AddColumn(key, caption, widthTwips);
    if (align != SGAlign::Default) {
        SGGridService->SetColumnAlignment(col, align);
        SGGridService->SetHeadingAlignment(col, align);
    }
    SGGridService->SetColumnFormat(col, format);
    SGGridService->SetHeadingBold(col, boldHeading);
    return col;
}

void frmPAYMain::GroupByDay(const QString& sumKey) {
    SGGrid* g = SGGridService;
    g->SetGroupCaption(0, kDayCaption);
    g->AddGroupSum(0, g->ColumnIndex(sumKey));
    g->SetGroupFooterText(0, [](const SGGroupInfo& info) {
        return kDayTotal + (info.sums.isEmpty() ? Currency() : info.sums.first()).Format();
    });
}

void frmPAYMain::GroupRowsByDay(const QList<int>& hiddenColumns) {
    SGGridService->SetGroupBy({SGGridService->ColumnIndex(QStringLiteral("DatePayment"))});
    GroupByDay(QStringLiteral("TotalAmount"));
    for (int col : hiddenColumns)
        SGGridService->SetColumnHidden(col, true);
}

SqlCondition frmPAYMain::DateFilter() const {
    return DateRangeFilter(dtpDateBegin->date(), dtpDateEnd->date());
}

SqlCondition frmPAYMain::SearchOver(const QStringList& columns) const {
    return SearchFilter(txtSearch->text(), columns);
}

bool frmPAYMain::OpenListQuery(const QString& sql, const QVariantList& params, Recordset& out) {
    SharedSQL = sql;
    try {
        if (!MainConnection)
            throw DbError(DbError::GeneralFailure,
                          QStringLiteral("Operation is not allowed when the object is closed."));
        out = MainConnection->Query(SharedSQL, params);
        return true;
    } catch (const DbError& e) {
        // Never a stale or partial list: the grid stays empty and the count reads 0.
        SGGridService->Clear();
        lblSearch->setText(CountLabelText(0));
        MessageBox::Error(e);
        return false;
    }
}

void frmPAYMain::FillRows(const QVector<QVector<QVariant>>& rows) {
    SGGridService->SetRows(rows);
}

void frmPAYMain::FillView(const QString& sql, const QVariantList& params,
                          const std::function<QVector<QVariant>(const QVector<QVariant>&)>& rowOf,
                          const std::function<void()>& arrange) {
    if (!OpenListQuery(sql, params, SharedRecordset))
        return;
    lblSearch->setText(CountLabelText(SharedRecordset.RecordCount()));
    {
        // One batch: the grid regroups and sums once, when the batch ends.
        GridBatch batch(SGGridService);
        LayoutReset();
        QVector<QVector<QVariant>> rows;
        rows.reserve(SharedRecordset.RecordCount());
        for (const QVector<QVariant>& r : SharedRecordset.Rows())
            rows.push_back(rowOf(r));
        FillRows(rows);
        SharedRecordset = Recordset();
        arrange();
    }
    ClosingSteps();
}

// ---- views 1 and 2: all transactions ----

void frmPAYMain::SetupSGGridService() {
    ApplyGridAppearance();
    SGGridService->SetRowCount(0);
    const int key =
        AddViewColumn(QStringLiteral("PaymentPK"), QStringLiteral("PaymentPK"), -1, SGAlign::Default);
    SGGridService->SetColumnHidden(key, true);
    AddViewColumn(QStringLiteral("PaymentID"), QStringLiteral("เลขที่ใบเสร็จ"), 2000, SGAlign::Default);
    AddViewColumn(QStringLiteral("CustomerName"), QStringLiteral("ชื่อลูกค้า/สมาชิก"), 3900, SGAlign::Default);
    AddViewColumn(QStringLiteral("Telephone"), QStringLiteral("ติดต่อ"), 2100, SGAlign::Left);
    AddViewColumn(QStringLiteral("DatePayment"), QStringLiteral("วันที่ทำรายการ"), 2000, SGAlign::Right,
                  SGColumnFormat::Date);
    AddViewColumn(QStringLiteral("TotalAmount"), QStringLiteral("รวมเป็นเงิน"), -1, SGAlign::Right,
                  SGColumnFormat::Money);
}

void frmPAYMain::RecordToSGGRidService(bool search) {
    SharedRecordset = Recordset();
    const SqlCondition where = ListWhere(
        search,
        SearchOver({QStringLiteral("tbl_SV_Payment.PaymentID"), QStringLiteral("tbl_SV_Payment.Telephone"),
                    QStringLiteral("tbl_AR_Customer.CustomerName")}),
        {}, DateFilter());
    const QString sql =
        QStringLiteral(
            "SELECT tbl_SV_Payment.PaymentPK, tbl_SV_Payment.PaymentID, tbl_AR_Customer.CustomerName, "
            "tbl_SV_Payment.Telephone, tbl_SV_Payment.DatePayment, tbl_SV_Payment.TotalAmount "
            "FROM tbl_SV_Payment INNER JOIN tbl_AR_Customer "
            "ON tbl_AR_Customer.CustomerPK = tbl_SV_Payment.CustomerFK") +
        where.sql +
        QStringLiteral("ORDER BY tbl_SV_Payment.DatePayment DESC, tbl_SV_Payment.PaymentID DESC, "
                       "tbl_SV_Payment.PaymentPK DESC");
    DayCache days;
    FillView(
        sql, where.params,
        [&days](const QVector<QVariant>& r) -> QVector<QVariant> {
            return {r[0], Text(r[1]), Text(r[2]), Text(r[3]), days.Day(r[4]), Money(r[5])};
        },
        [this] {
            if (m_serviceView == 2)
                GroupRowsByDay({1, 5});
        });
}

// ---- view 3: postal items ----

void frmPAYMain::SetupSGGridServicePost() {
    ApplyGridAppearance();
    SGGridService->SetRowCount(0);
    const int key = AddViewColumn(QStringLiteral("PayementPK"), QStringLiteral("PaymentPK"), -1,
                                  SGAlign::Default, SGColumnFormat::Text, false);
    SGGridService->SetColumnHidden(key, true);
    AddViewColumn(QStringLiteral("PaymentID"), QStringLiteral("เลขที่ใบเสร็จ"), 2000, SGAlign::Left);
    AddViewColumn(QStringLiteral("PostID"), QStringLiteral("รหัสบริการ"), 2000, SGAlign::Left);
    AddViewColumn(QStringLiteral("DatePayment"), QStringLiteral("วันที่ทำรายการ"), 2000, SGAlign::Right,
                  SGColumnFormat::Date);
    AddViewColumn(QStringLiteral("CustomerName"), QStringLiteral("ลูกค้า/สมาชิก"), 4000, SGAlign::Left);
    const int status =
        AddViewColumn(QStringLiteral("PayReady"), QStringLiteral("สถานะ"), 2000, SGAlign::Right);
    SGGridService->SetColumnLocked(status, true);
    AddViewColumn(QStringLiteral("TotalAmount"), QStringLiteral("จำนวนเงิน"), -1, SGAlign::Right,
                  SGColumnFormat::Money);
}

void frmPAYMain::RecordToSGGRidServicePost(bool search) {
    SharedRecordset = Recordset();
    const SqlCondition where = ListWhere(
        search,
        SearchOver(
            {QStringLiteral("tbl_SV_Payment.PaymentID"), QStringLiteral("tbl_SV_PaymentPost.PostID"),
             QStringLiteral("tbl_SV_Payment.Telephone"), QStringLiteral("tbl_SV_PaymentPost.AddressFrom"),
             QStringLiteral("tbl_SV_PaymentPost.AddressTo"), QStringLiteral("tbl_AR_Customer.CustomerName")}),
        {}, DateFilter());
    const QString sql =
        QStringLiteral(
            "SELECT tbl_SV_Payment.PaymentPK, tbl_SV_Payment.PaymentID, tbl_SV_PaymentPost.PostID, "
            "tbl_SV_Payment.DatePayment, tbl_AR_Customer.CustomerName, tbl_SV_Payment.Telephone, "
            "tbl_SV_PaymentPost.PayReady, tbl_SV_PaymentPost.PayDate, tbl_SV_PaymentPost.PayTime, "
            "tbl_SV_PaymentPost.TotalAmount "
            "FROM (tbl_SV_Payment INNER JOIN tbl_AR_Customer "
            "ON tbl_AR_Customer.CustomerPK = tbl_SV_Payment.CustomerFK) "
            "INNER JOIN tbl_SV_PaymentPost ON tbl_SV_Payment.PaymentPK = tbl_SV_PaymentPost.PaymentPK") +
        where.sql +
        QStringLiteral("ORDER BY tbl_SV_Payment.DatePayment DESC, tbl_SV_Payment.PaymentID DESC, "
                       "tbl_SV_Payment.PaymentPK DESC, tbl_SV_PaymentPost.ItemNo, tbl_SV_PaymentPost.PostPK");
    DayCache days;
    FillView(
        sql, where.params,
        [&days](const QVector<QVariant>& r) -> QVector<QVariant> {
            return {r[0],
                    Text(r[1]),
                    Text(r[2]),
                    days.Day(r[3]),
                    Text(r[4]) + QStringLiteral(" : ") + Text(r[5]),
                    HandOnStatusText(r[6], Text(r[7]), Text(r[8])),
                    Money(r[9])};
        },
        [this] {
            SGGrid* g = SGGridService;
            g->SetGroupBy({g->ColumnIndex(QStringLiteral("DatePayment")),
                           g->ColumnIndex(QStringLiteral("CustomerName"))});
            GroupByDay(QStringLiteral("TotalAmount"));
            g->SetGroupCaption(1, QStringLiteral("ลูกค้า"));
            g->SetColumnHidden(1, true);
            g->SetColumnHidden(4, true);
            g->SetColumnHidden(5, true);
        });
}

// ---- views 4 to 7, 9 to 11 and 13: bill lines ----

namespace {

// Caption of the bill-number column of a bill view.
QString BillNumberCaption(int view) {
    switch (view) {
    case 4:
    case 5:
    case 6:
    case 7:
        return QStringLiteral("ใบแจ้งหนี้/หมายเลขผู้ใช้");
    case 9:
    case 10:
    case 11:
        return QStringLiteral("เลขที่อ้างอิง");
    // Other goods and services hold the bill or reference number like the rest.
    case 13:
        return QStringLiteral("ใบแจ้งหนี้/หมายเลขผู้ใช้");
    default:
        return {};
    }
}

bool IsBillView(int view) {
    return (view >= 4 && view <= 7) || (view >= 9 && view <= 11) || view == 13;
}

} // namespace

void frmPAYMain::SetupSGGridServiceReport() {
    ApplyGridAppearance();
    SGGridService->SetRowCount(0);
    const int key = AddViewColumn(QStringLiteral("PayementPK"), QStringLiteral("PaymentPK"), -1,
                                  SGAlign::Default, SGColumnFormat::Text, false);
    SGGridService->SetColumnHidden(key, true);
    AddViewColumn(QStringLiteral("PaymentID"), QStringLiteral("เลขที่ใบเสร็จ"), 2000, SGAlign::Left);
    AddViewColumn(QStringLiteral("PublicNumber"), BillNumberCaption(m_serviceView), 3000, SGAlign::Left);
    AddViewColumn(QStringLiteral("DatePayment"), QStringLiteral("วันที่ทำรายการ"), 2000, SGAlign::Right,
                  SGColumnFormat::Date);
    AddViewColumn(QStringLiteral("CustomerName"), QStringLiteral("ลูกค้า/สมาชิก"), 4000, SGAlign::Left);
    const int status = AddViewColumn(QStringLiteral("PayReady"), QStringLiteral("สถานะ"), -1, SGAlign::Right);
    SGGridService->SetColumnLocked(status, true);
    AddViewColumn(QStringLiteral("TotalAmount"), QStringLiteral("จำนวนเงิน"), -1, SGAlign::Right,
                  SGColumnFormat::Money);
}

void frmPAYMain::SetupSGGridServiceWater() {
    SetupSGGridServiceReport();
    // Its own caption whatever view is current: the generic setup names column 3 by the view.
    SGGridService->SetColumnCaption(3, BillNumberCaption(4));
}

void frmPAYMain::SetupSGGridServiceElectric() {
    SetupSGGridServiceReport();
    SGGridService->SetColumnCaption(3, BillNumberCaption(5));
}

void frmPAYMain::RecordToSGGRidServiceWater(bool search) {
    if (m_serviceView == 4)
        RecordToSGGRidServiceReport(search, 2);
}

void frmPAYMain::RecordToSGGRidServiceElectric(bool search) {
    if (m_serviceView == 5)
        RecordToSGGRidServiceReport(search, 3);
}

void frmPAYMain::RecordToSGGRidServiceReport(bool search, short serviceKind) {
    SharedRecordset = Recordset();
    if (!IsBillView(m_serviceView))
        return;
    SqlCondition own;
    // The unary "+" keeps the planner on the date index: a kind's lines span every year.
    own.sql = QStringLiteral("+tbl_SV_PaymentPublic.ServiceFK = ?");
    own.params << int(serviceKind);
    const SqlCondition where = ListWhere(search,
                                         SearchOver({QStringLiteral("tbl_SV_Payment.PaymentID"),
                                                     QStringLiteral("tbl_SV_PaymentPublic.PublicNumber"),
                                                     QStringLiteral("tbl_SV_PaymentPublic.PublicID"),
                                                     QStringLiteral("tbl_SV_PaymentPublic.PublicOwner"),
                                                     QStringLiteral("tbl_SV_Payment.Telephone"),
                                                     QStringLiteral("tbl_AR_Customer.CustomerName")}),
                                         own, DateFilter());
    const QString sql =
        QStringLiteral(
            "SELECT tbl_SV_Payment.PaymentPK, tbl_SV_Payment.PaymentID, tbl_SV_PaymentPublic.PublicNumber, "
            "tbl_SV_PaymentPublic.PublicID, tbl_SV_Payment.DatePayment, tbl_AR_Customer.CustomerName, "
            "tbl_SV_Payment.Telephone, tbl_SV_PaymentPublic.PayReady, tbl_SV_PaymentPublic.PayDate, "
            "tbl_SV_PaymentPublic.PayTime, tbl_SV_PaymentPublic.TotalAmount "
            "FROM (tbl_AR_Customer INNER JOIN tbl_SV_Payment "
            "ON tbl_AR_Customer.CustomerPK = tbl_SV_Payment.CustomerFK) "
            "INNER JOIN tbl_SV_PaymentPublic ON tbl_SV_Payment.PaymentPK = tbl_SV_PaymentPublic.PaymentPK") +
        where.sql +
        QStringLiteral(
            "ORDER BY tbl_SV_Payment.DatePayment DESC, tbl_SV_Payment.PaymentID DESC, "
            "tbl_SV_Payment.PaymentPK DESC, tbl_SV_PaymentPublic.ItemNo, tbl_SV_PaymentPublic.PublicPK");
    DayCache days;
    FillView(
        sql, where.params,
        [&days](const QVector<QVariant>& r) -> QVector<QVariant> {
            return {r[0],
                    Text(r[1]),
                    ReferenceWithNumber(Text(r[3]), Text(r[2])),
                    days.Day(r[4]),
                    CustomerWithTelephone(Text(r[5]), Text(r[6])),
                    HandOnStatusText(r[7], Text(r[8]), Text(r[9])),
                    Money(r[10])};
        },
        [this] {
            GroupRowsByDay({1, 4});
        });
}

// ---- view 8: bank transfers ----

void frmPAYMain::SetupSGGridServiceBank() {
    ApplyGridAppearance();
    SGGridService->SetRowCount(0);
    const int key = AddViewColumn(QStringLiteral("PayementPK"), QStringLiteral("PaymentPK"), -1,
                                  SGAlign::Default, SGColumnFormat::Text, false);
    SGGridService->SetColumnHidden(key, true);
    AddViewColumn(QStringLiteral("PaymentID"), QStringLiteral("เลขที่ใบเสร็จ"), 2000, SGAlign::Left);
    AddViewColumn(QStringLiteral("BankNumber"), QStringLiteral("หมายเลขบัญชี"), 3000, SGAlign::Left);
    AddViewColumn(QStringLiteral("DatePayment"), QStringLiteral("วันที่ทำรายการ"), 2000, SGAlign::Right,
                  SGColumnFormat::Date);
    AddViewColumn(QStringLiteral("CustomerName"), QStringLiteral("ลูกค้า/สมาชิก"), 4000, SGAlign::Left);
    const int status = AddViewColumn(QStringLiteral("PayReady"), QStringLiteral("สถานะ"), -1, SGAlign::Right);
    SGGridService->SetColumnLocked(status, true);
    AddViewColumn(QStringLiteral("TotalAmount"), QStringLiteral("จำนวนเงิน"), -1, SGAlign::Right,
                  SGColumnFormat::Money);
}

void frmPAYMain::RecordToSGGRidServiceBank(bool search, short serviceKind) {
    SharedRecordset = Recordset();
    if (m_serviceView != 8)
        return;
    SqlCondition own;
    own.sql = QStringLiteral("+tbl_SV_PaymentBank.ServiceFK = ?");
    own.params << int(serviceKind);
    const SqlCondition where = ListWhere(
        search,
        SearchOver(
            {QStringLiteral("tbl_SV_Payment.PaymentID"), QStringLiteral("tbl_SV_PaymentBank.BankNumber"),
             QStringLiteral("tbl_SV_PaymentBank.BankID"), QStringLiteral("tbl_SV_PaymentBank.BankOwner"),
             QStringLiteral("tbl_SV_Payment.Telephone"), QStringLiteral("tbl_AR_Customer.CustomerName")}),
        own, DateFilter());
    const QString sql =
        QStringLiteral(
            "SELECT tbl_SV_Payment.PaymentPK, tbl_SV_Payment.PaymentID, tbl_AR_Customer.CustomerName, "
            "tbl_SV_Payment.Telephone, tbl_SV_PaymentBank.ServiceFK, tbl_SV_Payment.DatePayment, "
            "tbl_SV_PaymentBank.BankPK, tbl_SV_PaymentBank.PayBank, tbl_SV_PaymentBank.BankNumber, "
            "tbl_SV_PaymentBank.FeeCharge, tbl_SV_PaymentBank.TotalAmount, tbl_SV_PaymentBank.PayReady, "
            "tbl_SV_PaymentBank.BankOwner, tbl_SV_PaymentBank.BankID, tbl_SV_PaymentBank.PayDate, "
            "tbl_SV_PaymentBank.PayTime "
            "FROM (tbl_AR_Customer INNER JOIN tbl_SV_Payment "
            "ON tbl_AR_Customer.CustomerPK = tbl_SV_Payment.CustomerFK) "
            "INNER JOIN tbl_SV_PaymentBank ON tbl_SV_Payment.PaymentPK = tbl_SV_PaymentBank.PaymentPK") +
        where.sql +
        QStringLiteral("ORDER BY tbl_SV_Payment.DatePayment DESC, tbl_SV_Payment.PaymentID DESC, "
                       "tbl_SV_Payment.PaymentPK DESC, tbl_SV_PaymentBank.ItemNo, tbl_SV_PaymentBank.BankPK");
    DayCache days;
    FillView(
        sql, where.params,
        [&days](const QVector<QVariant>& r) -> QVector<QVariant> {
            return {r[0],
                    Text(r[1]),
                    ReferenceWithNumber(Text(r[13]), Text(r[8])),
                    days.Day(r[5]),
                    CustomerWithTelephone(Text(r[2]), Text(r[3])),
                    HandOnStatusText(r[11], Text(r[14]), Text(r[15])),
                    Money(r[10])};
        },
        [this] {
            GroupRowsByDay({1, 4});
        });
}

// ---- view 12: goods ----

void frmPAYMain::SetupSGGridServiceProduct() {
    ApplyGridAppearance();
    SGGridService->SetRowCount(0);
    const int key = AddViewColumn(QStringLiteral("PK"), QStringLiteral("PK"), 0, SGAlign::Left,
                                  SGColumnFormat::Text, false);
    SGGridService->SetColumnHidden(key, true);
    AddViewColumn(QStringLiteral("PaymentID"), QStringLiteral("เลขที่ใบเสร็จ"), 2000, SGAlign::Left);
    AddViewColumn(QStringLiteral("DatePayment"), QStringLiteral("วันที่ทำรายการ"), 2000, SGAlign::Right,
                  SGColumnFormat::Date);
    AddViewColumn(QStringLiteral("CustomerName"), QStringLiteral("ลูกค้า/สมาชิก"), 4000, SGAlign::Left);
    AddViewColumn(QStringLiteral("ProductID"), QStringLiteral("รหัสสินค้า"), 3000, SGAlign::Left);
    AddViewColumn(QStringLiteral("ProductName"), QStringLiteral("ชื่อสินค้า"), 3000, SGAlign::Left);
    AddViewColumn(QStringLiteral("PriceCash"), QStringLiteral("ราคาขาย"), -1, SGAlign::Right,
                  SGColumnFormat::Money);
    AddViewColumn(QStringLiteral("Quantity"), QStringLiteral("จำนวน"), -1, SGAlign::Right,
                  SGColumnFormat::Integer);
    AddViewColumn(QStringLiteral("TotalAmount"), QStringLiteral("จำนวนเงิน"), -1, SGAlign::Right,
                  SGColumnFormat::Money);
}

void frmPAYMain::RecordToSGGRidServiceProduct(bool search, short serviceKind) {
    SharedRecordset = Recordset();
    // The ledger only selects the transactions; each goods line is listed once however many
    // ledger rows its transaction has.
    SqlCondition own;
    own.sql = QStringLiteral("EXISTS (SELECT 1 FROM tbl_SV_PaymentDetail "
                             "WHERE tbl_SV_PaymentDetail.PaymentPK = tbl_SV_Payment.PaymentPK "
                             "AND tbl_SV_PaymentDetail.ServiceFK = ?)");
    own.params << int(serviceKind);
    const SqlCondition where = ListWhere(
        search,
        SearchOver({QStringLiteral("tbl_SV_Payment.PaymentID"), QStringLiteral("tbl_IC_Product.ProductID"),
                    QStringLiteral("tbl_IC_Product.ProductName"), QStringLiteral("tbl_SV_Payment.Telephone"),
                    QStringLiteral("tbl_AR_Customer.CustomerName")}),
        own, DateFilter());
    const QString sql =
        QStringLiteral(
            "SELECT tbl_SV_Payment.PaymentPK, tbl_SV_Payment.PaymentID, tbl_SV_Payment.DatePayment, "
            "tbl_AR_Customer.CustomerName, tbl_SV_Payment.Telephone, tbl_IC_Product.ProductID, "
            "tbl_IC_Product.ProductName, tbl_SV_Product.PriceCash, tbl_SV_Product.Quantity, "
            "tbl_SV_Product.TotalAmount "
            "FROM ((tbl_SV_Product INNER JOIN tbl_SV_Payment "
            "ON tbl_SV_Product.PaymentPK = tbl_SV_Payment.PaymentPK) "
            "INNER JOIN tbl_AR_Customer ON tbl_AR_Customer.CustomerPK = tbl_SV_Payment.CustomerFK) "
            "INNER JOIN tbl_IC_Product ON tbl_SV_Product.ProductFK = tbl_IC_Product.ProductPK") +
        where.sql +
        QStringLiteral("ORDER BY tbl_SV_Payment.DatePayment DESC, tbl_SV_Payment.PaymentID DESC, "
                       "tbl_SV_Payment.PaymentPK DESC, tbl_SV_Product.ItemNo");
    DayCache days;
    FillView(
        sql, where.params,
        [&days](const QVector<QVariant>& r) -> QVector<QVariant> {
            return {r[0],           Text(r[1]),
                    days.Day(r[2]), CustomerWithTelephone(Text(r[3]), Text(r[4])),
                    Text(r[5]),     Text(r[6]),
                    Money(r[7]),    r[8].isNull() ? QVariant(0) : QVariant(r[8].toLongLong()),
                    Money(r[9])};
        },
        [this] {
            GroupRowsByDay({1, 3});
        });
}
