#include "server/ListCache.h"

namespace Tovu
{

std::shared_ptr<const std::string> ListCache::Find(const long long version) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return version == m_version ? m_reply : nullptr;
}

void ListCache::Keep(const long long version, std::shared_ptr<const std::string> reply)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (version >= m_version) {
        m_version = version;
        m_reply = std::move(reply);
    }
}

} // namespace Tovu
