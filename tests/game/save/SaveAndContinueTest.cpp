// The game saved and left through the pause menu, then continued: from the program's start on
// the build's data and the recording renderer, a new player plays, saves and quits through the
// achievements to the title, and plays again as that player.
#include "support/ProgramJourney.h"

#include "game/screens/EsPetStartGame.h"
#include "game/online/OnlineManager.h"
#include "game/save/PetAccessors.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetPlayer.h"
#include "runtime/Engine.h"
#include "support/ConsoleErrors.h"
#include "support/GameRunInput.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// A new player plays a while, saves and quits through the pause menu and the achievements to the
// title; playing again as that player brings back the same zoo, hearts and play time, with the
// welcome-back hint.
TEST_F(ProgramJourney, SaveAndQuitThenPlayingAgainAsThatPlayerContinuesTheSameGame)
{
    RunUntil("pet-title");
    ASSERT_EQ(CurrentStateName(), "pet-title") << console;
    Click(START_COLUMN, START_ROW);
    ASSERT_EQ(CurrentStateName(), "pet-main-menu");
    Click(MENU_COLUMN, MenuItemRow(PLAY));
    ASSERT_EQ(CurrentStateName(), "get-name");
    Type("eve\r");
    RunUntil("pet-main");
    ASSERT_EQ(CurrentStateName(), "pet-main") << console;
    PetPlayerInfo* record = GetPetPlayerInfo(0);
    ASSERT_NE(record, nullptr);
    record->AddHearts(7);
    PetPlayer* avatar = GetPlayerObject(0);
    ASSERT_NE(avatar, nullptr);
    Frames(300);
    const Vec3f place = avatar->GetPosition();
    const float playTime = record->GetPlayTime();
    EXPECT_GT(playTime, 9.0f);
    // The new player's id came while the zoo loaded or played.
    ASSERT_TRUE(OnlineServerScope::PumpUntil([&] { return record->GetOnlineId() == 42; }, [&] { Frame(); }));
    EXPECT_EQ(OnlineManager::Instance()->GetOnlineId(), 42);

    Type("\x1b");
    ASSERT_EQ(CurrentStateName(), "pet-paused");
    Click(PAUSE_COLUMN, PauseItemRow(SAVE_AND_QUIT));
    ASSERT_EQ(CurrentStateName(), "achievements");
    ASSERT_TRUE(online.Server().WaitForRequests(2, std::chrono::seconds(10)));
    ASSERT_EQ(online.OfTask("10").size(), 1u);
    EXPECT_EQ(LoopbackHttpServer::Parameter(online.OfTask("10")[0], "playerid"), "42");
    // The first zoo's pets by species (two of 100, one each of 101 to 103), then the hearts.
    EXPECT_EQ(LoopbackHttpServer::Parameter(online.OfTask("10")[0], "stats"),
              "100:2,101:1,102:1,103:1,200:" + std::to_string(record->GetHearts()));
    // The pause menu saved on entry; the save on quitting kept that pair as a backup.
    EXPECT_EQ(Saved(), (std::set<std::string>{"gs.cfg", "playernames.cfg", "EVE.tovu2", "EVE-prog.txt", "backups"}));
    RunUntil("pet-title");
    ASSERT_EQ(CurrentStateName(), "pet-title");

    // Again, as eve: the stored name is the choice's first button.
    ChooseFirstPlayer();
    if (HasFatalFailure()) {
        return;
    }
    const auto* start = dynamic_cast<EsPetStartGame*>(Engine::Instance()->GetState("pet-start").GetPtr());
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->IsNewGame());
    RunUntil("pet-main");
    ASSERT_EQ(CurrentStateName(), "pet-main") << console;
    record = GetPetPlayerInfo(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetName(), "EVE");
    EXPECT_EQ(record->GetHearts(), 7);
    EXPECT_GE(record->GetPlayTime(), playTime);
    avatar = GetPlayerObject(0);
    ASSERT_NE(avatar, nullptr);
    // A new game puts the avatar at its start, as the first time.
    EXPECT_NEAR((avatar->GetPosition() - place).Length(), 0.0f, 0.5f);
    const auto& pages = TutorialBox::Instance()->GetPages();
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages.front().front().find("welcome back"), std::string::npos) << pages.front().front();

    EXPECT_EQ(ErrorLines(console), std::vector<std::string>{});
}

} // namespace
