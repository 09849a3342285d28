// Dialogs never hide the program: the buttons they ask the window manager for, and what happens
// when the window manager minimises one anyway.
#include "platform/ui/ModalWindows.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>

namespace {

using MakeWindow = std::function<QWidget*()>;

constexpr Qt::WindowFlags kMinimise = Qt::WindowMinimizeButtonHint;
constexpr Qt::WindowFlags kLarger = Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint;

// A main window as the program has it: maximised, behind the dialog.
std::unique_ptr<QMainWindow> ShownMain() {
    auto main = std::make_unique<QMainWindow>();
    main->setWindowTitle(QStringLiteral("main"));
    main->showMaximized();
    return main;
}

// The dialog shown modal over main, as exec() shows it, without blocking the test.
std::unique_ptr<QDialog> ShownModal(QWidget* main, bool keepMinimise) {
    auto dlg = std::make_unique<QDialog>(main);
    if (keepMinimise) {
        dlg->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | kMinimise);
        ModalWindows::KeepMinimiseButton(dlg.get());
    }
    dlg->setModal(true);
    dlg->show();
    return dlg;
}

void Minimise(QWidget* w) {
    w->setWindowState(w->windowState() | Qt::WindowMinimized);
}

void Restore(QWidget* w) {
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
}

} // namespace

Q_DECLARE_METATYPE(MakeWindow)

class TestModalWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ModalWindows::Install(); }

    void buttonsAsked_data() {
        QTest::addColumn<MakeWindow>("make");
        QTest::addColumn<bool>("minimise");
        QTest::newRow("message box") << MakeWindow([] {
            return new QMessageBox(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                                   QMessageBox::Ok | QMessageBox::Cancel);
        }) << false;
        QTest::newRow("plain dialog") << MakeWindow([] { return new QDialog; }) << false;
        QTest::newRow("dialog asking for both") << MakeWindow([] {
            return new QDialog(nullptr, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        }) << false;
        QTest::newRow("no close box") << MakeWindow([] {
            auto* d = new QDialog;
            d->setWindowFlag(Qt::CustomizeWindowHint, true);
            d->setWindowFlag(Qt::WindowCloseButtonHint, false);
            return d;
        }) << false;
        QTest::newRow("modal plain window") << MakeWindow([] {
            auto* w = new QWidget;
            w->setWindowModality(Qt::ApplicationModal);
            return w;
        }) << false;
        QTest::newRow("file dialog") << MakeWindow([] {
            auto* d = new QFileDialog;
            d->setOption(QFileDialog::DontUseNativeDialog);
            return d;
        }) << false;
        QTest::newRow("window that keeps minimise") << MakeWindow([] {
            auto* d =
                new QDialog(nullptr, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
            ModalWindows::KeepMinimiseButton(d);
            return d;
        }) << true;
    }
    // What the window manager is asked for once the window shows, however it was made.
    void buttonsAsked() {
        QFETCH(MakeWindow, make);
        QFETCH(bool, minimise);
        std::unique_ptr<QWidget> w(make());
        w->show();
        QVERIFY(w->windowHandle());
        for (Qt::WindowFlags flags : {w->windowFlags(), w->windowHandle()->flags()}) {
            QVERIFY(!(flags & kLarger));
            QCOMPARE(bool(flags & kMinimise), minimise);
        }
        QVERIFY(w->windowFlags().testFlag(Qt::WindowTitleHint));
    }

    // A window that is not a dialog keeps its buttons: the main window can be minimised.
    void mainWindowKeepsItsButtons() {
        auto main = ShownMain();
        QVERIFY(main->windowFlags() & kMinimise);
        Minimise(main.get());
        QApplication::processEvents();
        QVERIFY(main->isMinimized());
    }

    void minimisedDialogComesBack_data() {
        QTest::addColumn<bool>("mainToo");
        QTest::newRow("dialog alone") << false;
        QTest::newRow("main window with it") << true;
    }
    // Minimised by the window manager, a dialog without a minimise button is back at once, on
    // top, with the main window as it was.
    void minimisedDialogComesBack() {
        QFETCH(bool, mainToo);
        auto main = ShownMain();
        auto dlg = ShownModal(main.get(), false);
        Minimise(dlg.get());
        if (mainToo)
            Minimise(main.get());
        QTRY_VERIFY(!dlg->isMinimized());
        QVERIFY(dlg->isVisible());
        QVERIFY(!main->isMinimized());
        QVERIFY(main->isMaximized());
        QCOMPARE(QApplication::activeModalWidget(), dlg.get());
    }

    void keptMinimiseTakesProgramAlong_data() {
        QTest::addColumn<bool>("byMain");
        QTest::newRow("main window brought back") << true;
        QTest::newRow("window brought back") << false;
    }
    // A modal window with its own minimise button minimises the program with it; whichever of
    // the two the clerk brings back, both come back, the main window maximised as before.
    void keptMinimiseTakesProgramAlong() {
        QFETCH(bool, byMain);
        auto main = ShownMain();
        auto dlg = ShownModal(main.get(), true);
        Minimise(dlg.get());
        QApplication::processEvents();
        QVERIFY(dlg->isMinimized());
        QVERIFY(main->isMinimized());
        Restore(byMain ? static_cast<QWidget*>(main.get()) : dlg.get());
        QTRY_VERIFY(!dlg->isMinimized());
        QVERIFY(!main->isMinimized());
        QVERIFY(main->isMaximized());
        QCOMPARE(QApplication::activeModalWidget(), dlg.get());
    }
};

QTEST_MAIN(TestModalWindows)
#include "tst_modal_windows.moc"
