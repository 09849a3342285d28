#pragma once

// Saved transactions with postal, bill and bank lines for the remittance and closing tests,
// written as the counter writes them (and the hand-on state as the closing window does).

#include <QDate>
#include <QString>
#include <QVariant>

class Connection;

namespace RemittanceFixture {

// The three days of the fixture; Day3 is the business date the tests log in on.
inline const QDate Day1{2026, 12, 24};
inline const QDate Day2{2026, 12, 25};
inline const QDate Day3{2026, 12, 26};

void AddCustomer(Connection& c, qint64 pk, const QString& name);
void AddPayment(Connection& c, qint64 pk, const QString& id, qint64 customer, const QDate& day,
                const QString& telephone = {});
// A postal line; checkWeight may be a null QVariant (stored NULL).
void AddPostLine(Connection& c, qint64 postPK, qint64 paymentPK, qint64 group, qint64 special,
                 const QString& postID, double totalCome, double feeCome, const QVariant& checkWeight,
                 double feeCharge = 0);
void AddBillLine(Connection& c, qint64 publicPK, qint64 paymentPK, int serviceFK, qint64 detail,
                 const QString& number, double payPublic, const QString& publicID = {},
                 const QString& owner = {}, double feeCharge = 10);
void AddBankLine(Connection& c, qint64 bankPK, qint64 paymentPK, qint64 bank, const QString& number,
                 const QString& owner, double payBank, double feeCharge = 25, int serviceFK = 7);
// Marks a line handed on (or not) with a stored stamp, as the closing window leaves it.
void SetHandOn(Connection& c, const QString& table, const QString& keyColumn, qint64 key, int payReady,
               const QString& payDate, const QString& payTime);

// The standard set (keys in brackets):
//  customers [1] "สมชาย ใจดี", [2] "มานี มีนา"; transactions [1] RC001 Day1 customer 1 telephone
//  0811111111, [2] RC002 Day2 customer 2 telephone 029999999, [3] RC003 Day3 customer 1,
//  [4] RC004 Day3 of a customer row that is missing;
//  postal [1] tx 1 EE001TH group 1/special 2, 250 g, fee 32, handed on 25/12/69 09:05;
//         [2] tx 2 MO002 group 6/special 1, amount 1000, fee 25; [3] tx 2 RR003 group 1/special 1,
//         100 with CheckWeight NULL, fee 3; [4] tx 3 with a group that does not exist;
//  bills  [1] tx 1 water W-100 500; [2] tx 2 electricity E-200 ref REF9 490, handed on 26/12/69
//         10:30; [3] tx 2 telephone T-300 300 provider 6; [4] tx 3 internet I-400 599 provider 9;
//         [5] tx 3 credit card C-500 1200 provider 20; [6] tx 3 hire purchase H-600 3000 provider 24;
//         [7] tx 3 insurance N-700 800; [8] tx 3 other O-800 150; [9] tx 4 electricity (no customer);
//  banks  [1] tx 2 Bangkok Bank 123-4-56789 1500; [2] tx 2 Kasikorn 987-6-54321 2000;
//         [3] tx 3 a bank row that does not exist.
void AddStandardSet(Connection& c);

} // namespace RemittanceFixture
