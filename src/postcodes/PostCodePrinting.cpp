/*
 * Holds three independent helpers without shared state: a window size read from the MDI workspace,
 * two extra viewer tools, and a PDF name that is settled before anything is written.
 */
#include "postcodes/PostCodePrinting.h"

#include "platform/report/ReportViewer.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "shell/common/FormRegistry.h"

#include <QFileInfo>
#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>

QSize MainClientSize() {
    // The main window's workspace is its central widget.
    auto* main = qobject_cast<QMainWindow*>(FormRegistry::Loaded(QStringLiteral("frmMain")));
    // A missing main window and a central widget of another type both leave mdi null, so the
    // fallback size serves both.
    if (auto* mdi = main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr) {
        const QWidget* area = mdi->viewport();
        return TwipsSize(PixelsToTwips(area->width()), PixelsToTwips(area->height()));
    }
    // 15000 by 9000 twips is 1000 by 600 pixels at 15 twips a pixel.
    return TwipsSize(15000, 9000);
}

void AddPreviewAndPdfTools(ReportViewer* viewer) {
    viewer->InsertTool(4, QStringLiteral("แสดงผลก่อนพิมพ์ F7"), QIcon::fromTheme(QStringLiteral("view-refresh")), 4);
    viewer->InsertTool(5, QStringLiteral("บันทึกไฟล์ PDF"), QIcon::fromTheme(QStringLiteral("document-save-as")), 5);
}

QString AskPdfFileName(QWidget* parent) {
    QString name = FileDialog::GetSaveFileName(parent, QStringLiteral("บันทึกไฟล์ PDF"), ProgramFolder(),
                                               QStringLiteral("Portable Document Format - PDF (*.pdf)"),
                                               QStringLiteral("pdf"));
    if (name.trimmed().isEmpty())
        return {};
    // Comes before the check for an existing file, so that the question is about the full name:
    // "list" is looked up as "list.pdf".
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".pdf");
    if (QFileInfo::exists(name) &&
        MessageBox::Show(QStringLiteral("ไฟล์ ") + name + QStringLiteral(" มีอยู่แล้ว ต้องการบันทึกทับหรือไม่?"),
                         QStringLiteral("ยืนยันการบันทึกไฟล์"), MsgIcon::Question, MsgButtons::YesNo,
                         MsgAnswer::No) != MsgAnswer::Yes)
        return {};
    return name;
}
