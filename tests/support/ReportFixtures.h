#pragma once

// Saved transactions for the summary and report tests: a payment and its lines written as the
// counter's save leaves them, in as few words as a test needs.

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class Connection;

// The shipped database, built once for a test program, and a fresh copy of it opened as
// MainConnection for each case: as good as a new fixture, without building one every time.
class FixtureCopies {
public:
    FixtureCopies();
    // Opens a new copy as MainConnection and returns it; the copy before is left to be removed.
    Connection& OpenFreshMain();
    QString Folder() const { return m_copy ? m_copy->path() : QString(); }

private:
    QTemporaryDir m_template;
    QString m_templatePath;
    std::unique_ptr<QTemporaryDir> m_copy;
};

class TransactionFixture {
public:
    explicit TransactionFixture(Connection& conn) : m_conn(conn) {}

    // A payment (tbl_SV_Payment); its key is returned and lines added next belong to it.
    qint64 Payment(const QString& receiptNo, qint64 customerPK, const QDate& day, double total = 0,
                   double fee = 0);
    // Lines of the last payment, each with its ledger row in tbl_SV_PaymentDetail.
    void Post(int groupPK, int specialPK, double total = 0, double fee = 0);
    void Bill(int kind, double total, double fee);
    void Bank(double total, double fee);
    void Goods(double price, double cost, int quantity);
    // A customer row (tbl_AR_Customer).
    void Customer(qint64 pk, const QString& name);

private:
    void Ledger(int kind, double total, double fee);
    Connection& m_conn;
    qint64 m_payment = 0;
    int m_itemNo = 0;
};
