// The game answers the engine's request for a player record with a record of its own class,
// which the player settings then save through the record's own Save.
#include "support/TempDir.h"

#include "core/state/GameState.h"
#include "core/files/SaveDir.h"
#include "zoo/record/PetPlayerInfo.h"
#include "runtime/GameHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

using namespace Tovu;

TEST(CreatePlayerInfo, GivesTheGamesRecordWithTheIdNameAndFlagsAndTheSettingsSaveIt)
{
    TovuTest::TempDir save;
    setenv("TOVU_SAVE_DIR", (save.Path().string() + "/").c_str(), 1);
    PlayerInfo* record = CreatePlayerInfo(7, "Ann", false, true);
    ASSERT_NE(dynamic_cast<PetPlayerInfo*>(record), nullptr);
    EXPECT_EQ(record->GetId(), 7);
    EXPECT_EQ(record->GetName(), "Ann");
    EXPECT_EQ(record->GetFirstFlag(), 0);
    EXPECT_EQ(record->GetSecondFlag(), 1);

    GameState state;
    state.SetFileName("gs.cfg");
    state.AddPlayerInfo(record);
    ASSERT_TRUE(state.Save());
    std::ifstream in(GetSaveDir() + "playerinfo-0.txt");
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The game's record writes its progress after the engine's part (hearts, play time, online id
    // and on).
    EXPECT_EQ(saved.rfind("// File version\n11\n\n7\n0\n1\n0\n0.000000\n-1\n", 0), 0u) << saved;
}
