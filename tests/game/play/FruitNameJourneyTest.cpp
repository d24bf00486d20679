// A fruit the pencil names keeps its name: from the program's start on the build's data and the
// recording renderer, a new player carries the first zoo's pencil into the hall, names the fruit
// lying there, saves and quits, and the continued game has the fruit by that name.
#include "support/PencilJourney.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// The pencil carried into the hall names the fruit lying there; saved and continued, the fruit
// still has that name.
TEST_F(PencilJourney, AFruitNamedInTheHallKeepsItsNameWhenTheGameIsContinued)
{
    CarryThePencilAsANewPlayer();
    if (HasFatalFailure()) {
        return;
    }
    PetPlayer* avatar = GetPlayerObject(0);

    // Past the rock, through the porch's gate and the doorway into the hall.
    for (const Vec3f& step : {Vec3f(-3.0f, 0.0f, -5.0f), Vec3f(-8.0f, 0.0f, -8.5f)}) {
        ASSERT_TRUE(WalkTo([step] { return step; }, 0.5f))
            << avatar->GetPosition().x << ", " << avatar->GetPosition().z << " towards " << step.x << ", " << step.z;
    }
    ASSERT_TRUE(WalkTo([avatar] { return avatar->GetRoomId() == HALL ? avatar->GetPosition() : Vec3f(-8.0f, 0.0f, -11.3f); }, 0.1f));
    ASSERT_EQ(avatar->GetRoomId(), HALL);
    PetFood* fruit = TheHallsFruit();
    ASSERT_NE(fruit, nullptr);
    OpenEntryOn([fruit] { return fruit->GetPosition() + Vec3f(0.8f, 0.0f, 0.0f); }, fruit);
    if (HasFatalFailure()) {
        return;
    }
    Type("Pip\r");
    EXPECT_EQ(fruit->GetName(), "PIP");

    Type("\x1b");
    ASSERT_EQ(CurrentStateName(), "pet-paused");
    Click(PAUSE_COLUMN, PauseItemRow(SAVE_AND_QUIT));
    const std::string zoo = SavedZoo();
    const size_t entry = zoo.find("pet-food\n// Room ID\n1\n");
    ASSERT_NE(entry, std::string::npos) << zoo;
    EXPECT_EQ(zoo.find("// Name\n1\nPIP\n", entry), zoo.find("// Name", entry)) << zoo.substr(entry, 200);
    RunUntil("pet-title");
    ChooseFirstPlayer();
    if (HasFatalFailure()) {
        return;
    }
    RunUntil("pet-main");
    ASSERT_EQ(CurrentStateName(), "pet-main") << console;
    fruit = TheHallsFruit();
    ASSERT_NE(fruit, nullptr);
    EXPECT_EQ(fruit->GetName(), "PIP");
    EXPECT_EQ(ErrorLines(console), std::vector<std::string>{});
}

} // namespace
