#pragma once

#include "platform/AudioDevice.h"
#include "platform/AudioLayer.h"
#include "platform/AudioModule.h"
#include "platform/AudioSynth.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovu
{

// The audio layer's own mixer: samples, music and MIDI streams summed into one stereo mix.
// With a device open the device's callback pulls the mix; without one Render pulls it, which
// is how the mixer is heard in tests. Decoding happens before the device lock is taken.
class AudioMixer : public AudioLayer
{
public:
    AudioMixer() = default;
    ~AudioMixer() override;

    bool OpenDevice() override;
    AudioHandle LoadSample(const void* data, std::size_t size, int maxPlaybacks) override;
    AudioHandle LoadSampleFile(const std::string& path, int maxPlaybacks) override;
    AudioHandle GetSampleChannel(AudioHandle sample) override;
    AudioHandle LoadMusic(const void* data, std::size_t size) override;
    AudioHandle LoadMusicFile(const std::string& path) override;
    void FreeMusic(AudioHandle music) override;
    bool Play(AudioHandle channel) override;
    bool Stop(AudioHandle channel) override;
    bool SetVolume(AudioHandle channel, int volume) override;
    bool InitSoundFont(const std::string& path) override;
    AudioHandle CreateMidiStream() override;
    bool SendNote(AudioHandle stream, int midiChannel, int note, int velocity) override;
    int GetErrorCode() const override { return m_error; }

    // Writes the next frames interleaved stereo frames of the mix into out.
    void Render(float* out, int frames);

private:
    struct Voice
    {
        bool playing = false;
        int volume = 100;
    };
    struct Playback : Voice
    {
        AudioHandle channel = kNoAudio;
        std::size_t frame = 0;
    };
    struct Sample
    {
        std::vector<float> frames; // interleaved stereo
        std::vector<Playback> playbacks;
    };
    struct ChannelSlot
    {
        AudioHandle sample;
        std::size_t slot;
    };
    struct Music : Voice
    {
        std::unique_ptr<AudioModule> module;
    };
    struct MidiStream : Voice
    {
        std::unique_ptr<AudioSynth> synth;
    };

    static void RenderOnDevice(void* self, float* out, int frames);
    void Mix(float* out, int frames);
    AudioHandle AddSample(std::vector<float>& frames, int maxPlaybacks);
    AudioHandle AddMusic(std::unique_ptr<AudioModule>& module);
    Voice* FindVoice(AudioHandle channel);
    AudioHandle Fail(int error);
    bool Succeed();

    std::map<AudioHandle, Sample> m_samples;
    std::map<AudioHandle, ChannelSlot> m_channels;
    std::map<AudioHandle, Music> m_music;
    std::map<AudioHandle, MidiStream> m_midi;
    std::string m_soundFont;
    AudioHandle m_lastHandle = kNoAudio;
    int m_error = kAudioOk;
    AudioDevice m_device; // last, so that its callback stops before anything above goes
};

} // namespace Tovu
