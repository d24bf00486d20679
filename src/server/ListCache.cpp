#include "server/ListCache.h"

namespace Tovu
{

std::shared_ptr<const std::string> ListCache::Find(const long long version, const Reply kind) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return version == m_kept[kind].version ? m_kept[kind].reply : nullptr;
}

void ListCache::Keep(const long long version, std::shared_ptr<const std::string> reply, const Reply kind)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (version >= m_kept[kind].version) {
        m_kept[kind].version = version;
        m_kept[kind].reply = std::move(reply);
    }
}

} // namespace Tovu
