#pragma once

#include "server/Database.h"
#include "server/SqliteLogWatch.h"

#include <map>
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Tovu
{

// The embedded database: one file, written ahead to its log (WAL), so that a transaction once
// committed survives the process being killed. SQLite allows one writer at a time: the
// writers of all the process's connections queue on one lock.
class SqliteDatabase : public Database
{
public:
    SqliteDatabase() = default;
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens the file; create: makes it when it is missing.
    bool Open(const std::string& path, bool create);
    // The file is a database whose pages pass SQLite's quick check; false, reported with the
    // path and what to do, when it is not.
    static bool PassesQuickCheck(const std::string& path);

    bool Run(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows) override;
    bool LastFailedOnUniqueKey() const override { return m_uniqueKeyFailed; }
    const char* BlobType() const override { return "BLOB"; }
    bool BeginWrite() override;
    bool Commit() override;
    void Rollback() override;
    bool ChangeMark(long long* mark) override;
    bool StoredBytes(long long* bytes) override;

private:
    // The statement prepared once for its text.
    sqlite3_stmt* Prepared(const std::string& sql);

    std::string m_path;
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_statements;
    bool m_uniqueKeyFailed = false;
    // Held from BeginWrite to the commit or rollback.
    std::unique_lock<std::mutex> m_writing;
    // The log's length after the last commit, and when this connection last asked for it to
    // be checkpointed (0 once the log has started again from its beginning).
    int m_logPages = 0;
    int m_askedAtPages = 0;
    // The file is kept in its log mode, and its log index is watched for commits once a read
    // has made the index (tried once).
    bool m_inLogMode = false;
    bool m_watchTried = false;
    SqliteLogWatch m_logWatch;
};

} // namespace Tovu
