/*
 * Decides, under one mutex, whether an address may make a request, from tokens refilled by the
 * time since its last one.
 */
#include "server/RateLimiter.h"

#include "server/AddressLimits.h"

#include <algorithm>

namespace Tovu
{

namespace
{

constexpr std::chrono::seconds kForgetAfter{60};

} // namespace

// A burst below 1 is raised to 1, since Allow spends a whole token and a smaller bucket could
// never hold one.
RateLimiter::RateLimiter(const double perSecond, const double burst)
    : m_perSecond(perSecond), m_burst(std::max(burst, 1.0)), m_lastSweep(std::chrono::steady_clock::now())
{
}

bool RateLimiter::Allow(const std::string& address)
{
    if (m_perSecond <= 0.0) {
        return true;
    }
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard<std::mutex> lock(m_mutex);
    ForgetOldAddresses(&m_buckets, &m_lastSweep, now, kForgetAfter, [](const Bucket& bucket) { return bucket.last; });
    const auto found = m_buckets.try_emplace(address, Bucket{m_burst, now}).first;
    Bucket& bucket = found->second;
    const double seconds = std::chrono::duration<double>(now - bucket.last).count();
    // At 50 a second, 0.1 seconds give back 5 tokens, but never beyond m_burst.
    bucket.tokens = std::min(m_burst, bucket.tokens + seconds * m_perSecond);
    bucket.last = now;
    if (bucket.tokens < 1.0) {
        return false;
    }
    bucket.tokens -= 1.0;
    return true;
}

} // namespace Tovu
