/*
 * Plays effects, one song at a time and MIDI notes through an AudioLayer, taking sound data from
 * the open glue file or, without one, from loose files. Effects are loaded on first use and their
 * handles kept; a song is loaded anew by each PlaySong. The base class holds the volumes, which
 * are scaled for the layer when a channel is set up. Notes are dropped until MidiInit has created
 * the stream.
 */
#include "runtime/BassSoundPlayer.h"

#include "core/files/GlueFile.h"
#include "core/base/ReportError.h"
#include "core/base/StringUtils.h"

#include <utility>

namespace Tovu
{

namespace
{
constexpr int kPlaybacksPerSample = 6;
constexpr int kMiddleC = 60;

// 0 to 1 (or more) becomes the layer's 0 to 100; a NaN or a negative value is silence.
int ChannelVolume(const float volume)
{
    // The negated test catches NaN, for which every comparison is false, and the upper limit is
    // checked before the cast, so no value too large for an int is converted. Fractions are cut
    // off: 0.255 gives 25.
    const float percent = volume * 100.0f;
    if (!(percent > 0.0f)) {
        return 0;
    }
    return percent >= 100.0f ? 100 : static_cast<int>(percent);
}
} // namespace

BassSoundPlayer::BassSoundPlayer() : BassSoundPlayer(CreateAudioLayer()) {}

BassSoundPlayer::BassSoundPlayer(std::shared_ptr<AudioLayer> audio) : m_audio(std::move(audio))
{
    // Without a device the layer still takes every call; nothing is heard.
    if (!m_audio->OpenDevice()) {
        ReportError("BASS: Can't initialize device");
    }
    // Runs this class's own version even though it is virtual. There is no song channel yet, so
    // only the base class's value is set.
    SetSongVolume(1.0f);
}

BassSoundPlayer::~BassSoundPlayer()
{
    if (m_songChannel != kNoAudio) {
        m_audio->FreeMusic(m_songChannel);
    }
}

bool BassSoundPlayer::ReadEntry(const std::string& key, BinaryData* const data) const
{
    // Needs an open glue file: both callers test GetGlueFile() first. On false, data is left
    // untouched.
    const RCPtr<GlueFile>& archive = GetGlueFile();
    std::uint32_t offset = 0;
    if (!archive->GetSeekBase(key, &offset)) {
        return false;
    }
    *data = archive->GetBinary(offset, static_cast<int>(archive->GetSize(key)));
    return true;
}

AudioHandle BassSoundPlayer::LoadWav(const std::string& file)
{
    const auto cached = m_samples.find(file);
    if (cached != m_samples.end()) {
        return cached->second;
    }
    AudioHandle sample = kNoAudio;
    if (GetGlueFile()) {
        const std::string key = StripPath(file);
        BinaryData entry;
        if (!ReadEntry(key, &entry)) {
            ReportError("BASS: Wav: not in Glue File: " + key);
            return kNoAudio;
        }
        sample = m_audio->LoadSample(entry.GetBytes(), static_cast<std::size_t>(entry.GetSize()),
                                     kPlaybacksPerSample);
    } else {
        sample = m_audio->LoadSampleFile(file, kPlaybacksPerSample);
    }
    if (sample == kNoAudio) {
        ReportError("BASS: Wav: Failed to load sample: " + file);
        return kNoAudio;
    }
    // Only successes are kept, so a name that failed is tried and reported again at the next call.
    m_samples[file] = sample;
    return sample;
}

bool BassSoundPlayer::PlayWav(const std::string& file, const float volume)
{
    // Tested before LoadWav, so with sound off nothing is loaded and a missing file goes
    // unnoticed.
    if (GetWavVolume() == 0.0f) {
        return true; // sound off
    }
    const AudioHandle sample = LoadWav(file);
    if (sample == kNoAudio) {
        return false;
    }
    const AudioHandle channel = m_audio->GetSampleChannel(sample);
    if (channel == kNoAudio) {
        ReportError("BASS: Wav: Failed to get sample channel: " + file);
        return false;
    }
    // The volume is set before the playback starts, so no mix hears it at full volume.
    m_audio->SetVolume(channel, ChannelVolume(volume * GetWavVolume()));
    m_audio->Play(channel);
    return true;
}

bool BassSoundPlayer::PlaySong(const std::string& file)
{
    // The old song goes before the new one is looked up, so a failed call leaves no song at all.
    if (m_songChannel != kNoAudio) {
        m_audio->FreeMusic(m_songChannel);
        m_songChannel = kNoAudio;
    }
    if (GetGlueFile()) {
        const std::string key = StripPath(file);
        BinaryData entry;
        if (!ReadEntry(key, &entry)) {
            ReportError("BASS: Music: not in Glue File: " + key);
            return false;
        }
        m_songChannel = m_audio->LoadMusic(entry.GetBytes(), static_cast<std::size_t>(entry.GetSize()));
        if (m_songChannel == kNoAudio) {
            ReportError("BASS: Music: Can't play song from Glue file: " + key);
            return false;
        }
    } else {
        m_songChannel = m_audio->LoadMusicFile(file);
        if (m_songChannel == kNoAudio) {
            ReportError("BASS: Music: Can't play file: " + file + " Error code: " +
                        ToString(m_audio->GetErrorCode()));
            return false;
        }
    }
    // A volume set while no song was loaded is known only to the base class, so it is applied to
    // each new channel here.
    m_audio->SetVolume(m_songChannel, ChannelVolume(GetSongVolume()));
    m_audio->Play(m_songChannel);
    return true;
}

void BassSoundPlayer::StopSong()
{
    // The handle is kept; the next PlaySong or the destructor frees it.
    if (m_songChannel != kNoAudio) {
        m_audio->Stop(m_songChannel);
    }
}

void BassSoundPlayer::Update() {}

void BassSoundPlayer::SetSongVolume(const float volume)
{
    SoundPlayer::SetSongVolume(volume);
    if (m_songChannel != kNoAudio) {
        m_audio->SetVolume(m_songChannel, ChannelVolume(volume));
    }
}

bool BassSoundPlayer::MidiInit(const char* const soundFontFile)
{
    // A later call sets the font again but reuses the existing stream.
    if (!soundFontFile || !m_audio->InitSoundFont(soundFontFile)) {
        return false;
    }
    // The device's buffer is already short enough for live notes.
    if (m_midiStream == kNoAudio) {
        m_midiStream = m_audio->CreateMidiStream();
        if (m_midiStream == kNoAudio) {
            return false;
        }
    }
    return m_audio->Play(m_midiStream);
}

bool BassSoundPlayer::MidiInitOnce(const char* const soundFontFile)
{
    if (m_midiTried) {
        return true;
    }
    m_midiTried = true;
    return MidiInit(soundFontFile);
}

void BassSoundPlayer::MidiNoteOn(const int key)
{
    SendMidiNote(key, 127);
}

void BassSoundPlayer::MidiNoteOff(const int key)
{
    // In MIDI, a note-on with velocity 0 ends the note.
    SendMidiNote(key, 0);
}

void BassSoundPlayer::SendMidiNote(const int key, const int velocity)
{
    // Keys far from middle C would wrap into another note; they are ignored instead.
    if (m_midiStream == kNoAudio || key < -kMiddleC || key > 127 - kMiddleC) {
        return;
    }
    // The accepted keys -60 to 67 become MIDI keys 0 to 127.
    m_audio->SendNote(m_midiStream, 0, key + kMiddleC, velocity);
}

} // namespace Tovu
