/*
 * Turns a slip request into a finished report: it picks a query by kind, runs it on the main
 * connection, binds the rows to the matching layout and runs that layout. The three query builders
 * share Compose, which joins the optional conditions and keeps their bound values in step with the
 * placeholders. The layouts read columns by their bare names and may group by a name column, so
 * select lists and sort orders here have to change together with them. A run also writes shared
 * report globals, so two runs must not overlap.
 */
#include "remittance/SlipRuns.h"

#include "remittance/arJobDaily.h"
#include "shell/common/modPublicVar.h"
#include "shell/lists/ListFilter.h"

#include <QScopeGuard>

namespace {

// Conditions joined by AND in the order given, each only when present.
SlipQuery Compose(const QString& select, const QList<SqlCondition>& conditions, const QString& orderBy) {
    // Values are appended in the same loop as the text, so each one meets its own question mark.
    // The pieces are joined as they are, so a condition with an OR needs its own brackets. With no
    // search and group 4, the WHERE starts with +tbl_SV_PostGroup.PostGroupPK = ? and 4 is the
    // first value.
    SlipQuery q{select, {}};
    QStringList parts;
    for (const SqlCondition& c : conditions) {
        // An absent search or group arrives as an empty condition; adding it would leave a bare
        // AND in the statement.
        if (c.IsEmpty())
            continue;
        parts << c.sql;
        q.params << c.params;
    }
    if (!parts.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    q.sql += QLatin1Char(' ') + orderBy;
    return q;
}

// The days between the two pickers, whichever way round they stand, so the slip lists the days
// its date sentence names.
SqlCondition Days(const SlipRequest& r) {
    // A begin on the 10th and an end on the 3rd give a = the 3rd and b = the 10th; equal days stay
    // as they are.
    const QDate a = r.begin <= r.end ? r.begin : r.end;
    const QDate b = r.begin <= r.end ? r.end : r.begin;
    return DateRangeFilter(a, b);
}

SqlCondition Search(const SlipRequest& r, const QStringList& columns) {
    if (!r.search)
        return {};
    return SearchFilter(r.searchText, columns);
}

// The "+" keeps SQLite from walking a kind's lines over every year: the day index narrows first.
SqlCondition Equals(const QString& column, const QVariant& value) {
    // The plus also strips the column's type affinity in SQLite, so the value must be bound in the
    // type that is stored: a key bound as text would match no integer.
    return {QStringLiteral("+%1 = ?").arg(column), {value}};
}

} // namespace

SlipQuery PostSlipQuery(const SlipRequest& r) {
    // The inner joins drop a postal line whose payment, group or special service has no matching
    // row, so such a line neither prints nor counts.
    const QString select = QStringLiteral(
        "SELECT tbl_SV_Payment.PaymentPK, tbl_SV_Payment.DatePayment, tbl_SV_Payment.PaymentID, "
        "tbl_SV_PaymentPost.PayDate, tbl_SV_PaymentPost.PayTime, tbl_SV_PostGroup.PostGroupPK, "
        "tbl_SV_PostGroup.PostGroupName, tbl_SV_PaymentPost.ItemNo, tbl_SV_PaymentPost.TotalCome, "
        "tbl_SV_PaymentPost.FeeCome, tbl_SV_PaymentPost.FeeCharge, tbl_SV_PaymentPost.TotalAmount, "
        "tbl_SV_PaymentPost.AddressTo, tbl_SV_PaymentPost.AddressFrom, tbl_SV_PaymentPost.SpecialFK, "
        "tbl_SV_PaymentPost.CheckWeight, tbl_SV_PaymentPost.PostPK, tbl_SV_PaymentPost.PostID, "
        "tbl_SV_PostSpecial.PostSpecialName, tbl_SV_PaymentPost.PayReady "
        "FROM ((tbl_SV_PaymentPost INNER JOIN tbl_SV_Payment ON tbl_SV_PaymentPost.PaymentPK = tbl_SV_Payment.PaymentPK) "
        "INNER JOIN tbl_SV_PostGroup ON tbl_SV_PostGroup.PostGroupPK = tbl_SV_PaymentPost.GroupFK) "
        "INNER JOIN tbl_SV_PostSpecial ON tbl_SV_PostSpecial.PostSpecialPK = tbl_SV_PaymentPost.SpecialFK");
    // A slip titled for one postal group lists that group alone, a search included.
    const bool oneGroup = r.printGroupPK != 0;
    // One group without a search sorts by group name and then newest day first; other runs sort by
    // day at once. The payment key settles payments of the same day, and ItemNo orders the lines
    // within one payment.
    return Compose(select,
                   {Search(r, {QStringLiteral("tbl_SV_Payment.PaymentID"), QStringLiteral("tbl_SV_PaymentPost.PostID"),
                               QStringLiteral("tbl_SV_PostGroup.PostGroupName"),
                               QStringLiteral("tbl_SV_PostSpecial.PostSpecialName")}),
                    oneGroup ? Equals(QStringLiteral("tbl_SV_PostGroup.PostGroupPK"), r.printGroupPK) : SqlCondition{},
                    Days(r)},
                   oneGroup && !r.search
                       ? QStringLiteral("ORDER BY tbl_SV_PostGroup.PostGroupName COLLATE THAI, "
                                        "tbl_SV_Payment.DatePayment DESC, tbl_SV_Payment.PaymentPK DESC, tbl_SV_PaymentPost.ItemNo")
                       : QStringLiteral("ORDER BY tbl_SV_Payment.DatePayment DESC, tbl_SV_Payment.PaymentPK DESC, "
                                        "tbl_SV_PaymentPost.ItemNo"));
}

SlipQuery BankSlipQuery(const SlipRequest& r) {
    const QString select = QStringLiteral(
        "SELECT tbl_SV_Payment.PaymentPK, tbl_SV_Payment.PaymentID, tbl_AR_Customer.CustomerName, "
        "tbl_SV_Payment.Telephone, tbl_SV_PaymentBank.ServiceFK, tbl_SV_Payment.DatePayment, "
        "tbl_SV_PaymentBank.BankPK, tbl_SV_PaymentBank.PayBank, tbl_SV_PaymentBank.BankNumber, "
        "tbl_SV_PaymentBank.FeeCharge, tbl_SV_PaymentBank.TotalAmount, tbl_SV_PaymentBank.PayReady, "
        "tbl_SV_PaymentBank.BankOwner, tbl_SV_PaymentBank.BankID, tbl_SV_PaymentBank.PayDate, "
        "tbl_SV_PaymentBank.PayTime, tbl_SV_PaymentBank.BankBranch, tbl_SV_ServiceDetail.ServiceDetailName, "
        "tbl_SV_ServiceDetail.ServiceDetailPK, tbl_SV_BankDetail.BankDetailName "
        "FROM (((tbl_SV_PaymentBank INNER JOIN tbl_SV_Payment ON tbl_SV_PaymentBank.PaymentPK = tbl_SV_Payment.PaymentPK) "
        "INNER JOIN tbl_AR_Customer ON tbl_AR_Customer.CustomerPK = tbl_SV_Payment.CustomerFK) "
        "INNER JOIN tbl_SV_ServiceDetail ON tbl_SV_ServiceDetail.ServiceDetailPK = tbl_SV_PaymentBank.ServiceDetailFK) "
        "INNER JOIN tbl_SV_BankDetail ON tbl_SV_BankDetail.BankDetailPK = tbl_SV_PaymentBank.BankDetailFK");
    // A service group of 0 falls back to 7, the code of the bank-transfer title; other values are
    // used as they stand. The service name leads the sort because the layout groups by it: lines
    // of one name must come together to share one heading and one total.
    return Compose(select,
                   {Search(r, {QStringLiteral("tbl_SV_Payment.PaymentID"), QStringLiteral("tbl_SV_PaymentBank.BankNumber"),
                               QStringLiteral("tbl_SV_PaymentBank.BankID"), QStringLiteral("tbl_SV_PaymentBank.BankOwner"),
                               QStringLiteral("tbl_SV_Payment.Telephone"), QStringLiteral("tbl_AR_Customer.CustomerName")}),
                    Equals(QStringLiteral("tbl_SV_PaymentBank.ServiceFK"), int(r.serviceGroup ? r.serviceGroup : 7)),
                    r.printGroupPK != 0 ? Equals(QStringLiteral("tbl_SV_PaymentBank.ServiceDetailFK"), r.printGroupPK)
                                        : SqlCondition{},
                    Days(r)},
                   QStringLiteral("ORDER BY tbl_SV_ServiceDetail.ServiceDetailName COLLATE THAI, "
                                  "tbl_SV_Payment.DatePayment DESC, tbl_SV_Payment.PaymentPK DESC, tbl_SV_PaymentBank.ItemNo"));
}

SlipQuery PublicSlipQuery(const SlipRequest& r, short serviceKind, bool byProvider) {
    const QString select = QStringLiteral(
        "SELECT tbl_SV_Payment.PaymentPK, tbl_SV_Payment.PaymentID, tbl_AR_Customer.CustomerName, "
        "tbl_SV_Payment.Telephone, tbl_SV_PaymentPublic.ServiceFK, tbl_SV_Payment.DatePayment, "
        "tbl_SV_PaymentPublic.PublicPK, tbl_SV_PaymentPublic.PayPublic, tbl_SV_PaymentPublic.PublicNumber, "
        "tbl_SV_PaymentPublic.FeeCharge, tbl_SV_PaymentPublic.TotalAmount, tbl_SV_PaymentPublic.PayReady, "
        "tbl_SV_PaymentPublic.PublicOwner, tbl_SV_PaymentPublic.PublicID, tbl_SV_PaymentPublic.PayDate, "
        "tbl_SV_PaymentPublic.PayTime, tbl_SV_ServiceDetail.ServiceDetailPK, tbl_SV_ServiceDetail.ServiceDetailName "
        "FROM ((tbl_AR_Customer INNER JOIN tbl_SV_Payment ON tbl_AR_Customer.CustomerPK = tbl_SV_Payment.CustomerFK) "
        "INNER JOIN tbl_SV_PaymentPublic ON tbl_SV_Payment.PaymentPK = tbl_SV_PaymentPublic.PaymentPK) "
        "INNER JOIN tbl_SV_ServiceDetail ON tbl_SV_PaymentPublic.ServiceDetailFK = tbl_SV_ServiceDetail.ServiceDetailPK");
    // Without byProvider a chosen print group is ignored: key 12 on the water run still lists
    // every provider. With it, key 12 narrows the lines to that provider and key 0 leaves all of
    // them, sorted by name to keep each provider's lines together.
    return Compose(select,
                   {Search(r, {QStringLiteral("tbl_SV_Payment.PaymentID"), QStringLiteral("tbl_SV_PaymentPublic.PublicNumber"),
                               QStringLiteral("tbl_SV_PaymentPublic.PublicID"),
                               QStringLiteral("tbl_SV_PaymentPublic.PublicOwner"), QStringLiteral("tbl_SV_Payment.Telephone"),
                               QStringLiteral("tbl_AR_Customer.CustomerName")}),
                    Equals(QStringLiteral("tbl_SV_PaymentPublic.ServiceFK"), int(serviceKind)),
                    byProvider && r.printGroupPK != 0
                        ? Equals(QStringLiteral("tbl_SV_PaymentPublic.ServiceDetailFK"), r.printGroupPK)
                        : SqlCondition{},
                    Days(r)},
                   byProvider ? QStringLiteral("ORDER BY tbl_SV_ServiceDetail.ServiceDetailName COLLATE THAI, "
                                               "tbl_SV_Payment.DatePayment DESC, tbl_SV_Payment.PaymentPK DESC, "
                                               "tbl_SV_PaymentPublic.ItemNo")
                              : QStringLiteral("ORDER BY tbl_SV_Payment.DatePayment DESC, tbl_SV_Payment.PaymentPK DESC, "
                                               "tbl_SV_PaymentPublic.ItemNo"));
}

SlipResult RunSlip(const SlipRequest& r) {
    // The target belongs to this run alone, whatever becomes of it.
    auto clearTarget = qScopeGuard([] { PdfExportFileName.clear(); });
    // Set before the connection check and the query, so a run that fails at either leaves 0 and
    // not the count of the run before.
    ReportRecordCount = 0;
    if (!MainConnection || !MainConnection->IsOpen())
        throw DbError(DbError::GeneralFailure, QStringLiteral("Operation is not allowed when the object is closed."));

    // Kinds: 1 postal, 2 water, 3 electricity, 4 telephone, 6 bank transfers; the others are the
    // generic bill run of their service kind.
    SlipQuery q;
    short code = 0;
    std::unique_ptr<arJobDaily> layout;
    // Kinds 2 and 3 use their own number as the service code and ignore serviceGroup. The default
    // branch takes the code from serviceGroup, since kind and code differ there: telephone is kind
    // 4, but its title stands under code 5.
    switch (r.kind) {
    case 1:
        q = PostSlipQuery(r);
        break;
    case 6:
        q = BankSlipQuery(r);
        break;
    case 2:
    case 3:
        code = r.kind == 2 ? 2 : 3;
        q = PublicSlipQuery(r, code, false);
        break;
    default:
        code = r.serviceGroup;
        q = PublicSlipQuery(r, code, true);
        break;
    }
    SharedSQL = q.sql;
    Recordset rows = MainConnection->Query(q.sql, q.params);
    // The layout has to match the query chosen above for the same kind, since each layout reads
    // its own columns. It is built only after the query has succeeded.
    if (r.kind == 1)
        layout = std::make_unique<arJobDailyPost>(r);
    else if (r.kind == 6)
        layout = std::make_unique<arJobDailyBank>(r);
    else
        layout = std::make_unique<arJobDailyPublic>(r, code);
    if (r.kind != 1 && r.kind != 6)
        ReportServiceCode = code;
    ReportRecordCount = rows.RecordCount();
    // Without rows the layout stays unbound, which is how it knows to print its headings and a
    // footer of 0.
    if (rows.RecordCount() > 0)
        layout->SetRecordset(rows);
    SlipResult result;
    result.rowCount = rows.RecordCount();
    result.report = std::make_shared<ReportDocument>(layout->Run());
    return result;
}

void RegisterSlipRuns() {
    SetSlipRunner(&RunSlip);
}
