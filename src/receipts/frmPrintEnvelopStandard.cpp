#include "receipts/frmPrintEnvelopStandard.h"

#include "platform/grid/SGGrid.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "receipts/arEnvelopStandard.h"
#include "shell/common/FormRegistry.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

frmPrintEnvelopStandard::frmPrintEnvelopStandard(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPrintEnvelopStandard"));
    setWindowTitle(QStringLiteral("โปรแกรม Velmora - พิมพ์ซองจดหมาย"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(Twips(15), Twips(15), Twips(15), Twips(15));
    fraData = new QFrame(this);
    fraData->setObjectName(QStringLiteral("fraData"));
    fraData->setFrameShape(QFrame::StyledPanel);
    auto* dataLayout = new QVBoxLayout(fraData);
    dataLayout->setContentsMargins(Twips(15), Twips(120), Twips(15), Twips(15));
    ARViewer = new ReportViewer(fraData);
    ARViewer->setObjectName(QStringLiteral("ARViewer"));
    ARViewer->ToolBar()->setFont(QFont(ReportFonts::Lookup(QStringLiteral("Tahoma")).family));
    dataLayout->addWidget(ARViewer);
    outer->addWidget(fraData, 1);

    fraCommand = new QFrame(this);
    fraCommand->setObjectName(QStringLiteral("fraCommand"));
    auto* commandLayout = new QHBoxLayout(fraCommand);
    commandLayout->setContentsMargins(0, 0, Twips(60), 0);
    commandLayout->setSpacing(Twips(60));
    commandLayout->addStretch(1);
    cmdPreview = new QPushButton(QStringLiteral("&ดูก่อนพิมพ์ F7"), fraCommand);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdPreview->setVisible(false); // stands in the frame, never shown, does nothing
    cmdExit = new QPushButton(QStringLiteral("&ปิดหน้าจอ Esc"), fraCommand);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    QFont buttons(ReportFonts::Lookup(QStringLiteral("Tahoma")).family);
    buttons.setPointSizeF(8.25);
    for (QPushButton* b : {cmdPreview, cmdExit}) {
        b->setFont(buttons);
        b->setAutoDefault(false);
        commandLayout->addWidget(b);
    }
    outer->addWidget(fraCommand);
    connect(cmdExit, &QPushButton::clicked, this, &frmPrintEnvelopStandard::CloseWindow);
    connect(ARViewer, &ReportViewer::ToolClick, this, [this](int id, const QString&, bool) {
        if (id == 4)
            PrintEnvelop();
    });

    // 12000 x 7185 twips, centred, within the screen's working area.
    QSize size = TwipsSize(12000, 7185);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        size = size.boundedTo(area.size());
        setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
    } else {
        resize(size);
    }
    ARViewer->SetZoom(80);
}

const SGGrid* frmPrintEnvelopStandard::PostRows() {
    QWidget* counter = FormRegistry::Loaded(QStringLiteral("frmPaymentMain"));
    return counter ? counter->findChild<SGGrid*>(QStringLiteral("SGGridPost")) : nullptr;
}

void frmPrintEnvelopStandard::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_loaded)
        return;
    m_loaded = true;
    QMetaObject::invokeMethod(this, &frmPrintEnvelopStandard::PrintEnvelop, Qt::QueuedConnection);
}

void frmPrintEnvelopStandard::PrintEnvelop() {
    const SGGrid* rows = PostRows();
    bool addressee = false;
    for (int r = 1; rows && r <= rows->RowCount() && !addressee; ++r)
        addressee = !rows->CellText(arEnvelopStandard::AddresseeColumn, r).trimmed().isEmpty();
    if (!addressee) {
        // Blanks alone name nobody: no empty preview.
        MessageBox::Show(QStringLiteral("ไม่มีรายชื่อผู้รับไปรษณีย์ปลายทาง."), QStringLiteral("รายงานสถานะ"),
                         MsgIcon::Warning);
        CloseWindow();
        return;
    }
    arEnvelopStandard envelopes(rows);
    ARViewer->SetDocument(envelopes.Run());
}

void frmPrintEnvelopStandard::CloseWindow() {
    done(QDialog::Rejected);
}

void frmPrintEnvelopStandard::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F7:
        PrintEnvelop();
        return;
    case Qt::Key_Escape:
        CloseWindow();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}
