/*
 * Builds a large shop database from a seed: customers, goods and years of daily receipts with
 * their lines. GenerateShop makes an empty database under a temporary name, opens it as
 * MainConnection, lets one Generator run and then renames the file. The run seeds services, shop
 * settings, customers and goods, then reads the rates and next keys, and then walks through the
 * days; later steps rely on the rows and lists of earlier ones. Random choices come from a single
 * Rng, so one added or moved draw changes what is drawn after it. Amounts stay in satang until
 * they are written.
 */
#include "ShopGenerator.h"

#include "ShopNames.h"

#include "mkdb/MakeDatabase.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/ui/ThaiDate.h"
#include "rates/RateCore.h"
#include "shell/common/AutoCode.h"

#include "shell/login/StartupUpgrade.h"
#include "shell/common/modPublicVar.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// ---------------------------------------------------------------- deterministic choices

// Only the engine's raw output is used: std::mt19937_64 gives the same sequence everywhere, while
// the standard distributions may differ between library versions.
class Rng {
public:
    // Seeded once. The helpers below advance this one engine, so the order in which they are
    // called is part of the result.
    explicit Rng(quint64 seed) : m_engine(seed) {}
    // lo..hi, both included.
    qint64 Int(qint64 lo, qint64 hi) { return lo + qint64(m_engine() % quint64(hi - lo + 1)); }
    // Takes the top 53 bits, the precision of a double, and scales them by 2 to the power -53. The
    // result is at least 0 and below 1; callers that multiply it by a list size rely on 1 not
    // being reached.
    double Unit() { return double(m_engine() >> 11) * (1.0 / 9007199254740992.0); }
    // Uses up one draw whatever p is. With 0.3 about three calls in ten are true; 0 is never true
    // and 1 always is.
    bool Chance(double p) { return Unit() < p; }
    // The list must not be empty, since Int(0, -1) would divide by a range of zero. The result
    // refers into the list, so when a temporary list is passed the value must be used within the
    // same expression.
    template <typename T> const T& Pick(const QList<T>& list) {
        return list[qsizetype(Int(0, list.size() - 1))];
    }
    // An index into weights, drawn in proportion to them.
    int Weighted(const QList<int>& weights) {
        // The sum must be above zero, for the same reason as in Pick.
        int total = 0;
        for (int w : weights)
            total += w;
        qint64 r = Int(0, total - 1);
        // Walks through the weights and takes each one off the draw until it fits. With 22, 30, 14
        // and a draw of 60: 60 - 22 = 38, 38 - 30 = 8, and 8 < 14 gives index 2.
        for (int i = 0; i < weights.size(); ++i) {
            if (r < weights[i])
                return i;
            r -= weights[i];
        }
        return int(weights.size()) - 1;
    }
    // A digit string of the given length.
    QString Digits(int n) {
        // Made digit by digit, not from one number, so leading zeros stay and the length is exact:
        // four digits may well be 0072.
        QString s;
        s.reserve(n);
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + int(Int(0, 9)));
        return s;
    }

private:
    std::mt19937_64 m_engine;
};

// Money is kept in satang (hundredths) so every sum is exact; stored as baht with two decimals.
using Satang = qint64;
// Meant for values on their way into a statement. Sums are finished in satang first, so no
// rounding error of a double can build up.
double Baht(Satang s) {
    return double(s) / 100.0;
}
// Rounds instead of cutting off: 0.29 * 100 is 28.999999999999996 as a double, which must become
// 29 and not 28.
Satang ToSatang(double baht) {
    return Satang(std::llround(baht * 100.0));
}
// Goes from the rate core's money type to satang in whole numbers, without a double between.
// Rounded() comes first because the division drops whatever is finer than a satang.
Satang ToSatang(Currency c) {
    return c.Rounded().Raw() / (Currency::Scale / 100);
}

// ---------------------------------------------------------------- the shipped rate tables

// A band's bound and kind, for choosing a weight or amount; the price comes from the rate core.
struct PostBand {
    // The bound belongs to the band: FindBand accepts a value equal to it. Grams for weighed
    // services, baht for the others.
    double numberMax;
    // AddPostItems looks at this flag on the first band and treats the whole group accordingly.
    bool checkWeight;
};

// A copy of one special service with its group's name, so nothing here depends on the recordset it
// was read from.
struct PostService {
    int groupPK;
    int specialPK;
    QString groupName;
    QString specialName;
    bool hasFee;     // PostSpecial: its own fees are added
    bool registered; // Register: the fees of row RegisterFK are added too
};

// A provider, or a bank when kind is 7, with its flat fee in satang. Receipt lines keep pointers
// to these entries, so the lists that hold them must not change once days are being made.
struct BillService {
    int pk;
    int kind;
    QString name;
    Satang rate;
};

// Held in memory beside the stored row, so a returning customer's receipts repeat the same name,
// telephone and address without a query.
struct Customer {
    int pk;
    QString name;
    QString telephone;
    QString address;
    // Starts empty; AddBills fills an entry when the customer first pays a bill of that kind.
    QHash<int, QString> numbers; // reference number with each bill service kind
};

struct Product {
    int pk;
    QString name;
    // The cost price. priceCash is what the buyer pays, and the difference times the quantity is
    // booked as the fee of a goods line.
    Satang priceUnit;
    Satang priceCash;
    // Largest quantity on one receipt line. It steers the random draw and is not stored in the
    // database.
    int maxQuantity;
};

// ---------------------------------------------------------------- lines of one transaction

struct PostLine {
    int groupFK;
    int specialFK;
    QString description; // the postal service's name as the counter's line shows it
    double totalCome;    // grams or baht
    // The postal fee itself. Of the two fees only feeCharge is added to the receipt's fee total.
    Satang feeCome;
    Satang feeCharge;
    Satang total;
    QString addressTo;
    QString addressFrom;
    QString postID; // typed code, or empty for an automatic one
    bool checkWeight;
};

// The customer pays pay plus fee; the fee is what the receipt counts as the shop's income from the
// line. The service pointer is borrowed from m_billsByKind.
struct BillLine {
    const BillService* service;
    QString number;
    QString owner;
    Satang pay;
    Satang fee;
};

struct BankLine {
    const BillService* bank;
    bool savings;
    QString number;
    QString owner;
    QString branch;
    Satang pay;
    Satang fee;
};

// Borrows its product from m_products, which is complete before the first day is made.
struct GoodsLine {
    const Product* product;
    int quantity;
};

const QString AutoPostID = QStringLiteral("อัตโนมัติ");

class Generator {
public:
    // Keeps references to the options and the connection, so both must outlive the object. One
    // object serves one run, because the loading steps append to its lists.
    Generator(const GenOptions& o, Connection& db, const std::function<void(const QString&)>& progress)
        : m_opt(o), m_db(db), m_rng(o.seed), m_progress(progress) {}

    GenStats Run();

private:
    void LoadRates();
    void SetShopSettings();
    void MakeOtherServices(const QDate& day);
    void MakeCustomers(const QDate& day);
    void MakeGoods(const QDate& day);
    void MakeDay(const QDate& day);
    void MakeTransaction(const QDate& day, const QTime& time, const AutoCodeFormat& paymentFormat,
                         const AutoCodeFormat& postFormat);

    QString PersonName() {
        return m_rng.Pick(ShopNames::GivenNames) + u' ' + m_rng.Pick(ShopNames::FamilyNames);
    }
    // Ten digits in the local form: prefix 81 gives 081, then three digits and four.
    QString Telephone() {
        return QStringLiteral("0%1-%2-%3")
            .arg(m_rng.Pick(QList<int>{61, 62, 81, 86, 89, 92, 95}))
            .arg(m_rng.Digits(3), m_rng.Digits(4));
    }
    QString Address();
    QString BillNumber(int kind);
    QString TrackingCode(const QString& prefix);
    PostLine MakePostLine(const PostService& s, double w);
    void AddPostItems(QList<PostLine>& lines, const Customer* c);
    void AddBills(QList<BillLine>& lines, const Customer* c);
    void AddBank(QList<BankLine>& lines);
    void AddGoods(QList<GoodsLine>& lines, bool postalExtras);
    const PostBand* FindBand(int group, double w) const;
    QString SetupNewPostID(const AutoCodeFormat& format, qint64 postPK);
    // Hand-on stamps as the closing window writes them for a line handed on at that moment.
    QVariantList HandOn(const QDate& day, const QTime& after, bool nextDay);

    const GenOptions& m_opt;
    Connection& m_db;
    Rng m_rng;
    std::function<void(const QString&)> m_progress;
    GenStats m_stats;

    QList<PostService> m_postServices;
    // Entry i is the weight of m_postServices[i]. LoadRates fills both lists in the same order,
    // and a draw from this one is used as an index into the other.
    QList<int> m_postWeights;
    QHash<int, QList<PostBand>> m_bands;
    // Holds specials of groups that are not offered at the counter too, since a companion item is
    // looked up here.
    QHash<int, PostService> m_specialByPK;
    QHash<int, QList<BillService>> m_billsByKind;
    QList<Customer> m_customers;
    QList<Product> m_products;
    // Positions in m_products, not product keys.
    QList<int> m_postalExtras; // goods bought with a postal item (envelopes, boxes, tape)

    // Keys for the receipt and line tables are counted here in memory. Run sets the starting
    // values from the database, and from then on this object has to be the one writer of those
    // tables.
    qint64 m_nextPayment = 1, m_nextPost = 1, m_nextPublic = 1, m_nextBank = 1;
    // One serial runs through the codes of all prefixes.
    qint64 m_trackingSerial = 10000000;
    int m_user = 1;
    QDate m_handOnLimit; // lines of days from this one on stay not handed on
};

QString Generator::Address() {
    return QStringLiteral("%1/%2 %3")
        .arg(m_rng.Int(1, 399))
        .arg(m_rng.Int(1, 99))
        .arg(m_rng.Pick(ShopNames::Streets));
}

// ---------------------------------------------------------------- set-up rows

void Generator::LoadRates() {
    // The ordering matters beyond looks: random draws pick services by position, so a changed row
    // order would give different receipts for the same seed.
    Recordset rs = m_db.Query(QStringLiteral(
        "SELECT tbl_SV_PostGroup.PostGroupPK, tbl_SV_PostSpecial.PostSpecialPK, "
        "tbl_SV_PostGroup.PostGroupName, "
        "tbl_SV_PostSpecial.PostSpecialName, tbl_SV_PostSpecial.PostSpecial, tbl_SV_PostSpecial.Register "
        "FROM tbl_SV_PostSpecial INNER JOIN tbl_SV_PostGroup ON tbl_SV_PostSpecial.PostGroupFK = "
        "tbl_SV_PostGroup.PostGroupPK "
        "ORDER BY tbl_SV_PostGroup.PostGroupPK, tbl_SV_PostSpecial.PostSpecialPK"));
    for (; !rs.Eof(); rs.MoveNext()) {
        PostService s{int(rs.Int("PostGroupPK")), int(rs.Int("PostSpecialPK")), rs.Text("PostGroupName"),
                      rs.Text("PostSpecialName"), rs.Bool("PostSpecial"),       rs.Bool("Register")};
        // Stored before the check on offered groups, so that AddPostItems can find a companion
        // even when its group is skipped for direct sale.
        m_specialByPK.insert(s.specialPK, s);
        if (!RateCore::IsGroupOffered(s.groupPK))
            continue;
        m_postServices << s;
    }
    // How often a shop like this one sends each group; plain services more often than specials.
    const QHash<int, int> groupWeight{{1, 40}, {4, 22}, {5, 10}, {6, 4}, {8, 5},
                                      {9, 5},  {10, 2}, {11, 8}, {12, 4}};
    for (const PostService& s : m_postServices) {
        // A group missing from the table above still gets weight 1, so it turns up now and then.
        const int w = groupWeight.value(s.groupPK, 1);
        // Services without special fees count three times. In group 1 that makes 120 for a plain
        // service against 40 for one with fees.
        m_postWeights << (s.hasFee ? w : w * 3);
    }

    // FindBand takes the first band that fits, so the key order read here has to follow rising
    // bounds within a group.
    rs = m_db.Query(
        QStringLiteral("SELECT PostGroupFK, NumberMax, CheckWeight FROM tbl_SV_PostFee ORDER BY PostFeePK"));
    for (; !rs.Eof(); rs.MoveNext())
        m_bands[int(rs.Int("PostGroupFK"))] << PostBand{rs.Double("NumberMax"), rs.Bool("CheckWeight")};

    rs = m_db.Query(QStringLiteral("SELECT ServiceDetailPK, ServiceFK, ServiceDetailName, ServiceRate "
                                   "FROM tbl_SV_ServiceDetail ORDER BY ServiceDetailPK"));
    for (; !rs.Eof(); rs.MoveNext())
        m_billsByKind[int(rs.Int("ServiceFK"))]
            << BillService{int(rs.Int("ServiceDetailPK")), int(rs.Int("ServiceFK")),
                           rs.Text("ServiceDetailName"), ToSatang(rs.Double("ServiceRate"))};
    // AddBills and AddBank use these lists without checking them, and an empty one would mean a
    // division by zero. The rows of kind 11 come from MakeOtherServices, which is why the set-up
    // must run before this. value() is used because [] would add an empty entry.
    for (int kind : {2, 3, 5, 6, 7, 8, 9, 10, 11})
        if (m_billsByKind.value(kind).isEmpty())
            throw MakeDb::BuildError(
                QStringLiteral("no service of kind %1 in tbl_SV_ServiceDetail").arg(kind));
    // An empty list would leave Weighted with nothing to draw from.
    if (m_postServices.isEmpty())
        throw MakeDb::BuildError(QStringLiteral("no postal service in tbl_SV_PostSpecial"));
}

void Generator::SetShopSettings() {
    // A shop with over a hundred thousand receipts a year chooses six-digit receipt numbers in
    // the settings dialog; five would repeat within a year.
    m_db.Execute(
        QStringLiteral("UPDATE tbl_SM_System SET CompanyName = ?, Address = ?, Amphur = ?, PostCode = ?, "
                       "Telephone = ?, PaymentLength = 1 WHERE SetupID = 1"),
        {QStringLiteral("ร้านเวลโมราเซอร์วิส ไปรษณีย์อนุญาต"), QStringLiteral("99/9 ถ.รัตนาธิเบศร์ ต.บางกระสอ"),
         QStringLiteral("เมืองนนทบุรี"), QStringLiteral("11000"), QStringLiteral("02-123-4567")});
}

void Generator::MakeOtherServices(const QDate& day) {
    // As the bill-rate dialog adds them: next key, flat fee 0 (the price is the bill amount).
    const QString stamp = ThaiDate::ShortDate(day);
    for (const QString& name : ShopNames::OtherServices) {
        // Asked again for each name, after the row before it has been inserted; fetching several
        // keys ahead would give the same key twice.
        const qint64 key =
            m_db.NextKey(QStringLiteral("tbl_SV_ServiceDetail"), QStringLiteral("ServiceDetailPK"));
        m_db.Insert(QStringLiteral("tbl_SV_ServiceDetail"), {{QStringLiteral("ServiceDetailPK"), key},
                                                             {QStringLiteral("ServiceFK"), 11},
                                                             {QStringLiteral("ServiceDetailName"), name},
                                                             {QStringLiteral("ServiceRate"), 0.0},
                                                             {QStringLiteral("DateAdded"), stamp},
                                                             {QStringLiteral("DateModified"), stamp},
                                                             {QStringLiteral("AddedByFK"), m_user},
                                                             {QStringLiteral("LastUserFK"), m_user}});
    }
}

void Generator::MakeCustomers(const QDate& day) {
    const AutoCodeFormat f = LoadAutoCodeFormat(m_db, AutoCodeKind::Customer, day);
    const QString stamp = ThaiDate::ShortDate(day);
    // An empty province table gives no maximum, hence 0, and the customers then get ProvinceFK 0.
    // Otherwise a key from 1 to the maximum is drawn, which supposes keys without gaps.
    const int provinces = m_db.Scalar(QStringLiteral("SELECT MAX(ProvincePK) FROM tbl_SM_Province")).toInt();
    // Starts with the name for general customers, so no generated customer can carry it.
    QSet<QString> names{QStringLiteral("ลูกค้าทั่วไป")};
    m_customers.reserve(m_opt.customers);
    // Counts names already taken in a row. The first 20 are simply drawn again; the 21st gets a
    // number, such as 4001 when 4000 customers exist.
    int misses = 0;
    while (m_customers.size() < m_opt.customers) {
        QString name = PersonName();
        // More customers than given and family names make: a number tells namesakes apart.
        if (names.contains(name) && ++misses > 20)
            name += QStringLiteral(" %1").arg(m_customers.size() + 1);
        // Checks the numbered form as well, so names stay unique within the set. Nothing has been
        // inserted yet, so the loop can just draw again.
        if (names.contains(name))
            continue;
        misses = 0;
        names.insert(name);
        const qint64 key = m_db.NextKey(QStringLiteral("tbl_AR_Customer"), QStringLiteral("CustomerPK"));
        // Telephone and address are drawn once and used for both the row and the copy in memory.
        Customer c{int(key), name, Telephone(), Address(), {}};
        m_db.Insert(QStringLiteral("tbl_AR_Customer"),
                    {{QStringLiteral("CustomerPK"), key},
                     {QStringLiteral("CustomerID"), BuildAutoCode(f, key)},
                     {QStringLiteral("CustomerName"), c.name},
                     {QStringLiteral("Address"), c.address},
                     {QStringLiteral("Amphur"), m_rng.Pick(ShopNames::Districts)},
                     {QStringLiteral("ProvinceFK"), provinces > 0 ? m_rng.Int(1, provinces) : 0},
                     {QStringLiteral("PostCode"), QStringLiteral("1%1").arg(m_rng.Digits(4))},
                     {QStringLiteral("Telephone"), c.telephone},
                     {QStringLiteral("Facsimile"), QString()},
                     {QStringLiteral("WaterMeter"), QString()},
                     {QStringLiteral("ElectricMeter"), QString()},
                     {QStringLiteral("ElectricCode"), QString()},
                     {QStringLiteral("DateAdded"), stamp},
                     {QStringLiteral("DateModified"), stamp},
                     {QStringLiteral("AddedByFK"), m_user},
                     {QStringLiteral("LastUserFK"), m_user}});
        // The order of this list must match the order of the keys: AddBills finds a customer by
        // the distance of the key from the first one.
        m_customers << c;
    }
    m_stats.customers = m_customers.size();
}

void Generator::MakeGoods(const QDate& day) {
    const QString stamp = ThaiDate::ShortDate(day);
    // Groups and units the shop adds beside the shipped ones (next key, as the small list dialog).
    auto addNamed = [&](const QString& table, const QString& stemName, const QString& name) {
        // Table and column names are put together from the stem: ProductGroup gives ProductGroupPK
        // and ProductGroupName.
        const qint64 key = m_db.NextKey(table, stemName + QStringLiteral("PK"));
        m_db.Insert(table,
                    {{stemName + QStringLiteral("PK"), key}, {stemName + QStringLiteral("Name"), name}});
        return int(key);
    };
    // Looks the name up and adds it if it is missing, so shipped groups and units are reused
    // instead of doubled. The names of table and columns go into the SQL text, while the name
    // searched for is bound.
    auto keyOf = [&](const QString& table, const QString& stemName, const QString& name) {
        const QVariant k =
            m_db.Scalar(QStringLiteral("SELECT %1PK FROM %2 WHERE %1Name = ?").arg(stemName, table), {name});
        return k.isValid() ? k.toInt() : addNamed(table, stemName, name);
    };
    const QString groupT = QStringLiteral("tbl_IC_ProductGroup"), groupS = QStringLiteral("ProductGroup");
    const QString unitT = QStringLiteral("tbl_IC_Unit"), unitS = QStringLiteral("Unit");
    const int gPost = keyOf(groupT, groupS, QStringLiteral("อุปกรณ์ส่งไปรษณีย์"));
    const int gStationery = keyOf(groupT, groupS, QStringLiteral("เครื่องเขียน"));
    const int gTopUp = keyOf(groupT, groupS, QStringLiteral("บัตรเติมเงิน"));
    const int gOffice = keyOf(groupT, groupS, QStringLiteral("อุปกรณ์สำนักงาน"));
    const int gDaily = keyOf(groupT, groupS, QStringLiteral("ของใช้ทั่วไป"));
    const int uPiece = keyOf(unitT, unitS, QStringLiteral("ชิ้น"));
    const int uEnvelope = keyOf(unitT, unitS, QStringLiteral("ซอง"));
    const int uBox = keyOf(unitT, unitS, QStringLiteral("กล่อง"));
    const int uSheet = keyOf(unitT, unitS, QStringLiteral("แผ่น"));
    const int uRoll = keyOf(unitT, unitS, QStringLiteral("ม้วน"));
    const int uCard = keyOf(unitT, unitS, QStringLiteral("ใบ"));
    const int uPen = keyOf(unitT, unitS, QStringLiteral("ด้าม"));
    const int uBook = keyOf(unitT, unitS, QStringLiteral("เล่ม"));
    const int uPack = keyOf(unitT, unitS, QStringLiteral("แพ็ค"));
    const int uBottle = keyOf(unitT, unitS, QStringLiteral("ขวด"));

    // A draft of a product, with cost and price in satang. The list is brought to the wanted
    // length first, and rows are written after that.
    struct Item {
        QString name;
        int group, unit;
        Satang cost, price;
        int maxQty;
        bool postal;
    };
    QList<Item> items;
    const QStringList boxSizes{u"00"_s, u"0"_s, u"0+4"_s, u"A"_s, u"AA"_s,   u"2A"_s, u"B"_s,
                               u"2B"_s, u"C"_s, u"CD"_s,  u"D"_s, u"D+11"_s, u"E"_s,  u"F"_s,
                               u"G"_s,  u"H"_s, u"I"_s,   u"M"_s, u"L"_s,    u"S+"_s};
    for (int i = 0; i < boxSizes.size(); ++i) {
        // Rises by 3 baht a size: 500 satang for the first, 800 for the second. The cost is worked
        // out by multiplying before dividing, 800 * 55 / 100 = 440, as 55 / 100 in whole numbers
        // would be 0.
        const Satang price = 500 + i * 300;
        items << Item{QStringLiteral("กล่องไปรษณีย์ เบอร์ %1").arg(boxSizes[i]),
                      gPost,
                      uBox,
                      price * 55 / 100,
                      price,
                      5,
                      true};
        // The second style of the same size costs more and sells for 2 baht more: at a base price
        // of 800, cost 480 and price 1000.
        items << Item{QStringLiteral("กล่องไปรษณีย์ฝาชน เบอร์ %1").arg(boxSizes[i]),
                      gPost,
                      uBox,
                      price * 60 / 100,
                      price + 200,
                      5,
                      true};
    }
    const QStringList envelopes{u"A4"_s, u"A5"_s, u"C4"_s, u"C5"_s, u"DL"_s, u"9x12 นิ้ว"_s, u"10x13 นิ้ว"_s};
    // Cost and price grow with the position in the list. At i = 2 the plain brown envelope costs
    // 190 satang and sells for 400.
    for (int i = 0; i < envelopes.size(); ++i) {
        items << Item{QStringLiteral("ซองน้ำตาล ขนาด %1").arg(envelopes[i]),
                      gPost,
                      uEnvelope,
                      150 + i * 20,
                      300 + i * 50,
                      10,
                      true};
        items << Item{QStringLiteral("ซองน้ำตาล ขยายข้าง ขนาด %1").arg(envelopes[i]),
                      gPost,
                      uEnvelope,
                      250 + i * 20,
                      500 + i * 50,
                      10,
                      true};
        items << Item{QStringLiteral("ซองกันกระแทก ขนาด %1").arg(envelopes[i]),
                      gPost,
                      uEnvelope,
                      600 + i * 50,
                      1200 + i * 100,
                      5,
                      true};
        items << Item{QStringLiteral("ซองขาวมีจ่าหน้า ขนาด %1").arg(envelopes[i]),
                      gPost,
                      uEnvelope,
                      50 + i * 10,
                      100 + i * 25,
                      20,
                      true};
    }
    for (const QString& w : {u"1 นิ้ว"_s, u"2 นิ้ว"_s, u"3 นิ้ว"_s}) {
        items << Item{QStringLiteral("เทปกาวขุ่น %1").arg(w), gPost, uRoll, 1500, 3000, 3, true};
        items << Item{QStringLiteral("เทปกาวใส %1").arg(w), gPost, uRoll, 1500, 3000, 3, true};
        items << Item{QStringLiteral("เทปกาวน้ำตาล %1").arg(w), gPost, uRoll, 1800, 3500, 3, true};
    }
    for (const QString& w : {u"กว้าง 65 ซม."_s, u"กว้าง 130 ซม."_s})
        items << Item{QStringLiteral("บับเบิ้ลกันกระแทก %1 (1 เมตร)").arg(w), gPost, uSheet, 800, 2000, 5, true};
    const QStringList penBrands{u"ควอนตั้ม"_s, u"ไพล็อต"_s, u"ม้าลาย"_s, u"แลนเซอร์"_s, u"ฟาสเบอร์"_s};
    const QStringList colours{u"สีน้ำเงิน"_s, u"สีแดง"_s, u"สีดำ"_s, u"สีเขียว"_s};
    // The brand sets the price and the colour does not: at b = 2 a ballpoint pen costs 600 and
    // sells for 1200 satang in each colour.
    for (int b = 0; b < penBrands.size(); ++b)
        for (int c = 0; c < colours.size(); ++c) {
            items << Item{QStringLiteral("ปากกาลูกลื่น %1 %2").arg(penBrands[b], colours[c]),
                          gStationery,
                          uPen,
                          400 + b * 100,
                          800 + b * 200,
                          10,
                          false};
            items << Item{QStringLiteral("ปากกาเจล %1 %2").arg(penBrands[b], colours[c]),
                          gStationery,
                          uPen,
                          900 + b * 100,
                          1500 + b * 200,
                          5,
                          false};
            items << Item{QStringLiteral("ปากกาเน้นข้อความ %1 %2").arg(penBrands[b], colours[c]),
                          gStationery,
                          uPen,
                          1000 + b * 100,
                          2000 + b * 200,
                          5,
                          false};
        }
    for (const QString& h : {u"HB"_s, u"2B"_s, u"4B"_s})
        items << Item{QStringLiteral("ดินสอไม้ %1").arg(h), gStationery, uPen, 250, 600, 10, false};
    for (const QString& s : {u"เล่มเล็ก"_s, u"เล่มกลาง"_s, u"เล่มใหญ่"_s, u"ปกแข็ง"_s, u"มีเส้น 60 แผ่น"_s})
        items << Item{QStringLiteral("สมุดบันทึก %1").arg(s), gStationery, uBook, 1000, 2500, 5, false};
    const QStringList networks{u"AIS"_s, u"TrueMove H"_s, u"dtac"_s, u"my by NT"_s};
    // The face value v is in baht, so v * 100 is the selling price in satang and v * 97 leaves a
    // margin of 3 percent. A card of 50 sells for 5000 and costs 4850.
    for (const QString& n : networks)
        for (int v : {10, 20, 50, 100, 150, 300, 500, 1000})
            items << Item{QStringLiteral("บัตรเติมเงิน %1 %2 บาท").arg(n).arg(v),
                          gTopUp,
                          uCard,
                          Satang(v) * 97,
                          Satang(v) * 100,
                          2,
                          false};
    for (const QString& p : {u"A4 70 แกรม"_s, u"A4 80 แกรม"_s, u"F14 70 แกรม"_s, u"A3 80 แกรม"_s})
        items << Item{
            QStringLiteral("กระดาษถ่ายเอกสาร %1 (500 แผ่น)").arg(p), gOffice, uPack, 9000, 14000, 3, false};
    for (const QString& o :
         {u"ลวดเย็บกระดาษ เบอร์ 10"_s, u"ลวดเย็บกระดาษ เบอร์ 35"_s, u"คลิปหนีบกระดาษ"_s, u"ลิควิดเปเปอร์"_s,
          u"กาวแท่ง"_s, u"กาวน้ำ"_s, u"ยางลบ"_s, u"ไม้บรรทัด 12 นิ้ว"_s, u"คัตเตอร์"_s, u"กรรไกร"_s, u"แฟ้มเอกสาร"_s,
          u"แฟ้มซองพลาสติก"_s, u"ซองใส่บัตร"_s, u"ตรายาง"_s, u"หมึกเติมตรายาง"_s, u"เครื่องเย็บกระดาษ"_s})
        items << Item{o, gOffice, uPiece, 1200, 2500, 3, false};
    // Unit by name: items that begin with the word for drinking water are counted in bottles, the
    // rest in pieces.
    for (const QString& d :
         {u"น้ำดื่ม 600 มล."_s, u"น้ำดื่ม 1.5 ลิตร"_s, u"ถ่านไฟฉาย AA (2 ก้อน)"_s, u"ถ่านไฟฉาย AAA (2 ก้อน)"_s,
          u"ถุงพลาสติก"_s, u"เชือกฟาง"_s, u"หน้ากากอนามัย"_s, u"เจลล้างมือ"_s})
        items << Item{d, gDaily, d.startsWith(u"น้ำดื่ม") ? uBottle : uPiece, 700, 1500, 6, false};
    // The rest of the list: the same goods in packs of 10, 20, 30 ... (each pack a tenth cheaper).
    const qsizetype singles = items.size();
    // Each round goes through the single goods with a bigger pack until the wanted number is
    // reached. For 400 goods: 207 singles, 175 packs of 10 (the 32 top-up cards are left out) and
    // 18 packs of 20.
    for (int pack = 10; items.size() < m_opt.goods; pack += 10) {
        const qsizetype before = items.size();
        for (qsizetype i = 0; items.size() < m_opt.goods && i < singles; ++i) {
            const Item base = items[i]; // a copy: the list grows below
            if (base.group == gTopUp)
                continue;
            // A pack of 10 is charged as 9 pieces and a pack of 20 as 18, for cost and price
            // alike: a piece at 300 satang makes a pack of 10 at 2700.
            items << Item{base.name + QStringLiteral(" (แพ็ค %1)").arg(pack),
                          base.group,
                          uPack,
                          base.cost * (pack - pack / 10),
                          base.price * (pack - pack / 10),
                          2,
                          base.postal};
        }
        if (items.size() == before)
            break; // nothing but top-up cards to pack
    }
    // For a shop smaller than the list of singles. Goods go from the end, so the postal supplies
    // at the front are the last to be dropped.
    while (items.size() > m_opt.goods)
        items.removeLast();

    const AutoCodeFormat f = LoadAutoCodeFormat(m_db, AutoCodeKind::Product, day);
    for (const Item& it : items) {
        // The key also feeds the product code, so the row has to be inserted before the next key
        // is asked for.
        const qint64 key = m_db.NextKey(QStringLiteral("tbl_IC_Product"), QStringLiteral("ProductPK"));
        m_db.Insert(QStringLiteral("tbl_IC_Product"), {{QStringLiteral("ProductPK"), key},
                                                       {QStringLiteral("ProductID"), BuildAutoCode(f, key)},
                                                       {QStringLiteral("ProductName"), it.name},
                                                       {QStringLiteral("Description"), it.name},
                                                       {QStringLiteral("ProductGroupFK"), it.group},
                                                       {QStringLiteral("UnitFK"), it.unit},
                                                       {QStringLiteral("PriceUnit"), Baht(it.cost)},
                                                       {QStringLiteral("PriceCash"), Baht(it.price)},
                                                       {QStringLiteral("Memo"), QString()},
                                                       {QStringLiteral("DateAdded"), stamp},
                                                       {QStringLiteral("DateModified"), stamp},
                                                       {QStringLiteral("AddedByFK"), m_user},
                                                       {QStringLiteral("LastUserFK"), m_user}});
        // Must come before the product is appended: the current size is the position the product
        // is about to take.
        if (it.postal)
            m_postalExtras << int(m_products.size());
        m_products << Product{int(key), it.name, it.cost, it.price, it.maxQty};
    }
    m_stats.goods = m_products.size();
}

// ---------------------------------------------------------------- lines

const PostBand* Generator::FindBand(int group, double w) const {
    // Looks the group up without adding it and without copying its bands. An unknown group gives a
    // null pointer, as does a value above the last bound.
    const auto it = m_bands.constFind(group);
    if (it == m_bands.constEnd())
        return nullptr;
    // The first band that reaches w wins. With bounds 20 and 100, a w of 20 falls in the first
    // band and 21 in the second.
    for (const PostBand& b : *it)
        if (b.numberMax >= w)
            return &b;
    return nullptr;
}

// The item priced by the rate core, as the postal dialog prices it.
PostLine Generator::MakePostLine(const PostService& s, double w) {
    // Empty braces leave the addresses and postID blank. A blank postID later tells
    // MakeTransaction to make an automatic code.
    PostLine l{};
    l.groupFK = s.groupPK;
    l.specialFK = s.specialPK;
    l.description = s.specialName;
    l.totalCome = w;
    // The price is asked for in whole grams or baht, so a fraction in w is dropped here, though
    // totalCome keeps w as given.
    const RateCore::PostalPrice price =
        RateCore::PricePostalLine(m_db, s.groupPK, s.specialPK, s.hasFee, qint64(w));
    l.checkWeight = price.checkWeight;
    l.feeCome = ToSatang(price.postalFee);
    l.feeCharge = ToSatang(price.extraCharge);
    l.total = ToSatang(price.total);
    return l;
}

// A tracking code in the postal service's form: two letters, eight digits, the check digit, TH.
QString Generator::TrackingCode(const QString& prefix) {
    // Padded or cut to exactly eight digits, because the sum below reads serial[0] to serial[7].
    const QString serial = QString::number(m_trackingSerial++).rightJustified(8, u'0').right(8);
    static const int weights[8] = {8, 6, 4, 2, 3, 5, 9, 7};
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += (serial[i].unicode() - u'0') * weights[i];
    // Serial 10000000 gives the sum 8 and the check digit 11 - 8 = 3; 10000001 gives 15, which
    // leaves 4 and makes 7. Results of 10 and 11 do not fit in one digit and are replaced by 0 and
    // 5.
    int check = 11 - sum % 11;
    if (check == 10)
        check = 0;
    else if (check == 11)
        check = 5;
    return prefix + serial + QString::number(check) + QStringLiteral("TH");
}

void Generator::AddPostItems(QList<PostLine>& lines, const Customer* c) {
    // Seven visits in ten bring a single item, the others two to four. Companion items come on top
    // of this count.
    const int count = m_rng.Chance(0.7) ? 1 : int(m_rng.Int(2, 4));
    for (int i = 0; i < count; ++i) {
        const PostService& s = m_postServices[m_rng.Weighted(m_postWeights)];
        // A group without bands cannot be priced, so its item is skipped; the list may therefore
        // stay empty, which MakeTransaction allows for.
        const QList<PostBand>& bands = m_bands.value(s.groupPK);
        if (bands.isEmpty())
            continue;
        double w;
        if (bands.first().checkWeight) {
            // Light items are the most common: the band index leans to the first bands.
            const int last = int(bands.size()) - 1;
            // The product of two draws leans toward 0. With ten bands and draws of 0.5 and 0.5 it
            // is 0.25 * 10 = 2.5, so band 2.
            const int b = std::min(last, int(std::floor(m_rng.Unit() * m_rng.Unit() * (last + 1))));
            // A band begins one above the bound before it, the first one at 1: bounds 20 and 100
            // give 21 to 100 for the second. The outer min keeps the range from turning upside
            // down when two bounds lie closer than 1.
            const double lo = std::min(b == 0 ? 1.0 : bands[b - 1].numberMax + 1, bands[b].numberMax);
            w = double(m_rng.Int(qint64(lo), qint64(bands[b].numberMax)));
        } else {
            // An amount of money here, not a weight: steps of 50 baht up to 5000, or in one case
            // of five steps of 200 up to 20000.
            w = double(m_rng.Int(1, 100)) * (m_rng.Chance(0.8) ? 50.0 : 200.0);
            // Cut to the highest bound so that a band exists for the amount.
            w = std::min(w, bands.last().numberMax);
        }
        PostLine l = MakePostLine(s, w);
        // Decides which items carry a typed tracking code. Groups 4, 5, 11 and 12 do so
        // throughout, as do registered specials; groups 1, 9 and 10 do when the special has its
        // own fees. Others get an automatic code at the save.
        const bool tracked = s.groupPK == 4 || s.groupPK == 5 || s.groupPK == 11 || s.groupPK == 12 ||
                             s.registered ||
                             (s.hasFee && (s.groupPK == 1 || s.groupPK == 9 || s.groupPK == 10));
        if (tracked) {
            // The prefix has to be two letters long. Group 4 gets E and a random letter; groups
            // without a prefix of their own get R and a random letter.
            const QString prefix = s.groupPK == 4 ? QStringLiteral("E") + QChar(u'A' + int(m_rng.Int(0, 25)))
                                   : s.groupPK == 5 ? QStringLiteral("CP")
                                   : s.groupPK == 12
                                       ? QStringLiteral("LB")
                                       : QStringLiteral("R") + QChar(u'A' + int(m_rng.Int(0, 25)));
            l.postID = TrackingCode(prefix);
            l.addressTo = QStringLiteral("คุณ%1 %2 อ.%3 %4")
                              .arg(PersonName(), Address(), m_rng.Pick(ShopNames::Districts),
                                   QStringLiteral("1%1").arg(m_rng.Digits(4)));
            // A regular customer is the sender under the stored name and address. For a walk-in a
            // name is made up and no address is given.
            l.addressFrom = c ? c->name + u' ' + c->address : PersonName();
        } else if (m_rng.Chance(0.3)) {
            l.addressTo = QStringLiteral("คุณ%1").arg(PersonName());
        }
        // Added before its companion, so the two stand together on the receipt with the main item
        // first.
        lines << l;
        // A money order with a notice: the counter prepares the companion item at once.
        const std::optional<RateCore::ServiceKeys> keys = RateCore::CompanionFor(s.groupPK, s.specialPK);
        const int compGroup = keys ? keys->postGroupPK : 0;
        // Looked up with key 0 when there is no companion; the test on compGroup below then stops
        // it.
        const auto comp = m_specialByPK.constFind(keys ? keys->postSpecialPK : 0);
        if (compGroup && comp != m_specialByPK.constEnd() && comp->groupPK == compGroup &&
            FindBand(compGroup, RateCore::CompanionWeight)) {
            PostService companion = *comp;
            // Changed on a copy, so the shared entry keeps its flag. The companion is priced
            // without the special's own fees.
            companion.hasFee = false;
            PostLine cl = MakePostLine(companion, RateCore::CompanionWeight);
            // The companion line shows the name of its group, where ordinary lines show the name
            // of the special.
            cl.description = comp->groupName;
            // Goes to the same receiver as the item it accompanies. When the companion is in group
            // 4 it gets its own tracking code as well.
            cl.addressTo = l.addressTo;
            if (compGroup == 4)
                cl.postID = TrackingCode(QStringLiteral("EM"));
            lines << cl;
        }
    }
}

// Draws a new number in the form usual for the kind. The fallback form, used for kind 11, is empty
// about half the time.
QString Generator::BillNumber(int kind) {
    switch (kind) {
    case 2:
        return m_rng.Digits(8); // water user number
    case 3:
        return m_rng.Digits(9); // electricity account
    case 5:
        return QStringLiteral("0%1").arg(m_rng.Digits(9)); // telephone number
    case 6:
        return QStringLiteral("%1%2").arg(m_rng.Pick(QList<int>{88, 96})).arg(m_rng.Digits(8)); // contract
    case 8:
        return QStringLiteral("%1-XXXX-XXXX-%2").arg(m_rng.Digits(4), m_rng.Digits(4)); // card, masked
    case 9:
        return QStringLiteral("HP%1").arg(m_rng.Digits(10));
    case 10:
        return QStringLiteral("%1-%2").arg(m_rng.Digits(3), m_rng.Digits(7)); // policy
    default:
        return m_rng.Chance(0.5) ? QString() : m_rng.Digits(6);
    }
}

void Generator::AddBills(QList<BillLine>& lines, const Customer* c) {
    // Water and electricity are paid together often; a household brings two or three bills.
    const QList<int> kinds{2, 3, 5, 6, 8, 9, 10, 11};
    // Line up with kinds by position and add up to 100, so they read as percentages: 30 percent of
    // the bills are of kind 3.
    const QList<int> weights{22, 30, 14, 8, 9, 8, 5, 4};
    // Works out at 55 percent for one bill, 31.5 for two and 13.5 for three or four.
    const int count = m_rng.Chance(0.55) ? 1 : m_rng.Chance(0.7) ? 2 : int(m_rng.Int(3, 4));
    for (int i = 0; i < count; ++i) {
        const int kind = kinds[m_rng.Weighted(weights)];
        // LoadRates has made sure that the list is not empty, which both the remainder and the
        // draw below need.
        const QList<BillService>& services = m_billsByKind[kind];
        // A regular customer pays the same provider under the same number every month.
        const BillService* service =
            &services[c ? c->pk % services.size() : m_rng.Int(0, services.size() - 1)];
        // The flat fee comes from the service; the amount to pay is filled in by the switch
        // further down.
        BillLine l{service, {}, {}, 0, service->rate};
        if (c) {
            // c is const, so the customer is reached again by position to store the number. This
            // needs keys without gaps: with a first key of 2, key 7 is at position 5. A number
            // made on the first visit is found again on later ones.
            auto& number = m_customers[c->pk - m_customers.first().pk].numbers[kind];
            if (number.isEmpty() && kind != 11)
                number = BillNumber(kind);
            l.number = number;
            l.owner = c->name;
        } else {
            l.number = BillNumber(kind);
            l.owner = PersonName();
        }
        // Now and then the number is left out. Only the line is cleared, not the number remembered
        // for the customer.
        if (m_rng.Chance(0.04))
            l.number.clear();
        // Amounts in satang: kind 2 runs from 60 to 900 baht, kind 3 from 150 to 4500. Fixed steps
        // keep kinds 8, 9 and 10 on round sums.
        switch (kind) {
        case 2:
            l.pay = m_rng.Int(6000, 90000);
            break;
        case 3:
            l.pay = m_rng.Int(15000, 450000);
            break;
        case 5:
            l.pay = m_rng.Int(99, 1500) * 100 + m_rng.Int(0, 99);
            break;
        case 6:
            // One of five fixed instalments plus the same addition, so 39900 becomes 42693 satang,
            // or 426.93 baht.
            l.pay = m_rng.Pick(QList<Satang>{39900, 59900, 64900, 79900, 109900}) + 2793;
            break;
        case 8:
            l.pay = m_rng.Int(5, 300) * 10000;
            break;
        case 9:
            l.pay = m_rng.Int(150, 1200) * 1000;
            break;
        case 10:
            l.pay = m_rng.Int(50, 800) * 1000;
            break;
        default:
            // Small sums of 1 to 50 whole baht, reached by kind 11.
            l.pay = m_rng.Int(1, 50) * 100;
            break;
        }
        lines << l;
    }
}

void Generator::AddBank(QList<BankLine>& lines) {
    const int count = m_rng.Chance(0.9) ? 1 : 2;
    const QList<BillService>& banks = m_billsByKind[7];
    for (int i = 0; i < count; ++i) {
        // A pointer to the entry in m_billsByKind, which stays in place while the days are made.
        const BillService* bank = &m_rng.Pick(banks);
        // The amount is a multiple of 100 baht, from 300 to 30000. The fee is the bank's flat rate
        // and does not grow with the amount.
        BankLine l{bank,
                   m_rng.Chance(0.85),
                   QStringLiteral("%1-%2-%3-%4")
                       .arg(m_rng.Digits(3), m_rng.Digits(1), m_rng.Digits(5), m_rng.Digits(1)),
                   PersonName(),
                   m_rng.Pick(ShopNames::Branches),
                   m_rng.Int(3, 300) * 10000,
                   bank->rate};
        lines << l;
    }
}

void Generator::AddGoods(QList<GoodsLine>& lines, bool postalExtras) {
    // One kind of goods when it goes with a postal item, up to four kinds in a sale of goods
    // alone. The same product may come up twice, as two lines.
    const int count = postalExtras ? 1 : int(m_rng.Int(1, 4));
    for (int i = 0; i < count; ++i) {
        // The first goods of the list sell most (index drawn toward 0).
        const int idx = postalExtras && !m_postalExtras.isEmpty()
                            ? m_postalExtras[qsizetype(m_rng.Unit() * m_rng.Unit() * m_postalExtras.size())]
                            : int(m_rng.Unit() * m_rng.Unit() * m_products.size());
        // Needs at least one product. The product of two draws puts about 60 percent of the sales
        // in the first quarter of the list.
        const Product* p = &m_products[idx];
        lines << GoodsLine{p, int(m_rng.Int(1, p->maxQuantity))};
    }
}

// The next automatic postal item code: the line's own key, unless that code is taken, then once
// more with the key moved on by the number of lines that carry it.
QString Generator::SetupNewPostID(const AutoCodeFormat& format, qint64 postPK) {
    qint64 n = postPK;
    QString code = BuildAutoCode(format, n);
    // Also sees lines saved earlier in the open transaction, since it asks through the same
    // connection.
    const qint64 c =
        m_db.Scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_SV_PaymentPost WHERE PostID = ?"), {code})
            .toLongLong();
    if (c > 0) {
        // If the code for key 120 is on one line already, the code for 121 is used. The line
        // itself keeps 120 as its PostPK.
        n += c;
        code = BuildAutoCode(format, n);
    }
    return code;
}

QVariantList Generator::HandOn(const QDate& day, const QTime& after, bool nextDay) {
    const QDate handDay = nextDay ? day.addDays(1) : day;
    // Days from the limit on stay open. Because bills go out a day later, those taken on the day
    // before the limit stay open too. The result has three values in this case as well, to fill
    // the same columns.
    if (handDay >= m_handOnLimit)
        return {0, QString(), QString()};
    // Same-day hand-on at the evening closing; bills on the next morning's run to the providers.
    QTime t = nextDay ? QTime(9, 0).addSecs(int(m_rng.Int(0, 90)) * 60)
                      : QTime(17, 0).addSecs(int(m_rng.Int(0, 75)) * 60);
    if (!nextDay && t < after)
        t = after.addSecs(60 * int(m_rng.Int(1, 30)));
    // In the order PayReady, PayDate, PayTime. The insert statements for posts, bills and banks
    // end with these columns, so the caller can append the list as it is.
    return {1, ThaiDate::ShortDate(handDay), ThaiDate::ShortTime(t)};
}

// ---------------------------------------------------------------- one transaction, as the counter saves it

const QString SqlHeader = QStringLiteral("INSERT INTO tbl_SV_Payment (PaymentPK, PaymentID, CustomerFK, "
                                         "DatePayment, TimePayment, Telephone, TotalAmount, "
                                         "TotalFeeCharge, TotalDiscount, DateAdded, AddedByFK, DateModified, "
                                         "LastUserFK) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
// Values are bound by position, so the lists built in MakeTransaction must follow this column
// order. ServiceFK is written as a fixed 1 and takes no parameter.
const QString SqlPost = QStringLiteral("INSERT INTO tbl_SV_PaymentPost (ItemNo, PaymentPK, CustomerFK, "
                                       "GroupFK, ServiceFK, TotalCome, FeeCome, FeeCharge, "
                                       "TotalAmount, AddressTo, AddressFrom, SpecialFK, PostPK, PostID, "
                                       "CheckWeight, PayReady, PayDate, PayTime) "
                                       "VALUES (?,?,?,?,1,?,?,?,?,?,?,?,?,?,?,?,?,?)");
// Each receipt line is saved twice: in the table of its kind and, in shorter form, in
// tbl_SV_PaymentDetail.
const QString SqlPostLedger =
    QStringLiteral("INSERT INTO tbl_SV_PaymentDetail (PaymentPK, ServiceFK, CustomerFK, Description, "
                   "TotalCome, FeeCome, FeeCharge, "
                   "TotalAmount, AddressTo, AddressFrom) VALUES (?,1,?,?,?,?,?,?,?,?)");
const QString SqlBill = QStringLiteral("INSERT INTO tbl_SV_PaymentPublic (ItemNo, PaymentPK, CustomerFK, "
                                       "PublicPK, PublicNumber, PublicOwner, PayPublic, "
                                       "FeeCharge, TotalAmount, ServiceFK, ServiceDetailFK, PayReady, "
                                       "PayDate, PayTime) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
const QString SqlBillLedger = QStringLiteral("INSERT INTO tbl_SV_PaymentDetail (PaymentPK, ServiceFK, "
                                             "Description, CustomerFK, FeeCharge, TotalAmount, AddressTo) "
                                             "VALUES (?,?,?,?,?,?,?)");
const QString SqlBank = QStringLiteral(
    "INSERT INTO tbl_SV_PaymentBank (ItemNo, PaymentPK, CustomerFK, BankPK, BankNumber, BankOwner, "
    "BankBranch, PayBank, "
    "FeeCharge, TotalAmount, ServiceFK, ServiceDetailFK, BankDetailFK, PayReady, PayDate, PayTime) "
    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
const QString SqlBankLedger = QStringLiteral("INSERT INTO tbl_SV_PaymentDetail (PaymentPK, ServiceFK, "
                                             "Description, CustomerFK, FeeCharge, TotalAmount, AddressTo) "
                                             "VALUES (?,?,?,?,?,?,?)");
// GroupFK is fixed at 4 here, and ServiceFK at 4 in the matching detail row, so neither is bound.
const QString SqlGoods = QStringLiteral("INSERT INTO tbl_SV_Product (PaymentPK, ItemNo, CustomerFK, GroupFK, "
                                        "ProductFK, PriceCash, Quantity, TotalAmount, "
                                        "PriceUnit) VALUES (?,?,?,4,?,?,?,?,?)");
const QString SqlGoodsLedger = QStringLiteral("INSERT INTO tbl_SV_PaymentDetail (PaymentPK, ServiceFK, "
                                              "Description, CustomerFK, FeeCharge, TotalAmount) "
                                              "VALUES (?,4,?,?,?,?)");

void Generator::MakeTransaction(const QDate& day, const QTime& time, const AutoCodeFormat& paymentFormat,
                                const AutoCodeFormat& postFormat) {
    // Most visitors are walk-ins; regular customers come back for their monthly bills.
    const Customer* c =
        m_rng.Chance(0.4) ? &m_customers[qsizetype(m_rng.Int(0, m_customers.size() - 1))] : nullptr;
    // Walk-ins are stored under customer key 0.
    const int customer = c ? c->pk : 0;

    QList<PostLine> posts;
    QList<BillLine> bills;
    QList<BankLine> banks;
    QList<GoodsLine> goods;
    // One draw decides the visit: 30 percent postal items, 34 bills, 10 bank transfers, 18 goods
    // and 8 a mix. The limits below are running sums of these shares.
    const double r = m_rng.Unit();
    if (r < 0.30) {
        AddPostItems(posts, c);
        if (m_rng.Chance(0.2))
            AddGoods(goods, true);
    } else if (r < 0.64) {
        AddBills(bills, c);
    } else if (r < 0.74) {
        AddBank(banks);
    } else if (r < 0.92) {
        AddGoods(goods, false);
    } else {
        AddBills(bills, c);
        if (m_rng.Chance(0.6))
            AddPostItems(posts, c);
        AddGoods(goods, false);
    }
    // Postal services without bands can leave the visit empty. A receipt must have at least one
    // line, so goods are sold instead.
    if (posts.isEmpty() && bills.isEmpty() && banks.isEmpty() && goods.isEmpty())
        AddGoods(goods, false);

    // Totals over the lines in the save's order: postal items, bills, bank transfers, goods.
    Satang total = 0, fee = 0;
    // l.total comes complete from the rate core, so the fees are not added to it again.
    for (const PostLine& l : posts) {
        total += l.total;
        fee += l.feeCharge;
    }
    for (const BillLine& l : bills) {
        total += l.pay + l.fee;
        fee += l.fee;
    }
    for (const BankLine& l : banks) {
        total += l.pay + l.fee;
        fee += l.fee;
    }
    // The fee of goods is the profit: three pieces at 800 that cost 400 add 2400 to the total and
    // 1200 to the fee.
    for (const GoodsLine& l : goods) {
        total += l.product->priceCash * l.quantity;
        fee += (l.product->priceCash - l.product->priceUnit) * l.quantity;
    }

    // Taken after the lines are made but written first, as the lines carry it as their PaymentPK.
    const qint64 pk = m_nextPayment++;
    const QString stamp = ThaiDate::ShortDate(day);
    const QString timeText = ThaiDate::ShortTime(time);
    // A regular customer's own number is written down in half of the visits, and a walk-in leaves
    // a fresh one in a fifth of them.
    const QString phone =
        c ? (m_rng.Chance(0.5) ? c->telephone : QString()) : (m_rng.Chance(0.2) ? Telephone() : QString());
    // DatePayment is in ISO form, which sorts correctly as text; the time and the added and
    // modified stamps use the program's short forms. The discount is 0 throughout.
    m_db.Execute(SqlHeader, {pk, BuildAutoCode(paymentFormat, pk), customer, day.toString(Qt::ISODate),
                             timeText, phone, Baht(total), Baht(fee), 0.0, stamp, m_user, stamp, m_user});
    ++m_stats.payments;

    // Line numbers start again at 1 for each kind of line, so a mixed receipt has several lines
    // with ItemNo 1.
    int item = 0;
    for (const PostLine& l : posts) {
        const qint64 postPK = m_nextPost++;
        // Asked for after the earlier lines have been inserted, so a code they carry counts as
        // taken.
        const QString postID = l.postID.isEmpty() ? SetupNewPostID(postFormat, postPK) : l.postID;
        QVariantList p{++item,
                       pk,
                       customer,
                       l.groupFK,
                       l.totalCome,
                       Baht(l.feeCome),
                       Baht(l.feeCharge),
                       Baht(l.total),
                       l.addressTo,
                       l.addressFrom,
                       l.specialFK,
                       postPK,
                       postID,
                       l.checkWeight ? 1 : 0};
        // Adds the three stamps as separate values, which brings the list to the 17 parameters of
        // SqlPost.
        p << HandOn(day, time, false);
        m_db.Execute(SqlPost, p);
        // The detail row has no column for the code, so it is put in front of the description,
        // which is cut to 175 characters.
        m_db.Execute(SqlPostLedger,
                     {pk, customer, postID + u'/' + l.description.left(175), l.totalCome, Baht(l.feeCome),
                      Baht(l.feeCharge), Baht(l.total), l.addressTo, l.addressFrom});
        ++m_stats.postLines;
    }
    item = 0;
    for (const BillLine& l : bills) {
        const qint64 publicPK = m_nextPublic++;
        QVariantList p{++item,          pk,           customer,
                       publicPK,        l.number,     l.owner,
                       Baht(l.pay),     Baht(l.fee),  Baht(l.pay + l.fee),
                       l.service->kind, l.service->pk};
        // Bills go to the providers on the next day; postal items and bank transfers are handed on
        // the same day.
        p << HandOn(day, time, true);
        m_db.Execute(SqlBill, p);
        // The description ends with the bill number, or with the owner's name when the number was
        // left out.
        m_db.Execute(SqlBillLedger,
                     {pk, l.service->kind,
                      l.service->name + QStringLiteral(": ") + (l.number.isEmpty() ? l.owner : l.number),
                      customer, Baht(l.fee), Baht(l.pay + l.fee), l.owner});
        ++m_stats.billLines;
    }
    item = 0;
    for (const BankLine& l : banks) {
        const qint64 bankPK = m_nextBank++;
        QVariantList p{++item,       pk,         customer,         bankPK,      l.number,
                       l.owner,      l.branch,   Baht(l.pay),      Baht(l.fee), Baht(l.pay + l.fee),
                       l.bank->kind, l.bank->pk, l.savings ? 1 : 2};
        // Follows the account type, written as 1 for savings and 2 otherwise.
        p << HandOn(day, time, false);
        m_db.Execute(SqlBank, p);
        m_db.Execute(SqlBankLedger,
                     {pk, l.bank->kind,
                      QStringLiteral("โอนเงิน ") + l.bank->name + QStringLiteral(": ") + l.number, customer,
                      Baht(l.fee), Baht(l.pay + l.fee), l.owner + u'/' + l.branch});
        ++m_stats.bankLines;
    }
    item = 0;
    for (const GoodsLine& l : goods) {
        // Repeats the sums made for the header, so the goods lines add up to what the header says.
        const Satang lineTotal = l.product->priceCash * l.quantity;
        const Satang profit = (l.product->priceCash - l.product->priceUnit) * l.quantity;
        m_db.Execute(SqlGoods, {pk, ++item, customer, l.product->pk, Baht(l.product->priceCash), l.quantity,
                                Baht(lineTotal), Baht(l.product->priceUnit)});
        m_db.Execute(SqlGoodsLedger, {pk, l.product->name, customer, Baht(profit), Baht(lineTotal)});
        ++m_stats.goodsLines;
    }
    // One detail row was written for each line above.
    m_stats.ledgerRows += posts.size() + bills.size() + banks.size() + goods.size();
}

void Generator::MakeDay(const QDate& day) {
    // Busier at the start of the month (bills) and on weekdays; quieter on Sundays.
    double factor = 0.85 + 0.3 * m_rng.Unit();
    // The two factors can meet: with 200 receipts a day and a middle draw, a Sunday early in the
    // month gets 200 * 0.7 * 1.15 = 161.
    if (day.dayOfWeek() == 7)
        factor *= 0.7;
    if (day.day() <= 10)
        factor *= 1.15;
    const int count = std::max(1, int(std::lround(m_opt.perDay * factor)));
    std::vector<int> minutes(static_cast<size_t>(count));
    // Minutes of the day from 08:00 to 16:59, so a visit comes before the closing at 17:00.
    for (int& m : minutes)
        m = int(m_rng.Int(8 * 60, 17 * 60 - 1));
    // Sorted so that receipt keys rise with the time of day; 545 becomes 09:05.
    std::sort(minutes.begin(), minutes.end());

    // The counter window loads the receipt-number format when it opens (that day's year) and the
    // postal code format at each save.
    const AutoCodeFormat paymentFormat = LoadAutoCodeFormat(m_db, AutoCodeKind::Payment, day);
    const AutoCodeFormat postFormat = LoadAutoCodeFormat(m_db, AutoCodeKind::Post, day);
    // The whole day is committed together. Without this SQLite would commit after each insert,
    // which is far slower for so many rows.
    Transaction tx(m_db);
    for (int m : minutes)
        MakeTransaction(day, QTime(m / 60, m % 60), paymentFormat, postFormat);
    tx.Commit();
}

GenStats Generator::Run() {
    const QDate last = m_opt.endDate;
    // The day after the same date years earlier, so both ends belong to the period: an end on 31
    // December starts it on a 1 January and gives whole years.
    const QDate first = last.addYears(-m_opt.years).addDays(1);
    m_stats.firstDay = first;
    m_stats.lastDay = last;
    // With openDays 3 and a last day of the 31st the limit is the 29th, so the 29th, 30th and 31st
    // stay open. With 0 it is the day after the last.
    m_handOnLimit = last.addDays(1 - m_opt.openDays);
    // The shop is set up on the day before the first sale, so no customer or product is younger
    // than a receipt.
    const QDate setupDay = first.addDays(-1);
    Clock::SetBusinessDate(setupDay);

    // Stops SQLite waiting for the disk at each commit. A crash could damage the file, but it is
    // still under its temporary name then. It must come before the first transaction, inside which
    // SQLite refuses the change.
    m_db.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    // A negative size is in KiB, so this allows about 200 MB of pages in memory.
    m_db.Execute(QStringLiteral("PRAGMA cache_size = -200000"));
    {
        // The start-up upgrade's seeding, so the file holds every service the program offers.
        EnsureOtherServiceKind();
        // These calls pass neither a connection nor a date; by now MainConnection is open and the
        // business date is set.
        UpdateEMS();
        UpdateECO();
    }
    {
        Transaction tx(m_db);
        SetShopSettings();
        MakeOtherServices(setupDay);
        MakeCustomers(setupDay);
        MakeGoods(setupDay);
        tx.Commit();
    }
    // After the commit above, because it needs the services just added, and before the days, which
    // draw from its lists.
    LoadRates();
    // Read once here and counted in memory afterwards, which saves a query for each receipt and
    // line.
    m_nextPayment = m_db.NextKey(QStringLiteral("tbl_SV_Payment"), QStringLiteral("PaymentPK"));
    m_nextPost = m_db.NextKey(QStringLiteral("tbl_SV_PaymentPost"), QStringLiteral("PostPK"));
    m_nextPublic = m_db.NextKey(QStringLiteral("tbl_SV_PaymentPublic"), QStringLiteral("PublicPK"));
    m_nextBank = m_db.NextKey(QStringLiteral("tbl_SV_PaymentBank"), QStringLiteral("BankPK"));

    // Days run in order, so keys and tracking serials rise with the date.
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        MakeDay(day);
        // Progress is optional, so an empty function is allowed. It is reported on each 1 January,
        // once that day's receipts are in.
        if (m_progress && (day.day() == 1 && day.month() == 1))
            m_progress(
                QStringLiteral("%1: %2 transactions").arg(day.toString(Qt::ISODate)).arg(m_stats.payments));
    }
    // The business date is global, so it is released once the shop is complete.
    Clock::Reset();
    return m_stats;
}

} // namespace

GenStats GenerateShop(const GenOptions& options, const std::function<void(const QString&)>& progress) {
    // Checked before work starts, since filling the database takes long.
    if (QFileInfo::exists(options.outPath))
        throw MakeDb::BuildError(
            QStringLiteral("%1 already exists; it is never overwritten").arg(options.outPath));
    // Filled under another name and moved into place when complete, so an interrupted run never
    // leaves a half-filled file under the real name.
    const QString filling = options.outPath + QStringLiteral(".filling");
    // Clears what an interrupted run may have left, so that the build starts from nothing.
    QFile::remove(filling);
    MakeDb::BuildMainDatabase(filling, options.dataDir, MakeDb::AdminPasswordFromEnvironment());
    try {
        // The connection goes into the global because the start-up upgrade functions are called
        // without one. db is just a shorter name for it and must not be used after the reset.
        MainConnection = std::make_unique<Connection>();
        Connection& db = *MainConnection;
        CurrentUserPK = 1;
        db.Open(filling);
        Generator g(options, db, progress);
        GenStats stats = g.Run();
        // Closed before the rename, so SQLite has finished with the file when its name changes.
        db.Close();
        MainConnection.reset();
        // QFile::rename does not replace an existing file, so one that has appeared meanwhile is
        // kept and this fails. The error then passes through the handler below, which removes the
        // filled file.
        if (!QFile::rename(filling, options.outPath))
            throw MakeDb::BuildError(QStringLiteral("cannot create %1").arg(options.outPath));
        return stats;
    } catch (...) {
        // The connection goes first, since some systems do not delete a file that is still open.
        // The error is then passed on to the caller unchanged.
        MainConnection.reset();
        QFile::remove(filling);
        throw;
    }
}
