#pragma once

// What the customer list and the goods list share: the tool bar (add, edit, delete, export, the
// views pop-up, close), F3/F4/F5, no date range, no reload on activation, the editor opened by
// class name for an add or an edit with the reload after a save, and the checked delete.

#include "customers/CheckedDelete.h"
#include "shell/lists/ListWindow.h"

class MasterListWindow : public ListWindow {
    Q_OBJECT
public:
    enum Command {
        ID_ADD = 500,
        ID_EDIT = 501,
        ID_DELETE = 502,
        ID_CLOSE = 506,
        ID_EXPORT = 507,
        ID_VIEWS = 511
    };

    void AddData();
    void EditData();
    void DeleteData();

protected:
    struct Layout {
        QList<ListView> views;
        QString frameCaption;
        QString gridName;
        QString editor; // the editor's class name
    };
    MasterListWindow(const QString& objectName, const QString& caption, const Layout& layout,
                     QWidget* parent = nullptr);

    bool OnCommand(int id) override;
    // Enter on the search button searches, as a click does.
    bool PreviewKey(QKeyEvent* e, QWidget* to) override;
    // Hands the key of the row to edit to the editor (SelectedPK, EditProductPK).
    virtual void SetEditKey(int key) = 0;
    // The delete of the row with this key and code (its in-use test, question, statement).
    virtual CheckedDelete DeleteOf(int key, const QString& code) const = 0;

private:
    QString m_editor;
    QWidget* m_searchButton = nullptr;
};
