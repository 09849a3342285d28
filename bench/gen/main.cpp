// velmora_gen: builds a Velmora.mdb filled with years of a busy shop's work, for timing the lists.
//
//   velmora_gen [--out PATH] [--years N] [--per-day N] [--seed S] [--end-date yyyy-MM-dd] [--data DIR]
//               [--customers N] [--goods N]

#include "ShopGenerator.h"

#include "mkdb/MakeDatabase.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// Created on first use and kept until the program exits, when the stream's destructor writes
// whatever is still buffered.
QTextStream& Out() {
    static QTextStream s(stdout);
    return s;
}
QTextStream& Err() {
    static QTextStream s(stderr);
    return s;
}

// Returns the exit status for a command line that was not run, so main can return the call
// directly. An empty problem leaves out the first line and prints the usage text alone.
int Usage(const QString& problem) {
    if (!problem.isEmpty())
        Err() << "velmora_gen: " << problem << '\n';
    Err() << "usage: velmora_gen [--out PATH] [--years N] [--per-day N] [--seed S] [--end-date yyyy-MM-dd] "
             "[--data DIR] [--customers N] [--goods N]\n";
    Err().flush();
    return 2;
}

} // namespace

// Exit status is 0 when the database was built, 1 when building failed and 2 when the usage text
// was shown instead. Options are read and checked before any generating starts.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    GenOptions o;
    o.outPath = QStringLiteral("Velmora.mdb");
    o.endDate = QDate::currentDate();
    QString dataDir;

    const QStringList args = app.arguments();
    // Options come in name and value pairs: the body steps i onto the value and the loop header
    // steps past it. When an option is repeated, the last value wins.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return Usage({});
        if (i + 1 >= args.size())
            return Usage(QStringLiteral("%1 needs a value").arg(a));
        const QString v = args[++i];
        // Stays true for the text options, which have no conversion that could fail.
        bool ok = true;
        if (a == QLatin1String("--out"))
            o.outPath = v;
        else if (a == QLatin1String("--years"))
            o.years = v.toInt(&ok);
        else if (a == QLatin1String("--per-day"))
            o.perDay = v.toInt(&ok);
        else if (a == QLatin1String("--seed"))
            o.seed = v.toULongLong(&ok);
        else if (a == QLatin1String("--end-date")) {
            // Text that is not a real date, such as 2025-02-30, gives an invalid QDate, which the
            // next line turns into a failed option.
            o.endDate = QDate::fromString(v, Qt::ISODate);
            ok = o.endDate.isValid();
        } else if (a == QLatin1String("--data"))
            dataDir = v;
        else if (a == QLatin1String("--customers"))
            o.customers = v.toInt(&ok);
        else if (a == QLatin1String("--goods"))
            o.goods = v.toInt(&ok);
        else
            return Usage(QStringLiteral("unknown option %1").arg(a));
        if (!ok)
            return Usage(QStringLiteral("bad value for %1: %2").arg(a, v));
    }
    // The conversions above accept any integer, so zero, negative and oversized numbers are
    // stopped here. The limits themselves are allowed: 1 and 50 both pass.
    if (o.years < 1 || o.years > 50)
        return Usage(QStringLiteral("--years must be 1 to 50"));
    if (o.perDay < 1 || o.perDay > 5000)
        return Usage(QStringLiteral("--per-day must be 1 to 5000"));
    if (o.customers < 1 || o.customers > 1000000 || o.goods < 1 || o.goods > 100000)
        return Usage(QStringLiteral("--customers must be 1 to 1000000 and --goods 1 to 100000"));

    try {
        // Done inside the try so that a BuildError raised while finding the directory is reported
        // like one from the generating. The timer starts afterwards and leaves this step out.
        o.dataDir = dataDir.isEmpty() ? MakeDb::DefaultDataDir() : MakeDb::ResolveDataDir(dataDir);
        QElapsedTimer timer;
        timer.start();
        const GenStats s = GenerateShop(o, [](const QString& line) {
            Out() << line << '\n';
            // Flushed line by line so progress shows during a long run, even when the output goes
            // to a pipe.
            Out().flush();
        });
        // Elapsed milliseconds are divided by 1000.0 to keep the fraction: 12345 ms prints as 12.3
        // s.
        Out() << QFileInfo(o.outPath).absoluteFilePath() << ": " << s.firstDay.toString(Qt::ISODate) << " to "
              << s.lastDay.toString(Qt::ISODate) << ", " << s.payments << " transactions, " << s.postLines
              << " postal, " << s.billLines << " bill, " << s.bankLines << " bank, " << s.goodsLines
              << " goods lines, " << s.ledgerRows << " ledger rows; " << s.customers << " customers, "
              << s.goods << " goods; " << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s\n";
        return 0;
    } catch (const MakeDb::BuildError& e) {
        Err() << "velmora_gen: " << e.Message << '\n';
    } catch (const DbError& e) {
        Err() << "velmora_gen: database error " << e.Number << ": " << e.Description << '\n';
    }
    // Reached only from the two handlers above; other exception types are not caught here.
    return 1;
}
