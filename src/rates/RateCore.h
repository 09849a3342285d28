#pragma once

// The rate core: every read and write of the rate tables (tbl_SV_PostFee, tbl_SV_PostSpecial,
// tbl_SV_ServiceDetail) that the counter, the postal item dialog and the rate windows make. It
// knows no window: no widgets, no message boxes. Link vel_rates_core.
//
// How to use it
// - Every function takes the connection to run on (the program passes *MainConnection) and reads
//   the tables afresh at every call: nothing is cached, so a rate saved a moment ago prices the
//   next item.
// - Failures throw DbError (number and description for the standard "Error : " box). A write
//   that finds no row to change (the row was removed meanwhile) throws DbError with the number
//   RateCore::RowNotFound, so the caller reports it and nothing is taken as saved.
// - Writes of several statements run in one transaction: their own, or the caller's when the
//   caller already opened one (a dialog saving through DetailDialog).
// - Money is Currency (exact); stored money is baht rounded to two decimals. Stamps are today
//   (Clock::Today()) as short-date text; user keys are passed in (CurrentUserPK).
//
// Fixed keys (named here and nowhere else)
//   IsGroupOffered(g)          the postal item dialog never offers groups 2, 3 and 7
//   FollowsWithCompanion(g)    an item of group 6 or 8 is followed by a companion preset
//   CompanionFor(g, s)         after group 6 or 8: special 25 or 28 -> group 1 special 1,
//                              26 -> group 4 special 20; weight CompanionWeight (20)
//   IsServiceEditLocked(pk)    ServiceDetailPK 1 and 2 are not opened by the rate dialog
//   IsKindDeletable(kind)      kinds 2 (water) and 3 (electricity) are never deleted
//   IsKindOffered(kind)        the rate dialog offers no kind 1 to LastKindNotOffered (4)
//   BankKind                   kind 7: a bank; every other kind is a bill service
//
// Postal pricing (the postal item dialog)
//   ServicePairs(db)                 the services the clerk can choose, grouped by postal group
//   FindServicePair(db, g, s)        one pair by its two keys (any group), or nullopt
//   FindBand(db, g, n)               the band: first of group g in PostFeePK order whose
//                                    NumberMax >= n, joined to its group; nullopt = no band
//   SpecialFees(db, s)               the add-on of special s and its registration row
//   PricePostalLine(db, g, s, hasFee, n)
//                                    the whole price of one postal line (see PostalPrice)
//
// Bills and banks (the counter's bill and bank lines)
//   BillServices(db)   rows of every kind but 7, by ServiceFK then name (COLLATE THAI)
//   BankServices(db)   rows of kind 7 by name (COLLATE THAI)
//   FindBillService(db, name)  first row of a kind but 7 with that name (order ServiceFK, name)
//   FindBank(db, name)         first row of kind 7 with that name in key order
//
// Rate windows
//   NextKey(db, table)                   last key plus 1, 1 for an empty table
//   WriteGridMoney(db, table, key, value, user)
//                                        the in-grid edit: FeeCharge (bands, specials) or
//                                        ServiceRate (services), DateModified, LastUserFK
//   GridMoney(db, table, key)            that column's stored value (to show it again)
//   LoadBand, LoadSpecial, LoadServiceDetail       one row for a dialog, or nullopt
//   SaveBand, SaveSpecial, SaveServiceDetail       a dialog's save; returns the key
//   CountBandsNamed, CountSpecialPair, CountServicesNamed   the dialogs' duplicate counts
//   CheckServiceDelete(db, key)          why a service row may not be deleted (before asking)
//   DeleteServiceDetail(db, key)         checks again and deletes in one transaction

#include "platform/ui/Currency.h"

#include <QList>
#include <QString>
#include <optional>

class Connection;

namespace RateCore {

// ------------------------------------------------------------------ fixed keys

inline constexpr int BankKind = 7;
inline constexpr int CompanionWeight = 20;
inline constexpr int LastKindNotOffered = 4;
// The error number of a write whose row is gone.
inline constexpr int RowNotFound = -2147217864;

bool IsGroupOffered(int postGroupPK);
bool FollowsWithCompanion(int postGroupPK);
struct ServiceKeys {
    int postGroupPK = 0;
    int postSpecialPK = 0;
};
// The companion that follows an item of the given group and special service, or nullopt.
std::optional<ServiceKeys> CompanionFor(int postGroupPK, int postSpecialPK);
bool IsServiceEditLocked(int serviceDetailPK);
bool IsKindDeletable(int serviceKind);
bool IsKindOffered(int serviceKind);

enum class RateTable { PostFee, PostSpecial, ServiceDetail };

// ------------------------------------------------------------------ postal pricing

struct ServicePair {
    int postGroupPK = 0;
    int postSpecialPK = 0;
    QString postGroupName;
    QString postSpecialName;
    bool postSpecial = false; // its own fees are added (SpecialHasFee)
    bool registered = false;  // Register: the registration row's fees are added too
};

// Every pair of an offered group and one of its special services, ordered by PostGroupPK,
// PostSpecialPK. A group without special services has no pair.
QList<ServicePair> ServicePairs(Connection& db);
std::optional<ServicePair> FindServicePair(Connection& db, int postGroupPK, int postSpecialPK);

struct Band {
    int postFeePK = 0;
    int postGroupFK = 0;
    QString postFeeName;
    QString postGroupName;
    double numberMax = 0;
    bool checkWeight = true; // weight band (grams); false: amount band (baht)
    Currency feePost;
    Currency feeOwn;
    Currency feeCharge;
};
std::optional<Band> FindBand(Connection& db, int postGroupPK, double number);

struct SpecialAddOn {
    bool found = false; // the special service's row exists
    bool postSpecial = false;
    bool registered = false;
    int registerFK = 0;
    Currency feeOwn;
    Currency feeCharge;
    // Only when registered: whether the row RegisterFK names exists, and its two fees
    // (0.00 when it does not: a missing registration row adds nothing).
    bool registrationFound = false;
    Currency registerOwn;
    Currency registerCharge;
};
SpecialAddOn SpecialFees(Connection& db, int postSpecialPK);

// The price of one postal line. Each of the six amounts is rounded to two decimals first, as the
// dialog's boxes show them; then
//   postalFee   = bandOwn + addOwn + registerOwn
//   extraCharge = bandCharge + addCharge + registerCharge
//   total       = postalFee + extraCharge (+ the typed amount for an amount band).
struct PostalPrice {
    bool priced = false; // false: no band for the number (nothing else is filled)
    Band band;
    bool checkWeight = true;
    Currency bandOwn, bandCharge;
    Currency addOwn, addCharge; // 0.00 unless hasFee
    // Set when hasFee and the special service has Register: ItemRegisterFK.
    bool registered = false;
    int registerFK = 0;
    bool registrationFound = false;
    Currency registerOwn, registerCharge; // 0.00 unless a registration row was found
    Currency postalFee, extraCharge, total;
};
// hasFee is the dialog's SpecialHasFee (a companion preset prices without the add-on).
PostalPrice PricePostalLine(Connection& db, int postGroupPK, int postSpecialPK, bool hasFee, qint64 number);

// ------------------------------------------------------------------ bills and banks

struct ServiceRow {
    int serviceDetailPK = 0;
    int serviceFK = 0;
    QString serviceDetailName;
    Currency serviceRate;
};
QList<ServiceRow> BillServices(Connection& db);
QList<ServiceRow> BankServices(Connection& db);
std::optional<ServiceRow> FindBillService(Connection& db, const QString& name);
std::optional<ServiceRow> FindBank(Connection& db, const QString& name);

// ------------------------------------------------------------------ rate windows

int NextKey(Connection& db, RateTable table);
void WriteGridMoney(Connection& db, RateTable table, int key, Currency value, int userPK);
// The stored value of that money column, or nullopt when the row is gone.
std::optional<Currency> GridMoney(Connection& db, RateTable table, int key);

struct BandRecord {
    int postFeePK = 0;
    int postGroupFK = 0;
    QString postGroupName; // loaded only
    QString postFeeName;
    bool feeDomestic = false;
    bool checkWeight = false;
    double numberMax = 0; // stored rounded to two decimals
    bool checkFee = false;
    Currency feePost, feeOwn, feeCharge;
    bool vatInclude = false;
};
// The band joined to its group; nullopt when either is missing.
std::optional<BandRecord> LoadBand(Connection& db, int postFeePK);
// Inserts under newKey, or the next key when newKey is 0 (DateAdded and DateModified today), or
// updates row postFeePK (DateModified today). The dialog never writes ZoneFK or the user keys.
int SaveBand(Connection& db, const BandRecord& band, bool addNew, int newKey = 0);
// Bands of any group whose PostFeeName equals the trimmed name.
int CountBandsNamed(Connection& db, const QString& name);

struct SpecialRecord {
    int postSpecialPK = 0;
    int postGroupFK = 0;
    QString postGroupName;   // loaded only
    QString postSpecialName; // loaded only: the dialog never renames a row
    int postSpecialFK = 0;   // the service identity
    bool registered = false;
    bool feeDomestic = false;
    bool checkFee = false;
    Currency feePost, feeOwn, feeCharge;
    bool vatInclude = false;
};
std::optional<SpecialRecord> LoadSpecial(Connection& db, int postSpecialPK);
// Updates row postSpecialPK, or (addNew) inserts a copy of it under newKey (0: the next key): the
// copy takes PostSpecialName, PostSpecial, RegisterFK, PostSpecialLocked, CheckWeight and ZoneFK
// from the row copied and the rest from the record.
int SaveSpecial(Connection& db, const SpecialRecord& special, bool addNew, int newKey = 0);
// Rows of the group that carry the service identity.
int CountSpecialPair(Connection& db, int postGroupFK, int postSpecialFK);

struct ServiceDetailRecord {
    int serviceDetailPK = 0;
    int serviceFK = 0;
    QString serviceName; // the kind's name, loaded only
    QString serviceDetailName;
    Currency serviceRate;
};
std::optional<ServiceDetailRecord> LoadServiceDetail(Connection& db, int serviceDetailPK);
// Stores the trimmed name, the rate and the kind key; stamps DateModified and LastUserFK, and on
// insert (under newKey, 0: the next key) DateAdded and AddedByFK.
int SaveServiceDetail(Connection& db, const ServiceDetailRecord& service, bool addNew, int userPK,
                      int newKey = 0);
// Rows of any kind whose ServiceDetailName equals the trimmed name.
int CountServicesNamed(Connection& db, const QString& name);

struct DeleteCheck {
    enum class Refusal { None, Missing, KindLocked, InUse };
    Refusal refusal = Refusal::None;
    int lineCount = 0; // saved bill and bank lines naming the row (InUse)
    QString serviceDetailName;
};
// Kind 2 or 3 is refused; any other row is refused while saved lines of tbl_SV_PaymentPublic or
// tbl_SV_PaymentBank (each joined to its tbl_SV_Payment header) name it, whatever its kind.
DeleteCheck CheckServiceDelete(Connection& db, int serviceDetailPK);
// The same checks and, when they pass, the delete, in one transaction. Returns the checks'
// outcome: Refusal::None means the row was deleted.
DeleteCheck DeleteServiceDetail(Connection& db, int serviceDetailPK);

} // namespace RateCore
