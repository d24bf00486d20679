#pragma once

#include "server/GameReaders.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tovu
{

// The pets the game's reader found in each zoo the gallery showed, shared by every serving
// thread: a zoo's page reads its zoo once, not at every view under the readers' one lock. A
// reading serves only the text it was read from, so a zoo kept again under its id is read again.
class ZooPetReadings
{
public:
    // zoos: how many readings are kept; past it one is let go for each new one.
    explicit ZooPetReadings(std::size_t zoos = 512) : m_most(zoos) {}

    // ReadZooPets of the level, zooId's zoo as stored now.
    std::vector<ZooPet> Pets(long long zooId, const std::string& level);

private:
    struct Reading
    {
        // Of the text read: a zoo's text is only changed by its own player, who can only
        // mislead the page of that one zoo by a text of the same hash.
        std::size_t hash = 0;
        std::size_t size = 0;
        std::vector<ZooPet> pets;
    };

    const std::size_t m_most;
    std::mutex m_mutex;
    std::unordered_map<long long, Reading> m_readings;
};

} // namespace Tovu
