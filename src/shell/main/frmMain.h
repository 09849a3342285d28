#pragma once

// The main window: runs the start-up, hosts every list window as an MDI child (each one comes
// forward maximised, and so does each one behind it when it comes forward again), routes the
// commands of its menu bar and tab bar by id, and ends the program after a confirmed exit.

#include <QMainWindow>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class SingleInstance;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The whole start-up, from the test for a second running copy to the first child window.
    void StartUp();
    QMdiArea* MdiArea() const { return m_mdi; }

    // The client area of the workspace and the top edge of the window, in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;
    int Top() const;

    // "Quenbrill - Velmora Software เวอร์ชั่น 4.30" for version 4.30 (the minor part in two digits).
    static QString MainCaption(int major, int minor);
    // The fixed line of the first status pane.
    static QString StatusLine();

public slots:
    void Execute(int id);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void BuildCommandBars();
    void SetCaption();
    void HostChild(QWidget* w);
    void Maximise(QMdiSubWindow* sub);
    void ShowCounterOrRecords();
    bool AskCloseAllForms();
    void ShowHelp();

    QMdiArea* m_mdi = nullptr;
    QToolBar* TabToolBar = nullptr;
    std::unique_ptr<SingleInstance> m_single;
    bool m_minSizePending = false;
};

// Registers the shell's own dialogs (splash, locale offer, log-in, database relocation) under
// their class names, so the main window names them like every other window.
void RegisterShellForms();
