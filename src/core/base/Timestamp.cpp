/*
 * Turns a count of seconds into calendar fields, a printable date or a short duration text, and
 * supplies the current time through a replaceable clock. The calendar getters and ToString share
 * one conversion to local time, so their results depend on the time zone of the machine.
 * ToDurationString reads the same count as a length of time and uses no calendar.
 */
#include "core/base/Timestamp.h"

#include <ctime>

namespace Tovu
{

namespace
{

std::tm LocalTime(const int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm fields{};
    localtime_r(&t, &fields);
    return fields;
}

// Entries run from largest to smallest and end with one second; the search in ToDurationString
// relies on both.
struct DurationUnit {
    const char* name;
    int64_t seconds;
};

// A year here is 52 weeks, as the duration texts have always shown it.
constexpr DurationUnit kUnits[] = {
    {"year", 31449600}, {"week", 604800}, {"day", 86400},
    {"hour", 3600},     {"min", 60},      {"sec", 1},
};

Timestamp::Clock g_clock = nullptr;

} // namespace

Timestamp Timestamp::Now() { return g_clock ? g_clock() : Timestamp(static_cast<int64_t>(std::time(nullptr))); }

void Timestamp::SetClock(const Clock clock) { g_clock = clock; }

std::string Timestamp::ToString() const
{
    const std::tm fields = LocalTime(m_seconds);
    char text[64] = {};
    if (!asctime_r(&fields, text)) {
        return {};
    }
    std::string result(text);
    // asctime_r ends its text with a line feed, which is removed here.
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) {
        result.pop_back();
    }
    return result;
}

int Timestamp::GetMinute() const { return LocalTime(m_seconds).tm_min; }
int Timestamp::GetHour() const { return LocalTime(m_seconds).tm_hour; }
int Timestamp::GetDay() const { return LocalTime(m_seconds).tm_mday; }
// The C library counts months from 0 and years from 1900, so December 2026 is held as 11 and 126.
int Timestamp::GetMonth() const { return LocalTime(m_seconds).tm_mon + 1; }
int Timestamp::GetYear() const { return LocalTime(m_seconds).tm_year + 1900; }

Timestamp Timestamp::GetDifference(const Timestamp& other) const
{
    return Timestamp(m_seconds > other.m_seconds ? m_seconds - other.m_seconds
                                                 : other.m_seconds - m_seconds);
}

std::string Timestamp::ToDurationString() const
{
    if (m_seconds == 0) {
        return "0 secs";
    }
    std::string text;
    int64_t remaining = m_seconds;
    int written = 0;
    while (written < 2 && remaining > 0) {
        const DurationUnit* unit = kUnits;
        // Stops inside the table, because remaining is at least 1 and the last unit is 1 second.
        while (remaining < unit->seconds) {
            ++unit;
        }
        const int64_t count = remaining / unit->seconds;
        remaining %= unit->seconds;
        text += std::to_string(count) + " " + unit->name + (count == 1 ? "" : "s");
        ++written;
        // The blank depends on the remainder, not on another unit following: 3661 gives "1 hour 1
        // min " with its last second dropped.
        if (unit->seconds != 1 && remaining != 0) {
            text += " ";
        }
    }
    return text;
}

} // namespace Tovu
