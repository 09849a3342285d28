#pragma once

// A12 address stickers typed by hand: name, address, district, province and post code are added
// to a list (nothing is stored), the first free label of the sheet is chosen, and F7 lays the
// stickers out in the viewer to print or save as PDF.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class ReportViewer;
class SGGrid;

class frmPrintA12Manual : public QWidget {
    Q_OBJECT
public:
    explicit frmPrintA12Manual(QWidget* parent = nullptr);

    void AddData();
    void RemoveData();
    void ClearData();
    // Runs the sticker sheet over the list; with no row, a warning and nothing else.
    void PrintData();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void OnToolClick(int id, const QString& caption, bool printed);
    void ClearInput();

    QLineEdit* txtName = nullptr;
    QPlainTextEdit* txtAddress = nullptr;
    QLineEdit* txtAmphur = nullptr;
    QComboBox* cmbProvince = nullptr;
    QLineEdit* txtPostCode = nullptr;
    QSpinBox* txtFirstLabel = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExit = nullptr;
    SGGrid* SGGridSticker = nullptr;
    ReportViewer* ARViewer = nullptr;
};
