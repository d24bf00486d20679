/*
 * Routes sound calls through the Engine to a recording player and checks the paths and the order
 * in which they arrive. Without a player, both play calls return false.
 */
#include "core/files/File.h"
#include "runtime/Engine.h"
#include "runtime/SoundPlayer.h"
#include "support/EngineTesting.h"
#include "support/RecordingSoundPlayer.h"

#include <gtest/gtest.h>

using namespace Tovu;
using TovuTest::EngineTest;
using TovuTest::RecordingSoundPlayer;

TEST_F(EngineTest, SoundCallsGoToThePlayerUnderTheDataRoot)
{
    Engine* engine = Engine::Instance();
    engine->SetSoundPlayer(nullptr);
    EXPECT_FALSE(engine->PlayWav("click.wav", 1.0f));
    EXPECT_FALSE(engine->PlaySong("hammers.it"));

    RCPtr<RecordingSoundPlayer> player = new RecordingSoundPlayer;
    engine->SetSoundPlayer(player);
    File::SetRoot("root", "/");
    EXPECT_TRUE(engine->PlayWav("click.wav", 0.5f));
    EXPECT_TRUE(engine->PlaySong("hammers.it"));
    engine->StopSong();
    // PlaySong stops the current song before it starts another. StopSong leaves the song's name
    // remembered, so this repeated request succeeds without any call to the player.
    EXPECT_TRUE(engine->PlaySong("hammers.it")) << "the same song is not started again";
    EXPECT_TRUE(engine->PlaySong("other.it"));
    engine->Update();
    EXPECT_EQ(player->calls,
              (std::vector<std::string>{"PlayWav root/click.wav 0.500000", "StopSong",
                                        "PlaySong root/hammers.it", "StopSong", "StopSong",
                                        "PlaySong root/other.it", "Update"}));
    // The Engine outlives the test, so it must let go of this player.
    engine->SetSoundPlayer(nullptr);
}
