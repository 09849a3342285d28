/*
 * Collects recipient addresses in a grid and prints them as stickers through arStickerA12. AddData
 * checks the entry fields and appends one row; PrintData copies the rows into a StickerAddress
 * list, sets the shared Sticker variables, runs the layout and gives the result to the viewer. PDF
 * export takes the same path: OnToolClick puts the chosen name in PdfExportFileName before
 * PrintData, and the run reads it when it ends. The list lives in the grid alone, so closing the
 * window loses it.
 */
#include "postcodes/frmPrintA12Manual.h"

#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/FocusChain.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "postcodes/PostCodePrinting.h"
#include "postcodes/arStickerA12.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"
#include "shell/lists/DetailDialog.h"
#include "shell/lists/ListWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Column 0 exists before the first AddColumn, so the added columns count from 1. The order must
// match the AddColumn calls in the constructor, because cells are written and read by these
// numbers.
enum Col { ColName = 1, ColAddress, ColAmphur, ColProvinceKey, ColProvince, ColPostCode };

// The run with the end-of-run PDF export the viewer's PDF tool asks for.
class arStickerA12Run : public arStickerA12 {
public:
    using arStickerA12::arStickerA12;

protected:
    // The name is read when the run ends, not when the layout is built, so it has to be in place
    // before Run is called.
    void ReportEnd() override { ExportPdfAtEnd(PdfExportFileName); }
};

} // namespace

frmPrintA12Manual::frmPrintA12Manual(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPrintA12Manual"));
    setWindowTitle(QStringLiteral("พิมพ์สติ๊กเกอร์ A12 ติดซองจดหมายแบบด่วน"));

    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(100);
    txtAddress = new QPlainTextEdit(this);
    txtAddress->setObjectName(QStringLiteral("txtAddress"));
    // Tab leaves the box instead of being typed into the address, which gives the keyboard a way
    // out while Enter still starts a new line.
    txtAddress->setTabChangesFocus(true);
    txtAddress->setFixedHeight(Twips(1100));
    txtAmphur = new QLineEdit(this);
    txtAmphur->setObjectName(QStringLiteral("txtAmphur"));
    txtAmphur->setMaxLength(50);
    cmbProvince = new QComboBox(this);
    cmbProvince->setObjectName(QStringLiteral("cmbProvince"));
    txtPostCode = new QLineEdit(this);
    txtPostCode->setObjectName(QStringLiteral("txtPostCode"));
    txtPostCode->setMaxLength(5);
    InstallKeyFilter(txtPostCode, DigitKeyOnly);
    txtFirstLabel = new QSpinBox(this);
    txtFirstLabel->setObjectName(QStringLiteral("txtFirstLabel"));
    // The range matches the twelve labels of a sheet and keeps the value small enough for the
    // unsigned char it is cast to in PrintData.
    txtFirstLabel->setRange(1, 12);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ชื่อผู้รับ :"), txtName);
    form->addRow(QStringLiteral("ที่อยู่ :"), txtAddress);
    form->addRow(QStringLiteral("อำเภอ/เขต :"), txtAmphur);
    form->addRow(QStringLiteral("จังหวัด :"), cmbProvince);
    form->addRow(QStringLiteral("รหัสไปรษณีย์ :"), txtPostCode);
    form->addRow(QStringLiteral("เริ่มพิมพ์ที่ดวงที่ :"), txtFirstLabel);

    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    cmdAdd = button(QStringLiteral("cmdAdd"), QStringLiteral("&เพิ่มรายชื่อ"));
    cmdRemove = button(QStringLiteral("cmdRemove"), QStringLiteral("&ลบรายชื่อ"));
    cmdClear = button(QStringLiteral("cmdClear"), QStringLiteral("ล้า&งรายชื่อทั้งหมด"));
    cmdPrint = button(QStringLiteral("cmdPrint"), QStringLiteral("แสดงผลก่อนพิมพ์ F7"));
    cmdExit = button(QStringLiteral("cmdExit"), QStringLiteral("&ปิดหน้าจอ Esc"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdRemove, cmdClear, cmdPrint, cmdExit})
        buttons->addWidget(b);
    buttons->addStretch(1);

    SGGridSticker = new SGGrid(this);
    SGGridSticker->setObjectName(QStringLiteral("SGGridSticker"));
    ApplyListGridLook(SGGridSticker);
    SGGridSticker->SetReadOnly(true);
    SGGridSticker->SetRowSelection(true);
    SGGridSticker->SetColumnWidth(0, 300);
    SGGridSticker->AddColumn(QStringLiteral("Name"), QStringLiteral("ชื่อผู้รับ"), 2400);
    SGGridSticker->AddColumn(QStringLiteral("Address"), QStringLiteral("ที่อยู่"), 3200);
    SGGridSticker->AddColumn(QStringLiteral("Amphur"), QStringLiteral("อำเภอ/เขต"), 1600);
    SGGridSticker->AddColumn(QStringLiteral("ProvinceFK"), QStringLiteral("ProvinceFK"), 0);
    // The key travels with the row so that PrintData can pass it on, while the user sees the
    // province name in the next column.
    SGGridSticker->SetColumnHidden(ColProvinceKey, true);
    SGGridSticker->AddColumn(QStringLiteral("ProvinceName"), QStringLiteral("จังหวัด"), 1600);
    SGGridSticker->AddColumn(QStringLiteral("PostCode"), QStringLiteral("รหัสไปรษณีย์"), 1200);

    auto* left = new QWidget(this);
    auto* leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(0, 0, 0, 0);
    leftBox->addLayout(form);
    leftBox->addLayout(buttons);
    leftBox->addWidget(SGGridSticker, 1);

    ARViewer = new ReportViewer(this);
    ARViewer->setObjectName(QStringLiteral("ARViewer"));
    AddPreviewAndPdfTools(ARViewer);
    connect(ARViewer, &ReportViewer::ToolClick, this, &frmPrintA12Manual::OnToolClick);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(ARViewer);
    // Index 1 is the viewer, so extra window width goes to the preview and not to the entry side.
    split->setStretchFactor(1, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(split);

    connect(cmdAdd, &QPushButton::clicked, this, &frmPrintA12Manual::AddData);
    connect(cmdRemove, &QPushButton::clicked, this, &frmPrintA12Manual::RemoveData);
    connect(cmdClear, &QPushButton::clicked, this, &frmPrintA12Manual::ClearData);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrintA12Manual::PrintData);
    connect(cmdExit, &QPushButton::clicked, this, [this] { FormRegistry::Unload(this); });

    // txtAddress is left out on purpose of its several lines: with the filter on it, Enter, Up and
    // Down would leave the box instead of working inside the text.
    for (QWidget* w : {static_cast<QWidget*>(txtName), static_cast<QWidget*>(txtAmphur),
                       static_cast<QWidget*>(cmbProvince), static_cast<QWidget*>(txtPostCode),
                       static_cast<QWidget*>(txtFirstLabel)})
        w->installEventFilter(this);

    Guarded([this] {
        // Every province but the placeholder, in key order.
        DetailDialog::FillChoiceList(cmbProvince, QStringLiteral("SELECT ProvincePK, ProvinceName FROM tbl_SM_Province "
                                                                 "WHERE ProvincePK <> 0 ORDER BY ProvincePK"));
    });
    resize(MainClientSize());
}

// Index -1 leaves no province chosen, so the next recipient does not inherit the last one's.
// txtFirstLabel keeps its value because it belongs to the sheet and not to one address.
void frmPrintA12Manual::ClearInput() {
    txtName->clear();
    txtAddress->clear();
    txtAmphur->clear();
    cmbProvince->setCurrentIndex(-1);
    txtPostCode->clear();
    txtName->setFocus();
}

// Both checks come before AppendRow, so a refused entry adds no row and leaves the typed text in
// place for correction. The name is the one required field; address, district, province and post
// code may be empty.
void frmPrintA12Manual::AddData() {
    const QString name = TrimSpaces(txtName->text());
    if (name.isEmpty()) {
        MessageBox::Warning(QStringLiteral("กรุณาป้อนชื่อผู้รับให้เรียบร้อยก่อนด้วย."));
        txtName->setFocus();
        return;
    }
    const QString code = TrimSpaces(txtPostCode->text());
    // An empty code passes, "10200" passes, and a half-typed "1020" is refused. The length limit
    // of the box stops a sixth digit but cannot demand the fifth.
    static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
    if (!code.isEmpty() && !fiveDigits.match(code).hasMatch()) {
        MessageBox::Warning(QStringLiteral("กรุณาป้อนรหัสไปรษณีย์ 5 หลักให้เรียบร้อยก่อนด้วย."));
        txtPostCode->setFocus();
        return;
    }
    const int row = SGGridSticker->AppendRow();
    SGGridSticker->SetCellValue(ColName, row, name);
    // The address is stored as typed, line breaks included, and PrintData takes it back with
    // CellValue. The other texts are trimmed.
    SGGridSticker->SetCellValue(ColAddress, row, txtAddress->toPlainText());
    SGGridSticker->SetCellValue(ColAmphur, row, TrimSpaces(txtAmphur->text()));
    SGGridSticker->SetCellValue(ColProvinceKey, row, DetailDialog::ChoiceKey(cmbProvince, 0));
    SGGridSticker->SetCellValue(ColProvince, row, cmbProvince->currentIndex() < 0 ? QString() : TrimSpaces(cmbProvince->currentText()));
    SGGridSticker->SetCellValue(ColPostCode, row, code);
    // The shared count has to follow the grid after each row added or removed; it is a copy and
    // does not update itself.
    StickerRowCount = short(SGGridSticker->RowCount());
    ClearInput();
}

void frmPrintA12Manual::RemoveData() {
    const int row = SGGridSticker->CurrentRow();
    // Data rows count from 1, so a lower number means that no recipient is current and there is
    // nothing to remove.
    if (row < 1)
        return;
    SGGridSticker->RemoveRow(row);
    StickerRowCount = short(SGGridSticker->RowCount());
}

void frmPrintA12Manual::ClearData() {
    SGGridSticker->Clear();
    StickerRowCount = 0;
    // The preview goes with the list, otherwise it would still show stickers for recipients that
    // are no longer there.
    ARViewer->Clear();
}

void frmPrintA12Manual::PrintData() {
    const int rows = SGGridSticker->RowCount();
    if (rows < 1) {
        // A name left waiting here would make a later, ordinary preview write a PDF.
        PdfExportFileName.clear();
        MessageBox::Warning(QStringLiteral("กรุณาเพิ่มรายชื่อผู้รับก่อนพิมพ์สติ๊กเกอร์ด้วย."));
        return;
    }
    QList<StickerAddress> carrier;
    // Rows are read from 1 to the row count inclusive, and the order of the grid becomes the order
    // of the list given to the layout.
    for (int r = 1; r <= rows; ++r)
        carrier.append({SGGridSticker->CellText(ColName, r), SGGridSticker->CellValue(ColAddress, r).toString(),
                        SGGridSticker->CellText(ColAmphur, r), SGGridSticker->CellValue(ColProvinceKey, r).toInt(),
                        SGGridSticker->CellText(ColProvince, r), SGGridSticker->CellText(ColPostCode, r)});
    // The shared values are set before the layout is built and run. With first label 5 and 3 rows
    // the last label is 5 + 3 - 1 = 7. The number does not wrap at the end of a sheet: first label
    // 10 with 5 rows gives 14.
    StickerFirstLabel = static_cast<unsigned char>(txtFirstLabel->value());
    StickerRowCount = short(rows);
    StickerLastLabel = StickerFirstLabel + rows - 1;
    StickerCurrentRow = 1;
    arStickerA12Run layout(carrier);
    ARViewer->SetDocument(layout.Run());
    ARViewer->SetZoom(60);
}

// Tool 4 lays the list out again. Tool 5 asks for a file name first and then makes the same run,
// which does the export at its end.
void frmPrintA12Manual::OnToolClick(int id, const QString&, bool) {
    if (id == 4) {
        PrintData();
    } else if (id == 5) {
        // Tested before the file dialog, so the user is not asked to name a file for an empty
        // list.
        if (SGGridSticker->RowCount() < 1) {
            PrintData(); // the warning
            return;
        }
        const QString name = AskPdfFileName(this);
        // An empty answer ends the command with no run, and PdfExportFileName stays as it was.
        if (name.isEmpty())
            return;
        PdfExportFileName = name;
        PrintData();
    }
}

// Returning true swallows the key, so the field does not also act on it. Down is left to the
// province box, which uses it to change the choice. Up is left to both the province box and the
// label number, where it changes the value; Down in the label number moves to the next field.
bool frmPrintA12Manual::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down) &&
            !(watched == cmbProvince && k->key() == Qt::Key_Down)) {
            // Enter and Down move on, as in every entry form of the program.
            FocusNextField(static_cast<QWidget*>(watched));
            return true;
        }
        if (k->key() == Qt::Key_Up && watched != cmbProvince && watched != txtFirstLabel) {
            FocusPreviousField(static_cast<QWidget*>(watched));
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// Keys arrive here when the focused child has not consumed them. The Escape branch returns
// straight after Unload, so nothing touches the form once it has been unloaded.
void frmPrintA12Manual::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F7:
        PrintData();
        return;
    case Qt::Key_Escape:
        FormRegistry::Unload(this);
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}
