#pragma once

// Small rate tables for tests: the shipped database with its postal groups, special services,
// bands, bill services and saved lines removed, and a builder that writes just the rows a test
// names. Service kinds and their groups stay as shipped.

#include "platform/db/Connection.h"

#include <QString>
#include <memory>

class RateFixture {
public:
    // Builds Velmora.mdb in folder and opens it.
    explicit RateFixture(const QString& folder);

    Connection& Db() { return *m_db; }
    // Hands the open connection over (to MainConnection for window tests).
    std::unique_ptr<Connection> Release() { return std::move(m_db); }
    QString Path() const { return m_path; }

    RateFixture& Group(int pk, const QString& name, int serviceFK = 1);
    // A band with FeePost equal to FeeOwn.
    RateFixture& Band(int pk, int group, double numberMax, double feeOwn, double feeCharge,
                      bool weight = true, const QString& name = {});
    struct SpecialRow {
        int pk = 0;
        int group = 0;
        QString name;
        double feeOwn = 0;
        double feeCharge = 0;
        bool postSpecial = false;
        bool registered = false;
        int registerFK = 0;
        bool locked = false;
    };
    RateFixture& Special(const SpecialRow& row);
    RateFixture& Service(int pk, int kind, const QString& name, double rate);
    // A saved bill or bank line naming a service row, under transaction paymentPK; withHeader
    // false leaves the transaction's header out (a line whose transaction is gone).
    RateFixture& PublicLine(int paymentPK, int serviceDetailFK, bool withHeader = true);
    RateFixture& BankLine(int paymentPK, int serviceDetailFK, bool withHeader = true);

private:
    void Header(int paymentPK);
    std::unique_ptr<Connection> m_db;
    QString m_path;
};
