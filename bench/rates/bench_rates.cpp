// bench_rates: how long F5 in the bill-rate list takes to reach its refusal for the most-used bill
// service of a kind that may be deleted and for the most-used bank, on a big database, next to
// SQLite alone running the count of saved lines that decides it.
//
//   bench_rates [--db PATH] [--runs N]
//
// The window step is timed from the delete command to the refusal; its bare time is the count
// statement prepared, bound and stepped through the SQLite API. Times are medians after one
// warm-up. Nothing is written: both deletes are refused.

#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/ui/MessageBox.h"
#include "rates/RateCore.h"
#include "rates/RegisterRatesForms.h"
#include "rates/frmPublicMain.h"
#include "shell/common/frmStatus.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The count of saved bill and bank lines that name one service row, as the delete runs it.
const char* const kLinesNaming =
    "SELECT (SELECT COUNT(*) FROM tbl_SV_PaymentPublic INNER JOIN tbl_SV_Payment "
    "ON tbl_SV_PaymentPublic.PaymentPK = tbl_SV_Payment.PaymentPK WHERE tbl_SV_PaymentPublic.ServiceDetailFK "
    "= ?) + "
    "(SELECT COUNT(*) FROM tbl_SV_PaymentBank INNER JOIN tbl_SV_Payment "
    "ON tbl_SV_PaymentBank.PaymentPK = tbl_SV_Payment.PaymentPK WHERE tbl_SV_PaymentBank.ServiceDetailFK = "
    "?)";

double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

qint64 BareCount(sqlite3* db, int key) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kLinesNaming, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare statement failed: %s\n", sqlite3_errmsg(db));
        return -1;
    }
    sqlite3_bind_int(st, 1, key);
    sqlite3_bind_int(st, 2, key);
    qint64 n = -1;
    if (sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

// Makes the row of key the list's current row, as a clerk's click would.
bool SelectRow(frmPublicMain& list, int key) {
    SGGrid* g = list.Grid();
    g->ExpandAll();
    const int keyCol = g->ColumnIndex(QStringLiteral("ServiceDetailPK"));
    for (int r = 1; r <= g->RowCount(); ++r)
        if (g->CellValue(keyCol, r).toInt() == key) {
            g->SetCurrentCell(g->ColumnIndex(QStringLiteral("ServiceDetailName")), r);
            return list.RowKey() == key;
        }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString dbPath = QStringLiteral("bench/data/Velmora.mdb");
    int runs = 7;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--db"))
            dbPath = args[i + 1];
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else {
            std::fprintf(stderr, "usage: bench_rates [--db PATH] [--runs N]\n");
            return 2;
        }
    }
    if (!QFileInfo::exists(dbPath)) {
        std::fprintf(stderr, "bench_rates: %s does not exist (bench/run.sh makes it)\n", qPrintable(dbPath));
        return 2;
    }
    MessageBox::SetTestMode(true);
    frmStatus::SetDurationMs(0);
    try {
        MainConnection = std::make_unique<Connection>();
        MainConnection->Open(dbPath);
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_rates: %s\n", qPrintable(e.Description));
        return 1;
    }
    Connection& conn = *MainConnection;
    sqlite3* db = conn.Handle();
    // The most-used bill service of a kind that may be deleted, and the most-used bank.
    const int busyBill =
        conn.Scalar(QStringLiteral("SELECT l.ServiceDetailFK FROM tbl_SV_PaymentPublic l "
                                   "JOIN tbl_SV_ServiceDetail d ON d.ServiceDetailPK = l.ServiceDetailFK "
                                   "WHERE d.ServiceFK NOT IN (2, 3) GROUP BY l.ServiceDetailFK "
                                   "ORDER BY COUNT(*) DESC LIMIT 1"))
            .toInt();
    const int busyBank =
        conn.Scalar(QStringLiteral("SELECT ServiceDetailFK FROM tbl_SV_PaymentBank "
                                   "GROUP BY ServiceDetailFK ORDER BY COUNT(*) DESC LIMIT 1"))
            .toInt();
    frmPublicMain list;
    list.show();
    QApplication::processEvents();

    struct Step {
        QString name;
        int key;
    };
    const std::vector<Step> steps = {{QStringLiteral("F5 refused, busiest bill service"), busyBill},
                                     {QStringLiteral("F5 refused, busiest bank"), busyBank}};
    const double targetMs = 200;
    std::printf("database %s: %lld transactions, %lld bill lines, %lld bank lines; %d runs each (median)\n",
                qPrintable(dbPath),
                conn.Scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_Payment")).toLongLong(),
                conn.Scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_PaymentPublic")).toLongLong(),
                conn.Scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_PaymentBank")).toLongLong(), runs);
    bool allMet = true;
    for (const Step& s : steps) {
        if (s.key <= 0 || !SelectRow(list, s.key)) {
            std::printf("problem: no used row for \"%s\"\n", qPrintable(s.name));
            allMet = false;
            continue;
        }
        std::vector<double> window, bare;
        qint64 lines = 0;
        for (int r = 0; r <= runs; ++r) {
            MessageBox::ClearRecords();
            QElapsedTimer t;
            t.start();
            list.Execute(502);
            QApplication::processEvents();
            const double w = double(t.nsecsElapsed()) / 1e6;
            t.restart();
            lines = BareCount(db, s.key);
            const double b = double(t.nsecsElapsed()) / 1e6;
            const bool refused =
                MessageBox::Records().size() == 1 &&
                MessageBox::Records().first().text.startsWith(QStringLiteral("ไม่สามารถทำการลบข้อมูลรายการนี้ได้"));
            if (!refused) {
                std::printf("problem: \"%s\" was not refused\n", qPrintable(s.name));
                allMet = false;
                break;
            }
            if (r > 0) { // the first run warms the caches
                window.push_back(w);
                bare.push_back(b);
            }
        }
        const double w = MedianOf(window), b = MedianOf(bare);
        const bool met = !window.empty() && w <= targetMs;
        allMet = allMet && met;
        std::printf("%s window %8.1f ms   bare %7.1f ms   ratio %6.1f   lines %7lld   target %.0f ms %s\n",
                    qPrintable(s.name.leftJustified(34)), w, b, b > 0 ? w / b : 0, lines, targetMs,
                    met ? "met" : "MISSED");
    }
    std::printf("targets: %s\n", allMet ? "all met" : "NOT all met");
    std::fflush(stdout);
    MainConnection.reset();
    return allMet ? 0 : 1;
}
