#include "server/ZooPetReadings.h"

#include <functional>

namespace Tovu
{

std::vector<ZooPet> ZooPetReadings::Pets(const long long zooId, const std::string& level)
{
    const std::size_t hash = std::hash<std::string>()(level);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_readings.find(zooId);
        if (found != m_readings.end() && found->second.hash == hash && found->second.size == level.size()) {
            return found->second.pets;
        }
    }
    // Read outside the lock: the readers have their own, and other zoos' pages are served meanwhile.
    Reading reading{hash, level.size(), ReadZooPets(level)};
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_readings.size() >= m_most && m_readings.find(zooId) == m_readings.end()) {
        m_readings.erase(m_readings.begin());
    }
    m_readings[zooId] = reading;
    return reading.pets;
}

} // namespace Tovu
