#pragma once

#include <QDialog>

class QFrame;
class QPushButton;
class ReportViewer;
class SGGrid;

// The envelopes of the counter's postal rows (frmPaymentMain's SGGridPost), previewed in the
// viewer, printed by its own print tool; F7 builds them again, Esc closes.
class frmPrintEnvelopStandard : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintEnvelopStandard(QWidget* parent = nullptr);

    // A new envelope run from the counter's grid, shown from its first envelope. With no row
    // that names an addressee the clerk is told so and the window closes.
    void PrintEnvelop();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    static const SGGrid* PostRows();
    void CloseWindow();

    bool m_loaded = false;
    QFrame* fraData = nullptr;
    QFrame* fraCommand = nullptr;
    ReportViewer* ARViewer = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdExit = nullptr;
};
