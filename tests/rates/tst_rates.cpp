/*
 * Drives the rate list windows and their detail dialogs through key presses, clicks and box edits,
 * then checks what the grid shows, which messages were recorded and what the database holds. Each
 * test starts from a database freshly filled by init, which also fixes the date and user that the
 * stored stamps must carry. The tests open a list by its registered name, find rows by key and
 * read results back by SQL through MainConnection, so grid and table are checked apart from each
 * other. A dialog is handled by a lambda given to WhenModal, which has to be set up before the key
 * that opens the dialog. The expected counts, keys and sums follow from the fixture rows, so a
 * change in init reaches many tests.
 */
#include "RateFixtures.h"
#include "WindowTest.h"

#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/ui/MessageBox.h"
#include "rates/RateCore.h"
#include "rates/RegisterRatesForms.h"
#include "rates/frmPostOfficeDetail.h"
#include "rates/frmPostOfficeMain.h"
#include "rates/frmPostSpecialDetail.h"
#include "rates/frmPostSpecialMain.h"
#include "rates/frmPublicMain.h"
#include "rates/frmServiceDetail.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// kTodayText is this date as the stamps store it, with a two-digit Buddhist year: 2026 + 543 =
// 2569, which gives 69. The two constants must be changed together.
const QDate kToday(2026, 12, 26);
const QString kTodayText = QStringLiteral("26/12/69");
constexpr int kUser = 3;

// Finds a child widget by its object name, so renaming a control in a form breaks the tests here.
// In a debug build the assertion stops at the missing name, not later at a null pointer.
template <class T> T* Child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT_X(c, "Child", name);
    return c;
}

// Takes the first SGGrid below the window, which is enough as long as a list holds a single grid.
SGGrid* GridOf(QWidget* w) {
    return w->findChild<SGGrid*>();
}

// The data row whose key column holds key (0 when none).
int RowOf(SGGrid* g, const QString& keyColumn, int key) {
    // Grid rows count from 1, which leaves 0 free to mean not found. That 0 is a row number, not a
    // key: band 0 is a real key and has a row of its own.
    const int col = g->ColumnIndex(keyColumn);
    for (int r = 1; r <= g->RowCount(); ++r)
        if (g->CellValue(col, r).toInt() == key)
            return r;
    return 0;
}

// The texts of the recorded message boxes, in the order they were shown. Confirmations are in the
// list as well as refusals, so a test that answers a question first has to look at the last entry
// or clear the records.
QStringList Messages() {
    QStringList texts;
    for (const MessageBox::Record& r : MessageBox::Records())
        texts << r.text;
    return texts;
}

// Reads one value straight from the database, past the grid, so a cell that merely looks right
// doesn't pass for a stored one.
QVariant Stored(const QString& sql, const QVariantList& params = {}) {
    return MainConnection->Scalar(sql, params);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once for each row, with init and cleanup
// around every run.
class TestRates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void listsOpenWithTheirCaptionsAndGroups_data();
    void listsOpenWithTheirCaptionsAndGroups();
    void moneyCellIsStoredWithStamps_data();
    void moneyCellIsStoredWithStamps();
    void rateTypedAtClerkSpeed_data();
    void rateTypedAtClerkSpeed();
    void feeCellsTakeNoTyping();
    void leavingAnEditedCellStoresItsRow();
    void typingCaps_data();
    void typingCaps();
    void lockedRowRefusesTyping();
    void failedGridWriteShowsStoredValue();
    void enterOpensTheDialogOnlyFromItsColumns_data();
    void enterOpensTheDialogOnlyFromItsColumns();
    void headingKeys_data();
    void headingKeys();
    void searchCleansTheBoxAndKeepsOrEmptiesIt_data();
    void searchCleansTheBoxAndKeepsOrEmptiesIt();
    void bandDialogLoadsChecksAndSaves();
    void bandDialogStoresTheChosenGroupKey();
    void bandDialogCopyAsNew();
    void specialDialogCopyTakesTheSourceRow();
    void specialDialogRefusesADuplicatePair();
    void serviceDialogChecks();
    void serviceDialogKeepsAKindNotOffered();
    void serviceDialogShowsALongRateWhole();
    void deleteRefusesBeforeWriting();
    void deleteAfterConfirmation();

private:
    // Opens a list as the main window's command would, shown and active so keys reach it.
    template <class T> T* Open(const char* name);
    // Makes the cell current and gives the grid the focus.
    void Focus(SGGrid* g, const QString& column, int row);
    void TypeIntoCell(SGGrid* g, const QString& column, int row, const QString& text);

    // The directory the fixture builds its database in. It is a member because it has to last for
    // the whole test, while the fixture object itself is gone when init returns.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs once before all the tests. The forms must be registered by then, because the tests open
// them by name through FormRegistry.
void TestRates::initTestCase() {
    RegisterRatesForms();
}

// Builds the same small database before every test and every data row, so a test may write, delete
// or add a trigger without touching the next one.
void TestRates::init() {
    ResetSeams();
    // The date is fixed before anything is written, so DateModified and DateAdded can be compared
    // with kTodayText whatever day the tests run.
    Clock::SetBusinessDate(kToday);
    m_dir = std::make_unique<QTemporaryDir>();
    RateFixture f(m_dir->path());
    // The order here is the order of the group box in the dialogs: index 0 is group 1, 1 is group
    // 4, 2 and 3 are the doubled name with keys 5 and 6, and 4 is group 9. Several tests choose by
    // these indexes.
    f.Group(1, QStringLiteral("จดหมาย"))
        .Group(4, QStringLiteral("EMS"))
        .Group(5, QStringLiteral("พัสดุ"))
        .Group(6, QStringLiteral("พัสดุ")) // a doubled name
        .Group(9, QString());            // a blank name
    // The arguments as the tests read them back: key, group, upper bound, fee, charge, and whether
    // the bound is a weight. Band 1 thus ends at 20, shows 3.00 in both fee columns and 5.00 as
    // its charge. The highest key is 4, so the next new band must get 5.
    f.Band(0, 1, 0, 0, 0, true, QStringLiteral("ตัวยึด"))
        .Band(1, 1, 20, 3, 5, true, QStringLiteral("จดหมาย 20 กรัม"))
        .Band(2, 1, 100, 5, 5, true, QStringLiteral("จดหมาย 100 กรัม"))
        .Band(3, 4, 20, 32, 10, true, QStringLiteral("EMS 20 กรัม"))
        .Band(4, 9, 50, 1, 1, true, QStringLiteral("ไม่มีชื่อหมวด"));
    // Row 3 points to row 2 for its registration, whose fee of 18 enters the price in
    // specialDialogCopyTakesTheSourceRow. Rows 1 to 3 belong to group 1 and row 4 to group 4;
    // groups 5, 6 and 9 have no special services, which the duplicate test relies on.
    f.Special({1, 1, QStringLiteral("ธรรมดา")})
        .Special({2, 1, QStringLiteral("ลงทะเบียน"), 18, 5, true})
        .Special({3, 1, QStringLiteral("ตอบรับ"), 3, 2, true, true, 2, true}) // locked
        .Special({4, 4, QStringLiteral("EMS")});
    // Key, kind, name, rate. Keys 1 and 3 share the water kind 2, so rules tied to the key can be
    // told from rules tied to the kind. Key 4 is left out, and a new service must get 8, one above
    // the highest key, not the gap.
    f.Service(1, 2, QStringLiteral("การประปานครหลวง"), 10)
        .Service(2, 3, QStringLiteral("การไฟฟ้านครหลวง"), 10)
        .Service(3, 2, QStringLiteral("การประปาส่วนภูมิภาค"), 10)
        .Service(5, 5, QStringLiteral("AIS"), 10)
        .Service(6, 5, QStringLiteral("dtac"), 10)
        .Service(7, 7, QStringLiteral("ธนาคารกรุงไทย"), 25);
    f.PublicLine(1, 5).PublicLine(2, 5).BankLine(3, 5); // AIS: two bill lines and a bank line
    // The connection passes from the local fixture to the global that Stored reads, and it must be
    // in place before a test opens a window.
    MainConnection = f.Release();
    CurrentUserPK = kUser;
}

// Qt Test calls this after a failed test too, so changed settings and recorded messages don't leak
// into the next one. The directory goes last, and its files are deleted with it.
void TestRates::cleanup() {
    ResetSeams();
    m_dir.reset();
}

// Returns the window already cast to T; a name registered for another class trips the assertion. A
// window that doesn't become active gives a warning and the test goes on, so a later failure about
// keys or focus may have its cause here.
template <class T> T* TestRates::Open(const char* name) {
    auto* w = qobject_cast<T*>(FormRegistry::ShowChild(QString::fromLatin1(name)));
    Q_ASSERT(w);
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("window not active");
    return w;
}

void TestRates::Focus(SGGrid* g, const QString& column, int row) {
    // The special and service lists open with their groups collapsed, so the groups are expanded
    // before a data row is made current.
    g->ExpandAll();
    g->SetCurrentCell(g->ColumnIndex(column), row);
    g->View()->setFocus();
}

void TestRates::TypeIntoCell(SGGrid* g, const QString& column, int row, const QString& text) {
    Focus(g, column, row);
    // The first key goes to the grid's view and opens the editor, which takes the focus. The rest
    // must go to the widget that has the focus by then: for "15" the view gets "1" and the editor
    // gets "5". Enter isn't sent, so the caller decides how the edit ends.
    QTest::keyClicks(g->View(), text.left(1));
    if (text.size() > 1)
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
}

// The row counts are those of the fixture: five bands, four special services, six bill services.
// Groups 5 and 6 hold no band and so get no heading, while group 9 gets one that ends after the
// blank.
void TestRates::listsOpenWithTheirCaptionsAndGroups_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<bool>("collapsed");
    // Every band shows, the placeholder 0 and a group without a name included.
    QTest::newRow("bands") << "frmPostOfficeMain"
                           << "ตั้งค่าการให้บริการไปรษณีย์หลัก"
                           << " ข้อมูลการให้บริการ " << 5
                           << QStringList{"งานไปรษณีย์", "หมวดหมู่ จดหมาย", "หมวดหมู่ EMS", "หมวดหมู่ "} << false;
    QTest::newRow("specials") << "frmPostSpecialMain"
                              << "ตั้งค่าการให้บริการไปรษณีย์พิเศษ"
                              << " ข้อมูลการให้บริการพิเศษ " << 4 << QStringList{"จดหมาย", "EMS"} << true;
    QTest::newRow("services") << "frmPublicMain"
                              << "ตั้งอัตราค่าบริการการรับชำระเงิน"
                              << " ข้อมูลอัตราค่าบริการ " << 6
                              << QStringList{"บริการ ชำระค่าน้ำ", "บริการ ชำระค่าไฟฟ้า", "บริการ ชำระค่าโทรศัพท์",
                                             "บริการ โอนเงินธนาคาร"}
                              << true;
}

void TestRates::listsOpenWithTheirCaptionsAndGroups() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, frame);
    QFETCH(int, rows);
    QFETCH(QStringList, headings);
    QFETCH(bool, collapsed);
    QWidget* w = FormRegistry::ShowChild(name);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(Child<QGroupBox>(w, "fraData")->title(), frame);
    QCOMPARE(Child<QLabel>(w, "lblSearch")->text(), QStringLiteral("[จำนวน : %1 รายการ.]").arg(rows));
    SGGrid* g = GridOf(w);
    QCOMPARE(g->RowCount(), rows);
    QCOMPARE(g->GroupHeadingTexts(), headings);
    // With all groups closed the headings are the sole visible rows, so the two counts are equal.
    // For the band list, which opens expanded, they must differ.
    QCOMPARE(g->VisibleRowCount() == headings.size(), collapsed);
}

// Each query joins amount, date and user into one text, so a single comparison covers all three.
// In SQL a NULL in any part makes the whole result NULL, so a missing stamp fails the test as
// well.
void TestRates::moneyCellIsStoredWithStamps_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("sql");
    QTest::newRow("band")
        << "frmPostOfficeMain"
        << "PostFeePK" << 2 << "FeeCharge"
        << "SELECT FeeCharge || '|' || DateModified || '|' || LastUserFK FROM tbl_SV_PostFee "
           "WHERE PostFeePK = 2";
    QTest::newRow("special") << "frmPostSpecialMain"
                             << "PostSpecialPK" << 2 << "FeeCharge"
                             << "SELECT FeeCharge || '|' || DateModified || '|' || LastUserFK FROM "
                                "tbl_SV_PostSpecial WHERE PostSpecialPK = 2";
    // Keys 1 and 2 keep their rate edit in the grid.
    QTest::newRow("water, key 1") << "frmPublicMain"
                                  << "ServiceDetailPK" << 1 << "ServiceRate"
                                  << "SELECT ServiceRate || '|' || DateModified || '|' || LastUserFK FROM "
                                     "tbl_SV_ServiceDetail WHERE ServiceDetailPK = 1";
}

void TestRates::moneyCellIsStoredWithStamps() {
    QFETCH(QString, name);
    QFETCH(QString, keyColumn);
    QFETCH(int, key);
    QFETCH(QString, column);
    QFETCH(QString, sql);
    // The byte array made by toLatin1 lives until the end of this statement. That is long enough,
    // because Open turns the name into a QString before it returns.
    QWidget* w = Open<QWidget>(name.toLatin1().constData());
    SGGrid* g = GridOf(w);
    const int row = RowOf(g, keyColumn, key);
    QVERIFY(row > 0);
    TypeIntoCell(g, column, row, QStringLiteral("15"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Lets the event loop run once, so that work queued by the end of the edit is done before the
    // cell and the table are read.
    QTest::qWait(0);
    QCOMPARE(g->CellText(g->ColumnIndex(column), row), QStringLiteral("15.00"));
    // For the band the full text is "15.0|26/12/69|3". The amount reads 15.0 because the database
    // turns a real number into text that way, while the grid shows 15.00.
    QCOMPARE(Stored(sql).toString(), QStringLiteral("15.0|%1|%2").arg(kTodayText).arg(kUser));
    // The cursor is back on the row's first shown cell.
    QVERIFY(!g->IsColumnHidden(g->CurrentColumn()));
    QCOMPARE(g->CurrentRow(), row);
    if (name == QLatin1String("frmPublicMain"))
        QCOMPARE(g->ColumnKey(g->CurrentColumn()), QStringLiteral("ServiceDetailName"));

    // An emptied cell confirmed stores nothing and stays empty.
    Focus(g, column, row);
    // Opening the editor without a typed key keeps the old text in it, so the text has to be
    // selected and removed before Enter confirms an empty cell.
    QVERIFY(g->EditCell());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(g->CellText(g->ColumnIndex(column), row), QString());
    // Takes the part before the first bar, the amount. The cell is empty while the table still
    // holds 15.0, so here the two differ as intended.
    QCOMPARE(Stored(sql).toString().section(u'|', 0, 0), QStringLiteral("15.0"));
}

// A rate typed as a clerk types it, "15" and Enter: right after a click on the cell (the one
// already current, or another of the row), after a pause of 0 to 300 ms, one key after another
// without the program catching up, or all queued at once; the rate stored and shown is 15.
void TestRates::rateTypedAtClerkSpeed_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("start"); // "typed": no click; "click current"; "click another"
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<bool>("queued");
    // Plain char pointers are enough here: Qt Test stores a char pointer streamed into a data row
    // as a QString, which matches the columns declared above.
    struct List {
        const char* tag;
        const char* name;
        const char* keyColumn;
        int key;
        const char* column;
        const char* sql;
    };
    const List lists[] = {
        {"water", "frmPublicMain", "ServiceDetailPK", 1, "ServiceRate",
         "SELECT ServiceRate FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK = 1"},
        {"band", "frmPostOfficeMain", "PostFeePK", 2, "FeeCharge",
         "SELECT FeeCharge FROM tbl_SV_PostFee WHERE PostFeePK = 2"},
        {"special", "frmPostSpecialMain", "PostSpecialPK", 2, "FeeCharge",
         "SELECT FeeCharge FROM tbl_SV_PostSpecial WHERE PostSpecialPK = 2"},
    };
    for (const List& l : lists) {
        auto row = [&](const QString& tag, const char* start, int waitMs, bool queued) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(l.tag), tag)))
                << l.name << l.keyColumn << l.key << l.column << l.sql << start << waitMs << queued;
        };
        row(QStringLiteral("typed on the cell"), "typed", 0, false);
        row(QStringLiteral("typed on the cell, queued"), "typed", 0, true);
        // The pauses put the typing at different points after the click, since a click on the
        // current cell may open the editor with a delay. A key must neither be lost nor replace
        // one already typed.
        for (int waitMs : {0, 100, 200, 300})
            row(QStringLiteral("click on the current cell, %1 ms").arg(waitMs), "click current", waitMs,
                false);
        row(QStringLiteral("click on the current cell, queued"), "click current", 0, true);
        row(QStringLiteral("click on another cell of the row"), "click another", 0, false);
    }
}

void TestRates::rateTypedAtClerkSpeed() {
    QFETCH(QString, name);
    QFETCH(QString, keyColumn);
    QFETCH(int, key);
    QFETCH(QString, column);
    QFETCH(QString, sql);
    QFETCH(QString, start);
    QFETCH(int, waitMs);
    QFETCH(bool, queued);
    QWidget* w = Open<QWidget>(name.toLatin1().constData());
    SGGrid* g = GridOf(w);
    const int row = RowOf(g, keyColumn, key);
    QVERIFY(row > 0);
    const int col = g->ColumnIndex(column);
    // Makes the target cell current and brings it into view; without that the click position could
    // lie outside the viewport.
    Focus(g, column, row); // scrolled to
    // The cell to the left becomes current first, so the click that follows has to move the
    // current cell and isn't a second click on the same one.
    if (start == QLatin1String("click another"))
        g->SetCurrentCell(col - 1, row);
    if (start != QLatin1String("typed")) {
        const QPoint at = g->CellRect(col, row).center();
        // A mouse event outside the viewport would miss the cell and the test would check nothing
        // useful, so the position is verified first.
        QVERIFY(g->Viewport()->rect().contains(at));
        QTest::mouseClick(g->Viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(g->CurrentColumn(), col);
    }
    if (waitMs > 0)
        QTest::qWait(waitMs);
    for (int k : {int(Qt::Key_1), int(Qt::Key_5), int(Qt::Key_Return)}) {
        // A hand-made key event needs its text as well as its key code, since an editor inserts
        // the text. The codes of the digit keys equal their characters, so Key_1 gives "1"; Enter
        // needs "\r".
        const QString text = k == Qt::Key_Return ? QStringLiteral("\r") : QString(QChar(k));
        // Queued keys are posted to the window, not to a widget, so the receiver is found at
        // delivery: "1" may open the editor and "5" must then land in it. The event queue takes
        // ownership of the events, which is why they are created with new and not deleted here.
        if (queued) {
            // As the window system hands them over: each reaches the widget with the focus
            // when it is taken in.
            QCoreApplication::postEvent(w->window()->windowHandle(),
                                        new QKeyEvent(QEvent::KeyPress, k, {}, text));
            QCoreApplication::postEvent(w->window()->windowHandle(),
                                        new QKeyEvent(QEvent::KeyRelease, k, {}, text));
        } else {
            // With a null widget Qt Test sends the key to the widget that has the focus at that
            // moment. The cast is needed because a bare nullptr would fit the overload for QWindow
            // just as well.
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key(k));
        }
    }
    // Delivers what was posted, six events in the queued case, in the order they were put in.
    QCoreApplication::sendPostedEvents();
    // Past the time a delayed open would come.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QVERIFY(!g->IsEditing());
    // The row is looked up again by its key, so the check doesn't depend on the row number found
    // before the edit.
    QCOMPARE(g->CellText(col, RowOf(g, keyColumn, key)), QStringLiteral("15.00"));
    QCOMPARE(Stored(sql).toDouble(), 15.0);
}

void TestRates::feeCellsTakeNoTyping() {
    // Only FeeCharge is stored from the grid, so the two fee cells must not look editable.
    auto* w = Open<frmPostOfficeMain>("frmPostOfficeMain");
    SGGrid* g = GridOf(w);
    const int row = RowOf(g, QStringLiteral("PostFeePK"), 1);
    for (const QString& col : {QStringLiteral("FeePost"), QStringLiteral("FeeOwn")}) {
        QVERIFY(g->IsColumnLocked(g->ColumnIndex(col)));
        Focus(g, col, row);
        QTest::keyClicks(g->View(), QStringLiteral("9"));
        QVERIFY(!g->IsEditing());
        // Band 1 has 3 in both fee columns, so a 9 that got through would be seen at once.
        QCOMPARE(g->CellText(g->ColumnIndex(col), row), QStringLiteral("3.00"));
    }
    auto* s = Open<frmPostSpecialMain>("frmPostSpecialMain");
    SGGrid* sg = GridOf(s);
    // The special list follows the same rule, checked here by the column locks alone. The last
    // check makes sure that the lock doesn't cover the charge column too.
    QVERIFY(sg->IsColumnLocked(sg->ColumnIndex(QStringLiteral("FeePost"))));
    QVERIFY(sg->IsColumnLocked(sg->ColumnIndex(QStringLiteral("FeeOwn"))));
    QVERIFY(!sg->IsColumnLocked(sg->ColumnIndex(QStringLiteral("FeeCharge"))));
}

void TestRates::leavingAnEditedCellStoresItsRow() {
    // The edit ends by a move to another row: the edited row is the one stored.
    auto* w = Open<frmPostOfficeMain>("frmPostOfficeMain");
    SGGrid* g = GridOf(w);
    const int row1 = RowOf(g, QStringLiteral("PostFeePK"), 1);
    const int row2 = RowOf(g, QStringLiteral("PostFeePK"), 2);
    TypeIntoCell(g, QStringLiteral("FeeCharge"), row1, QStringLiteral("7"));
    // Confirms that the edit is still open, so that it is the move below, and not an earlier
    // commit, that ends it and stores the 7.
    QVERIFY(g->IsEditing());
    g->SetCurrentCell(g->ColumnIndex(QStringLiteral("PostFeeName")), row2);
    QTest::qWait(0);
    QVERIFY(!g->IsEditing());
    QCOMPARE(Stored(QStringLiteral("SELECT FeeCharge FROM tbl_SV_PostFee WHERE PostFeePK = 1")).toDouble(),
             7.0);
    // The fixture leaves DateModified empty, so an empty value shows that row 2, the current row
    // when the save took place, was not written in place of row 1.
    QCOMPARE(Stored(QStringLiteral("SELECT DateModified FROM tbl_SV_PostFee WHERE PostFeePK = 2")).toString(),
             QString());
}

// The two caps differ. In the band list "123456" reaches "12345" and the 6 then removes the last
// character, leaving "1234"; in the service list the 6 is just refused. In the filter row the
// second ".", the "x", "-" and "," are dropped from "1.2.x-,5", which leaves "1.25".
void TestRates::typingCaps_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("editor");
    // At five characters the next key takes one away; a letter and a second "." are refused.
    QTest::newRow("band cap takes back") << "frmPostOfficeMain"
                                         << "PostFeePK"
                                         << "FeeCharge"
                                         << "123456"
                                         << "1234";
    QTest::newRow("band filter") << "frmPostOfficeMain"
                                 << "PostFeePK"
                                 << "FeeCharge"
                                 << "1.2.x-,5"
                                 << "1.25";
    QTest::newRow("service cap") << "frmPublicMain"
                                 << "ServiceDetailPK"
                                 << "ServiceRate"
                                 << "123456"
                                 << "12345";
    // A full cell whose text is selected takes the key in its place, as any text box does.
    QTest::newRow("band full, selected") << "frmPostOfficeMain"
                                         << "PostFeePK"
                                         << "FeeCharge"
                                         << "12345|6"
                                         << "6";
    QTest::newRow("service full, selected") << "frmPublicMain"
                                            << "ServiceDetailPK"
                                            << "ServiceRate"
                                            << "12345|7"
                                            << "7";
}

void TestRates::typingCaps() {
    QFETCH(QString, name);
    QFETCH(QString, keyColumn);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, editor);
    QWidget* w = Open<QWidget>(name.toLatin1().constData());
    SGGrid* g = GridOf(w);
    // "|": the cell's whole text is selected before the rest is typed.
    const QStringList parts = typed.split(u'|');
    TypeIntoCell(g, column, RowOf(g, keyColumn, name == QLatin1String("frmPublicMain") ? 5 : 1), parts.first());
    for (const QString& over : parts.mid(1)) {
        // The selection needs the editor itself, which is the focused line edit while a cell is
        // open. If the first key had opened no editor, this cast would give null and the test
        // would stop here.
        auto* le = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(le);
        le->selectAll();
        QTest::keyClicks(le, over);
    }
    QCOMPARE(g->EditorText(), editor);
}

void TestRates::lockedRowRefusesTyping() {
    auto* w = Open<frmPostSpecialMain>("frmPostSpecialMain");
    SGGrid* g = GridOf(w);
    const int row = RowOf(g, QStringLiteral("PostSpecialPK"), 3);
    TypeIntoCell(g, QStringLiteral("FeeCharge"), row, QStringLiteral("9"));
    QVERIFY(!g->IsEditing());
    // One key gives exactly one message. After the refusal the current cell is the name column,
    // and the charge keeps its 2.00.
    QCOMPARE(Messages(), QStringList{QStringLiteral("ไม่สามารถแก้ไขรายการนี้ได้.")});
    QCOMPARE(g->CellText(g->ColumnIndex(QStringLiteral("FeeCharge")), row), QStringLiteral("2.00"));
    QCOMPARE(g->ColumnKey(g->CurrentColumn()), QStringLiteral("PostSpecialName"));
    // F2 opens the cell, but the first key is refused the same way.
    MessageBox::ClearRecords();
    Focus(g, QStringLiteral("FeeCharge"), row);
    QVERIFY(g->EditCell());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QVERIFY(!g->IsEditing());
    QCOMPARE(Messages().size(), 1);
    QCOMPARE(
        Stored(QStringLiteral("SELECT FeeCharge FROM tbl_SV_PostSpecial WHERE PostSpecialPK = 3")).toDouble(),
        2.0);
}

void TestRates::failedGridWriteShowsStoredValue() {
    auto* w = Open<frmPostOfficeMain>("frmPostOfficeMain");
    SGGrid* g = GridOf(w);
    // A write refused by the database: the error box, then the stored value again.
    MainConnection->Execute(QStringLiteral("CREATE TRIGGER no_write BEFORE UPDATE ON tbl_SV_PostFee "
                                           "BEGIN SELECT RAISE(ABORT, 'read only'); END"));
    int row = RowOf(g, QStringLiteral("PostFeePK"), 1);
    TypeIntoCell(g, QStringLiteral("FeeCharge"), row, QStringLiteral("99"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(0);
    QCOMPARE(MessageBox::Records().size(), 1);
    QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Error : ")));
    QCOMPARE(g->CellText(g->ColumnIndex(QStringLiteral("FeeCharge")), row), QStringLiteral("5.00"));

    // A row removed meanwhile changes nothing: the error box, and the list without the row.
    MainConnection->Execute(QStringLiteral("DROP TRIGGER no_write"));
    // Deletes the band behind the list's back: the grid still shows it, so RowOf finds it and the
    // edit can start. For SQL an UPDATE that matches no row is no error, so the failure has to be
    // noticed by the program itself, with the text in RateCore::RowNotFound.
    MainConnection->Execute(QStringLiteral("DELETE FROM tbl_SV_PostFee WHERE PostFeePK = 2"));
    MessageBox::ClearRecords();
    row = RowOf(g, QStringLiteral("PostFeePK"), 2);
    TypeIntoCell(g, QStringLiteral("FeeCharge"), row, QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(0);
    QCOMPARE(MessageBox::Records().size(), 1);
    QVERIFY(MessageBox::Records().first().text.startsWith(
        QStringLiteral("Error : %1").arg(RateCore::RowNotFound)));
    QCOMPARE(RowOf(g, QStringLiteral("PostFeePK"), 2), 0);
    // Five bands less the deleted one. The row disappears because the list was read again after
    // the failed write.
    QCOMPARE(g->RowCount(), 4);
}

// Each list has columns from which Enter opens the dialog and columns where it does nothing. In
// the special list the own fee opens it but the charge, which is typed in the grid, doesn't. Band
// 0 opens nothing even from its name.
void TestRates::enterOpensTheDialogOnlyFromItsColumns_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("opened"); // the dialog's caption, "" for none
    QTest::newRow("band name") << "frmPostOfficeMain"
                               << "PostFeePK" << 2 << "PostFeeName"
                               << "รายละเอียด : จดหมาย 100 กรัม";
    QTest::newRow("band bound") << "frmPostOfficeMain"
                                << "PostFeePK" << 2 << "NumberMax"
                                << "";
    QTest::newRow("band key 0") << "frmPostOfficeMain"
                                << "PostFeePK" << 0 << "PostFeeName"
                                << "";
    QTest::newRow("special name") << "frmPostSpecialMain"
                                  << "PostSpecialPK" << 2 << "PostSpecialName"
                                  << "รายละเอียด : ลงทะเบียน";
    QTest::newRow("special own fee") << "frmPostSpecialMain"
                                     << "PostSpecialPK" << 2 << "FeeOwn"
                                     << "รายละเอียด : ลงทะเบียน";
    QTest::newRow("special charge") << "frmPostSpecialMain"
                                    << "PostSpecialPK" << 2 << "FeeCharge"
                                    << "";
    QTest::newRow("service name") << "frmPublicMain"
                                  << "ServiceDetailPK" << 5 << "ServiceDetailName"
                                  << "รายละเอียด : AIS";
    QTest::newRow("service rate") << "frmPublicMain"
                                  << "ServiceDetailPK" << 5 << "ServiceRate"
                                  << "";
}

void TestRates::enterOpensTheDialogOnlyFromItsColumns() {
    QFETCH(QString, name);
    QFETCH(QString, keyColumn);
    QFETCH(int, key);
    QFETCH(QString, column);
    QFETCH(QString, opened);
    QWidget* w = Open<QWidget>(name.toLatin1().constData());
    SGGrid* g = GridOf(w);
    const int row = RowOf(g, keyColumn, key);
    QVERIFY(row > 0);
    QString seen;
    // Set up before the key is sent, because a modal dialog runs its own event loop and the test
    // would otherwise wait in it. The lambda notes the caption and rejects the dialog, which lets
    // the key press return.
    WhenModal<QDialog>(
        [&seen](QDialog* d) {
            seen = d->windowTitle();
            d->reject();
        },
        1000);
    Focus(g, column, row);
    QTest::keyClick(g->View(), Qt::Key_Return);
    // When no dialog is expected, the test waits 100 ms so that one opened late would still be
    // caught; an immediate check could pass too early.
    QTest::qWait(opened.isEmpty() ? 100 : 0);
    QCOMPARE(seen, opened);
    QVERIFY(MessageBox::Records().isEmpty());
}

void TestRates::headingKeys_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enterToggles");
    QTest::newRow("bands") << "frmPostOfficeMain" << false;
    QTest::newRow("specials") << "frmPostSpecialMain" << false;
    QTest::newRow("bill services") << "frmPublicMain" << true;
}

void TestRates::headingKeys() {
    QFETCH(QString, name);
    QFETCH(bool, enterToggles);
    QWidget* w = Open<QWidget>(name.toLatin1().constData());
    SGGrid* g = GridOf(w);
    g->ExpandAll();
    g->SetCurrentRow(1);
    g->View()->setFocus();
    // Walks up from the first data row to its heading. The limit of three steps keeps the test
    // from looping forever if the grid never reaches one.
    for (int i = 0; i < 3 && !g->IsGroupRowCurrent(); ++i)
        QTest::keyClick(g->View(), Qt::Key_Up);
    QVERIFY(g->IsGroupRowCurrent());
    // The number of visible rows with every group open. A smaller count later on means that a
    // group has been closed.
    const int open = g->VisibleRowCount();
    bool dialog = false;
    const auto watch = WhenModal<QDialog>([&dialog](QDialog* d) {
        dialog = true;
        d->reject();
    });
    // Enter on the heading: opens no dialog, and toggles the group only where the list lets it.
    QTest::keyClick(g->View(), Qt::Key_Return);
    QTest::qWait(50);
    QCOMPARE(g->VisibleRowCount() < open, enterToggles);
    QVERIFY(!dialog);
    // The watcher is still waiting if no dialog came. It is removed because its lambda refers to
    // the local variable dialog; deleting a null pointer does nothing, so it doesn't matter if it
    // is already gone.
    delete watch.data();
    // Enter has closed the group in the service list, so all groups are opened again to give the
    // keys below the same start in each list.
    g->ExpandAll();
    QVERIFY(g->IsGroupRowCurrent());
    // The heading keys of every grouped list.
    const std::pair<int, bool> keys[] = {
        {Qt::Key_Left, false}, {Qt::Key_Right, true}, {Qt::Key_Minus, false}, {Qt::Key_Plus, true}};
    for (const auto& [key, opened] : keys) {
        QTest::keyClick(g->View(), Qt::Key(key));
        QCOMPARE(g->VisibleRowCount() == open, opened);
    }
    QVERIFY(MessageBox::Records().isEmpty());
}

// Quotes and percent signs are taken out before the search: "'EMS%" becomes "EMS" and finds one
// band. "จดหมาย" finds three, band 0 among them, whose own name lacks the word, so the group name
// counts too. The special search keeps the outer spaces in the box yet still finds the name
// without them. "'%'" leaves nothing to search for, and all six services are listed.
void TestRates::searchCleansTheBoxAndKeepsOrEmptiesIt_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("boxAfter");
    QTest::newRow("bands: box emptied") << "frmPostOfficeMain"
                                        << "'EMS%" << 1 << "";
    QTest::newRow("bands: group name") << "frmPostOfficeMain"
                                       << "จดหมาย" << 3 << "";
    QTest::newRow("specials: box kept") << "frmPostSpecialMain"
                                        << " ลง'ทะเบียน " << 1 << " ลงทะเบียน ";
    QTest::newRow("services: group of kinds") << "frmPublicMain"
                                              << "โทรคมนาคม" << 2 << "โทรคมนาคม";
    QTest::newRow("only quote and percent") << "frmPublicMain"
                                            << "'%'" << 6 << "";
}

void TestRates::searchCleansTheBoxAndKeepsOrEmptiesIt() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(int, rows);
    QFETCH(QString, boxAfter);
    QWidget* w = Open<QWidget>(name.toLatin1().constData());
    auto* box = Child<QLineEdit>(w, "txtSearch");
    box->setText(typed);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(GridOf(w)->RowCount(), rows);
    QCOMPARE(box->text(), boxAfter);
}

void TestRates::bandDialogLoadsChecksAndSaves() {
    auto* w = Open<frmPostOfficeMain>("frmPostOfficeMain");
    SGGrid* g = GridOf(w);
    Focus(g, QStringLiteral("PostFeeName"), RowOf(g, QStringLiteral("PostFeePK"), 2));
    QStringList shown, refusals;
    // Starts as true, the value that fails, so the check below can't pass if the lambda never ran.
    bool savedWhenRefused = true;
    // The lambda collects values and the comparisons follow after the dialog has closed. A failing
    // QCOMPARE returns just from the function it stands in, so inside the lambda it would leave
    // the dialog open and the test waiting.
    WhenModal<frmPostOfficeDetail>([&](frmPostOfficeDetail* d) {
        shown << Child<QComboBox>(d, "cmbGroupName")->currentText()
              << Child<QLineEdit>(d, "txtWeightEnd")->text() << Child<QLineEdit>(d, "txtWeightBegin")->text()
              << Child<QLineEdit>(d, "txtCashEnd")->text() << Child<QLineEdit>(d, "txtFeeOwn")->text()
              << QString::number(Child<QRadioButton>(d, "optWeight(0)")->isChecked());
        // The checks in their order, each refusing with nothing written.
        auto* name = Child<QLineEdit>(d, "txtPostFeeName");
        name->setText(QStringLiteral("   "));
        QTest::keyClick(d, Qt::Key_F8);
        name->setText(QStringLiteral("  จดหมาย ไม่เกิน 100 กรัม "));
        Child<QLineEdit>(d, "txtWeightBegin")->setText(QStringLiteral("200"));
        QTest::keyClick(d, Qt::Key_F8);
        // 200 was refused against the upper weight of 100, while 100 gets through: a range may
        // start and end at the same value. The next refusal comes from the amount range, 5 against
        // 0, although this is still a weight band, so both ranges are checked whichever button is
        // on.
        Child<QLineEdit>(d, "txtWeightBegin")->setText(QStringLiteral("100"));
        Child<QLineEdit>(d, "txtCashBegin")->setText(QStringLiteral("5"));
        QTest::keyClick(d, Qt::Key_F8);
        // Taken before the last F8, while no save has succeeded, so both the messages and
        // DataSaved describe the refused attempts.
        refusals = Messages();
        savedWhenRefused = DataSaved;
        Child<QLineEdit>(d, "txtCashBegin")->setText(QStringLiteral("0"));
        // An amount band now, bounded by its amount box.
        Child<QRadioButton>(d, "optWeight(1)")->setChecked(true);
        Child<QLineEdit>(d, "txtCashEnd")->setText(QStringLiteral("1000"));
        // A number that ends in a bare point is accepted and read as 12.
        Child<QLineEdit>(d, "txtFeeCharge")->setText(QStringLiteral("12."));
        QTest::keyClick(d, Qt::Key_F8);
    });
    QTest::keyClick(g->View(), Qt::Key_Return);
    QCOMPARE(shown, (QStringList{QStringLiteral("จดหมาย"), QStringLiteral("100.00"), QStringLiteral("0"),
                                 QStringLiteral("0"), QStringLiteral("5.00"), QStringLiteral("1")}));
    QCOMPARE(refusals,
             (QStringList{QStringLiteral("กรุณาป้อนชื่อรายการให้เรียบร้อยก่อนด้วย."),
                          QStringLiteral("รายการน้ำหนักเริ่มต้นมีค่ามากกว่าค่าสิ้นสุด กรุณาแก้ไขให้เรียบร้อยก่อนด้วย."),
                          QStringLiteral("รายการวงเงินเริ่มต้นมีค่ามากกว่าค่าสิ้นสุด กรุณาแก้ไขให้เรียบร้อยก่อนด้วย.")}));
    QVERIFY(!savedWhenRefused);
    Recordset rs = MainConnection->Query(QStringLiteral("SELECT * FROM tbl_SV_PostFee WHERE PostFeePK = 2"));
    // The blanks around the typed name are gone. The upper bound now comes from the amount box,
    // 1000, and the 100 left in the weight box is ignored, because the second button turned the
    // band into an amount band.
    QCOMPARE(rs.Text(QStringLiteral("PostFeeName")), QStringLiteral("จดหมาย ไม่เกิน 100 กรัม"));
    QCOMPARE(rs.Double(QStringLiteral("NumberMax")), 1000.0);
    QVERIFY(!rs.Bool(QStringLiteral("CheckWeight")));
    QCOMPARE(rs.Double(QStringLiteral("FeeCharge")), 12.0);
    QCOMPARE(rs.Text(QStringLiteral("DateModified")), kTodayText);
    // The list shows the whole table again.
    QCOMPARE(
        g->CellText(g->ColumnIndex(QStringLiteral("PostFeeName")), RowOf(g, QStringLiteral("PostFeePK"), 2)),
        QStringLiteral("จดหมาย ไม่เกิน 100 กรัม"));
}

void TestRates::bandDialogStoresTheChosenGroupKey() {
    // Two groups named "พัสดุ" and one without a name: the save stores the key of the item chosen.
    auto* w = Open<frmPostOfficeMain>("frmPostOfficeMain");
    SGGrid* g = GridOf(w);
    // Each triple holds a band, an index in the group box and the group key expected from it.
    // Index 3 is the second of the two equal names; a lookup by name could return key 5 from index
    // 2 instead of 6.
    for (const auto& [band, itemIndex, group] : {std::tuple{1, 3, 6}, std::tuple{2, 4, 9}}) {
        Focus(g, QStringLiteral("PostFeeName"), RowOf(g, QStringLiteral("PostFeePK"), band));
        QString item;
        // The index is copied into a variable of its own, because C++ before C++20 doesn't let a
        // lambda capture a structured binding directly.
        WhenModal<frmPostOfficeDetail>([&item, index = itemIndex](frmPostOfficeDetail* d) {
            auto* list = Child<QComboBox>(d, "cmbGroupName");
            list->setCurrentIndex(index);
            item = list->currentText();
            QTest::keyClick(d, Qt::Key_F8);
        });
        QTest::keyClick(g->View(), Qt::Key_Return);
        // The group without a name appears in the box as a single blank, not as an empty text.
        QCOMPARE(item, group == 6 ? QStringLiteral("พัสดุ") : QStringLiteral(" "));
        QCOMPARE(Stored(QStringLiteral("SELECT PostGroupFK FROM tbl_SV_PostFee WHERE PostFeePK = ?"), {band})
                     .toInt(),
                 group);
    }
    // The counter finds the bands under those groups.
    QCOMPARE(RateCore::FindBand(*MainConnection, 6, 20)->postFeePK, 1);
    QCOMPARE(RateCore::FindBand(*MainConnection, 9, 100)->postFeePK, 2);
}

void TestRates::bandDialogCopyAsNew() {
    auto* w = Open<frmPostOfficeMain>("frmPostOfficeMain");
    SGGrid* g = GridOf(w);
    const int count = Stored(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_PostFee")).toInt();
    // Copy, then Esc: nothing written.
    Focus(g, QStringLiteral("PostFeeName"), RowOf(g, QStringLiteral("PostFeePK"), 3));
    WhenModal<frmPostOfficeDetail>([](frmPostOfficeDetail* d) {
        // The answer to the confirmation is set before the click that asks for it. Cancelling the
        // dialog afterwards must leave the row count and DataSaved unchanged, since the copy
        // exists just in the dialog's boxes until it is saved.
        MessageBox::SetNextAnswer(MsgAnswer::Ok);
        Child<QPushButton>(d, "cmdCopy")->click();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::keyClick(g->View(), Qt::Key_Return);
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_PostFee")).toInt(), count);
    QVERIFY(!DataSaved);

    // Copy under the same name is refused; under a new one it is a new band with the next key.
    MessageBox::ClearRecords();
    QString caption;
    bool copyEnabled = true;
    Focus(g, QStringLiteral("PostFeeName"), RowOf(g, QStringLiteral("PostFeePK"), 3));
    WhenModal<frmPostOfficeDetail>([&](frmPostOfficeDetail* d) {
        MessageBox::SetNextAnswer(MsgAnswer::Ok);
        Child<QPushButton>(d, "cmdCopy")->click();
        caption = d->windowTitle();
        copyEnabled = Child<QPushButton>(d, "cmdCopy")->isEnabled();
        // The first F8 still has the source's name and is refused, which leaves the dialog open
        // for a second try. The copy button is disabled by then, so a copy can't be copied again
        // before it is stored.
        QTest::keyClick(d, Qt::Key_F8);
        Child<QLineEdit>(d, "txtPostFeeName")->setText(QStringLiteral("EMS 100 กรัม"));
        Child<QLineEdit>(d, "txtWeightEnd")->setText(QStringLiteral("100"));
        QTest::keyClick(d, Qt::Key_F8);
    });
    QTest::keyClick(g->View(), Qt::Key_Return);
    QCOMPARE(caption, QStringLiteral("เพิ่มข้อมูลใหม่"));
    QVERIFY(!copyEnabled);
    // The last message, because the copy question comes before it in the records.
    QCOMPARE(Messages().last(), QStringLiteral("มีชื่อรายการ : EMS 20 กรัม อยู่ในระบบเรียบร้อยแล้ว."));
    // The fixture's highest band key is 4, so the copy gets 5. Group 4 and the own fee of 32 were
    // not typed and come from band 3, while the source keeps its bound of 20.
    Recordset rs = MainConnection->Query(QStringLiteral("SELECT * FROM tbl_SV_PostFee WHERE PostFeePK = 5"));
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Text(QStringLiteral("PostFeeName")), QStringLiteral("EMS 100 กรัม"));
    QCOMPARE(rs.Int(QStringLiteral("PostGroupFK")), 4);
    QCOMPARE(rs.Double(QStringLiteral("FeeOwn")), 32.0);
    QCOMPARE(rs.Text(QStringLiteral("DateAdded")), kTodayText);
    QCOMPARE(Stored(QStringLiteral("SELECT NumberMax FROM tbl_SV_PostFee WHERE PostFeePK = 3")).toDouble(),
             20.0);
}

void TestRates::specialDialogCopyTakesTheSourceRow() {
    auto* w = Open<frmPostSpecialMain>("frmPostSpecialMain");
    SGGrid* g = GridOf(w);
    // Row 3 is locked against typing in the grid, yet its dialog opens and can make a copy of it.
    Focus(g, QStringLiteral("PostSpecialName"), RowOf(g, QStringLiteral("PostSpecialPK"), 3));
    QStringList shown;
    WhenModal<frmPostSpecialDetail>([&shown](frmPostSpecialDetail* d) {
        shown << Child<QComboBox>(d, "cmbPostGroupName")->currentText()
              << Child<QComboBox>(d, "cmbPostSpecialName")->currentText()
              << Child<QLineEdit>(d, "txtFeeOwn")->text()
              << QString::number(Child<QCheckBox>(d, "chkRegister")->isChecked());
        MessageBox::SetNextAnswer(MsgAnswer::Ok);
        Child<QPushButton>(d, "cmdCopy")->click();
        Child<QLineEdit>(d, "txtFeeCharge")->setText(QStringLiteral("4.5"));
        QTest::keyClick(d, Qt::Key_F8); // the loaded pair: saved without a count
    });
    QTest::keyClick(g->View(), Qt::Key_Return);
    QCOMPARE(shown, (QStringList{QStringLiteral("จดหมาย"), QStringLiteral("ตอบรับ"), QStringLiteral("3.00"),
                                 QStringLiteral("1")}));
    Recordset copy =
        MainConnection->Query(QStringLiteral("SELECT * FROM tbl_SV_PostSpecial WHERE PostSpecialPK = 5"));
    QVERIFY(!copy.Eof());
    // The counter offers the copy under its source's name, with its add-on and registration.
    QCOMPARE(copy.Text(QStringLiteral("PostSpecialName")), QStringLiteral("ตอบรับ"));
    QVERIFY(copy.Bool(QStringLiteral("PostSpecial")));
    // These fields have to come from the source row. RegisterFK 2 leads the price below to the
    // registration row, and PostSpecialFK 3 ties the copy to the same service as its source.
    QCOMPARE(copy.Int(QStringLiteral("RegisterFK")), 2);
    QVERIFY(copy.Bool(QStringLiteral("PostSpecialLocked")));
    QCOMPARE(copy.Int(QStringLiteral("PostSpecialFK")), 3);
    QCOMPARE(copy.Double(QStringLiteral("FeeCharge")), 4.5);
    // Prices group 1 with the new row 5 at a weight of 20, which falls in band 1. The sum is 3 + 3
    // + 18 = 24; the charge of 4.5 typed into the copy isn't part of postalFee.
    const RateCore::PostalPrice p = RateCore::PricePostalLine(*MainConnection, 1, 5, true, 20);
    QCOMPARE(p.postalFee.Format(), QStringLiteral("24.00")); // band 3 + own 3 + registration 18
    // The new charge must end up in the copy alone, so the source still has its 2.
    QCOMPARE(
        Stored(QStringLiteral("SELECT FeeCharge FROM tbl_SV_PostSpecial WHERE PostSpecialPK = 3")).toDouble(),
        2.0);
}

void TestRates::specialDialogRefusesADuplicatePair() {
    auto* w = Open<frmPostSpecialMain>("frmPostSpecialMain");
    SGGrid* g = GridOf(w);
    Focus(g, QStringLiteral("PostSpecialName"), RowOf(g, QStringLiteral("PostSpecialPK"), 2));
    QStringList refusals;
    WhenModal<frmPostSpecialDetail>([&refusals](frmPostSpecialDetail* d) {
        auto* service = Child<QComboBox>(d, "cmbPostSpecialName");
        // Group and service together must be unique: group 1 with this service is already row 1,
        // so changing row 2 to it is refused.
        service->setCurrentIndex(0); // "ธรรมดา", the pair row 1 carries
        QTest::keyClick(d, Qt::Key_F8);
        auto* group = Child<QComboBox>(d, "cmbPostGroupName");
        group->setCurrentIndex(2); // the first "พัสดุ": no services
        QTest::keyClick(d, Qt::Key_F8);
        refusals = Messages();
        // The group is set back before the service, because the list of services depends on the
        // group and has no entries for the one chosen above. The loaded pair must then pass, or a
        // row would count as a duplicate of itself.
        group->setCurrentIndex(0);
        service->setCurrentIndex(1); // the loaded pair again
        // An emptied fee box is no error; it is stored as 0.
        Child<QLineEdit>(d, "txtFeeOwn")->setText(QString());
        QTest::keyClick(d, Qt::Key_F8);
    });
    QTest::keyClick(g->View(), Qt::Key_Return);
    QCOMPARE(refusals,
             (QStringList{QStringLiteral("หมวดรายการ : จดหมาย\r\nบริการพิเศษ : ธรรมดา\r\nมีอยู่ในระบบเรียบร้อยแล้ว."),
                          QStringLiteral("กรุณาเลือกรายการบริการพิเศษให้เรียบร้อยก่อนด้วย.")}));
    QCOMPARE(
        Stored(QStringLiteral("SELECT FeeOwn FROM tbl_SV_PostSpecial WHERE PostSpecialPK = 2")).toDouble(),
        0.0);
    QCOMPARE(Stored(QStringLiteral("SELECT PostSpecialFK FROM tbl_SV_PostSpecial WHERE PostSpecialPK = 2"))
                 .toInt(),
             2);
}

void TestRates::serviceDialogChecks() {
    auto* w = Open<frmPublicMain>("frmPublicMain");
    QStringList refusals;
    QString caption;
    // Each F8 gets one step further: no name, no rate, no kind, then a name already in use. The
    // order of the messages is therefore the order of the checks, and a refused save leaves the
    // dialog open with its contents.
    WhenModal<frmServiceDetail>([&](frmServiceDetail* d) {
        caption = d->windowTitle();
        auto* name = Child<QLineEdit>(d, "txtServiceDetailName");
        auto* rate = Child<QLineEdit>(d, "txtServiceRate");
        auto* kind = Child<QComboBox>(d, "cmbServiceName");
        QTest::keyClick(d, Qt::Key_F8);
        name->setText(QStringLiteral(" ธนาคารกรุงไทย ")); // a bank's name, for a bill service
        QTest::keyClick(d, Qt::Key_F8);
        // Sent as key presses, since setText would bypass the typing rules. The second point is
        // refused and the box is full at five characters, so "1.2.3456" becomes "1.234".
        QTest::keyClicks(rate, QStringLiteral("1.2.3456"));
        QTest::keyClick(d, Qt::Key_F8);
        // The first kind in the box is key 5, as the stored row shows. The name is taken by
        // service 7 of kind 7, so names must be unique across kinds, and the blanks around the
        // typed name don't hide the match.
        kind->setCurrentIndex(0);
        QTest::keyClick(d, Qt::Key_F8);
        refusals = Messages();
        refusals << rate->text();
        name->setText(QStringLiteral(" True "));
        QTest::keyClick(d, Qt::Key_F8);
    });
    QTest::keyClick(w, Qt::Key_F3);
    QCOMPARE(caption, QStringLiteral("เพิ่มข้อมูลค่าบริการใหม่"));
    QCOMPARE(refusals, (QStringList{QStringLiteral("กรุณาป้อนชื่อการบริการให้เรียบร้อยก่อนด้วย."),
                                    QStringLiteral("กรุณาป้อนอัตราค่าบริการให้เรียบร้อยก่อนด้วย."),
                                    QStringLiteral("กรุณาเลือกหมวดการบริการให้เรียบร้อยก่อนด้วย."),
                                    QStringLiteral("มีรายชื่อของบริการ: ธนาคารกรุงไทย เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย."),
                                    QStringLiteral("1.234")}));
    Recordset rs =
        MainConnection->Query(QStringLiteral("SELECT * FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK = 8"));
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Text(QStringLiteral("ServiceDetailName")), QStringLiteral("True"));
    QCOMPARE(rs.Double(QStringLiteral("ServiceRate")), 1.23); // money is stored to the satang
    QCOMPARE(rs.Int(QStringLiteral("ServiceFK")), 5);
    QCOMPARE(rs.Int(QStringLiteral("AddedByFK")), kUser);
    QCOMPARE(rs.Text(QStringLiteral("DateAdded")), kTodayText);
    // The six services of the fixture and the new one, so the list was read again after the save.
    QCOMPARE(GridOf(w)->RowCount(), 7);

    // F4 on key 1 or 2 is refused; the list opens no dialog.
    MessageBox::ClearRecords();
    // Lets events left over from the closed dialog finish before the test moves the focus and
    // sends the next key.
    QCoreApplication::processEvents();
    SGGrid* g = GridOf(w);
    Focus(g, QStringLiteral("ServiceDetailName"), RowOf(g, QStringLiteral("ServiceDetailPK"), 2));
    QTest::keyClick(w, Qt::Key_F4);
    QCOMPARE(Messages(), QStringList{QStringLiteral("ไม่อนุญาตให้ทำการแก้ไขข้อมูลนี้.")});
}

void TestRates::serviceDialogKeepsAKindNotOffered() {
    auto* w = Open<frmPublicMain>("frmPublicMain");
    SGGrid* g = GridOf(w);
    // Service 3 is of the water kind like key 1, but its key is not one of the two refused, so F4
    // opens the dialog. The kind must be shown and locked, and saving a new rate must not change
    // it.
    Focus(g, QStringLiteral("ServiceDetailName"), RowOf(g, QStringLiteral("ServiceDetailPK"), 3));
    QString kindShown;
    bool kindEnabled = true;
    WhenModal<frmServiceDetail>([&](frmServiceDetail* d) {
        auto* kind = Child<QComboBox>(d, "cmbServiceName");
        kindShown = kind->currentText();
        kindEnabled = kind->isEnabled();
        Child<QLineEdit>(d, "txtServiceRate")->setText(QStringLiteral("12"));
        QTest::keyClick(d, Qt::Key_F8);
    });
    QTest::keyClick(w, Qt::Key_F4);
    QCOMPARE(kindShown, QStringLiteral("ชำระค่าน้ำ"));
    QVERIFY(!kindEnabled);
    QVERIFY(MessageBox::Records().isEmpty());
    QCOMPARE(Stored(QStringLiteral("SELECT ServiceFK || '|' || ServiceRate || '|' || LastUserFK FROM "
                                   "tbl_SV_ServiceDetail WHERE ServiceDetailPK = 3"))
                 .toString(),
             QStringLiteral("2|12.0|%1").arg(kUser));
}

void TestRates::serviceDialogShowsALongRateWhole() {
    // The rate box takes five typed characters; a stored 150.00 shows, and saves, whole.
    MainConnection->Execute(
        QStringLiteral("UPDATE tbl_SV_ServiceDetail SET ServiceRate = 150 WHERE ServiceDetailPK = 6"));
    auto* w = Open<frmPublicMain>("frmPublicMain");
    SGGrid* g = GridOf(w);
    Focus(g, QStringLiteral("ServiceDetailName"), RowOf(g, QStringLiteral("ServiceDetailPK"), 6));
    QString shown;
    WhenModal<frmServiceDetail>([&shown](frmServiceDetail* d) {
        shown = Child<QLineEdit>(d, "txtServiceRate")->text();
        QTest::keyClick(d, Qt::Key_F8);
    });
    QTest::keyClick(w, Qt::Key_F4);
    QCOMPARE(shown, QStringLiteral("150.00"));
    QCOMPARE(Stored(QStringLiteral("SELECT ServiceRate FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK = 6"))
                 .toDouble(),
             150.0);
}

void TestRates::deleteRefusesBeforeWriting() {
    auto* w = Open<frmPublicMain>("frmPublicMain");
    SGGrid* g = GridOf(w);
    auto* box = Child<QLineEdit>(w, "txtSearch");
    // A search is active on purpose: after the refusal the row count and the text in the box must
    // be as before, which shows that the list was not read again.
    box->setText(QStringLiteral("A"));
    QTest::keyClick(box, Qt::Key_Return);
    const int rows = g->RowCount();
    // AIS is named by two bill lines and, after a change of its kind, a bank line: three in all.
    Focus(g, QStringLiteral("ServiceDetailName"), RowOf(g, QStringLiteral("ServiceDetailPK"), 5));
    QTest::keyClick(w, Qt::Key_F5);
    QCOMPARE(Messages(), QStringList{QStringLiteral(
                             "ไม่สามารถทำการลบข้อมูลรายการนี้ได้ เนื่องจากยังมีข้อมูลการใช้บริการอยู่ 3 รายการ.")});
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
    QCOMPARE(g->RowCount(), rows);
    QCOMPARE(box->text(), QStringLiteral("A"));

    // Water is never deleted, used or not.
    MessageBox::ClearRecords();
    // Brings back the full list, because service 3 doesn't match the search for "A" and would have
    // no row to stand on.
    w->RefreshData();
    QCoreApplication::processEvents();
    // The fixture has no bill lines for service 3, so this refusal can't come from the count of
    // uses; the kind alone decides it.
    Focus(g, QStringLiteral("ServiceDetailName"), RowOf(g, QStringLiteral("ServiceDetailPK"), 3));
    QTest::keyClick(w, Qt::Key_F5);
    QCOMPARE(Messages(), QStringList{QStringLiteral("ไม่อนุญาตให้ทำการลบข้อมูลนี้ออกจากรายการ.")});
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_ServiceDetail")).toInt(), 6);
}

void TestRates::deleteAfterConfirmation() {
    auto* w = Open<frmPublicMain>("frmPublicMain");
    SGGrid* g = GridOf(w);
    // Service 6 has no bill or bank lines and is a phone service, so it passes both refusals and
    // reaches the question.
    Focus(g, QStringLiteral("ServiceDetailName"), RowOf(g, QStringLiteral("ServiceDetailPK"), 6));
    MessageBox::SetNextAnswer(MsgAnswer::Cancel);
    QTest::keyClick(w, Qt::Key_F5);
    QCOMPARE(Messages(), QStringList{QStringLiteral("คุณแน่ใจว่าต้องการลบข้อมูลรายการ: dtac นี้?")});
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_ServiceDetail")).toInt(), 6);

    QCoreApplication::processEvents();
    // The row is looked up and made current again before the second attempt, so F5 doesn't depend
    // on where the cancelled one left the grid.
    Focus(g, QStringLiteral("ServiceDetailName"), RowOf(g, QStringLiteral("ServiceDetailPK"), 6));
    MessageBox::SetNextAnswer(MsgAnswer::Ok);
    QTest::keyClick(w, Qt::Key_F5);
    QCOMPARE(
        Stored(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK = 6")).toInt(),
        0);
    QCOMPARE(g->RowCount(), 5);
    QCOMPARE(RowOf(g, QStringLiteral("ServiceDetailPK"), 6), 0);
}

// Supplies main with an application object and runs the class. Because the class with Q_OBJECT is
// declared in this .cpp, the generated moc file has to be included after it, or the program won't
// link.
QTEST_MAIN(TestRates)
#include "tst_rates.moc"
