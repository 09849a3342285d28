// bench_customers: how long the customer and goods lists take to fill, the customer picker to show
// every customer, and a delete to find that a much-used customer or good is in use, on a big
// database, next to SQLite alone running the same statements.
//
//   bench_customers [--db PATH] [--runs N] [--search TEXT]
//
// Each window step is timed from the command to the filled grid (or the refusal); its bare time is
// the step's query prepared, bound, stepped to the end with every column read, through the SQLite
// API. Times are medians after one warm-up. Nothing is written: the deletes are refused.

#include "customers/CheckedDelete.h"
#include "customers/RegisterCustomersForms.h"
#include "customers/frmCustomerMain.h"
#include "customers/frmCustomerSelect.h"
#include "customers/frmProductMain.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/ui/MessageBox.h"
#include "shell/common/frmStatus.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The picker's list query, reachable from here.
class BenchPicker : public frmCustomerSelect {
public:
    using frmCustomerSelect::ListQuery;
    // Lets a step read the row count once RefreshData() has returned; the timing code touches
    // nothing else of the grid.
    SGGrid* Grid() const { return SGGridData; }
};

// Works on its own copy, since it sorts. With an even count it takes the upper of the two middle
// values: 1, 2, 3, 9 gives v[2] = 3. An empty list gives 0.
double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One statement with its bound values, stepped to the end; every column read. Returns the rows.
int StepAll(sqlite3* db, const ListQuery& q) {
    // Kept in a variable because SQLite reads the buffer during prepare. The length passed on is
    // in bytes, not characters, as one Thai letter takes three bytes in UTF-8.
    const QByteArray text = q.sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    // A statement that does not compile is reported and counted as 0 rows; the run itself goes on.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare statement failed: %s\n", sqlite3_errmsg(db));
        return 0;
    }
    // SQLite numbers its parameters from 1, hence i + 1. Text is bound as UTF-8 and everything
    // else as a 64-bit integer, so a fractional value would lose its fraction.
    for (int i = 0; i < q.params.size(); ++i) {
        const QVariant& v = q.params[i];
        if (v.typeId() == QMetaType::QString) {
            const QByteArray s = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy; s is gone at the end of this block,
            // before the first step.
            sqlite3_bind_text(st, i + 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        }
    }
    int rows = 0;
    const int cols = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        // Asking for the values is part of the fair comparison: SQLite may leave a column
        // undecoded until it is read, and the grid needs the contents.
        for (int c = 0; c < cols; ++c)
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                (void)sqlite3_column_text(st, c);
            else
                (void)sqlite3_column_double(st, c);
    }
    sqlite3_finalize(st);
    return rows;
}

// One line of the report. The functions capture locals of main by reference, so a Step must not
// outlive them.
struct Step {
    QString name;
    double targetMs;
    std::function<int()> window; // returns the rows shown
    std::function<ListQuery()> bare;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString dbPath = QStringLiteral("bench/data/Velmora.mdb");
    QString searchText = QStringLiteral("สม");
    int runs = 7;
    const QStringList args = app.arguments();
    // Options are read in pairs, name then value. A count that is not a number turns into 0 and is
    // raised to 1, so there is at least one measured run.
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--db"))
            dbPath = args[i + 1];
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--search"))
            searchText = args[i + 1];
        else {
            std::fprintf(stderr, "usage: bench_customers [--db PATH] [--runs N] [--search TEXT]\n");
            return 2;
        }
    }
    if (!QFileInfo::exists(dbPath)) {
        std::fprintf(stderr, "bench_customers: %s does not exist (bench/run.sh makes it)\n",
                     qPrintable(dbPath));
        return 2;
    }
    // Message boxes are recorded instead of waiting for a click, and the records are checked at
    // the end. The status window gets no display time, which would otherwise count in the steps.
    MessageBox::SetTestMode(true);
    frmStatus::SetDurationMs(0);
    try {
        MainConnection = std::make_unique<Connection>();
        MainConnection->Open(dbPath);
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_customers: %s\n", qPrintable(e.Description));
        return 1;
    }
    RegisterCustomersForms();
    Connection& conn = *MainConnection;
    sqlite3* db = conn.Handle();

    // The windows are built and shown before the clock starts, so the steps measure refilling an
    // open window, not creating it.
    frmCustomerMain customers;
    customers.show();
    frmProductMain goods;
    goods.show();
    PickMode = QStringLiteral("Customer");
    BenchPicker picker;
    picker.show();
    QApplication::processEvents();

    // Key 0 stands for walk-in visitors and is left out. The customer with the most payments is
    // the dearest one to count; with no payments the result is 0.
    const int busyCustomer =
        conn.Scalar(QStringLiteral(
                        "SELECT CustomerFK FROM tbl_SV_Payment WHERE CustomerFK <> 0 GROUP BY CustomerFK "
                        "ORDER BY COUNT(*) DESC LIMIT 1"))
            .toInt();
    const int busyProduct =
        conn.Scalar(QStringLiteral("SELECT ProductFK FROM tbl_SV_Product GROUP BY ProductFK "
                                   "ORDER BY COUNT(*) DESC LIMIT 1"))
            .toInt();
    // Describes a delete whose in-use count must come out above zero for the refusal to be
    // measured. Even the statement in deleteSql is a SELECT, so it could change no row.
    auto inUse = [](int key, const QString& sql) {
        CheckedDelete d;
        d.key = key;
        d.inUseSql = sql;
        d.question = QStringLiteral("?");
        d.deleteSql = QStringLiteral("SELECT 1 WHERE ? IS NULL"); // never reached: the row is in use
        return d;
    };
    const QString customerUse = QStringLiteral("SELECT COUNT(*) FROM tbl_SV_Payment WHERE CustomerFK = ?");
    const QString goodsUse = QStringLiteral("SELECT COUNT(*) FROM tbl_SV_Product WHERE ProductFK = ?");

    // The two functions of a step have to ask for the same thing: the same view, and the same
    // search flag. Otherwise the printed ratio compares different queries.
    const std::vector<Step> steps = {
        {QStringLiteral("customer list, full view"), 200,
         [&] {
             customers.Execute(frmCustomerMain::ID_VIEW_LIST);
             return customers.Grid()->RowCount();
         },
         [&] { return customers.QueryOf(*customers.View(frmCustomerMain::ID_VIEW_LIST), false, 0); }},
        {QStringLiteral("customer list, search"), 200,
         [&] {
             // The text goes into the box first. The bare query of this step is given a search
             // flag but no text, and is built after the window has run.
             customers.SearchBox()->setText(searchText);
             customers.SearchData();
             return customers.Grid()->RowCount();
         },
         [&] { return customers.QueryOf(*customers.View(frmCustomerMain::ID_VIEW_LIST), true, 0); }},
        {QStringLiteral("customer picker, show all"), 200,
         [&] {
             picker.RefreshData();
             return picker.Grid()->RowCount();
         },
         [&] {
             ListQuery q;
             picker.ListQuery(QString(), q.sql, q.params);
             return q;
         }},
        {QStringLiteral("goods list, by name"), 100,
         [&] {
             goods.Execute(frmProductMain::ID_VIEW_LIST);
             return goods.Grid()->RowCount();
         },
         [&] { return goods.QueryOf(*goods.View(frmProductMain::ID_VIEW_LIST), false, 0); }},
        {QStringLiteral("goods list, by group"), 100,
         [&] {
             goods.Execute(frmProductMain::ID_VIEW_GROUPS);
             return goods.Grid()->RowCount();
         },
         [&] { return goods.QueryOf(*goods.View(frmProductMain::ID_VIEW_GROUPS), false, 0); }},
        {QStringLiteral("delete refused, busiest customer"), 10,
         [&] {
             // A refusal fills no grid, so the 1 returned below is just a fixed figure for the
             // rows column.
             RunCheckedDelete(inUse(busyCustomer, customerUse), nullptr);
             return 1;
         },
         [&] {
             return ListQuery{customerUse, {busyCustomer}};
         }},
        {QStringLiteral("delete refused, busiest goods"), 10,
         [&] {
             RunCheckedDelete(inUse(busyProduct, goodsUse), nullptr);
             return 1;
         },
         [&] {
             return ListQuery{goodsUse, {busyProduct}};
         }},
    };

    std::printf(
        "database %s: %lld customers, %lld goods, %lld transactions; busiest customer in %lld, busiest "
        "goods in %lld; %d runs each (median)\n",
        qPrintable(dbPath), conn.Scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_AR_Customer")).toLongLong(),
        conn.Scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_IC_Product")).toLongLong(),
        conn.Scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_Payment")).toLongLong(),
        conn.Scalar(customerUse, {busyCustomer}).toLongLong(),
        conn.Scalar(goodsUse, {busyProduct}).toLongLong(), runs);
    bool allMet = true;
    for (const Step& s : steps) {
        std::vector<double> window, bare;
        int rows = 0;
        // Runs from 0 up to and including runs, so 7 runs make 8 passes and the first is not kept.
        for (int r = 0; r <= runs; ++r) {
            QElapsedTimer t;
            t.start();
            rows = s.window();
            // Inside the timed span on purpose: the queued repaint of the filled grid belongs to
            // what the user waits for.
            QApplication::processEvents();
            // Nanoseconds to milliseconds: 12,500,000 becomes 12.5.
            const double w = double(t.nsecsElapsed()) / 1e6;
            // Built before the clock restarts, so putting the SQL text together is not charged to
            // SQLite.
            const ListQuery q = s.bare();
            t.restart();
            StepAll(db, q);
            const double b = double(t.nsecsElapsed()) / 1e6;
            if (r > 0) { // the first run warms the caches
                window.push_back(w);
                bare.push_back(b);
            }
        }
        const double w = MedianOf(window), b = MedianOf(bare);
        // The target applies to the window time alone; the bare time is there for comparison. One
        // missed step makes the whole run fail.
        const bool met = w <= s.targetMs;
        allMet = allMet && met;
        std::printf("%s window %8.1f ms   bare %7.1f ms   ratio %6.1f   rows %6d   target %.0f ms %s\n",
                    qPrintable(s.name.leftJustified(34)), w, b, b > 0 ? w / b : 0, rows, s.targetMs,
                    met ? "met" : "MISSED");
    }
    // Only the in-use refusals may have spoken.
    for (const MessageBox::Record& rec : MessageBox::Records())
        if (!rec.text.startsWith(QStringLiteral("ไม่สามารถทำการลบข้อมูลรายการนี้ได้")))
            std::printf("problem: message box \"%s\": %s\n", qPrintable(rec.title), qPrintable(rec.text));
    std::printf("targets: %s\n", allMet ? "all met" : "NOT all met");
    std::fflush(stdout);
    // Closes the global connection while QApplication still exists, rather than at static
    // destruction after main.
    MainConnection.reset();
    // Scripts can tell the outcomes apart: 0 for targets met, 1 for a missed target or a database
    // that did not open, 2 for wrong arguments or a missing file.
    return allMet ? 0 : 1;
}
