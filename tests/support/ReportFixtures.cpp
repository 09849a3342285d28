/*
 * Gives each test its own database and fills it with payments. FixtureCopies builds one template
 * when constructed, then copies it and opens the copy as the global MainConnection whenever a test
 * asks. TransactionFixture remembers the current payment's key and a running item number; Payment
 * sets both, and each line method writes to its own table and then adds a matching ledger row.
 * Payment must therefore come before any line, or the lines are stored under payment key 0.
 */
#include "ReportFixtures.h"

#include "FixtureDb.h"
#include "platform/db/Connection.h"
#include "shell/common/modPublicVar.h"

#include <QFile>

// Members are initialised in declaration order, so m_template already has its folder when the
// database is created in it.
FixtureCopies::FixtureCopies() : m_templatePath(CreateFixtureDatabase(m_template.path())) {}

// Any reference returned by an earlier call is dead after this one, because the old Connection is
// destroyed first.
Connection& FixtureCopies::OpenFreshMain() {
    // Closed before the next line deletes the folder its file lies in; a file still open could
    // keep the folder from being removed.
    MainConnection.reset();
    m_copy = std::make_unique<QTemporaryDir>();
    const QString path = m_copy->filePath(QStringLiteral("Velmora.mdb"));
    // On failure MainConnection stays null, so nothing can go on using the previous test's data.
    if (!QFile::copy(m_templatePath, path))
        throw DbError(DbError::GeneralFailure, QStringLiteral("cannot copy %1").arg(m_templatePath));
    MainConnection = std::make_unique<Connection>();
    MainConnection->Open(path);
    return *MainConnection;
}

// Starts a new payment: item numbers begin again at 1 for its lines. total and fee are stored as
// passed and never summed from the lines, so the caller keeps them in step.
qint64 TransactionFixture::Payment(const QString& receiptNo, qint64 customerPK, const QDate& day,
                                   double total, double fee) {
    m_payment = m_conn.NextKey(QStringLiteral("tbl_SV_Payment"), QStringLiteral("PaymentPK"));
    m_itemNo = 0;
    m_conn.Insert(QStringLiteral("tbl_SV_Payment"),
                  {{QStringLiteral("PaymentPK"), m_payment},
                   {QStringLiteral("PaymentID"), receiptNo},
                   {QStringLiteral("CustomerFK"), customerPK},
                   {QStringLiteral("DatePayment"), day.toString(Qt::ISODate)},
                   {QStringLiteral("TotalAmount"), total},
                   {QStringLiteral("TotalFeeCharge"), fee}});
    return m_payment;
}

// Adds one row for each line without merging: two bills of the same kind leave two rows with equal
// PaymentPK and ServiceFK.
void TransactionFixture::Ledger(int kind, double total, double fee) {
    m_conn.Insert(QStringLiteral("tbl_SV_PaymentDetail"), {{QStringLiteral("PaymentPK"), m_payment},
                                                           {QStringLiteral("ServiceFK"), kind},
                                                           {QStringLiteral("TotalAmount"), total},
                                                           {QStringLiteral("FeeCharge"), fee}});
}

// The item number is shared by all line tables, so a Post followed by a Bill in one payment get
// ItemNo 1 and 2.
void TransactionFixture::Post(int groupPK, int specialPK, double total, double fee) {
    m_conn.Insert(QStringLiteral("tbl_SV_PaymentPost"), {{QStringLiteral("PaymentPK"), m_payment},
                                                         {QStringLiteral("ItemNo"), ++m_itemNo},
                                                         {QStringLiteral("GroupFK"), groupPK},
                                                         {QStringLiteral("SpecialFK"), specialPK},
                                                         {QStringLiteral("ServiceFK"), 1},
                                                         {QStringLiteral("TotalAmount"), total},
                                                         {QStringLiteral("FeeCharge"), fee}});
    Ledger(1, total, fee);
}

// Here total already includes the fee, so Bill(3, 510, 10) stores PayPublic 500 and TotalAmount
// 510.
void TransactionFixture::Bill(int kind, double total, double fee) {
    m_conn.Insert(QStringLiteral("tbl_SV_PaymentPublic"), {{QStringLiteral("PaymentPK"), m_payment},
                                                           {QStringLiteral("ItemNo"), ++m_itemNo},
                                                           {QStringLiteral("ServiceFK"), kind},
                                                           {QStringLiteral("PayPublic"), total - fee},
                                                           {QStringLiteral("TotalAmount"), total},
                                                           {QStringLiteral("FeeCharge"), fee}});
    Ledger(kind, total, fee);
}

// Splits total as Bill does, with the service fixed at 7 in both the line and the ledger.
void TransactionFixture::Bank(double total, double fee) {
    m_conn.Insert(QStringLiteral("tbl_SV_PaymentBank"), {{QStringLiteral("PaymentPK"), m_payment},
                                                         {QStringLiteral("ItemNo"), ++m_itemNo},
                                                         {QStringLiteral("ServiceFK"), 7},
                                                         {QStringLiteral("PayBank"), total - fee},
                                                         {QStringLiteral("TotalAmount"), total},
                                                         {QStringLiteral("FeeCharge"), fee}});
    Ledger(7, total, fee);
}

void TransactionFixture::Goods(double price, double cost, int quantity) {
    m_conn.Insert(QStringLiteral("tbl_SV_Product"), {{QStringLiteral("PaymentPK"), m_payment},
                                                     {QStringLiteral("ItemNo"), ++m_itemNo},
                                                     {QStringLiteral("PriceCash"), price},
                                                     {QStringLiteral("PriceUnit"), cost},
                                                     {QStringLiteral("Quantity"), quantity},
                                                     {QStringLiteral("TotalAmount"), price * quantity}});
    // The ledger's fee for goods is the margin, not a charge: Goods(100, 60, 3) gives total 300
    // and fee 120. It turns negative when cost is above price.
    Ledger(4, price * quantity, (price - cost) * quantity);
}

// Independent of the current payment, so it may be called before or after Payment. CustomerID is
// the bare number, "1" for key 1.
void TransactionFixture::Customer(qint64 pk, const QString& name) {
    m_conn.Insert(QStringLiteral("tbl_AR_Customer"), {{QStringLiteral("CustomerPK"), pk},
                                                      {QStringLiteral("CustomerID"), QString::number(pk)},
                                                      {QStringLiteral("CustomerName"), name}});
}
