#pragma once

#include <string>

namespace Tovu
{

// The header of a SQLite database's log index (the "-shm" file beside it), read from a mapping
// of its own: its bytes change at each commit of any connection in any process, at the moment
// the commit becomes visible to readers, so a look at it tells whether anything was committed
// without taking a lock or making a system call.
class SqliteLogWatch
{
public:
    SqliteLogWatch() = default;
    ~SqliteLogWatch();
    SqliteLogWatch(const SqliteLogWatch&) = delete;
    SqliteLogWatch& operator=(const SqliteLogWatch&) = delete;

    // indexPath: the database's path with "-shm", while a connection holds the database open in
    // its log mode (the index then stays as it is mapped); false when there is none to watch.
    bool Watch(const std::string& indexPath);
    bool Watching() const { return m_header != nullptr; }
    // A number that moves with every change of the header.
    unsigned long long Mark() const;

private:
    const unsigned char* m_header = nullptr;
};

} // namespace Tovu
