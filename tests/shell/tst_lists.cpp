/*
 * Exercises ListWindow through a small subclass that sets up two customer views, a print pop-up
 * and a widget shown in the grid's place. Each test gets its own database in a temporary folder,
 * opened as the global MainConnection, with two customers added to the one already there. The
 * tests send commands with Execute, or call SearchData and RefreshData, and then read the grid,
 * the count label and the recorded message boxes. Answers to boxes and file dialogs are queued
 * before the command that asks for them, because the command runs to its end before it returns.
 */
#include "FixtureDb.h"
#include "WindowTest.h"

#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/system/Shell.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"
#include "shell/lists/ListWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <stdexcept>

namespace {

// Set as the business date in init(), so the picker test compares with a fixed day and not with
// the machine's clock.
const QDate kToday(2026, 12, 26);
// While set, the views' rows cannot be built (a fault in a row's cells, not in the query).
bool g_badRow = false;

// A list window as the remittance and closing windows will be: a views pop-up, a print pop-up
// whose check mark follows the print kind, an extra filter control, a widget shown in the grid's
// place, pickers disabled until the first command, no reload on activation, and only Esc among
// the keys.
class frmTestList : public ListWindow {
public:
    // Views, tool buttons and pop-up items share one range of command ids, so they must stay
    // distinct. A view's id is also its ListView::id, which is how Execute(ID_VIEW_A) finds the
    // view.
    enum {
        ID_PRINTS = 505,
        ID_CLOSE = 506,
        ID_EXPORT = 507,
        ID_VIEWS = 511,
        ID_VIEW_A = 512,
        ID_VIEW_B = 513,
        ID_PRINT_A = 531,
        ID_PRINT_B = 532,
        ID_FAIL = 600
    };

    // The editable flag goes to both views alike; only editableView passes true.
    explicit frmTestList(bool editable = false)
        : ListWindow(QStringLiteral("frmTestList"), QStringLiteral("รายการ")) {
        ListSetup s;
        s.toolBar = {{ID_PRINTS, QStringLiteral("พิมพ์"), QStringLiteral("document-print"), {}},
                     {ID_VIEWS, QStringLiteral("การแสดงผล"), QStringLiteral("x-office-presentation"), {}},
                     {ID_CLOSE, QStringLiteral("ปิดหน้าจอ"), QStringLiteral("window-close"), {}},
                     {ID_FAIL, QStringLiteral("ล้มเหลว"), {}, {}}};
        // View A lists every customer and view B adds the condition CustomerID = 'C2'. With the
        // three customers of init(), A shows 3 rows and B shows 1.
        s.views = {Customers(ID_VIEW_A, {}, editable), Customers(ID_VIEW_B, QStringLiteral("C2"), editable)};
        s.keys = {{Qt::Key_Escape, ID_CLOSE}};
        s.closeId = ID_CLOSE;
        // Export has no button on this tool bar; the tests reach it through Execute.
        s.exportId = ID_EXPORT;
        s.viewsId = ID_VIEWS;
        s.pickersEnabled = false;
        s.reloadOnActivation = false;
        Setup(s);
        ListPopup prints;
        prints.toolId = ID_PRINTS;
        prints.objectName = QStringLiteral("mnuPrints");
        prints.items = {{ID_PRINT_A, QStringLiteral("พิมพ์ ก"), {}, {}},
                        {ID_PRINT_B, QStringLiteral("พิมพ์ ข"), {}, {}}};
        // A callback and not a copied value, so the check mark can follow printKind after the
        // pop-up is built. The starting value 0 matches neither item.
        prints.checkedId = [this] { return printKind; };
        AddPopup(prints);
        barcode = new QCheckBox(QStringLiteral("พิมพ์รหัสบาร์โค้ด"));
        barcode->setObjectName(QStringLiteral("chkBarcode"));
        AddFilterWidget(barcode);
        // Made without a parent and placed nowhere yet; the first print command hands it to
        // ShowInGridPlace.
        viewer = new QLabel(QStringLiteral("viewer"));
        viewer->setObjectName(QStringLiteral("ARViewer"));
    }

    // Builds one view. An empty "only" sets no restriction, otherwise it is the one CustomerID to
    // list. The selected fields, the columns and the values returned by row must keep the same
    // order, since they are matched by position.
    static ListView Customers(int id, const QString& only, bool editable) {
        ListView v;
        v.id = id;
        v.item = QStringLiteral("view %1").arg(id);
        v.caption = QStringLiteral("caption %1").arg(id);
        ListColumn key{QStringLiteral("CustomerPK"), QStringLiteral("PK")};
        // The hidden key still counts as column 1 of the grid, which is why the tests read the
        // customer code from column 2.
        key.hidden = true;
        v.columns = {key,
                     {QStringLiteral("CustomerID"), QStringLiteral("รหัส")},
                     {QStringLiteral("CustomerName"), QStringLiteral("ชื่อ")}};
        v.select = QStringLiteral("SELECT CustomerPK, CustomerID, CustomerName FROM tbl_AR_Customer");
        v.searchColumns = {QStringLiteral("CustomerName")};
        // The lambda takes a copy of the string, because the view keeps it after this function has
        // returned and the caller's string may be gone. The code is passed as a bound parameter,
        // not written into the SQL.
        if (!only.isEmpty())
            v.restriction = [only](short) { return SqlCondition{QStringLiteral("CustomerID = ?"), {only}}; };
        v.dateColumn.clear();
        v.orderBy = QStringLiteral("ORDER BY CustomerID");
        // The flag is read each time a row is built, so a test can switch the fault on and off
        // while the window is open.
        v.row = [](const StoredRow& r, DayCache&) -> QVector<QVariant> {
            if (g_badRow)
                throw std::runtime_error("bad row");
            return {r[0], CellText(r[1]), CellText(r[2])};
        };
        v.editable = editable;
        return v;
    }

    int printKind = 0;
    int viewerShown = 0;
    QCheckBox* barcode = nullptr;
    QLabel* viewer = nullptr;

protected:
    // EnablePickers comes first, so even a command that throws leaves the pickers enabled.
    // Returning true says the command is dealt with; false leaves it to ListWindow, which then
    // lists the chosen view.
    bool OnCommand(int id) override {
        EnablePickers();
        if (id == ID_PRINT_A || id == ID_PRINT_B) {
            printKind = id;
            ShowInGridPlace(viewer);
            return true;
        }
        if (id == ID_FAIL)
            throw std::runtime_error("no printer");
        // Passing null takes the viewer away and puts the grid back before the base class fills
        // it.
        if (View(id))
            ShowInGridPlace(nullptr);
        return false;
    }
};

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each data row of a
// data-driven one, so no case sees rows or files left by another.
class TestLists : public QObject {
    Q_OBJECT
private slots:
    // The order matters: the folder must exist before the database is created in it, and the
    // connection must be open before the insert.
    void init() {
        ResetSeams();
        Clock::SetBusinessDate(kToday);
        m_dir = std::make_unique<QTemporaryDir>();
        MainConnection = std::make_unique<Connection>();
        MainConnection->Open(CreateFixtureDatabase(m_dir->path()));
        // The fixture already holds the walk-in customer, so these two bring the unrestricted list
        // to 3 rows.
        MainConnection->Execute(
            QStringLiteral("INSERT INTO tbl_AR_Customer (CustomerPK, CustomerID, CustomerName) "
                           "VALUES (1, 'C1', 'สมชาย'), (2, 'C2', 'สมหญิง')"));
    }
    void cleanup() {
        ResetSeams();
        m_dir.reset();
    }

    void viewsAndSearchFromTheTable() {
        frmTestList w;
        // The columns are there before a view is chosen, but no rows: nothing is listed until the
        // first view command.
        QCOMPARE(w.Grid()->ColumnCount() > 0, true);
        QCOMPARE(w.Grid()->RowCount(), 0);
        QCOMPARE(w.CountLabel()->text(), QStringLiteral("[จำนวน : 0 รายการ.]"));
        w.Execute(frmTestList::ID_VIEW_B);
        QCOMPARE(w.windowTitle(), QStringLiteral("caption 513"));
        QCOMPARE(w.Grid()->RowCount(), 1);
        // Column first, then row, both counted from 1: this is CustomerID in the first data row.
        QCOMPARE(w.Grid()->CellText(2, 1), QStringLiteral("C2"));
        QVERIFY(w.Grid()->IsColumnHidden(1));
        w.Execute(frmTestList::ID_VIEW_A);
        QCOMPARE(w.CountLabel()->text(), QStringLiteral("[จำนวน : 3 รายการ.]"));
        // The text is only the end of the second customer's name, so the search has to match
        // inside a name and not just at its start.
        w.SearchBox()->setText(QStringLiteral("หญิง"));
        w.SearchData();
        QCOMPARE(w.Grid()->RowCount(), 1);
        // A search empties its box once it has run.
        QCOMPARE(w.SearchBox()->text(), QString());
    }

    // Choosing a view, or listing it again, starts at its first row wherever the clerk was.
    // A whole page pasted into a search box searches like any text: no engine message in English,
    // and the customer whose name is that text is found.
    void longThaiPasteInTheSearchBox() {
        const QString line = QStringLiteral("นางสมหญิง ใจดี ๑๒๓/๔๕ หมู่ ๖ ต.ท่าศาลา อ.เมือง จ.เชียงใหม่ ๕๐๐๐๐ ");
        // The line has more than 60 characters, so 1000 copies pass 60000. A QLineEdit holds 32767
        // characters unless told otherwise; a page cut there is still part of the stored name, so
        // the customer is found either way.
        const QString page = line.repeated(1000);
        // The word put before the page keeps the match away from the start of the name.
        MainConnection->Execute(
            QStringLiteral(
                "INSERT INTO tbl_AR_Customer (CustomerPK, CustomerID, CustomerName) VALUES (3, 'C3', ?)"),
            {QStringLiteral("ก่อน") + page});
        frmTestList w;
        w.Execute(frmTestList::ID_VIEW_A);
        QGuiApplication::clipboard()->setText(page);
        w.SearchBox()->paste();
        QVERIFY(w.SearchBox()->text().size() > 30000);
        w.SearchData();
        // On an empty list value(0) gives a default record, where first() would not be allowed.
        QVERIFY2(MessageBox::Records().isEmpty(), qPrintable(MessageBox::Records().value(0).text));
        QCOMPARE(w.Grid()->RowCount(), 1);
        QCOMPARE(w.Grid()->CellText(2, 1), QStringLiteral("C3"));
    }

    void newListStartsAtTheTop() {
        {
            // The 398 inserts, keys 3 to 400, share one transaction so that the engine need not
            // commit each by itself. With the three rows already there the list holds 401.
            Transaction tx(*MainConnection);
            for (int k = 3; k <= 400; ++k)
                MainConnection->Execute(
                    QStringLiteral("INSERT INTO tbl_AR_Customer (CustomerPK, CustomerID, CustomerName) "
                                   "VALUES (?, ?, ?)"),
                    {k, QStringLiteral("C%1").arg(k, 3, 10, QLatin1Char('0')),
                     QStringLiteral("ลูกค้า %1").arg(k)});
            tx.Commit();
        }
        frmTestList w;
        w.show();
        w.Execute(frmTestList::ID_VIEW_A);
        // The tree needs a shown window and a finished layout before its scroll bar has a range to
        // move in.
        QCoreApplication::processEvents();
        auto* tree = w.Grid()->findChild<QTreeView*>();
        QVERIFY(tree);
        QScrollBar* bar = tree->verticalScrollBar();
        const int all = w.Grid()->RowCount();
        QVERIFY(all > 300);
        // Goes to row 300 and scrolls to the end, then checks that both took effect. Without that
        // check the later comparisons with row 1 and value 0 could pass on a list that never
        // moved.
        const auto moveDown = [&] {
            w.Grid()->SetCurrentCell(2, 300);
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
            QVERIFY(w.Grid()->CurrentRow() == 300 && bar->value() > 0);
        };
        moveDown();
        w.Execute(frmTestList::ID_VIEW_A);
        QCOMPARE(w.Grid()->CurrentRow(), 1);
        QCOMPARE(bar->value(), 0);
        moveDown();
        w.RefreshData();
        QCOMPARE(w.Grid()->RowCount(), all);
        QCOMPARE(w.Grid()->CurrentRow(), 1);
        QCOMPARE(bar->value(), 0);
    }

    void secondPopUpChecksFollowItsValue() {
        frmTestList w;
        QMenu* prints = w.Popup(frmTestList::ID_PRINTS);
        QMenu* views = w.Popup(frmTestList::ID_VIEWS);
        QVERIFY(prints && views);
        w.Execute(frmTestList::ID_VIEW_A);
        w.Execute(frmTestList::ID_PRINT_B);
        // Emitted by hand in place of opening the pop-up, so that the marks are set from printKind
        // as it is now.
        emit prints->aboutToShow();
        QVERIFY(FindCommand(&w, frmTestList::ID_PRINT_B)->isChecked());
        QVERIFY(!FindCommand(&w, frmTestList::ID_PRINT_A)->isChecked());
        // The print command leaves the view's check mark where it was.
        QVERIFY(FindCommand(&w, frmTestList::ID_VIEW_A)->isChecked());
        // The window is never shown in this test, so isVisible would be false for everything;
        // isVisibleTo tells what would show if the window did.
        QCOMPARE(w.findChild<QWidget*>(QStringLiteral("ARViewer"))->isVisibleTo(&w), true);
        QCOMPARE(w.Grid()->isVisibleTo(&w), false);
        // A view brings the grid back.
        w.Execute(frmTestList::ID_VIEW_B);
        QCOMPARE(w.Grid()->isVisibleTo(&w), true);
    }

    void pickersWaitForTheFirstCommand() {
        frmTestList w;
        QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("chkBarcode")));
        QCOMPARE(w.DateBegin()->date(), kToday);
        // The disabled pickers already hold the business date; only their use waits for a command.
        QVERIFY(!w.DateBegin()->isEnabled() && !w.DateEnd()->isEnabled());
        w.Execute(frmTestList::ID_VIEW_A);
        QVERIFY(w.DateBegin()->isEnabled() && w.DateEnd()->isEnabled());
    }

    void onlyTheWindowsKeysAct() {
        // Made on the heap because the window deletes itself when Esc closes it. The guard turns
        // null at that moment, which the last line waits for.
        auto* w = new frmTestList;
        QPointer<frmTestList> guard(w);
        w->show();
        w->Execute(frmTestList::ID_VIEW_A);
        // F5 is no key of this window: nothing runs, the key reaches the control.
        QTest::keyClick(w->SearchBox(), Qt::Key_F5);
        QVERIFY(MessageBox::Records().isEmpty());
        QTest::keyClick(w->SearchBox(), Qt::Key_Escape);
        QTRY_VERIFY(guard.isNull());
    }

    void noReloadOnActivationWhenSwitchedOff() {
        frmTestList w;
        w.Execute(frmTestList::ID_VIEW_A);
        MainConnection->Execute(QStringLiteral(
            "INSERT INTO tbl_AR_Customer (CustomerPK, CustomerID, CustomerName) VALUES (3, 'C3', 'x')"));
        // A saved change followed by an activation is when a reloading window would list again.
        // The table now has 4 customers, and the grid must keep its 3.
        MarkDataSaved();
        w.OnActivated();
        QCOMPARE(w.Grid()->RowCount(), 3); // the walk-in customer and the two above
    }

    void failingCommandAndQueryShowTheErrorBox() {
        frmTestList w;
        w.Execute(frmTestList::ID_FAIL);
        QCOMPARE(MessageBox::Records().size(), 1);
        // A plain C++ exception is shown with the number 0, followed by its own text on the next
        // line.
        QCOMPARE(MessageBox::Records().first().text, QStringLiteral("Error : 0\nno printer"));
        QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
        w.Execute(frmTestList::ID_VIEW_A);
        // Three rows stand in the grid before the fault, so the 0 further down shows that the old
        // list was cleared and not left in place.
        QCOMPARE(w.Grid()->RowCount(), 3);
        // A row that cannot be built: the box, and an empty list whose count says so.
        g_badRow = true;
        w.Execute(frmTestList::ID_VIEW_A);
        // Switched back before the comparisons: a failing QCOMPARE returns from the test at once
        // and would leave the flag set for the tests after it.
        g_badRow = false;
        QCOMPARE(MessageBox::Records().size(), 2);
        QCOMPARE(MessageBox::Records().last().text, QStringLiteral("Error : 0\nbad row"));
        QCOMPARE(w.Grid()->RowCount(), 0);
        QCOMPARE(w.CountLabel()->text(), QStringLiteral("[จำนวน : 0 รายการ.]"));
        w.Execute(frmTestList::ID_VIEW_A);
        QCOMPARE(w.Grid()->RowCount(), 3);
        // Here the query itself fails, whereas with g_badRow it runs and the building of a row
        // fails.
        MainConnection->Execute(QStringLiteral("ALTER TABLE tbl_AR_Customer RENAME TO tbl_Gone"));
        w.RefreshData();
        QCOMPARE(MessageBox::Records().size(), 3);
        QCOMPARE(w.Grid()->RowCount(), 0);
        QCOMPARE(w.CountLabel()->text(), QStringLiteral("[จำนวน : 0 รายการ.]"));
    }

    void editableView_data() {
        QTest::addColumn<bool>("editable");
        QTest::newRow("read-only") << false;
        QTest::newRow("editable") << true;
    }
    void editableView() {
        QFETCH(bool, editable);
        frmTestList w(editable);
        w.Execute(frmTestList::ID_VIEW_A);
        QCOMPARE(w.Grid()->IsReadOnly(), !editable);
    }

    // The export adds ".xlsx" after whatever the typed name holds, and never replaces a file
    // unasked: an existing one is replaced only on OK, Cancel writes nothing.
    void exportNeverReplacesUnasked_data() {
        // "typed" is what the file dialog returns and "written" the name expected on disk;
        // "exists" puts a file there beforehand and "replace" is the answer to the question.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("replace");
        // What follows the last dot here is "69", which must not be taken for an extension: the
        // file becomes "rates 27.12.69.xlsx".
        QTest::newRow("date in the name") << "rates 27.12.69"
                                          << "rates 27.12.69.xlsx" << false << false;
        QTest::newRow("named with its extension") << "ลูกค้า.xlsx"
                                                  << "ลูกค้า.xlsx" << false << false;
        QTest::newRow("existing, replaced on OK") << "rates 27.12.69"
                                                  << "rates 27.12.69.xlsx" << true << true;
        QTest::newRow("existing, kept on Cancel") << "rates 27.12.69"
                                                  << "rates 27.12.69.xlsx" << true << false;
    }
    void exportNeverReplacesUnasked() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(bool, exists);
        QFETCH(bool, replace);
        frmTestList w;
        w.Execute(frmTestList::ID_VIEW_A);
        const QString path = m_dir->filePath(written);
        // The inner block closes the file, so its content is on disk before the export looks at
        // it.
        if (exists) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        // The name the dialog would not have asked about: only its own name.
        QVERIFY(!QFileInfo::exists(m_dir->filePath(typed)) || typed == written);
        FileDialog::SetNextFileName(m_dir->filePath(typed));
        if (exists)
            MessageBox::SetNextAnswer(replace ? MsgAnswer::Ok : MsgAnswer::Cancel);
        w.Execute(frmTestList::ID_EXPORT);
        QCOMPARE(MessageBox::Records().size(), exists ? 1 : 0);
        if (exists)
            QCOMPARE(MessageBox::Records().first().text,
                     QStringLiteral("มีไฟล์ ") + path + QStringLiteral(" อยู่แล้ว ต้องการบันทึกทับหรือไม่?"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // True only while the file holds exactly the three bytes written above, so any export,
        // whatever its content, makes it false.
        const bool kept = file.readAll() == "old";
        QCOMPARE(kept, exists && !replace);
        // A finished export is also opened for the clerk; a cancelled one opens nothing.
        QCOMPARE(Shell::OpenedFiles(), kept ? QStringList() : QStringList{path});
        // One match rules out a second file beside the expected one, such as a name with the
        // extension doubled.
        QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*.xlsx*")}).size(), 1);
    }

    void whenModalAnswersOnceAndResetStopsIt() {
        int seen = 0;
        WhenModal<QDialog>([&seen](QDialog* d) {
            ++seen;
            d->reject();
        });
        QDialog first;
        first.exec();
        QCOMPARE(seen, 1);
        // A watch left over from a test is gone after the reset: the dialog stays open until the
        // test closes it itself.
        WhenModal<QDialog>([&seen](QDialog* d) {
            ++seen;
            d->reject();
        });
        ResetSeams();
        QDialog second;
        // With the watch gone nothing else would end exec(). The 200 ms give a surviving watch
        // time to act first, which would raise seen to 2.
        QTimer::singleShot(200, &second, &QDialog::reject);
        second.exec();
        QCOMPARE(seen, 1);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_MAIN(TestLists)
#include "tst_lists.moc"
