/*
 * Checks how the sound player turns requests for effects, songs and MIDI notes into calls on an
 * audio layer. Most tests use a fake layer that records each call as a line of text, numbers the
 * handles it gives out and fails the calls named in its fail set; TakeCalls returns the record and
 * empties it. Sounds load from disk by path until a glue archive is set, and from the archive by
 * file name after that. The last test puts the real mixer in the fake's place and plays the
 * shipped sounds.
 */
#include "runtime/BassSoundPlayer.h"

#include "core/files/File.h"
#include "core/files/GlueFileMem.h"
#include "platform/AudioMixer.h"
#include "support/FakeAudioLayer.h"
#include "support/MixerLevel.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace Tovu;
using TovuTest::FakeAudioLayer;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

// Lowest byte first, whatever the byte order of the machine: 0x0102 becomes 02 01 00 00.
std::string Le32(const std::uint32_t v)
{
    std::string s;
    for (int i = 0; i < 4; ++i) {
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    return s;
}

// A glue archive of (name, bytes) entries.
std::string Archive(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string data;
    std::string table;
    for (const auto& [name, bytes] : entries) {
        data += bytes;
        // An entry holds only its name and size, so the data must lie in the same order as the
        // table for the positions to add up.
        table += Le32(static_cast<std::uint32_t>(name.size())) + name + Le32(static_cast<std::uint32_t>(bytes.size()));
    }
    // The table follows the data, and its offset counts the two four-byte fields in front. One
    // entry click.wav holding CLICK gives count 1, offset 13, five data bytes and a table of 4 + 9
    // + 4 bytes.
    return Le32(static_cast<std::uint32_t>(entries.size())) + Le32(static_cast<std::uint32_t>(8 + data.size())) +
           data + table;
}

class BassSoundPlayerTest : public testing::Test
{
protected:
    BassSoundPlayerTest() : m_fake(std::make_shared<FakeAudioLayer>()), m_player(new BassSoundPlayer(m_fake))
    {
        // Drops the OpenDevice call of the constructor, so each test starts from an empty record.
        m_fake->TakeCalls();
    }

    // Opens music.glue with the given entries as the player's archive.
    void UseArchive(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        m_dir.Write("music.glue", Archive(entries));
        File::SetRoot(m_dir.Path().string() + "/", "/");
        RCPtr<GlueFile> archive(new GlueFileMem);
        ASSERT_TRUE(archive->OpenGlueFile("music.glue", true));
        m_player->SetGlueFile(archive);
    }

    std::vector<std::string> Calls() { return m_fake->TakeCalls(); }

    TovuTest::TempDir m_dir;
    std::shared_ptr<FakeAudioLayer> m_fake;
    RCPtr<BassSoundPlayer> m_player;
};

} // namespace

TEST(BassSoundPlayer, OpensTheDeviceAndStartsWithFullVolumes)
{
    const auto audio = std::make_shared<FakeAudioLayer>();
    RCPtr<BassSoundPlayer> player(new BassSoundPlayer(audio));
    EXPECT_THAT(audio->TakeCalls(), ElementsAre("OpenDevice"));
    EXPECT_EQ(player->GetWavVolume(), 1.0f);
    EXPECT_EQ(player->GetSongVolume(), 1.0f);
}

TEST(BassSoundPlayer, WithoutADeviceSaysSoOnceAndGoesOn)
{
    const auto audio = std::make_shared<FakeAudioLayer>();
    // Has to be set before the player exists, since the constructor opens the device.
    audio->fail.insert("OpenDevice");
    testing::internal::CaptureStdout();
    RCPtr<BassSoundPlayer> player(new BassSoundPlayer(audio));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "BASS: Can't initialize device\n");
    audio->TakeCalls();
    testing::internal::CaptureStdout();
    // A missing device is no failure to the caller: both calls return true and print nothing more.
    EXPECT_TRUE(player->PlayWav("./data/click.wav", 1.0f));
    EXPECT_TRUE(player->PlaySong("./data/hammers.it"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(BassSoundPlayerTest, WavVolumeZeroPlaysNothing)
{
    m_player->SetWavVolume(0.0f);
    EXPECT_TRUE(m_player->PlayWav("./data/click.wav", 1.0f));
    // With the overall volume at zero the sample is not even loaded, though the call still
    // succeeds. A zero effect volume, by contrast, goes through the whole sequence at level 0, as
    // the next test shows.
    EXPECT_THAT(Calls(), IsEmpty());
}

TEST_F(BassSoundPlayerTest, ChannelVolumeIsEffectTimesWavVolume)
{
    // The product is held to 0 to 1 and given as a whole percentage: 0.5 x 0.8 gives 40, 0.333
    // gives 33, 3.0 stops at 100 and -1.0 at 0.
    const struct
    {
        float volume, wavVolume;
        const char* channel;
    } cases[] = {
        {0.5f, 0.8f, "SetVolume 2 40"}, {1.0f, 1.0f, "SetVolume 2 100"}, {0.333f, 1.0f, "SetVolume 2 33"},
        {1.0f, 0.1f, "SetVolume 2 10"}, {3.0f, 1.0f, "SetVolume 2 100"}, {-1.0f, 1.0f, "SetVolume 2 0"},
        {0.0f, 1.0f, "SetVolume 2 0"},
    };
    for (const auto& c : cases) {
        // A new fake for each case starts its handles at 1 again, so the sample is 1 and its
        // channel 2 every time.
        const auto audio = std::make_shared<FakeAudioLayer>();
        RCPtr<BassSoundPlayer> player(new BassSoundPlayer(audio));
        player->SetWavVolume(c.wavVolume);
        audio->TakeCalls();
        EXPECT_TRUE(player->PlayWav("./data/click.wav", c.volume));
        EXPECT_THAT(audio->TakeCalls(), ElementsAre("LoadSampleFile ./data/click.wav 6", "GetSampleChannel 1",
                                                    c.channel, "Play 2"))
            << c.volume << " x " << c.wavVolume;
    }
}

TEST_F(BassSoundPlayerTest, EachPlayIsANewPlaybackOfTheSampleDecodedOnce)
{
    EXPECT_TRUE(m_player->PlayWav("./data/click.wav", 1.0f));
    EXPECT_TRUE(m_player->PlayWav("./data/click.wav", 0.5f));
    EXPECT_TRUE(m_player->PlayWav("./data/other.wav", 1.0f));
    // Samples and channels share one run of handles: sample 1 with channels 2 and 3, then sample 4
    // with channel 5. The second click has no load line because sample 1 is used again.
    EXPECT_THAT(Calls(), ElementsAre("LoadSampleFile ./data/click.wav 6", "GetSampleChannel 1", "SetVolume 2 100",
                                     "Play 2", "GetSampleChannel 1", "SetVolume 3 50", "Play 3",
                                     "LoadSampleFile ./data/other.wav 6", "GetSampleChannel 4",
                                     "SetVolume 5 100", "Play 5"));
}

TEST_F(BassSoundPlayerTest, EffectFailuresAreReported)
{
    const struct
    {
        const char* failing;
        const char* line;
    } cases[] = {
        {"LoadSampleFile", "BASS: Wav: Failed to load sample: ./data/click.wav\n"},
        {"GetSampleChannel", "BASS: Wav: Failed to get sample channel: ./data/click.wav\n"},
    };
    for (const auto& c : cases) {
        const auto audio = std::make_shared<FakeAudioLayer>();
        RCPtr<BassSoundPlayer> player(new BassSoundPlayer(audio));
        // Added after construction, so the device is open and only the step under test fails.
        audio->fail.insert(c.failing);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(player->PlayWav("./data/click.wav", 1.0f)) << c.failing;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    }
}

TEST_F(BassSoundPlayerTest, EffectsAndSongsComeFromTheArchiveByFileName)
{
    UseArchive({{"click.wav", "CLICK"}, {"hammers.it", "MODULE!"}});
    // The entry is found although the path has directories and a capital letter that the archive
    // name lacks.
    EXPECT_TRUE(m_player->PlayWav("./data/sub/Click.wav", 1.0f));
    EXPECT_EQ(m_fake->lastBytes, "CLICK");
    EXPECT_TRUE(m_player->PlaySong("./data/hammers.it"));
    EXPECT_EQ(m_fake->lastBytes, "MODULE!");
    // The first number of each load is the length in bytes, 5 for CLICK and 7 for MODULE!.
    EXPECT_THAT(Calls(), ElementsAre("LoadSample 5 6", "GetSampleChannel 1", "SetVolume 2 100", "Play 2",
                                     "LoadMusic 7", "SetVolume 3 100", "Play 3"));
}

TEST_F(BassSoundPlayerTest, NameMissingFromTheArchiveFailsWithoutLoading)
{
    UseArchive({{"click.wav", "CLICK"}});
    const struct
    {
        bool song;
        const char* file;
        const char* line;
    } cases[] = {
        {false, "./data/nope.wav", "BASS: Wav: not in Glue File: nope.wav\n"},
        {true, "./data/nope.it", "BASS: Music: not in Glue File: nope.it\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(c.song ? m_player->PlaySong(c.file) : m_player->PlayWav(c.file, 1.0f)) << c.file;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        // Once an archive is set it is the only source: a missing name does not fall back to the
        // file on disk.
        EXPECT_THAT(Calls(), IsEmpty()) << c.file;
    }
}

TEST_F(BassSoundPlayerTest, SongFailuresAreReported)
{
    // No archive is set yet, so the song goes through LoadMusicFile, whose message carries the
    // layer's error code. The archive route further down uses LoadMusic and reports no code.
    m_fake->fail.insert("LoadMusicFile");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_player->PlaySong("./data/hammers.it"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "BASS: Music: Can't play file: ./data/hammers.it Error code: " + std::to_string(kAudioFormat) + "\n");

    UseArchive({{"hammers.it", "not a module"}});
    m_fake->fail.insert("LoadMusic");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_player->PlaySong("./data/hammers.it"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "BASS: Music: Can't play song from Glue file: hammers.it\n");
}

TEST_F(BassSoundPlayerTest, SongFollowsTheSongVolumeAndStops)
{
    // No song is playing, so this makes no call; the level is kept and applied when the song
    // starts, as SetVolume 1 50.
    m_player->SetSongVolume(0.5f);
    EXPECT_TRUE(m_player->PlaySong("./data/hammers.it"));
    // Reaches the playing song at once. The level also holds for the next song, which is loaded
    // and played at 0 rather than skipped as an effect would be.
    m_player->SetSongVolume(0.0f);
    // The handle is freed as well as stopped, so the next song is loaded afresh under handle 2.
    m_player->StopSong();
    EXPECT_TRUE(m_player->PlaySong("./data/vnx2.it"));
    EXPECT_THAT(Calls(), ElementsAre("LoadMusicFile ./data/hammers.it", "SetVolume 1 50", "Play 1", "SetVolume 1 0",
                                     "Stop 1", "FreeMusic 1", "LoadMusicFile ./data/vnx2.it", "SetVolume 2 0",
                                     "Play 2"));
    EXPECT_EQ(m_player->GetSongVolume(), 0.0f);
}

TEST_F(BassSoundPlayerTest, MidiNotesAreMiddleCBasedAndStayInRange)
{
    m_player->MidiNoteOn(0); // before MidiInit: no stream, nothing to send to
    EXPECT_THAT(Calls(), IsEmpty());

    m_fake->fail.insert("InitSoundFont");
    EXPECT_FALSE(m_player->MidiInit("./data/nope.sf2"));
    m_fake->fail.clear();
    // A null path is refused before the layer is asked, which is why only two InitSoundFont lines
    // are expected below. The failed font created no stream either, so the first stream gets
    // handle 1.
    EXPECT_FALSE(m_player->MidiInit(nullptr));
    EXPECT_TRUE(m_player->MidiInit("./data/pinkullo.sf2"));
    EXPECT_THAT(Calls(), ElementsAre("InitSoundFont ./data/nope.sf2", "InitSoundFont ./data/pinkullo.sf2",
                                     "CreateMidiStream", "Play 1"));

    m_player->MidiNoteOn(0);
    m_player->MidiNoteOff(0);
    m_player->MidiNoteOn(67);
    m_player->MidiNoteOn(-60);
    m_player->MidiNoteOn(68);  // past note 127
    m_player->MidiNoteOff(-61); // below note 0
    // 60 is added to the note: 0 becomes 60, 67 becomes 127 and -60 becomes 0. 68 and -61 would
    // give 128 and -1, and are dropped rather than clamped. The last number is 127 for note on and
    // 0 for note off.
    EXPECT_THAT(Calls(), ElementsAre("SendNote 1 0 60 127", "SendNote 1 0 60 0", "SendNote 1 0 127 127",
                                     "SendNote 1 0 0 127"));
}

TEST(BassSoundPlayer, PlaysTheShippedSoundsOutOfMusicGlue)
{
    File::SetRoot(std::string(TOVU_BUILD_DATA_DIR) + "/", "/");
    const auto mixer = std::make_shared<AudioMixer>();
    RCPtr<BassSoundPlayer> player(new BassSoundPlayer(mixer));
    RCPtr<GlueFile> archive(new GlueFileMem);
    ASSERT_TRUE(archive->OpenGlueFile("music.glue", true));
    player->SetGlueFile(archive);

    testing::internal::CaptureStdout();
    for (const std::string& name : archive->GetEntryNames()) {
        // The length test comes first because size() is unsigned and subtracting 4 from a shorter
        // name would wrap round.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0) {
            EXPECT_TRUE(player->PlayWav("./data/" + name, 1.0f)) << name;
        }
    }
    EXPECT_TRUE(player->PlaySong("./data/hammers.it"));
    EXPECT_TRUE(player->MidiInit((File::GetRoot() + "pinkullo.sf2").c_str()));
    player->MidiNoteOn(0);
    // The player reports its failures on the console, so empty output means that no sound, song or
    // font complained.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // The device (SDL's dummy one in the tests) pulls the mix as well; the song keeps it loud.
    EXPECT_GT(TovuTest::RenderedLevel(*mixer), 0.01);
    // The root is process-wide, so it is moved off the build directory before other tests run.
    File::SetRoot("./data/", "/");
}
