#pragma once

#include "runtime/FrameTimer.h"

#include <memory>

namespace TovuTest
{

// A frame clock that does not sleep: a wait moves its time on at once, so the frame timer takes
// the same frames and game time at whatever speed the machine runs them.
std::unique_ptr<Tovu::FrameClock> CreateUnpacedFrameClock();

// The frame loop paced by that clock until the end of the scope, then by the steady clock.
class UnpacedFrames
{
public:
    UnpacedFrames();
    ~UnpacedFrames();
    UnpacedFrames(const UnpacedFrames&) = delete;
    UnpacedFrames& operator=(const UnpacedFrames&) = delete;
};

} // namespace TovuTest
