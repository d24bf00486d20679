#pragma once

#include "core/Timestamp.h"

namespace TovuTest
{

// The clock seam answered by a test's clock until the end of the scope, then by the real
// clock again, whether the test's checks passed or not.
class ScopedClock
{
public:
    explicit ScopedClock(const Tovu::Timestamp::Clock clock) { Tovu::Timestamp::SetClock(clock); }
    ~ScopedClock() { Tovu::Timestamp::SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace TovuTest
