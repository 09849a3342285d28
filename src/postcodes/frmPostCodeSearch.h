#pragma once

// The post-code search pop-up: the whole directory, a search box over its four columns, and a
// choice by F9, Enter or a double-click. A choice sets SelectedPostCodeID and PickedPostCode, and
// for the print window (PostCodeSearchCaller "frmPrintPostCode") the start or the end of its range
// as PickingStartCode says. Esc leaves every variable as it was.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class SGGrid;

class frmPostCodeSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmPostCodeSearch(QWidget* parent = nullptr);

    void SearchData();
    // Takes the current row; false when no directory row is current.
    bool ChooseCurrent();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Fill(bool search);

    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLabel* lblSearch = nullptr;
    SGGrid* SGGridPostCode = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdExit = nullptr;
};
