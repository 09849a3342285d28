#include "platform/db/Connection.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sqlite3.h>

namespace {

// Thai names sort by the Thai dictionary order, not by code point.
int ThaiCompare(void* ctx, int la, const void* a, int lb, const void* b) {
    auto* collator = static_cast<QCollator*>(ctx);
    const QString sa = QString::fromUtf8(static_cast<const char*>(a), la);
    const QString sb = QString::fromUtf8(static_cast<const char*>(b), lb);
    return collator->compare(sa, sb);
}

void DestroyCollator(void* ctx) {
    delete static_cast<QCollator*>(ctx);
}

void Bind(sqlite3_stmt* st, int i, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, i, v.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(st, i, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, i, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
        sqlite3_bind_text(st, i, v.toDate().toString(Qt::ISODate).toUtf8().constData(), -1, SQLITE_TRANSIENT);
        break;
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

QVariant Column(sqlite3_stmt* st, int i, int type) {
    switch (type) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return QVariant(StoredRow::TextFromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default:
        return QVariant();
    }
}

QVariant Column(sqlite3_stmt* st, int i) {
    return Column(st, i, sqlite3_column_type(st, i));
}

QString QuoteIdent(const QString& name) {
    QString n = name;
    n.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

struct StmtGuard {
    sqlite3_stmt* st;
    ~StmtGuard() { sqlite3_finalize(st); }
};

void LogStatement(int rc, const QString& description, const QString& sql) {
    std::fprintf(stderr, "Velmora: database error %d %s [%s]\n", rc, description.toUtf8().constData(),
                 sql.toUtf8().constData());
}

// The rows a query reads on its caller's thread before a second thread joins in.
constexpr int ReadHereRows = 512;

// Rows copied out of the engine by the thread that steps the statement, for the other to use.
struct RowBlock {
    std::vector<StoredRow::Copied> cells;
    std::string texts;
    int rows = 0;
    int index = 0; // the block's place in the query's order
    void Clear() {
        cells.clear();
        texts.clear();
        rows = 0;
    }
};

// A second thread for a long query: it steps the statement while the thread that asked for the
// rows hands them on (ForEachRow), or it builds the cells of the rows the asking thread has read
// so far (ReadCells). Reading a month's list and building it go side by side instead of one after
// the other. It runs one job at a time.
class ReadingThread {
public:
    // The thread, or none when the system would not start one or the engine was built for one
    // thread only (the caller then reads itself).
    static ReadingThread* Get() {
        static ReadingThread* thread = [] {
            if (sqlite3_threadsafe() == 0)
                return static_cast<ReadingThread*>(nullptr);
            try {
                static ReadingThread t;
                return &t;
            } catch (const std::system_error&) {
                return static_cast<ReadingThread*>(nullptr);
            }
        }();
        return thread;
    }
    void Start(std::function<void()> job) {
        std::unique_lock l(m_mutex);
        m_cv.wait(l, [this] { return !m_job && !m_running; });
        m_job = std::move(job);
        m_cv.notify_all();
    }
    // Until the job started last has returned.
    void Wait() {
        std::unique_lock l(m_mutex);
        m_cv.wait(l, [this] { return !m_job && !m_running; });
    }

private:
    ReadingThread() : m_thread([this] { Loop(); }) {}
    ~ReadingThread() {
        {
            std::lock_guard l(m_mutex);
            m_quit = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    void Loop() {
        // Named, so that the system's thread lists show what it is.
        pthread_setname_np(pthread_self(), "velmora-rows");
        std::unique_lock l(m_mutex);
        for (;;) {
            m_cv.wait(l, [this] { return m_job || m_quit; });
            if (!m_job)
                return;
            std::function<void()> job = std::move(m_job);
            m_job = nullptr;
            m_running = true;
            l.unlock();
            job();
            l.lock();
            m_running = false;
            m_cv.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::function<void()> m_job;
    bool m_running = false;
    bool m_quit = false;
    std::thread m_thread;
};

// The blocks of one query's rows, in order, from the thread that steps it to the one that uses
// them. The first block is small, so that the rows are used at once.
class RowPipe {
public:
    RowPipe() {
        std::lock_guard l(SparesMutex());
        for (std::unique_ptr<RowBlock>& b : Spares()) {
            m_free.push_back(b.get());
            m_owned.push_back(std::move(b));
        }
        Spares().clear();
    }
    ~RowPipe() {
        Finish();
        // A few blocks stay for the next query, with the room their texts took.
        std::lock_guard l(SparesMutex());
        for (std::unique_ptr<RowBlock>& b : m_owned)
            if (Spares().size() < 4) {
                b->Clear();
                Spares().push_back(std::move(b));
            }
    }
    RowPipe(const RowPipe&) = delete;
    RowPipe& operator=(const RowPipe&) = delete;

    // Steps st to its end, or until the caller gives up. With a pause, stops after that many rows
    // instead and returns true when the statement may have more: Read again goes on.
    bool Read(sqlite3_stmt* st, int columns, bool utf8, int pause = 0) noexcept {
        int rc = SQLITE_DONE;
        int limit = m_read == 0 ? 32 : 512;
        RowBlock* block = nullptr;
        bool paused = false;
        try {
            while (!m_stop.load(std::memory_order_relaxed) && (rc = sqlite3_step(st)) == SQLITE_ROW) {
                if (!block)
                    block = Free();
                Copy(st, columns, utf8, *block);
                paused = ++m_read == pause;
                if (++block->rows >= limit || paused) {
                    std::lock_guard l(m_mutex);
                    block->index = m_blocks++;
                    m_full.push_back(block);
                    m_cv.notify_one();
                    block = nullptr;
                    limit = 512;
                }
                if (paused)
                    return true;
            }
        } catch (const std::bad_alloc&) {
            // The rows handed on so far stay; the caller fails as the engine would without memory.
            if (block && block->cells.size() != size_t(block->rows) * size_t(columns))
                block->cells.resize(size_t(block->rows) * size_t(columns));
            rc = SQLITE_NOMEM;
        }
        std::lock_guard l(m_mutex);
        if (block) {
            block->index = m_blocks++;
            m_full.push_back(block);
        }
        m_rc = rc;
        m_done = true;
        m_cv.notify_one();
        return false;
    }
    // The next block, or none after the last.
    RowBlock* Take() {
        std::unique_lock l(m_mutex);
        m_cv.wait(l, [this] { return !m_full.empty() || m_done; });
        return PopFull();
    }
    // The next block if one is ready, without waiting for the reading to go on.
    RowBlock* TryTake() {
        std::lock_guard l(m_mutex);
        return PopFull();
    }
    // Either thread gives up: the reading stops after the row it is on.
    void Stop() { m_stop = true; }
    bool Stopped() const { return m_stop.load(std::memory_order_relaxed); }
    void Give(RowBlock* b) {
        b->Clear();
        std::lock_guard l(m_mutex);
        m_free.push_back(b);
    }
    // The step's result once every block was taken.
    int Result() const { return m_rc; }
    // Stops the reading (if still on) and waits for the thread to leave the statement.
    void Finish() {
        if (m_finished)
            return;
        m_stop = true;
        if (ReadingThread* thread = ReadingThread::Get())
            thread->Wait();
        m_finished = true;
    }

private:
    static std::vector<std::unique_ptr<RowBlock>>& Spares() {
        static std::vector<std::unique_ptr<RowBlock>> spares;
        return spares;
    }
    static std::mutex& SparesMutex() {
        static std::mutex mutex;
        return mutex;
    }
    // Under the mutex.
    RowBlock* PopFull() {
        if (m_full.empty())
            return nullptr;
        RowBlock* b = m_full.front();
        m_full.pop_front();
        return b;
    }
    RowBlock* Free() {
        std::lock_guard l(m_mutex);
        if (m_free.empty()) {
            m_owned.push_back(std::make_unique<RowBlock>());
            return m_owned.back().get();
        }
        RowBlock* b = m_free.back();
        m_free.pop_back();
        return b;
    }
    static void Copy(sqlite3_stmt* st, int columns, bool utf8, RowBlock& block) {
        const size_t first = block.cells.size();
        block.cells.resize(first + size_t(columns));
        StoredRow::Copied* out = block.cells.data() + first;
        for (int c = 0; c < columns; ++c) {
            StoredRow::Copied& x = out[c];
            sqlite3_value* v = sqlite3_column_value(st, c);
            x.type = sqlite3_value_type(v);
            x.bytes = 0;
            switch (x.type) {
            case SQLITE_INTEGER:
                x.whole = sqlite3_value_int64(v);
                break;
            case SQLITE_FLOAT:
                x.real = sqlite3_value_double(v);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                // A UTF-8 file's text as its bytes: asking for it as text would first copy it to
                // end it with a zero, which the bytes do not need.
                const void* p = x.type == SQLITE_BLOB || utf8
                                    ? sqlite3_value_blob(v)
                                    : static_cast<const void*>(sqlite3_value_text(v));
                const int bytes = sqlite3_value_bytes(v);
                x.at = block.texts.size();
                if (p && bytes > 0) {
                    x.bytes = bytes;
                    block.texts.append(static_cast<const char*>(p), size_t(bytes));
                }
                break;
            }
            default:
                x.whole = 0;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<RowBlock*> m_full;
    std::vector<RowBlock*> m_free;
    std::vector<std::unique_ptr<RowBlock>> m_owned; // taken on either thread, under the mutex
    std::atomic<bool> m_stop{false};
    int m_read = 0;   // rows stepped so far, on either thread
    int m_blocks = 0; // blocks handed on so far
    bool m_done = false;
    bool m_finished = false;
    int m_rc = SQLITE_DONE;
};

// The connection is marked as reading while a statement's rows are read; on the way out, whichever
// way, the reading thread first leaves the statement.
class ReadingScope {
public:
    ReadingScope(bool& reading, RowPipe& pipe) : m_reading(reading), m_pipe(pipe) { m_reading = true; }
    ~ReadingScope() {
        m_pipe.Finish();
        m_reading = false;
    }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    bool& m_reading;
    RowPipe& m_pipe;
};

Connection::BusyWaitHook& BusyHook() {
    static Connection::BusyWaitHook hook;
    return hook;
}

} // namespace

struct Connection::BusyWaitScope {
    Connection& conn;
    ~BusyWaitScope() { conn.EndBusyWait(); }
};

void Connection::SetBusyWaitHook(BusyWaitHook hook) {
    BusyHook() = std::move(hook);
}

// Waits in short sleeps, as the engine's own busy timeout would, but tells the hook how long the
// wait has lasted after each, so the clerk sees the program wait instead of a frozen window.
int Connection::OnBusy(void* self, int count) {
    auto* conn = static_cast<Connection*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        conn->m_busySince = now;
    const auto waited =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(now - conn->m_busySince).count());
    if (waited >= BusyTimeoutMs)
        return 0;
    if (const BusyWaitHook& hook = BusyHook()) {
        conn->m_busyAnnounced = true;
        hook(waited, BusyTimeoutMs);
    }
    sqlite3_sleep(std::min({count + 1, 20, BusyTimeoutMs - waited}));
    return 1;
}

void Connection::EndBusyWait() {
    if (m_busyAnnounced.exchange(false))
        if (const BusyWaitHook& hook = BusyHook())
            hook(-1, BusyTimeoutMs);
}

bool Connection::IsReadOnly() const {
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

Connection::~Connection() {
    Close();
}

void Connection::Open(const QString& path, OpenMode mode) {
    Close();
    if (mode == OpenMode::ReadWrite && !QFileInfo(path).isFile())
        throw DbError(DbError::GeneralFailure, QStringLiteral("Could not find file '%1'.").arg(path));
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::Create)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        if (rc == SQLITE_CANTOPEN)
            throw DbError(DbError::GeneralFailure, QStringLiteral("Could not find file '%1'.").arg(path));
        throw DbError(rc, msg);
    }
    m_db = db;
    m_path = path;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_handler(m_db, &Connection::OnBusy, this);
    auto* collator = new QCollator(QLocale(QLocale::Thai, QLocale::Thailand));
    sqlite3_create_collation_v2(m_db, "THAI", SQLITE_UTF8, collator, ThaiCompare, DestroyCollator);
    try {
        // A file that is not a database fails here, not at the first query of some window.
        Execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        // An empty file would be taken for a new database with no tables, and every window
        // would then fail on a missing table: it is no database of the program's, and it stays
        // empty (the engine writes nothing before the first table).
        if (mode == OpenMode::ReadWrite && Scalar(QStringLiteral("PRAGMA page_count")).toLongLong() == 0)
            throw DbError(SQLITE_NOTADB, QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB)));
        Execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        m_utf8 = Scalar(QStringLiteral("PRAGMA encoding")).toString() == QLatin1String("UTF-8");
    } catch (...) {
        Close();
        throw;
    }
}

void Connection::Close() {
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Connection::RefuseWhileReading() const {
    if (m_reading)
        throw DbError(SQLITE_MISUSE, QStringLiteral("The connection is still reading the rows of a query."));
}

void Connection::Fail(int rc, const QString& context) const {
    const QString msg =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The statement goes to the error stream for whoever looks into the failure; the message the
    // clerk sees holds the engine's number and description only.
    if (!context.isEmpty())
        LogStatement(rc, msg, context);
    throw DbError(rc, msg);
}

sqlite3_stmt* Connection::Prepare(const QString& sql, const QVariantList& params) {
    if (!m_db)
        throw DbError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    RefuseWhileReading();
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, nullptr);
    if (rc != SQLITE_OK)
        Fail(rc, sql);
    if (!st)
        return nullptr;
    if (sqlite3_bind_parameter_count(st) != params.size()) {
        sqlite3_finalize(st);
        LogStatement(SQLITE_RANGE, QStringLiteral("wrong number of parameters"), sql);
        throw DbError(SQLITE_RANGE, QStringLiteral("Wrong number of parameters"));
    }
    for (int i = 0; i < params.size(); ++i)
        Bind(st, i + 1, params[i]);
    return st;
}

int Connection::Execute(const QString& sql, const QVariantList& params) {
    const BusyWaitScope waitScope{*this};
    if (!m_db)
        throw DbError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    if (params.isEmpty()) {
        RefuseWhileReading();
        // Several statements may be given at once (schema scripts).
        const QByteArray text = sql.toUtf8();
        const char* tail = text.constData();
        const char* end = tail + text.size();
        while (tail < end) {
            sqlite3_stmt* st = nullptr;
            const int rc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &st, &tail);
            if (rc != SQLITE_OK)
                Fail(rc, sql.left(200));
            if (!st)
                continue;
            StmtGuard g{st};
            int s;
            while ((s = sqlite3_step(st)) == SQLITE_ROW) {
            }
            if (s != SQLITE_DONE)
                Fail(s, sql.left(200));
        }
        return sqlite3_changes(m_db);
    }
    sqlite3_stmt* st = Prepare(sql, params);
    StmtGuard g{st};
    int s;
    while ((s = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (s != SQLITE_DONE)
        Fail(s, sql.left(200));
    return sqlite3_changes(m_db);
}

Recordset Connection::Query(const QString& sql, const QVariantList& params) {
    const BusyWaitScope waitScope{*this};
    sqlite3_stmt* st = Prepare(sql, params);
    if (!st)
        return {};
    StmtGuard g{st};
    QStringList fields;
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i)
        fields << QString::fromUtf8(sqlite3_column_name(st, i));
    QVector<QVector<QVariant>> rows;
    int s;
    while ((s = sqlite3_step(st)) == SQLITE_ROW) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = Column(st, i);
        rows.push_back(std::move(row));
    }
    if (s != SQLITE_DONE)
        Fail(s, sql.left(200));
    return Recordset(std::move(fields), std::move(rows));
}

qsizetype Connection::ForEachRow(const QString& sql, const QVariantList& params,
                                 const std::function<void(const StoredRow& row)>& each) {
    const BusyWaitScope waitScope{*this};
    sqlite3_stmt* st = Prepare(sql, params);
    if (!st)
        return 0;
    StmtGuard g{st};
    const int columns = sqlite3_column_count(st);
    StoredRow row(columns);
    RowPipe pipe;
    // Nothing else may use the connection while the reading thread steps its statement.
    const ReadingScope reading(m_reading, pipe);
    // A list's first rows are read here, and only a longer list goes on on the reading thread.
    // Many queries that take long to step yield few rows (a summary's days, a month of one kind
    // of bill): their cells cost little to build, so a second thread gains them nothing, while
    // on a busy machine the other processor may step them up to twice as slowly as this one.
    ReadingThread* thread = ReadingThread::Get();
    if (!thread)
        pipe.Read(st, columns, m_utf8);
    else if (pipe.Read(st, columns, m_utf8, ReadHereRows))
        thread->Start([st, columns, utf8 = m_utf8, &pipe] { pipe.Read(st, columns, utf8); });
    qsizetype count = 0;
    for (;;) {
        RowBlock* block = pipe.Take();
        if (!block)
            break;
        const StoredRow::Copied* cells = block->cells.data();
        for (int r = 0; r < block->rows; ++r) {
            row.Next(cells + size_t(r) * size_t(columns), block->texts.data());
            each(row);
            ++count;
        }
        pipe.Give(block);
    }
    const int s = pipe.Result();
    if (s != SQLITE_DONE)
        Fail(s, sql.left(200));
    return count;
}

QVector<QVector<QVariant>>
Connection::ReadCells(const QString& sql, const QVariantList& params,
                      const std::function<QVector<QVariant>(const StoredRow& row, int lane)>& cells) {
    const BusyWaitScope waitScope{*this};
    sqlite3_stmt* st = Prepare(sql, params);
    if (!st)
        return {};
    StmtGuard g{st};
    const int columns = sqlite3_column_count(st);
    // Each block's cells, built by one lane and put in order at the end.
    struct Part {
        int index;
        QVector<QVector<QVariant>> rows;
    };
    std::mutex partsMutex;
    std::vector<Part> parts;
    std::exception_ptr failure;
    RowPipe pipe;
    auto buildAll = [&](int lane, bool wait) {
        try {
            StoredRow row(columns);
            while (!pipe.Stopped()) {
                RowBlock* block = wait ? pipe.Take() : pipe.TryTake();
                if (!block)
                    return;
                Part part{block->index, {}};
                part.rows.reserve(block->rows);
                const StoredRow::Copied* copied = block->cells.data();
                for (int r = 0; r < block->rows; ++r) {
                    row.Next(copied + size_t(r) * size_t(columns), block->texts.data());
                    part.rows.push_back(cells(row, lane));
                }
                pipe.Give(block);
                std::lock_guard l(partsMutex);
                parts.push_back(std::move(part));
            }
        } catch (...) {
            std::lock_guard l(partsMutex);
            if (!failure)
                failure = std::current_exception();
            pipe.Stop();
        }
    };
    // After all the reading thread uses, so that on any way out it has left them before they go.
    const ReadingScope reading(m_reading, pipe);
    // The statement steps here, and the reading thread builds the cells of the rows read so far;
    // whatever blocks are left when the statement ends, both build. A month's texts cost about as
    // much as its reading, so the two overlap; and the reading stays on the thread that does the
    // rest of the window's work, never waiting on another processor that may step it up to twice
    // as slowly. A short list is read and built here alone: its cells are not worth a second
    // thread.
    ReadingThread* thread = ReadingThread::Get();
    if (!thread) {
        pipe.Read(st, columns, m_utf8);
    } else if (pipe.Read(st, columns, m_utf8, ReadHereRows)) {
        thread->Start([&buildAll] { buildAll(1, true); });
        pipe.Read(st, columns, m_utf8);
    } else {
        thread = nullptr;
    }
    buildAll(0, false);
    if (thread)
        thread->Wait();
    if (failure)
        std::rethrow_exception(failure);
    const int s = pipe.Result();
    if (s != SQLITE_DONE)
        Fail(s, sql.left(200));

    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.index < b.index; });
    qsizetype total = 0;
    for (const Part& p : parts)
        total += p.rows.size();
    QVector<QVector<QVariant>> out;
    out.reserve(total);
    for (Part& p : parts)
        for (QVector<QVariant>& r : p.rows)
            out.push_back(std::move(r));
    return out;
}

QVariant Connection::Scalar(const QString& sql, const QVariantList& params) {
    const BusyWaitScope waitScope{*this};
    sqlite3_stmt* st = Prepare(sql, params);
    if (!st)
        return {};
    StmtGuard g{st};
    const int s = sqlite3_step(st);
    if (s == SQLITE_ROW)
        return Column(st, 0);
    if (s != SQLITE_DONE)
        Fail(s, sql.left(200));
    return {};
}

qint64 Connection::NextKey(const QString& table, const QString& keyColumn) {
    const QVariant v = Scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 DESC LIMIT 1")
                                  .arg(QuoteIdent(keyColumn), QuoteIdent(table)));
    return v.isNull() ? 1 : v.toLongLong() + 1;
}

void Connection::Insert(const QString& table, const FieldValues& fields) {
    QStringList names, marks;
    QVariantList values;
    for (const auto& [name, value] : fields) {
        names << QuoteIdent(name);
        marks << QStringLiteral("?");
        values << value;
    }
    Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QuoteIdent(table), names.join(u','), marks.join(u',')),
            values);
}

int Connection::Update(const QString& table, const QString& keyColumn, const QVariant& key,
                       const FieldValues& fields) {
    QStringList sets;
    QVariantList values;
    for (const auto& [name, value] : fields) {
        sets << QuoteIdent(name) + QStringLiteral("=?");
        values << value;
    }
    values << key;
    return Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                       .arg(QuoteIdent(table), sets.join(u','), QuoteIdent(keyColumn)),
                   values);
}

bool Connection::TableExists(const QString& table) {
    return Scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                  {table})
        .isValid();
}

bool Connection::ColumnExists(const QString& table, const QString& column) {
    return Scalar(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name=? COLLATE NOCASE"),
                  {table, column})
        .isValid();
}

qint64 Connection::LastInsertRowId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

bool Connection::InTransaction() const {
    return m_db && !sqlite3_get_autocommit(m_db);
}

Transaction::Transaction(Connection& conn) : m_conn(conn) {
    m_conn.Execute(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction() {
    if (!m_done) {
        try {
            m_conn.Execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }
}

void Transaction::Commit() {
    m_conn.Execute(QStringLiteral("COMMIT"));
    m_done = true;
}

QString CleanSearchText(const QString& typed) {
    QString s = typed;
    s.remove(u'\'');
    s.remove(u'%');
    return s;
}

QString LikeContains(const QString& typed) {
    const QString s = CleanSearchText(typed);
    QString out;
    out.reserve(s.size() + 2);
    out += u'%';
    qsizetype bytes = 2; // the two '%'
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate();
        const bool escaped = c == u'\\' || c == u'_';
        // The bytes this character takes in the bound pattern: a lone surrogate is sent as the
        // three bytes of the replacement character.
        const qsizetype size = pair ? 4 : c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
        if (bytes + size + (escaped ? 1 : 0) > MaxLikePatternBytes)
            break;
        if (escaped)
            out += u'\\';
        out += c;
        if (pair)
            out += s.at(i + 1);
        bytes += size + (escaped ? 1 : 0);
        i += pair ? 2 : 1;
    }
    out += u'%';
    return out;
}
