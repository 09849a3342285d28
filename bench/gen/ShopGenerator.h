#pragma once

// Fills a fresh Velmora.mdb with the work of a busy postal-agency and bill-payment shop: customers,
// goods, then every day's transactions with their postal, bill, bank and goods lines and one ledger
// row per line, written column for column as the counter's save writes them. The same options and
// seed always give the same file.

#include <QDate>
#include <QString>

#include <functional>

struct GenOptions {
    QString outPath;  // the new database; must not exist yet
    QString dataDir;  // schema.sql, seed.sql, provinces.tsv
    int years = 5;    // days from end - years + 1 day through end
    int perDay = 300; // transactions on an average day
    quint64 seed = 20261226;
    QDate endDate; // last day with transactions (today by default)
    int customers = 400;
    int goods = 300;
    int openDays = 2; // lines of the last days not yet handed on
};

struct GenStats {
    qint64 payments = 0;
    qint64 postLines = 0;
    qint64 billLines = 0;
    qint64 bankLines = 0;
    qint64 goodsLines = 0;
    qint64 ledgerRows = 0;
    qint64 customers = 0;
    qint64 goods = 0;
    QDate firstDay;
    QDate lastDay;
};

// Throws MakeDb::BuildError or DbError on failure; the half-made file is removed then.
GenStats GenerateShop(const GenOptions& options, const std::function<void(const QString&)>& progress);

