/*
 * Checks the Connection layer against real SQLite files: opening, transactions, key generation,
 * search patterns, collation, error texts and the ways of reading rows. Each test makes its own
 * temporary directory, Connection and tables, so the tests share no state and none relies on
 * another having run. Data mostly goes in through Execute or Insert and comes back through
 * ForEachRow, ReadCells, Query or Scalar, to be compared with values the test computes itself. The
 * reading tests also check that the connection refuses a second statement during a read and
 * accepts one afterwards, including after an exception.
 */
#include "platform/db/Connection.h"

#include <sqlite3.h>

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// Qt Test finds the tests through the meta-object, as private slots, and runs them in the order
// declared. A slot whose name ends in _data is not a test: it fills the table for the slot of the
// same name without the suffix, which then runs once per row. Renaming one of such a pair without
// the other breaks the link.
class TestDb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingFileIsNotCreated();
    void failedMultiStatementWriteRollsBack();
    void likeEscapesWildcards_data();
    void likeEscapesWildcards();
    void longSearchTextStaysWithinTheEngineLimit_data();
    void longSearchTextStaysWithinTheEngineLimit();
    void emptyFileIsNoDatabase();
    void thaiCollationOrdersByDictionary();
    void nextKeyFollowsLastKey();
    void errorHoldsNoStatement();
    void rowsHandedOnAsRead();
    void columnsReadWhenAsked();
    void storedTextsReadAsUtf8_data();
    void storedTextsReadAsUtf8();
    void textsReadAsNumbersAsTheEngineDoes_data();
    void textsReadAsNumbersAsTheEngineDoes();
    void connectionFreeAgainAfterItsRows();
    void cellsBuiltOnTwoThreads_data();
    void cellsBuiltOnTwoThreads();
    void cellsFailureLeavesConnectionFree();
    void textsOfAUtf16File();
};

// Each row reaches the caller in order with its own values, and a statement that fails part way
// throws after the rows read before the failure, never reporting them as the whole list.
void TestDb::rowsHandedOnAsRead() {
    // Declared before the connection, so destroyed after it: the directory is removed only once c
    // is gone. The other tests keep the same order.
    QTemporaryDir dir;
    Connection c;
    c.Open(dir.filePath(QStringLiteral("t.db")), Connection::OpenMode::Create);
    c.Execute(QStringLiteral("CREATE TABLE t (k INTEGER, name TEXT, amount REAL)"));
    // Repeated texts, one after a missing value, and a change back and forth.
    c.Execute(QStringLiteral("INSERT INTO t VALUES (1, 'ก', 1.5), (2, NULL, 2.25), (3, 'ก', NULL), "
                             "(4, 'ก', 4), (5, 'ค', 5), (6, 'ก', 6)"));
    QStringList seen;
    const qsizetype n =
        c.ForEachRow(QStringLiteral("SELECT k, name, amount FROM t WHERE k >= ? ORDER BY k"), {1},
                     [&](const StoredRow& row) {
                         // The null flag is written apart from the text because a NULL name also
                         // gives an empty string: row 2 becomes "2||1|2.25", where the 1 tells
                         // NULL from ''.
                         seen << QStringLiteral("%1|%2|%3|%4")
                                     .arg(row[0].toLongLong())
                                     .arg(row[1].toString())
                                     .arg(row[1].isNull() ? 1 : 0)
                                     .arg(row[2].isNull() ? QStringLiteral("-") : row[2].toString());
                     });
    QCOMPARE(n, qsizetype(6));
    QCOMPARE(seen, QStringList({"1|ก|0|1.5", "2||1|2.25", "3|ก|0|-", "4|ก|0|4", "5|ค|0|5", "6|ก|0|6"}));

    // The REAL column holds this as a double, and the CAST below turns it back into the smallest
    // 64-bit integer. Its absolute value does not fit in 64 bits, so abs() raises an error on row
    // 7, after six good rows.
    c.Execute(QStringLiteral("INSERT INTO t VALUES (7, 'ง', -9223372036854775808)"));
    int handed = 0;
    try {
        c.ForEachRow(QStringLiteral("SELECT k, abs(CAST(amount AS INTEGER)) FROM t"), {},
                     [&](const StoredRow&) { ++handed; });
        QFAIL("a statement failing part way reported success");
    } catch (const DbError& e) {
        QVERIFY(!e.Description.isEmpty());
    }
    QCOMPARE(handed, 6);
}

// A column read on some rows only, or first read late in a row, still gives that row's value:
// one whose few texts come back again and again, one whose texts never do, a NULL and a number
// among the texts.
void TestDb::columnsReadWhenAsked() {
    QTemporaryDir dir;
    Connection c;
    c.Open(dir.filePath(QStringLiteral("t.db")), Connection::OpenMode::Create);
    c.Execute(QStringLiteral("CREATE TABLE t (k INTEGER, name TEXT, note TEXT)"));
    QStringList expected;
    {
        Transaction tx(c);
        // Nine names come back every 11 rows (k = 1, 12, 23 all give the name ending in 1), k =
        // 11, 22 and so on store NULL, and k = 5, 16, 27 bind a number, which a TEXT column keeps
        // as its digits. The notes are all different.
        for (int k = 1; k <= 600; ++k) {
            const QVariant name = k % 11 == 0   ? QVariant()
                                  : k % 11 == 5 ? QVariant(k)
                                                : QVariant(QStringLiteral("ชื่อ %1").arg(k % 11));
            const QString note = QStringLiteral("n%1").arg(k);
            c.Execute(QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"), {k, name, note});
            // Multiples of three are left out because the callback below returns on them before
            // reading any text. A value carried over from such a skipped row would then show up as
            // a mismatch in a later one.
            if (k % 3 != 0)
                expected << QStringLiteral("%1:%2:%3")
                                .arg(k)
                                .arg(name.isNull() ? QStringLiteral("NULL") : name.toString(), note);
        }
        tx.Commit();
    }
    QStringList seen;
    c.ForEachRow(QStringLiteral("SELECT k, name, note FROM t ORDER BY k"), {}, [&](const StoredRow& row) {
        if (row[0].toInt() % 3 == 0)
            return; // this row's texts are never read
        // Columns are read here in the order 2, 1, 0, and note is used only after name has been
        // read, so reading one column must not disturb another already handed out.
        const QVariant& note = row[2];
        const QVariant& name = row[1];
        seen << QStringLiteral("%1:%2:%3")
                    .arg(row.at(0).toInt())
                    .arg(name.isNull() ? QStringLiteral("NULL") : name.toString(), note.toString());
        // An index past either end gives a null value instead of failing. A check that fails
        // inside a callback returns from the lambda only, so the read goes on to the next row,
        // with the failure already recorded.
        QVERIFY(row[3].isNull() && row[-1].isNull());
        QCOMPARE(row.value(0).toInt(), row[0].toInt());
    });
    QCOMPARE(seen, expected);
}

// Stored texts read as Qt reads UTF-8, also the ones that are not valid UTF-8 (a file written by
// another program): each row's text through a list's row and through a Recordset.
void TestDb::storedTextsReadAsUtf8_data() {
    // Raw bytes and not QString, since several rows are not valid UTF-8 and could not survive a
    // trip through QString.
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("ASCII") << QByteArray("R6912-000123 ; 081-234-5678");
    QTest::newRow("Thai") << QStringLiteral("ลูกค้าทั่วไป ใจดี").toUtf8();
    QTest::newRow("Thai, digits and Latin") << QStringLiteral("บจก. 1/2 Café ๑๒๓ ¥").toUtf8();
    QTest::newRow("four-byte character") << QStringLiteral("ส่ง 📦 แล้ว").toUtf8();
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, "abc" would be read as part of the last escape. The same holds for the "b" in the
    // rows below.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                   "abc");
    QTest::newRow("byte-order mark inside") << QByteArray("a\xEF\xBB\xBF"
                                                          "b");
    QTest::newRow("cut at the end") << QByteArray("\xE0\xB8");
    QTest::newRow("lone continuation") << QByteArray("a\x80"
                                                     "b");
    QTest::newRow("overlong") << QByteArray("\xE0\x80\x80\xC0\xAF");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
    QTest::newRow("beyond Unicode") << QByteArray("\xF5\x80\x80\x80\xFF");
    QTest::newRow("last three-byte character") << QByteArray("\xEF\xBF\xBF\xE0\xA0\x80");
}

void TestDb::storedTextsReadAsUtf8() {
    QFETCH(QByteArray, stored);
    QTemporaryDir dir;
    Connection c;
    c.Open(dir.filePath(QStringLiteral("t.db")), Connection::OpenMode::Create);
    c.Execute(QStringLiteral("CREATE TABLE t (k INTEGER, s TEXT)"));
    // The bytes as they are, twice: the second row repeats the first.
    c.Execute(QStringLiteral("INSERT INTO t SELECT 1, CAST(? AS TEXT) UNION ALL SELECT 2, CAST(? AS TEXT)"),
              {stored, stored});
    // The expectation comes from Qt's own decoder, so replacement characters and the treatment of
    // a leading byte-order mark need not be spelled out here.
    const QString expected = QString::fromUtf8(stored);
    int rows = 0;
    c.ForEachRow(QStringLiteral("SELECT s FROM t ORDER BY k"), {}, [&](const StoredRow& row) {
        ++rows;
        QCOMPARE(row[0].toString(), expected);
        // This matters for the "empty" row: a stored '' has to stay apart from NULL.
        QVERIFY(!row[0].isNull());
    });
    QCOMPARE(rows, 2);
    // No ORDER BY is needed, as both rows hold the same bytes.
    const Recordset rs = c.Query(QStringLiteral("SELECT s FROM t"));
    QCOMPARE(rs.Rows().first().first().toString(), expected);
}

// A text where a number is wanted (an amount typed in by another program) reads as the engine
// itself reads it.
void TestDb::textsReadAsNumbersAsTheEngineDoes_data() {
    QTest::addColumn<QString>("text");
    // The engine's CAST skips leading white space and takes the longest beginning that is a
    // number: "12abc" gives 12, "1.2.3" gives 1.2, "1e" gives 1, while "abc" and "0x10" give 0.
    // The later entries go beyond what an integer or a double can hold, in the value or in the
    // exponent itself.
    for (const char* t : {"12.5",
                          "  7",
                          "-3e2",
                          "+4.",
                          ".5",
                          "1e",
                          "1e+",
                          "2E-1x",
                          "12abc",
                          "abc",
                          "",
                          "-",
                          "0x10",
                          " - 5",
                          "1.2.3",
                          "\t9",
                          "99999999999999999999",
                          "1e400",
                          "-2e999",
                          "1e-400",
                          "0.0001e-330",
                          "1e-99999999999999999999",
                          "1e99999999999999999999"})
        QTest::newRow(t) << QString::fromLatin1(t);
}

void TestDb::textsReadAsNumbersAsTheEngineDoes() {
    QFETCH(QString, text);
    QTemporaryDir dir;
    Connection c;
    c.Open(dir.filePath(QStringLiteral("t.db")), Connection::OpenMode::Create);
    // The two start apart so that the comparison fails if the callback is not called at all.
    double read = -1, engine = -2;
    // The same text is bound twice. Column 0 comes back as plain text, so Number has to convert
    // it, while column 1 has already been converted by the engine.
    c.ForEachRow(QStringLiteral("SELECT ?, CAST(? AS REAL)"), {text, text}, [&](const StoredRow& row) {
        read = row.Number(0);
        engine = row.Number(1);
    });
    // QCOMPARE allows doubles a small relative difference and takes infinities of the same sign as
    // equal.
    QCOMPARE(read, engine);
}

// The rows are read on while the caller handles them: the connection refuses other work until
// the list is done, and is free again after it, also when the caller gave up on a row.
void TestDb::connectionFreeAgainAfterItsRows() {
    QTemporaryDir dir;
    Connection c;
    c.Open(dir.filePath(QStringLiteral("t.db")), Connection::OpenMode::Create);
    c.Execute(QStringLiteral("CREATE TABLE t (k INTEGER, s TEXT)"));
    {
        Transaction tx(c);
        for (int k = 1; k <= 3000; ++k)
            c.Execute(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {k, QStringLiteral("แถว %1").arg(k)});
        tx.Commit();
    }
    const QString all = QStringLiteral("SELECT k, s FROM t ORDER BY k");
    int refused = 0;
    qint64 last = 0;
    bool inOrder = true;
    c.ForEachRow(all, {}, [&](const StoredRow& row) {
        // Both comparisons use last + 1, so they must come before last is updated. The result is
        // gathered in a flag and checked once after the read.
        inOrder = inOrder && row[0].toLongLong() == last + 1 &&
                  row[1].toString() == QStringLiteral("แถว %1").arg(last + 1);
        last = row[0].toLongLong();
        // True for rows 1, 1001 and 2001, which makes the three refusals expected below. The error
        // is caught inside the callback, so the list itself carries on to row 3000.
        if (last % 1000 == 1) {
            try {
                c.Scalar(QStringLiteral("SELECT count(*) FROM t"));
            } catch (const DbError&) {
                ++refused;
            }
        }
    });
    QVERIFY(inOrder);
    QCOMPARE(last, qint64(3000));
    QCOMPARE(refused, 3);

    int handed = 0;
    // The caller's own exception type must come out unchanged, and a count of exactly 700 shows
    // that no further row was handed over after the throw. Row 700 lies beyond the first 512, so
    // the read is past its opening stage by then.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, c.ForEachRow(all, {}, [&](const StoredRow&) {
        if (++handed == 700)
            throw std::runtime_error("the caller gave up");
    }));
    QCOMPARE(handed, 700);
    QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 3000);
    // Lists that end where the first rows read on the caller's thread end, and shorter ones.
    for (int keep : {512, 10}) {
        // The sizes must go down: the table shrinks from 3000 rows to 512 and then to 10, and
        // nothing puts the deleted rows back.
        c.Execute(QStringLiteral("DELETE FROM t WHERE k > ?"), {keep});
        last = 0;
        QCOMPARE(c.ForEachRow(all, {}, [&](const StoredRow& row) { last = row[0].toLongLong(); }),
                 qsizetype(keep));
        QCOMPARE(last, qint64(keep));
    }
}

namespace {
// Makes table t, which must not exist yet, with keys 1 to rows and both other columns derived from
// the key, so that a reader can check a row from its number alone. With rows = 0 the table is left
// empty. The inserts share one transaction, which spares a commit for each row.
void FillNumbered(Connection& c, int rows) {
    c.Execute(QStringLiteral("CREATE TABLE t (k INTEGER, s TEXT, amount INTEGER)"));
    Transaction tx(c);
    for (int k = 1; k <= rows; ++k)
        c.Execute(QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"), {k, QStringLiteral("แถว %1").arg(k), k});
    tx.Commit();
}
} // namespace

void TestDb::cellsBuiltOnTwoThreads_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("none") << 0;
    QTest::newRow("a short list") << 10;
    // 512 and 513 sit on either side of the border between the rows read first and those that may
    // go to the other thread.
    QTest::newRow("ends with the rows read first") << 512;
    QTest::newRow("one row more") << 513;
    QTest::newRow("a month") << 20000;
}

// Whichever thread builds a block, the rows come back in the query's order, each with its own
// cells; a lane's calls stay on one thread (lane 0 the caller's), so per-lane state is never
// shared; and the connection refuses other work from inside.
void TestDb::cellsBuiltOnTwoThreads() {
    QFETCH(int, rows);
    QTemporaryDir dir;
    Connection c;
    c.Open(dir.filePath(QStringLiteral("t.db")), Connection::OpenMode::Create);
    FillNumbered(c, rows);
    // Each lane writes only its own list: were two threads to share a lane, this would show.
    std::vector<Qt::HANDLE> threadOfLane[2];
    // Plain counters are enough, one per lane, because each is changed by one thread and read only
    // after ReadCells has returned.
    int refused[2] = {0, 0};
    const QVector<QVector<QVariant>> cells =
        c.ReadCells(QStringLiteral("SELECT k, s FROM t WHERE k >= ? ORDER BY k"), {1},
                    [&](const StoredRow& row, int lane) {
                        threadOfLane[lane].push_back(QThread::currentThreadId());
                        if (row[0].toLongLong() % 5000 == 1) {
                            try {
                                c.Scalar(QStringLiteral("SELECT count(*) FROM t"));
                            } catch (const DbError&) {
                                ++refused[lane];
                            }
                        }
                        // Both cells differ from what is stored (key 12 gives 120, and the text
                        // gains a '!'), so rows passed through without calling this function would
                        // be noticed.
                        return QVector<QVariant>{row[0].toLongLong() * 10, row[1].toString() + u'!'};
                    });
    QCOMPARE(cells.size(), qsizetype(rows));
    for (int k = 1; k <= rows; ++k) {
        // Keys start at 1 and the list at 0, so key k belongs at k - 1. This holds only if blocks
        // built on different threads are joined in query order.
        const QVector<QVariant>& r = cells[k - 1];
        if (r.value(0).toLongLong() != k * 10 || r.value(1).toString() != QStringLiteral("แถว %1!").arg(k))
            QFAIL(qPrintable(QStringLiteral("row %1 out of place or wrong").arg(k)));
    }
    // Each row was given to exactly one lane, with none built twice or left out.
    QCOMPARE(threadOfLane[0].size() + threadOfLane[1].size(), size_t(rows));
    for (Qt::HANDLE t : threadOfLane[0])
        QCOMPARE(t, QThread::currentThreadId());
    // An empty second lane passes: how the rows are shared out is left open, only that lane 1
    // keeps to one thread other than the caller's.
    for (Qt::HANDLE t : threadOfLane[1]) {
        QVERIFY(t != QThread::currentThreadId());
        QCOMPARE(t, threadOfLane[1].front());
    }
    // A list shorter than the rows read first never goes to the other thread.
    if (rows < 512)
        QVERIFY(threadOfLane[1].empty());
    // Counts the keys 1, 5001, 10001 and so on up to rows, rounding up: 20000 rows give 24999 /
    // 5000 = 4, 10 rows give 1, and no rows give 0.
    QCOMPARE(refused[0] + refused[1], (rows + 4999) / 5000);
    QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), rows);
}

// A row the caller cannot build, on either thread, and a statement failing part way both stop
// the read with their error, never a partial list, and the connection is free again after.
void TestDb::cellsFailureLeavesConnectionFree() {
    QTemporaryDir dir;
    Connection c;
    c.Open(dir.filePath(QStringLiteral("t.db")), Connection::OpenMode::Create);
    FillNumbered(c, 20000);
    const QString all = QStringLiteral("SELECT k, s FROM t ORDER BY k");
    // One failure falls within the first 512 rows, one soon after them and one just before the
    // end. All three rounds use the same connection, so each also depends on the one before having
    // released it.
    for (int bad : {7, 700, 19999}) {
        // The function may run on two threads at once, so it captures bad by value and touches
        // nothing shared.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, c.ReadCells(all, {}, [bad](const StoredRow& row, int) {
            if (row[0].toLongLong() == bad)
                throw std::runtime_error("this row cannot be shown");
            return QVector<QVariant>{row[0]};
        }));
        QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 20000);
    }
    // This is the smallest 64-bit integer, so abs() overflows on row 15000, deep into the list,
    // after 14999 rows that read well.
    c.Execute(QStringLiteral("UPDATE t SET amount = -9223372036854775807 - 1 WHERE k = 15000"));
    QVERIFY_THROWS_EXCEPTION(
        DbError, c.ReadCells(QStringLiteral("SELECT k, abs(amount) FROM t ORDER BY k"), {},
                             [](const StoredRow& row, int) { return QVector<QVariant>{row[0]}; }));
    // A full read afterwards must give all 20000 rows, with nothing left over from the reads that
    // broke off.
    QCOMPARE(c.ReadCells(all, {}, [](const StoredRow& row, int) { return QVector<QVariant>{row[0]}; }).size(),
             qsizetype(20000));
}

// A file another program made with its texts in UTF-16 reads as any other.
void TestDb::textsOfAUtf16File() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.db"));
    const QString thai = QStringLiteral("ที่อยู่ผู้รับ 10200");
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        const QByteArray sql = "PRAGMA encoding = 'UTF-16le'; CREATE TABLE t (s TEXT, b BLOB); "
                               "INSERT INTO t VALUES ('" +
                               thai.toUtf8() + "', x'00FF41');";
        QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the Connection opens the same file, so the two handles do not overlap.
        sqlite3_close(db);
    }
    Connection c;
    c.Open(path);
    // Proves that the file really is UTF-16; otherwise the checks below would pass without testing
    // anything.
    QCOMPARE(c.Scalar(QStringLiteral("PRAGMA encoding")).toString(), QStringLiteral("UTF-16le"));
    int rows = 0;
    c.ForEachRow(QStringLiteral("SELECT s, b FROM t"), {}, [&](const StoredRow& row) {
        ++rows;
        QCOMPARE(row[0].toString(), thai);
        // A blob is not text, so no conversion may touch it, and the zero byte at its start must
        // not end it early.
        QCOMPARE(row[1].toByteArray(), QByteArray::fromHex("00ff41"));
    });
    QCOMPARE(rows, 1);
}

void TestDb::errorHoldsNoStatement() {
    QTemporaryDir dir;
    Connection c;
    c.Open(dir.filePath(QStringLiteral("t.db")), Connection::OpenMode::Create);
    // The database has no tables, so both statements fail on the table they name, whatever values
    // are passed along.
    for (const QString& sql :
         {QStringLiteral("SELECT * FROM missing_table"), QStringLiteral("INSERT INTO x VALUES (?)")}) {
        try {
            c.Execute(sql, {1, 2});
            QFAIL("a failing statement succeeded");
        } catch (const DbError& e) {
            QVERIFY(!e.Description.isEmpty());
            // The message may name the table but not quote the statement: neither keyword nor a
            // '[' may appear. The text is added to the output if the check fails.
            QVERIFY2(!e.Description.contains(QStringLiteral("SELECT")) &&
                         !e.Description.contains(QStringLiteral("INSERT")) && !e.Description.contains(u'['),
                     qPrintable(e.Description));
        }
    }
}

void TestDb::missingFileIsNotCreated() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Velmora.mdb"));
    Connection c;
    try {
        c.Open(path);
        QFAIL("opened a missing file");
    } catch (const DbError& e) {
        QCOMPARE(e.Number, DbError::GeneralFailure);
        // Only the end of the message is compared: mid(20) skips the first 20 characters, and what
        // remains must be the path in single quotes and a full stop.
        QCOMPARE(e.Description.mid(20), u'\'' + path + QStringLiteral("'."));
    }
    // An open that creates what it does not find would leave a file behind even though it reported
    // an error.
    QVERIFY(!QFile::exists(path));
}

void TestDb::failedMultiStatementWriteRollsBack() {
    QTemporaryDir dir;
    Connection c;
    c.Open(dir.filePath(QStringLiteral("t.db")), Connection::OpenMode::Create);
    c.Execute(QStringLiteral(
        "CREATE TABLE a (k INTEGER PRIMARY KEY, v TEXT); CREATE TABLE b (k INTEGER PRIMARY KEY)"));
    c.Execute(QStringLiteral("INSERT INTO a VALUES (1,'x')"));
    try {
        // Declared inside the try block, so the exception destroys it before the handler runs.
        // Leaving without Commit has to undo the work, and the counts below already see the
        // result.
        Transaction tx(c);
        c.Execute(QStringLiteral("DELETE FROM a WHERE k=?"), {1});
        c.Insert(QStringLiteral("b"), {{QStringLiteral("k"), 5}});
        // By now table a is empty and b holds key 5. The second 5 breaks the primary key and
        // throws, and the rollback must bring back the row in a and remove the one in b.
        c.Insert(QStringLiteral("b"), {{QStringLiteral("k"), 5}}); // duplicate key
        tx.Commit();
        QFAIL("duplicate key accepted");
    } catch (const DbError&) {
    }
    QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM a")).toInt(), 1);
    QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM b")).toInt(), 0);
    QVERIFY(!c.InTransaction());
}

void TestDb::likeEscapesWildcards_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // Unescaped, the underscore would stand for any one character and match "axb" as well.
    QTest::newRow("underscore literal") << QStringLiteral("a_b") << QStringList{QStringLiteral("a_b")};
    QTest::newRow("backslash literal") << QStringLiteral("a\\b") << QStringList{QStringLiteral("a\\b")};
    // With the percent sign dropped, the search is for "ab" and finds only "xab". Kept as a
    // wildcard, it would also have found "a_b", "axb" and "a\b".
    QTest::newRow("percent dropped") << QStringLiteral("a%b") << QStringList{QStringLiteral("xab")};
    QTest::newRow("quote dropped") << QStringLiteral("a'b") << QStringList{QStringLiteral("xab")};
    QTest::newRow("thai") << QStringLiteral("ไปรษณีย์") << QStringList{QStringLiteral("ค่าไปรษณีย์")};
}

void TestDb::likeEscapesWildcards() {
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    Connection c;
    c.Open(dir.filePath(QStringLiteral("t.db")), Connection::OpenMode::Create);
    c.Execute(QStringLiteral("CREATE TABLE t (n TEXT)"));
    for (const char* v : {"a_b", "axb", "a\\b", "xab", "ค่าไปรษณีย์"})
        c.Insert(QStringLiteral("t"), {{QStringLiteral("n"), QString::fromUtf8(v)}});
    // After C++ unescaping, the SQL names a single backslash as the escape character, the one
    // LikeContains puts before literal underscores and backslashes.
    Recordset rs = c.Query(QStringLiteral("SELECT n FROM t WHERE n LIKE ? ESCAPE '\\' ORDER BY n"),
                           {LikeContains(typed)});
    QStringList got;
    for (; !rs.Eof(); rs.MoveNext())
        got << rs.Text(QStringLiteral("n"));
    QCOMPARE(got, expected);
}

void TestDb::longSearchTextStaysWithinTheEngineLimit_data() {
    QTest::addColumn<QString>("typed");
    // The most a search box takes (32,767 characters) of a pasted Thai text with tone marks.
    const QString thai = QStringLiteral("ที่อยู่ ๑๒๓ หมู่ ๔ ต.บ้านใหม่ อ.เมือง จ.เชียงใหม่ ๕๐๐๐๐ ");
    // The division rounds down, so one more repeat makes sure there are at least 32767 characters
    // to cut from.
    QTest::newRow("thai paste") << thai.repeated(32767 / thai.size() + 1).left(32767);
    QTest::newRow("every character escaped") << QStringLiteral("_\\").repeated(16000);
    QTest::newRow("pairs of surrogates") << QStringLiteral("\U0001F4E6ก").repeated(12000);
    // The percent signs at both ends take two bytes and the letters MaxLikePatternBytes - 3, which
    // leaves one. An escaped backslash needs two, so it must be dropped whole and not cut to a
    // lone escape.
    QTest::newRow("cut lands on an escape")
        << QString(MaxLikePatternBytes - 3, u'a') + QStringLiteral("\\\\b");
    // Here two bytes are left for a character that takes four in UTF-8 and two units in a QString,
    // so both halves have to go.
    QTest::newRow("cut lands inside a pair")
        << QString(MaxLikePatternBytes - 4, u'a') + QStringLiteral("\U0001F4E6");
    // With the two percent signs this comes to exactly MaxLikePatternBytes, so nothing may be cut.
    QTest::newRow("just fits") << QString(MaxLikePatternBytes - 2, u'x');
}

// Whatever is pasted, the pattern is one the engine accepts, a whole escaped beginning of the
// text, and it finds the row that holds the whole text, as the whole text would.
void TestDb::longSearchTextStaysWithinTheEngineLimit() {
    QFETCH(QString, typed);
    const QString pattern = LikeContains(typed);
    QVERIFY(pattern.startsWith(u'%') && pattern.endsWith(u'%'));
    QVERIFY(pattern.toUtf8().size() <= MaxLikePatternBytes);
    QString kept;
    const QString inner = pattern.mid(1, pattern.size() - 2);
    // Undoes the escaping to find which part of the text was kept: an escape moves i on to the
    // character after it, so a\_b gives a_b. The wildcards at both ends are already taken off.
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner.at(i) == u'\\') {
            QVERIFY2(++i < inner.size(), "the pattern ends in a lone escape");
            QVERIFY(inner.at(i) == u'\\' || inner.at(i) == u'_');
        }
        kept += inner.at(i);
    }
    // Works because no typed text here holds a percent sign or a quote, which LikeContains drops;
    // with one of those, kept would not be a plain beginning of typed.
    QVERIFY(typed.startsWith(kept));
    QVERIFY(!kept.isEmpty() && !kept.back().isHighSurrogate());
    const qsizetype escapes = typed.count(u'\\') + typed.count(u'_');
    // The size of the uncut pattern: the text in UTF-8, one byte per escape and two for the
    // percent signs. For "cut lands on an escape" that is MaxLikePatternBytes + 4, so the other
    // branch applies. One character costs at most four bytes, so a cut made at the limit wastes
    // less than the eight allowed.
    if (typed.toUtf8().size() + escapes + 2 <= MaxLikePatternBytes)
        QCOMPARE(kept, typed);
    else
        QVERIFY(pattern.toUtf8().size() > MaxLikePatternBytes - 8); // cut at the limit, not short of it

    QTemporaryDir dir;
    Connection c;
    c.Open(dir.filePath(QStringLiteral("t.db")), Connection::OpenMode::Create);
    // Passing -1 reads the limit without changing it.
    QVERIFY(sqlite3_limit(c.Handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1) >= MaxLikePatternBytes);
    c.Execute(QStringLiteral("CREATE TABLE t (n TEXT)"));
    // The text follows a few other characters, so the leading percent sign is needed to find it.
    // The second row holds just the first 100 characters and must not match, which makes the
    // expected count 1.
    c.Insert(QStringLiteral("t"), {{QStringLiteral("n"), QStringLiteral("ก่อน ") + typed}});
    c.Insert(QStringLiteral("t"), {{QStringLiteral("n"), typed.left(100)}});
    QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM t WHERE n LIKE ? ESCAPE '\\'"), {pattern}).toInt(),
             1);
}

void TestDb::emptyFileIsNoDatabase() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Velmora.mdb"));
    {
        // The block closes the file before the connection opens it, leaving it at zero bytes.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    Connection c;
    try {
        c.Open(path);
        QFAIL("opened an empty file as a database");
    } catch (const DbError& e) {
        // SQLite by itself takes a zero-length file for a new, empty database, so the refusal has
        // to come from Open, which reports it with the engine's own code and wording.
        QCOMPARE(e.Number, SQLITE_NOTADB);
        QCOMPARE(e.Description, QStringLiteral("file is not a database"));
    }
    QVERIFY(!c.IsOpen());
    // The refused open must leave the file as it was, and the same Connection must be usable for
    // the next Open.
    QCOMPARE(QFileInfo(path).size(), 0);
    // A database being made starts as such a file.
    c.Open(path, Connection::OpenMode::Create);
    // The first table gives the file its content, which is why the plain Open further down now
    // accepts it.
    c.Execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    c.Close();
    c.Open(path);
    QVERIFY(c.TableExists(QStringLiteral("t")));
}

void TestDb::thaiCollationOrdersByDictionary() {
    QTemporaryDir dir;
    Connection c;
    c.Open(dir.filePath(QStringLiteral("t.db")), Connection::OpenMode::Create);
    c.Execute(QStringLiteral("CREATE TABLE t (n TEXT)"));
    // Leading vowels sort by the consonant after them: เก comes after กา, before ข.
    for (const char* v : {"ข", "เก", "กา"})
        c.Insert(QStringLiteral("t"), {{QStringLiteral("n"), QString::fromUtf8(v)}});
    // THAI is not one of SQLite's built-in collations, so the connection has to provide it. The
    // rows go in exactly reversed, and plain code point order would put เก last, since leading
    // vowels come after all the consonants there.
    Recordset rs = c.Query(QStringLiteral("SELECT n FROM t ORDER BY n COLLATE THAI"));
    QStringList got;
    for (; !rs.Eof(); rs.MoveNext())
        got << rs.Text(QStringLiteral("n"));
    QCOMPARE(got, (QStringList{QStringLiteral("กา"), QStringLiteral("เก"), QStringLiteral("ข")}));
}

void TestDb::nextKeyFollowsLastKey() {
    QTemporaryDir dir;
    Connection c;
    c.Open(dir.filePath(QStringLiteral("t.db")), Connection::OpenMode::Create);
    c.Execute(QStringLiteral("CREATE TABLE t (PK INTEGER PRIMARY KEY)"));
    // An empty table starts at 1, not 0.
    QCOMPARE(c.NextKey(QStringLiteral("t"), QStringLiteral("PK")), 1);
    c.Execute(QStringLiteral("INSERT INTO t VALUES (0); INSERT INTO t VALUES (7)"));
    // One more than the greatest key, not the number of rows plus one: keys 0 and 7 give 8, where
    // counting would give 3.
    QCOMPARE(c.NextKey(QStringLiteral("t"), QStringLiteral("PK")), 8);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestDb)
#include "tst_db.moc"
