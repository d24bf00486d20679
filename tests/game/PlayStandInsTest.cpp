// The screens that stand in on either side of play: the game start that loads the first zoo,
// and the pause.
#include "support/GuiTesting.h"
#include "support/RoomFiles.h"

#include "core/GameState.h"
#include "core/MessageRecipient.h"
#include "game/LevelWorkerAddPetPlayer.h"
#include "game/PlayStandIns.h"
#include "runtime/Engine.h"
#include "scene/SingleCompositeFactory.h"
#include "world/LevelServer.h"
#include "zoo/BoxMap.h"
#include "zoo/PetPlayerInfo.h"

#include <gmock/gmock.h>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Both screens the start can lead to are recorders here, so Current() tells which way it went and
// the recorders' counts tell what was called on the way.
class PlayStandIns : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        RegisterSceneComponentTypes();
        LevelWorkerAddPetPlayer::Register();
        Engine* engine = Engine::Instance();
        play = new RecordingState;
        failed = new RecordingState;
        engine->AddState("pet-main", play.GetPtr());
        engine->AddState("pet-load-failed", failed.GetPtr());
        Folder().Write("empty.comp", EmptyScene());
        Folder().Write("room.lite", LightingFile());
        // The room names the two files written just before it, and each zoo below that has a room
        // names out.room, so all three must be in the folder before a start is entered.
        Folder().Write("out.room", "1\nroom.lite\nempty.comp\n1\n0\n");
    }
    // The engine, its game state and the level server outlive a test. Objects, player records or
    // cached levels left in them would be met by the next one.
    void TearDown() override
    {
        Engine::Instance()->ClearGameObjects();
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        LevelServer::Instance()->ClearCache();
        GuiTest::TearDown();
    }

    // Frames until the state changes, or 100.
    void RunUntilLeft(EngineState* state)
    {
        // The limit turns a start that never leaves into a failed check on Current() in the caller
        // instead of an endless loop. A state that has already left gets no frame.
        for (int frame = 0; frame < 100 && Current() == state; ++frame) {
            RunFrame();
        }
    }

    RCPtr<RecordingState> play;
    RCPtr<RecordingState> failed;
};

TEST_F(PlayStandIns, TheStartLoadsTheFirstZooStartsANewGameAndFadesIntoPlay)
{
    Folder().Write("level0.tovu2", "11\n2\nadd_room\n1\nout.room\nadd-pet-player\n1\nplayer\n");
    const RCPtr<EsPetStartStandIn> start = new EsPetStartStandIn;
    Enter(*start);
    RunUntilLeft(start.GetPtr());
    EXPECT_EQ(Current(), play.GetPtr()) << console;
    EXPECT_EQ(play->Count("OnNewGame"), 1);
    EXPECT_EQ(play->Count("ResetPlayers"), 1);
    EXPECT_EQ(play->Count("StartLevel"), 1);
    // Object 1 is the avatar, which the zoo's add-pet-player entry puts there.
    EXPECT_TRUE(Engine::Instance()->GetGameObject(1));
    // The room has its map of placed boxes, empty in a zoo without blocks.
    ASSERT_NE(GetBoxMap(0), nullptr);
    EXPECT_TRUE(GetBoxMap(0)->GetBoxes().empty());

    // Entered again, the zoo is read afresh from its file, not from the cache.
    Folder().Write("level0.tovu2", "11\n1\nadd_room\n1\nout.room\n");
    // This second zoo has the room but no avatar. Had the start used the cached first zoo, it
    // would have found the avatar and gone to play, so ending on the failed screen shows that the
    // file was read again.
    testing::internal::CaptureStdout();
    Enter(*start);
    RunUntilLeft(start.GetPtr());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Current(), failed.GetPtr());
    EXPECT_NE(out.find("Failed to load level."), std::string::npos) << out;
}

TEST_F(PlayStandIns, TheStartFinishesACutOffSaveOfPlayerZeroFirst)
{
    Folder().Write("level0.tovu2", "11\n2\nadd_room\n1\nout.room\nadd-pet-player\n1\nplayer\n");
    Folder().Write("ann.tovu2", "old zoo");
    Folder().Write("ann-prog.txt", "old progress");
    Folder().Write("ann.tovu2.new", "new zoo");
    Folder().Write("ann-prog.txt.new", "new progress");
    // The record for player 0 gives the start the name "ann", and with it the files to look for.
    Engine::Instance()->GetGameState()->AddPlayerInfo(new PetPlayerInfo(0, "ann", false, false));
    const RCPtr<EsPetStartStandIn> start = new EsPetStartStandIn;
    // The checks follow without RunUntilLeft, so the .new files must have replaced the old ones by
    // the time the start is entered.
    Enter(*start);
    EXPECT_EQ(Folder().Read("ann.tovu2"), "new zoo");
    EXPECT_EQ(Folder().Read("ann-prog.txt"), "new progress");
    EXPECT_FALSE(std::filesystem::exists(Folder().File("ann.tovu2.new")));
    EXPECT_FALSE(std::filesystem::exists(Folder().File("ann-prog.txt.new")));
}

TEST_F(PlayStandIns, AZooThatFailsToLoadOrLacksTheAvatarGoesToTheLoadFailedScreen)
{
    // In order: a zoo that has its room but no avatar, one naming a worker that does not exist,
    // and, for the null, no file at all.
    const char* const zoos[] = {
        "11\n1\nadd_room\n1\nout.room\n",
        "11\n2\nadd_room\n1\nout.room\nno-such-worker\n",
        nullptr,
    };
    for (const char* zoo : zoos) {
        if (zoo) {
            Folder().Write("level0.tovu2", zoo);
        } else {
            // The pass before wrote this file, so it has to be taken away for the start to find
            // none.
            std::filesystem::remove(Folder().File("level0.tovu2"));
        }
        Engine::Instance()->ClearGameObjects();
        const RCPtr<EsPetStartStandIn> start = new EsPetStartStandIn;
        testing::internal::CaptureStdout();
        Enter(*start);
        RunUntilLeft(start.GetPtr());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Current(), failed.GetPtr()) << (zoo ? zoo : "no file");
        EXPECT_NE(out.find("Failed to load level."), std::string::npos) << out;
        // The recorder is shared by the three passes, so a new game begun in an earlier one would
        // show here too.
        EXPECT_EQ(play->Count("OnNewGame"), 0);
    }
}

TEST_F(PlayStandIns, ThePauseDrawsThePlayViewDimmedAndAClickGoesBack)
{
    const RCPtr<EsPetPausedStandIn> pause = new EsPetPausedStandIn;
    Enter(*pause);
    // Drops the calls recorded while entering, so that the first colour found below was set by the
    // drawing itself.
    gl->Clear();
    pause->Draw();
    EXPECT_EQ(play->drawCount, 1);
    const auto colours = gl->Named("SetColour");
    ASSERT_FALSE(colours.empty());
    // Red and green at half with blue and alpha full: the view is darkened towards blue, not faded
    // out.
    EXPECT_EQ(colours.front().args, (std::vector<float>{0.5f, 0.5f, 1.0f, 1.0f}));

    // The press alone must leave the pause up; it is the release that goes back to play.
    Engine::Instance()->OnMouseButton(true, false, false);
    EXPECT_EQ(Current(), pause.GetPtr());
    Engine::Instance()->OnMouseButton(false, false, false);
    EXPECT_EQ(Current(), play.GetPtr());
}

} // namespace
