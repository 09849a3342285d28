#pragma once

// The post-code directory of Thailand: every sub-district with its district, province and post
// code, grouped by province; add, correct, delete, search, print and export. The directory lives
// in PostCode.MDB, opened when the window loads and closed when it closes.

#include "shell/lists/ListWindow.h"

class frmPostCodeMain : public ListWindow {
    Q_OBJECT
public:
    enum Command {
        ID_ADD = 500,
        ID_EDIT = 501,
        ID_DELETE = 502,
        ID_SHOWALL = 504,
        ID_PRINT = 505,
        ID_CLOSE = 506,
        ID_EXPORT = 507,
        ID_COLLAPSE = 509,
        ID_EXPAND = 510,
    };

    explicit frmPostCodeMain(QWidget* parent = nullptr);
    ~frmPostCodeMain() override;

    // Opens the directory and makes the window; no window (nullptr) when PostCode.MDB cannot be
    // opened, after its message. The program goes on either way.
    static QWidget* Create();

    void AddData();
    void EditData();
    void DeleteData();
    void PrintData();

protected:
    bool OnCommand(int id) override;

private:
    int CurrentKey();
    void OpenDetail(bool addNew, int key);
};
