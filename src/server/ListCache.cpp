/*
 * Looks replies up in two steps: a thread's view answers from the copy it holds, and turns to the
 * shared cache, under its mutex, only when asked for another version.
 */
#include "server/ListCache.h"

namespace Tovu
{

std::shared_ptr<const KeptReply> ListCache::Find(const long long version, const Reply kind) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return version == m_kept[kind].version ? m_kept[kind].reply : nullptr;
}

void ListCache::Keep(const long long version, std::shared_ptr<const KeptReply> reply, const Reply kind)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Equal versions replace each other, as two threads may build the same one; a slow thread
    // bringing 6 after 7 changes nothing.
    if (version >= m_kept[kind].version) {
        m_kept[kind].version = version;
        m_kept[kind].reply = std::move(reply);
    }
}

const KeptReply* ListCacheView::Find(const long long version, const ListCache::Reply kind)
{
    ListCache::Kept& held = m_held[kind];
    if (held.version != version) {
        held.reply = m_shared->Find(version, kind);
        // A miss is held as -1, so the next call asks the shared cache again.
        held.version = held.reply ? version : -1;
    }
    return held.reply.get();
}

const KeptReply* ListCacheView::Keep(const long long version, std::string reply, const ListCache::Reply kind)
{
    ListCache::Kept& held = m_held[kind];
    held.reply = KeptReply::Make(std::move(reply));
    held.version = version;
    m_shared->Keep(version, held.reply, kind);
    return held.reply.get();
}

} // namespace Tovu
