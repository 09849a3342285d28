/*
 * Writes rows straight into the customer, payment, postal, bill and bank tables through the
 * Connection passed in, with the caller choosing every primary key. Nothing is kept between calls:
 * a line finds its payment only by the PaymentPK it is given, and no function here checks that the
 * row behind a key exists. That is what lets the standard set include lines whose customer, group
 * or bank is absent. Hand-on state is a separate update, so a line must be inserted before it is
 * stamped. AddStandardSet chains the helpers with fixed keys.
 */
#include "RemittanceFixtures.h"

#include "platform/db/Connection.h"

namespace RemittanceFixture {

// CustomerID is built from the key, so pk 1 gives "C1" and stays unique as long as the keys are.
void AddCustomer(Connection& c, qint64 pk, const QString& name) {
    c.Insert(QStringLiteral("tbl_AR_Customer"),
             {{QStringLiteral("CustomerPK"), pk},
              {QStringLiteral("CustomerID"), QStringLiteral("C%1").arg(pk)},
              {QStringLiteral("CustomerName"), name}});
}

// The date is stored as ISO text, so Day1 becomes "2026-12-24". The payment's own total columns
// are not written here, so a test must not expect them to match the lines added later.
void AddPayment(Connection& c, qint64 pk, const QString& id, qint64 customer, const QDate& day,
                const QString& telephone) {
    c.Insert(QStringLiteral("tbl_SV_Payment"), {{QStringLiteral("PaymentPK"), pk},
                                                {QStringLiteral("PaymentID"), id},
                                                {QStringLiteral("CustomerFK"), customer},
                                                {QStringLiteral("DatePayment"), day.toString(Qt::ISODate)},
                                                {QStringLiteral("Telephone"), telephone}});
}

void AddPostLine(Connection& c, qint64 postPK, qint64 paymentPK, qint64 group, qint64 special,
                 const QString& postID, double totalCome, double feeCome, const QVariant& checkWeight,
                 double feeCharge) {
    c.Insert(QStringLiteral("tbl_SV_PaymentPost"), {{QStringLiteral("PostPK"), postPK},
                                                    {QStringLiteral("PaymentPK"), paymentPK},
                                                    {QStringLiteral("ItemNo"), postPK},
                                                    {QStringLiteral("GroupFK"), group},
                                                    {QStringLiteral("SpecialFK"), special},
                                                    {QStringLiteral("PostID"), postID},
                                                    {QStringLiteral("TotalCome"), totalCome},
                                                    {QStringLiteral("FeeCome"), feeCome},
                                                    {QStringLiteral("FeeCharge"), feeCharge},
                                                    {QStringLiteral("TotalAmount"), feeCome + feeCharge},
                                                    {QStringLiteral("CheckWeight"), checkWeight}});
}

// payPublic is the bill before the charge, and the charge is added for TotalAmount: 500 with the
// default charge of 10 is stored as 510. The reference goes to PublicID and the bill's number to
// PublicNumber, two strings that are easy to swap in a call.
void AddBillLine(Connection& c, qint64 publicPK, qint64 paymentPK, int serviceFK, qint64 detail,
                 const QString& number, double payPublic, const QString& publicID, const QString& owner,
                 double feeCharge) {
    c.Insert(QStringLiteral("tbl_SV_PaymentPublic"), {{QStringLiteral("PublicPK"), publicPK},
                                                      {QStringLiteral("PaymentPK"), paymentPK},
                                                      {QStringLiteral("ItemNo"), publicPK},
                                                      {QStringLiteral("ServiceFK"), serviceFK},
                                                      {QStringLiteral("ServiceDetailFK"), detail},
                                                      {QStringLiteral("PublicNumber"), number},
                                                      {QStringLiteral("PublicOwner"), owner},
                                                      {QStringLiteral("PayPublic"), payPublic},
                                                      {QStringLiteral("FeeCharge"), feeCharge},
                                                      {QStringLiteral("TotalAmount"), payPublic + feeCharge},
                                                      {QStringLiteral("PublicID"), publicID}});
}

// The bank key is stored in ServiceDetailFK, while BankDetailFK is 1 and the branch is the same
// text for every line. TotalAmount adds the charge, so 1500 with the default 25 becomes 1525.
void AddBankLine(Connection& c, qint64 bankPK, qint64 paymentPK, qint64 bank, const QString& number,
                 const QString& owner, double payBank, double feeCharge, int serviceFK) {
    c.Insert(QStringLiteral("tbl_SV_PaymentBank"), {{QStringLiteral("BankPK"), bankPK},
                                                    {QStringLiteral("PaymentPK"), paymentPK},
                                                    {QStringLiteral("ItemNo"), bankPK},
                                                    {QStringLiteral("ServiceFK"), serviceFK},
                                                    {QStringLiteral("ServiceDetailFK"), bank},
                                                    {QStringLiteral("BankDetailFK"), 1},
                                                    {QStringLiteral("BankNumber"), number},
                                                    {QStringLiteral("BankOwner"), owner},
                                                    {QStringLiteral("BankBranch"), QStringLiteral("สีลม")},
                                                    {QStringLiteral("PayBank"), payBank},
                                                    {QStringLiteral("FeeCharge"), feeCharge},
                                                    {QStringLiteral("TotalAmount"), payBank + feeCharge}});
}

// Works for any of the line tables, so table and keyColumn must belong together, such as
// tbl_SV_PaymentPost with PostPK. Date and time are stored as the text given, without parsing or
// checking.
void SetHandOn(Connection& c, const QString& table, const QString& keyColumn, qint64 key, int payReady,
               const QString& payDate, const QString& payTime) {
    c.Update(table, keyColumn, key,
             {{QStringLiteral("PayReady"), payReady},
              {QStringLiteral("PayDate"), payDate},
              {QStringLiteral("PayTime"), payTime}});
}

// The keys are fixed, so call this once on a database that does not hold them yet; a second call
// would insert the same keys again.
void AddStandardSet(Connection& c) {
    AddCustomer(c, 1, QStringLiteral("สมชาย ใจดี"));
    AddCustomer(c, 2, QStringLiteral("มานี มีนา"));
    AddPayment(c, 1, QStringLiteral("RC001"), 1, Day1, QStringLiteral("0811111111"));
    AddPayment(c, 2, QStringLiteral("RC002"), 2, Day2, QStringLiteral("029999999"));
    AddPayment(c, 3, QStringLiteral("RC003"), 1, Day3);
    AddPayment(c, 4, QStringLiteral("RC004"), 99, Day3);

    AddPostLine(c, 1, 1, 1, 2, QStringLiteral("EE001TH"), 250, 32, 1, 5);
    // The stamp's year is in the Buddhist era: 69 stands for 2569, which is 2026, so the line was
    // handed on the day after its payment on Day1.
    SetHandOn(c, QStringLiteral("tbl_SV_PaymentPost"), QStringLiteral("PostPK"), 1, 1,
              QStringLiteral("25/12/69"), QStringLiteral("09:05"));
    AddPostLine(c, 2, 2, 6, 1, QStringLiteral("MO002"), 1000, 25, 0, 10);
    AddPostLine(c, 3, 2, 1, 1, QStringLiteral("RR003"), 100, 3, QVariant());
    AddPostLine(c, 4, 3, 999, 1, QStringLiteral("XX004"), 10, 3, 1);

    AddBillLine(c, 1, 1, 2, 1, QStringLiteral("W-100"), 500);
    AddBillLine(c, 2, 2, 3, 2, QStringLiteral("E-200"), 490, QStringLiteral("REF9"));
    SetHandOn(c, QStringLiteral("tbl_SV_PaymentPublic"), QStringLiteral("PublicPK"), 2, 1,
              QStringLiteral("26/12/69"), QStringLiteral("10:30"));
    AddBillLine(c, 3, 2, 5, 6, QStringLiteral("T-300"), 300);
    AddBillLine(c, 4, 3, 6, 9, QStringLiteral("I-400"), 599);
    AddBillLine(c, 5, 3, 8, 20, QStringLiteral("C-500"), 1200);
    AddBillLine(c, 6, 3, 9, 24, QStringLiteral("H-600"), 3000);
    AddBillLine(c, 7, 3, 10, 0, QStringLiteral("N-700"), 800);
    AddBillLine(c, 8, 3, 11, 0, QStringLiteral("O-800"), 150);
    AddBillLine(c, 9, 4, 3, 2, QStringLiteral("E-900"), 70);

    // Two banks under the same payment let a test tell grouping by bank from grouping by payment.
    AddBankLine(c, 1, 2, 12, QStringLiteral("123-4-56789"), QStringLiteral("บัญชีหนึ่ง"), 1500);
    AddBankLine(c, 2, 2, 13, QStringLiteral("987-6-54321"), QStringLiteral("บัญชีสอง"), 2000);
    AddBankLine(c, 3, 3, 999, QStringLiteral("555-5-55555"), QStringLiteral("ไม่มีธนาคาร"), 100);
}

} // namespace RemittanceFixture
