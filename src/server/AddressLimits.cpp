/*
 * Counts in memory what addresses or players have done and says whether one more is allowed.
 * HourlyQuota opens a window at the first take and a new one at the first take more than an hour
 * later. ProofFailures needs both its calls: MayTry before a proof is checked, and Failed after
 * one fails, since MayTry adds no failure. Each object guards its map with its own mutex, and
 * times come from the steady clock, so setting the system's clock does not move the limits.
 */
#include "server/AddressLimits.h"

#include <cstdio>

namespace Tovu
{

namespace
{

constexpr std::chrono::hours kHour{1};

} // namespace

HourlyQuota::HourlyQuota(const int perHour, const char* what)
    : m_perHour(perHour), m_what(what), m_lastSweep(std::chrono::steady_clock::now()) {}

bool HourlyQuota::Take(const std::string& counted, const std::string& address)
{
    if (m_perHour <= 0) {
        return true;
    }
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard<std::mutex> lock(m_mutex);
    ForgetOldAddresses(&m_windows, &m_lastSweep, now, kHour, [](const Window& window) { return window.start; });
    // An existing window is left as it is; only a new key gets one that starts now.
    Window& window = m_windows.try_emplace(counted, Window{now, 0}).first->second;
    // Sweeps are more than an hour apart, so an expired window can still be in the map and is
    // restarted here.
    if (now - window.start > kHour) {
        window = Window{now, 0};
    }
    // With a quota of 3, three takes bring the count to 3, the fourth is refused and moves it to
    // 4, and later ones are refused with no log line.
    if (window.count >= m_perHour) {
        // Counted once past the quota, so that the hour's first refusal alone is logged.
        if (window.count == m_perHour) {
            ++window.count;
            std::fprintf(stderr, "%s from %s refused: %d this hour already\n", m_what, address.c_str(), m_perHour);
        }
        return false;
    }
    ++window.count;
    return true;
}

bool ProofFailures::MayTry(const std::string& address)
{
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_records.find(address);
    if (found == m_records.end()) {
        return true;
    }
    Record& record = found->second;
    // Measured from the last failure: the count is dropped only after more than 60 minutes without
    // a new one.
    if (now - record.lastFailure > REFUSED_FOR) {
        m_records.erase(found);
        return true;
    }
    // After 5 failures, a try 3 s after the last allowed one is refused and one at 5 s passes. A
    // refused try leaves lastTry alone, so asking too early does not lengthen the wait.
    if (record.failures >= REFUSED_AFTER || (record.failures >= SLOWED_AFTER && now - record.lastTry < SLOWED_GAP)) {
        return false;
    }
    record.lastTry = now;
    return true;
}

void ProofFailures::Failed(const std::string& address)
{
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard<std::mutex> lock(m_mutex);
    ForgetOldAddresses(&m_records, &m_lastSweep, now, REFUSED_FOR, [](const Record& record) { return record.lastFailure; });
    Record& record = m_records[address];
    record.lastTry = now;
    record.lastFailure = now;
    ++record.failures;
    // Tested for equality, so each of the two messages appears once as the count passes its mark.
    if (record.failures == SLOWED_AFTER) {
        std::fprintf(stderr, "%d failed player proofs from %s: one try each %lld s from now on\n", SLOWED_AFTER,
                     address.c_str(), static_cast<long long>(SLOWED_GAP.count()));
    } else if (record.failures == REFUSED_AFTER) {
        std::fprintf(stderr, "%d failed player proofs from %s: its proofs are refused for %lld minutes\n", REFUSED_AFTER,
                     address.c_str(), static_cast<long long>(REFUSED_FOR.count()));
    }
}

} // namespace Tovu
