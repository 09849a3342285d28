/*
 * Holds the rules and the database access for postal fees, special services and bill or bank
 * services. Pricing goes from a fee band through the optional special service and its registration
 * to one PostalPrice. The rate windows load a record, save it and get back its key, with the
 * writes of a save kept in one WriteScope. Lookups report an absent row as an empty optional,
 * whereas an update that finds no row throws. Amounts are handled as Currency and turned into
 * rounded doubles when written.
 */
#include "rates/RateCore.h"

#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/ui/ThaiDate.h"

#include <algorithm>
#include <cmath>

namespace RateCore {

namespace {

// ServicePairs binds these keys one by one to three placeholders, so a change in their number must
// be made in that query as well as here.
constexpr int kGroupsNotOffered[] = {2, 3, 7};
constexpr int kKindsNotDeletable[] = {2, 3};
constexpr int kServicesNotOpened[] = {1, 2};

// Taking the array by reference keeps its length, so the lists above can grow without a separate
// count.
template <std::size_t N> bool In(const int (&list)[N], int value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

QString Today() {
    return ThaiDate::ShortDate(Clock::Today());
}

// Stored money: baht rounded to two decimals.
double Stored(Currency c) {
    return c.Rounded().ToDouble();
}

// The column is read as a double and becomes Currency at once, so that later sums are not done in
// floating point.
Currency Money(const Recordset& rs, const QString& field) {
    return Currency::FromDouble(rs.Double(field));
}

// Called when an update changed no row, or when the source of a copy is gone. It does not return,
// so a save that calls it never reaches its Commit.
[[noreturn]] void RowGone(const QString& table, int key) {
    throw DbError(RowNotFound,
                  QStringLiteral("Row cannot be located for updating: %1 %2.").arg(table).arg(key));
}

struct TableNames {
    QString table;
    QString key;
    QString money; // the money column of the in-grid edit
};

// Table and column names cannot be bound as SQL parameters. They come from this fixed set and
// never from user input, which matters because GridMoney puts them straight into its statement.
// ServiceDetail leaves the switch and takes the final return, so every path gives a value.
TableNames Names(RateTable t) {
    switch (t) {
    case RateTable::PostFee:
        return {QStringLiteral("tbl_SV_PostFee"), QStringLiteral("PostFeePK"), QStringLiteral("FeeCharge")};
    case RateTable::PostSpecial:
        return {QStringLiteral("tbl_SV_PostSpecial"), QStringLiteral("PostSpecialPK"),
                QStringLiteral("FeeCharge")};
    case RateTable::ServiceDetail:
        break;
    }
    return {QStringLiteral("tbl_SV_ServiceDetail"), QStringLiteral("ServiceDetailPK"),
            QStringLiteral("ServiceRate")};
}

// The values are listed in the order of ServicePair's members, and the columns read are those
// selected by kPairSelect; the three must be changed together.
ServicePair PairFrom(const Recordset& rs) {
    return {int(rs.Int(QStringLiteral("PostGroupPK"))), int(rs.Int(QStringLiteral("PostSpecialPK"))),
            rs.Text(QStringLiteral("PostGroupName")),   rs.Text(QStringLiteral("PostSpecialName")),
            rs.Bool(QStringLiteral("PostSpecial")),     rs.Bool(QStringLiteral("Register"))};
}

// Ends with a space and has no WHERE, because each caller appends its own condition. The inner
// join drops special services whose group does not exist.
const QString kPairSelect = QStringLiteral(
    "SELECT tbl_SV_PostGroup.PostGroupPK, tbl_SV_PostSpecial.PostSpecialPK, tbl_SV_PostGroup.PostGroupName, "
    "tbl_SV_PostSpecial.PostSpecialName, tbl_SV_PostSpecial.PostSpecial, tbl_SV_PostSpecial.Register "
    "FROM tbl_SV_PostGroup INNER JOIN tbl_SV_PostSpecial "
    "ON tbl_SV_PostGroup.PostGroupPK = tbl_SV_PostSpecial.PostGroupFK ");

const QString kServiceSelect = QStringLiteral(
    "SELECT ServiceDetailPK, ServiceFK, ServiceDetailName, ServiceRate FROM tbl_SV_ServiceDetail ");

ServiceRow ServiceFrom(const Recordset& rs) {
    return {int(rs.Int(QStringLiteral("ServiceDetailPK"))), int(rs.Int(QStringLiteral("ServiceFK"))),
            rs.Text(QStringLiteral("ServiceDetailName")), Money(rs, QStringLiteral("ServiceRate"))};
}

// Runs a statement built on kServiceSelect and keeps the order the database returns, so sorting is
// up to the caller's ORDER BY.
QList<ServiceRow> Services(Connection& db, const QString& sql, const QVariantList& params) {
    QList<ServiceRow> rows;
    for (Recordset rs = db.Query(sql, params); !rs.Eof(); rs.MoveNext())
        rows << ServiceFrom(rs);
    return rows;
}

std::optional<ServiceRow> FirstService(Connection& db, const QString& sql, const QVariantList& params) {
    Recordset rs = db.Query(sql, params);
    if (rs.Eof())
        return std::nullopt;
    return ServiceFrom(rs);
}

// A write's transaction: its own, or the caller's when one is open (a dialog's save).
class WriteScope {
public:
    explicit WriteScope(Connection& db) {
        // A second transaction is not started inside an open one. In that case m_tx stays empty,
        // Commit does nothing, and the caller's own commit decides whether the write is kept.
        // Create the scope before the first write, or that write falls outside it.
        if (!db.InTransaction())
            m_tx.emplace(db);
    }
    void Commit() {
        if (m_tx)
            m_tx->Commit();
    }

private:
    std::optional<Transaction> m_tx;
};

int Count(Connection& db, const QString& sql, const QVariantList& params) {
    return db.Scalar(sql, params).toInt();
}

// The checks of a delete, run inside or outside the delete's transaction.
DeleteCheck CheckDelete(Connection& db, int key) {
    // The tests run in the order missing, kind locked, in use, and the first that applies is
    // reported. The name is filled in before the kind test, so a refusal for either later reason
    // can still name the service. The line count is filled in by the last step alone.
    DeleteCheck check;
    Recordset rs = db.Query(QStringLiteral("SELECT ServiceFK, ServiceDetailName FROM tbl_SV_ServiceDetail "
                                           "WHERE ServiceDetailPK = ?"),
                            {key});
    if (rs.Eof()) {
        check.refusal = DeleteCheck::Refusal::Missing;
        return check;
    }
    check.serviceDetailName = rs.Text(QStringLiteral("ServiceDetailName"));
    if (!IsKindDeletable(int(rs.Int(QStringLiteral("ServiceFK"))))) {
        check.refusal = DeleteCheck::Refusal::KindLocked;
        return check;
    }
    // Both line tables whatever the row's kind: a row whose kind was changed may still be named
    // by lines of the other table, and lines that lost their service drop out of the slips and
    // reports.
    check.lineCount =
        Count(db,
              QStringLiteral("SELECT (SELECT COUNT(*) FROM tbl_SV_PaymentPublic INNER JOIN tbl_SV_Payment "
                             "ON tbl_SV_PaymentPublic.PaymentPK = tbl_SV_Payment.PaymentPK "
                             "WHERE tbl_SV_PaymentPublic.ServiceDetailFK = ?) + "
                             "(SELECT COUNT(*) FROM tbl_SV_PaymentBank INNER JOIN tbl_SV_Payment "
                             "ON tbl_SV_PaymentBank.PaymentPK = tbl_SV_Payment.PaymentPK "
                             "WHERE tbl_SV_PaymentBank.ServiceDetailFK = ?)"),
              {key, key});
    // The two counts are added: 2 public lines and 1 bank line give 3 and refuse the delete. Both
    // joins go through tbl_SV_Payment, so a line without its payment is not counted.
    if (check.lineCount > 0)
        check.refusal = DeleteCheck::Refusal::InUse;
    return check;
}

} // namespace

// ------------------------------------------------------------------ fixed keys

bool IsGroupOffered(int postGroupPK) {
    return !In(kGroupsNotOffered, postGroupPK);
}

bool FollowsWithCompanion(int postGroupPK) {
    return postGroupPK == 6 || postGroupPK == 8;
}

std::optional<ServiceKeys> CompanionFor(int postGroupPK, int postSpecialPK) {
    // The group is tested first, so special service 25 has a companion in group 6 or 8 but none in
    // group 5. Within those groups 25 and 28 lead to the same keys {1, 1}, 26 leads to {4, 20},
    // and other services have none.
    if (!FollowsWithCompanion(postGroupPK))
        return std::nullopt;
    switch (postSpecialPK) {
    case 25:
    case 28:
        return ServiceKeys{1, 1};
    case 26:
        return ServiceKeys{4, 20};
    default:
        return std::nullopt;
    }
}

bool IsServiceEditLocked(int serviceDetailPK) {
    // This concerns editing by the key of a single service; IsKindDeletable and IsKindOffered take
    // the kind instead, and the two numberings must not be mixed.
    return In(kServicesNotOpened, serviceDetailPK);
}

bool IsKindDeletable(int serviceKind) {
    return !In(kKindsNotDeletable, serviceKind);
}

bool IsKindOffered(int serviceKind) {
    // The comparison is strict, so the kind equal to LastKindNotOffered is itself left out.
    return serviceKind > LastKindNotOffered;
}

// ------------------------------------------------------------------ postal pricing

QList<ServicePair> ServicePairs(Connection& db) {
    QList<ServicePair> pairs;
    // The excluded groups are filtered in the database, by the same list that IsGroupOffered uses.
    // Ordering by group and then by service keeps the pairs of a group together.
    Recordset rs =
        db.Query(kPairSelect + QStringLiteral("WHERE tbl_SV_PostGroup.PostGroupPK NOT IN (?, ?, ?) "
                                              "ORDER BY tbl_SV_PostGroup.PostGroupPK, "
                                              "tbl_SV_PostSpecial.PostSpecialPK"),
                 {kGroupsNotOffered[0], kGroupsNotOffered[1], kGroupsNotOffered[2]});
    for (; !rs.Eof(); rs.MoveNext())
        pairs << PairFrom(rs);
    return pairs;
}

std::optional<ServicePair> FindServicePair(Connection& db, int postGroupPK, int postSpecialPK) {
    // The excluded groups are not filtered here, so a pair in group 2, 3 or 7 is still found
    // although ServicePairs does not list it.
    Recordset rs = db.Query(kPairSelect + QStringLiteral("WHERE tbl_SV_PostGroup.PostGroupPK = ? "
                                                         "AND tbl_SV_PostSpecial.PostSpecialPK = ?"),
                            {postGroupPK, postSpecialPK});
    if (rs.Eof())
        return std::nullopt;
    return PairFrom(rs);
}

std::optional<Band> FindBand(Connection& db, int postGroupPK, double number) {
    // Takes the first band by key whose upper limit is not below the number. With limits 100 and
    // 250 in key order, 100 falls in the first band and 180 in the second, while 300 finds none.
    // The order is by PostFeePK and not by NumberMax, so a wide band with a low key would hide a
    // narrower one behind it.
    Recordset rs = db.Query(
        QStringLiteral(
            "SELECT tbl_SV_PostFee.PostFeePK, tbl_SV_PostFee.PostGroupFK, tbl_SV_PostFee.PostFeeName, "
            "tbl_SV_PostGroup.PostGroupName, tbl_SV_PostFee.NumberMax, tbl_SV_PostFee.CheckWeight, "
            "tbl_SV_PostFee.FeePost, tbl_SV_PostFee.FeeOwn, tbl_SV_PostFee.FeeCharge "
            "FROM tbl_SV_PostGroup INNER JOIN tbl_SV_PostFee "
            "ON tbl_SV_PostGroup.PostGroupPK = tbl_SV_PostFee.PostGroupFK "
            "WHERE tbl_SV_PostFee.PostGroupFK = ? AND tbl_SV_PostFee.NumberMax >= ? "
            "ORDER BY tbl_SV_PostFee.PostFeePK LIMIT 1"),
        {postGroupPK, number});
    if (rs.Eof())
        return std::nullopt;
    Band b;
    b.postFeePK = int(rs.Int(QStringLiteral("PostFeePK")));
    b.postGroupFK = int(rs.Int(QStringLiteral("PostGroupFK")));
    b.postFeeName = rs.Text(QStringLiteral("PostFeeName"));
    b.postGroupName = rs.Text(QStringLiteral("PostGroupName"));
    b.numberMax = rs.Double(QStringLiteral("NumberMax"));
    b.checkWeight = rs.Bool(QStringLiteral("CheckWeight"));
    b.feePost = Money(rs, QStringLiteral("FeePost"));
    b.feeOwn = Money(rs, QStringLiteral("FeeOwn"));
    b.feeCharge = Money(rs, QStringLiteral("FeeCharge"));
    return b;
}

SpecialAddOn SpecialFees(Connection& db, int postSpecialPK) {
    // One statement serves both reads: first the special service, then the row its RegisterFK
    // points to.
    const QString sql = QStringLiteral("SELECT FeeOwn, FeeCharge, PostSpecial, Register, RegisterFK "
                                       "FROM tbl_SV_PostSpecial WHERE PostSpecialPK = ?");
    SpecialAddOn a;
    Recordset rs = db.Query(sql, {postSpecialPK});
    // The result keeps its defaults, with found not set, so the caller can tell an unknown service
    // from one that costs nothing.
    if (rs.Eof())
        return a;
    a.found = true;
    a.postSpecial = rs.Bool(QStringLiteral("PostSpecial"));
    a.registered = rs.Bool(QStringLiteral("Register"));
    a.registerFK = int(rs.Int(QStringLiteral("RegisterFK")));
    a.feeOwn = Money(rs, QStringLiteral("FeeOwn"));
    a.feeCharge = Money(rs, QStringLiteral("FeeCharge"));
    if (!a.registered)
        return a;
    // One level only: the registration row's own flags are not followed.
    Recordset reg = db.Query(sql, {a.registerFK});
    // The service stays marked as registered although its registration row does not exist;
    // registrationFound is what tells the two cases apart.
    if (reg.Eof())
        return a;
    a.registrationFound = true;
    a.registerOwn = Money(reg, QStringLiteral("FeeOwn"));
    a.registerCharge = Money(reg, QStringLiteral("FeeCharge"));
    return a;
}

// Without a band the result comes back with priced unset and no amounts worked out, so callers
// must look at priced before using the total. The number has two roles: it selects the band, and
// for a band that does not check weight it is also an amount of money added to the total.
PostalPrice PricePostalLine(Connection& db, int postGroupPK, int postSpecialPK, bool hasFee, qint64 number) {
    PostalPrice p;
    const std::optional<Band> band = FindBand(db, postGroupPK, double(number));
    if (!band)
        return p;
    p.priced = true;
    p.band = *band;
    p.checkWeight = band->checkWeight;
    // Each part is rounded before it is added, so the total agrees with the parts shown beside it.
    // Three parts of 1.004 give 3.00 this way, where rounding their sum of 3.012 would give 3.01.
    p.bandOwn = band->feeOwn.Rounded();
    p.bandCharge = band->feeCharge.Rounded();
    if (hasFee) {
        // The add-on and registration are read when hasFee is set; otherwise the band alone makes
        // the price.
        const SpecialAddOn add = SpecialFees(db, postSpecialPK);
        p.addOwn = add.feeOwn.Rounded();
        p.addCharge = add.feeCharge.Rounded();
        if (add.registered) {
            p.registered = true;
            p.registerFK = add.registerFK;
            p.registrationFound = add.registrationFound;
            p.registerOwn = add.registerOwn.Rounded();
            p.registerCharge = add.registerCharge.Rounded();
        }
    }
    // With own fees of 10, 3 and 13 and charges of 5, 2 and 2 for band, add-on and registration,
    // the postal fee is 26, the extra charge 9 and the total 35.
    p.postalFee = p.bandOwn + p.addOwn + p.registerOwn;
    p.extraCharge = p.bandCharge + p.addCharge + p.registerCharge;
    p.total = p.postalFee + p.extraCharge;
    // If the band in that example does not check weight and the number is 500, the total becomes
    // 535. For a weight band the number must stay out of the sum, since it is not money.
    if (!p.checkWeight)
        p.total += Currency::FromInt(number);
    return p;
}

// ------------------------------------------------------------------ bills and banks

QList<ServiceRow> BillServices(Connection& db) {
    // Takes each kind except BankKind, which BankServices handles, so the two lists share no row.
    // Thai collation sorts the names within a kind.
    return Services(db,
                    kServiceSelect + QStringLiteral("WHERE ServiceFK <> ? "
                                                    "ORDER BY ServiceFK, ServiceDetailName COLLATE THAI"),
                    {BankKind});
}

QList<ServiceRow> BankServices(Connection& db) {
    return Services(
        db,
        kServiceSelect +
            QStringLiteral("WHERE ServiceFK = ? ORDER BY ServiceDetailName COLLATE THAI, ServiceDetailPK"),
        {BankKind});
}

std::optional<ServiceRow> FindBillService(Connection& db, const QString& name) {
    // Names are not assumed to be unique. Among equal names the lowest kind wins and then the
    // lowest key, so repeated lookups give the same row. The name is compared as passed, without
    // trimming.
    return FirstService(db,
                        kServiceSelect + QStringLiteral("WHERE ServiceFK <> ? AND ServiceDetailName = ? "
                                                        "ORDER BY ServiceFK, ServiceDetailName COLLATE THAI, "
                                                        "ServiceDetailPK LIMIT 1"),
                        {BankKind, name});
}

std::optional<ServiceRow> FindBank(Connection& db, const QString& name) {
    // Equal bank names are settled by the lowest key, the one that BankServices also lists first
    // among them.
    return FirstService(db,
                        kServiceSelect + QStringLiteral("WHERE ServiceFK = ? AND ServiceDetailName = ? "
                                                        "ORDER BY ServiceDetailPK LIMIT 1"),
                        {BankKind, name});
}

// ------------------------------------------------------------------ rate windows

int NextKey(Connection& db, RateTable table) {
    // The saves call this themselves when they are given no positive newKey; a caller that needs
    // the key earlier can ask here and pass it on.
    const TableNames n = Names(table);
    return int(db.NextKey(n.table, n.key));
}

void WriteGridMoney(Connection& db, RateTable table, int key, Currency value, int userPK) {
    const TableNames n = Names(table);
    // The amount, the date and the user go into one UPDATE, so no WriteScope is needed to keep
    // them together.
    const int changed = db.Update(n.table, n.key, key,
                                  {{n.money, Stored(value)},
                                   {QStringLiteral("DateModified"), Today()},
                                   {QStringLiteral("LastUserFK"), userPK}});
    if (changed == 0)
        RowGone(n.table, key);
}

std::optional<Currency> GridMoney(Connection& db, RateTable table, int key) {
    const TableNames n = Names(table);
    const QVariant v =
        db.Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(n.money, n.table, n.key), {key});
    // An invalid value becomes an empty optional and not zero, because zero is a possible rate.
    if (!v.isValid())
        return std::nullopt;
    return Currency::FromDouble(v.toDouble());
}

std::optional<BandRecord> LoadBand(Connection& db, int postFeePK) {
    // The inner join supplies the group name, and it also means that a band whose group does not
    // exist is reported as not found.
    Recordset rs = db.Query(
        QStringLiteral("SELECT tbl_SV_PostFee.*, tbl_SV_PostGroup.PostGroupName "
                       "FROM tbl_SV_PostFee INNER JOIN tbl_SV_PostGroup "
                       "ON tbl_SV_PostGroup.PostGroupPK = tbl_SV_PostFee.PostGroupFK WHERE PostFeePK = ?"),
        {postFeePK});
    if (rs.Eof())
        return std::nullopt;
    BandRecord b;
    b.postFeePK = int(rs.Int(QStringLiteral("PostFeePK")));
    b.postGroupFK = int(rs.Int(QStringLiteral("PostGroupFK")));
    b.postGroupName = rs.Text(QStringLiteral("PostGroupName"));
    b.postFeeName = rs.Text(QStringLiteral("PostFeeName"));
    b.feeDomestic = rs.Bool(QStringLiteral("FeeDomestic"));
    b.checkWeight = rs.Bool(QStringLiteral("CheckWeight"));
    b.numberMax = rs.Double(QStringLiteral("NumberMax"));
    b.checkFee = rs.Bool(QStringLiteral("CheckFee"));
    b.feePost = Money(rs, QStringLiteral("FeePost"));
    b.feeOwn = Money(rs, QStringLiteral("FeeOwn"));
    b.feeCharge = Money(rs, QStringLiteral("FeeCharge"));
    b.vatInclude = rs.Bool(QStringLiteral("VatInclude"));
    return b;
}

int SaveBand(Connection& db, const BandRecord& band, bool addNew, int newKey) {
    const QString table = QStringLiteral("tbl_SV_PostFee");
    // Taken once, so that DateAdded and DateModified of a new row cannot differ when a save runs
    // across midnight.
    const QString today = Today();
    // These fields are common to insert and update. The name is trimmed, flags are stored as 1 or
    // 0, and the limit is rounded to two decimals, so 20.456 is stored as 20.46.
    FieldValues fields{{QStringLiteral("PostGroupFK"), band.postGroupFK},
                       {QStringLiteral("PostFeeName"), band.postFeeName.trimmed()},
                       {QStringLiteral("FeeDomestic"), band.feeDomestic ? 1 : 0},
                       {QStringLiteral("CheckWeight"), band.checkWeight ? 1 : 0},
                       {QStringLiteral("NumberMax"), std::round(band.numberMax * 100.0) / 100.0},
                       {QStringLiteral("CheckFee"), band.checkFee ? 1 : 0},
                       {QStringLiteral("FeePost"), Stored(band.feePost)},
                       {QStringLiteral("FeeOwn"), Stored(band.feeOwn)},
                       {QStringLiteral("FeeCharge"), Stored(band.feeCharge)},
                       {QStringLiteral("VatInclude"), band.vatInclude ? 1 : 0},
                       {QStringLiteral("DateModified"), today}};
    WriteScope tx(db);
    int key = band.postFeePK;
    if (addNew) {
        // A positive newKey is used as given; zero or less means that the next key is fetched
        // here, inside the transaction.
        key = newKey > 0 ? newKey : NextKey(db, RateTable::PostFee);
        fields.prepend({QStringLiteral("DateAdded"), today});
        fields.prepend({QStringLiteral("PostFeePK"), key});
        db.Insert(table, fields);
    } else if (db.Update(table, QStringLiteral("PostFeePK"), key, fields) == 0) {
        // No row changed means the band is no longer there. Throwing before Commit lets the caller
        // learn that nothing was saved.
        RowGone(table, key);
    }
    tx.Commit();
    return key;
}

int CountBandsNamed(Connection& db, const QString& name) {
    // Trimmed in the same way as SaveBand stores it, so " A " is counted as "A". The band being
    // edited is not left out: keeping its name unchanged already gives 1.
    return Count(db, QStringLiteral("SELECT COUNT(*) FROM tbl_SV_PostFee WHERE PostFeeName = ?"),
                 {name.trimmed()});
}

std::optional<SpecialRecord> LoadSpecial(Connection& db, int postSpecialPK) {
    // The add-on flag and RegisterFK are not loaded into the record; SaveSpecial deals with them
    // on its own when it makes a copy.
    Recordset rs = db.Query(
        QStringLiteral(
            "SELECT tbl_SV_PostSpecial.*, tbl_SV_PostGroup.PostGroupName "
            "FROM tbl_SV_PostSpecial INNER JOIN tbl_SV_PostGroup "
            "ON tbl_SV_PostSpecial.PostGroupFK = tbl_SV_PostGroup.PostGroupPK WHERE PostSpecialPK = ?"),
        {postSpecialPK});
    if (rs.Eof())
        return std::nullopt;
    SpecialRecord s;
    s.postSpecialPK = int(rs.Int(QStringLiteral("PostSpecialPK")));
    s.postGroupFK = int(rs.Int(QStringLiteral("PostGroupFK")));
    s.postGroupName = rs.Text(QStringLiteral("PostGroupName"));
    s.postSpecialName = rs.Text(QStringLiteral("PostSpecialName"));
    s.postSpecialFK = int(rs.Int(QStringLiteral("PostSpecialFK")));
    s.registered = rs.Bool(QStringLiteral("Register"));
    s.feeDomestic = rs.Bool(QStringLiteral("FeeDomestic"));
    s.checkFee = rs.Bool(QStringLiteral("CheckFee"));
    s.feePost = Money(rs, QStringLiteral("FeePost"));
    s.feeOwn = Money(rs, QStringLiteral("FeeOwn"));
    s.feeCharge = Money(rs, QStringLiteral("FeeCharge"));
    s.vatInclude = rs.Bool(QStringLiteral("VatInclude"));
    return s;
}

int SaveSpecial(Connection& db, const SpecialRecord& special, bool addNew, int newKey) {
    const QString table = QStringLiteral("tbl_SV_PostSpecial");
    const QString today = Today();
    // The service name, the add-on flag and RegisterFK are absent from this list, so an update
    // leaves those columns as they are.
    FieldValues fields{{QStringLiteral("PostGroupFK"), special.postGroupFK},
                       {QStringLiteral("PostSpecialFK"), special.postSpecialFK},
                       {QStringLiteral("Register"), special.registered ? 1 : 0},
                       {QStringLiteral("FeeDomestic"), special.feeDomestic ? 1 : 0},
                       {QStringLiteral("CheckFee"), special.checkFee ? 1 : 0},
                       {QStringLiteral("FeePost"), Stored(special.feePost)},
                       {QStringLiteral("FeeOwn"), Stored(special.feeOwn)},
                       {QStringLiteral("FeeCharge"), Stored(special.feeCharge)},
                       {QStringLiteral("VatInclude"), special.vatInclude ? 1 : 0},
                       {QStringLiteral("DateModified"), today}};
    WriteScope tx(db);
    // For an update this is the row to change. For an addition it is the row to copy from, and it
    // must be read before key is replaced by the new one.
    int key = special.postSpecialPK;
    if (addNew) {
        // The copy is offered at the counter under its source's name with its source's add-on and
        // registration, so it takes the columns the dialog does not show from that row.
        Recordset src =
            db.Query(QStringLiteral("SELECT PostSpecialName, PostSpecial, RegisterFK, PostSpecialLocked, "
                                    "CheckWeight, ZoneFK FROM tbl_SV_PostSpecial WHERE PostSpecialPK = ?"),
                     {special.postSpecialPK});
        if (src.Eof())
            RowGone(table, special.postSpecialPK);
        // The copied columns and those listed above must not overlap, or a column would appear
        // twice in the insert. Keep this in mind when extending either list.
        for (const QString& column : src.FieldNames())
            fields << qMakePair(column, src.Value(column));
        key = newKey > 0 ? newKey : NextKey(db, RateTable::PostSpecial);
        fields.prepend({QStringLiteral("DateAdded"), today});
        fields.prepend({QStringLiteral("PostSpecialPK"), key});
        db.Insert(table, fields);
    } else if (db.Update(table, QStringLiteral("PostSpecialPK"), key, fields) == 0) {
        RowGone(table, key);
    }
    tx.Commit();
    return key;
}

int CountSpecialPair(Connection& db, int postGroupFK, int postSpecialFK) {
    // Counts the rows that already hold this group and service together, whichever row is being
    // edited. A special service in two different groups is not a duplicate.
    return Count(
        db,
        QStringLiteral("SELECT COUNT(*) FROM tbl_SV_PostSpecial WHERE PostGroupFK = ? AND PostSpecialFK = ?"),
        {postGroupFK, postSpecialFK});
}

std::optional<ServiceDetailRecord> LoadServiceDetail(Connection& db, int serviceDetailPK) {
    Recordset rs =
        db.Query(QStringLiteral("SELECT tbl_SV_ServiceDetail.ServiceDetailPK, tbl_SV_ServiceMain.ServicePK, "
                                "tbl_SV_ServiceMain.ServiceName, tbl_SV_ServiceDetail.ServiceDetailName, "
                                "tbl_SV_ServiceDetail.ServiceRate "
                                "FROM tbl_SV_ServiceMain INNER JOIN tbl_SV_ServiceDetail "
                                "ON tbl_SV_ServiceMain.ServicePK = tbl_SV_ServiceDetail.ServiceFK "
                                "WHERE tbl_SV_ServiceDetail.ServiceDetailPK = ?"),
                 {serviceDetailPK});
    if (rs.Eof())
        return std::nullopt;
    ServiceDetailRecord s;
    s.serviceDetailPK = int(rs.Int(QStringLiteral("ServiceDetailPK")));
    // ServicePK equals the row's ServiceFK through the join, so it can be written back as
    // ServiceFK on saving.
    s.serviceFK = int(rs.Int(QStringLiteral("ServicePK")));
    s.serviceName = rs.Text(QStringLiteral("ServiceName"));
    s.serviceDetailName = rs.Text(QStringLiteral("ServiceDetailName"));
    s.serviceRate = Money(rs, QStringLiteral("ServiceRate"));
    return s;
}

int SaveServiceDetail(Connection& db, const ServiceDetailRecord& service, bool addNew, int userPK,
                      int newKey) {
    const QString table = QStringLiteral("tbl_SV_ServiceDetail");
    const QString today = Today();
    // LastUserFK and DateModified are written on both paths; the insert below adds the user and
    // the date of creation, which an update must not overwrite.
    FieldValues fields{{QStringLiteral("ServiceDetailName"), service.serviceDetailName.trimmed()},
                       {QStringLiteral("ServiceRate"), Stored(service.serviceRate)},
                       {QStringLiteral("ServiceFK"), service.serviceFK},
                       {QStringLiteral("DateModified"), today},
                       {QStringLiteral("LastUserFK"), userPK}};
    WriteScope tx(db);
    int key = service.serviceDetailPK;
    if (addNew) {
        // Same rule as for the other two tables: a positive newKey is used, otherwise the next one
        // is fetched.
        key = newKey > 0 ? newKey : NextKey(db, RateTable::ServiceDetail);
        fields.prepend({QStringLiteral("AddedByFK"), userPK});
        fields.prepend({QStringLiteral("DateAdded"), today});
        fields.prepend({QStringLiteral("ServiceDetailPK"), key});
        db.Insert(table, fields);
    } else if (db.Update(table, QStringLiteral("ServiceDetailPK"), key, fields) == 0) {
        RowGone(table, key);
    }
    tx.Commit();
    return key;
}

int CountServicesNamed(Connection& db, const QString& name) {
    // Counts over every kind, so a bank and a bill service with the same name count as two. The
    // service being edited is included.
    return Count(db, QStringLiteral("SELECT COUNT(*) FROM tbl_SV_ServiceDetail WHERE ServiceDetailName = ?"),
                 {name.trimmed()});
}

DeleteCheck CheckServiceDelete(Connection& db, int serviceDetailPK) {
    // Lets a window show the reason for a refusal before it asks for confirmation. The answer can
    // be out of date by the time of the delete, which is why DeleteServiceDetail checks again.
    return CheckDelete(db, serviceDetailPK);
}

DeleteCheck DeleteServiceDetail(Connection& db, int serviceDetailPK) {
    // Opened before the check, so that the check and the delete belong to one transaction.
    WriteScope tx(db);
    const DeleteCheck check = CheckDelete(db, serviceDetailPK);
    // Returns before anything is written, with the reason in the result. Refusal::None in the
    // returned check therefore means that the delete statement was run.
    if (check.refusal != DeleteCheck::Refusal::None)
        return check;
    db.Execute(QStringLiteral("DELETE FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK = ?"),
               {serviceDetailPK});
    tx.Commit();
    return check;
}

} // namespace RateCore
