// The headings of the postal item dialog's grouped service list take the heading keys of every
// grouped grid, typed back to back: Right or "+" opens, Left or "-" closes, Enter and Space toggle.
#include "PostalRateFixture.h"
#include "RateFixtures.h"
#include "WindowTest.h"

#include "counter/RegisterCounterForms.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QTest>

// Builds a fresh rate database for each test, opens the postal item dialog on it and judges each
// key by how many rows the grouped list shows. The init slot hands the fixture's connection to the
// global MainConnection before FormRegistry creates the dialog. Each data row pairs keys with the
// open state expected after each, and the test plays them twice: through the application's focus,
// then straight at the list's view.
class TestGroupedLists : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterCounterForms(); }
    void init() {
        ResetSeams();
        m_dir = std::make_unique<QTemporaryDir>();
        RateFixture f(m_dir->path());
        AddPostalRates(f);
        MainConnection = f.Release();
        AddNewMode = true;
    }
    void cleanup() {
        ResetSeams();
        m_dir.reset();
    }

    // Both lists in a row need the same length and at least one entry, because the test reads
    // open[i] for each key and open.last() after the burst.
    void headingKeysOnTheServiceList_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<bool>>("open"); // the first heading after each key
        QTest::newRow("Right opens, Left closes")
            << QList<int>{Qt::Key_Right, Qt::Key_Left} << QList<bool>{true, false};
        QTest::newRow("+ and -") << QList<int>{Qt::Key_Plus, Qt::Key_Minus} << QList<bool>{true, false};
        QTest::newRow("Enter toggles")
            << QList<int>{Qt::Key_Return, Qt::Key_Return} << QList<bool>{true, false};
        QTest::newRow("Space toggles")
            << QList<int>{Qt::Key_Space, Qt::Key_Space} << QList<bool>{true, false};
        QTest::newRow("Right twice stays open")
            << QList<int>{Qt::Key_Right, Qt::Key_Right} << QList<bool>{true, true};
    }
    void headingKeysOnTheServiceList() {
        QFETCH(QList<int>, keys);
        QFETCH(QList<bool>, open);
        auto* d = qobject_cast<QDialog*>(FormRegistry::Instance(QStringLiteral("frmPaymentPost")));
        QVERIFY(d);
        d->show();
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        auto* list = d->findChild<SGGrid*>(QStringLiteral("SGGridPost"));
        QVERIFY(list);
        QVERIFY(list->IsGroupRowCurrent());
        const int closed = list->VisibleRowCount();
        // Keys sent to a null widget go to whatever holds the focus, so the view must have it
        // before the first pass.
        list->View()->setFocus();
        // Back to back first, then the state after each key one by one.
        for (int k : keys)
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key(k));
        QCOMPARE(list->VisibleRowCount() > closed, open.last());
        // "Right twice" leaves the heading open, so the second pass has to fold it again to start
        // from the count in closed.
        list->CollapseAll();
        for (int i = 0; i < keys.size(); ++i) {
            QTest::keyClick(list->View(), Qt::Key(keys[i]));
            QCOMPARE(list->VisibleRowCount() > closed, open[i]);
            QVERIFY(list->IsGroupRowCurrent());
        }
        d->reject();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_MAIN(TestGroupedLists)
#include "tst_grouped_lists.moc"
