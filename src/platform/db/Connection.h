#pragma once

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/StoredRow.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <atomic>
#include <chrono>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

using FieldValues = QList<QPair<QString, QVariant>>;

// One connection to an SQLite database file. Every call throws DbError on failure.
// User values always travel as bound parameters ("?" placeholders, in order).
class Connection {
public:
    enum class OpenMode { ReadWrite, Create };

    // How long a statement waits for a database file that another connection holds (another
    // computer saving, backing up or compacting) before it fails with "database is locked".
    static constexpr int BusyTimeoutMs = 5000;
    // Called on the waiting thread every few milliseconds while a statement waits for the file,
    // with the milliseconds waited so far and the limit; then once with waitedMs = -1 when the
    // call that waited returns, whatever its outcome. It must not use the connection that waits.
    // The program shows its wait window from here; an empty hook removes it.
    using BusyWaitHook = std::function<void(int waitedMs, int limitMs)>;
    static void SetBusyWaitHook(BusyWaitHook hook);

    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // ReadWrite never creates a file: a missing file fails with DbError::GeneralFailure and the
    // description "Could not find file '<path>'." (the quoted path starts at character 21). It
    // opens only a database: a file that is not one, an empty (zero-byte) file among them, fails
    // with the engine's "file is not a database" and is left as it was.
    void Open(const QString& path, OpenMode mode = OpenMode::ReadWrite);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    // True when the engine opened the file for reading only (the file or its medium is not
    // writable): every write would fail.
    bool IsReadOnly() const;
    QString Path() const { return m_path; }

    // Runs one statement (or several separated by ';' when params is empty); returns the
    // number of rows changed by the last one.
    int Execute(const QString& sql, const QVariantList& params = {});
    Recordset Query(const QString& sql, const QVariantList& params = {});
    // Runs a query and hands each row to each as it is read, without keeping the rows (a long
    // list is turned into its cells as it comes); each reads the columns it needs. Returns the
    // number of rows. After its first few hundred rows the statement steps on a reading thread
    // meanwhile, so each must not use this connection: it would be refused with a DbError.
    qsizetype ForEachRow(const QString& sql, const QVariantList& params,
                         const std::function<void(const StoredRow& row)>& each);
    // Runs a query and returns its rows turned into cells, in the query's order: the way a list
    // window reads. The statement steps on the caller's thread. Past its first few hundred rows the
    // reading thread turns the rows read so far into cells, and the caller's thread joins in on
    // what is left once the statement is done. So cells may run on both threads at once: it may
    // keep state only for its lane (0 on the caller's thread, 1 on the other) and must not use
    // this connection (that is refused with a DbError). A block of raw rows is held only until its
    // cells are built. A failure in cells, on either thread, is thrown here, with no rows.
    QVector<QVector<QVariant>>
    ReadCells(const QString& sql, const QVariantList& params,
              const std::function<QVector<QVariant>(const StoredRow& row, int lane)>& cells);
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant Scalar(const QString& sql, const QVariantList& params = {});

    // Key of the last row in key order plus 1 (1 for an empty table).
    qint64 NextKey(const QString& table, const QString& keyColumn);
    // Insert and update helpers; names are the program's own identifiers, values are bound.
    void Insert(const QString& table, const FieldValues& fields);
    int Update(const QString& table, const QString& keyColumn, const QVariant& key,
               const FieldValues& fields);

    bool TableExists(const QString& table);
    bool ColumnExists(const QString& table, const QString& column);

    qint64 LastInsertRowId() const;
    bool InTransaction() const;

    sqlite3* Handle() const { return m_db; }

private:
    // Tells the hook that a wait announced during a call is over, on every way out of the call.
    struct BusyWaitScope;
    static int OnBusy(void* self, int count);
    void EndBusyWait();
    [[noreturn]] void Fail(int rc, const QString& context = {}) const;
    void RefuseWhileReading() const;
    sqlite3_stmt* Prepare(const QString& sql, const QVariantList& params);

    sqlite3* m_db = nullptr;
    QString m_path;
    bool m_reading = false;                            // a ForEachRow or ReadCells statement is being read
    bool m_utf8 = true;                                // the file keeps its texts as UTF-8
    std::chrono::steady_clock::time_point m_busySince; // start of the current wait for the file
    std::atomic<bool> m_busyAnnounced{false};          // the hook was told of a wait not yet over
};

// One write that touches several rows or tables: BEGIN IMMEDIATE now, COMMIT on Commit(),
// ROLLBACK when it goes out of scope uncommitted (an exception on the way, an early return).
class Transaction {
public:
    explicit Transaction(Connection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Connection& m_conn;
    bool m_done = false;
};

// The text of a LIKE search: "'" and "%" are dropped, "_" and "\" stand for themselves.
// Use with "... LIKE ? ESCAPE '\'" and bind LikeContains(text). A text too long for the engine's
// pattern limit (a whole page pasted into a search box) is cut at a character so that the
// pattern stays within MaxLikePatternBytes of UTF-8: the cut text is still longer than anything
// the program stores, so it finds what the whole text would.
QString LikeContains(const QString& typed);
// Well below the engine's default limit on a LIKE pattern (50,000 bytes).
constexpr qsizetype MaxLikePatternBytes = 40000;
// The typed text without "'" and "%", as the search boxes use it.
QString CleanSearchText(const QString& typed);
