#pragma once

// Points the program at another database file: shows the stored path, lets the user choose a
// file, stores it in the settings file and ends the program, which opens the new file from its
// next start on.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmLocateDataBase : public QDialog {
    Q_OBJECT
public:
    explicit frmLocateDataBase(QWidget* parent = nullptr);

    // The stored database path (the default written first when none is stored).
    QString ReadINI();
    // Stores the text of txtSelectMDB as the database path.
    void WriteINI();

    // An empty text when path names a database file the program can open; else the reason.
    static QString CheckDataBaseFile(const QString& path);

public slots:
    void cmdOpenDB_Click();
    void cmdSave_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool HandleFormKey(QKeyEvent* e);

    QLineEdit* txtSelectMDB = nullptr;
    QToolButton* cmdOpenDB = nullptr;
    QLabel* lblDescription = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;
};
