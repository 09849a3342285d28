// Value helpers: Buddhist-era dates, money, key filters, twips.
#include "platform/ui/Currency.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/ThaiDate.h"
#include "platform/ui/Twips.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <cmath>

// Checks the value helpers mostly through tables: a slot ending in _data fills rows of input and
// expected output, and Qt Test runs the slot of the same name once for each row. Dates are
// compared as text and as QDate, money as a raw integer in ten-thousandths, and key filters by
// both their return value and the code they leave in the caller's variable. The slots share no
// data members. What they do share is the default locale, which initTestCase sets before any row
// runs, so a helper that read it would show German separators here.
class TestUiValues : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The helpers must not follow the machine's locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // The Buddhist year is the Gregorian year plus 543, so 2026 becomes 2569, and the short form
    // keeps its last two digits, 69.
    void formatDates_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<QString>("fullShort");
        QTest::addColumn<QString>("longDate");
        QTest::newRow("boxing day") << QDate(2026, 12, 26) << "26/12/69"
                                    << "26/12/2569"
                                    << "26 ธันวาคม 2569";
        QTest::newRow("new year") << QDate(2027, 1, 1) << "01/01/70"
                                  << "01/01/2570"
                                  << "01 มกราคม 2570";
        QTest::newRow("leap day") << QDate(2024, 2, 29) << "29/02/67"
                                  << "29/02/2567"
                                  << "29 กุมภาพันธ์ 2567";
        // 2057 + 543 = 2600, so the two-digit year is 0 and has to be padded to "00".
        QTest::newRow("century turn") << QDate(2057, 6, 5) << "05/06/00"
                                      << "05/06/2600"
                                      << "05 มิถุนายน 2600";
        // An invalid date gives an empty text in all three forms, not zeros or a year of 543.
        QTest::newRow("invalid") << QDate() << ""
                                 << ""
                                 << "";
    }
    void formatDates() {
        QFETCH(QDate, date);
        QFETCH(QString, shortDate);
        QFETCH(QString, fullShort);
        QFETCH(QString, longDate);
        QCOMPARE(ThaiDate::ShortDate(date), shortDate);
        QCOMPARE(ThaiDate::FullShortDate(date), fullShort);
        QCOMPARE(ThaiDate::LongDate(date), longDate);
    }

    // A refused text yields an invalid QDate, which compares equal to the default-built QDate() of
    // the failing rows.
    void parseDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("full year") << "26/12/2569" << QDate(2026, 12, 26);
        // A two-digit year counts within the 2500s: 69 becomes 2569, and 2569 - 543 = 2026.
        QTest::newRow("short year") << "26/12/69" << QDate(2026, 12, 26);
        QTest::newRow("single digits and blanks") << " 5/1/2570 " << QDate(2027, 1, 5);
        // Leap years go by the Gregorian year. 2567 - 543 = 2024 has a 29 February though 2567 is
        // not divisible by 4, while 2568 is divisible by 4 but stands for 2025. Testing the
        // Buddhist year itself would get both rows wrong.
        QTest::newRow("leap day BE 2567") << "29/02/2567" << QDate(2024, 2, 29);
        QTest::newRow("no leap day BE 2568") << "29/02/2568" << QDate();
        QTest::newRow("31 April") << "31/04/2569" << QDate();
        QTest::newRow("month 13") << "01/13/2569" << QDate();
        QTest::newRow("day 0") << "00/12/2569" << QDate();
        QTest::newRow("three-digit year") << "01/01/256" << QDate();
        QTest::newRow("letters") << "aa/bb/cccc" << QDate();
        QTest::newRow("dashes") << "26-12-2569" << QDate();
        QTest::newRow("trailing text") << "26/12/2569x" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void parseDates() {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(ThaiDate::ParseShortDate(text), expected);
        // Valid dates must also survive formatting and parsing again. The full form is used
        // because it carries all four digits of the year.
        if (expected.isValid())
            QCOMPARE(ThaiDate::ParseShortDate(ThaiDate::FullShortDate(expected)), expected);
    }

    // Months count from 1 to 12, and the numbers just outside, 0 and 13, give an empty name. Times
    // drop their seconds without rounding: 07:05:59 stays 07:05.
    void monthsAndTime() {
        QCOMPARE(ThaiDate::MonthName(11), QStringLiteral("พฤศจิกายน"));
        QCOMPARE(ThaiDate::MonthName(0), QString());
        QCOMPARE(ThaiDate::MonthName(13), QString());
        QCOMPARE(ThaiDate::ShortTime(QTime(7, 5, 59)), QStringLiteral("07:05"));
        QCOMPARE(ThaiDate::ShortTime(QTime(23, 59)), QStringLiteral("23:59"));
    }

    // The raw value is the amount times 10,000, so "1,234,567.89" is 12345678900. In rows with ok
    // false the raw column is only a filler and is not compared.
    void parseCurrency_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("grouped") << "1,234,567.89" << true << Q_INT64_C(12345678900);
        QTest::newRow("plain") << "1234" << true << Q_INT64_C(12340000);
        QTest::newRow("blanks") << "  12.50 " << true << Q_INT64_C(125000);
        QTest::newRow("negative") << "-1,000.05" << true << Q_INT64_C(-10000500);
        QTest::newRow("leading point") << ".5" << true << Q_INT64_C(5000);
        QTest::newRow("trailing point") << "7." << true << Q_INT64_C(70000);
        // 0.00005 times 10,000 is 0.5, a tie that goes to 1. The negative row goes to -1, and
        // 0.000049 gives 0.49, which falls to 0.
        QTest::newRow("fifth decimal rounds up") << "0.00005" << true << Q_INT64_C(1);
        QTest::newRow("fifth decimal rounds away from zero") << "-0.00005" << true << Q_INT64_C(-1);
        QTest::newRow("fifth decimal below half") << "0.000049" << true << Q_INT64_C(0);
        QTest::newRow("empty") << "" << false << Q_INT64_C(0);
        QTest::newRow("only minus") << "-" << false << Q_INT64_C(0);
        QTest::newRow("letters") << "12a" << false << Q_INT64_C(0);
        QTest::newRow("two points") << "1.2.3" << false << Q_INT64_C(0);
        QTest::newRow("double comma") << "1,,000" << false << Q_INT64_C(0);
        QTest::newRow("leading comma") << ",100" << false << Q_INT64_C(0);
        QTest::newRow("comma in decimals") << "1.0,0" << false << Q_INT64_C(0);
        QTest::newRow("inner blank") << "1 000" << false << Q_INT64_C(0);
        QTest::newRow("overflow") << "99999999999999999999" << false << Q_INT64_C(0);
        // Thousands separators only between groups of three.
        QTest::newRow("single digits apart") << "1,2,3" << false << Q_INT64_C(0);
        QTest::newRow("group of two") << "12,34.5" << false << Q_INT64_C(0);
        QTest::newRow("group of four") << "1,2345" << false << Q_INT64_C(0);
        QTest::newRow("first group of four") << "1234,567" << false << Q_INT64_C(0);
        QTest::newRow("trailing comma") << "1,234," << false << Q_INT64_C(0);
        QTest::newRow("comma before point") << "1,234,.5" << false << Q_INT64_C(0);
        // Twelve whole digits at most, leading zeros counted: far from the 64-bit edge for sums.
        QTest::newRow("twelve digits") << "999,999,999,999.99" << true << Q_INT64_C(9999999999999900);
        // This amount would fit 64 bits (its raw value is 10 to the 16th), so it is the limit on
        // whole digits that refuses it.
        QTest::newRow("thirteen digits") << "1000000000000" << false << Q_INT64_C(0);
        // The raw value would be 9223372036854775807, the largest signed 64-bit number. It is
        // refused for its fifteen whole digits, although it does not overflow.
        QTest::newRow("edge of 64 bits") << "922337203685477.5807" << false << Q_INT64_C(0);
    }
    void parseCurrency() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, raw);
        const std::optional<Currency> c = Currency::Parse(text);
        QCOMPARE(c.has_value(), ok);
        // Raw is read only when there is a value, since dereferencing an empty optional is
        // undefined.
        if (ok)
            QCOMPARE(c->Raw(), raw);
    }

    // Text shows two decimals of the four that are kept, so formatting rounds: raw 10050 is 1.005
    // and shows as 1.01, while 10049 shows as 1.00.
    void formatCurrency_data() {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << Q_INT64_C(0) << "0.00";
        QTest::newRow("thousands") << Q_INT64_C(12345678900) << "1,234,567.89";
        QTest::newRow("half rounds up") << Q_INT64_C(10050) << "1.01";
        QTest::newRow("below half") << Q_INT64_C(10049) << "1.00";
        QTest::newRow("negative half away from zero") << Q_INT64_C(-10050) << "-1.01";
        // -0.0049 rounds to zero, and the minus sign must go with it: "0.00", not "-0.00".
        QTest::newRow("tiny negative is zero") << Q_INT64_C(-49) << "0.00";
        QTest::newRow("exactly 1000") << Q_INT64_C(10000000) << "1,000.00";
        // 999.995 rounds up into a fourth whole digit, so the thousands separator has to be placed
        // after rounding.
        QTest::newRow("999.995") << Q_INT64_C(9999950) << "1,000.00";
    }
    void formatCurrency() {
        QFETCH(qint64, raw);
        QFETCH(QString, text);
        QCOMPARE(Currency::FromRaw(raw).Format(), text);
    }

    void currencyArithmetic() {
        // Ten times 0.10 is exactly 1.00, which a double sum is not.
        Currency sum;
        for (int i = 0; i < 10; ++i)
            sum += Currency::FromDouble(0.1);
        QCOMPARE(sum, Currency::FromInt(1));
        // The double nearest 1.005 lies slightly below it. FromDouble first rounds to four
        // decimals, giving raw 10050, and only then does Format round that tie up to 1.01.
        QCOMPARE(Currency::FromDouble(1.005).Format(), QStringLiteral("1.01"));
        QCOMPARE(Currency::FromDouble(-2.5).Rounded().Raw(), Q_INT64_C(-25000));
        // Rounded goes to whole hundredths but stays in raw units: -1.2345 becomes -1.23, which is
        // -12300, and the tie 1.235 becomes 1.24, which is 12400.
        QCOMPARE(Currency::FromRaw(-12345).Rounded().Raw(), Q_INT64_C(-12300));
        QCOMPARE(Currency::FromRaw(12350).Rounded().Raw(), Q_INT64_C(12400));
        QCOMPARE((Currency::FromDouble(19.99) * 3).Format(), QStringLiteral("59.97"));
        QCOMPARE(qsizetype(2) * Currency::FromDouble(0.25), Currency::FromDouble(0.5));
        QCOMPARE((Currency::FromDouble(10) * 0.07).Raw(), Q_INT64_C(7000));
        QCOMPARE(Currency::Parse(QStringLiteral("1,234.56"))->ToDouble(), 1234.56);
        // FormatPlain rounds as Format does but leaves out the thousands separators.
        QCOMPARE(Currency::FromRaw(-10050).FormatPlain(), QStringLiteral("-1.01"));
        QCOMPARE(Currency::FromRaw(12345678900).FormatPlain(), QStringLiteral("1234567.89"));
        QVERIFY(Currency::ParseOrZero(QStringLiteral("abc")).IsZero());
    }

    // Amounts from doubles round half away from zero as the exact product with the scale does:
    // whole satang, ties at the fifth decimal and just either side of them, large and tiny
    // amounts, both signs.
    void currencyFromDoubleRoundsTheExactProduct() {
        // The reference result. The product is taken in long double, where a 64-bit mantissa holds
        // it exactly, and negative values are mirrored before floor so that ties go away from zero
        // on both sides.
        auto exact = [](double v) {
            const long double r = static_cast<long double>(v) * Currency::Scale;
            return static_cast<qint64>(r < 0 ? -std::floor(-r + 0.5L) : std::floor(r + 0.5L));
        };
        QList<double> values = {0.0, -0.0, 0.1, 1.005, 2.5, -2.5, 0.00005, -0.00005, 0.00015, 19.99,
                                123456.78, 99999999.9999, 1e11 + 0.5, -1e11 - 0.25, 1e-9, 5e-5};
        // A fixed seed gives the same values on every run, so a failing amount can be reproduced.
        quint64 seed = 20261226;
        auto next = [&seed] {
            // The unsigned multiplication is meant to wrap. The shift drops the 11 low bits, the
            // least random ones of such a generator, and leaves 53 bits, which a double holds
            // exactly.
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            return seed >> 11;
        };
        for (int i = 0; i < 50000; ++i) {
            // Whole hundredths from -10,000,000.00 to 10,000,000.00. The subtraction is done
            // unsigned and wraps below zero; the cast to qint64 brings the negative number back.
            const double cents = double(qint64(next() % 2000000001) - 1000000000) / 100.0;
            // An integer plus a half, over 10,000, lies midway between two raw values: 0.5 / 10000
            // is 0.00005.
            const double tie = (double(qint64(next() % 200000001) - 100000000) + 0.5) / 10000.0;
            // nextafter adds the adjacent double on each side of the tie, where a rounding slip
            // would show first. The last value spreads over 0 to just under 8192.
            values << cents << tie << std::nextafter(tie, 1e300) << std::nextafter(tie, -1e300)
                   << double(next()) / double(1ULL << 40);
        }
        // Seventeen significant digits identify a double uniquely, so the message names the exact
        // value that failed.
        for (double v : values)
            QVERIFY2(Currency::FromDouble(v).Raw() == exact(v), qPrintable(QString::number(v, 'g', 17)));
    }

    void keyFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("result");
        const int thaiKo = 0x0E01; // ก
        // A result equal to the code means the key passes, 0 that it is refused, and another value
        // that it is replaced, as 'a' becomes 'A' under Code. Codes below 32 are control
        // characters: 8 is Backspace and 13 Enter, which pass, while 3, 22 and 27 are refused.
        const struct {
            const char* filter;
            int code, result;
        } rows[] = {
            {"Digit", '7', '7'},
            {"Digit", 8, 8},
            {"Digit", 13, 13},
            {"Digit", '.', 0},
            {"Digit", '-', 0},
            {"Digit", 'a', 0},
            {"Digit", ' ', 0},
            {"Digit", 27, 0},
            {"Digit", 3, 0},
            {"Digit", thaiKo, 0},
            {"Letter", 'q', 'q'},
            {"Letter", 'Z', 'Z'},
            {"Letter", '5', 0},
            {"Letter", thaiKo, 0},
            {"Letter", 22, 0},
            {"Letter", 8, 8},
            {"LetterOrDigit", '5', '5'},
            {"LetterOrDigit", 'x', 'x'},
            {"LetterOrDigit", '_', 0},
            {"LetterOrDigit", ' ', 0},
            {"LetterOrDigit", 13, 13},
            {"Code", 'a', 'A'},
            {"Code", 'z', 'Z'},
            {"Code", 'Q', 'Q'},
            {"Code", '9', '9'},
            {"Code", '-', '-'},
            {"Code", '_', '_'},
            {"Code", ' ', 0},
            {"Code", thaiKo, 0},
            {"Code", 0x0E48, 0},
            {"Code", 27, 0},
            {"Code", 3, 0},
            {"Code", 8, 8},
            {"Code", '.', 0},
        };
        for (const auto& r : rows)
            QTest::addRow("%s %d", r.filter, r.code) << QString::fromLatin1(r.filter) << r.code << r.result;
    }
    void keyFilters() {
        QFETCH(QString, filter);
        QFETCH(int, code);
        QFETCH(int, result);
        // Names other than the first three fall through to LetterOrDigitKeyOnly, so a misspelt
        // filter in a row would be checked against that one.
        short (*fn)(short&) = filter == "Digit"    ? DigitKeyOnly
                              : filter == "Letter" ? LetterKeyOnly
                              : filter == "Code"   ? CodeKeyOnly
                                                   : LetterOrDigitKeyOnly;
        short c = short(code);
        QCOMPARE(int(fn(c)), result);
        // A discarded key clears the caller's code; CodeKeyOnly's capital is left to the caller.
        QCOMPARE(int(c), result == 0 ? 0 : code);
    }

    void decimalFilters_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("result");
        // The casts are needed: the column is declared int, and Qt Test does not accept a char in
        // its place.
        QTest::newRow("point into empty") << "" << int('.') << int('.');
        QTest::newRow("point into digits") << "12" << int('.') << int('.');
        QTest::newRow("second point") << "12.5" << int('.') << 0;
        QTest::newRow("digit after point") << "12." << int('4') << int('4');
        QTest::newRow("comma") << "12" << int(',') << 0;
        QTest::newRow("minus") << "" << int('-') << 0;
        QTest::newRow("backspace") << "1.5" << 8 << 8;
        QTest::newRow("thai digit") << "" << 0x0E51 << 0;
    }
    void decimalFilters() {
        QFETCH(QString, current);
        QFETCH(int, code);
        QFETCH(int, result);
        short c = short(code);
        // The same rule is checked twice, first with the current text passed in and then with the
        // box that holds it.
        QCOMPARE(int(DecimalTextKeyOnly(c, current)), result);
        QLineEdit field(current);
        // A selected point still counts as present.
        field.selectAll();
        // The first call sets c to 0 when it refuses the key, so the code is loaded again before
        // the second.
        c = short(code);
        QCOMPARE(int(DecimalKeyOnly(c, &field)), result);
        QCOMPARE(int(c), result);
    }

    void keyboardLayoutAndTwips() {
        QVERIFY(SwitchKeyboardLayout(QStringLiteral("00000409")));
        QCOMPARE(RequestedKeyboardLayout(), QStringLiteral("00000409"));
        QVERIFY(!SwitchKeyboardLayout(QStringLiteral("0000041E")));
        // Fifteen twips make one pixel, as at 96 dots per inch: 5730 / 15 = 382. Results round to
        // the nearest pixel, so 7 gives 0, 8 gives 1 and -8 gives -1.
        QCOMPARE(Twips(5730), 382);
        QCOMPARE(Twips(7), 0);
        QCOMPARE(Twips(8), 1);
        QCOMPARE(Twips(-8), -1);
        QCOMPARE(TwipsSize(13800, 10425), QSize(920, 695));
    }
};

// The line edit in decimalFilters needs a QApplication, which this main creates. The moc include
// has to follow because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestUiValues)
#include "tst_ui_values.moc"
