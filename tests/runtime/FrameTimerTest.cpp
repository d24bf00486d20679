#include "runtime/FrameTimer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tovu;

namespace
{

// A clock that moves only when told to (or by the sleeps it is asked for).
class FakeClock : public FrameClock
{
public:
    explicit FakeClock(double* now, std::vector<int>* sleeps) : m_now(now), m_sleeps(sleeps) {}
    double Now() override { return *m_now; }
    void Sleep(int milliseconds) override
    {
        m_sleeps->push_back(milliseconds);
        *m_now += milliseconds / 1000.0;
    }

private:
    double* m_now;
    std::vector<int>* m_sleeps;
};

struct TimerFixture : testing::Test {
    double now = 100.0;
    std::vector<int> sleeps;
    FrameTimer timer{std::make_unique<FakeClock>(&now, &sleeps)};
};

} // namespace

TEST_F(TimerFixture, FastFrameSleepsTheRestOfTheStep)
{
    timer.SetStep(1.0 / 30.0);
    now += 0.010;
    EXPECT_DOUBLE_EQ(timer.Tick(), 1.0 / 30.0);
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0], static_cast<int>((1.0 / 30.0 - 0.010) * 1024.0));
}

TEST_F(TimerFixture, SlowFrameDoesNotSleepAndStillAdvancesOneStep)
{
    timer.SetStep(1.0 / 30.0);
    now += 0.5;
    EXPECT_DOUBLE_EQ(timer.Tick(), 1.0 / 30.0);
    EXPECT_TRUE(sleeps.empty());
    now += 0.5;
    EXPECT_DOUBLE_EQ(timer.Tick(), 2.0 / 30.0);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(TimerFixture, SleepCountsTowardsTheNextFrame)
{
    timer.SetStep(0.1);
    now += 0.02;
    timer.Tick(); // sleeps about 0.082 s, past the step
    now += 0.02;
    timer.Tick(); // elapsed = sleep + 0.02 > 0.1: no further sleep
    EXPECT_EQ(sleeps.size(), 1u);
}

TEST_F(TimerFixture, DefaultStepAndTotalGrowExactly)
{
    EXPECT_DOUBLE_EQ(timer.GetStep(), 0.025);
    double total = 0.0;
    for (int i = 0; i < 1000; ++i) {
        now += 1.0;
        total = timer.Tick();
    }
    EXPECT_NEAR(total, 1000 * 0.025, 1e-9);
}
