// What every window of the program shows the clerk, checked over all of them at once: headings
// that fit their columns in every view of every list, dialogs that ask the window manager only for
// the buttons they have, the icon and title of the box a failed list shows, child windows that
// come forward maximised and totals shown whole.

#include "FixtureDb.h"
#include "WindowTest.h"

#include "admin/RegisterAdminForms.h"
#include "counter/RegisterCounterForms.h"
#include "customers/RegisterCustomersForms.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/FitText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalWindows.h"
#include "platform/ui/Twips.h"
#include "postcodes/RegisterPostcodesForms.h"
#include "rates/RegisterRatesForms.h"
#include "receipts/RegisterReceiptsForms.h"
#include "records/RegisterRecordsForms.h"
#include "remittance/RegisterRemittanceForms.h"
#include "reports/RegisterReportsForms.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"
#include "shell/lists/ListWindow.h"
#include "shell/main/frmMain.h"

#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QWindow>

namespace {

const QDate kToday(2026, 12, 26);

// Headings of grid that do not fit their sections: "caption: needs n, has m".
QStringList CutHeadings(SGGrid* grid) {
    QStringList cut;
    auto* view = qobject_cast<QTreeView*>(grid->View());
    if (!view)
        return {QStringLiteral("no view")};
    const QHeaderView* header = view->header();
    const QAbstractItemModel* model = view->model();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int s = 1; s < header->count(); ++s) {
        if (header->isSectionHidden(s) || header->sectionSize(s) == 0)
            continue;
        const QString text = model->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
        const QFont font = model->headerData(s, Qt::Horizontal, Qt::FontRole).value<QFont>();
        const int needs = QFontMetrics(font).horizontalAdvance(text) + 2 * margin;
        if (header->sectionSize(s) < needs)
            cut << QStringLiteral("%1: needs %2, has %3").arg(text).arg(needs).arg(header->sectionSize(s));
    }
    return cut;
}

} // namespace

class TestScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void everyListHeadingFitsItsColumn_data();
    void everyListHeadingFitsItsColumn();
    void everyGridHeadingFitsItsColumn_data();
    void everyGridHeadingFitsItsColumn();
    void dialogsAskOnlyForTheirButtons_data();
    void dialogsAskOnlyForTheirButtons();
    void failedFillShowsItsBox_data();
    void failedFillShowsItsBox();
    void failedServiceListShowsInformationBox();
    void childOpenedOverMaximisedOnesComesMaximised();
    void counterTotalShowsWhole_data();
    void counterTotalShowsWhole();

private:
    QTemporaryDir m_dir;
};

void TestScreens::initTestCase() {
    ModalWindows::Install();
    RegisterShellForms();
    RegisterAdminForms();
    RegisterCounterForms();
    RegisterCustomersForms();
    RegisterPostcodesForms();
    RegisterRatesForms();
    RegisterReceiptsForms();
    RegisterRecordsForms();
    RegisterRemittanceForms();
    RegisterReportsForms();
    PrepareTestProgramFolder(m_dir.path());
}

void TestScreens::init() {
    ResetSeams();
    SetProgramFolder(m_dir.path());
    MainConnection = std::make_unique<Connection>();
    MainConnection->Open(QDir(m_dir.path()).filePath(QStringLiteral("Velmora.mdb")));
    CurrentUserPK = 1;
    CurrentUserAdmin = true;
    Clock::SetBusinessDate(kToday);
}

void TestScreens::cleanup() {
    ResetSeams();
}

void TestScreens::everyListHeadingFitsItsColumn_data() {
    QTest::addColumn<QString>("window");
    for (const char* name : {"frmPAYMain", "frmPublicMain", "frmPostOfficeMain", "frmPostSpecialMain",
                             "frmCustomerMain", "frmProductMain", "frmPostCodeMain", "frmJobDailyMain",
                             "frmJobDailyClose", "frmReportMain", "frmJobDailyPOST"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// In every view, empty and filled alike: a column given no width fits its heading, and one given
// a width too narrow for its heading in the shop's fonts grows to it.
void TestScreens::everyListHeadingFitsItsColumn() {
    QFETCH(QString, window);
    auto* w = qobject_cast<ListWindow*>(FormRegistry::ShowChild(window));
    QVERIFY(w);
    QVERIFY(w->Grid());
    QVERIFY2(CutHeadings(w->Grid()).isEmpty(), qPrintable(CutHeadings(w->Grid()).join(u"; ")));
    for (const ListView& v : w->Views()) {
        w->Execute(v.id);
        QApplication::processEvents();
        const QStringList cut = CutHeadings(w->Grid());
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("view %1: ").arg(v.id) + cut.join(u"; ")));
    }
}

void TestScreens::everyGridHeadingFitsItsColumn_data() {
    QTest::addColumn<QString>("window");
    // The pickers, the counter and its postal item dialog: every grid that is not a list window's.
    for (const char* name : {"frmCustomerSelect", "frmProductSelect", "frmSelectData", "frmPostCodeSearch",
                             "frmPaymentMain", "frmPaymentPost"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestScreens::everyGridHeadingFitsItsColumn() {
    QFETCH(QString, window);
    AddNewMode = true;
    PickMode = QStringLiteral("tbl_IC_ProductGroup");
    QWidget* w = FormRegistry::Instance(window);
    QVERIFY(w);
    w->show();
    QApplication::processEvents();
    const QList<SGGrid*> grids = w->findChildren<SGGrid*>();
    QVERIFY(!grids.isEmpty());
    for (SGGrid* g : grids) {
        const QStringList cut = CutHeadings(g);
        QVERIFY2(cut.isEmpty(), qPrintable(g->objectName() + QStringLiteral(": ") + cut.join(u"; ")));
    }
    FormRegistry::Unload(w);
}

void TestScreens::dialogsAskOnlyForTheirButtons_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("minimise");
    // The envelope window alone has a minimise button; none has a maximise button.
    for (const char* name : {"frmLogin",
                             "frmLocateDataBase",
                             "frmRegion",
                             "frmSplash",
                             "frmCompact",
                             "frmBackupRestore",
                             "frmSetup",
                             "frmUserDetail",
                             "frmCheckBillPayment",
                             "frmPaymentPost",
                             "frmCustomerSelect",
                             "frmCustomerDetail",
                             "frmProductSelect",
                             "frmProductDetail",
                             "frmSelectData",
                             "frmSelectDataDetail",
                             "frmPostOfficeDetail",
                             "frmPostSpecialDetail",
                             "frmServiceDetail",
                             "frmPostCodeDetail",
                             "frmPostCodeSearch",
                             "frmPrintPostCode",
                             "frmPrintSlip"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
    QTest::newRow("frmPrintEnvelopStandard") << QStringLiteral("frmPrintEnvelopStandard") << true;
}

void TestScreens::dialogsAskOnlyForTheirButtons() {
    QFETCH(QString, dialog);
    QFETCH(bool, minimise);
    AddNewMode = true;
    PickMode = QStringLiteral("tbl_IC_ProductGroup");
    auto* d = qobject_cast<QDialog*>(FormRegistry::Instance(dialog));
    QVERIFY2(d, qPrintable(dialog));
    // What the window manager is asked for when the dialog shows.
    d->show();
    QVERIFY(d->windowHandle());
    const Qt::WindowFlags flags = d->windowHandle()->flags();
    FormRegistry::Unload(d);
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minimise);
    QVERIFY(!flags.testFlag(Qt::WindowFullscreenButtonHint));
}

void TestScreens::failedFillShowsItsBox_data() {
    QTest::addColumn<QString>("window");
    // Every list that cannot read its rows says so with the exclamation icon.
    for (const char* name : {"frmPostOfficeMain", "frmPostSpecialMain", "frmPublicMain", "frmProductMain",
                             "frmJobDailyMain", "frmJobDailyClose", "frmJobDailyPOST", "frmReportMain"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestScreens::failedFillShowsItsBox() {
    QFETCH(QString, window);
    auto* w = qobject_cast<ListWindow*>(FormRegistry::ShowChild(window));
    QVERIFY(w);
    MessageBox::ClearRecords();
    // The file goes away under the open window.
    MainConnection->Close();
    w->Execute(w->Views().first().id);
    QVERIFY(!MessageBox::Records().isEmpty());
    const MessageBox::Record& box = MessageBox::Records().first();
    QVERIFY2(box.text.startsWith(QStringLiteral("Error : ")), qPrintable(box.text));
    QCOMPARE(box.title, QStringLiteral("รายงานความผิดพลาด"));
    QCOMPARE(box.icon, MsgIcon::Warning);
    QCOMPARE(w->Grid()->RowCount(), 0);
}

// The postal item dialog's list of services names its failure with the information icon.
void TestScreens::failedServiceListShowsInformationBox() {
    AddNewMode = true;
    MainConnection->Execute(QStringLiteral("ALTER TABLE tbl_SV_PostSpecial RENAME TO gone"));
    auto restore = qScopeGuard(
        [] { MainConnection->Execute(QStringLiteral("ALTER TABLE gone RENAME TO tbl_SV_PostSpecial")); });
    auto* d = qobject_cast<QDialog*>(FormRegistry::Instance(QStringLiteral("frmPaymentPost")));
    QVERIFY(d);
    FormRegistry::Unload(d);
    QVERIFY(!MessageBox::Records().isEmpty());
    const MessageBox::Record& box = MessageBox::Records().first();
    QVERIFY2(box.text.startsWith(QStringLiteral("Error : ")), qPrintable(box.text));
    QCOMPARE(box.title, QStringLiteral("รายงานความผิดพลาด"));
    QCOMPARE(box.icon, MsgIcon::Information);
}

// Five list windows open and maximised, the rate list opened from the menu comes up filling the
// work area, and every window behind it comes forward maximised again, by the menu or the tab
// bar's window list alike. (The work area keeps one window maximised at a time: the one in front.)
void TestScreens::childOpenedOverMaximisedOnesComesMaximised() {
    frmMain main;
    const auto closeAll = qScopeGuard([] { CloseAllForms(); });
    main.resize(1024, 768);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QMdiArea* mdi = main.MdiArea();
    auto front = [mdi]() -> QString {
        QMdiSubWindow* s = mdi->activeSubWindow();
        if (!s)
            return QStringLiteral("none");
        QString state = s->widget()->objectName();
        if (!s->isMaximized() || s->geometry() != mdi->viewport()->rect())
            state += QStringLiteral(" not maximised");
        if (mdi->subWindowList(QMdiArea::StackingOrder).constLast() != s)
            state += QStringLiteral(" behind another");
        return state;
    };
    const QStringList opened = {QStringLiteral("frmPAYMain"), QStringLiteral("frmJobDailyMain"),
                                QStringLiteral("frmJobDailyPOST"), QStringLiteral("frmJobDailyClose"),
                                QStringLiteral("frmReportMain")};
    for (const QString& name : opened) {
        FormRegistry::ShowChild(name);
        QApplication::processEvents();
        QCOMPARE(front(), name);
    }
    main.Execute(803);
    QApplication::processEvents();
    QCOMPARE(front(), QStringLiteral("frmPostOfficeMain"));
    for (const QString& name : opened) {
        FormRegistry::ShowChild(name);
        QApplication::processEvents();
        QCOMPARE(front(), name);
    }
    for (QMdiSubWindow* s : mdi->subWindowList()) {
        mdi->setActiveSubWindow(s);
        QApplication::processEvents();
        QCOMPARE(front(), s->widget()->objectName());
    }
}

void TestScreens::counterTotalShowsWhole_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("total");
    // A 1024 x 768 screen, and the smallest the main window may be made.
    const QList<std::pair<const char*, QSize>> screens = {{"1024x768", QSize(1024, 768)},
                                                          {"smallest", TwipsSize(13920, 10890)}};
    for (const auto& [screen, size] : screens)
        for (const char* total : {"1,000,000.00", "1,000,024.99", "9,990,000.00", "99,999,999.99"})
            QTest::addRow("%s %s", screen, total) << size << QString::fromLatin1(total);
}

// The counter maximised in the main window shows every total whole, however large, and goes
// back to its own size for a small one.
void TestScreens::counterTotalShowsWhole() {
    QFETCH(QSize, screen);
    QFETCH(QString, total);
    frmMain main;
    const auto closeAll = qScopeGuard([] { CloseAllForms(); });
    main.resize(screen);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QWidget* counter = FormRegistry::ShowChild(QStringLiteral("frmPaymentMain"));
    QVERIFY(counter);
    QApplication::processEvents();
    auto* box = counter->findChild<QLineEdit*>(QStringLiteral("txtTotalAmount"));
    QVERIFY(box);
    const QFont own = box->font();
    box->setText(total);
    const QFontMetrics fm(box->font());
    const int needs =
        fm.horizontalAdvance(total) + 1 + qMax(0, -fm.minLeftBearing()) + qMax(0, -fm.minRightBearing());
    QVERIFY2(needs <= FitText::Room(box),
             qPrintable(QStringLiteral("needs %1, has %2").arg(needs).arg(FitText::Room(box))));
    // Still the total's own face, large enough to read across the counter.
    QCOMPARE(box->font().family(), own.family());
    QVERIFY(box->font().pointSizeF() >= 20);
    box->setText(QStringLiteral("0.00"));
    QCOMPARE(box->font(), own);
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
