#include "runtime/Engine.h"
#include "support/EngineTesting.h"

#include <gtest/gtest.h>

using namespace Tovu;
using TovuTest::EngineTest;

// The first input calls of a run, in a program of their own: what the Engine remembers of
// earlier calls lives for the whole run.
TEST_F(EngineTest, FirstCallsOfTheRun)
{
    Engine* engine = Engine::Instance();
    engine->OnLeftKey(false);  // left and right start released: no change, not passed
    engine->OnRightKey(false);
    engine->OnUpKey(false);    // up and down start unknown: the first call always passes
    engine->OnDownKey(true);
    EXPECT_EQ(a->calls, (std::vector<std::string>{"OnUpKey 0", "OnDownKey 1"}));

    a->calls.clear();
    engine->SetTime(50.0);
    engine->OnMouseButton(true, MouseModifiers{});
    EXPECT_EQ(a->calls, std::vector<std::string>{"OnMouseButton 1 0 0"})
        << "the first press of the run is a single click, not half of a double one";
}
