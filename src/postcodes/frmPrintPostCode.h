#pragma once

// The printed post-code list: the rows whose post code lies between the two codes picked with
// the start and end buttons (all rows while none is picked), previewed, printed or saved as PDF.
// Modal, so the directory's connection stays open under it.

#include <QDialog>

class QLineEdit;
class QPushButton;
class ReportViewer;

class frmPrintPostCode : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintPostCode(QWidget* parent = nullptr);

    // Lays out the list for the range picked and shows it; with PdfExportFileName set the run
    // also writes that file and empties the name.
    void PrintData();
    void PickStart();
    void PickEnd();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Pick(bool start);
    void OnToolClick(int id, const QString& caption, bool printed);
    QString CodeOf(int postCodeID) const;

    QPushButton* cmdStart = nullptr;
    QLineEdit* txtStart = nullptr;
    QPushButton* cmdEnd = nullptr;
    QLineEdit* txtEnd = nullptr;
    ReportViewer* ARViewer = nullptr;
};
