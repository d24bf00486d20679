/*
 * Checks the mixer by asking it for interleaved stereo floats through Render and measuring what
 * comes back, mostly as a root mean square over a stretch of the buffer. Sound comes from waves
 * built in memory or from data files of the build, and is reached through handles: a sample gives
 * a channel, and volume, play and stop act on the channel, while music and MIDI streams are played
 * by their own handle. Except in the last test no device is open, so playback moves on only by the
 * frames a test asks for. One test reads the tunes with AudioModule alone, without a mixer.
 */
#include "platform/AudioMixer.h"
#include "platform/AudioModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Tovu;

namespace
{

const std::string kData = TOVU_BUILD_DATA_DIR;

// A mono 16-bit ".wav" of frames copies of one value, at 44100 Hz so no resampling blurs it.
std::vector<unsigned char> ConstantWave(const int frames, const std::int16_t value)
{
    std::vector<unsigned char> bytes;
    // Writes the low byte first, as the wave format wants it: 44100 is 0xAC44 and goes out as 44
    // AC 00 00.
    auto put = [&bytes](const std::uint32_t v, const int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
        }
    };
    auto tag = [&bytes](const char* t) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<unsigned char>(t[i]));
        }
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 2;
    tag("RIFF");
    // The RIFF size leaves out its own eight bytes of tag and size: 4 for "WAVE", 24 for the
    // format chunk and 8 for the data chunk's head make 36. With 1000 frames it is 2036.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);      // PCM
    put(1, 2);      // mono
    put(44100, 4);
    put(88200, 4);  // bytes a second
    put(2, 2);      // bytes a frame
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (int i = 0; i < frames; ++i) {
        // The cast keeps the two's complement bits of a negative value, so -1 is written as FF FF.
        put(static_cast<std::uint16_t>(value), 2);
    }
    return bytes;
}

// The mixer keeps its place between calls, so a second call hears what follows the first one's
// stretch, not the same stretch again.
std::vector<float> RenderSeconds(AudioMixer& mixer, const double seconds)
{
    // The frame count is cut to a whole number before it is doubled, so the buffer always ends on
    // a full left and right pair.
    std::vector<float> out(static_cast<std::size_t>(seconds * AudioLayer::kRate) * 2);
    // In device-sized pieces, as the callback would ask for it.
    for (std::size_t done = 0; done < out.size(); done += 1024) {
        // A step of 1024 floats is 512 stereo frames, and the last piece is whatever remains: 2500
        // floats go out as 512, 512 and 226 frames.
        const int frames = static_cast<int>(std::min<std::size_t>(512, (out.size() - done) / 2));
        mixer.Render(out.data() + done, frames);
    }
    return out;
}

// The bounds count floats, not frames, so a caller doubles its frame numbers; both sides go into
// one figure. An empty range gives 0 instead of dividing by zero.
double Rms(const std::vector<float>& v, const std::size_t from, const std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(v[i]) * v[i];
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

double Rms(const std::vector<float>& v)
{
    return Rms(v, 0, v.size());
}

} // namespace

TEST(AudioMixer, PlayedSampleSoundsForItsLengthThenStops)
{
    AudioMixer mixer;
    // 16384 of 32768 is half of full scale, which is the 0.5 the expected levels start from.
    const std::vector<unsigned char> wave = ConstantWave(1000, 16384);
    const AudioHandle sample = mixer.LoadSample(wave.data(), wave.size(), 6);
    ASSERT_NE(sample, kNoAudio);
    const AudioHandle channel = mixer.GetSampleChannel(sample);
    ASSERT_NE(channel, kNoAudio);

    // Filled with ones so that silence has to be written by Render; a buffer left untouched would
    // fail the check.
    std::vector<float> out(2 * 1500, 1.0f);
    mixer.Render(out.data(), 1500); // nothing plays yet
    EXPECT_EQ(Rms(out), 0.0);

    ASSERT_TRUE(mixer.SetVolume(channel, 40));
    ASSERT_TRUE(mixer.Play(channel));
    // Asks for more frames than the wave's 1000, so its end falls inside this one buffer and the
    // rest must be filled with silence.
    mixer.Render(out.data(), 1500);
    for (int frame : {0, 500, 999}) {
        EXPECT_NEAR(out[2 * frame], 0.2f, 0.001f) << frame;     // 0.5 at volume 40
        EXPECT_NEAR(out[2 * frame + 1], 0.2f, 0.001f) << frame; // mono goes to both sides
    }
    // Float 2000 is the left side of frame 1000, the first one past the wave's end.
    EXPECT_EQ(Rms(out, 2 * 1000, out.size()), 0.0);
    mixer.Render(out.data(), 1500);
    EXPECT_EQ(Rms(out), 0.0);
}

TEST(AudioMixer, VolumesAreClampedAndPlaybacksAddUp)
{
    AudioMixer mixer;
    const std::vector<unsigned char> wave = ConstantWave(100, 8192); // 0.25
    const AudioHandle sample = mixer.LoadSample(wave.data(), wave.size(), 6);
    // Volume is a percentage held to 0 to 100: 50 halves 0.25 to 0.125, and 250 sounds like 100.
    const struct
    {
        int volume;
        float heard;
    } cases[] = {{-20, 0.0f}, {0, 0.0f}, {50, 0.125f}, {100, 0.25f}, {250, 0.25f}};
    for (const auto& c : cases) {
        const AudioHandle channel = mixer.GetSampleChannel(sample);
        ASSERT_TRUE(mixer.SetVolume(channel, c.volume));
        ASSERT_TRUE(mixer.Play(channel));
        std::vector<float> out(2 * 10);
        mixer.Render(out.data(), 10);
        EXPECT_NEAR(out[0], c.heard, 0.001f) << c.volume;
        // Only 10 of the wave's 100 frames have been heard, so without the stop this playback
        // would add to the next case and to the sum below.
        mixer.Stop(channel);
    }
    // Two playbacks at once are summed; the sum is held inside the output range.
    const std::vector<unsigned char> loud = ConstantWave(100, 24576); // 0.75
    const AudioHandle loudSample = mixer.LoadSample(loud.data(), loud.size(), 6);
    mixer.Play(mixer.GetSampleChannel(loudSample));
    mixer.Play(mixer.GetSampleChannel(loudSample));
    std::vector<float> out(2 * 10);
    mixer.Render(out.data(), 10);
    // The plain sum 0.75 + 0.75 is 1.5, so exactly 1.0 shows the limit at work.
    EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST(AudioMixer, NewPlaybackTakesOverTheOneThatHasPlayedLongest)
{
    AudioMixer mixer;
    // At 44100 frames the wave outlasts the test, so no playback ends by itself and frees a place.
    const std::vector<unsigned char> wave = ConstantWave(44100, 1000);
    // The last argument bounds how many playbacks of the sample exist at once; with 3, the fourth
    // channel has to take one over.
    const AudioHandle sample = mixer.LoadSample(wave.data(), wave.size(), 3);
    std::vector<AudioHandle> channels;
    std::vector<float> out(2 * 100);
    for (int i = 0; i < 3; ++i) {
        channels.push_back(mixer.GetSampleChannel(sample));
        ASSERT_TRUE(mixer.Play(channels.back()));
        // Rendering between the starts gives the playbacks different ages: 300, 200 and 100 frames
        // when the fourth channel is asked for.
        mixer.Render(out.data(), 100);
    }
    // The takeover happens here, when the channel is handed out: the first handle is dead before
    // the fourth has been played.
    const AudioHandle fourth = mixer.GetSampleChannel(sample);
    ASSERT_NE(fourth, kNoAudio);
    EXPECT_FALSE(mixer.Play(channels[0])) << "the oldest playback was taken over";
    EXPECT_EQ(mixer.GetErrorCode(), kAudioBadHandle);
    EXPECT_TRUE(mixer.SetVolume(channels[1], 50));
    EXPECT_TRUE(mixer.SetVolume(channels[2], 50));
    EXPECT_TRUE(mixer.Play(fourth));
    // A call that succeeds puts kAudioOk in place of the earlier bad handle code.
    EXPECT_EQ(mixer.GetErrorCode(), kAudioOk);
}

TEST(AudioMixer, BadInputFailsWithItsCode)
{
    AudioMixer mixer;
    // Begins with the right tag but breaks off inside the header, so the tag alone must not be
    // enough.
    const std::vector<unsigned char> garbage = {'R', 'I', 'F', 'F', 1, 2, 3};
    const struct
    {
        const char* what;
        AudioHandle handle;
        int error;
    } cases[] = {
        {"wave from garbage", mixer.LoadSample(garbage.data(), garbage.size(), 6), kAudioFormat},
        {"wave from nothing", mixer.LoadSample(nullptr, 0, 6), kAudioFormat},
        {"missing wave file", mixer.LoadSampleFile(kData + "/no-such.wav", 6), kAudioFileOpen},
        {"music from garbage", mixer.LoadMusic(garbage.data(), garbage.size()), kAudioFormat},
        {"missing music file", mixer.LoadMusicFile(kData + "/no-such.it"), kAudioFileOpen},
        {"channel of no sample", mixer.GetSampleChannel(12345), kAudioBadHandle},
        {"MIDI before a sound font", mixer.CreateMidiStream(), kAudioNoSoundFont},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.handle, kNoAudio) << c.what;
    }
    // Codes are read right after each call.
    mixer.LoadSample(garbage.data(), garbage.size(), 6);
    EXPECT_EQ(mixer.GetErrorCode(), kAudioFormat);
    mixer.LoadSampleFile(kData + "/no-such.wav", 6);
    EXPECT_EQ(mixer.GetErrorCode(), kAudioFileOpen);
    mixer.CreateMidiStream();
    EXPECT_EQ(mixer.GetErrorCode(), kAudioNoSoundFont);
    EXPECT_FALSE(mixer.Play(999));
    EXPECT_EQ(mixer.GetErrorCode(), kAudioBadHandle);
    // The file is there and opens, but it holds a tune, so the code is the one for a wrong format
    // and not the one for a file that can't be opened.
    EXPECT_FALSE(mixer.InitSoundFont(kData + "/hammers.it"));
    EXPECT_EQ(mixer.GetErrorCode(), kAudioFormat);
}

TEST(AudioMixer, GeneratedEffectsDecode)
{
    AudioMixer mixer;
    for (const char* name : {"click.wav", "button118.wav", "navigate_40.wav", "golf-tick.wav",
                             "blocker_final.wav", "golf14-bonus.wav"}) {
        const AudioHandle sample = mixer.LoadSampleFile(kData + "/" + name, 6);
        ASSERT_NE(sample, kNoAudio) << name;
        mixer.Play(mixer.GetSampleChannel(sample));
        // Only the first fiftieth of a second is measured, so an effect has to be audible nearly
        // from its first frame.
        EXPECT_GT(Rms(RenderSeconds(mixer, 0.02)), 0.01) << name;
    }
}

TEST(AudioModule, GeneratedTunesHaveTheirOrdersAndSamples)
{
    const struct
    {
        const char* name;
        int orders;
    } cases[] = {{"hammers.it", 5}, {"vnx2.it", 6}};
    for (const auto& c : cases) {
        AudioModule module;
        ASSERT_TRUE(module.LoadFile(kData + "/" + c.name)) << c.name;
        EXPECT_EQ(module.GetOrderCount(), c.orders) << c.name;
        EXPECT_EQ(module.GetSampleCount(), 5) << c.name;
        EXPECT_EQ(module.GetInstrumentCount(), 5) << c.name;
        EXPECT_GT(module.GetDurationSeconds(), 20.0) << c.name;
    }
}

TEST(AudioMixer, MusicPlaysLoopsAndStops)
{
    AudioMixer mixer;
    // A second reader of the same file tells how long one pass lasts, which the test needs to find
    // the loop.
    AudioModule probe;
    ASSERT_TRUE(probe.LoadFile(kData + "/hammers.it"));
    const double duration = probe.GetDurationSeconds();

    const AudioHandle music = mixer.LoadMusicFile(kData + "/hammers.it");
    ASSERT_NE(music, kNoAudio);
    EXPECT_EQ(Rms(RenderSeconds(mixer, 0.5)), 0.0) << "loaded, not yet playing";
    ASSERT_TRUE(mixer.Play(music));
    const double start = Rms(RenderSeconds(mixer, 3.0));
    EXPECT_GT(start, 0.01);
    // With the 3 seconds above this makes one whole pass, so the next stretch lies past the tune's
    // end.
    RenderSeconds(mixer, duration - 3.0);
    EXPECT_GT(Rms(RenderSeconds(mixer, 3.0)), 0.01) << "after one pass it plays on from the top";

    ASSERT_TRUE(mixer.SetVolume(music, 50));
    // This is a later stretch of the tune than the one in start, so it is only expected to be
    // quieter, not exactly half as loud.
    const double half = Rms(RenderSeconds(mixer, 3.0));
    EXPECT_GT(half, 0.0);
    EXPECT_LT(half, start);
    ASSERT_TRUE(mixer.Stop(music));
    EXPECT_EQ(Rms(RenderSeconds(mixer, 0.5)), 0.0);
    mixer.FreeMusic(music);
    EXPECT_FALSE(mixer.Play(music));
}

TEST(AudioMixer, NoteThroughTheSoundFontSoundsAndDecaysAfterRelease)
{
    AudioMixer mixer;
    ASSERT_TRUE(mixer.InitSoundFont(kData + "/pinkullo.sf2"));
    const AudioHandle stream = mixer.CreateMidiStream();
    ASSERT_NE(stream, kNoAudio);
    ASSERT_TRUE(mixer.Play(stream));
    EXPECT_LT(Rms(RenderSeconds(mixer, 0.1)), 1e-4) << "no note yet";

    ASSERT_TRUE(mixer.SendNote(stream, 0, 60, 127));
    const double held = Rms(RenderSeconds(mixer, 0.3));
    EXPECT_GT(held, 0.005);
    // Velocity 0 releases the note, as MIDI has it for a note-on message.
    ASSERT_TRUE(mixer.SendNote(stream, 0, 60, 0));
    const std::vector<float> release = RenderSeconds(mixer, 2.0);
    // The buffer holds 2 seconds, so a twentieth of it is a tenth of a second.
    const std::size_t tenth = release.size() / 20;
    const double early = Rms(release, 0, tenth);
    const double late = Rms(release, release.size() - tenth, release.size());
    EXPECT_LT(late, early);
    EXPECT_LT(late, held * 0.05);

    // One value in each row lies a single step outside its range: channels run from 0 to 15, notes
    // and velocities from 0 to 127.
    const struct
    {
        int channel, note, velocity;
    } outside[] = {{-1, 60, 127}, {16, 60, 127}, {0, -1, 127}, {0, 128, 127}, {0, 60, 128}, {0, 60, -1}};
    for (const auto& c : outside) {
        EXPECT_FALSE(mixer.SendNote(stream, c.channel, c.note, c.velocity));
        EXPECT_EQ(mixer.GetErrorCode(), kAudioIllegalParam);
    }
    EXPECT_FALSE(mixer.SendNote(stream + 100, 0, 60, 127));
}

TEST(AudioMixer, WorksTheSameWithADeviceOpen)
{
    // The tests run with SDL's dummy driver: a device that opens, plays to nowhere and never blocks.
    AudioMixer mixer;
    ASSERT_TRUE(mixer.OpenDevice()) << "SDL_AUDIODRIVER=" << (std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "");
    const std::vector<unsigned char> wave = ConstantWave(2000, 8192);
    const AudioHandle sample = mixer.LoadSample(wave.data(), wave.size(), 6);
    // Far more starts than the 6 playbacks allowed, while the device may be asking for sound at
    // the same time; each new channel must still take its volume and play.
    for (int i = 0; i < 20; ++i) {
        const AudioHandle channel = mixer.GetSampleChannel(sample);
        EXPECT_TRUE(mixer.SetVolume(channel, 40));
        EXPECT_TRUE(mixer.Play(channel));
    }
    const AudioHandle music = mixer.LoadMusicFile(kData + "/hammers.it");
    EXPECT_TRUE(mixer.Play(music));
    EXPECT_TRUE(mixer.InitSoundFont(kData + "/pinkullo.sf2"));
    const AudioHandle stream = mixer.CreateMidiStream();
    EXPECT_TRUE(mixer.Play(stream));
    EXPECT_TRUE(mixer.SendNote(stream, 0, 64, 127));
    EXPECT_TRUE(mixer.Stop(music));
    // The stream is still playing when the mixer goes out of scope, so closing down in the middle
    // of a sound is covered too.
    mixer.FreeMusic(music);
}
