#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace Tovu
{

// The game's zoo list reply, built once and kept until the list changes, shared by every
// serving thread. A reply is kept under the list version read before its rows were, so a
// change that commits while it is built makes the reply older than its tag, never newer:
// it is then built again at the next request rather than served stale.
class ListCache
{
public:
    // The reply kept for that version; null when none is.
    std::shared_ptr<const std::string> Find(long long version) const;
    // Keeps the reply unless one of a later version is already kept.
    void Keep(long long version, std::shared_ptr<const std::string> reply);

private:
    mutable std::mutex m_mutex;
    long long m_version = -1;
    std::shared_ptr<const std::string> m_reply;
};

} // namespace Tovu
