/*
 * Builds a fresh database, empties its rate and payment tables and inserts the rows that a test
 * asks for. The builder methods write straight to the open connection and return the fixture, so
 * calls can be chained. Release gives that connection away, so add the rows before it; only Path
 * is still usable afterwards.
 */
#include "RateFixtures.h"

#include "FixtureDb.h"

// The database builder throws when the file already exists, so each fixture needs a folder without
// one.
RateFixture::RateFixture(const QString& folder) : m_db(std::make_unique<Connection>()) {
    m_path = CreateFixtureDatabase(folder);
    m_db->Open(m_path);
    // With these tables empty, a test can use small keys such as 1 without meeting a shipped row.
    m_db->Execute(QStringLiteral("DELETE FROM tbl_SV_PostGroup; DELETE FROM tbl_SV_PostFee; "
                                 "DELETE FROM tbl_SV_PostSpecial; DELETE FROM tbl_SV_ServiceDetail; "
                                 "DELETE FROM tbl_SV_Payment; DELETE FROM tbl_SV_PaymentPublic; "
                                 "DELETE FROM tbl_SV_PaymentBank; DELETE FROM tbl_SV_PaymentPost"));
}

RateFixture& RateFixture::Group(int pk, const QString& name, int serviceFK) {
    m_db->Insert(QStringLiteral("tbl_SV_PostGroup"), {{QStringLiteral("PostGroupPK"), pk},
                                                      {QStringLiteral("ServiceFK"), serviceFK},
                                                      {QStringLiteral("PostGroupName"), name}});
    return *this;
}

// numberMax is the band's upper limit, a weight or an amount depending on the weight flag. Without
// a name, the band is called after its key, such as "band 12".
RateFixture& RateFixture::Band(int pk, int group, double numberMax, double feeOwn, double feeCharge,
                               bool weight, const QString& name) {
    m_db->Insert(QStringLiteral("tbl_SV_PostFee"),
                 {{QStringLiteral("PostFeePK"), pk},
                  {QStringLiteral("PostGroupFK"), group},
                  {QStringLiteral("PostFeeName"), name.isEmpty() ? QStringLiteral("band %1").arg(pk) : name},
                  {QStringLiteral("NumberMax"), numberMax},
                  {QStringLiteral("CheckWeight"), weight ? 1 : 0},
                  {QStringLiteral("FeePost"), feeOwn},
                  {QStringLiteral("FeeOwn"), feeOwn},
                  {QStringLiteral("FeeCharge"), feeCharge}});
    return *this;
}

// feeOwn fills both FeePost and FeeOwn, and PostSpecialFK repeats the row's own key. registerFK is
// stored as given, so it may name a row that does not exist.
RateFixture& RateFixture::Special(const SpecialRow& r) {
    m_db->Insert(QStringLiteral("tbl_SV_PostSpecial"),
                 {{QStringLiteral("PostSpecialPK"), r.pk},
                  {QStringLiteral("PostGroupFK"), r.group},
                  {QStringLiteral("PostSpecialName"), r.name},
                  {QStringLiteral("PostSpecialFK"), r.pk},
                  {QStringLiteral("FeePost"), r.feeOwn},
                  {QStringLiteral("FeeOwn"), r.feeOwn},
                  {QStringLiteral("FeeCharge"), r.feeCharge},
                  {QStringLiteral("PostSpecial"), r.postSpecial ? 1 : 0},
                  {QStringLiteral("Register"), r.registered ? 1 : 0},
                  {QStringLiteral("RegisterFK"), r.registerFK},
                  {QStringLiteral("PostSpecialLocked"), r.locked ? 1 : 0}});
    return *this;
}

// kind goes into ServiceFK, which ties the row to one of the service kinds left as shipped.
RateFixture& RateFixture::Service(int pk, int kind, const QString& name, double rate) {
    m_db->Insert(QStringLiteral("tbl_SV_ServiceDetail"), {{QStringLiteral("ServiceDetailPK"), pk},
                                                          {QStringLiteral("ServiceFK"), kind},
                                                          {QStringLiteral("ServiceDetailName"), name},
                                                          {QStringLiteral("ServiceRate"), rate}});
    return *this;
}

// The insert is skipped when the key is already there, so several lines can share one transaction:
// two lines under payment 7 leave a single header "R7". The date is fixed, so results do not
// depend on the day of the run.
void RateFixture::Header(int paymentPK) {
    m_db->Execute(QStringLiteral("INSERT OR IGNORE INTO tbl_SV_Payment (PaymentPK, PaymentID, DatePayment) "
                                 "VALUES (?, ?, '2026-12-25')"),
                  {paymentPK, QStringLiteral("R%1").arg(paymentPK)});
}

// Fills just the two keys; the other columns are left to the table's defaults.
RateFixture& RateFixture::PublicLine(int paymentPK, int serviceDetailFK, bool withHeader) {
    if (withHeader)
        Header(paymentPK);
    m_db->Insert(
        QStringLiteral("tbl_SV_PaymentPublic"),
        {{QStringLiteral("PaymentPK"), paymentPK}, {QStringLiteral("ServiceDetailFK"), serviceDetailFK}});
    return *this;
}

// Shares its headers with PublicLine, so a bill line and a bank line given the same paymentPK
// belong to one transaction.
RateFixture& RateFixture::BankLine(int paymentPK, int serviceDetailFK, bool withHeader) {
    if (withHeader)
        Header(paymentPK);
    m_db->Insert(
        QStringLiteral("tbl_SV_PaymentBank"),
        {{QStringLiteral("PaymentPK"), paymentPK}, {QStringLiteral("ServiceDetailFK"), serviceDetailFK}});
    return *this;
}
