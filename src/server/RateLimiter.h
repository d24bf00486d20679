#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Tovu
{

// Requests a second for each address, with a burst allowance: a bucket of `burst` tokens for
// each address, refilled at `perSecond`. Addresses not seen for a minute are forgotten.
class RateLimiter
{
public:
    // perSecond 0: no limit.
    RateLimiter(double perSecond, double burst);

    // True when the address may make a request now (it spends a token).
    bool Allow(const std::string& address);

private:
    struct Bucket
    {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };

    const double m_perSecond;
    const double m_burst;
    std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_buckets;
    std::chrono::steady_clock::time_point m_lastSweep;
};

} // namespace Tovu
