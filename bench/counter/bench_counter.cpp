// bench_counter: how long the counter takes to save a typical transaction and to load a saved
// one for correction on a big database, next to SQLite alone doing the same work.
//
//   bench_counter [--db PATH] [--runs N]
//
// Works on a copy of the database. The save is timed from the start of SaveData to its COMMIT;
// its bare time is the same rows inserted straight through the SQLite API in one transaction
// (the INSERT statements the save ran, caught with SQLite's profile hook with their bound values).
// The load is LoadPayment, the four line loads, the list fills and CalFee; its bare time is the
// same SELECT statements run again, every row stepped and every column read. The counter window's
// whole opening for a correction is shown for information. Times are medians after one warm-up.

#include "counter/PaymentStore.h"
#include "counter/RegisterCounterForms.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/system/Clock.h"
#include "platform/ui/MessageBox.h"
#include "rates/RateCore.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Tells the profile hook which statements to keep for the current measurement, and collects their
// expanded text in the order they finished, which is the order the bare run replays them in.
struct Capture {
    bool writes = false; // INSERTs (the save) or SELECTs (the load)
    std::vector<QString> sql;
};
// Non-null only around the timed call. It points to a Capture local to one run, so it has to be
// cleared before that run ends; clearing it early also keeps the deletions and the bare replays
// out of the list.
Capture* g_capture = nullptr;

// The hook stays installed from the opening of the database on, and g_capture switches it on and
// off. Only the text is kept; the duration SQLite passes is not needed, because main times the
// whole replay itself. The expanded text comes from SQLite's allocator, so it is copied into a
// QString and then released with sqlite3_free. Look-ups in sqlite_master concern the schema, not
// the transaction, and are left out.
int ProfileHook(unsigned type, void*, void* p, void*) {
    if (type != SQLITE_TRACE_PROFILE || !g_capture)
        return 0;
    char* text = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
    if (!text)
        return 0;
    const QString sql = QString::fromUtf8(text).trimmed();
    sqlite3_free(text);
    const QLatin1String want = g_capture->writes ? QLatin1String("INSERT") : QLatin1String("SELECT");
    if (sql.startsWith(want, Qt::CaseInsensitive) && !sql.contains(QLatin1String("sqlite_master")))
        g_capture->sql.push_back(sql);
    return 0;
}

// Serves INSERT and SELECT alike. A plain INSERT has no result columns and its first step returns
// SQLITE_DONE, so the row is written without the loop body running. For a SELECT, text is read as
// text and everything else, NULL included, as a double. A statement that cannot be prepared is
// reported and the replay goes on with the next.
void RunBare(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare statement failed: %s\n", sqlite3_errmsg(db));
        return;
    }
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < n; ++i)
            if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                (void)sqlite3_column_text(st, i);
            else
                (void)sqlite3_column_double(st, i);
    sqlite3_finalize(st);
}

// m is 0 for an empty vector, and the empty test comes before an element is read. With nine runs
// the result is the fifth smallest time.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.empty() ? 0 : v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

double Ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// A typical transaction of the shop: three postal items (two numbered at the save), three bills,
// two transfers and three lines of goods, from rows the database holds.
PaymentDraft TypicalDraft(Connection& db, const QDate& day) {
    PaymentDraft d;
    d.DatePayment = day;
    d.AutoCode = true;
    Recordset c = db.Query(QStringLiteral("SELECT CustomerPK, CustomerID, CustomerName FROM tbl_AR_Customer "
                                          "WHERE CustomerPK > 0 ORDER BY CustomerPK LIMIT 1"));
    d.CustomerKey = QString::number(c.Int(QStringLiteral("CustomerPK")));
    d.CustomerID = c.Text(QStringLiteral("CustomerID"));
    d.CustomerName = c.Text(QStringLiteral("CustomerName"));
    d.Telephone = QStringLiteral("081-234-5678");

    const auto pairs = RateCore::ServicePairs(db);
    // The remainder reuses pairs when there are fewer than three: with two, the lines take 0, 1,
    // 0. The empty test also keeps the remainder from dividing by zero. The cells are given by
    // position, so their order has to follow the post line's columns. The first two lines carry
    // the automatic-number marker; the third gets a number made from the Julian day, EB2451545TH
    // for 1 January 2000.
    for (int i = 0; i < 3 && !pairs.isEmpty(); ++i) {
        const RateCore::ServicePair& p = pairs.at(i % pairs.size());
        d.Post.append({QString::number(i + 1), QString::number(p.postGroupPK), p.postSpecialName,
                       QStringLiteral("20.00"), QStringLiteral("18.00"), QStringLiteral("5.00"),
                       QStringLiteral("23.00"), QStringLiteral("คุณผู้รับ ถนนสุขุมวิท กรุงเทพฯ 10110"),
                       QStringLiteral("ร้านผู้ส่ง"), QString::number(p.postSpecialPK), QStringLiteral("0"),
                       i < 2 ? AutoPostIDMarker() : QStringLiteral("EB%1TH").arg(day.toJulianDay()),
                       QStringLiteral("true")});
    }
    const auto bills = RateCore::BillServices(db);
    for (int i = 0; i < 3 && !bills.isEmpty(); ++i) {
        const RateCore::ServiceRow& s = bills.at(i % bills.size());
        CounterLine line = NewBillLine(i + 1);
        SetCell(line, BillCol::ServiceName, s.serviceDetailName);
        ApplyBillService(line, {s.serviceDetailPK, s.serviceFK, s.serviceDetailName, s.serviceRate});
        SetCell(line, BillCol::PublicNumber, QStringLiteral("12345678%1").arg(i));
        SetCell(line, BillCol::PublicOwner, QStringLiteral("ผู้ใช้บริการ"));
        // Gives 250.50, 350.50 and 450.50. The amount has to be in its cell before RecomputeBill
        // works on the line.
        SetCell(line, BillCol::PayPublic, QStringLiteral("%1.50").arg(250 + i * 100));
        RecomputeBill(line);
        d.Bills.append(line);
    }
    const auto banks = RateCore::BankServices(db);
    for (int i = 0; i < 2 && !banks.isEmpty(); ++i) {
        const RateCore::ServiceRow& s = banks.at(i % banks.size());
        CounterLine line = NewBankLine(i + 1);
        SetCell(line, BankCol::BankName, s.serviceDetailName);
        // Same order as for the bills: the service first, then the line's own cells, and
        // RecomputeBank once they are all filled.
        ApplyBankService(line, {s.serviceDetailPK, s.serviceFK, s.serviceDetailName, s.serviceRate});
        SetCell(line, BankCol::BankDetailName, QStringLiteral("ออมทรัพย์"));
        SetCell(line, BankCol::BankNumber, QStringLiteral("123456789%1").arg(i));
        SetCell(line, BankCol::BankOwner, QStringLiteral("ผู้รับเงิน"));
        SetCell(line, BankCol::BankBranch, QStringLiteral("สาขาหลัก"));
        SetCell(line, BankCol::PayBank, QStringLiteral("1500"));
        RecomputeBank(line);
        d.Banks.append(line);
    }
    const Recordset goods = db.Query(
        QStringLiteral("SELECT p.ProductPK, p.ProductID, p.ProductName, u.UnitName, p.PriceCash, p.PriceUnit "
                       "FROM tbl_IC_Product p JOIN tbl_IC_Unit u ON u.UnitPK = p.UnitFK "
                       "WHERE p.ProductPK > 0 ORDER BY p.ProductPK LIMIT 3"));
    // Fields are taken by position, so r[0] to r[5] have to stay in step with the SELECT: key, ID,
    // name, unit, cash price, unit price. With fewer than three products in the file, the draft
    // simply has fewer goods lines.
    for (const auto& r : goods.Rows()) {
        CounterLine line = NewGoodsLine();
        FillGoods(line, {r[0].toLongLong(), r[1].toString(), r[2].toString(), r[3].toString(),
                         Currency::FromDouble(r[4].toDouble()), Currency::FromDouble(r[5].toDouble())});
        SetCell(line, GoodsCol::Quantity, QStringLiteral("2"));
        RecomputeGoods(line);
        d.Goods.append(line);
    }
    return d;
}

// Takes a saved transaction out again, so that the next save or replay starts without it. The row
// in tbl_SV_Payment goes last, after the rows of the other tables that carry its PaymentPK. Only
// the fixed table names are put into the text; the key is bound.
void RemoveTransaction(Connection& db, qint64 pk) {
    Transaction tx(db);
    for (const char* t : {"tbl_SV_PaymentPost", "tbl_SV_PaymentPublic", "tbl_SV_PaymentBank",
                          "tbl_SV_Product", "tbl_SV_PaymentDetail", "tbl_SV_Payment"})
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE PaymentPK = ?").arg(QLatin1String(t)), {pk});
    tx.Commit();
}

// What the counter's correction load runs, without the window.
void LoadForCorrection(Connection& db, qint64 pk) {
    // Several results are dropped because running the queries is what counts: the hook catches
    // their SELECTs for the replay. The customer look-up needs the CustomerID from the header and
    // is skipped when there is no header. CalFee comes last, since it works on the lines loaded
    // before it.
    PaymentDraft d;
    if (LoadPaymentHeader(db, pk, d))
        db.Query(QStringLiteral(
                     "SELECT CustomerPK, CustomerID, CustomerName FROM tbl_AR_Customer WHERE CustomerID = ? "
                     "ORDER BY CustomerPK"),
                 {d.CustomerID});
    d.Post = LoadPostLines(db, pk);
    d.Bills = LoadBillLines(db, pk);
    d.Banks = LoadBankLines(db, pk);
    d.Goods = LoadGoodsLines(db, pk);
    (void)RateCore::BillServices(db);
    (void)RateCore::BankServices(db);
    (void)db.Query(QStringLiteral("SELECT BankDetailName FROM tbl_SV_BankDetail ORDER BY BankDetailPK"));
    (void)CalFee(d);
}

// One measured pair for the report. What is put into steps also decides the exit code.
struct Step {
    const char* name;
    double counterMs, bareMs;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString source = qEnvironmentVariable("VELMORA_SOURCE_DIR", QStringLiteral(".")) +
                     QStringLiteral("/bench/data/Velmora.mdb");
    int runs = 9;
    const QStringList args = app.arguments();
    // A flag that comes last without its value falls through to the usage message and exit code 2.
    // The number of runs is at least 1, so --runs 0, or a word in place of the number, gives one
    // run.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (i + 1 < args.size() && args[i] == QLatin1String("--db"))
            source = args[++i];
        else if (i + 1 < args.size() && args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[++i].toInt());
        else {
            std::fprintf(stderr, "usage: bench_counter [--db PATH] [--runs N]\n");
            return 2;
        }
    }
    // The saves and deletions go to the copy in here; the directory and its contents are removed
    // when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Velmora.mdb"));
    if (!QFile::copy(source, path)) {
        std::fprintf(stderr, "bench_counter: cannot copy %s\n", qPrintable(source));
        return 1;
    }
    MessageBox::SetTestMode(true);
    std::vector<Step> steps;
    try {
        MainConnection = std::make_unique<Connection>();
        MainConnection->Open(path);
        Connection& db = *MainConnection;
        sqlite3* raw = db.Handle();
        sqlite3_trace_v2(raw, SQLITE_TRACE_PROFILE, ProfileHook, nullptr);
        const QDate day = QDate::fromString(
            db.Scalar(QStringLiteral("SELECT max(DatePayment) FROM tbl_SV_Payment")).toString(), Qt::ISODate);
        // With no payments in the file, max gives NULL and day is invalid, so the machine's date
        // is used instead.
        Clock::SetBusinessDate(day.isValid() ? day : QDate::currentDate());
        CurrentUserPK = 1;
        SaveContext context;
        context.UserPK = 1;
        context.Today = Clock::Today();
        context.Time = QTime(10, 30);
        context.PaymentFormat = LoadAutoCodeFormat(db, AutoCodeKind::Payment, context.Today);
        // Built once and const, like the context's values, so each run hands SaveData the same
        // input.
        const PaymentDraft draft = TypicalDraft(db, context.Today);

        // ---- the save
        std::vector<double> saveMs, bareSaveMs;
        // Run 0 is the warm-up: with 9 runs there are 10 saves, of which 9 are counted.
        for (int run = 0; run <= runs; ++run) {
            Capture capture{true, {}};
            g_capture = &capture;
            QElapsedTimer t;
            t.start();
            const SaveOutcome out = SaveData(db, draft, context);
            const double ms = Ms(t);
            g_capture = nullptr;
            // The caught INSERTs have the saved values written into them, so the saved rows have
            // to go before the replay writes the same transaction again. Neither this deletion nor
            // the one after the replay falls inside a measured time.
            RemoveTransaction(db, out.PaymentPK);
            t.restart();
            // Puts the replay into one transaction with one commit, as the save has. Without it
            // each INSERT would commit on its own and the bare time would no longer be comparable.
            sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (const QString& sql : capture.sql)
                RunBare(raw, sql);
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
            const double bare = Ms(t);
            // The replay is expected to have written its rows under the same PaymentPK, so the
            // same key clears them.
            RemoveTransaction(db, out.PaymentPK);
            if (run > 0) {
                saveMs.push_back(ms);
                bareSaveMs.push_back(bare);
            }
        }
        steps.push_back({"save one transaction", Median(saveMs), Median(bareSaveMs)});

        // ---- the load for correction, of the transaction with the most lines of the last day
        const qint64 pk = db.Scalar(QStringLiteral("SELECT d.PaymentPK FROM tbl_SV_PaymentDetail d JOIN "
                                                   "tbl_SV_Payment p ON p.PaymentPK = d.PaymentPK WHERE "
                                                   "p.DatePayment = ? GROUP BY d.PaymentPK ORDER BY count(*) "
                                                   "DESC LIMIT 1"),
                                    {context.Today.toString(Qt::ISODate)})
                              .toLongLong();
        std::vector<double> loadMs, bareLoadMs;
        // Same pattern as the save, but the replay holds only SELECTs, so nothing has to be
        // deleted between runs.
        for (int run = 0; run <= runs; ++run) {
            Capture capture{false, {}};
            g_capture = &capture;
            QElapsedTimer t;
            t.start();
            LoadForCorrection(db, pk);
            const double ms = Ms(t);
            g_capture = nullptr;
            t.restart();
            for (const QString& sql : capture.sql)
                RunBare(raw, sql);
            const double bare = Ms(t);
            if (run > 0) {
                loadMs.push_back(ms);
                bareLoadMs.push_back(bare);
            }
        }
        steps.push_back({"load for correction", Median(loadMs), Median(bareLoadMs)});

        // ---- the window's whole opening for a correction (for information)
        RegisterCounterForms();
        // Registers under the name frmPAYMain a plain widget whose one-row grid holds pk, with
        // that cell current, so that a correction has a selected transaction to find. The grid is
        // a child of the widget and is deleted with it.
        FormRegistry::Register(QStringLiteral("frmPAYMain"), [pk] {
            auto* records = new QWidget;
            auto* grid = new SGGrid(records);
            grid->setObjectName(QStringLiteral("SGGridService"));
            grid->AddColumn(QStringLiteral("PaymentPK"), QStringLiteral("PaymentPK"));
            grid->SetRowCount(1);
            grid->SetCellValue(1, 1, QString::number(pk));
            grid->SetCurrentCell(1, 1);
            return records;
        });
        // Created before the loop, so that building it is not part of an opening's time.
        FormRegistry::Instance(QStringLiteral("frmPAYMain"));
        std::vector<double> openMs;
        for (int run = 0; run <= runs; ++run) {
            // Set before each opening, so that they all run in correction mode rather than as a
            // new transaction.
            AddNewMode = false;
            QElapsedTimer t;
            t.start();
            QWidget* w = FormRegistry::Instance(QStringLiteral("frmPaymentMain"));
            w->show();
            // Handles the events that show() has queued, so that the time covers more than the
            // call itself. Unloading comes after the time is taken.
            QApplication::processEvents();
            const double ms = Ms(t);
            FormRegistry::Unload(w);
            if (run > 0)
                openMs.push_back(ms);
        }
        std::printf("database %s, business date %s, transaction %lld for the load, %d runs each (median)\n",
                    qPrintable(source), qPrintable(context.Today.toString(Qt::ISODate)), pk, runs);
        bool met = true;
        // A step meets its target at up to twice its bare time: 9 ms against 5 ms is 1.8 and
        // passes, 11 ms against 5 ms is 2.2 and does not. A bare time of 0 gives ratio 0 instead
        // of a division by zero. The window opening is not among the steps and has no influence on
        // the exit code.
        for (const Step& s : steps) {
            const double ratio = s.bareMs > 0 ? s.counterMs / s.bareMs : 0;
            met = met && ratio <= 2.0;
            std::printf("%-24s counter %8.2f ms   bare %8.2f ms   ratio %5.2f\n", s.name, s.counterMs,
                        s.bareMs, ratio);
        }
        std::printf("%-24s window  %8.2f ms   (for information)\n", "counter window opening", Median(openMs));
        std::printf("targets: %s\n", met ? "all met" : "NOT all met");
        // MainConnection is global and would outlive dir, so it is released here, before the
        // temporary directory is removed. After this, db and raw must not be used.
        MainConnection.reset();
        return met ? 0 : 1;
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_counter: %d %s\n", e.Number, qPrintable(e.Description));
        return 1;
    }
}
