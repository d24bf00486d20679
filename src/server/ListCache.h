#pragma once

#include "server/KeptReply.h"

#include <memory>
#include <mutex>
#include <string>

namespace Tovu
{

// The replies built from the newest zoos, each built once and kept until the list changes,
// shared by every serving thread: the game's zoo list and the gallery's first page. A reply is
// kept under the list version read before its rows were, so a change that commits while it is
// built makes the reply older than its tag, never newer: it is then built again at the next
// request rather than served stale.
class ListCache
{
public:
    enum Reply { ZOO_LIST = 0, GALLERY_FRONT = 1, REPLIES = 2 };

    // The reply of that kind kept for that version; null when none is.
    std::shared_ptr<const KeptReply> Find(long long version, Reply kind = ZOO_LIST) const;
    // Keeps the reply unless one of a later version is already kept.
    void Keep(long long version, std::shared_ptr<const KeptReply> reply, Reply kind = ZOO_LIST);

    struct Kept
    {
        long long version = -1;
        std::shared_ptr<const KeptReply> reply;
    };

private:
    mutable std::mutex m_mutex;
    Kept m_kept[REPLIES];
};

// One serving thread's hold on the shared replies: while the list stays the same, its requests
// take no lock and no reference count the other threads take too.
class ListCacheView
{
public:
    explicit ListCacheView(ListCache* shared) : m_shared(shared) {}

    // The reply of that kind kept for that version, until this view's next call; null when none is.
    const KeptReply* Find(long long version, ListCache::Reply kind = ListCache::ZOO_LIST);
    // Keeps the reply here and in the shared cache; what Find would now give.
    const KeptReply* Keep(long long version, std::string reply, ListCache::Reply kind = ListCache::ZOO_LIST);

private:
    ListCache* m_shared;
    ListCache::Kept m_held[ListCache::REPLIES];
};

} // namespace Tovu
