/*
 * Previews envelopes for the postal rows held by the open payment window. Opening the window, F7
 * and one viewer tool all lead to PrintEnvelop, which looks the rows up anew each time and either
 * shows a fresh run or warns and closes.
 */
#include "receipts/frmPrintEnvelopStandard.h"

#include "platform/report/ReportViewer.h"
#include "platform/ui/MessageBox.h"
#include "receipts/arEnvelopStandard.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/PostalRows.h"

#include <QKeyEvent>

frmPrintEnvelopStandard::frmPrintEnvelopStandard(QWidget* parent)
    : PrintWindow(QStringLiteral("frmPrintEnvelopStandard"), QStringLiteral("โปรแกรม Velmora - พิมพ์ซองจดหมาย"),
                  Qt::WindowMinimizeButtonHint, QStringLiteral("ARViewer"), QSize(12000, 7185), parent) {
    ARViewer = m_viewer;
    connect(ARViewer, &ReportViewer::ToolClick, this, [this](int id, const QString&, bool) {
        // Tool 4 rebuilds the run, just as F7 does.
        if (id == 4)
            PrintEnvelop();
    });
    ARViewer->SetZoom(80);
}

const PostalRows* frmPrintEnvelopStandard::PostRows() {
    // Gives null when the loaded window isn't a PostalRows; PrintEnvelop treats that like having
    // no addressee.
    return dynamic_cast<const PostalRows*>(FormRegistry::Loaded(QStringLiteral("frmPaymentMain")));
}

void frmPrintEnvelopStandard::PrintEnvelop() {
    const PostalRows* rows = PostRows();
    bool addressee = false;
    // Rows count from 1, list entries from 0, so column 8 is entry 7; value() gives an empty text
    // for a short row.
    for (int r = 1; rows && r <= rows->RowCount() && !addressee; ++r)
        addressee = !rows->Row(r).value(arEnvelopStandard::AddresseeColumn - 1).trimmed().isEmpty();
    if (!addressee) {
        // Blanks alone name nobody: no empty preview.
        MessageBox::Show(QStringLiteral("ไม่มีรายชื่อผู้รับไปรษณีย์ปลายทาง."), QStringLiteral("รายงานสถานะ"),
                         MsgIcon::Warning);
        CloseWindow();
        return;
    }
    // A new layout for each run, since its row counter starts at 0 and only moves forward.
    arEnvelopStandard envelopes(rows);
    ARViewer->SetDocument(envelopes.Run());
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
