#include "Pasting.h"
#include "platform/grid/SGGrid.h"
#include "platform/grid/SGGridText.h"
#include "platform/grid/SGGridValues.h"
#include "platform/ui/KeyFilters.h"

#include "platform/ui/CommandBars.h"
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <algorithm>
#include <iterator>

namespace {

QString Money(const Currency& c) {
    return SGValues::FormatAmount(c.Raw(), 2, true);
}

// A grid shown in a window, so that keys and focus behave as on screen.
struct Shown {
    QWidget window;
    SGGrid* grid;
    Shown() {
        grid = new SGGrid(&window);
        grid->setObjectName(QStringLiteral("SGGridTest"));
        window.resize(800, 400);
        grid->resize(800, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        grid->View()->setFocus();
    }
    QWidget* view() const { return grid->View(); }
};

// Day grouping as the record lists use it: key, receipt, date, amount.
void FillDays(SGGrid& g) {
    g.AddColumn("PK", "PaymentPK", 0);
    g.AddColumn("PaymentID", "เลขที่ใบเสร็จ", 2000);
    g.AddColumn("DatePayment", "วันที่ทำรายการ", 2000);
    g.AddColumn("TotalAmount", "รวมเป็นเงิน");
    g.SetColumnFormat(3, SGColumnFormat::Date);
    g.SetColumnFormat(4, SGColumnFormat::Money);
    const QDate d1(2026, 12, 26), d2(2026, 12, 25);
    const QVector<QVector<QVariant>> rows = {
        {1, "R-0005", d1, "1,234.50"}, {2, "R-0004", d1, "0.01"},   {3, "R-0003", d2, "-1,000.25"},
        {4, "R-0002", d2, "500.10"},   {5, "R-0001", d2, "10.005"},
    };
    g.SetRows(rows);
}

// The stock item paint, at the grid's row height, to compare the grid's own paint with.
class StockDelegate : public QStyledItemDelegate {
public:
    explicit StockDelegate(int height) : m_height(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

// What the view paints inside the cell of data row row, column col.
QImage CellImage(QTreeView* view, int col, int row) {
    const QImage all = view->viewport()->grab().toImage();
    return all.copy(view->visualRect(view->model()->index(row - 1, col)));
}

// The right-most column of img in which anything differs from the background (the colour of
// the right-most column on the same line); -1 when nothing is drawn.
int InkRight(const QImage& img) {
    int right = -1;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb back = img.pixel(img.width() - 1, y);
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != back)
                right = std::max(right, x);
    }
    return right;
}

} // namespace

class tst_Grid : public QObject {
    Q_OBJECT
private slots:
    void numberingFromOne();
    void moneyCells_data();
    void moneyCells();
    void amountTooWideShowsWhole_data();
    void amountTooWideShowsWhole();
    void groupFootersAndGrandTotal();
    void twoLevelsAndCounts();
    void footerFollowsEdits();
    void collapseAndExpand();
    void f2OpensEditorAndEnterCommits();
    void typedCharacterCancelReplaceAndCap();
    void liveTextWhileEditing();
    void handlerWritesIntoOpenCell();
    void dropDownChoiceChangesValue();
    void pasteIntoCellIsTyping_data();
    void pasteIntoCellIsTyping();
    void everyWayEndsAnEditOnce_data();
    void everyWayEndsAnEditOnce();
    void keysBackToBackAfterAClick_data();
    void keysBackToBackAfterAClick();
    void listChoiceGoesOnAlongEnter_data();
    void listChoiceGoesOnAlongEnter();
    void headingKeys_data();
    void headingKeys();
    void checkCellsToggle();
    void arrowKeysAndRowNotifications();
    void enterAndKeyDownOutsideEditor();
    void leavingAnOpenCell();
    void groupRowIsNoDataRow();
    void sortByMoney();
    void bulkFill();
    void layoutInsideABatch();
    void updateOnGroupedGrid();
    void exportWritesXlsx();
    void exportFailureReported();
    void forceXlsxSuffix_data();
    void forceXlsxSuffix();
    void cellsPaintAsTheStyle_data();
    void cellsPaintAsTheStyle();
    void cellsOnTheGridColourPaintAsTheStyle();
    void longTextElidedInsideItsCell();
    void changedTextPaintedAfresh();
    void groupRowTextElided();
    void textCacheElidesAndStaysBounded();
    void scrollBarShowsWhereTheListIs_data();
    void scrollBarShowsWhereTheListIs();
    void headingsShowTheirCaptions();
    void picturesKeptWhenTheLookIsSetAgain();
};

namespace {
// Counts what the style is asked to draw of headings and scroll bars.
class CountingStyle : public QProxyStyle {
public:
    int headings = 0, scrollBars = 0;
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
        if (e == CE_Header)
            ++const_cast<CountingStyle*>(this)->headings;
        QProxyStyle::drawControl(e, o, p, w);
    }
    void drawComplexControl(ComplexControl c, const QStyleOptionComplex* o, QPainter* p,
                            const QWidget* w) const override {
        if (c == CC_ScrollBar)
            ++const_cast<CountingStyle*>(this)->scrollBars;
        QProxyStyle::drawComplexControl(c, o, p, w);
    }
};
} // namespace

// Every load of a list sets the grid's look again, with the same colours: the headings and the
// scroll bar keep their pictures then, and draw afresh only when something about them changed.
void tst_Grid::picturesKeptWhenTheLookIsSetAgain() {
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("PaymentID", "เลขที่ใบเสร็จ", 2000);
    g.AddColumn("Amount", "จำนวนเงิน", 1500);
    g.SetRowCount(500);
    auto* view = qobject_cast<QTreeView*>(g.View());
    QVERIFY(view);
    CountingStyle style;
    view->header()->setStyle(&style);
    view->verticalScrollBar()->setStyle(&style);
    // The list look: black bold headings, black text of a selection in an inactive window.
    SGStyle heading, inactive;
    heading.foreColor = Qt::black;
    heading.bold = true;
    inactive.foreColor = Qt::black;
    auto setLook = [&] {
        g.SetStyle(SGStylePart::Heading, heading);
        g.SetStyle(SGStylePart::InactiveSelection, inactive);
        g.SetStyle(SGStylePart::Selection, SGStyle{});
    };
    setLook();
    QCoreApplication::processEvents();
    view->header()->repaint();
    view->verticalScrollBar()->repaint();
    const int headings = style.headings, bars = style.scrollBars;
    QVERIFY(headings > 0 && bars > 0);

    setLook();
    QCoreApplication::processEvents();
    view->header()->repaint();
    view->verticalScrollBar()->repaint();
    QCOMPARE(style.headings, headings);
    QCOMPARE(style.scrollBars, bars);

    g.SetColumnCaption(2, QStringLiteral("รวมเป็นเงิน"));
    QCoreApplication::processEvents();
    view->header()->repaint();
    QVERIFY(style.headings > headings);
    view->header()->setStyle(nullptr);
    view->verticalScrollBar()->setStyle(nullptr);
}

void tst_Grid::numberingFromOne() {
    SGGrid g;
    QCOMPARE(g.AddColumn("A", "Alpha"), 1);
    QCOMPARE(g.AddColumn("B", "Beta", 900), 2);
    QCOMPARE(g.ColumnIndex("b"), 2);
    QCOMPARE(g.ColumnIndex("none"), -1);
    QCOMPARE(g.ColumnWidth(2), 900);
    g.SetRowCount(3);
    for (int r = 1; r <= 3; ++r)
        g.SetCellValue(1, r, QStringLiteral("row%1").arg(r));
    QCOMPARE(g.CellText(1, 1), QStringLiteral("row1"));
    QCOMPARE(g.CellText(1, 3), QStringLiteral("row3"));
    QCOMPARE(g.CellText(2, 0), QStringLiteral("Beta")); // row 0 is the heading
    QVERIFY(!g.CellValue(1, 4).isValid());
    QCOMPARE(g.AppendRow(), 4);
    g.RemoveRow(2);
    QCOMPARE(g.RowCount(), 3);
    QCOMPARE(g.CellText(1, 2), QStringLiteral("row3"));
    QCOMPARE(g.CellText(1, 3), QString());
    g.SetCurrentCell(2, 2);
    QCOMPARE(g.CurrentRow(), 2);
    QCOMPARE(g.CurrentColumn(), 2);
    g.SetRowCount(1);
    QCOMPARE(g.CellText(1, 1), QStringLiteral("row1"));
    // Widths and hidden columns survive a refill.
    g.SetColumnWidth(0, 0);
    g.SetColumnHidden(2, true);
    g.SetRows({{"x", "y"}, {"z", "w"}});
    auto* view = qobject_cast<QTreeView*>(g.View());
    QCOMPARE(view->columnWidth(0), 0);
    QVERIFY(view->isColumnHidden(2));
    g.SetColumnHidden(2, false);
    QCOMPARE(view->columnWidth(2), 60); // 900 twips
    g.RemoveAllColumns();
    QCOMPARE(g.ColumnCount(), 0);
    QCOMPARE(g.RowCount(), 0);
}

void tst_Grid::moneyCells_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("double") << QVariant(1234.5) << "1,234.50" << qint64(12345000);
    QTest::newRow("text with separators")
        << QVariant("1,234,567.89") << "1,234,567.89" << qint64(12345678900);
    QTest::newRow("text kept as written") << QVariant("0.00") << "0.00" << qint64(0);
    QTest::newRow("half away from zero") << QVariant(1.005) << "1.01" << qint64(10050);
    QTest::newRow("negative half") << QVariant(-0.005) << "-0.01" << qint64(-50);
    QTest::newRow("blanks and minus") << QVariant(" -12.3 ") << " -12.3 " << qint64(-123000);
    QTest::newRow("integer") << QVariant(7) << "7.00" << qint64(70000);
    QTest::newRow("not an amount") << QVariant("abc") << "abc" << qint64(0);
    QTest::newRow("separator at the end") << QVariant("12,") << "12," << qint64(0);
    QTest::newRow("beyond four decimals") << QVariant("0.00005") << "0.00005" << qint64(1);
    QTest::newRow("empty") << QVariant() << "" << qint64(0);
}

void tst_Grid::moneyCells() {
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(qint64, raw);
    SGGrid g;
    g.AddColumn("Amount", "Amount");
    g.SetColumnFormat(1, SGColumnFormat::Money);
    g.SetRowCount(1);
    g.SetCellValue(1, 1, value);
    QCOMPARE(g.CellText(1, 1), text);
    QCOMPARE(g.CellMoney(1, 1).Raw(), raw);
}

void tst_Grid::groupFootersAndGrandTotal() {
    SGGrid g;
    FillDays(g);
    g.SetGroupBy({3});
    g.SetGroupCaption(0, "วันที่");
    QCOMPARE(g.AddGroupSum(0, 4), 1);
    g.SetGroupFooterText(0, [](const SGGroupInfo& i) {
        return QStringLiteral("รวมจำนวนเงินรายรับ (บาท): ") + Money(i.sums[0]);
    });
    g.SetGrandTotal({4, 4}, [](const SGGroupInfo& i) {
        return QStringLiteral("รวมทั้งหมด: ") + Money(i.sums[0]) + QStringLiteral("\nรวมทั้งหมด:  ") +
               Money(i.sums[1]);
    });
    g.SetColumnHidden(1, true);
    g.SetColumnHidden(3, true);
    QCOMPARE(g.GroupHeadingTexts(), QStringList({"วันที่ 26/12/69", "วันที่ 25/12/69"}));
    // 1,234.50 + 0.01; -1,000.25 + 500.10 + 10.005 (kept exact, rounded only when shown)
    QCOMPARE(g.GroupFooterTexts(),
             QStringList({"รวมจำนวนเงินรายรับ (บาท): 1,234.51", "รวมจำนวนเงินรายรับ (บาท): -490.15",
                          "รวมทั้งหมด: 744.37", "รวมทั้งหมด:  744.37"}));
    const QList<SGGroupInfo> days = g.Groups(0);
    QCOMPARE(days.size(), 2);
    QCOMPARE(days[1].count, 3);
    QCOMPARE(days[1].sums[0].Raw(), qint64(-4901450));
    // Data rows keep their numbers under grouping.
    QCOMPARE(g.CellText(2, 3), QStringLiteral("R-0003"));
    g.ClearGrouping();
    QVERIFY(g.GroupFooterTexts().isEmpty());
    QCOMPARE(g.VisibleRowCount(), 5);
}

void tst_Grid::twoLevelsAndCounts() {
    SGGrid g;
    g.AddColumn("DatePayment", "Date");
    g.AddColumn("CustomerName", "Customer");
    g.AddColumn("CountSpecial", "Count");
    g.SetColumnFormat(3, SGColumnFormat::Integer);
    g.SetRows(
        {{"26/12/2569", "ก", 3}, {"26/12/2569", "ข", 2}, {"26/12/2569", "ก", 1}, {"25/12/2569", "ข", 4}});
    g.SetGroupBy({1, 2});
    g.SetGroupCaption(0, "วันที่");
    g.SetGroupHeadingText(1, [](const SGGroupInfo& i) {
        return QStringLiteral("ลูกค้า %1 (%2) %3")
            .arg(i.valueText)
            .arg(i.count)
            .arg(SGValues::FormatAmount(i.sums.value(0).Raw(), 0, false));
    });
    g.AddGroupSum(0, 3);
    g.AddGroupSum(1, 3);
    g.SetGroupFooterText(0, [](const SGGroupInfo& i) {
        return QStringLiteral("รวมจำนวนรายการ: ") + SGValues::FormatAmount(i.sums[0].Raw(), 0, false);
    });
    g.SetGrandTotal({3}, [](const SGGroupInfo& i) {
        return QStringLiteral("รวม %1: ").arg(i.count) + SGValues::FormatAmount(i.sums[0].Raw(), 0, false);
    });
    QCOMPARE(g.GroupHeadingTexts(0), QStringList({"วันที่ 26/12/2569", "วันที่ 25/12/2569"}));
    // A customer's rows of one day count and add up together though another's come between.
    QCOMPARE(g.GroupHeadingTexts(1), QStringList({"ลูกค้า ก (2) 4", "ลูกค้า ข (1) 2", "ลูกค้า ข (1) 4"}));
    QCOMPARE(g.GroupFooterTexts(), QStringList({"รวมจำนวนรายการ: 6", "รวมจำนวนรายการ: 4", "รวม 4: 10"}));
    // 2 day headings + 3 customer headings + 4 rows + 2 footers + the grand total
    QCOMPARE(g.VisibleRowCount(), 12);
}

void tst_Grid::footerFollowsEdits() {
    Shown s;
    SGGrid& g = *s.grid;
    FillDays(g);
    g.SetGroupBy({3});
    g.AddGroupSum(0, 4);
    g.SetGroupFooterText(0, [](const SGGroupInfo& i) { return Money(i.sums[0]); });
    g.SetCellValue(4, 2, "100.00");
    QCOMPARE(g.GroupFooterTexts().first(), QStringLiteral("1,334.50"));
    // A clerk's edit goes through the same path.
    g.SetCurrentCell(4, 1);
    QVERIFY(g.EditCell());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "34.50");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(g.CellText(4, 1), QStringLiteral("34.50"));
    QCOMPARE(g.GroupFooterTexts().first(), QStringLiteral("134.50"));
    // Moving a row to another day regroups it.
    g.SetCellValue(3, 1, QDate(2026, 12, 25));
    QCOMPARE(g.Groups(0).size(), 2);
    // Day 25 now holds rows 1, 3, 4 and 5 and comes first: 34.50 - 1,000.25 + 500.10 + 10.005.
    QCOMPARE(g.GroupFooterTexts(), QStringList({"-455.65", "100.00"}));
}

void tst_Grid::collapseAndExpand() {
    SGGrid g;
    FillDays(g);
    g.SetGroupBy({3});
    g.AddGroupSum(0, 4);
    g.SetGroupFooterText(0, [](const SGGroupInfo& i) { return Money(i.sums[0]); });
    QCOMPARE(g.VisibleRowCount(), 2 + 5 + 2);
    g.SetCurrentCell(2, 4);
    g.CollapseAll();
    QCOMPARE(g.VisibleRowCount(), 4); // headings and footers stay
    QVERIFY(g.IsGroupRowCurrent());
    QCOMPARE(g.CurrentRow(), 0);
    QCOMPARE(g.RowCount(), 5);
    QCOMPARE(g.CellText(2, 4), QStringLiteral("R-0002"));
    g.ExpandAll();
    QCOMPARE(g.VisibleRowCount(), 9);
    // Only headings open and close: data rows and footers hold no rows of their own.
    auto* view = qobject_cast<QTreeView*>(g.View());
    QVERIFY(view);
    int headings = 0;
    for (int top = 0; top < view->model()->rowCount(); ++top) {
        const QModelIndex heading = view->model()->index(top, 0);
        const bool isHeading = view->model()->rowCount(heading) > 0;
        headings += isHeading ? 1 : 0;
        QCOMPARE(bool(view->model()->flags(heading) & Qt::ItemNeverHasChildren), !isHeading);
        QCOMPARE(view->isExpanded(heading), isHeading);
        for (int r = 0; r < view->model()->rowCount(heading); ++r) {
            const QModelIndex row = view->model()->index(r, 0, heading);
            QVERIFY(view->model()->flags(row) & Qt::ItemNeverHasChildren);
            QVERIFY(!view->isExpanded(row));
        }
    }
    QCOMPARE(headings, 2);
    // Making a folded row current shows it.
    g.CollapseAll();
    g.SetCurrentCell(2, 5);
    QCOMPARE(g.CurrentRow(), 5);
}

void tst_Grid::f2OpensEditorAndEnterCommits() {
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("Code", "Code");
    g.AddColumn("Locked", "Locked");
    g.SetColumnLocked(2, true);
    g.SetRowCount(2);
    QSignalSpy changed(&g, &SGGrid::CellChanged);
    QSignalSpy ended(&g, &SGGrid::EditEnded);
    g.SetCurrentCell(1, 2);
    // Keys sent to the grid widget itself reach the view, then the open cell.
    QTest::keyClick(&g, Qt::Key_F2);
    QVERIFY(g.IsEditing());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(&g, "AB1");
    QTest::keyClick(&g, Qt::Key_Return);
    QVERIFY(!g.IsEditing());
    QCOMPARE(g.CellText(1, 2), QStringLiteral("AB1"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first(), QVariantList({2, 1}));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(g.CurrentRow(), 2);
    // A locked cell and a read-only grid do not open.
    g.SetCurrentCell(2, 1);
    QTest::keyClick(s.view(), Qt::Key_F2);
    QVERIFY(!g.IsEditing());
    g.SetReadOnly(true);
    g.SetCurrentCell(1, 1);
    QVERIFY(!g.EditCell());
    // Program writes do not notify.
    g.SetCellValue(1, 1, "X");
    QCOMPARE(changed.count(), 1);
}

void tst_Grid::typedCharacterCancelReplaceAndCap() {
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("Qty", "Qty");
    g.SetColumnMaxLength(1, 3);
    g.SetRowCount(1);
    QList<int> seen;
    connect(&g, &SGGrid::KeyTyped, &g, [&](int row, int col, short* code) {
        QCOMPARE(row, 1);
        QCOMPARE(col, 1);
        seen.append(*code);
        if (*code == 'x')
            *code = 0; // refused
        else if (*code == 'o')
            *code = '0'; // replaced
    });
    g.SetCurrentCell(1, 1);
    QVERIFY(g.EditCell());
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClicks(editor, "1x2o");
    QCOMPARE(g.EditorText(), QStringLiteral("120"));
    QTest::keyClicks(editor, "9"); // the cap refuses a fourth character
    QCOMPARE(g.EditorText(), QStringLiteral("120"));
    QTest::keyClick(editor, Qt::Key_Backspace); // Backspace passes when full
    QCOMPARE(g.EditorText(), QStringLiteral("12"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(g.CellText(1, 1), QStringLiteral("12"));
    QVERIFY(seen.contains(8));
    QCOMPARE(seen.last(), 13);
    // A handler that closes the cell itself on Enter ends the edit once.
    {
        QSignalSpy ended(&g, &SGGrid::EditEnded);
        auto c = connect(&g, &SGGrid::KeyTyped, &g, [&g](int, int, short* code) {
            if (*code == 13)
                g.EndEdit();
        });
        QVERIFY(g.EditCell());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!g.IsEditing());
        QCOMPARE(ended.count(), 1);
        disconnect(c);
    }
    // A cancelled Enter keeps the cell open.
    connect(&g, &SGGrid::KeyTyped, &g, [](int, int, short* code) {
        if (*code == 13)
            *code = 0;
    });
    QVERIFY(g.EditCell());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(g.IsEditing());
    g.EndEdit();
    QVERIFY(!g.IsEditing());
}

void tst_Grid::liveTextWhileEditing() {
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("Qty", "Qty");
    g.SetRowCount(1);
    g.SetCellValue(1, 1, "1");
    QString seenInHandler;
    connect(&g, &SGGrid::KeyTyped, &g, [&](int row, int col, short* code) {
        if (*code == 13)
            seenInHandler = g.CellText(col, row);
    });
    g.SetCurrentCell(1, 1);
    QVERIFY(g.EditCell());
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "3");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(seenInHandler, QStringLiteral("3"));
    QCOMPARE(g.CellText(1, 1), QStringLiteral("3"));
}

// The goods line: Enter in the open code cell looks the code up and writes the stored form of the
// code and the rest of the line while the cell is still open; the Enter then closes the cell.
void tst_Grid::handlerWritesIntoOpenCell() {
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("ProductID", "Code");
    g.AddColumn("ProductName", "Name");
    g.SetColumnLocked(2, true);
    g.SetRowCount(1);
    connect(&g, &SGGrid::KeyTyped, &g, [&g](int row, int col, short* code) {
        if (*code == 13 && col == 1 && g.CellText(1, row) == QLatin1String("abc")) {
            g.SetCellValue(1, row, "ABC");
            g.SetCellValue(2, row, "ซองจดหมาย");
        }
    });
    g.SetCurrentCell(1, 1);
    QVERIFY(g.EditCell());
    QTest::keyClicks(QApplication::focusWidget(), "abc");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!g.IsEditing());
    QCOMPARE(g.CellText(1, 1), QStringLiteral("ABC"));
    QCOMPARE(g.CellText(2, 1), QStringLiteral("ซองจดหมาย"));
}

// What is pasted into a cell is typed into it: each character through KeyTyped, as the window's
// typing rules say, whole or not at all; the same on a closed cell, which the paste opens. Each
// cell holds "7" before the paste.
void tst_Grid::pasteIntoCellIsTyping_data() {
    QTest::addColumn<int>("col"); // 1 digits only, 2 a code, 3 at most three characters
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("stored");
    QTest::newRow("digits") << 1 << "120"
                            << "120";
    QTest::newRow("digits with a line break after") << 1 << "120\r\n"
                                                    << "120";
    QTest::newRow("negative quantity") << 1 << "-99"
                                       << "7";
    QTest::newRow("separated amount") << 1 << "50,000"
                                      << "7";
    QTest::newRow("letters among digits") << 1 << "1a2b3"
                                          << "7";
    QTest::newRow("NUL") << 1 << QString("1") + QChar(0) << "7";
    QTest::newRow("code rewritten in capitals") << 2 << "ab-12"
                                                << "AB-12";
    QTest::newRow("code with CR LF inside") << 2 << "AB\r\n12"
                                            << "7";
    QTest::newRow("code with a tab") << 2 << "AB\t12"
                                     << "7";
    QTest::newRow("within the cap") << 3 << "abc"
                                    << "abc";
    QTest::newRow("past the cap") << 3 << "abcd"
                                  << "7";
}

void tst_Grid::pasteIntoCellIsTyping() {
    QFETCH(int, col);
    QFETCH(QString, pasted);
    QFETCH(QString, stored);
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("Qty", "Qty");
    g.AddColumn("Code", "Code");
    g.AddColumn("Short", "Short");
    g.SetColumnMaxLength(3, 3);
    g.SetRowCount(1);
    connect(&g, &SGGrid::KeyTyped, &g, [](int, int c, short* code) {
        if (c == 1)
            DigitKeyOnly(*code);
        else if (c == 2)
            *code = CodeKeyOnly(*code);
    });
    QSignalSpy ended(&g, &SGGrid::EditEnded);
    for (PasteWay way : PasteWays()) {
        g.SetCellValue(col, 1, "7");
        g.SetCurrentCell(col, 1);
        QVERIFY(g.EditCell());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // A drop or a middle click goes in beside the text, not over it: into an emptied cell.
        const bool drop = way == PasteWay::Drop || way == PasteWay::MiddleClick;
        if (drop)
            editor->clear();
        PasteInto(editor, pasted, way);
        QVERIFY(g.IsEditing());
        QTest::keyClick(editor, Qt::Key_Return);
        const QString expected = drop && stored == QLatin1String("7") ? QString() : stored;
        QVERIFY2(g.CellText(col, 1) == expected,
                 qPrintable(PasteWayName(way) + QStringLiteral(": ") + g.CellText(col, 1)));
    }
    // Ctrl+V on the closed cell opens it with the paste, or leaves the cell as it was.
    ended.clear();
    g.SetCellValue(col, 1, "7");
    g.SetCurrentCell(col, 1);
    PasteInto(s.view(), pasted, PasteWay::CtrlV);
    g.EndEdit();
    QCOMPARE(g.CellText(col, 1), stored);
    QVERIFY(ended.count() <= 1);
}

// However an open edit ends, it ends once: one EditEnded, the typed text kept (Esc alone puts
// back what the cell held), and the command that ended it sees the text stored.
void tst_Grid::everyWayEndsAnEditOnce_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("stored");
    for (const char* way :
         {"Enter", "Tab", "Down", "click on another cell", "another box takes the focus", "another window",
          "a modal dialog", "tool-bar command", "EndEditsIn", "window closed"})
        QTest::newRow(way) << way << "42";
    QTest::newRow("Esc") << "Esc"
                         << "7";
}

void tst_Grid::everyWayEndsAnEditOnce() {
    QFETCH(QString, way);
    QFETCH(QString, stored);
    Shown s;
    SGGrid& g = *s.grid;
    auto* box = new QLineEdit(&s.window);
    box->move(0, 380);
    box->show();
    g.AddColumn("Qty", "Qty");
    g.AddColumn("Name", "Name");
    g.SetRowCount(2);
    g.SetCellValue(1, 1, "7");
    QString seenByCommand;
    auto* bar = BuildToolBar(&s.window, "Standard", {{1, "บันทึก", "document-save", {}}}, [&](int) {
        seenByCommand = g.CellText(1, 1) + (g.IsEditing() ? "(open)" : "");
    });
    bar->move(600, 380);
    bar->show();
    QStringList ended;
    connect(&g, &SGGrid::EditEnded, &g, [&](int row, int col) {
        ended << QStringLiteral("%1,%2=%3").arg(row).arg(col).arg(g.CellText(col, row));
    });
    g.SetCurrentCell(1, 1);
    QTest::keyClicks(s.view(), "42");
    QVERIFY(g.IsEditing());
    QWidget* editor = QApplication::focusWidget();
    QWidget other;
    QDialog dialog(&s.window);
    if (way == "Enter") {
        QTest::keyClick(editor, Qt::Key_Return);
    } else if (way == "Tab") {
        QTest::keyClick(editor, Qt::Key_Tab);
    } else if (way == "Down") {
        QTest::keyClick(editor, Qt::Key_Down);
    } else if (way == "click on another cell") {
        QTest::mouseClick(g.Viewport(), Qt::LeftButton, {}, g.CellRect(2, 2).center());
    } else if (way == "another box takes the focus") {
        box->setFocus();
    } else if (way == "another window") {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    } else if (way == "a modal dialog") {
        dialog.setModal(true);
        dialog.show();
        // Ended when it shows, before anything the dialog runs.
        QCOMPARE(ended.size(), 1);
        dialog.close();
    } else if (way == "tool-bar command") {
        TriggerCommand(&s.window, 1);
        QCOMPARE(seenByCommand, QStringLiteral("42"));
    } else if (way == "EndEditsIn") {
        SGGrid::EndEditsIn(&s.window);
    } else if (way == "window closed") {
        s.window.close();
    } else if (way == "Esc") {
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    QCoreApplication::processEvents();
    // Tab goes on into the next cell and opens it: an edit of its own.
    QCOMPARE(g.IsEditing(), way == "Tab");
    QCOMPARE(ended, QStringList{QStringLiteral("1,1=") + stored});
    QCOMPARE(g.CellText(1, 1), stored);
    // Nothing ends it a second time later.
    SGGrid::EndEditsIn(&s.window);
    g.EndEdit();
    QCOMPARE(ended.filter(QStringLiteral("1,1=")).size(), 1);
}

// Keys a clerk types right after a click, faster than the program takes them in: each lands in
// the cell in order and what was typed is what the cell keeps, however long after the click
// they come, whether they arrive one by one or all queued at once, and nothing opens or resets
// the cell afterwards.
void tst_Grid::keysBackToBackAfterAClick_data() {
    QTest::addColumn<bool>("onCurrent"); // the click lands on the cell that was current
    QTest::addColumn<int>("waitMs");     // between the click and the first key
    QTest::addColumn<bool>("queued");    // the keys all queued before any is taken in
    for (bool onCurrent : {true, false})
        for (int waitMs : {0, 100, 200, 300})
            for (bool queued : {false, true})
                QTest::addRow("%s, %d ms, %s", onCurrent ? "current cell" : "another cell", waitMs,
                              queued ? "queued" : "one by one")
                    << onCurrent << waitMs << queued;
}

void tst_Grid::keysBackToBackAfterAClick() {
    QFETCH(bool, onCurrent);
    QFETCH(int, waitMs);
    QFETCH(bool, queued);
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("Name", "Name");
    g.AddColumn("Rate", "Rate");
    g.SetColumnLocked(1, true);
    g.SetRowCount(2);
    g.SetCellValue(2, 1, "5.00");
    connect(&g, &SGGrid::KeyTyped, &g, [](int, int, short* code) { DigitKeyOnly(*code); });
    QStringList ended;
    connect(&g, &SGGrid::EditEnded, &g, [&](int row, int col) {
        ended << QStringLiteral("%1,%2=%3").arg(row).arg(col).arg(g.CellText(col, row));
    });
    g.SetCurrentCell(onCurrent ? 2 : 1, 1);
    QTest::mouseClick(g.Viewport(), Qt::LeftButton, {}, g.CellRect(2, 1).center());
    if (waitMs > 0)
        QTest::qWait(waitMs);
    const QList<int> keys{Qt::Key_1, Qt::Key_5, Qt::Key_Return};
    for (int key : keys) {
        const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QString(QChar(key));
        if (queued) {
            // As the window system hands them over: to the window, which gives each to the
            // widget that has the focus when it is taken in.
            QCoreApplication::postEvent(s.window.windowHandle(),
                                        new QKeyEvent(QEvent::KeyPress, key, {}, text));
            QCoreApplication::postEvent(s.window.windowHandle(),
                                        new QKeyEvent(QEvent::KeyRelease, key, {}, text));
        } else {
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key(key), {}); // to the focus widget
        }
    }
    QCoreApplication::sendPostedEvents();
    // Past the time a delayed open would come.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QVERIFY(!g.IsEditing());
    QCOMPARE(g.CellText(2, 1), QStringLiteral("15"));
    QCOMPARE(ended, QStringList{QStringLiteral("1,2=15")});
}

// A choice from a list cell, made with Enter or a click, goes on along the grid's Enter: the
// window's Enter chain moves on, and the digits typed next go to the next cell. A window that
// moves on by itself when the edit ends is not moved a second time. An Enter typed before the
// list took the keyboard (F2, Down, Enter at once) chooses as the list's shortcut, and its key
// press then comes to the window, where the next cell is open by then: it is the same Enter and
// does not end that cell; keys that reach the closed list are typed into that cell.
void tst_Grid::listChoiceGoesOnAlongEnter_data() {
    QTest::addColumn<bool>("byClick");
    QTest::addColumn<bool>("windowMovesOnEditEnded");
    QTest::addColumn<bool>("enterToTheWindow");
    QTest::newRow("Enter, the chain on EnterPressed") << false << false << false;
    QTest::newRow("click, the chain on EnterPressed") << true << false << false;
    QTest::newRow("Enter, the window moves on at the end of the edit") << false << true << false;
    QTest::newRow("Enter to the window, the chain on EnterPressed") << false << false << true;
    QTest::newRow("Enter to the window, the window moves on at the end of the edit") << false << true << true;
}

void tst_Grid::listChoiceGoesOnAlongEnter() {
    QFETCH(bool, byClick);
    QFETCH(bool, windowMovesOnEditEnded);
    QFETCH(bool, enterToTheWindow);
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("Type", "Type");
    g.AddColumn("Number", "Number");
    g.AddColumn("Amount", "Amount");
    g.SetColumnDropDown(1, true);
    g.AddDropDownItem(1, "กระแสรายวัน");
    g.AddDropDownItem(1, "ออมทรัพย์");
    g.SetRowCount(1);
    int ended = 0;
    int moves = 0;
    auto moveOn = [&] {
        ++moves;
        g.SetCurrentCell(g.CurrentColumn() + 1, 1);
        // Then as the counter does: the next cell opens for the digits that follow.
        if (enterToTheWindow)
            g.EditCell();
    };
    connect(&g, &SGGrid::EditEnded, &g, [&](int, int col) {
        ++ended;
        if (windowMovesOnEditEnded && col == 1)
            moveOn();
    });
    connect(&g, &SGGrid::EnterPressed, &g, [&](int, int col) {
        if (!windowMovesOnEditEnded && col == 1)
            moveOn();
    });
    g.SetCurrentCell(1, 1);
    QTest::keyClick(s.view(), Qt::Key_F2);
    auto* cb = g.findChild<QComboBox*>("SGGridDropDown");
    QVERIFY(cb);
    QTRY_VERIFY(cb->view()->isVisible());
    if (byClick) {
        const QModelIndex item = cb->view()->model()->index(1, 0);
        QTest::mouseClick(cb->view()->viewport(), Qt::LeftButton, {}, cb->view()->visualRect(item).center());
    } else if (enterToTheWindow) {
        QTest::keyClick(cb->view(), Qt::Key_Down);
        // As the window system hands on a key aimed at the window under the list: the shortcut
        // check to the list, which chooses, then the press to the window's focus; the digits
        // right behind it, before the pop-up's going is taken (the offscreen platform would
        // then leave the window inactive and close the open cell, which a window manager does
        // not).
        QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(cb->view(), &over);
        QCOMPARE(g.CellText(1, 1), QStringLiteral("ออมทรัพย์"));
        QCOMPARE(g.CurrentColumn(), 2);
        QVERIFY(g.IsEditing());
        // The first digit as one the window system had sent to the pop-up before it went.
        for (const QString& key : {QStringLiteral("\r"), QStringLiteral("1"), QStringLiteral("2"),
                                   QStringLiteral("3"), QStringLiteral("\r")}) {
            QWidget* to = key == QStringLiteral("1") ? cb->view() : QApplication::focusWidget();
            QVERIFY(to && (to == cb->view()) == (key == QStringLiteral("1")));
            const int code =
                key == QStringLiteral("\r") ? int(Qt::Key_Return) : int(Qt::Key_1) + key.toInt() - 1;
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, key);
            QApplication::sendEvent(to, &press);
            QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, key);
            QApplication::sendEvent(to, &release);
        }
        QCOMPARE(g.CellText(2, 1), QStringLiteral("123"));
        QCOMPARE(ended, 2);
        QCOMPARE(moves, 1);
        return;
    } else {
        QTest::keyClick(cb->view(), Qt::Key_Down);
        QTest::keyClick(cb->view(), Qt::Key_Return);
    }
    QCOMPARE(g.CellText(1, 1), QStringLiteral("ออมทรัพย์"));
    QCOMPARE(ended, 1);
    QCOMPARE(moves, 1);
    QCOMPARE(g.CurrentColumn(), 2);
    QCOMPARE(QApplication::focusWidget(), s.view());
    // The offscreen platform leaves the activation with the pop-up, or with no window, once the
    // pop-up has gone (a window manager gives it back).
    QCoreApplication::processEvents();
    if (QApplication::activeWindow() != &s.window) {
        s.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
    }
    QTRY_COMPARE(QApplication::focusWidget(), s.view());
    for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_Return}) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), key);
    }
    QCOMPARE(g.CellText(2, 1), QStringLiteral("123"));
    QCOMPARE(moves, 1);
}

// In a grouped grid, the keys on a heading: Right or "+" opens it, Left or "-" closes it, Enter
// and Space toggle it. Each key is pressed on the first heading, which starts open or closed.
void tst_Grid::headingKeys_data() {
    QTest::addColumn<bool>("startOpen");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("open");
    QTest::newRow("Right opens") << false << int(Qt::Key_Right) << true;
    QTest::newRow("+ opens") << false << int(Qt::Key_Plus) << true;
    QTest::newRow("Right keeps open") << true << int(Qt::Key_Right) << true;
    QTest::newRow("Left closes") << true << int(Qt::Key_Left) << false;
    QTest::newRow("- closes") << true << int(Qt::Key_Minus) << false;
    QTest::newRow("Left keeps closed") << false << int(Qt::Key_Left) << false;
    QTest::newRow("Enter opens") << false << int(Qt::Key_Return) << true;
    QTest::newRow("Enter closes") << true << int(Qt::Key_Return) << false;
    QTest::newRow("Space opens") << false << int(Qt::Key_Space) << true;
    QTest::newRow("Space closes") << true << int(Qt::Key_Space) << false;
}

void tst_Grid::headingKeys() {
    QFETCH(bool, startOpen);
    QFETCH(int, key);
    QFETCH(bool, open);
    Shown s;
    SGGrid& g = *s.grid;
    FillDays(g);
    g.SetRowSelection(true);
    g.SetGroupBy({3});
    g.CollapseAll();
    QVERIFY(g.IsGroupRowCurrent());
    const int closed = g.VisibleRowCount();
    if (startOpen)
        QTest::keyClick(s.view(), Qt::Key_Plus);
    QCOMPARE(g.VisibleRowCount() > closed, startOpen);
    QSignalSpy enter(&g, &SGGrid::EnterPressed);
    QTest::keyClick(s.view(), Qt::Key(key), {});
    QCOMPARE(g.VisibleRowCount() > closed, open);
    QVERIFY(g.IsGroupRowCurrent());
    QVERIFY(enter.isEmpty());
}

void tst_Grid::dropDownChoiceChangesValue() {
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("Key", "Key", 0);
    g.AddColumn("ServiceName", "Service", 3600);
    g.SetColumnHidden(1, true);
    g.SetColumnDropDown(2, true);
    g.SetDropDownListWidth(2, 6000);
    g.SetDropDownVisibleItems(2, 12);
    g.AddDropDownItem(2, "ค่าน้ำ");
    g.AddDropDownItem(2, "ค่าไฟฟ้า");
    QCOMPARE(g.DropDownItems(2), QStringList({"ค่าน้ำ", "ค่าไฟฟ้า"}));
    g.SetRowCount(1);
    QSignalSpy changed(&g, &SGGrid::CellChanged);
    g.SetCurrentCell(2, 1);
    QTest::keyClick(s.view(), Qt::Key_F2);
    QVERIFY(g.IsEditing());
    auto* cb = g.findChild<QComboBox*>("SGGridDropDown");
    QVERIFY(cb);
    QCOMPARE(cb->maxVisibleItems(), 12);
    QTRY_VERIFY(cb->view()->isVisible()); // the list shows at once
    // Typing into the list cell is refused.
    cb->hidePopup();
    QTest::keyClicks(cb, "z");
    QCOMPARE(g.CellText(2, 1), QString());
    cb->showPopup();
    QTRY_VERIFY(cb->view()->isVisible());
    QTest::keyClick(cb->view(), Qt::Key_Down);
    QTest::keyClick(cb->view(), Qt::Key_Return);
    QTRY_VERIFY(!g.IsEditing());
    QCOMPARE(g.CellText(2, 1), QStringLiteral("ค่าไฟฟ้า"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first(), QVariantList({1, 2}));
    // A click on the current list cell opens it too, with its list.
    QTest::qWait(QApplication::doubleClickInterval() + 50); // a click of its own, not a double-click
    QTest::mouseClick(g.Viewport(), Qt::LeftButton, {}, g.CellRect(2, 1).center());
    QTRY_VERIFY(g.IsEditing());
    cb = g.findChild<QComboBox*>("SGGridDropDown");
    QVERIFY(cb);
    QTRY_VERIFY(cb->view()->isVisible());
    QCOMPARE(cb->currentText(), QStringLiteral("ค่าไฟฟ้า"));
    cb->hidePopup();
    g.CancelEdit();
    QVERIFY(!g.IsEditing());
    g.ClearDropDownItems(2);
    QVERIFY(g.DropDownItems(2).isEmpty());
}

void tst_Grid::checkCellsToggle() {
    Shown s;
    SGGrid& g = *s.grid;
    g.SetRowSelection(true);
    g.AddColumn("PK", "PK");
    g.AddColumn("Ready", "Ready");
    g.AddColumn("Weight", "Weight");
    g.SetColumnFormat(2, SGColumnFormat::Check);
    g.SetColumnFormat(3, SGColumnFormat::Check);
    g.SetColumnLocked(3, true);
    g.SetColumnLocked(1, true);
    g.SetRowCount(2);
    g.SetCellValue(2, 1, false);
    g.SetCellValue(3, 1, true);
    QSignalSpy changed(&g, &SGGrid::CellChanged);
    auto* view = qobject_cast<QTreeView*>(s.view());
    auto clickCell = [&](int col, int row) {
        QTest::mouseClick(g.Viewport(), Qt::LeftButton, {}, g.CellRect(col, row).center());
    };
    clickCell(2, 1);
    QCOMPARE(g.CellText(2, 1), QStringLiteral("True"));
    QCOMPARE(g.CellValue(2, 1).toBool(), true);
    QCOMPARE(changed.count(), 1);
    clickCell(3, 1); // locked
    QCOMPARE(g.CellText(3, 1), QStringLiteral("True"));
    QCOMPARE(changed.count(), 1);
    g.SetCurrentCell(2, 1);
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(g.CellText(2, 1), QStringLiteral("False"));
    QCOMPARE(changed.count(), 2);
    // Stored flags other than 0/1 read as ticked when non-zero.
    g.SetCellValue(2, 2, -1);
    QCOMPARE(g.CellText(2, 2), QStringLiteral("True"));
    g.SetCellValue(2, 2, 0);
    QCOMPARE(g.CellText(2, 2), QStringLiteral("False"));
    // The box of another line: that line is current when the change is reported, so the owner
    // reads the line's key from the current row.
    int currentAtChange = -1;
    connect(&g, &SGGrid::CellChanged, &g, [&](int, int) { currentAtChange = g.CurrentRow(); });
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    clickCell(2, 2);
    QCOMPARE(g.CellText(2, 2), QStringLiteral("True"));
    QCOMPARE(changed.last(), QVariantList({2, 2}));
    QCOMPARE(currentAtChange, 2);
}

void tst_Grid::arrowKeysAndRowNotifications() {
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("A", "A");
    g.AddColumn("Hidden", "Hidden");
    g.AddColumn("C", "C");
    g.SetColumnHidden(2, true);
    g.SetRowCount(3);
    g.SetCurrentCell(1, 1);
    QSignalSpy moved(&g, &SGGrid::CurrentCellChanged);
    QSignalSpy left(&g, &SGGrid::LeftRow);
    QTest::keyClick(s.view(), Qt::Key_Right);
    QCOMPARE(g.CurrentColumn(), 3); // the hidden column is skipped
    QCOMPARE(moved.last(), QVariantList({1, 3}));
    QCOMPARE(left.count(), 0);
    QTest::keyClick(s.view(), Qt::Key_Right); // stays at the last column
    QCOMPARE(g.CurrentColumn(), 3);
    QTest::keyClick(s.view(), Qt::Key_Down);
    QCOMPARE(g.CurrentRow(), 2);
    QCOMPARE(left.count(), 1);
    QCOMPARE(left.first(), QVariantList({1}));
    QTest::keyClick(s.view(), Qt::Key_Left);
    QCOMPARE(g.CurrentColumn(), 1);
    // Removing the current line by program is no move of the clerk's.
    g.SetCurrentCell(1, 3);
    left.clear();
    moved.clear();
    g.RemoveRow(3);
    QCOMPARE(left.count(), 0);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(g.CurrentRow(), 2);
    g.AppendRow();
    // A handler that drops the line left does not disturb the new current line.
    g.SetCellValue(1, 3, "keep");
    connect(&g, &SGGrid::LeftRow, &g, [&g](int row) { g.RemoveRow(row); });
    QTest::keyClick(s.view(), Qt::Key_Down);
    QCOMPARE(g.RowCount(), 2);
    QCOMPARE(g.CurrentRow(), 2);
    QCOMPARE(g.CellText(1, g.CurrentRow()), QStringLiteral("keep"));
}

void tst_Grid::enterAndKeyDownOutsideEditor() {
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("A", "A");
    g.SetRowCount(2);
    g.SetCurrentCell(1, 2);
    QSignalSpy enter(&g, &SGGrid::EnterPressed);
    QSignalSpy typed(&g, &SGGrid::KeyPressed);
    QSignalSpy down(&g, &SGGrid::KeyDown);
    QTest::keyClick(s.view(), Qt::Key_Return);
    QCOMPARE(enter.count(), 1);
    QCOMPARE(enter.first(), QVariantList({2, 1}));
    // A key the grid does not use is reported once and goes on to the window, once.
    struct Counter : QObject {
        int f3 = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3)
                ++f3;
            return false;
        }
    } window;
    s.window.installEventFilter(&window);
    QTest::keyClick(s.view(), Qt::Key_F3);
    QTest::keyClick(&g, Qt::Key_F3);
    QCOMPARE(down.count(), 3);
    QCOMPARE(window.f3, 2);
    bool stop = true;
    connect(&g, &SGGrid::KeyDown, &g, [&](QKeyEvent* e, bool* handled) {
        if (e->key() == Qt::Key_Return)
            *handled = stop;
    });
    QTest::keyClick(s.view(), Qt::Key_Return);
    QCOMPARE(enter.count(), 1);
    // A typed character is reported and then opens the editable cell with it.
    stop = false;
    QTest::keyClicks(s.view(), "7");
    QCOMPARE(typed.last().at(0).toInt(), 2);
    QVERIFY(g.IsEditing());
    QCOMPARE(g.EditorText(), QStringLiteral("7"));
}

void tst_Grid::leavingAnOpenCell() {
    Shown s;
    SGGrid& g = *s.grid;
    QLineEdit outside(&s.window);
    outside.move(0, 380);
    outside.show();
    g.AddColumn("Qty", "Qty");
    g.SetRowCount(2);
    QStringList order;
    connect(&g, &SGGrid::EditEnded, &g, [&](int row, int) { order << QStringLiteral("ended %1").arg(row); });
    connect(&g, &SGGrid::LeftRow, &g, [&](int row) {
        // The line left already holds what was typed.
        order << QStringLiteral("left %1 %2").arg(row).arg(g.CellText(1, row));
    });
    connect(&g, &SGGrid::FocusLost, &g, [&] { order << QStringLiteral("focus lost"); });
    g.SetCurrentCell(1, 1);
    QVERIFY(g.EditCell());
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(g.CurrentRow(), 2);
    QVERIFY(!g.IsEditing());
    QCOMPARE(order, QStringList({"ended 1", "left 1 5"}));
    // Focus going elsewhere from an open cell keeps the text and tells the grid's owner.
    order.clear();
    QVERIFY(g.EditCell());
    QTest::keyClicks(QApplication::focusWidget(), "7");
    outside.setFocus();
    QCOMPARE(g.CellText(1, 2), QStringLiteral("7"));
    QCOMPARE(order, QStringList({"ended 2", "focus lost"}));
}

void tst_Grid::groupRowIsNoDataRow() {
    Shown s;
    SGGrid& g = *s.grid;
    FillDays(g);
    g.SetRowSelection(true);
    g.SetGroupBy({3});
    g.SetCurrentCell(2, 1);
    QTest::keyClick(s.view(), Qt::Key_Up); // onto the day heading
    QVERIFY(g.IsGroupRowCurrent());
    QCOMPARE(g.CurrentRow(), 0);
    QCOMPARE(g.CurrentCellText(), QString());
    QVERIFY(!g.EditCell());
    // Enter on a heading folds it: it is no line to go on from.
    QSignalSpy enter(&g, &SGGrid::EnterPressed);
    const int shown = g.VisibleRowCount();
    QTest::keyClick(s.view(), Qt::Key_Return);
    QVERIFY(enter.isEmpty());
    QVERIFY(g.VisibleRowCount() < shown);
}

namespace {
// The rows of ink of a painted cell: pixels far from the cell's own background (its commonest
// shade).
struct Ink {
    int height = 0;     // from the highest to the lowest inked pixel of the cell
    int lastColumn = 0; // the same in the rightmost column that has ink
};
Ink InkOf(const QImage& image, const QRect& cell) {
    int shades[256] = {};
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            ++shades[qGray(image.pixel(x, y))];
    const int back = int(std::max_element(std::begin(shades), std::end(shades)) - std::begin(shades));
    auto inked = [&](int x, int y) { return qAbs(qGray(image.pixel(x, y)) - back) > 60; };
    int top = cell.bottom(), bottom = cell.top(), right = -1;
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            if (inked(x, y)) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
                right = qMax(right, x);
            }
    Ink ink;
    if (right < 0)
        return ink;
    ink.height = bottom - top + 1;
    int t = cell.bottom(), b = cell.top();
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        if (inked(right, y)) {
            t = qMin(t, y);
            b = qMax(b, y);
        }
    ink.lastColumn = b - t + 1;
    return ink;
}
} // namespace

void tst_Grid::amountTooWideShowsWhole_data() {
    QTest::addColumn<bool>("current");
    QTest::newRow("plain cell") << false;
    QTest::newRow("current cell") << true;
}

// An amount too wide for its column ends in its last digit, drawn smaller, not in "…"; a text
// column still cuts its text.
void tst_Grid::amountTooWideShowsWhole() {
    QFETCH(bool, current);
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("Name", "Name", 1200);
    g.AddColumn("Amount", "Amount", 1200); // 80 pixels: the amount needs about 95
    g.SetColumnFormat(2, SGColumnFormat::Money);
    g.SetRows({{"a", "99,999,999.99"}, {"99,999,999.99", "1.00"}});
    auto* view = qobject_cast<QTreeView*>(s.view());
    QVERIFY(view);
    view->setCurrentIndex(view->model()->index(current ? 0 : 1, 2));
    QApplication::processEvents();
    const QImage image = view->viewport()->grab().toImage();
    auto cellInk = [&](int row, int col) {
        QRect r = view->visualRect(view->model()->index(row, col));
        return InkOf(image, r.adjusted(1, 1, -2, -2));
    };
    const Ink amount = cellInk(0, 2);
    QVERIFY(amount.height > 4);
    // A last digit stands nearly as tall as the line; the dots of "…" sit on its foot.
    QVERIFY2(amount.lastColumn * 3 > amount.height,
             qPrintable(QStringLiteral("%1 of %2").arg(amount.lastColumn).arg(amount.height)));
    const Ink text = cellInk(1, 1);
    QVERIFY2(text.lastColumn * 3 <= text.height,
             qPrintable(QStringLiteral("%1 of %2").arg(text.lastColumn).arg(text.height)));
}

void tst_Grid::sortByMoney() {
    SGGrid g;
    g.AddColumn("Name", "Name");
    g.AddColumn("Amount", "Amount");
    g.SetColumnFormat(2, SGColumnFormat::Money);
    g.SetRows({{"a", "1,000.00"}, {"b", "-5.00"}, {"c", "20.00"}});
    SGStyle bold;
    bold.bold = true;
    g.SetRowStyle(1, bold);
    g.SortByColumn(2);
    QCOMPARE(g.CellText(1, 1), QStringLiteral("b"));
    QCOMPARE(g.CellText(1, 3), QStringLiteral("a")); // not text order ("1,000.00" < "20.00")
    // A row's style goes with the row.
    auto* model = qobject_cast<QTreeView*>(g.View())->model();
    QVERIFY(model->index(2, 1).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!model->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
}

void tst_Grid::bulkFill() {
    SGGrid g;
    g.AddColumn("PK", "PK");
    g.AddColumn("Day", "Day");
    g.AddColumn("Amount", "Amount");
    g.SetColumnFormat(3, SGColumnFormat::Money);
    const int n = 50000;
    QVector<QVector<QVariant>> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.append({i + 1, QStringLiteral("day%1").arg(i / 1000), QStringLiteral("1,000.01")});
    g.SetRows(rows);
    QCOMPARE(g.RowCount(), n);
    // Cell by cell inside an update, as the unbound fills write.
    g.BeginUpdate();
    for (int r = 1; r <= n; ++r)
        g.SetCellValue(3, r, "0.01");
    g.EndUpdate();
    g.SetGroupBy({2});
    g.AddGroupSum(0, 3);
    g.SetGrandTotal({3}, [](const SGGroupInfo& i) { return Money(i.sums[0]); });
    QCOMPARE(g.Groups(0).size(), 50);
    QCOMPARE(g.Groups(0).first().sums[0].Raw(), qint64(1000 * 100));
    QCOMPARE(g.GroupFooterTexts().last(), QStringLiteral("500.00"));
    QCOMPARE(g.CellText(1, n), QString::number(n));
}

// A list lays out its columns and fills its rows inside batches: what was set meanwhile reaches
// the view when the batch ends, and a refill keeps the view's columns and open groups.
void tst_Grid::layoutInsideABatch() {
    Shown s;
    SGGrid& g = *s.grid;
    auto* view = qobject_cast<QTreeView*>(s.view());
    QVERIFY(view);
    FillDays(g);
    for (int pass = 0; pass < 2; ++pass) {
        g.BeginUpdate();
        g.RemoveAllColumns();
        g.AddColumn("PK", "PaymentPK", 0);
        g.AddColumn("PaymentID", "เลขที่ใบเสร็จ", 3000);
        g.AddColumn("DatePayment", "วันที่ทำรายการ", 2000);
        g.AddColumn("TotalAmount", "รวมเป็นเงิน");
        g.SetColumnHidden(1, true);
        g.SetColumnWidth(4, 1200);
        g.SetColumnFormat(4, SGColumnFormat::Money);
        g.EndUpdate();
        QVERIFY(view->isColumnHidden(1));
        QVERIFY(!view->isColumnHidden(2));
        QCOMPARE(view->columnWidth(2), 200);
        QCOMPARE(view->columnWidth(4), 80);

        g.BeginUpdate();
        g.SetRows({{1, "R-2", QDate(2026, 12, 26), "1.00"}, {2, "R-1", QDate(2026, 12, 25), "2.00"}});
        g.SetGroupBy({3});
        g.SetColumnHidden(3, true);
        g.EndUpdate();
        QVERIFY(view->isColumnHidden(3));
        QCOMPARE(view->columnWidth(2), 200);
        QCOMPARE(g.VisibleRowCount(), 4); // both groups open
        g.CollapseAll();
    }
}

void tst_Grid::updateOnGroupedGrid() {
    Shown s;
    SGGrid& g = *s.grid;
    FillDays(g);
    QCOMPARE(g.CurrentRow(), 1); // a filled grid has its first row current
    g.SetGroupBy({3});
    g.AddGroupSum(0, 4);
    g.SetGroupFooterText(0, [](const SGGroupInfo& i) { return Money(i.sums[0]); });
    // Rows added and written inside an update are grouped when it ends.
    g.BeginUpdate();
    g.SetRowCount(7);
    g.SetCellValue(3, 6, QDate(2026, 12, 24));
    g.SetCellValue(4, 6, "2.00");
    g.SetCellValue(3, 7, QDate(2026, 12, 26));
    g.SetCellValue(4, 7, "3.00");
    g.SetCurrentCell(2, 7); // no place yet: ignored, not a crash
    QCOMPARE(g.CellText(4, 7), QStringLiteral("3.00"));
    g.EndUpdate();
    QCOMPARE(g.GroupFooterTexts(), QStringList({"1,237.51", "-490.15", "2.00"}));
    QCOMPARE(g.VisibleRowCount(), 3 + 7 + 3);
    g.BeginUpdate();
    g.SetRowCount(2);
    g.EndUpdate();
    QCOMPARE(g.GroupFooterTexts(), QStringList({"1,234.51"}));
    QCOMPARE(g.CurrentRow(), 1);
}

void tst_Grid::exportWritesXlsx() {
    QTemporaryDir dir;
    SGGrid g;
    FillDays(g);
    g.SetColumnHidden(1, true);
    g.SetGroupBy({3});
    g.SetGroupCaption(0, "วันที่");
    g.AddGroupSum(0, 4);
    g.SetGroupFooterText(0, [](const SGGroupInfo& i) {
        return QStringLiteral("รวมจำนวนเงินรายรับ (บาท): ") + Money(i.sums[0]);
    });
    g.CollapseAll(); // folded groups are exported all the same
    const QString path = dir.filePath("out.xlsx");
    QString error;
    QVERIFY2(g.ExportToXlsx(path, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(4), QByteArray("PK\x03\x04", 4));
    f.close();
    if (QStandardPaths::findExecutable("unzip").isEmpty())
        QSKIP("unzip is not installed: the workbook's contents are not checked");
    auto part = [&](const QString& name) {
        QProcess p;
        p.start("unzip", {"-p", path, name});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString strings = part("xl/sharedStrings.xml") + part("xl/worksheets/sheet1.xml");
    QVERIFY(strings.contains(QStringLiteral("เลขที่ใบเสร็จ")));
    QVERIFY(strings.contains(QStringLiteral("รวมจำนวนเงินรายรับ (บาท): 1,234.51")));
    QVERIFY(strings.contains(QStringLiteral("R-0001")));     // a row of a folded group
    QVERIFY(!strings.contains(QStringLiteral("PaymentPK"))); // hidden column left out
    const QString sheet = part("xl/worksheets/sheet1.xml");
    QVERIFY(sheet.contains(QStringLiteral("<v>1234.5</v>"))); // money as a number
    QVERIFY(part("xl/styles.xml").contains(QStringLiteral("#,##0.00")));
}

void tst_Grid::exportFailureReported() {
    SGGrid g;
    g.AddColumn("A", "A");
    g.SetRowCount(1);
    QString error;
    QVERIFY(!g.ExportToXlsx("/nonexistent-folder/x.xlsx", &error));
    QVERIFY(!error.isEmpty());
}

void tst_Grid::forceXlsxSuffix_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    // What follows a dot belongs to the name: the extension goes after it.
    QTest::newRow("date in the name") << "rates 27.12.69"
                                      << "rates 27.12.69.xlsx";
    QTest::newRow("other extension kept in the name") << "x.sh"
                                                      << "x.sh.xlsx";
    QTest::newRow("old excel extension") << "/tmp/report.xls"
                                         << "/tmp/report.xls.xlsx";
    QTest::newRow("kept") << "a.xlsx"
                          << "a.xlsx";
    QTest::newRow("kept upper case") << "a.XLSX"
                                     << "a.XLSX";
    QTest::newRow("none added") << "report"
                                << "report.xlsx";
    QTest::newRow("trailing dot") << "report."
                                  << "report.xlsx";
    QTest::newRow("dot in folder only") << "/tmp/v1.2/report"
                                        << "/tmp/v1.2/report.xlsx";
    QTest::newRow("thai name") << "รายงาน.txt"
                               << "รายงาน.txt.xlsx";
    QTest::newRow("empty stays empty") << ""
                                       << "";
}

void tst_Grid::forceXlsxSuffix() {
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QCOMPARE(ForceXlsxSuffix(typed), saved);
}

QTEST_MAIN(tst_Grid)
#include "tst_grid.moc"

void tst_Grid::cellsPaintAsTheStyle_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("widthTwips");
    QTest::addColumn<bool>("styled");
    QTest::addColumn<bool>("selected");
    const int left = int(SGAlign::Left), right = int(SGAlign::Right), centre = int(SGAlign::Center);
    QTest::newRow("plain left") << "RC-69549976" << left << 2000 << false << false;
    QTest::newRow("Thai marks above and below") << "ผู้ใช้บริการ ฤๅษี ญี่ปุ่น" << left << 3000 << false << false;
    QTest::newRow("money right") << "1,240.00" << right << 1500 << false << false;
    QTest::newRow("centred") << "ยังไม่นำส่ง" << centre << 2000 << false << false;
    QTest::newRow("too wide, elided")
        << "ลูกค้าทั่วไป สมชาย พงษ์พันธ์ 089-792-8261" << left << 1200 << false << false;
    QTest::newRow("too wide, right") << "12,345,678.00" << right << 700 << false << false;
    QTest::newRow("styled row") << "สุดารัตน์" << left << 2000 << true << false;
    QTest::newRow("selected") << "ชัยมงคล 1,000.00" << right << 2000 << false << true;
    QTest::newRow("selected, styled") << "ชัยมงคล" << left << 2000 << true << true;
}

// The grid draws its cells itself (the texts laid out once); what it draws must be what the
// style's item paint draws: background, highlight, colours, font, alignment, margins, elision.
void tst_Grid::cellsPaintAsTheStyle() {
    QFETCH(QString, text);
    QFETCH(int, align);
    QFETCH(int, widthTwips);
    QFETCH(bool, styled);
    QFETCH(bool, selected);
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("A", "A", widthTwips);
    g.AddColumn("B", "B", 1500);
    g.SetColumnAlignment(1, SGAlign(align));
    g.SetRows({{text, "x"}, {text, "y"}});
    if (styled) {
        SGStyle st;
        st.backColor = QColor(255, 255, 192);
        st.foreColor = QColor(128, 0, 0);
        st.bold = true;
        g.SetRowStyle(2, st);
    }
    // The selected cell is not the current one (that one keeps the style's focus frame).
    g.SetRowSelection(true);
    g.SetCurrentCell(2, selected ? 2 : 1);
    auto* view = qobject_cast<QTreeView*>(g.View());
    const QImage ours = CellImage(view, 1, 2);
    QAbstractItemDelegate* own = view->itemDelegate();
    StockDelegate stock(view->visualRect(view->model()->index(1, 1)).height());
    view->setItemDelegate(&stock);
    const QImage theirs = CellImage(view, 1, 2);
    view->setItemDelegate(own);
    QCOMPARE(ours.size(), theirs.size());
    if (selected)
        QVERIFY(ours.pixelColor(1, 1) != CellImage(view, 1, 1).pixelColor(1, 1)); // the highlight
    else if (styled)
        QCOMPARE(ours.pixelColor(1, 1), QColor(255, 255, 192));
    QCOMPARE(ours, theirs);
}

// A grid given its own colour: its plain cells show it (the view fills them with it), a row of
// another colour shows that one, as the style's item paint draws them.
void tst_Grid::cellsOnTheGridColourPaintAsTheStyle() {
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("A", "A", 2000);
    SGStyle normal;
    normal.backColor = QColor(240, 248, 255);
    g.SetStyle(SGStylePart::Normal, normal);
    g.SetRows({{"สมชาย"}, {"สมศรี"}, {"x"}});
    SGStyle row;
    row.backColor = QColor(255, 255, 192);
    g.SetRowStyle(2, row);
    g.SetCurrentCell(1, 3);
    auto* view = qobject_cast<QTreeView*>(g.View());
    QAbstractItemDelegate* own = view->itemDelegate();
    StockDelegate stock(view->visualRect(view->model()->index(0, 1)).height());
    for (int r = 1; r <= 2; ++r) {
        const QImage ours = CellImage(view, 1, r);
        view->setItemDelegate(&stock);
        const QImage theirs = CellImage(view, 1, r);
        view->setItemDelegate(own);
        QCOMPARE(ours.pixelColor(1, 1), r == 1 ? QColor(240, 248, 255) : QColor(255, 255, 192));
        QCOMPARE(ours, theirs);
    }
}

void tst_Grid::longTextElidedInsideItsCell() {
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("Name", "Name", 900);
    g.AddColumn("Empty", "Empty", 1500);
    g.SetRows({{"ลูกค้าทั่วไป สมชาย พงษ์พันธ์ 089-792-8261", ""}, {"", ""}});
    g.SetCurrentCell(2, 2);
    auto* view = qobject_cast<QTreeView*>(g.View());
    const QImage name = CellImage(view, 1, 1);
    const QImage empty = CellImage(view, 2, 1);
    // The text ends inside its cell, short of the margin, and nothing spills into the next one.
    QVERIFY(InkRight(name) >= name.width() / 2);
    QVERIFY2(InkRight(name) < name.width() - 2, qPrintable(QString::number(InkRight(name))));
    QCOMPARE(InkRight(empty.copy(0, 0, empty.width() - 4, empty.height())), -1);
}

void tst_Grid::changedTextPaintedAfresh() {
    auto paintOf = [](const QVector<QVector<QVariant>>& rows, const std::function<void(SGGrid&)>& change) {
        Shown s;
        SGGrid& g = *s.grid;
        g.AddColumn("Name", "Name", 2000);
        g.AddColumn("Amount", "Amount", 1500);
        g.SetColumnFormat(2, SGColumnFormat::Money);
        g.SetColumnAlignment(2, SGAlign::Right);
        g.SetRows(rows);
        g.AppendRow();
        g.SetCurrentCell(1, 2); // the cells looked at are not the current one
        auto* view = qobject_cast<QTreeView*>(g.View());
        CellImage(view, 1, 1); // painted once, so its texts are laid out
        if (change)
            change(g);
        return std::make_pair(CellImage(view, 1, 1), CellImage(view, 2, 1));
    };
    // The same cells painted after a change and painted fresh with the changed values: a new
    // text of the same length, and an unchanged text in a new font.
    const auto changed = paintOf({{"สมชาย", 100}}, [](SGGrid& g) {
        g.SetCellValue(1, 1, QStringLiteral("สมศรี"));
        SGStyle bold;
        bold.bold = true;
        g.SetCellStyle(2, 1, bold);
    });
    const auto fresh = paintOf({{"สมศรี", 100}}, [](SGGrid& g) {
        SGStyle bold;
        bold.bold = true;
        g.SetCellStyle(2, 1, bold);
    });
    QCOMPARE(changed.first, fresh.first);
    QCOMPARE(changed.second, fresh.second);
    const auto before = paintOf({{"สมชาย", 100}}, nullptr);
    QVERIFY(changed.first != before.first);
    QVERIFY(changed.second != before.second);
}

void tst_Grid::groupRowTextElided() {
    Shown s;
    SGGrid& g = *s.grid;
    s.window.resize(220, 200);
    g.resize(220, 200);
    FillDays(g);
    g.SetGroupBy({3});
    g.SetGroupCaption(1, QStringLiteral("วันที่ทำรายการของลูกค้าทั่วไปและสมาชิกทุกประเภท"));
    auto* view = qobject_cast<QTreeView*>(g.View());
    const QModelIndex heading = view->model()->index(0, 0);
    const QImage all = view->viewport()->grab().toImage();
    QRect row = view->visualRect(heading);
    row.setLeft(0);
    row.setRight(all.width() - 1);
    const QImage img = all.copy(row);
    // The heading ends short of the row's end, where the style's fill alone shows.
    QVERIFY(InkRight(img) > img.width() / 2);
    QVERIFY2(InkRight(img) < img.width() - 4, qPrintable(QString::number(InkRight(img))));
}

void tst_Grid::textCacheElidesAndStaysBounded() {
    SGTextCache cache;
    QFont f;
    f.setPointSize(9);
    const int id = cache.FontId(f);
    QCOMPARE(cache.FontId(QFont(f)), id);
    QFont bold = f;
    bold.setBold(true);
    QVERIFY(cache.FontId(bold) != id);

    const QString text = QStringLiteral("ลูกค้าทั่วไป สมชาย พงษ์พันธ์");
    const SGTextCache::Entry wide = cache.Get(text, id, 1000);
    QVERIFY(!wide.elided);
    QCOMPARE(wide.text.text(), text);
    const SGTextCache::Entry narrow = cache.Get(text, id, 60);
    QVERIFY(narrow.elided);
    QVERIFY(narrow.text.text().endsWith(QChar(0x2026)));
    QVERIFY(narrow.width <= 60);
    QVERIFY(narrow.height > 0);
    // The same text in another font is laid out in that font.
    QVERIFY(cache.Get(text, cache.FontId(bold), 1000).width > wide.width);

    // Years of scrolling do not grow it without end.
    for (int i = 0; i < SGTextCache::MaxEntries + 10; ++i)
        cache.Get(QString::number(i), id, 100);
    QVERIFY(cache.Size() <= SGTextCache::MaxEntries);
    QVERIFY(cache.Size() > 0);
    QCOMPARE(cache.Get(QStringLiteral("7"), id, 100).text.text(), QStringLiteral("7"));
}

void tst_Grid::scrollBarShowsWhereTheListIs_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("part"); // position in eighths of the range
    QTest::newRow("top") << 200 << 0;
    QTest::newRow("middle") << 200 << 4;
    QTest::newRow("bottom") << 200 << 8;
    QTest::newRow("grown list, near the top") << 5000 << 1;
}

// The list's scroll bar keeps its picture between paints; it must still show every move and
// every change of the list's length, as the style draws it.
void tst_Grid::scrollBarShowsWhereTheListIs() {
    QFETCH(int, rows);
    QFETCH(int, part);
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("A", "A");
    g.SetRowCount(200);
    auto* view = qobject_cast<QTreeView*>(g.View());
    QScrollBar* bar = view->verticalScrollBar();
    bar->grab(); // the picture at the top of 200 rows
    g.SetRowCount(rows);
    QCoreApplication::processEvents();
    bar->setValue(bar->maximum() * part / 8);
    const QImage ours = bar->grab().toImage();

    QScrollBar stock(Qt::Vertical, bar->parentWidget());
    stock.setGeometry(bar->geometry());
    stock.setRange(bar->minimum(), bar->maximum());
    stock.setPageStep(bar->pageStep());
    stock.setSingleStep(bar->singleStep());
    stock.setValue(bar->value());
    stock.show();
    QCOMPARE(ours, stock.grab().toImage());
}

// The headings keep each section's picture between paints; a changed caption, weight,
// alignment or width must show, as the style draws it.
void tst_Grid::headingsShowTheirCaptions() {
    Shown s;
    SGGrid& g = *s.grid;
    g.AddColumn("PaymentID", "เลขที่ใบเสร็จ", 2000);
    g.AddColumn("Status", "สถานะ", 1500);
    g.AddColumn("Amount", "จำนวนเงิน", 1500);
    g.SetHeadingAlignment(3, SGAlign::Right);
    g.SetRowCount(3);
    auto* view = qobject_cast<QTreeView*>(g.View());
    QHeaderView* head = view->header();
    auto compare = [&] {
        QCoreApplication::processEvents();
        QHeaderView stock(Qt::Horizontal, head->parentWidget());
        stock.setModel(view->model());
        stock.setMinimumSectionSize(0);
        stock.setDefaultAlignment(head->defaultAlignment());
        for (int i = 0; i < head->count(); ++i)
            stock.resizeSection(i, head->sectionSize(i));
        stock.setGeometry(head->geometry());
        stock.show();
        QCOMPARE(head->grab().toImage(), stock.grab().toImage());
    };
    compare();
    g.SetColumnCaption(2, QStringLiteral("สถานะการนำส่ง"));
    compare();
    g.SetHeadingBold(1, true);
    g.SetHeadingAlignment(2, SGAlign::Center);
    g.SetColumnWidth(3, 2500);
    compare();
}
