/*
 * Runs the frame loop without real waiting: the clock reports the steady clock's time plus all it
 * was asked to sleep. UnpacedFrames installs such a clock, and its destructor passes null to
 * SetFrameClock.
 */
#include "support/UnpacedFrames.h"

#include "runtime/Shell.h"

namespace TovuTest
{

namespace
{

class UnpacedFrameClock : public Tovu::FrameClock
{
public:
    double Now() override { return m_steady->Now() + m_waited; }
    // Sleep(16) moves Now() on by 0.016 seconds.
    void Sleep(const int milliseconds) override { m_waited += milliseconds / 1000.0; }

private:
    std::unique_ptr<Tovu::FrameClock> m_steady = Tovu::CreateSteadyFrameClock();
    double m_waited = 0.0;
};

} // namespace

std::unique_ptr<Tovu::FrameClock> CreateUnpacedFrameClock() { return std::make_unique<UnpacedFrameClock>(); }

UnpacedFrames::UnpacedFrames() { Tovu::SetFrameClock(CreateUnpacedFrameClock()); }

UnpacedFrames::~UnpacedFrames() { Tovu::SetFrameClock(nullptr); }

} // namespace TovuTest
