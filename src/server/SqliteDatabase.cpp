#include "server/SqliteDatabase.h"

#include "server/LogCheckpoints.h"

#include <sqlite3.h>

#include <cstdio>

namespace Tovu
{

namespace
{

constexpr int kBusyWaitMs = 10000;
// The log's length, in pages, past which a commit copies it into the database (SQLite's own
// default).
constexpr int kCheckpointPages = 1000;
// The length past which the committing writer copies it itself before the next writer goes on:
// the checkpoints' thread may be given too little of a busy machine to keep up.
constexpr int kCatchUpPages = 16 * kCheckpointPages;

// One writer at a time is all SQLite allows: the process's connections queue here, woken as the
// last one commits, rather than in SQLite's busy handler, which sleeps and polls.
std::mutex& WriteMutex()
{
    static std::mutex writeMutex;
    return writeMutex;
}

int NoteLogPages(void* pages, sqlite3*, const char*, const int count)
{
    *static_cast<int*>(pages) = count;
    return SQLITE_OK;
}

// SQLite numbers its parameters "?1", PostgreSQL "$1": the statements are written the second way.
std::string SqliteText(const std::string& sql)
{
    std::string text = sql;
    for (char& c : text) {
        if (c == '$') {
            c = '?';
        }
    }
    return text;
}

} // namespace

SqliteDatabase::~SqliteDatabase()
{
    for (auto& [sql, statement] : m_statements) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(m_db);
}

bool SqliteDatabase::PassesQuickCheck(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    std::string verdict;
    // Read and write, as the log beside it may need to be rolled into it first.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            verdict += verdict.empty() ? "" : "; ";
            verdict += text ? reinterpret_cast<const char*>(text) : "";
        }
    }
    const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (verdict == "ok") {
        return true;
    }
    std::fprintf(stderr,
                 "The database %s is not one the server can use (%s): the server does not start over it. Restore it "
                 "from a backup, or move it aside to start a service with no players.\n",
                 path.c_str(), verdict.empty() ? message.c_str() : verdict.substr(0, 200).c_str());
    return false;
}

bool SqliteDatabase::Open(const std::string& path, const bool create)
{
    m_path = path;
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "Could not open the database %s: %s\n", path.c_str(),
                     m_db ? sqlite3_errmsg(m_db) : "out of memory");
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyWaitMs);
    // Checkpoints run on a thread of their own once a commit finds the log long (see Commit).
    sqlite3_wal_hook(m_db, &NoteLogPages, &m_logPages);
    // With the log written ahead, a commit is in the file before the reply goes: an answered
    // upload outlives a kill of the process, and the log is synced at each checkpoint, so a
    // power cut loses at most the last commits and never tears one.
    std::vector<SqlRow> mode;
    if (!Run("PRAGMA journal_mode=WAL", {}, &mode)) {
        return false;
    }
    m_inLogMode = !mode.empty() && mode[0][0].bytes == "wal";
    return Run("PRAGMA synchronous=NORMAL", {}, nullptr) && Run("PRAGMA foreign_keys=ON", {}, nullptr);
}

sqlite3_stmt* SqliteDatabase::Prepared(const std::string& sql)
{
    const auto found = m_statements.find(sql);
    if (found != m_statements.end()) {
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, SqliteText(sql).c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "Database statement refused: %s\n", sqlite3_errmsg(m_db));
        return nullptr;
    }
    m_statements[sql] = statement;
    return statement;
}

bool SqliteDatabase::Run(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows)
{
    m_uniqueKeyFailed = false;
    sqlite3_stmt* statement = Prepared(sql);
    if (!statement) {
        return false;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (int i = 0; i < static_cast<int>(params.size()); ++i) {
        const SqlValue& p = params[static_cast<std::size_t>(i)];
        int bound = SQLITE_OK;
        switch (p.type) {
        case SqlValue::NUL: bound = sqlite3_bind_null(statement, i + 1); break;
        case SqlValue::INTEGER: bound = sqlite3_bind_int64(statement, i + 1, p.integer); break;
        case SqlValue::TEXT:
            bound = sqlite3_bind_text(statement, i + 1, p.bytes.data(), static_cast<int>(p.bytes.size()), SQLITE_STATIC);
            break;
        case SqlValue::BLOB:
            bound = sqlite3_bind_blob(statement, i + 1, p.bytes.data(), static_cast<int>(p.bytes.size()), SQLITE_STATIC);
            break;
        }
        if (bound != SQLITE_OK) {
            std::fprintf(stderr, "Database parameter refused: %s\n", sqlite3_errmsg(m_db));
            return false;
        }
    }
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!rows) {
            continue;
        }
        SqlRow row;
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            SqlValue value;
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER: value = SqlValue::Integer(sqlite3_column_int64(statement, c)); break;
            case SQLITE_NULL: break;
            default: {
                const void* data = sqlite3_column_blob(statement, c);
                const int size = sqlite3_column_bytes(statement, c);
                value = SqlValue::Blob(data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                                            : std::string());
                break;
            }
            }
            row.push_back(value);
        }
        rows->push_back(row);
    }
    const bool done = step == SQLITE_DONE;
    if (!done) {
        m_uniqueKeyFailed = sqlite3_extended_errcode(m_db) == SQLITE_CONSTRAINT_PRIMARYKEY ||
                            sqlite3_extended_errcode(m_db) == SQLITE_CONSTRAINT_UNIQUE;
        if (!m_uniqueKeyFailed) {
            std::fprintf(stderr, "Database statement failed: %s\n", sqlite3_errmsg(m_db));
        }
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

bool SqliteDatabase::BeginWrite()
{
    m_writing = std::unique_lock<std::mutex>(WriteMutex());
    if (!Run("BEGIN IMMEDIATE", {}, nullptr)) {
        m_writing.unlock();
        return false;
    }
    return true;
}

bool SqliteDatabase::Commit()
{
    if (!Run("COMMIT", {}, nullptr)) {
        return false;
    }
    if (m_logPages >= kCatchUpPages) {
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    m_writing.unlock();
    // A passive checkpoint waits for no one, and writers go on beside it; with the log synced
    // only there, a commit in the log still outlives a kill of the process.
    // Once for each kCheckpointPages the log has grown by since this connection last asked:
    // commits made while a checkpoint runs leave the log long, and a checkpoint after each of
    // them would sync the disk for a few pages at a time.
    if (m_logPages < m_askedAtPages) {
        m_askedAtPages = 0;
    }
    if (m_logPages >= m_askedAtPages + kCheckpointPages) {
        m_askedAtPages = m_logPages;
        AskForCheckpoint(m_path, &WriteMutex());
    }
    return true;
}

void SqliteDatabase::Rollback()
{
    if (!sqlite3_get_autocommit(m_db)) {
        Run("ROLLBACK", {}, nullptr);
    }
    if (m_writing.owns_lock()) {
        m_writing.unlock();
    }
}

bool SqliteDatabase::ChangeMark(long long* mark)
{
    // The count of changed rows moves with every change of this connection; the log index's
    // header, or else the data version, with every commit of another. The data version takes a
    // read transaction, with its file locks, each time.
    const long long own = static_cast<long long>(sqlite3_total_changes64(m_db));
    if (m_logWatch.Watching()) {
        // Added as unsigned numbers, which wrap where signed ones would overflow.
        *mark = static_cast<long long>(m_logWatch.Mark() + static_cast<unsigned long long>(own));
        return true;
    }
    std::vector<SqlRow> rows;
    if (!Run("PRAGMA data_version", {}, &rows) || rows.empty()) {
        return false;
    }
    *mark = rows[0][0].integer + own;
    // The read has made the index, which stays while this connection is open.
    if (m_inLogMode && !m_watchTried) {
        m_watchTried = true;
        m_logWatch.Watch(m_path + "-shm");
    }
    return true;
}

bool SqliteDatabase::StoredBytes(long long* bytes)
{
    // Free pages are used again before the file grows: they are not taken.
    std::vector<SqlRow> count;
    std::vector<SqlRow> free;
    std::vector<SqlRow> size;
    if (!Run("PRAGMA page_count", {}, &count) || !Run("PRAGMA freelist_count", {}, &free) ||
        !Run("PRAGMA page_size", {}, &size) || count.empty() || free.empty() || size.empty()) {
        return false;
    }
    *bytes = (count[0][0].integer - free[0][0].integer) * size[0][0].integer;
    return true;
}

} // namespace Tovu
