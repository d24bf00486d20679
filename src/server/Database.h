#pragma once

#include <string>
#include <vector>

namespace Tovu
{

// A value bound to a statement's parameter or read from a row: a whole number, a text or bytes.
struct SqlValue
{
    enum Type { NUL, INTEGER, TEXT, BLOB };
    Type type = NUL;
    long long integer = 0;
    std::string bytes;

    static SqlValue Integer(long long value);
    static SqlValue Text(const std::string& text);
    static SqlValue Blob(const std::string& bytes);
};
using SqlRow = std::vector<SqlValue>;

// One connection to the server's database. Statements are written once for every database,
// with numbered parameters ($1, $2, ...), which are always bound, never spliced into the text.
class Database
{
public:
    virtual ~Database() = default;

    // Runs one statement; rows (when given) receives what it returns. False on failure,
    // reported on stderr with the database's message.
    virtual bool Run(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows) = 0;
    // True when the last failed Run broke a unique key (a chosen id already taken).
    virtual bool LastFailedOnUniqueKey() const = 0;
    // The type of a column of bytes in this database's schema.
    virtual const char* BlobType() const = 0;
    // A transaction that writes, begun so that two of them never wait on each other's locks.
    virtual bool BeginWrite() = 0;
    virtual bool Commit() = 0;
    virtual void Rollback() = 0;
    // A number that moves whenever a change may have been committed since it was last taken, on
    // this connection or any other, in any process; false where the database keeps none, and
    // what it would tell is then read again each time.
    virtual bool ChangeMark(long long* mark);
    // Within a write transaction: held until it ends, so that servers starting together on one
    // new database make its tables one after the other.
    virtual bool LockSchema() { return true; }
    // The bytes the database takes on its disk.
    virtual bool StoredBytes(long long* bytes) = 0;
};

} // namespace Tovu
