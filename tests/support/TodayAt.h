#pragma once

#include "core/base/Timestamp.h"

#include <cstdint>
#include <ctime>

namespace TovuTest
{

// Today at the whole hour, local time: what a clock seam answers for a fixed time of day.
inline Tovu::Timestamp TodayAt(const int hour)
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    local.tm_hour = hour;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return Tovu::Timestamp(static_cast<uint32_t>(std::mktime(&local)));
}

} // namespace TovuTest
