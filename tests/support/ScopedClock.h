#pragma once

#include "core/base/Timestamp.h"

namespace TovuTest
{

// The game's clock set to the given one until the end of the scope, when the system's comes
// back: a test's fixed time of day must not leak into the next test's.
class ScopedClock
{
public:
    explicit ScopedClock(const Tovu::Timestamp::Clock clock) { Tovu::Timestamp::SetClock(clock); }
    ~ScopedClock() { Tovu::Timestamp::SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace TovuTest
