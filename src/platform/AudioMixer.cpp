/*
 * Keeps samples, music and MIDI streams in maps keyed by handle and mixes those that play into one
 * stereo buffer. Loading decodes before it takes the device lock, so slow work does not hold up
 * the audio thread. The device reaches Mix through RenderOnDevice with SDL's lock already held,
 * while Render takes the lock itself. Handles of the different kinds come from one counter,
 * m_lastHandle, so FindVoice can look a handle up in one map after another without confusing them.
 */
#include "platform/AudioMixer.h"

#include "platform/AudioFileBytes.h"
#include "platform/AudioWave.h"

#include <algorithm>

namespace Tovu
{

namespace
{
constexpr int kMaxPlaybacks = 64;

float Gain(const int volume)
{
    return static_cast<float>(volume) / 100.0f;
}
} // namespace

std::shared_ptr<AudioLayer> CreateAudioLayer()
{
    return std::make_shared<AudioMixer>();
}

AudioMixer::~AudioMixer()
{
    // Closed before the members go, so the callback cannot mix from maps that are being destroyed.
    m_device.Close();
}

bool AudioMixer::OpenDevice()
{
    return m_device.Open(&AudioMixer::RenderOnDevice, this) ? Succeed() : Fail(kAudioNoDevice);
}

AudioHandle AudioMixer::LoadSample(const void* const data, const std::size_t size, const int maxPlaybacks)
{
    std::vector<float> frames;
    if (!DecodeWave(data, size, frames)) {
        return Fail(kAudioFormat);
    }
    return AddSample(frames, maxPlaybacks);
}

AudioHandle AudioMixer::LoadSampleFile(const std::string& path, const int maxPlaybacks)
{
    std::vector<unsigned char> bytes;
    if (!ReadAudioFile(path, bytes)) {
        return Fail(kAudioFileOpen);
    }
    return LoadSample(bytes.data(), bytes.size(), maxPlaybacks);
}

// Takes the frames by swapping, which leaves the caller's vector empty. The number of playbacks is
// fixed here between 1 and 64; a request for 0 gives 1, so GetSampleChannel has a slot to hand
// out.
AudioHandle AudioMixer::AddSample(std::vector<float>& frames, const int maxPlaybacks)
{
    Sample sample;
    sample.frames.swap(frames);
    sample.playbacks.resize(static_cast<std::size_t>(std::clamp(maxPlaybacks, 1, kMaxPlaybacks)));
    const AudioDevice::Guard lock(m_device);
    const AudioHandle handle = ++m_lastHandle;
    m_samples.emplace(handle, std::move(sample));
    Succeed();
    return handle;
}

AudioHandle AudioMixer::GetSampleChannel(const AudioHandle sampleHandle)
{
    const AudioDevice::Guard lock(m_device);
    const auto found = m_samples.find(sampleHandle);
    if (found == m_samples.end()) {
        return Fail(kAudioBadHandle);
    }
    std::vector<Playback>& playbacks = found->second.playbacks;
    // A free playback if there is one, else the one that has played longest is taken over.
    std::size_t slot = 0;
    for (std::size_t i = 0; i < playbacks.size(); ++i) {
        // A channel that was handed out but not yet played counts as free, so asking again before
        // Play can take the same slot and end the earlier handle.
        if (!playbacks[i].playing) {
            slot = i;
            break;
        }
        // With positions 100, 900 and 400 the slot becomes 1. On a tie the lower slot stays.
        if (playbacks[i].frame > playbacks[slot].frame) {
            slot = i;
        }
    }
    Playback& playback = playbacks[slot];
    // Forgets the old handle, so a caller that still holds it gets kAudioBadHandle instead of
    // controlling the new sound.
    m_channels.erase(playback.channel);
    playback = Playback();
    playback.channel = ++m_lastHandle;
    m_channels.emplace(playback.channel, ChannelSlot{sampleHandle, slot});
    Succeed();
    return playback.channel;
}

AudioHandle AudioMixer::LoadMusic(const void* const data, const std::size_t size)
{
    std::unique_ptr<AudioModule> module(new AudioModule);
    if (!module->Load(data, size)) {
        return Fail(kAudioFormat);
    }
    return AddMusic(module);
}

AudioHandle AudioMixer::LoadMusicFile(const std::string& path)
{
    std::vector<unsigned char> bytes;
    if (!ReadAudioFile(path, bytes)) {
        return Fail(kAudioFileOpen);
    }
    return LoadMusic(bytes.data(), bytes.size());
}

AudioHandle AudioMixer::AddMusic(std::unique_ptr<AudioModule>& module)
{
    Music music;
    music.module.swap(module);
    const AudioDevice::Guard lock(m_device);
    const AudioHandle handle = ++m_lastHandle;
    m_music.emplace(handle, std::move(music));
    Succeed();
    return handle;
}

void AudioMixer::FreeMusic(const AudioHandle handle)
{
    std::unique_ptr<AudioModule> module; // destroyed after the lock is let go
    const AudioDevice::Guard lock(m_device);
    const auto found = m_music.find(handle);
    if (found == m_music.end()) {
        Fail(kAudioBadHandle);
        return;
    }
    module.swap(found->second.module);
    m_music.erase(found);
    Succeed();
}

// Call with the device lock held and use the pointer before letting it go. A channel's sample has
// to be in m_samples still: the index would otherwise create an empty one with no slot to point
// at.
AudioMixer::Voice* AudioMixer::FindVoice(const AudioHandle handle)
{
    const auto channel = m_channels.find(handle);
    if (channel != m_channels.end()) {
        return &m_samples[channel->second.sample].playbacks[channel->second.slot];
    }
    const auto music = m_music.find(handle);
    if (music != m_music.end()) {
        return &music->second;
    }
    const auto midi = m_midi.find(handle);
    if (midi != m_midi.end()) {
        return &midi->second;
    }
    return nullptr;
}

bool AudioMixer::Play(const AudioHandle handle)
{
    const AudioDevice::Guard lock(m_device);
    Voice* const voice = FindVoice(handle);
    if (!voice) {
        return Fail(kAudioBadHandle);
    }
    voice->playing = true;
    return Succeed();
}

bool AudioMixer::Stop(const AudioHandle handle)
{
    const AudioDevice::Guard lock(m_device);
    Voice* const voice = FindVoice(handle);
    if (!voice) {
        return Fail(kAudioBadHandle);
    }
    // Clears the flag and leaves the position alone, so a later Play goes on from here.
    voice->playing = false;
    return Succeed();
}

bool AudioMixer::SetVolume(const AudioHandle handle, const int volume)
{
    const AudioDevice::Guard lock(m_device);
    Voice* const voice = FindVoice(handle);
    if (!voice) {
        return Fail(kAudioBadHandle);
    }
    voice->volume = std::clamp(volume, 0, 100);
    return Succeed();
}

// Keeps just the path. CreateMidiStream loads the font from it for each new stream, so the file
// must still be readable then, and a change of font does not touch existing streams.
bool AudioMixer::InitSoundFont(const std::string& path)
{
    if (!AudioSynth::IsSoundFont(path)) {
        return Fail(kAudioFormat);
    }
    m_soundFont = path;
    return Succeed();
}

AudioHandle AudioMixer::CreateMidiStream()
{
    if (m_soundFont.empty()) {
        return Fail(kAudioNoSoundFont);
    }
    MidiStream stream;
    stream.synth.reset(new AudioSynth);
    if (!stream.synth->Load(m_soundFont)) {
        return Fail(kAudioFormat);
    }
    const AudioDevice::Guard lock(m_device);
    const AudioHandle handle = ++m_lastHandle;
    m_midi.emplace(handle, std::move(stream));
    Succeed();
    return handle;
}

bool AudioMixer::SendNote(const AudioHandle handle, const int midiChannel, const int note, const int velocity)
{
    // Tested before the handle is looked up, so a note out of range reports kAudioIllegalParam
    // even for an unknown stream.
    if (midiChannel < 0 || midiChannel > 15 || note < 0 || note > 127 || velocity < 0 || velocity > 127) {
        return Fail(kAudioIllegalParam);
    }
    const AudioDevice::Guard lock(m_device);
    const auto found = m_midi.find(handle);
    if (found == m_midi.end()) {
        return Fail(kAudioBadHandle);
    }
    found->second.synth->Note(midiChannel, note, velocity);
    return Succeed();
}

void AudioMixer::Render(float* const out, const int frames)
{
    const AudioDevice::Guard lock(m_device);
    Mix(out, frames);
}

void AudioMixer::RenderOnDevice(void* const self, float* const out, const int frames)
{
    static_cast<AudioMixer*>(self)->Mix(out, frames);
}

void AudioMixer::Mix(float* const out, const int frames)
{
    if (frames <= 0) {
        return;
    }
    const std::size_t values = static_cast<std::size_t>(frames) * 2;
    // The voices below add to the buffer, so it has to start at zero; with nothing playing it
    // stays silent.
    std::fill(out, out + values, 0.0f);
    for (auto& [handle, sample] : m_samples) {
        const std::size_t length = sample.frames.size() / 2;
        for (Playback& playback : sample.playbacks) {
            if (!playback.playing) {
                continue;
            }
            const float gain = Gain(playback.volume);
            // Counted in frames, not floats. With 1000 frames in the sample, position 800 and 512
            // asked for, 200 are mixed and the rest of the buffer gets nothing from this playback.
            const std::size_t count = std::min(static_cast<std::size_t>(frames), length - playback.frame);
            const float* const in = sample.frames.data() + playback.frame * 2;
            for (std::size_t i = 0; i < count * 2; ++i) {
                out[i] += in[i] * gain;
            }
            playback.frame += count;
            // Rewinds at the end, so the same channel can be played again. This also keeps the
            // position below the length, without which the subtraction above could wrap.
            if (playback.frame >= length) {
                playback.playing = false;
                playback.frame = 0;
            }
        }
    }
    for (auto& [handle, music] : m_music) {
        if (music.playing) {
            music.module->MixInto(out, frames, Gain(music.volume));
        }
    }
    for (auto& [handle, stream] : m_midi) {
        if (stream.playing) {
            stream.synth->MixInto(out, frames, Gain(stream.volume));
        }
    }
    // Limited once, after the whole sum: two voices at 0.7 add up to 1.4 and come out as 1.0,
    // while a third at -0.6 would bring them back to 0.8 unclipped.
    for (std::size_t i = 0; i < values; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

// Returns kNoAudio, which is 0, so that methods returning a handle and those returning bool can
// both pass it on as failure.
AudioHandle AudioMixer::Fail(const int error)
{
    m_error = error;
    return kNoAudio;
}

bool AudioMixer::Succeed()
{
    m_error = kAudioOk;
    return true;
}

} // namespace Tovu
