#pragma once

#include <cstdint>
#include <string>

namespace Tovu
{

// Wall-clock time or a duration, in whole seconds: a calendar time counts from
// 1970-01-01 00:00 UTC, in 64 bits so that times past 2038 (and 2106) stay in order.
class Timestamp
{
public:
    explicit Timestamp(int64_t seconds = 0) : m_seconds(seconds) {}
    // The clock's time: the system's unless a test or a headless run sets another.
    static Timestamp Now();
    // Null restores the system's clock.
    using Clock = Timestamp (*)();
    static void SetClock(Clock clock);

    int64_t GetSeconds() const { return m_seconds; }
    // Local time in the C library's asctime form without the line end,
    // e.g. "Sun Dec 14 09:21:09 2026".
    std::string ToString() const;
    // Fields of the local time.
    int GetMinute() const;
    int GetHour() const;
    int GetDay() const;
    int GetMonth() const;
    int GetYear() const;
    // The absolute difference of the two counts, as a duration.
    Timestamp GetDifference(const Timestamp& other) const;
    bool operator<(const Timestamp& other) const { return m_seconds < other.m_seconds; }
    // At most two units, largest first ("1 hour 1 min ", "61 secs" never: "1 min 1 sec").
    std::string ToDurationString() const;

private:
    int64_t m_seconds;
};

} // namespace Tovu
