#pragma once

#include "core/base/Timestamp.h"
#include "support/GameRunInput.h"
#include "support/ScopedClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace TovuTest
{

// A suite of checks over one run of the game as a new player starts it (RunNewGame), with
// afterFrame called after each frame and the clock seam answered by clock (the real clock when
// null) while it runs. The run is made once, before the suite's first test: a whole program
// runs it once, and a test run alone makes the run it needs.
template <void (*afterFrame)(), Tovu::Timestamp::Clock clock = nullptr>
class GameRunSuite : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_save = std::make_unique<TempDir>();
        const ScopedClock during(clock);
        s_run = RunNewGame(*s_save, afterFrame);
    }
    static void TearDownTestSuite() { s_save.reset(); }

    static const GameRunResult& Run() { return s_run; }
    static const TempDir& Save() { return *s_save; }

private:
    static inline std::unique_ptr<TempDir> s_save;
    static inline GameRunResult s_run;
};

} // namespace TovuTest
