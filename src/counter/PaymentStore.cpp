/*
 * Moves a counter transaction between a PaymentDraft and the database. The load functions turn
 * joined rows into CounterLine lists, so the order of each SELECT and of the cells appended from
 * it must match the column enums in PaymentDraft.h. SaveData does the whole write on one
 * Transaction: it settles the key and receipt number, runs the refusing checks, adds up the
 * totals, and then replaces the lines of each kind. Each line goes both to the table of its kind
 * and, as a summary row, to tbl_SV_PaymentDetail, where ServiceFK tells the kinds apart. The code
 * helpers look for numbers not yet in the tables, so their answers hold only while no other
 * counter can write.
 */
#include "counter/PaymentStore.h"

#include "platform/db/Connection.h"
#include "platform/ui/ThaiDate.h"

#include <functional>

namespace {

// NULL, for example a name whose LEFT JOIN found no row, becomes an empty cell.
QString Text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// NULL becomes an amount of zero, so a money cell loaded from the database always holds a
// formatted amount.
QString Money(const QVariant& v) {
    return Currency::FromDouble(v.isNull() ? 0.0 : v.toDouble()).Format();
}

// NULL becomes "0", the same key KeyOfCell gives for text without a number, so a missing key stays
// 0 when the line is saved again.
QString Key(const QVariant& v) {
    return QString::number(v.isNull() ? 0 : v.toLongLong());
}

bool PaymentIDTaken(Connection& conn, const QString& code) {
    return CheckExistCode(conn, code) > 0;
}

bool PostIDTaken(Connection& conn, const QString& code) {
    return conn.Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PaymentPost WHERE PostID = ?"), {code})
               .toLongLong() > 0;
}

// From n on: the cut code of each running number, then its widened code, the first one free.
QString StepToFreeCode(const AutoCodeFormat& format, qint64 n,
                       const std::function<bool(const QString&)>& taken) {
    // The loop has no upper limit. It ends because each m gives a different widened code and the
    // table holds a finite number of them, whereas cut codes may repeat.
    for (qint64 m = n;; ++m) {
        const QString cut = BuildAutoCode(format, m);
        // The cut code of n itself is skipped because both callers have already found it taken.
        // With n = 120 the order is: wide 120, cut 121, wide 121, cut 122 and so on.
        if (m != n && !taken(cut))
            return cut;
        const QString wide = WidenedAutoCode(format, m);
        if (!taken(wide))
            return wide;
    }
}

QVariant Dbl(Currency c) {
    return c.ToDouble();
}

} // namespace

qint64 NextTransactionPK(Connection& conn) {
    return conn.NextKey(QStringLiteral("tbl_SV_Payment"), QStringLiteral("PaymentPK"));
}

// Returns how many other transactions carry the number, not just a flag. exceptPK leaves out the
// transaction being saved, so an edited payment does not collide with its own row. The number is
// trimmed here because SaveData also stores it trimmed.
int CheckExistCode(Connection& conn, const QString& paymentID, qint64 exceptPK) {
    return int(conn.Scalar(QStringLiteral(
                               "SELECT count(*) FROM tbl_SV_Payment WHERE PaymentID = ? AND PaymentPK <> ?"),
                           {paymentID.trimmed(), exceptPK})
                   .toLongLong());
}

// Pads a short number with zeros but never cuts a long one: with Digits = 4, 57 gives "0057" and
// 12345 stays "12345". That keeps the codes of different numbers apart even after the digits
// overflow.
QString WidenedAutoCode(const AutoCodeFormat& format, qint64 n) {
    const QString digits = QString::number(n);
    return format.Prefix + format.Dash + format.Year +
           (digits.size() < format.Digits ? digits.rightJustified(format.Digits, QLatin1Char('0')) : digits);
}

// The code is built from the payment's key, but when it is taken the search moves on, so the
// number in the receipt need not equal the key. Nothing is reserved here; the caller must hold the
// transaction until the payment is inserted.
QString AutoPaymentID(Connection& conn, const AutoCodeFormat& format, qint64 key) {
    const QString code = BuildAutoCode(format, key);
    if (!PaymentIDTaken(conn, code))
        return code;
    return StepToFreeCode(format, key, [&conn](const QString& c) { return PaymentIDTaken(conn, c); });
}

// Tries three things in turn: the code of postPK, the code moved on by the number of lines already
// carrying it, and then the step-by-step search. During a save the lines inserted earlier in the
// same loop are already in the table, so two automatic lines of one draft get different codes.
QString NewPostID(Connection& conn, const AutoCodeFormat& format, qint64 postPK) {
    const QString code = BuildAutoCode(format, postPK);
    const qint64 c =
        conn.Scalar(QStringLiteral("SELECT count(*) FROM tbl_SV_PaymentPost WHERE PostID = ?"), {code})
            .toLongLong();
    if (c == 0)
        return code;
    // If two lines already carry the code of postPK 120, c is 2 and the code of 122 is tried. That
    // one may be taken as well, hence the second check.
    const QString replacement = BuildAutoCode(format, postPK + c);
    if (!PostIDTaken(conn, replacement))
        return replacement;
    return StepToFreeCode(format, postPK, [&conn](const QString& t) { return PostIDTaken(conn, t); });
}

// Confirms that the customer and the service or goods rows chosen in the lines still exist, since
// they may have been deleted after the clerk picked them. It stops at the first missing row, in
// the order customer, postal, bills, banks, goods, and returns nullopt when all are found. It only
// reads, so SaveData can refuse before anything is written.
std::optional<CheckFailure> CheckRowsExist(Connection& conn, const PaymentDraft& draft) {
    // Each query selects the constant 1, so a value that is not valid can only mean that no row
    // matched, never a NULL column.
    auto exists = [&conn](const QString& sql, const QVariantList& params) {
        return conn.Scalar(sql, params).isValid();
    };
    const qint64 customer = KeyOfCell(draft.CustomerKey);
    // An empty key is refused without a query. Text that does not start with a number is looked up
    // as key 0.
    if (draft.CustomerKey.isEmpty() ||
        !exists(QStringLiteral("SELECT 1 FROM tbl_AR_Customer WHERE CustomerPK = ?"), {customer})) {
        CheckFailure f;
        f.Message = QStringLiteral("กรุณาเลือกรายชื่อลูกค้าให้เรียบร้อยก่อนด้วย.");
        f.Focus = CounterField::CustomerID;
        return f;
    }
    // The text ends with the row number as the clerk counts it, so callers pass i + 1: the line at
    // index 0 is reported as 1.
    auto lineFailure = [](const QString& text, int row, int tab) {
        CheckFailure f;
        f.Message = text + QString::number(row);
        f.Tab = tab;
        return f;
    };
    for (int i = 0; i < draft.Post.size(); ++i) {
        const CounterLine& line = draft.Post.at(i);
        const bool groupThere = exists(QStringLiteral("SELECT 1 FROM tbl_SV_PostGroup WHERE PostGroupPK = ?"),
                                       {KeyOfCell(Cell(line, PostCol::PostGroupPK))});
        // A postal line needs both its group and its special service. The second query is skipped
        // when the group is missing, as the message is the same either way.
        if (!groupThere || !exists(QStringLiteral("SELECT 1 FROM tbl_SV_PostSpecial WHERE PostSpecialPK = ?"),
                                   {KeyOfCell(Cell(line, PostCol::SpecialPK))}))
            return lineFailure(QStringLiteral("กรุณาเลือกบริการไปรษณีย์ให้เรียบร้อยก่อนในรายการที่ "), i + 1, TabPost);
    }
    // Bills and bank transfers choose from the same rate table, split by ServiceFK: 7 is a bank,
    // everything else a bill service. A bank picked in a bill line is therefore refused here, and
    // a bill service in a bank line by the next loop.
    for (int i = 0; i < draft.Bills.size(); ++i)
        if (!exists(QStringLiteral(
                        "SELECT 1 FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK = ? AND ServiceFK <> 7"),
                    {KeyOfCell(Cell(draft.Bills.at(i), BillCol::ServiceDetailFK))}))
            return lineFailure(QStringLiteral("กรุณาเลือกบริการชำระเงินให้เรียบร้อยก่อนในรายการที่ "), i + 1, TabBills);
    for (int i = 0; i < draft.Banks.size(); ++i)
        if (!exists(QStringLiteral(
                        "SELECT 1 FROM tbl_SV_ServiceDetail WHERE ServiceDetailPK = ? AND ServiceFK = 7"),
                    {KeyOfCell(Cell(draft.Banks.at(i), BankCol::ServiceDetailFK))}))
            return lineFailure(QStringLiteral("กรุณาเลือกธนาคารให้เรียบร้อยก่อนในรายการที่ "), i + 1, TabBanks);
    for (int i = 0; i < draft.Goods.size(); ++i)
        if (!exists(QStringLiteral("SELECT 1 FROM tbl_IC_Product WHERE ProductPK = ?"),
                    {KeyOfCell(Cell(draft.Goods.at(i), GoodsCol::ProductPK))}))
            return lineFailure(QStringLiteral("กรุณาเลือกรายการสินค้าให้เรียบร้อยก่อนในรายการที่ "), i + 1, TabGoods);
    return std::nullopt;
}

// Returns false and leaves the draft untouched when the payment does not exist. On success it
// fills only the header fields: NewTransaction, AutoCode and the four line lists stay as they were
// and are the caller's to set. The LEFT JOIN lets a payment load even when its customer is gone.
bool LoadPaymentHeader(Connection& conn, qint64 paymentPK, PaymentDraft& draft) {
    Recordset rs = conn.Query(
        QStringLiteral(
            "SELECT p.PaymentPK, p.PaymentID, p.Telephone, p.DatePayment, c.CustomerPK, c.CustomerID, "
            "c.CustomerName FROM tbl_SV_Payment p LEFT JOIN tbl_AR_Customer c ON c.CustomerPK = "
            "p.CustomerFK WHERE p.PaymentPK = ?"),
        {paymentPK});
    if (rs.Eof())
        return false;
    draft.TransactionPK = rs.Int(QStringLiteral("PaymentPK"));
    draft.PaymentID = rs.Text(QStringLiteral("PaymentID"));
    // The number as saved is kept apart from the editable one, so SaveData can tell whether the
    // clerk changed it and skip the duplicate check when not.
    draft.PaymentIDTag = draft.PaymentID;
    draft.Telephone = rs.Text(QStringLiteral("Telephone"));
    // Only the first ten characters are parsed, so "2024-05-01T00:00:00" is read as 2024-05-01. A
    // missing or unreadable date leaves the draft's previous date in place.
    const QDate day = QDate::fromString(rs.Text(QStringLiteral("DatePayment")).left(10), Qt::ISODate);
    if (day.isValid())
        draft.DatePayment = day;
    // All three customer fields are cleared so that a reused draft does not keep the previous
    // customer. With the key empty, CheckRowsExist refuses the save until a customer is chosen.
    if (rs.IsNull(QStringLiteral("CustomerPK"))) {
        draft.CustomerKey.clear();
        draft.CustomerID.clear();
        draft.CustomerName.clear();
    } else {
        draft.CustomerKey = QString::number(rs.Int(QStringLiteral("CustomerPK")));
        draft.CustomerID = rs.Text(QStringLiteral("CustomerID"));
        draft.CustomerName = rs.Text(QStringLiteral("CustomerName"));
    }
    return true;
}

// Column 1 is filled from ItemNo, while the row's own key goes to the PostPK column. The
// description is not read from the line but from the special service's current name, so renaming
// the service changes what an old payment shows.
QList<CounterLine> LoadPostLines(Connection& conn, qint64 paymentPK) {
    const Recordset rs = conn.Query(
        QStringLiteral(
            "SELECT l.ItemNo, l.GroupFK, s.PostSpecialName, l.TotalCome, l.FeeCome, l.FeeCharge, "
            "l.TotalAmount, l.AddressTo, l.AddressFrom, l.SpecialFK, l.PostPK, l.PostID, l.CheckWeight "
            "FROM tbl_SV_PaymentPost l LEFT JOIN tbl_SV_PostSpecial s ON s.PostSpecialPK = l.SpecialFK "
            "WHERE l.PaymentPK = ? ORDER BY l.ItemNo, l.PostPK"),
        {paymentPK});
    QList<CounterLine> lines;
    for (const auto& r : rs.Rows()) {
        // Thirteen cells in PostCol order, from PK to CheckWeight. The weight flag is normalised
        // here: a stored 1 becomes "true", and NULL becomes "false".
        lines.append({Key(r[0]), Key(r[1]), Text(r[2]), Money(r[3]), Money(r[4]), Money(r[5]), Money(r[6]),
                      Text(r[7]), Text(r[8]), Key(r[9]), Key(r[10]), Text(r[11]),
                      FlagOfCell(Text(r[12])) ? QStringLiteral("true") : QStringLiteral("false")});
    }
    return lines;
}

// The group name is found through the service detail's ServiceFK, not through the line's own.
// Column 1 holds the saved PublicPK, whereas NewBillLine puts a row number there.
QList<CounterLine> LoadBillLines(Connection& conn, qint64 paymentPK) {
    const Recordset rs = conn.Query(
        QStringLiteral(
            "SELECT l.PublicPK, m.ServiceName, d.ServiceDetailName, l.PublicNumber, l.PublicOwner, "
            "l.PayPublic, l.FeeCharge, l.TotalAmount, l.ServiceFK, l.ServiceDetailFK "
            "FROM tbl_SV_PaymentPublic l "
            "LEFT JOIN tbl_SV_ServiceDetail d ON d.ServiceDetailPK = l.ServiceDetailFK "
            "LEFT JOIN tbl_SV_ServiceMain m ON m.ServicePK = d.ServiceFK "
            "WHERE l.PaymentPK = ? ORDER BY l.ItemNo, l.PublicPK"),
        {paymentPK});
    QList<CounterLine> lines;
    for (const auto& r : rs.Rows()) {
        // The service name r[2] is used twice, for ServiceName and for ServiceDetailName; the save
        // builds the summary text from the latter.
        lines.append({Key(r[0]), Text(r[1]), Text(r[2]), Text(r[3]), Text(r[4]), Money(r[5]), Money(r[6]),
                      Money(r[7]), Key(r[8]), Key(r[9]), Text(r[2])});
    }
    return lines;
}

// The bank's name r[1] fills both BankName and ServiceDetailName. BankDetailName comes from
// tbl_SV_BankDetail, and SaveData turns that text back into BankDetailFK, so the wording in the
// table matters for the next save.
QList<CounterLine> LoadBankLines(Connection& conn, qint64 paymentPK) {
    const Recordset rs = conn.Query(
        QStringLiteral("SELECT l.BankPK, d.ServiceDetailName, t.BankDetailName, l.BankNumber, l.BankOwner, "
                       "l.BankBranch, l.PayBank, l.FeeCharge, l.TotalAmount, l.ServiceFK, l.ServiceDetailFK "
                       "FROM tbl_SV_PaymentBank l "
                       "LEFT JOIN tbl_SV_ServiceDetail d ON d.ServiceDetailPK = l.ServiceDetailFK "
                       "LEFT JOIN tbl_SV_BankDetail t ON t.BankDetailPK = l.BankDetailFK "
                       "WHERE l.PaymentPK = ? ORDER BY l.ItemNo, l.BankPK"),
        {paymentPK});
    QList<CounterLine> lines;
    for (const auto& r : rs.Rows()) {
        lines.append({Key(r[0]), Text(r[1]), Text(r[2]), Text(r[3]), Text(r[4]), Text(r[5]), Money(r[6]),
                      Money(r[7]), Money(r[8]), Key(r[9]), Key(r[10]), Text(r[1])});
    }
    return lines;
}

// Both prices come from the saved line, so a later price change does not alter an old payment; the
// ID, name and unit come from the current product row. Profit is not stored in tbl_SV_Product and
// is worked out again here.
QList<CounterLine> LoadGoodsLines(Connection& conn, qint64 paymentPK) {
    const Recordset rs = conn.Query(
        QStringLiteral("SELECT l.ProductFK, p.ProductID, p.ProductName, u.UnitName, l.PriceCash, l.Quantity, "
                       "l.TotalAmount, l.PriceUnit FROM tbl_SV_Product l "
                       "LEFT JOIN tbl_IC_Product p ON p.ProductPK = l.ProductFK "
                       "LEFT JOIN tbl_IC_Unit u ON u.UnitPK = p.UnitFK "
                       "WHERE l.PaymentPK = ? ORDER BY l.ItemNo"),
        {paymentPK});
    QList<CounterLine> lines;
    for (const auto& r : rs.Rows()) {
        // Both prices are rounded before they are subtracted, so the profit agrees with the prices
        // shown. Sold at 12.50 with a cost of 10.00 and a quantity of 3, the line shows a profit
        // of 7.50.
        const Currency cash = Currency::FromDouble(r[4].toDouble()).Rounded();
        const Currency cost = Currency::FromDouble(r[7].toDouble()).Rounded();
        const qint64 quantity = r[5].isNull() ? 0 : r[5].toLongLong();
        lines.append({Key(r[0]), Text(r[1]), Text(r[2]), Text(r[3]), cash.Format(), QString::number(quantity),
                      Money(r[6]), cost.Format(), ((cash - cost) * quantity).Format()});
    }
    return lines;
}

// Writes the draft as a new payment or over an existing one. The outcome carries either Refused or
// the final key and receipt number; the draft is const, so the caller must take those two from the
// outcome. The checks come before the first insert, update or delete, and the order must stay so.
SaveOutcome SaveData(Connection& conn, const PaymentDraft& draft, const SaveContext& context) {
    SaveOutcome out;
    // Opened before any key or number is read, so that what is found free is still free when it is
    // written. The refusals below return without reaching Commit.
    Transaction tx(conn);

    // Loaded once, so all postal codes generated in this save share one format. The receipt
    // number's format comes ready in the context instead.
    const AutoCodeFormat postFormat = LoadAutoCodeFormat(conn, AutoCodeKind::Post, context.Today);
    const QString stamp = ThaiDate::ShortDate(context.Today);
    const qint64 customer = KeyOfCell(draft.CustomerKey);

    // Header: the key and the automatic number are taken under the write lock, and a typed
    // number is checked again here, since another counter may have saved it meanwhile.
    qint64 key = draft.TransactionPK;
    QString paymentID = draft.PaymentID.trimmed();
    // A new payment ignores the draft's TransactionPK. Its receipt number is replaced only when
    // the auto-number box is ticked; otherwise the typed one is kept.
    if (draft.NewTransaction) {
        key = NextTransactionPK(conn);
        if (draft.NumberedAtSave())
            paymentID = AutoPaymentID(conn, context.PaymentFormat, key);
    } else if (!conn.Scalar(QStringLiteral("SELECT 1 FROM tbl_SV_Payment WHERE PaymentPK = ?"), {key})
                    .isValid()) {
        // The payment being edited no longer exists. Going on would update no header but still
        // insert lines under its key.
        CheckFailure f;
        f.Message = QStringLiteral("ไม่พบข้อมูลที่คุณต้องการค้นหา.");
        out.Refused = f;
        return out;
    }
    // An unchanged number is not checked, so an old payment can be saved again even if its number
    // is already shared. A new payment has an empty tag, so any number it has, automatic or typed,
    // is checked.
    if (paymentID != draft.PaymentIDTag.trimmed() && CheckExistCode(conn, paymentID, key) > 0) {
        out.Refused = DuplicateNumber(paymentID);
        return out;
    }
    if (auto gone = CheckRowsExist(conn, draft)) {
        out.Refused = gone;
        return out;
    }

    Currency total, fee;
    // Rounds after each addition and takes the lists in the same order as CalFee, so the stored
    // total matches the running total on the counter. Cells that hold no amount add nothing.
    auto sum = [&total, &fee](const QList<CounterLine>& lines, int totalCol, int feeCol) {
        for (const CounterLine& line : lines) {
            total = (total + MoneyOfCell(Cell(line, totalCol))).Rounded();
            fee = (fee + MoneyOfCell(Cell(line, feeCol))).Rounded();
        }
    };
    sum(draft.Post, PostCol::TotalAmount, PostCol::FeeCharge);
    sum(draft.Bills, BillCol::TotalAmount, BillCol::FeeCharge);
    sum(draft.Banks, BankCol::TotalAmount, BankCol::FeeCharge);
    // Goods have no fee column; their profit counts as the fee. A postal fee of 5.00 and a goods
    // profit of 7.50 give a TotalFeeCharge of 12.50.
    sum(draft.Goods, GoodsCol::TotalAmount, GoodsCol::TotalProfit);

    // The fields written by both insert and update. DatePayment is stored in ISO form because
    // LoadPaymentHeader parses it that way, unlike the modified stamp, which uses ThaiDate.
    const FieldValues header = {
        {QStringLiteral("PaymentID"), paymentID},
        {QStringLiteral("CustomerFK"), customer},
        {QStringLiteral("DatePayment"), draft.DatePayment.toString(Qt::ISODate)},
        {QStringLiteral("TimePayment"), ThaiDate::ShortTime(context.Time)},
        {QStringLiteral("Telephone"), draft.Telephone.trimmed()},
        {QStringLiteral("TotalAmount"), Dbl(total)},
        {QStringLiteral("TotalFeeCharge"), Dbl(fee)},
        {QStringLiteral("TotalDiscount"), Dbl(context.Discount.Rounded())},
        {QStringLiteral("DateModified"), stamp},
        {QStringLiteral("LastUserFK"), context.UserPK},
    };
    if (draft.NewTransaction) {
        // The key and the added-by fields are set only on insert, so an edit keeps who first
        // entered the payment and when.
        FieldValues row = {{QStringLiteral("PaymentPK"), key},
                           {QStringLiteral("DateAdded"), stamp},
                           {QStringLiteral("AddedByFK"), context.UserPK}};
        row.append(header);
        conn.Insert(QStringLiteral("tbl_SV_Payment"), row);
    } else {
        conn.Update(QStringLiteral("tbl_SV_Payment"), QStringLiteral("PaymentPK"), key, header);
    }

    const QString detail = QStringLiteral("tbl_SV_PaymentDetail");
    auto money = [](const CounterLine& line, int col) { return Dbl(MoneyOfCell(Cell(line, col))); };

    // Postal items.
    conn.Execute(QStringLiteral("DELETE FROM tbl_SV_PaymentDetail WHERE PaymentPK = ? AND ServiceFK = 1"),
                 {key});
    // Lines are replaced rather than compared: the old rows go first, so lines removed in the grid
    // disappear. It also keeps NewPostID from counting this payment's former rows.
    conn.Execute(QStringLiteral("DELETE FROM tbl_SV_PaymentPost WHERE PaymentPK = ?"), {key});
    // Read once and then counted up by the loop, which works only because no other counter can
    // insert in between. Saving again gives the lines new keys; PostPK from the draft is not
    // reused.
    qint64 postPK = conn.NextKey(QStringLiteral("tbl_SV_PaymentPost"), QStringLiteral("PostPK"));
    for (int i = 0; i < draft.Post.size(); ++i, ++postPK) {
        const CounterLine& l = draft.Post.at(i);
        QString postID = Cell(l, PostCol::PostID);
        // Only a cell holding the marker gets a generated code. Typed codes and those of loaded
        // lines are stored as they are.
        if (postID == AutoPostIDMarker())
            postID = NewPostID(conn, postFormat, postPK);
        conn.Insert(QStringLiteral("tbl_SV_PaymentPost"),
                    {{QStringLiteral("PostPK"), postPK},
                     {QStringLiteral("PaymentPK"), key},
                     {QStringLiteral("ItemNo"), i + 1},
                     {QStringLiteral("CustomerFK"), customer},
                     {QStringLiteral("GroupFK"), KeyOfCell(Cell(l, PostCol::PostGroupPK))},
                     {QStringLiteral("ServiceFK"), 1},
                     {QStringLiteral("SpecialFK"), KeyOfCell(Cell(l, PostCol::SpecialPK))},
                     {QStringLiteral("TotalCome"), money(l, PostCol::Weight)},
                     {QStringLiteral("FeeCome"), money(l, PostCol::FeePost)},
                     {QStringLiteral("FeeCharge"), money(l, PostCol::FeeCharge)},
                     {QStringLiteral("TotalAmount"), money(l, PostCol::TotalAmount)},
                     {QStringLiteral("AddressTo"), Cell(l, PostCol::AddressTo)},
                     {QStringLiteral("AddressFrom"), Cell(l, PostCol::AddressFrom)},
                     {QStringLiteral("PostID"), postID},
                     {QStringLiteral("CheckWeight"), FlagOfCell(Cell(l, PostCol::CheckWeight)) ? 1 : 0}});
        // The summary text is the code, a slash and at most 175 characters of the description; the
        // limit does not include the code. ServiceFK 1 must match the delete above, or the next
        // save would leave these rows behind.
        conn.Insert(detail, {{QStringLiteral("PaymentPK"), key},
                             {QStringLiteral("ServiceFK"), 1},
                             {QStringLiteral("CustomerFK"), customer},
                             {QStringLiteral("Description"),
                              postID + QStringLiteral("/") + Cell(l, PostCol::Description).left(175)},
                             {QStringLiteral("TotalCome"), money(l, PostCol::Weight)},
                             {QStringLiteral("FeeCome"), money(l, PostCol::FeePost)},
                             {QStringLiteral("FeeCharge"), money(l, PostCol::FeeCharge)},
                             {QStringLiteral("TotalAmount"), money(l, PostCol::TotalAmount)},
                             {QStringLiteral("AddressTo"), Cell(l, PostCol::AddressTo)},
                             {QStringLiteral("AddressFrom"), Cell(l, PostCol::AddressFrom)}});
    }

    // Bills: every kind but postal items, goods and bank transfers.
    conn.Execute(
        QStringLiteral("DELETE FROM tbl_SV_PaymentDetail WHERE PaymentPK = ? AND ServiceFK NOT IN (1, 4, 7)"),
        {key});
    conn.Execute(QStringLiteral("DELETE FROM tbl_SV_PaymentPublic WHERE PaymentPK = ?"), {key});
    qint64 publicPK = conn.NextKey(QStringLiteral("tbl_SV_PaymentPublic"), QStringLiteral("PublicPK"));
    for (int i = 0; i < draft.Bills.size(); ++i, ++publicPK) {
        const CounterLine& l = draft.Bills.at(i);
        // The kind decides which delete clears the summary row. A bill line must not carry 7 or 4,
        // because the bank and goods deletes further down in this same save would remove its
        // summary row again.
        const qint64 kind = KeyOfCell(Cell(l, BillCol::ServiceFK));
        const QString number = Cell(l, BillCol::PublicNumber);
        const QString owner = Cell(l, BillCol::PublicOwner);
        conn.Insert(QStringLiteral("tbl_SV_PaymentPublic"),
                    {{QStringLiteral("PublicPK"), publicPK},
                     {QStringLiteral("PaymentPK"), key},
                     {QStringLiteral("ItemNo"), i + 1},
                     {QStringLiteral("CustomerFK"), customer},
                     {QStringLiteral("ServiceFK"), kind},
                     {QStringLiteral("ServiceDetailFK"), KeyOfCell(Cell(l, BillCol::ServiceDetailFK))},
                     {QStringLiteral("PublicNumber"), number},
                     {QStringLiteral("PublicOwner"), owner},
                     {QStringLiteral("PayPublic"), money(l, BillCol::PayPublic)},
                     {QStringLiteral("FeeCharge"), money(l, BillCol::FeeCharge)},
                     {QStringLiteral("TotalAmount"), money(l, BillCol::TotalAmount)}});
        // The text names the service and then the bill number, or the owner when the number is
        // empty.
        conn.Insert(detail, {{QStringLiteral("PaymentPK"), key},
                             {QStringLiteral("ServiceFK"), kind},
                             {QStringLiteral("CustomerFK"), customer},
                             {QStringLiteral("Description"), Cell(l, BillCol::ServiceDetailName) +
                                                                 QStringLiteral(": ") +
                                                                 (number.isEmpty() ? owner : number)},
                             {QStringLiteral("FeeCharge"), money(l, BillCol::FeeCharge)},
                             {QStringLiteral("TotalAmount"), money(l, BillCol::TotalAmount)},
                             {QStringLiteral("AddressTo"), owner}});
    }

    // Bank transfers.
    conn.Execute(QStringLiteral("DELETE FROM tbl_SV_PaymentDetail WHERE PaymentPK = ? AND ServiceFK = 7"),
                 {key});
    conn.Execute(QStringLiteral("DELETE FROM tbl_SV_PaymentBank WHERE PaymentPK = ?"), {key});
    qint64 bankPK = conn.NextKey(QStringLiteral("tbl_SV_PaymentBank"), QStringLiteral("BankPK"));
    for (int i = 0; i < draft.Banks.size(); ++i, ++bankPK) {
        const CounterLine& l = draft.Banks.at(i);
        // Must be 7 for a transfer: the delete above finds old summary rows by that value alone.
        const qint64 kind = KeyOfCell(Cell(l, BankCol::ServiceFK));
        // Compared as exact text. Anything else, an empty cell included, is stored as BankDetailFK
        // 2.
        const bool savings = Cell(l, BankCol::BankDetailName) == QStringLiteral("ออมทรัพย์");
        conn.Insert(QStringLiteral("tbl_SV_PaymentBank"),
                    {{QStringLiteral("BankPK"), bankPK},
                     {QStringLiteral("PaymentPK"), key},
                     {QStringLiteral("ItemNo"), i + 1},
                     {QStringLiteral("CustomerFK"), customer},
                     {QStringLiteral("BankNumber"), Cell(l, BankCol::BankNumber)},
                     {QStringLiteral("BankOwner"), Cell(l, BankCol::BankOwner)},
                     {QStringLiteral("BankBranch"), Cell(l, BankCol::BankBranch)},
                     {QStringLiteral("PayBank"), money(l, BankCol::PayBank)},
                     {QStringLiteral("FeeCharge"), money(l, BankCol::FeeCharge)},
                     {QStringLiteral("TotalAmount"), money(l, BankCol::TotalAmount)},
                     {QStringLiteral("ServiceFK"), kind},
                     {QStringLiteral("ServiceDetailFK"), KeyOfCell(Cell(l, BankCol::ServiceDetailFK))},
                     {QStringLiteral("BankDetailFK"), savings ? 1 : 2}});
        conn.Insert(detail,
                    {{QStringLiteral("PaymentPK"), key},
                     {QStringLiteral("ServiceFK"), kind},
                     {QStringLiteral("CustomerFK"), customer},
                     {QStringLiteral("Description"), QStringLiteral("โอนเงิน ") + Cell(l, BankCol::BankName) +
                                                         QStringLiteral(": ") + Cell(l, BankCol::BankNumber)},
                     {QStringLiteral("FeeCharge"), money(l, BankCol::FeeCharge)},
                     {QStringLiteral("TotalAmount"), money(l, BankCol::TotalAmount)},
                     {QStringLiteral("AddressTo"),
                      Cell(l, BankCol::BankOwner) + QStringLiteral("/") + Cell(l, BankCol::BankBranch)}});
    }

    // Goods.
    conn.Execute(QStringLiteral("DELETE FROM tbl_SV_PaymentDetail WHERE PaymentPK = ? AND ServiceFK = 4"),
                 {key});
    conn.Execute(QStringLiteral("DELETE FROM tbl_SV_Product WHERE PaymentPK = ?"), {key});
    // Goods rows get no key of their own; PaymentPK and ItemNo place them, and LoadGoodsLines
    // sorts by ItemNo to restore the grid order.
    for (int i = 0; i < draft.Goods.size(); ++i) {
        const CounterLine& l = draft.Goods.at(i);
        conn.Insert(QStringLiteral("tbl_SV_Product"),
                    {{QStringLiteral("PaymentPK"), key},
                     {QStringLiteral("ItemNo"), i + 1},
                     {QStringLiteral("CustomerFK"), customer},
                     {QStringLiteral("GroupFK"), 4},
                     {QStringLiteral("ProductFK"), KeyOfCell(Cell(l, GoodsCol::ProductPK))},
                     {QStringLiteral("PriceCash"), money(l, GoodsCol::PriceCash)},
                     {QStringLiteral("Quantity"), QuantityOfCell(Cell(l, GoodsCol::Quantity))},
                     {QStringLiteral("TotalAmount"), money(l, GoodsCol::TotalAmount)},
                     {QStringLiteral("PriceUnit"), money(l, GoodsCol::PriceUnit)}});
        // The profit goes into FeeCharge here, in line with the header's TotalFeeCharge, which
        // also counts it as a fee.
        conn.Insert(detail, {{QStringLiteral("PaymentPK"), key},
                             {QStringLiteral("ServiceFK"), 4},
                             {QStringLiteral("CustomerFK"), customer},
                             {QStringLiteral("Description"), Cell(l, GoodsCol::ProductName)},
                             {QStringLiteral("FeeCharge"), money(l, GoodsCol::TotalProfit)},
                             {QStringLiteral("TotalAmount"), money(l, GoodsCol::TotalAmount)}});
    }

    // Header, lines and summary rows become permanent together. The outcome is filled only
    // afterwards, so a key is handed back only for a committed payment.
    tx.Commit();
    out.PaymentPK = key;
    out.PaymentID = paymentID;
    return out;
}
