/*
 * Checks how often a named effect may start and which audio calls the engine's sound methods lead
 * to. The fixture puts a BassSoundPlayer over a FakeAudioLayer into the Engine, and the fake notes
 * its calls as text. TakeCalls hands the notes over and empties them, so a check sees just what
 * came since the one before. The limiter goes by the engine's time, which the test sets by hand.
 */
#include "runtime/SoundRateLimiter.h"

#include "core/files/File.h"
#include "runtime/BassSoundPlayer.h"
#include "runtime/Engine.h"
#include "support/FakeAudioLayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;
using TovuTest::FakeAudioLayer;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

// The Engine with a sound player over a fake layer; the player goes again at the end.
class EngineSoundTest : public testing::Test
{
protected:
    EngineSoundTest() : m_audio(std::make_shared<FakeAudioLayer>())
    {
        File::SetRoot("./data/", "/");
        Engine::Instance()->SetSoundPlayer(RCPtr<SoundPlayer>(new BassSoundPlayer(m_audio)));
        m_audio->TakeCalls();
    }
    ~EngineSoundTest() override { Engine::Instance()->SetSoundPlayer(nullptr); }

    // How many effects started since the last call.
    int Plays()
    {
        int plays = 0;
        for (const std::string& call : m_audio->TakeCalls()) {
            // rfind from position 0 is a prefix test, so loads and volume calls are not counted.
            plays += call.rfind("Play ", 0) == 0 ? 1 : 0;
        }
        return plays;
    }

    std::shared_ptr<FakeAudioLayer> m_audio;
};

} // namespace

TEST_F(EngineSoundTest, RateLimiterPlaysFourTimesThenRestsForMoreThanThreeSeconds)
{
    // The rest is measured from the last play, not from the last request: the refusal at 103.75
    // does not prolong it, and 104.0 plays because 3.25 s have passed since 100.75. All times are
    // multiples of 0.25, which binary floating point holds exactly, so the 3 s border is hit
    // precisely.
    const struct
    {
        double time;
        int plays;
    } requests[] = {
        {100.0, 1}, {100.25, 1}, {100.5, 1}, {100.75, 1}, // four in a row
        {101.0, 0}, {102.0, 0},                          // resting
        {103.75, 0},                                     // 3 s after the last play is not more than 3 s
        {104.0, 1}, {104.25, 1}, {104.5, 1}, {104.75, 1}, {105.0, 0},
    };
    for (const auto& r : requests) {
        Engine::Instance()->SetTime(r.time);
        SoundRateLimiter::Instance()->PlayWav("limited.wav", 1.0f);
        EXPECT_EQ(Plays(), r.plays) << "at " << r.time;
    }
    // Names are counted apart.
    SoundRateLimiter::Instance()->PlayWav("other.wav", 1.0f);
    EXPECT_EQ(Plays(), 1);
    // Cleared, a resting name plays again at once.
    SoundRateLimiter::Instance()->PlayWav("limited.wav", 1.0f);
    EXPECT_EQ(Plays(), 0);
    SoundRateLimiter::Instance()->Clear();
    SoundRateLimiter::Instance()->PlayWav("limited.wav", 1.0f);
    EXPECT_EQ(Plays(), 1);
}

// The fake numbers its handles in order, here sample 1 and channel 2, and the volume 0.5 arrives
// as 50 of 100.
TEST_F(EngineSoundTest, EffectsAreLookedForUnderTheDataRoot)
{
    EXPECT_TRUE(Engine::Instance()->PlayWav("click.wav", 0.5f));
    EXPECT_THAT(m_audio->TakeCalls(),
                ElementsAre("LoadSampleFile ./data/click.wav 6", "GetSampleChannel 1", "SetVolume 2 50", "Play 2"));
}

// The player remembers the song's name even after StopSong, so the third request returns true and
// makes no audio call. The old music is freed when another song replaces it, and the new one gets
// handle 2.
TEST_F(EngineSoundTest, TheSameSongIsNotStartedAgain)
{
    EXPECT_TRUE(Engine::Instance()->PlaySong("title-test.it"));
    EXPECT_THAT(m_audio->TakeCalls(),
                ElementsAre("LoadMusicFile ./data/title-test.it", "SetVolume 1 100", "Play 1"));
    EXPECT_TRUE(Engine::Instance()->PlaySong("title-test.it"));
    Engine::Instance()->StopSong();
    EXPECT_TRUE(Engine::Instance()->PlaySong("title-test.it"));
    EXPECT_THAT(m_audio->TakeCalls(), ElementsAre("Stop 1"));
    EXPECT_TRUE(Engine::Instance()->PlaySong("zoo-test.it"));
    EXPECT_THAT(m_audio->TakeCalls(), ElementsAre("Stop 1", "FreeMusic 1", "LoadMusicFile ./data/zoo-test.it",
                                                  "SetVolume 2 100", "Play 2"));
}
