// The zoo draws the blocks whose last draw was opaque before its room, so that what they hide of
// the room is never shaded. On the shipped data and the real renderer, in a game started as a new
// player starts it, the frame drawn again that way and drawn again with every block drawn after
// the room (as on a block's first frame, before its draw has shown it opaque) are the same
// picture, but at a few pixels where the pond's see-through water, drawn with the room, lies in
// front of a block's foot, and there by little. A see-through block (the pond's water set down
// as a block in front of the avatar) stays after the room.
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/PlayView.h"
#include "support/RoomFiles.h"
#include "support/TempDir.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetBlock.h"
#include "zoo/items/PetPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int MOST_FRAMES = 2000;
// Frames of play before the pictures: the avatar has landed and the camera looked down.
constexpr int PICTURE_FRAME = 120;
// The see-through block comes a while before, so that it has been drawn.
constexpr int PANE_FRAME = 60;
// A free id above the zoo's own.
constexpr int PANE = 12000;

struct Seen
{
    bool taken = false;
    int blocks = 0;
    int blocksFirst = 0;
    bool paneAdded = false;
    bool paneFirst = true;
    std::vector<unsigned char> first;
    std::vector<unsigned char> after;
};

int g_frames = 0;
int g_playFrames = 0;
Seen g_seen;

std::vector<PetBlock*> BlocksInRoom()
{
    std::vector<PetBlock*> blocks;
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (!level) {
        return blocks;
    }
    for (const auto& [id, object] :
         Engine::Instance()->GetGameObjectsInRoom(level->GetId(), level->GetCurrentRoomId())) {
        if (auto* block = dynamic_cast<PetBlock*>(object.GetPtr())) {
            blocks.push_back(block);
        }
    }
    return blocks;
}

void Play()
{
    ++g_playFrames;
    QuietHints();
    PetPlayer* avatar = GetPlayerObject(0);
    if (g_playFrames == PANE_FRAME && avatar) {
        const Vec3f at = avatar->GetBoundingSphere()->GetCentre() + Vec3f(0.0f, 0.0f, -2.0f);
        g_seen.paneAdded = AddEntryToLevelInPlay(GameObjectEntry(
            PANE, "pet-block", 0, std::to_string(at.x) + "\n0\n" + std::to_string(at.z) + "\n0\n0\n0\npond.attr\n"));
    }
    if (g_playFrames != PICTURE_FRAME) {
        return;
    }
    const std::vector<PetBlock*> blocks = BlocksInRoom();
    const auto pane = std::find_if(blocks.begin(), blocks.end(), [](const PetBlock* b) { return b->GetId() == PANE; });
    g_seen.paneFirst = pane == blocks.end() || (*pane)->DrewOpaque();
    g_seen.blocks = static_cast<int>(blocks.size());
    g_seen.blocksFirst = static_cast<int>(
        std::count_if(blocks.begin(), blocks.end(), [](const PetBlock* b) { return b->DrewOpaque(); }));
    g_seen.first = DrawnAgain();
    for (PetBlock* block : blocks) {
        block->SetDrewOpaque(false);
    }
    g_seen.after = DrawnAgain();
    g_seen.taken = true;
    RequestQuit();
}

void AfterFrame() { StepIntoPlay(&g_frames, &Play, MOST_FRAMES); }

} // namespace

TEST(BlocksFirst, TheZooLooksTheSameWithItsOpaqueBlocksDrawnBeforeTheRoom)
{
    const TempDir save;
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_TRUE(g_seen.taken) << run.out;
    ASSERT_TRUE(g_seen.paneAdded) << run.out;
    EXPECT_FALSE(g_seen.paneFirst) << "the water is see-through";
    ASSERT_GT(g_seen.blocks, 5) << "the first zoo's crates and stones";
    EXPECT_GT(g_seen.blocksFirst, 5) << "the blocks drawn so far drew opaque, so they go before the room";
    ASSERT_EQ(g_seen.first.size(), g_seen.after.size());
    ASSERT_FALSE(g_seen.first.empty());
    int differ = 0;
    int most = 0;
    const int pixels = static_cast<int>(g_seen.first.size() / 3);
    for (int p = 0; p < pixels; ++p) {
        int d = 0;
        for (int c = 0; c < 3; ++c) {
            d = std::max(d, std::abs(g_seen.first[3 * p + c] - g_seen.after[3 * p + c]));
        }
        most = std::max(most, d);
        differ += d > 0 ? 1 : 0;
    }
    EXPECT_LE(differ * 2000, pixels) << differ << " of " << pixels << " pixels differ";
    EXPECT_LE(most, 24) << "levels at most";
}
