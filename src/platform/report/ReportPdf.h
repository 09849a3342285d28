#pragma once

#include <QString>

class ReportDocument;

// Writes a run's pages to a PDF file (fonts embedded, one PDF page per report page at the
// paper's size). The file is written through QSaveFile: a failed write leaves a file that was
// already there as it was.
class ReportPdf {
public:
    static bool Write(const ReportDocument& doc, const QString& path);
    // Write, and on failure the standard error box "ไม่สามารถบันทึกไฟล์ PDF ได้: " + path.
    static bool Save(const ReportDocument& doc, const QString& path);
    static QString FailureText(const QString& path);
};
