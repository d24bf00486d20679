#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Tovu
{

// Once each `after`, forgets the addresses whose last moment (lastOf of their entry) is older
// than that: the maps of addresses seen do not grow without end.
template <typename Map, typename LastOf>
void ForgetOldAddresses(Map* map, std::chrono::steady_clock::time_point* lastSweep,
                        const std::chrono::steady_clock::time_point now, const std::chrono::steady_clock::duration after,
                        const LastOf& lastOf)
{
    if (now - *lastSweep > after) {
        std::erase_if(*map, [&](const auto& entry) { return now - lastOf(entry.second) > after; });
        *lastSweep = now;
    }
}

// What one address or player may do in an hour: at most `perHour` of a thing (new players,
// pictures), counted from its first in the hour. Shared by the serving threads.
class HourlyQuota
{
public:
    // perHour 0: no limit. what names the thing in the log line of an address's first refusal
    // in its hour.
    HourlyQuota(int perHour, const char* what);

    // True when the one counted (an address, a player) may have one more now (it is counted).
    // address: the one the log line names, never a player's id.
    bool Take(const std::string& counted, const std::string& address);

private:
    struct Window
    {
        std::chrono::steady_clock::time_point start;
        int count = 0;
    };

    const int m_perHour;
    const char* m_what;
    std::mutex m_mutex;
    std::unordered_map<std::string, Window> m_windows;
    std::chrono::steady_clock::time_point m_lastSweep;
};

// The failed proofs of a player's key from each address: past a few, one try each few seconds;
// past more, none for a while. A success does not clear them, so that a stranger cannot mix
// their own player's key in to go on guessing.
class ProofFailures
{
public:
    static constexpr int SLOWED_AFTER = 5;
    static constexpr std::chrono::seconds SLOWED_GAP{5};
    static constexpr int REFUSED_AFTER = 20;
    static constexpr std::chrono::minutes REFUSED_FOR{60};

    // True when the address may try a proof now.
    bool MayTry(const std::string& address);
    // A failed proof from the address; logged as the address is slowed and as it is refused.
    void Failed(const std::string& address);

private:
    struct Record
    {
        int failures = 0;
        std::chrono::steady_clock::time_point lastTry;
        std::chrono::steady_clock::time_point lastFailure;
    };

    std::mutex m_mutex;
    std::unordered_map<std::string, Record> m_records;
    std::chrono::steady_clock::time_point m_lastSweep;
};

} // namespace Tovu
