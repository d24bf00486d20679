#pragma once

#include "server/Database.h"

#include <map>
#include <string>

struct pg_conn;

namespace Tovu
{

// A PostgreSQL server, shared by every server process behind one front: the same statements
// and schema as the embedded database, over libpq.
class PostgresDatabase : public Database
{
public:
    PostgresDatabase() = default;
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    // conninfo: a libpq URI ("postgresql://...") or key=value string.
    bool Open(const std::string& conninfo);

    bool Run(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows) override;
    bool LastFailedOnUniqueKey() const override { return m_uniqueKeyFailed; }
    const char* BlobType() const override { return "BYTEA"; }
    bool BeginWrite() override;
    bool Commit() override;
    void Rollback() override;
    bool StoredBytes(long long* bytes) override;
    bool LockSchema() override;

private:
    // The name of the statement prepared once on this connection for its text; null, reported,
    // when the server refuses it.
    const std::string* Prepared(const std::string& sql, int paramCount);

    pg_conn* m_conn = nullptr;
    std::map<std::string, std::string> m_statements;
    bool m_uniqueKeyFailed = false;
};

} // namespace Tovu
