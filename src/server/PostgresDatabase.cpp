/*
 * Runs the store's SQL on one libpq connection. Run turns the parameters into libpq's arrays, has
 * Prepared find or make the statement for that text, executes it and turns each result cell back
 * into an SqlValue through ReadValue. Open comes first, as the other calls use its connection.
 * Transactions are plain BEGIN, COMMIT and ROLLBACK statements sent through Run, so they share its
 * error reporting and its unique-key flag.
 */
#include "server/PostgresDatabase.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Tovu
{

namespace
{

constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt4Oid = 23;
constexpr Oid kInt2Oid = 21;
constexpr const char* kUniqueViolation = "23505";

// libpq's notices would go to stderr with a statement's text; the server logs its own lines.
void QuietNotice(void*, const char*) {}

// Run asks for results in text form, so an integer arrives as decimal digits and a BYTEA in its
// escaped form, and the column's type decides how to read it back. Other types, such as text, come
// back as a Blob of their characters.
SqlValue ReadValue(const PGresult* result, const int row, const int column)
{
    if (PQgetisnull(result, row, column)) {
        return SqlValue();
    }
    const char* text = PQgetvalue(result, row, column);
    const Oid type = PQftype(result, column);
    if (type == kInt8Oid || type == kInt4Oid || type == kInt2Oid) {
        return SqlValue::Integer(std::strtoll(text, nullptr, 10));
    }
    if (type == kByteaOid) {
        std::size_t length = 0;
        // The unescaped copy is allocated by libpq and released with PQfreemem once the value
        // holds its own bytes; null means that allocation failed.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
        if (!bytes) {
            return SqlValue();
        }
        const SqlValue value = SqlValue::Blob(std::string(reinterpret_cast<const char*>(bytes), length));
        PQfreemem(bytes);
        return value;
    }
    return SqlValue::Blob(std::string(text, static_cast<std::size_t>(PQgetlength(result, row, column))));
}

} // namespace

// PQfinish also frees a connection that failed to open, and does nothing with the null left when
// Open was not called.
PostgresDatabase::~PostgresDatabase() { PQfinish(m_conn); }

bool PostgresDatabase::Open(const std::string& conninfo)
{
    m_conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        // The message names the host and the user, never the password.
        std::fprintf(stderr, "Could not connect to the database: %s", PQerrorMessage(m_conn));
        return false;
    }
    PQsetNoticeProcessor(m_conn, &QuietNotice, nullptr);
    // Commits wait for the log to reach the disk, as the embedded database's do.
    return Run("SET synchronous_commit = on", {}, nullptr) && Run("SET client_min_messages = warning", {}, nullptr);
}

const std::string* PostgresDatabase::Prepared(const std::string& sql, const int paramCount)
{
    const auto found = m_statements.find(sql);
    if (found != m_statements.end()) {
        return &found->second;
    }
    // Names follow the number of statements kept: s0, s1, s2. A refused statement is not added, so
    // its number serves the next one.
    const std::string name = "s" + std::to_string(m_statements.size());
    PGresult* result = PQprepare(m_conn, name.c_str(), sql.c_str(), paramCount, nullptr);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    if (!ok) {
        std::fprintf(stderr, "Database statement refused: %s", PQerrorMessage(m_conn));
        return nullptr;
    }
    // A map's entries stay where they are as others are added, so the pointer remains good while
    // the object lives.
    return &m_statements.emplace(sql, name).first->second;
}

bool PostgresDatabase::Run(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows)
{
    m_uniqueKeyFailed = false;
    const int count = static_cast<int>(params.size());
    // Sized once before the loop: values points into these strings, and growing the vector could
    // move them.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size());
    std::vector<int> lengths(params.size());
    std::vector<int> formats(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        const SqlValue& p = params[i];
        if (p.type == SqlValue::NUL) {
            values[i] = nullptr;
            continue;
        }
        texts[i] = p.type == SqlValue::INTEGER ? std::to_string(p.integer) : p.bytes;
        values[i] = texts[i].data();
        lengths[i] = static_cast<int>(texts[i].size());
        // Bytes go as they are; a text is sent as text, checked by the server's encoding.
        formats[i] = p.type == SqlValue::BLOB ? 1 : 0;
    }
    const std::string* name = Prepared(sql, count);
    if (!name) {
        return false;
    }
    PGresult* result = PQexecPrepared(m_conn, name->c_str(), count, values.data(), lengths.data(), formats.data(), 0);
    const ExecStatusType status = PQresultStatus(result);
    // A statement without a result set ends as COMMAND_OK, a SELECT as TUPLES_OK even when it
    // finds no row.
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok) {
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        // A taken key is not logged, as the store can answer it by trying again with another id;
        // the caller learns of it from LastFailedOnUniqueKey.
        m_uniqueKeyFailed = state && std::strcmp(state, kUniqueViolation) == 0;
        if (!m_uniqueKeyFailed) {
            std::fprintf(stderr, "Database statement failed: %s", PQerrorMessage(m_conn));
        }
    } else if (rows) {
        const int rowCount = PQntuples(result);
        const int columns = PQnfields(result);
        for (int r = 0; r < rowCount; ++r) {
            SqlRow row;
            for (int c = 0; c < columns; ++c) {
                row.push_back(ReadValue(result, r, c));
            }
            // Rows are added after those the caller's vector already holds; it is not emptied
            // first.
            rows->push_back(row);
        }
    }
    PQclear(result);
    return ok;
}

bool PostgresDatabase::BeginWrite() { return Run("BEGIN", {}, nullptr); }

bool PostgresDatabase::Commit() { return Run("COMMIT", {}, nullptr); }

void PostgresDatabase::Rollback()
{
    // After a failed statement PostgreSQL refuses further ones in that transaction until it is
    // rolled back. Run resets m_uniqueKeyFailed, so LastFailedOnUniqueKey has to be read before
    // this call.
    if (PQtransactionStatus(m_conn) != PQTRANS_IDLE) {
        Run("ROLLBACK", {}, nullptr);
    }
}

bool PostgresDatabase::StoredBytes(long long* bytes)
{
    std::vector<SqlRow> rows;
    if (!Run("SELECT CAST(pg_database_size(current_database()) AS BIGINT)", {}, &rows) || rows.empty()) {
        return false;
    }
    *bytes = rows[0][0].integer;
    return true;
}

// The lock lasts until the transaction ends, so BeginWrite has to come first; otherwise it would
// be released as soon as this statement finished.
bool PostgresDatabase::LockSchema()
{
    // Any number of the server's own: the lock is the database's, across its processes.
    return Run("SELECT pg_advisory_xact_lock(7242501)", {}, nullptr);
}

} // namespace Tovu
