#pragma once

#include <memory>

namespace Tovu
{

// Where the frame timer reads the time and waits; tests put a fake one in.
class FrameClock
{
public:
    virtual ~FrameClock() = default;
    // Seconds since an arbitrary fixed start, never going back.
    virtual double Now() = 0;
    // Waits about that many milliseconds.
    virtual void Sleep(int milliseconds) = 0;
};

// The steady clock and a plain thread sleep.
std::unique_ptr<FrameClock> CreateSteadyFrameClock();

// Paces the frame loop to a fixed step: each frame ends one step after the one before (a frame
// less than a step late is made up by the next, one later still starts the schedule afresh),
// and the game time it returns grows by exactly one step per frame, however long the frame took.
class FrameTimer
{
public:
    // Step 0.025 s on the given clock (the steady clock when null).
    explicit FrameTimer(std::unique_ptr<FrameClock> clock = nullptr);

    // From now on the time is read from and waited on this clock (the steady clock when null).
    void SetClock(std::unique_ptr<FrameClock> clock);
    void SetStep(double seconds) { m_step = seconds; }
    double GetStep() const { return m_step; }
    // Sleeps until a step after the last frame ended when this one was quick (whole
    // milliseconds, never a busy wait), then returns the running total.
    double Tick();
    double GetTotal() const { return m_total; }

private:
    std::unique_ptr<FrameClock> m_clock;
    // When the last frame ended, as the schedule counts it.
    double m_last;
    double m_step = 0.025;
    // Double: a float total stops growing by a 1/30 s step after about twelve days.
    double m_total = 0.0;
};

} // namespace Tovu
