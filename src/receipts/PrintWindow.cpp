/*
 * Lays out a modal dialog with a report viewer above a row of buttons and fits it to the primary
 * screen. A derived class supplies the caption, size and extra title buttons, and fills the viewer
 * in Load(). The constructor never calls Load(); the first showEvent queues it, and m_loaded keeps
 * later shows from doing so again.
 */
#include "receipts/PrintWindow.h"

#include "platform/report/ReportFonts.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ModalWindows.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

PrintWindow::PrintWindow(const QString& name, const QString& caption, Qt::WindowFlags buttons,
                         const QString& viewerName, QSize twips, QWidget* parent)
    : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    // setWindowFlags replaces all earlier flags, so the title bar and close button must be named
    // along with the caller's buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | buttons);
    if (buttons.testFlag(Qt::WindowMinimizeButtonHint))
        ModalWindows::KeepMinimiseButton(this);
    setModal(true);
    const QString tahoma = ReportFonts::Lookup(QStringLiteral("Tahoma")).family;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(Twips(15), Twips(15), Twips(15), Twips(15));
    fraData = new QFrame(this);
    fraData->setObjectName(QStringLiteral("fraData"));
    fraData->setFrameShape(QFrame::StyledPanel);
    auto* dataLayout = new QVBoxLayout(fraData);
    dataLayout->setContentsMargins(Twips(15), Twips(120), Twips(15), Twips(15));
    m_viewer = new ReportViewer(fraData);
    m_viewer->setObjectName(viewerName);
    m_viewer->ToolBar()->setFont(QFont(tahoma));
    dataLayout->addWidget(m_viewer);
    // The stretch of 1 gives spare height to the viewer; the button row takes none.
    outer->addWidget(fraData, 1);

    fraCommand = new QFrame(this);
    fraCommand->setObjectName(QStringLiteral("fraCommand"));
    auto* commandLayout = new QHBoxLayout(fraCommand);
    commandLayout->setContentsMargins(0, 0, Twips(60), 0);
    commandLayout->setSpacing(Twips(60));
    commandLayout->addStretch(1);
    cmdPreview = new QPushButton(QStringLiteral("&ดูก่อนพิมพ์ F7"), fraCommand);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdPreview->setVisible(false); // stands in the frame, never shown
    cmdExit = new QPushButton(QStringLiteral("&ปิดหน้าจอ Esc"), fraCommand);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    QFont buttonFont(tahoma);
    buttonFont.setPointSizeF(8.25);
    for (QPushButton* b : {cmdPreview, cmdExit}) {
        b->setFont(buttonFont);
        b->setAutoDefault(false);
        commandLayout->addWidget(b);
    }
    outer->addWidget(fraCommand);
    connect(cmdExit, &QPushButton::clicked, this, &PrintWindow::CloseWindow);

    QSize size = TwipsSize(twips.width(), twips.height());
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Each side is limited on its own: 1200 x 600 in an area of 1000 x 700 becomes 1000 x 600.
        size = size.boundedTo(area.size());
        setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
    } else {
        resize(size);
    }
}

void PrintWindow::CloseWindow() {
    done(QDialog::Rejected);
}

void PrintWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_loaded)
        return;
    // Set before the call is queued, because Qt can send further show events, for instance when a
    // minimised window is restored. Queuing lets this handler return first, and with this as
    // context the call is dropped if the window is destroyed meanwhile.
    m_loaded = true;
    QMetaObject::invokeMethod(
        this, [this] { Load(); }, Qt::QueuedConnection);
}
