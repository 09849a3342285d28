#pragma once

// Automatic codes: customer codes, goods codes, receipt numbers and postal item codes.
//
// A code is Prefix + Dash + Year + the running number zero-padded to Digits digits (only the last
// Digits digits when the number is longer; no number part when Digits is 0). Each kind keeps its
// format in four columns of the settings row (tbl_SM_System, SetupID = 1): <Stem>Prefix,
// <Stem>Minus, <Stem>Year and <Stem>Length, with the stems Customer, Product, Payment and Post.
//
// Use:
//   const AutoCodeFormat f = LoadAutoCodeFormat(conn, AutoCodeKind::Customer, Clock::Today());
//   txtCustomerID->setText(BuildAutoCode(f, newKey));
// Load the format afresh whenever a code is about to be made (the settings dialog may have changed
// it); the year part is that of the day passed to the loader (Buddhist era, last two digits).

#include <QDate>
#include <QString>
#include <QVariant>

class Connection;

struct AutoCodeFormat {
    QString Prefix;
    QString Dash; // "-" or empty
    QString Year; // two Buddhist-era digits or empty
    int Digits = 0;

    bool operator==(const AutoCodeFormat&) const = default;
};

enum class AutoCodeKind { Customer, Product, Payment, Post };

// The code for running number n (n >= 1). No input but its arguments, no effect.
QString BuildAutoCode(const AutoCodeFormat& format, qint64 n);

// The format from the four stored values of one kind. Minus and Year count as on when non-zero;
// a Length of 0 to 4 gives 5 to 9 digits, anything else (NULL, -1 from the settings dialog when no
// width was chosen) gives no number part. NULL prefix reads as empty.
AutoCodeFormat AutoCodeFormatFromSettings(const QVariant& prefix, const QVariant& minus, const QVariant& year,
                                          const QVariant& length, const QDate& day);

// The error number and text of a missing settings row, as the error box shows them.
inline constexpr int MissingSettingsRowError = 3021;

// Reads the kind's four columns of settings row 1 now. Throws DbError when the read fails, and
// DbError(MissingSettingsRowError, ...) when the row does not exist.
AutoCodeFormat LoadAutoCodeFormat(Connection& conn, AutoCodeKind kind, const QDate& day);
