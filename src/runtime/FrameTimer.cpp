#include "runtime/FrameTimer.h"

#include <chrono>
#include <thread>

namespace Tovu
{

namespace
{

class SteadyFrameClock : public FrameClock
{
public:
    double Now() override
    {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration<double>(since).count();
    }
    void Sleep(int milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

} // namespace

std::unique_ptr<FrameClock> CreateSteadyFrameClock() { return std::make_unique<SteadyFrameClock>(); }

FrameTimer::FrameTimer(std::unique_ptr<FrameClock> clock)
    : m_clock(clock ? std::move(clock) : CreateSteadyFrameClock()), m_last(m_clock->Now())
{
}

void FrameTimer::SetClock(std::unique_ptr<FrameClock> clock)
{
    m_clock = clock ? std::move(clock) : CreateSteadyFrameClock();
    m_last = m_clock->Now();
}

double FrameTimer::Tick()
{
    // Each frame ends a step after the last one ended, so that a wait that ran a little long
    // or short, or a frame a little slow, is made up by the next one rather than carried on. A
    // frame more than a whole step late (a stall) starts the schedule afresh from now: the
    // frames after it are not hurried to catch up, and game time stays one step a frame.
    const double now = m_clock->Now();
    const double end = m_last + m_step;
    if (now < end) {
        const int milliseconds = static_cast<int>((end - now) * 1000.0);
        if (milliseconds > 0) {
            m_clock->Sleep(milliseconds);
        }
        m_last = end;
    } else if (now < end + m_step) {
        m_last = end;
    } else {
        m_last = now;
    }
    m_total += m_step;
    return m_total;
}

} // namespace Tovu
