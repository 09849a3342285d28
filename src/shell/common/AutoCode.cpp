/*
 * Reads how one kind of code is to look from the settings row and turns a running number into the
 * finished text. The loader picks the statement by kind, fetches a single row and passes its four
 * raw values to the converter, which settles NULLs and bad lengths. Building the code afterwards
 * touches no database, so one loaded format can serve several numbers.
 */
#include "shell/common/AutoCode.h"

#include "platform/db/Connection.h"
#include "platform/ui/ThaiDate.h"

namespace {

bool StoredTrue(const QVariant& v) {
    return !v.isNull() && v.toLongLong() != 0;
}

// One statement per kind: the column names are fixed here and never built from text.
QString SettingsQuery(AutoCodeKind kind) {
    switch (kind) {
    case AutoCodeKind::Customer:
        return QStringLiteral("SELECT CustomerPrefix, CustomerMinus, CustomerYear, CustomerLength "
                              "FROM tbl_SM_System WHERE SetupID = 1");
    case AutoCodeKind::Product:
        return QStringLiteral("SELECT ProductPrefix, ProductMinus, ProductYear, ProductLength "
                              "FROM tbl_SM_System WHERE SetupID = 1");
    case AutoCodeKind::Payment:
        return QStringLiteral("SELECT PaymentPrefix, PaymentMinus, PaymentYear, PaymentLength "
                              "FROM tbl_SM_System WHERE SetupID = 1");
    case AutoCodeKind::Post:
        return QStringLiteral("SELECT PostPrefix, PostMinus, PostYear, PostLength "
                              "FROM tbl_SM_System WHERE SetupID = 1");
    }
    return {};
}

} // namespace

QString BuildAutoCode(const AutoCodeFormat& format, qint64 n) {
    QString code = format.Prefix + format.Dash + format.Year;
    // Nine zeros go in front and the rightmost Digits characters stay: with Digits 5, 42 gives
    // 00042 and 123456 gives 23456. Nine are enough because the converter below yields at most 9
    // digits.
    if (format.Digits > 0)
        code += (QStringLiteral("000000000") + QString::number(n)).right(format.Digits);
    return code;
}

AutoCodeFormat AutoCodeFormatFromSettings(const QVariant& prefix, const QVariant& minus, const QVariant& year,
                                          const QVariant& length, const QDate& day) {
    AutoCodeFormat f;
    f.Prefix = prefix.isNull() ? QString() : prefix.toString();
    if (StoredTrue(minus))
        f.Dash = QStringLiteral("-");
    if (StoredTrue(year))
        f.Year = QString::number(day.year() + ThaiDate::EraOffset).right(2);
    // ok stays false for NULL and for text that is no number, so both end without a number part; a
    // stored 2 gives 7 digits.
    bool ok = false;
    const qint64 len = length.isNull() ? -1 : length.toLongLong(&ok);
    f.Digits = (ok && len >= 0 && len <= 4) ? int(5 + len) : 0;
    return f;
}

AutoCodeFormat LoadAutoCodeFormat(Connection& conn, AutoCodeKind kind, const QDate& day) {
    Recordset rs = conn.Query(SettingsQuery(kind));
    if (rs.Eof())
        throw DbError(MissingSettingsRowError,
                      QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                     "Requested operation requires a current record."));
    return AutoCodeFormatFromSettings(rs.Value(0), rs.Value(1), rs.Value(2), rs.Value(3), day);
}
