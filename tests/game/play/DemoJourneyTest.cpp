// The attract mode from the program's start, on the build's data and the recording renderer:
// the idle title leads into the demo, whose avatar walks its script; the time-out fades back to
// the title and the demo comes again; the idle main menu leads into it too; no error line.
#include "support/DemoSoak.h"
#include "support/GameRunInput.h"
#include "support/ProgramJourney.h"

#include "game/play/ControlStyleDemo.h"
#include "game/play/EsPetDemo.h"
#include "runtime/Engine.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Tovu;
using namespace TovuTest;

namespace
{

class DemoJourney : public ProgramJourney
{
protected:
    // Frames until the state is current; how many it took (MOST_FRAMES when it never was).
    int UpdatesUntil(const std::string& state)
    {
        int frames = 0;
        testing::internal::CaptureStdout();
        while (frames < MOST_FRAMES && CurrentStateName() != state) {
            Frame();
            ++frames;
        }
        console += testing::internal::GetCapturedStdout();
        return frames;
    }
    // The updates the state has had since it was entered, by its time.
    static int UpdatesOf(const std::string& state)
    {
        return static_cast<int>(Engine::Instance()->GetState(state)->GetElapsedTime() * 30.0f + 0.5f);
    }
    // The title's updates until the demo follows it.
    int TitleUpdatesUntilTheDemo()
    {
        const int before = UpdatesOf("pet-title");
        return before + UpdatesUntil("pet-demo");
    }
};

TEST_F(DemoJourney, TheIdleTitleAndMenuLeadIntoTheDemoWhichWalksItsScriptAndTimesOutToTheTitle)
{
    UpdatesUntil("pet-title");
    ASSERT_EQ(CurrentStateName(), "pet-title") << console;
    EXPECT_EQ(TitleUpdatesUntilTheDemo(), 91);
    ASSERT_EQ(CurrentStateName(), "pet-demo") << console;
    const auto* demo = dynamic_cast<EsPetDemo*>(Engine::Instance()->GetCurrentState().GetPtr());
    ASSERT_NE(demo, nullptr);
    ASSERT_FALSE(demo->GetControlStyles().empty());
    const auto* style = dynamic_cast<ControlStyleDemo*>(demo->GetControlStyles().front().GetPtr());
    ASSERT_NE(style, nullptr);
    ASSERT_FALSE(style->GetKeyFrames().empty());
    const DemoKeyFrame first = style->GetKeyFrames().front();
    const int beforeFirst = static_cast<int>(first.time * 30.0f);
    Frames(beforeFirst + 1);
    PetPlayer* avatar = GetPlayerObject(0);
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->IsWalking());
    EXPECT_EQ(avatar->GetDestination(), first.destination) << "walking to key frame 1";

    // The time-out: the fade starts at the 901st update of the demo.
    Frames(900 - beforeFirst - 1);
    EXPECT_FALSE(Engine::Instance()->IsInTransition());
    Frame();
    EXPECT_EQ(Engine::Instance()->GetFadeMode(), Engine::FADING_OUT);
    EXPECT_LT(UpdatesUntil("pet-title"), 100);
    EXPECT_EQ(TitleUpdatesUntilTheDemo(), 91) << "the demo again";

    // The demo's start button opens the main menu, whose idle time leads back.
    Click(DemoSoak::START_COLUMN, DemoSoak::START_ROW);
    ASSERT_EQ(CurrentStateName(), "pet-main-menu");
    EXPECT_EQ(UpdatesUntil("pet-demo") + SETTLE_FRAMES, 601);

    EXPECT_FALSE(std::filesystem::exists(save.File("errors.txt"))) << console;
}

} // namespace
