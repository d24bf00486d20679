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

    // Frames of that much work each (the clock moved on by it before each tick); the real time
    // they took, sleeps included.
    double Run(const int frames, const double work)
    {
        const double start = now;
        for (int i = 0; i < frames; ++i) {
            now += work;
            timer.Tick();
        }
        return now - start;
    }
};

} // namespace

TEST_F(TimerFixture, FastFrameSleepsTheRestOfTheStep)
{
    timer.SetStep(1.0 / 30.0);
    now += 0.010;
    EXPECT_DOUBLE_EQ(timer.Tick(), 1.0 / 30.0);
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0], static_cast<int>((1.0 / 30.0 - 0.010) * 1000.0));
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

TEST_F(TimerFixture, QuickFramesComeOneStepApartInRealTime)
{
    // 300 frames of 10 ms work at 30 steps a second: 10 s of game time in 10 s of real time,
    // every frame waiting out its own step.
    struct Case
    {
        double step;
        double work;
    };
    for (const Case c : {Case{1.0 / 30.0, 0.010}, Case{1.0 / 30.0, 0.0}, Case{1.0 / 60.0, 0.0149}, Case{0.025, 0.001}}) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", work " << c.work);
        sleeps.clear();
        timer.SetStep(c.step);
        now += 1.0; // a frame that overran: the pacing starts afresh from it
        timer.Tick();
        const double before = timer.GetTotal();
        const double took = Run(300, c.work);
        EXPECT_NEAR(took, 300 * c.step, 0.02 * 300 * c.step);
        EXPECT_NEAR(timer.GetTotal() - before, 300 * c.step, 1e-9);
        EXPECT_EQ(sleeps.size(), 300u) << "every quick frame waits";
    }
}

TEST_F(TimerFixture, AFrameThatOverrunsCausesNoCatchUpBurst)
{
    timer.SetStep(0.1);
    Run(10, 0.02);
    // One frame of 0.35 s: three and a half steps late. The frames after it are paced from
    // where it ended, each a step apart, none of them hurried to make up the lost time.
    now += 0.35;
    timer.Tick();
    sleeps.clear();
    const double end = now;
    std::vector<double> ends;
    for (int i = 0; i < 5; ++i) {
        now += 0.02;
        timer.Tick();
        ends.push_back(now);
    }
    EXPECT_EQ(sleeps.size(), 5u);
    double previous = end;
    for (const double e : ends) {
        EXPECT_NEAR(e - previous, 0.1, 0.0015);
        previous = e;
    }
}

TEST_F(TimerFixture, AFrameALittleSlowIsMadeUpByTheNextSoTheFramesKeepTheirSchedule)
{
    // At 10 frames a second, one frame of 0.15 s among frames of 0.02 s: it ends 0.05 s late,
    // and the frame after it waits that much less. Thirty frames still take 3 s.
    timer.SetStep(0.1);
    Run(5, 0.02);
    const double start = now;
    for (int i = 0; i < 30; ++i) {
        now += i == 10 ? 0.15 : 0.02;
        timer.Tick();
    }
    EXPECT_NEAR(now - start, 3.0, 0.002);
}

TEST_F(TimerFixture, WaitsThatRunLongOrShortDoNotDrift)
{
    // A sleep that ends 3 ms late (as a loaded machine's may) is made up by the next frame's
    // shorter one: the frames stay on their schedule instead of each adding its lateness.
    class LateClock : public FrameClock
    {
    public:
        explicit LateClock(double* now) : m_now(now) {}
        double Now() override { return *m_now; }
        void Sleep(const int milliseconds) override { *m_now += milliseconds / 1000.0 + 0.003; }

    private:
        double* m_now;
    };
    FrameTimer late(std::make_unique<LateClock>(&now));
    late.SetStep(1.0 / 30.0);
    const double start = now;
    for (int i = 0; i < 300; ++i) {
        now += 0.010;
        late.Tick();
    }
    EXPECT_NEAR(now - start, 10.0, 0.2);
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
