#pragma once

// What the post-code print window and the sticker window share: their size, taken from the main
// window's client area, and the PDF tool of their viewer.

#include <QSize>
#include <QString>

class QWidget;
class ReportViewer;

// The main window's client area (its ScaleWidth and ScaleHeight) in pixels; a fallback size when
// there is no main window (tests).
QSize MainClientSize();

// Adds the two tools of these windows to a viewer: Id 4 "แสดงผลก่อนพิมพ์ F7" and Id 5
// "บันทึกไฟล์ PDF", before its own tool at position 4.
void AddPreviewAndPdfTools(ReportViewer* viewer);

// Asks for the PDF file of the next run: the save dialog (title "บันทึกไฟล์ PDF", the program
// folder, PDF filter), ".pdf" added to a name without an extension, and a question before an
// existing file is replaced. Empty when the clerk cancelled: nothing is to be written.
QString AskPdfFileName(QWidget* parent);
