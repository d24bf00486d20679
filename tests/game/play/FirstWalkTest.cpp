// A newcomer's first walk, from the program's start: the welcome asks for a little walk about;
// once it is closed, one click a couple of units away walks the avatar there, and that walk is
// the step done: the next step's hint shows.
#include "support/ProgramJourney.h"

#include "core/maths/Vec3f.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// The first line of the page the hint box shows; empty while it shows none.
std::string ShownLine()
{
    const TutorialBox* const box = TutorialBox::Instance();
    if (!box->IsVisible() || box->GetPages().empty()) {
        return "";
    }
    const TutorialBox::Page& page = box->GetPages()[box->GetPageIndex()];
    return page.empty() ? "" : page.front();
}

bool Shows(const std::string& start) { return ShownLine().rfind(start, 0) == 0; }

class FirstWalk : public ProgramJourney
{
protected:
    void SetUp() override
    {
        ProgramJourney::SetUp();
        gl->KeepNoCalls();
    }
};

TEST_F(FirstWalk, OneShortWalkDoesTheWelcomesStepAndTheNextHintShows)
{
    StartNewGame("kim");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(FramesUntil([] { return Shows("Welcome to your zoo!"); })) << ShownLine();
    // The player reads it and closes it: the first click shows the whole page, the next closes.
    TutorialBox* const box = TutorialBox::Instance();
    ASSERT_TRUE(FramesUntil([box] {
        box->PressClose();
        return !box->IsVisible();
    }));
    PetPlayer* const avatar = GetPlayerObject(0);
    ASSERT_NE(avatar, nullptr);
    ASSERT_FALSE(avatar->IsWalking());
    // A short walk along the grass by the pond, clear of the egg and the pets, as a click there
    // makes it.
    const Vec3f from = avatar->GetPosition();
    avatar->SetDestination(from + Vec3f(-1.5f, 0.0f, 1.0f));
    ASSERT_TRUE(FramesUntil([avatar] { return !avatar->IsWalking(); }));
    const Vec3f at = avatar->GetPosition();
    EXPECT_GT(std::hypot(at.x - from.x, at.z - from.z), 1.0f);
    EXPECT_TRUE(FramesUntil([] { return Shows("Well done!"); })) << ShownLine();
}

} // namespace
