#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Tovu
{

// Names a loaded sample, a playback channel of a sample, a loaded music or a MIDI stream.
using AudioHandle = std::uint32_t;
constexpr AudioHandle kNoAudio = 0;

// Codes that AudioLayer::GetErrorCode gives for the last failed call.
enum AudioError : int
{
    kAudioOk = 0,
    kAudioNoDevice = 1,   // no output device could be opened
    kAudioFileOpen = 2,   // a file could not be read
    kAudioBadHandle = 5,  // the handle names nothing (or a playback that was taken over)
    kAudioIllegalParam = 20, // a MIDI channel, note or velocity outside its range
    kAudioFormat = 41,    // the data is not a file of the expected kind
    kAudioNoSoundFont = 42, // a MIDI stream was asked for before a sound font was loaded
};

// Plays samples, looping tracker music and MIDI notes at 44100 Hz. State changes made here
// are heard in the mix that follows them. Volumes are 0 to 100 and clamped into that range.
class AudioLayer
{
public:
    static constexpr int kRate = 44100;

    virtual ~AudioLayer() = default;

    // Opens the output device; false when none opens (every other call still works, unheard).
    virtual bool OpenDevice() = 0;
    // Decodes a ".wav" held in memory into a sample with at most maxPlaybacks at once.
    virtual AudioHandle LoadSample(const void* data, std::size_t size, int maxPlaybacks) = 0;
    // Decodes a ".wav" file into a sample with at most maxPlaybacks at once.
    virtual AudioHandle LoadSampleFile(const std::string& path, int maxPlaybacks) = 0;
    // A stopped playback channel of the sample: a free one, else the one that has played longest.
    virtual AudioHandle GetSampleChannel(AudioHandle sample) = 0;
    // Loads a tracker module held in memory; it loops until stopped.
    virtual AudioHandle LoadMusic(const void* data, std::size_t size) = 0;
    // Loads a tracker module file; it loops until stopped.
    virtual AudioHandle LoadMusicFile(const std::string& path) = 0;
    // Stops and forgets a music.
    virtual void FreeMusic(AudioHandle music) = 0;
    // Starts (or resumes) a channel, a music or a MIDI stream.
    virtual bool Play(AudioHandle channel) = 0;
    // Stops a channel, a music or a MIDI stream where it stands.
    virtual bool Stop(AudioHandle channel) = 0;
    // Sets the volume of a channel, a music or a MIDI stream.
    virtual bool SetVolume(AudioHandle channel, int volume) = 0;
    // Loads the sound font that every MIDI stream plays with.
    virtual bool InitSoundFont(const std::string& path) = 0;
    // Makes a stopped MIDI stream over the sound font.
    virtual AudioHandle CreateMidiStream() = 0;
    // Sends a note-on (velocity 1 to 127) or a note-off (velocity 0) to a MIDI channel (0 to 15).
    virtual bool SendNote(AudioHandle stream, int midiChannel, int note, int velocity) = 0;
    // The AudioError of the last call, kAudioOk when it succeeded.
    virtual int GetErrorCode() const = 0;
};

// The layer over the sound device (the mixer of AudioMixer behind an SDL audio device).
std::shared_ptr<AudioLayer> CreateAudioLayer();

} // namespace Tovu
