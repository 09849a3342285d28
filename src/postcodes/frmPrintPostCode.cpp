/*
 * Shows the post-code list for a range and runs it again whenever the range changes. The range is
 * held in the shared PickedStartPostCodeID and PickedEndPostCodeID: the search form writes them,
 * Pick compares them before and after, and PrintData turns them into codes for the query. The
 * constructor resets this shared state and makes a first run, so the dialog opens with the whole
 * list.
 */
#include "postcodes/frmPrintPostCode.h"

#include "platform/db/Connection.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/MessageBox.h"
#include "postcodes/PostCodePrinting.h"
#include "postcodes/arPostCodeList.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The list with the end-of-run PDF export the viewer's PDF tool asks for.
class arPostCodeListRun : public arPostCodeList {
public:
    using arPostCodeList::arPostCodeList;

protected:
    // Reads the shared name at the end of the run, so OnToolClick must set it before calling
    // PrintData.
    void ReportEnd() override { ExportPdfAtEnd(PdfExportFileName); }
};

} // namespace

frmPrintPostCode::frmPrintPostCode(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmPrintPostCode"));
    setWindowTitle(QStringLiteral("พิมพ์ข้อมูลรหัสไปรษณีย์"));
    setModal(true);

    cmdStart = new QPushButton(QStringLiteral("รหัสไปรษณีย์เริ่มต้น"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    txtStart = new QLineEdit(this);
    txtStart->setObjectName(QStringLiteral("txtStart"));
    txtStart->setReadOnly(true);
    cmdEnd = new QPushButton(QStringLiteral("รหัสไปรษณีย์สิ้นสุด"), this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    txtEnd = new QLineEdit(this);
    txtEnd->setObjectName(QStringLiteral("txtEnd"));
    txtEnd->setReadOnly(true);
    for (QPushButton* b : {cmdStart, cmdEnd})
        b->setAutoDefault(false);
    auto* range = new QHBoxLayout;
    range->addWidget(cmdStart);
    range->addWidget(txtStart);
    range->addWidget(cmdEnd);
    range->addWidget(txtEnd);
    range->addStretch(1);

    ARViewer = new ReportViewer(this);
    ARViewer->setObjectName(QStringLiteral("ARViewer"));
    AddPreviewAndPdfTools(ARViewer);
    connect(ARViewer, &ReportViewer::ToolClick, this, &frmPrintPostCode::OnToolClick);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(range);
    outer->addWidget(ARViewer, 1);

    connect(cmdStart, &QPushButton::clicked, this, &frmPrintPostCode::PickStart);
    connect(cmdEnd, &QPushButton::clicked, this, &frmPrintPostCode::PickEnd);

    resize(MainClientSize());
    // The ids are shared variables that outlive the dialog. They must be zeroed before the first
    // run, or it would use the range of an earlier opening while both boxes are empty.
    PickedStartPostCodeID = 0;
    PickedEndPostCodeID = 0;
    PdfExportFileName.clear();
    PrintData();
}

QString frmPrintPostCode::CodeOf(int postCodeID) const {
    // Zero stands for "not picked" and gives an empty code, which leaves that end of the range
    // open.
    if (postCodeID <= 0 || !PostCodeConnection)
        return {};
    return PostCodeConnection->Scalar(QStringLiteral("SELECT PostCode FROM PostCode WHERE PostCodeID = ?"), {postCodeID})
        .toString();
}

void frmPrintPostCode::PrintData() {
    try {
        // A closed connection is raised as a DbError so that it takes the same way out as a failed
        // query.
        if (!PostCodeConnection || !PostCodeConnection->IsOpen())
            throw DbError(DbError::GeneralFailure, QStringLiteral("Operation is not allowed when the object is closed."));
        const QString from = CodeOf(PickedStartPostCodeID);
        const QString to = CodeOf(PickedEndPostCodeID);
        arPostCodeListRun layout(PostCodeDirectory::Between(*PostCodeConnection, from, to));
        ARViewer->SetDocument(layout.Run());
        ARViewer->SetZoom(75);
    } catch (const DbError& e) {
        // Dropping the name keeps a failed export from being carried out by the next preview, and
        // clearing the viewer keeps an old list from passing for the new range.
        PdfExportFileName.clear();
        ARViewer->Clear();
        MessageBox::Error(e);
    }
}

void frmPrintPostCode::Pick(bool start) {
    // The caller name and the side must be set before the form opens, because the search form uses
    // them to decide which shared id to write.
    PostCodeSearchCaller = QStringLiteral("frmPrintPostCode");
    PickingStartCode = start;
    const int before = start ? PickedStartPostCodeID : PickedEndPostCodeID;
    FormRegistry::ShowModalForm(QStringLiteral("frmPostCodeSearch"));
    const int after = start ? PickedStartPostCodeID : PickedEndPostCodeID;
    // Esc leaves the id unchanged, and picking the same row again does too; in both cases the list
    // shown still fits and no run is made.
    if (after == before)
        return;
    (start ? txtStart : txtEnd)->setText(CodeOf(after));
    PrintData();
}

void frmPrintPostCode::PickStart() { Pick(true); }
void frmPrintPostCode::PickEnd() { Pick(false); }

void frmPrintPostCode::OnToolClick(int id, const QString&, bool) {
    if (id == 4) {
        PrintData();
    } else if (id == 5) {
        // Cancelling the file name leaves the current preview alone.
        const QString name = AskPdfFileName(this);
        if (name.isEmpty())
            return;
        PdfExportFileName = name;
        PrintData();
    }
}

void frmPrintPostCode::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F7) {
        PrintData();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}
