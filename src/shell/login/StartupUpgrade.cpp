/*
 * Brings an opened database up to date in four steps: missing settings columns, one service kind,
 * and two postal groups with their weight bands. Each step looks for its own change first and
 * returns false without writing when it is there; otherwise it writes inside one transaction and
 * returns true. Queries go through Db(), which throws when the main connection is closed, and new
 * keys come from SetupNewPK or PreferredOrNextKey, both held to 16 bits by CheckedKey.
 * CheckDatabaseSchema has to pass before the log-in, and RunStartupUpgrade follows it; both close
 * the database and end the program on failure.
 */
#include "shell/login/StartupUpgrade.h"

#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ThaiDate.h"
#include "shell/common/DatabaseSchema.h"
#include "shell/login/frmStatusUpdate.h"
#include "shell/common/Guarded.h"
#include "shell/common/gOpenDB.h"
#include "shell/common/modPublicVar.h"

#include <QCoreApplication>
#include <QStringList>
#include <exception>
#include <limits>

namespace {

// The settings columns an older database may lack, in the order they are added; each is a small
// whole number (a Yes/No among them) whose default is 0. The schema check leaves them to this.
const QString SettingsTable = DatabaseSchema::UpgradeTable();
// UpdateField and UpdateData paste a column name into SQL text, because an identifier cannot be
// bound as a parameter. This list is therefore also the limit on what may be pasted.
const QStringList SettingsColumns = DatabaseSchema::UpgradeColumns();

// EnsureOtherServiceKind recognises the row by this exact text, so a changed spelling would add a
// second row to a database that already holds the old one.
const QString OtherServiceName = QStringLiteral("ค่าสินค้า/บริการอื่นๆ");
// A wish rather than a fixed key: when another service already holds 11, the row gets the next key
// after the largest.
constexpr int OtherServiceKey = 11; // ServiceKind OtherService

// One weight band of a postal group. The limit in numberMax has to agree with the upper weight
// written in text, since the two are stored side by side and nothing compares them.
struct Band {
    // Points to a string literal, so nothing is owned or freed; the text must end in a null
    // because QString::fromUtf16 is called without a length.
    const char16_t* text;
    int numberMax;
    int feePost;
    int feeOwn;
    int feeCharge;
};

// A postal group with what SeedPostGroup needs to write it.
struct SeedGroup {
    // Serves twice: a row with this key means the group is already seeded, and it is the key
    // wanted for the new row.
    int testedKey;
    QString name;
    // Ends in a blank because the band text is appended directly: "ECO-POST " and "21 - 100 กรัม"
    // give "ECO-POST 21 - 100 กรัม".
    QString bandPrefix;
    QList<Band> bands;
};

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const SeedGroup& EmsGroup() {
    static const SeedGroup g{11,
                             QStringLiteral("ไปรษณีย์ลงทะเบียนในประเทศ (ประเภทกล่อง)"),
                             QStringLiteral("ไปรษณีย์ลงทะเบียนในประเทศ "),
                             {
                                 {u"น้ำหนักไม่เกิน 250 กรัม", 250, 25, 25, 10},
                                 {u"251 - 500 กรัม", 500, 30, 30, 10},
                                 {u"501 - 1,000 กรัม", 1000, 50, 50, 10},
                                 {u"1,001 - 2,000 กรัม", 2000, 65, 65, 10},
                                 {u"2,001 - 5,000 กรัม", 5000, 100, 100, 10},
                                 {u"5,001 - 10,000 กรัม", 10000, 160, 160, 10},
                             }};
    return g;
}

const SeedGroup& EcoGroup() {
    // Bands 6 to 8 carry two blanks after the dash, as the counter has always shown them.
    static const SeedGroup g{12,
                             QStringLiteral("ECO-POST"),
                             QStringLiteral("ECO-POST "),
                             {
                                 {u"น้ำหนักไม่เกิน 20 กรัม", 20, 16, 16, 10},
                                 {u"21 - 100 กรัม", 100, 18, 18, 10},
                                 {u"101 - 250 กรัม", 250, 22, 22, 10},
                                 {u"251 - 500 กรัม", 500, 28, 28, 10},
                                 {u"501 - 1,000 กรัม", 1000, 38, 38, 10},
                                 {u"1,001 -  2,000 กรัม", 2000, 58, 58, 10},
                                 {u"2,001 -  5,000 กรัม", 5000, 100, 100, 10},
                                 {u"5,001 -  10,000 กรัม", 10000, 160, 160, 10},
                             }};
    return g;
}

Connection& Db() {
    // Checked on each call, so a missing or closed connection becomes a DbError that the callers'
    // error handling can catch, instead of a null pointer access.
    if (!MainConnection || !MainConnection->IsOpen())
        throw DbError(DbError::GeneralFailure, QStringLiteral("The database is not open."));
    return *MainConnection;
}

// Keys of the seeded tables are 16-bit.
short CheckedKey(qint64 key) {
    // Tested while the value is still 64 bits wide: 32767 passes and 32768 throws, where a plain
    // conversion to short would give -32768.
    if (key > std::numeric_limits<short>::max() || key < std::numeric_limits<short>::min())
        throw DbError(6, QStringLiteral("Overflow"));
    return short(key);
}

// Selecting the constant 1 makes a found row give a valid value, whatever its columns hold. The
// table and column names are pasted in and must come from this code; the key itself is bound.
bool KeyTaken(const QString& table, const QString& keyColumn, qint64 key) {
    return Db()
        .Scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, keyColumn), {key})
        .isValid();
}

// The wanted key when it is free, else the next key after the largest one: a table whose keys
// do not run from 1 without gaps must not make the new row collide with an existing one.
short PreferredOrNextKey(const QString& table, const QString& keyColumn, int wanted) {
    // With 11 wanted and keys 1 to 10 in use the result is 11; with 11 taken and 14 the largest
    // key it is 15.
    if (!KeyTaken(table, keyColumn, wanted))
        return CheckedKey(wanted);
    return SetupNewPK(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(keyColumn, table), keyColumn);
}

// Tests for the group by key, then writes the group row, one fee row per band and one special row,
// all tied together by groupKey. Returns true when it wrote them.
bool SeedPostGroup(const SeedGroup& group) {
    Connection& db = Db();
    SharedSQL = QStringLiteral("SELECT * FROM tbl_SV_PostGroup WHERE PostGroupPK = ? ORDER BY PostGroupPK");
    SharedRecordset = db.Query(SharedSQL, {group.testedKey});
    // The count is taken before the shared recordset is emptied on the next line, so no rows stay
    // held while the inserts run.
    const bool present = SharedRecordset.RecordCount() > 0;
    SharedRecordset = Recordset();
    if (present)
        return false;

    // The group, its bands and its special row go in together or not at all, so a failure
    // cannot leave a group that a later start would take as complete.
    Transaction tx(db);
    // The key was found absent just above, so this normally gives testedKey itself, which is what
    // the next start looks for.
    const short groupKey = PreferredOrNextKey(QStringLiteral("tbl_SV_PostGroup"),
                                              QStringLiteral("PostGroupPK"), group.testedKey);
    db.Insert(QStringLiteral("tbl_SV_PostGroup"), {{QStringLiteral("PostGroupPK"), int(groupKey)},
                                                   {QStringLiteral("ServiceFK"), 1},
                                                   {QStringLiteral("PostGroupName"), group.name}});

    // Date and user are read once, so the band rows and the special row carry the same stamp.
    const QString today = ThaiDate::FullShortDate(Clock::Today());
    const int user = CurrentUserPK;
    // Read once and then counted up in the loop: with 40 as the last key, the six bands of group
    // 11 get 41 to 46. The 64-bit counter can step past 32767, and CheckedKey then throws at the
    // next band before a wrong key is stored.
    qint64 bandKey = SetupNewPK(QStringLiteral("SELECT PostFeePK FROM tbl_SV_PostFee ORDER BY PostFeePK"),
                                QStringLiteral("PostFeePK"));
    for (const Band& band : group.bands) {
        db.Insert(QStringLiteral("tbl_SV_PostFee"),
                  {{QStringLiteral("PostFeePK"), int(CheckedKey(bandKey))},
                   {QStringLiteral("PostGroupFK"), int(groupKey)},
                   {QStringLiteral("PostFeeName"), group.bandPrefix + QString::fromUtf16(band.text)},
                   {QStringLiteral("NumberMax"), double(band.numberMax)},
                   {QStringLiteral("CheckWeight"), 1},
                   {QStringLiteral("FeePost"), double(band.feePost)},
                   {QStringLiteral("FeeOwn"), double(band.feeOwn)},
                   {QStringLiteral("FeeCharge"), double(band.feeCharge)},
                   {QStringLiteral("CheckFee"), 1},
                   {QStringLiteral("FeeDomestic"), 1},
                   {QStringLiteral("ZoneFK"), 0},
                   {QStringLiteral("VatInclude"), 1},
                   {QStringLiteral("DateAdded"), today},
                   {QStringLiteral("DateModified"), today},
                   {QStringLiteral("AddedByFK"), user},
                   {QStringLiteral("LastUserFK"), user}});
        ++bandKey;
    }

    // The special row repeats the group's name with all three fees at zero; its key comes from its
    // own table's sequence.
    const short specialKey =
        SetupNewPK(QStringLiteral("SELECT PostSpecialPK FROM tbl_SV_PostSpecial ORDER BY PostSpecialPK"),
                   QStringLiteral("PostSpecialPK"));
    db.Insert(QStringLiteral("tbl_SV_PostSpecial"), {{QStringLiteral("PostSpecialPK"), int(specialKey)},
                                                     {QStringLiteral("PostGroupFK"), int(groupKey)},
                                                     {QStringLiteral("PostSpecialName"), group.name},
                                                     {QStringLiteral("FeePost"), 0.0},
                                                     {QStringLiteral("FeeOwn"), 0.0},
                                                     {QStringLiteral("FeeCharge"), 0.0},
                                                     {QStringLiteral("CheckFee"), 1},
                                                     {QStringLiteral("FeeDomestic"), 1},
                                                     {QStringLiteral("Register"), 0},
                                                     {QStringLiteral("RegisterFK"), 0},
                                                     {QStringLiteral("PostSpecial"), 0},
                                                     {QStringLiteral("PostSpecialLocked"), 0},
                                                     {QStringLiteral("CheckWeight"), 1},
                                                     {QStringLiteral("ZoneFK"), 0},
                                                     {QStringLiteral("VatInclude"), 1},
                                                     {QStringLiteral("DateAdded"), today},
                                                     {QStringLiteral("DateModified"), today},
                                                     {QStringLiteral("AddedByFK"), user},
                                                     {QStringLiteral("LastUserFK"), user}});
    // An exception before this point leaves the transaction uncommitted, so the group stays absent
    // and the next start tries again.
    tx.Commit();
    return true;
}

} // namespace

// Relies on the query's ascending order, as it looks at the last row alone. Keys 1, 2 and 5 give
// 6: gaps are not filled. It uses KeyRecordset rather than SharedRecordset, so a caller's open
// result is not disturbed.
short SetupNewPK(const QString& query, const QString& keyColumn) {
    KeyRecordset = Db().Query(query);
    qint64 next = 1;
    if (KeyRecordset.RecordCount() > 0) {
        // Row positions count from 0, so the last row is the count less one; an empty result skips
        // this and keeps the starting value 1.
        KeyRecordset.Move(KeyRecordset.RecordCount() - 1);
        next = KeyRecordset.Int(keyColumn) + 1;
    }
    KeyRecordset = Recordset();
    return CheckedKey(next);
}

bool CheckExistField(const QString& table, const QString& column) {
    // False here means the table is not one this upgrade extends; it says nothing about whether
    // the column exists.
    if (table != SettingsTable)
        return false;
    // Column names are case-insensitive in the database: a column that differs only in case is
    // the same column, and adding it again would fail while its default reset the stored value.
    return Db()
        .Scalar(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                {table, column})
        .isValid();
}

void UpdateField(const QString& table, const QString& column) {
    // The statement below names its table outright, so this test keeps a call for another table
    // from altering the settings table.
    if (table != SettingsTable || !SettingsColumns.contains(column))
        return;
    // A closed database is swallowed here too, but UpdateData calls Db() outside any catch, so the
    // failure still surfaces and the surrounding transaction is not committed.
    try {
        Db().Execute(QStringLiteral("ALTER TABLE tbl_SM_System ADD COLUMN %1 INTEGER DEFAULT 0").arg(column));
    } catch (const DbError&) {
        // A column that cannot be added is passed over; its default update still runs.
    }
}

// The statement has no WHERE and resets the column in all rows. Call it just for a column that was
// missing, or the user's stored setting is lost.
void UpdateData(const QString& table, const QString& column) {
    Q_UNUSED(table);
    if (!SettingsColumns.contains(column))
        return;
    SharedSQL2 = QStringLiteral("UPDATE tbl_SM_System SET %1 = 0").arg(column);
    Db().Execute(SharedSQL2);
}

bool UpgradeSettingsColumns() {
    // The missing columns are gathered before anything is written, so existing ones are never
    // passed to UpdateData. If two of the four are absent, those two are added and set to 0 while
    // the others keep their values.
    QStringList missing;
    for (const QString& column : SettingsColumns)
        if (!CheckExistField(SettingsTable, column))
            missing << column;
    if (missing.isEmpty())
        return false;
    // Covers all the added columns together, so a failure at a later one also undoes the earlier
    // ones.
    Transaction tx(Db());
    for (const QString& column : missing) {
        UpdateField(SettingsTable, column);
        UpdateData(SettingsTable, column);
    }
    tx.Commit();
    return true;
}

// Looks for the service by name, not by key, because key 11 may belong to another service in an
// existing database.
bool EnsureOtherServiceKind() {
    Connection& db = Db();
    SharedSQL = QStringLiteral("SELECT * FROM tbl_SV_ServiceMain WHERE ServiceName = ? ORDER BY ServicePK");
    SharedRecordset = db.Query(SharedSQL, {OtherServiceName});
    const bool present = SharedRecordset.RecordCount() > 0;
    SharedRecordset = Recordset();
    if (present)
        return false;

    Transaction tx(db);
    // The name is known to be absent but key 11 may be in use, so the fallback to the next key
    // matters here.
    const short key = PreferredOrNextKey(QStringLiteral("tbl_SV_ServiceMain"), QStringLiteral("ServicePK"),
                                         OtherServiceKey);
    const QString today = ThaiDate::ShortDate(Clock::Today());
    db.Insert(QStringLiteral("tbl_SV_ServiceMain"),
              {{QStringLiteral("ServicePK"), int(key)},
               {QStringLiteral("ServiceGroupFK"), 1},
               {QStringLiteral("ServiceName"), OtherServiceName},
               {QStringLiteral("ServiceTitle"), QStringLiteral("หมายเลขอ้างอิง")},
               {QStringLiteral("DateAdded"), today},
               {QStringLiteral("DateModified"), today},
               {QStringLiteral("AddedByFK"), CurrentUserPK},
               {QStringLiteral("LastUserFK"), CurrentUserPK}});
    tx.Commit();
    return true;
}

bool UpdateEMS() {
    return SeedPostGroup(EmsGroup());
}

bool UpdateECO() {
    return SeedPostGroup(EcoGroup());
}

// Each step commits by itself. If a later one throws, the earlier ones stay, and the next start
// finds them done and goes on from the failed step.
void UpgradeDatabase(QWidget* parent) {
    UpgradeSettingsColumns();
    EnsureOtherServiceKind();
    UpdateEMS();
    // The status window depends on group 12 alone; the results of the other steps are not used.
    if (UpdateECO()) {
        frmStatusUpdate status(parent);
        status.exec();
        // Handles waiting events, such as repaints after the dialog closes, before the start-up
        // goes on.
        QCoreApplication::processEvents();
    }
    // The bill reference column PublicNumber needs no widening: text columns here carry no
    // declared width, and the counter limits what is typed.
}

bool CheckDatabaseSchema() {
    // Stays false when the check throws inside Guarded, so a database that cannot be read takes
    // the same way out as one that lacks something.
    bool whole = false;
    Guarded([&whole] {
        Connection& db = Db();
        // The callback gives Missing the column names of one table, taken from the first field of
        // each row; a query without rows gives an empty list.
        const QStringList missing = DatabaseSchema::Missing([&db](const QString& table) {
            QStringList columns;
            const Recordset found = db.Query(DatabaseSchema::ColumnsQuery(), {table});
            for (const QVector<QVariant>& row : found.Rows())
                columns << row.value(0).toString();
            return columns;
        });
        whole = missing.isEmpty();
        if (whole)
            return;
        MessageBox::Show(QStringLiteral("ไฟล์ข้อมูล : ") + DataBasePath + QLatin1Char('\n') +
                             QStringLiteral("ไม่ใช่ฐานข้อมูลของโปรแกรมนี้ หรือข้อมูลในไฟล์ไม่ครบ ขาด : ") +
                             DatabaseSchema::MissingText(missing) + QLatin1Char('\n') +
                             QStringLiteral("กรุณานำไฟล์ข้อมูลของโปรแกรมไปเก็บไว้ในตำแหน่งที่คุณระบุด้วย."),
                         QStringLiteral("รายงานความผิดพลาด"), MsgIcon::Critical, MsgButtons::Ok);
    });
    if (whole)
        return true;
    // The connection is closed before the program is told to end; the return below serves a caller
    // that is still running after EndProgram.
    CloseDataBase();
    EndProgram(1);
    return false;
}

void RunStartupUpgrade(QWidget* parent) {
    // Guarded gives true when the upgrade ran through without an error, and the start-up then
    // simply continues.
    if (Guarded([parent] { UpgradeDatabase(parent); }))
        return;
    CloseDataBase();
    EndProgram(1);
}
