/*
 * Paints a report's pages one after another into a PDF. Write tells success or failure by its
 * return value alone; Save calls it and adds the error box.
 */
#include "platform/report/ReportPdf.h"

#include "platform/report/ReportDocument.h"
#include "platform/ui/MessageBox.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

bool ReportPdf::Write(const ReportDocument& doc, const QString& path) {
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool painted = false;
    {
        // The writer has a block of its own so that it is destroyed, and done with the file,
        // before the commit or cancel below.
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Velmora"));
        writer.setResolution(1440); // one device unit is one twip
        // Empty margins keep the painter's origin at the paper's corner.
        writer.setPageLayout(QPageLayout(doc.setup.paper, doc.setup.orientation, QMarginsF()));
        QPainter painter;
        if (painter.begin(&writer)) {
            for (int i = 0; i < doc.PageCount(); ++i) {
                // A new writer already stands on its first page, so breaks start with the second.
                if (i > 0)
                    writer.newPage();
                doc.PaintPage(painter, i);
            }
            painted = painter.end();
        }
    }
    if (!painted) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString ReportPdf::FailureText(const QString& path) {
    return QStringLiteral("ไม่สามารถบันทึกไฟล์ PDF ได้: ") + path;
}

bool ReportPdf::Save(const ReportDocument& doc, const QString& path) {
    if (Write(doc, path))
        return true;
    MessageBox::Show(FailureText(path), QStringLiteral("รายงานความผิดพลาด"), MsgIcon::Critical);
    return false;
}
