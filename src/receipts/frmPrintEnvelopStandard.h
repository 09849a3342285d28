#pragma once

#include "receipts/PrintWindow.h"

class PostalRows;

// The envelopes of the counter's postal rows (frmPaymentMain's SGGridPost, read through
// PostalRows), previewed in the viewer, printed by its own print tool; F7 builds them again, Esc
// closes.
class frmPrintEnvelopStandard : public PrintWindow {
    Q_OBJECT
public:
    explicit frmPrintEnvelopStandard(QWidget* parent = nullptr);

    // A new envelope run from the counter's postal rows, shown from its first envelope. With no row
    // that names an addressee the clerk is told so and the window closes.
    void PrintEnvelop();

protected:
    void Load() override { PrintEnvelop(); }
    void keyPressEvent(QKeyEvent* e) override;

private:
    static const PostalRows* PostRows();

    ReportViewer* ARViewer = nullptr;
};
