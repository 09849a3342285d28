// bench_postcodes: the post-code directory window on the shipped directory, next to the time
// SQLite alone needs for the same statements.
//
//   bench_postcodes [--runs N]
//
// Steps: the whole directory as the window opens, then searches by province, district, a
// sub-district fragment and a post-code prefix, each typed and sent with Enter. Window time runs
// from the command to the painted window; bare time is the same statement with its bound values
// through the SQLite API, every row stepped and every column read. Medians after one warm-up.

#include "mkdb/MakeDatabase.h"
#include "platform/db/Connection.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "postcodes/PostCodeDirectory.h"
#include "postcodes/RegisterPostcodesForms.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int Bare(sqlite3* db, const QString& sql, const QVariantList& params) {
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        return -1;
    QList<QByteArray> keep;
    for (int i = 0; i < params.size(); ++i) {
        keep << params[i].toString().toUtf8();
        sqlite3_bind_text(st, i + 1, keep.last().constData(), int(keep.last().size()), SQLITE_STATIC);
    }
    int rows = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c)
            (void)sqlite3_column_text(st, c);
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

void Settle(QWidget* w) {
    QApplication::processEvents();
    w->repaint();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--runs"))
            runs = std::max(1, QString::fromLocal8Bit(argv[i + 1]).toInt());

    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    const QString dataDir = MakeDb::ResolveDataDir(MakeDb::DefaultDataDir());
    MakeDb::BuildMainDatabase(dir.filePath(MakeDb::MainFileName), dataDir, QStringLiteral("admin"));
    MakeDb::BuildPostCodeDatabase(dir.filePath(MakeDb::PostCodeFileName), dataDir, -1);
    MainConnection = std::make_unique<Connection>();
    MainConnection->Open(dir.filePath(MakeDb::MainFileName));
    MessageBox::SetTestMode(true);
    RegisterPostcodesForms();

    // A connection of its own for the bare statements (it carries the THAI collation the
    // directory's order uses); its statements go straight through the SQLite API.
    Connection own;
    own.Open(dir.filePath(MakeDb::PostCodeFileName));
    sqlite3* bare = own.Handle();

    struct Step {
        QString name, search;
    };
    const std::vector<Step> steps{{QStringLiteral("directory, whole"), {}},
                                  {QStringLiteral("search, province"), QStringLiteral("เชียงใหม่")},
                                  {QStringLiteral("search, district"), QStringLiteral("บางรัก")},
                                  {QStringLiteral("search, sub-district part"), QStringLiteral("ทุ่ง")},
                                  {QStringLiteral("search, code prefix"), QStringLiteral("501")}};
    bool allMet = true;
    std::printf("%-30s %10s %10s %7s %7s\n", "step", "window ms", "bare ms", "ratio", "rows");
    for (const Step& s : steps) {
        std::vector<double> window, bareTimes;
        int rows = 0;
        for (int r = 0; r <= runs; ++r) {
            QElapsedTimer t;
            t.start();
            QWidget* w = FormRegistry::ShowChild(QStringLiteral("frmPostCodeMain"));
            if (!w) {
                std::fprintf(stderr, "bench_postcodes: the window did not open\n");
                return 2;
            }
            Settle(w);
            if (!s.search.isEmpty()) {
                t.restart();
                auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
                box->setText(s.search);
                QTest::keyClick(box, Qt::Key_Return);
                Settle(w);
            }
            const double ms = t.nsecsElapsed() / 1e6;
            FormRegistry::Unload(w);

            const SqlCondition where =
                ListWhere(!s.search.isEmpty(), SearchFilter(s.search, PostCodeDirectory::SearchColumns()), {}, {});
            const QString sql = PostCodeDirectory::Select() + where.sql + QLatin1Char(' ') + PostCodeDirectory::OrderBy();
            QElapsedTimer b;
            b.start();
            rows = Bare(bare, sql, where.params);
            const double bms = b.nsecsElapsed() / 1e6;
            if (r > 0) {
                window.push_back(ms);
                bareTimes.push_back(bms);
            }
        }
        const double wm = Median(window), bm = Median(bareTimes);
        const bool met = wm <= 2 * bm || wm <= bm + 10;
        allMet = allMet && met;
        std::printf("%-30s %10.1f %10.1f %7.2f %7d %s\n", qPrintable(s.name), wm, bm, bm > 0 ? wm / bm : 0.0, rows,
                    met ? "target met" : "MISSED");
    }
    return allMet ? 0 : 1;
}
