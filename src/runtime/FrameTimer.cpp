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
    const double now = m_clock->Now();
    const double elapsed = now - m_last;
    m_last = now;
    if (elapsed < m_step) {
        // 1024 rather than 1000: the wait runs a little long, and the next frame's elapsed
        // time (which includes it) evens it out.
        const int milliseconds = static_cast<int>((m_step - elapsed) * 1024.0);
        if (milliseconds > 0) {
            m_clock->Sleep(milliseconds);
        }
    }
    m_total += m_step;
    return m_total;
}

} // namespace Tovu
