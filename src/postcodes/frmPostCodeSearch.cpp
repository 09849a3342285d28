/*
 * Runs the pop-up that finds a directory row and hands it back through shared variables. Fill sets
 * up the grid and runs the query, first for the whole directory and later for the text in the
 * search box. The select button, F9, a double click and Enter in the grid all lead to
 * ChooseCurrent, which stores the key and post code and closes the dialog. The caller has to set
 * PostCodeSearchCaller, and for the print window PickingStartCode, before a row is chosen.
 */
#include "postcodes/frmPostCodeSearch.h"

#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "postcodes/PostCodeDirectory.h"
#include "shell/common/modPublicVar.h"
#include "shell/lists/ListFilter.h"
#include "shell/lists/ListWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmPostCodeSearch::frmPostCodeSearch(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmPostCodeSearch"));
    setWindowTitle(QStringLiteral("ค้นหารหัสไปรษณีย์"));
    setModal(true);

    auto* lblCustomer = new QLabel(QStringLiteral("ค้นหาข้อมูล :"), this);
    lblCustomer->setObjectName(QStringLiteral("lblCustomer"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cmdSearch = new QPushButton(QStringLiteral("ค้นหา"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    // With auto-default on, a focused button in a dialog takes Enter as its own click; here Enter
    // is kept for searching and choosing.
    cmdSearch->setAutoDefault(false);
    lblSearch = new QLabel(CountLabelText(0), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(lblCustomer);
    searchRow->addWidget(txtSearch, 1);
    searchRow->addWidget(cmdSearch);
    searchRow->addWidget(lblSearch);

    SGGridPostCode = new SGGrid(this);
    SGGridPostCode->setObjectName(QStringLiteral("SGGridPostCode"));

    cmdSelect = new QPushButton(QStringLiteral("&เลือก F9"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setAutoDefault(false);
    cmdExit = new QPushButton(QStringLiteral("&ปิดหน้าจอ Esc"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdExit);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(searchRow);
    outer->addWidget(SGGridPostCode, 1);
    outer->addLayout(buttons);

    connect(cmdSearch, &QPushButton::clicked, this, &frmPostCodeSearch::SearchData);
    connect(cmdSelect, &QPushButton::clicked, this, [this] { ChooseCurrent(); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(SGGridPostCode, &SGGrid::DoubleClicked, this, [this](int, int) { ChooseCurrent(); });
    connect(SGGridPostCode, &SGGrid::EnterPressed, this, [this](int, int) { ChooseCurrent(); });
    // The filter sees keys before the line edit does, so that Enter there starts a search instead
    // of going on to keyPressEvent, which would choose a row.
    txtSearch->installEventFilter(this);

    resize(TwipsSize(9600, 6600));
    // Comes last because it writes to the grid and the count label and reads the search box.
    Fill(false);
}

void frmPostCodeSearch::Fill(bool search) {
    ApplyListGridLook(SGGridPostCode);
    SGGridPostCode->SetReadOnly(true);
    SGGridPostCode->SetRowSelection(true);
    SGGridPostCode->SetColumnWidth(0, 0);
    // Added first, so it is column 1 after the zero-width column 0, and the post code becomes
    // column 5. ChooseCurrent reads both by these numbers, so a column put in between must change
    // them there too.
    const int key = SGGridPostCode->AddColumn(QStringLiteral("PostCodeID"), QStringLiteral("PostCodeID"), 0);
    SGGridPostCode->SetColumnHidden(key, true);
    SGGridPostCode->AddColumn(QStringLiteral("ProvinceName"), QStringLiteral("จังหวัด"), 2000);
    SGGridPostCode->AddColumn(QStringLiteral("Amphur"), QStringLiteral("อำเภอ/เขต"), 2400);
    SGGridPostCode->AddColumn(QStringLiteral("Tambol"), QStringLiteral("ตำบล/แขวง"), 2400);
    const int code = SGGridPostCode->AddColumn(QStringLiteral("PostCode"), QStringLiteral("รหัสไปรษณีย์"), 1400);
    SGGridPostCode->SetColumnAlignment(code, SGAlign::Center);
    try {
        // Thrown inside the try, so a closed directory ends like a failed query: empty grid, count
        // 0 and a warning.
        if (!PostCodeConnection || !PostCodeConnection->IsOpen())
            throw DbError(DbError::GeneralFailure, QStringLiteral("Operation is not allowed when the object is closed."));
        const SqlCondition where = ListWhere(search, SearchFilter(txtSearch->text(), PostCodeDirectory::SearchColumns()),
                                             {}, {});
        // No blank is added after Select, so where.sql must be empty or bring its own leading
        // space. Its values travel apart in where.params.
        Recordset rs = PostCodeConnection->Query(
            PostCodeDirectory::Select() + where.sql + QLatin1Char(' ') + PostCodeDirectory::OrderBy(), where.params);
        QVector<QVector<QVariant>> rows;
        rows.reserve(rs.RecordCount());
        for (const QVector<QVariant>& r : rs.Rows())
            rows.push_back(PostCodeDirectory::Row(r));
        SGGridPostCode->SetRows(rows);
        lblSearch->setText(CountLabelText(int(rows.size())));
    } catch (const DbError& e) {
        // Clears whatever the grid held, so that no rows from an earlier search stand beside the
        // error message.
        SGGridPostCode->Clear();
        lblSearch->setText(CountLabelText(0));
        MessageBox::Error(e, MsgIcon::Warning);
    }
}

// When PrepareSearchBox returns false the whole directory is shown again.
void frmPostCodeSearch::SearchData() {
    if (!PrepareSearchBox(txtSearch))
        Fill(false);
    else
        Fill(true);
    // Moves the focus to the rows, so that the arrow keys and Enter work on the result at once.
    SGGridPostCode->View()->setFocus();
}

// Returns false and leaves the dialog open when no data row is current (rows count from 1) or the
// row has no positive key.
bool frmPostCodeSearch::ChooseCurrent() {
    const int row = SGGridPostCode->CurrentRow();
    if (row < 1)
        return false;
    const int key = SGGridPostCode->CellValue(1, row).toInt();
    if (key <= 0)
        return false;
    SelectedPostCodeID = key;
    PickedPostCode = SGGridPostCode->CellText(5, row);
    // The print window uses this pop-up for both ends of its range. PickingStartCode tells which
    // end is meant, and the key of the other end keeps its value.
    if (PostCodeSearchCaller == QLatin1String("frmPrintPostCode")) {
        if (PickingStartCode)
            PickedStartPostCodeID = key;
        else
            PickedEndPostCodeID = key;
    }
    // Follows the assignments above, because closing the dialog lets the caller go on and read
    // them.
    accept();
    return true;
}

// Returning true keeps the key from the line edit and from the dialog; other keys go on as usual.
bool frmPostCodeSearch::eventFilter(QObject* watched, QEvent* e) {
    if (watched == txtSearch && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            SearchData();
            return true;
        }
        // Down leads from the search box into the grid without a new search.
        if (k->key() == Qt::Key_Down) {
            SGGridPostCode->View()->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Receives the keys that the focused child did not use, so F9 and Esc work from the search box as
// well.
void frmPostCodeSearch::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F9:
        ChooseCurrent();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter anywhere but the search box chooses the current row.
        ChooseCurrent();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}
