/*
 * Runs a modal dialog in which the clerk searches a list and picks one record, whose key is left
 * in the global PickedPK, or -1 when nothing was picked. Tool bar ids go through Execute and
 * window keys through WindowKey, and both reach the same actions. Choose and CloseWithoutChoice
 * end in done(), which settles PickedPK. Rows are loaded by RecordToSGGridData, and Activated
 * repeats the load when an editor has set the global DataSaved.
 */
#include "customers/PickerWindow.h"

#include "platform/grid/SGGrid.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/FocusChain.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"
#include "shell/lists/ListFilter.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Both sizes come in twips, 1440 to the inch, and are converted only at the resize and minimum
// size calls near the end.
PickerWindow::PickerWindow(QSize designTwips, QSize minTwips, QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont f9(QStringLiteral("Tahoma"));
    f9.setPointSize(9);

    CommandBars =
        BuildToolBar(this, QStringLiteral("Standard"),
                     {{ID_ADD, QStringLiteral("เพิ่ม F3"), QStringLiteral("list-add"), {}},
                      {ID_EDIT, QStringLiteral("แก้ไข F4"), QStringLiteral("document-properties"), {}},
                      {ID_DELETE, QStringLiteral("ลบ F5"), QStringLiteral("edit-delete"), {}},
                      {ID_REFRESH, QStringLiteral("แสดงทั้งหมด"), QStringLiteral("view-refresh"), {}},
                      {ID_CLOSE, QStringLiteral("ปิดหน้าจอ"), QStringLiteral("window-close"), {}}},
                     [this](int id) { Execute(id); });
    CommandBars->setIconSize(QSize(32, 32));
    CommandBars->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    fraData = new QGroupBox(this);
    fraData->setObjectName(QStringLiteral("fraData"));
    lblSearch = new QLabel(QStringLiteral("ค้นหาข้อมูล"), fraData);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    lblSearch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold9 = f9;
    bold9.setBold(true);
    lblSearch->setFont(bold9);
    txtSearch = new QLineEdit(fraData);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setFont(f9);
    txtSearch->setStyleSheet(QStringLiteral("QLineEdit#txtSearch { color: blue; background: white; }"));
    txtSearch->setMinimumWidth(Twips(2775));
    cmdSearch = new QToolButton(fraData);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setIcon(CommandIcon(QStringLiteral("edit-find")));
    cmdSearch->setToolTip(QStringLiteral("ค้นหา"));
    cmdSearch->setFixedSize(TwipsSize(345, 345));
    lblCount = new QLabel(fraData);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setFont(f9);
    lblCount->setStyleSheet(QStringLiteral("QLabel#lblCount { color: navy; }"));
    SGGridData = new SGGrid(fraData);
    SGGridData->setObjectName(QStringLiteral("SGGridData"));

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(lblSearch);
    searchRow->addWidget(txtSearch);
    searchRow->addWidget(cmdSearch);
    searchRow->addWidget(lblCount, 1);
    auto* frame = new QVBoxLayout(fraData);
    frame->setContentsMargins(1, 4, 1, 1);
    frame->addLayout(searchRow);
    frame->addWidget(SGGridData, 1);

    cmdSelect = new QPushButton(QStringLiteral("เ&ลือกรายการ F9"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdExit = new QPushButton(QStringLiteral("&ปิดหน้าจอ Esc"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton* b : {cmdSelect, cmdExit}) {
        b->setMinimumSize(TwipsSize(1755, 555));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in
        // another control could then click one of them.
        b->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdExit);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 4, 4);
    outer->addWidget(CommandBars);
    outer->addWidget(fraData, 1);
    outer->addLayout(buttons);

    setTabOrder(txtSearch, cmdSearch);
    setTabOrder(cmdSearch, SGGridData);
    setTabOrder(SGGridData, cmdSelect);
    setTabOrder(cmdSelect, cmdExit);

    connect(cmdSearch, &QToolButton::clicked, this, [this] { SearchData(); });
    connect(cmdSelect, &QPushButton::clicked, this, &PickerWindow::Choose);
    connect(cmdExit, &QPushButton::clicked, this, &PickerWindow::CloseWithoutChoice);
    connect(SGGridData, &SGGrid::EnterPressed, this, [this] { Choose(); });
    // Data rows count from 1, so a double-click reported for row 0 chooses nothing.
    connect(SGGridData, &SGGrid::DoubleClicked, this, [this](int row, int) {
        if (row > 0)
            Choose();
    });

    resize(TwipsSize(designTwips.width(), designTwips.height()));
    setMinimumSize(TwipsSize(minTwips.width(), minTwips.height()));
    ApplyGridLook();

    // The window keys, wherever the focus is in the window; the search box and the buttons'
    // keys before those controls see them.
    new KeyPreview(this, [this](QKeyEvent* e, QWidget*) { return WindowKey(e); });
    // Runs after the controls exist, because findChildren sees only what has been created; a
    // control added later gets no filter from this loop. The window() test leaves out children
    // that are windows of their own.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->window() == this)
            w->installEventFilter(this);
}

void PickerWindow::ApplyGridLook() {
    SGGrid* g = SGGridData;
    g->SetReadOnly(true);
    g->SetRowSelection(true);
    SGStyle normal;
    normal.fontFamily = QStringLiteral("Tahoma");
    normal.pointSize = 9;
    g->SetStyle(SGStylePart::Normal, normal);
    // Headings share the normal style here; bold is set column by column in AddListColumn.
    g->SetStyle(SGStylePart::Heading, normal);
    SGStyle selection;
    selection.foreColor = Qt::white;
    selection.backColor = QColor(0, 128, 127);
    g->SetStyle(SGStylePart::Selection, selection);
    SGStyle inactive;
    inactive.foreColor = Qt::black;
    g->SetStyle(SGStylePart::InactiveSelection, inactive);
}

// Returns the new column's index for further set-up. Whatever the order of calls, column 1 must
// carry the record key, because CurrentKeyText reads it from there.
int PickerWindow::AddListColumn(const QString& key, const QString& caption, int widthTwips,
                                bool boldHeading) {
    const int col = SGGridData->AddColumn(key, caption, widthTwips);
    SGGridData->SetHeadingBold(col, boldHeading);
    return col;
}

// Fills the grid and the count label from the query that ListQuery builds for the trimmed search
// text. The result is the number of rows; 0 can mean either no match or a failed load, and in the
// second case the error box has already been shown.
int PickerWindow::RecordToSGGridData() {
    QString sql;
    QVariantList params;
    ListQuery(txtSearch->text().trimmed(), sql, params);
    try {
        // Thrown inside the try, so a missing connection takes the same path as a failed query:
        // empty grid, count 0, error box.
        if (!MainConnection)
            throw DbError(DbError::GeneralFailure,
                          QStringLiteral("Operation is not allowed when the object is closed."));
        const Recordset rs = MainConnection->Query(sql, params);
        SGGridData->SetRows(rs.Rows());
        lblCount->setText(CountLabelText(rs.RecordCount()));
        return rs.RecordCount();
    } catch (const DbError& e) {
        // Never a stale list: empty, counting 0.
        SGGridData->Clear();
        lblCount->setText(CountLabelText(0));
        MessageBox::Error(e, MsgIcon::Warning);
        return 0;
    }
}

// Drops the quote and the percent sign, which have a meaning in SQL text and LIKE patterns, and
// writes the result back so the clerk sees what is searched. "50%" becomes "50" and gives true; "%
// " leaves a single blank and gives false.
bool PickerWindow::CleanSearchBox() {
    QString text = txtSearch->text();
    text.remove(u'\'');
    text.remove(u'%');
    txtSearch->setText(text);
    return !text.trimmed().isEmpty();
}

QString PickerWindow::CurrentKeyText() const {
    const int row = SGGridData->CurrentRow();
    return row > 0 ? SGGridData->CellText(1, row) : QString();
}

// Gives -1 for no current row, a blank cell or text that is not an int. A key of 0 is passed on as
// a real one, so callers must test for below 0, not for 0: "12 " gives 12, "0" gives 0, "" gives
// -1.
int PickerWindow::CurrentKey() const {
    bool ok = false;
    const int key = CurrentKeyText().trimmed().toInt(&ok);
    return ok ? key : -1;
}

void PickerWindow::FocusList() {
    SGGridData->View()->setFocus(Qt::OtherFocusReason);
}

void PickerWindow::Choose() {
    const int key = CurrentKey();
    // Without a current row nothing is chosen: 0 would name the walk-in customer or reset a
    // good's group or unit.
    if (key < 0) {
        CloseWithoutChoice();
        return;
    }
    PickedPK = key;
    // Must be set before accept(), which calls done(); otherwise done() would put PickedPK back to
    // -1.
    m_chosen = true;
    accept();
}

void PickerWindow::CloseWithoutChoice() {
    reject();
}

// Accepting, rejecting and closing from the title bar, which Qt turns into a reject, pass through
// here. PickedPK survives only when Choose set the flag and the result is Accepted, so callers can
// rely on -1 for a cancelled pick.
void PickerWindow::done(int r) {
    if (!m_chosen || r != QDialog::Accepted)
        PickedPK = -1;
    QDialog::done(r);
}

// When m_loadFailed is set the dialog is not shown at all. done() does not run on this path, so
// PickedPK and the result code are set by hand to look like a cancel.
int PickerWindow::exec() {
    if (m_loadFailed) {
        PickedPK = -1;
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// Activated reads DataSaved straight after the call, so the form has to be modal and closed by
// then for its save to be noticed.
void PickerWindow::OpenEditor(const QString& name) {
    FormRegistry::ShowModalForm(name);
    Activated();
}

// Reloads the list only after a save, then places the focus. The columns are set up before the
// rows are loaded into them. RecordToSGGridData handles a database error itself, so the flag is
// cleared even when the reload fails and the next activation does not try again.
void PickerWindow::Activated() {
    if (DataSaved) {
        SetupSGGridData();
        RecordToSGGridData();
        DataSaved = false;
    }
    if (QWidget* w = FocusAfterActivation())
        w->setFocus(Qt::OtherFocusReason);
}

// The search box is the default place for the focus. Activated also accepts null, which leaves the
// focus where it is.
QWidget* PickerWindow::FocusAfterActivation() const {
    return txtSearch;
}

// Claims no key, so WindowKey reports keys it does not know as not handled.
bool PickerWindow::ExtraKey(int) {
    return false;
}

void PickerWindow::Execute(int id) {
    switch (id) {
    case ID_ADD:
        NewData();
        break;
    case ID_EDIT:
        EditData();
        break;
    case ID_DELETE:
        DeleteData();
        break;
    case ID_REFRESH:
        RefreshData();
        break;
    case ID_CLOSE:
        CloseWithoutChoice();
        break;
    default:
        break;
    }
}

bool PickerWindow::WindowKey(QKeyEvent* e) {
    // Keys with Ctrl or Alt are left alone, so Alt+F4 does not open the editor as F4 does. Shift
    // is not tested, and Shift+F3 adds like F3.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_F3:
        NewData();
        return true;
    case Qt::Key_F4:
        EditData();
        return true;
    case Qt::Key_F9:
        Choose();
        return true;
    case Qt::Key_Escape:
        CloseWithoutChoice();
        return true;
    default:
        return ExtraKey(e->key());
    }
}

bool PickerWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* ke = static_cast<QKeyEvent*>(e);
    const int key = ke->key();
    // Returning true stops Enter here, so neither the box nor the dialog handles it a second time.
    if (watched == txtSearch && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        SearchData();
        return true;
    }
    // On these three buttons the arrows walk through the fields: Down and Right forward, Up and
    // Left back. The grid is not in the test, so its arrows still move between rows.
    if (watched == cmdSearch || watched == cmdSelect || watched == cmdExit) {
        if (key == Qt::Key_Down || key == Qt::Key_Right) {
            FocusNextField(static_cast<QWidget*>(watched));
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Left) {
            FocusPreviousField(static_cast<QWidget*>(watched));
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Centres the window and runs the first activation once; a later show keeps the place the clerk
// moved it to. The base call comes first.
void PickerWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    if (QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // Half the frame is taken off the centre of the free screen area. With an area of 1920 by
        // 1040 at 0,0 and a frame of 800 by 600, the centre 959,519 gives a top left corner of
        // 559,219.
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    Activated();
}
