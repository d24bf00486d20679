#pragma once

#include "runtime/SoundPlayer.h"
#include "platform/AudioLayer.h"

#include <map>
#include <memory>
#include <string>

namespace Tovu
{

class BinaryData;

// The SoundPlayer that makes the sound: effects, looping tracker music and MIDI notes through
// an AudioLayer (the sound device unless a test hands it another).
class BassSoundPlayer : public SoundPlayer
{
public:
    BassSoundPlayer();
    explicit BassSoundPlayer(std::shared_ptr<AudioLayer> audio);
    ~BassSoundPlayer() override;

    bool PlayWav(const std::string& file, float volume) override;
    bool PlaySong(const std::string& file) override;
    void StopSong() override;
    void Update() override;
    void SetSongVolume(float volume) override;

    // Loads the sound font for the MIDI notes and starts the MIDI stream; false on failure.
    bool MidiInit(const char* soundFontFile);
    // MidiInit at this player's first call only, whatever it answers: a font that failed is
    // not read again for every note. False from the call whose MidiInit failed, so that its
    // caller can say so once; true from every other.
    bool MidiInitOnce(const char* soundFontFile);
    // Key 0 is middle C; keys that leave the MIDI range are ignored.
    void MidiNoteOn(int key);
    void MidiNoteOff(int key);

private:
    AudioHandle LoadWav(const std::string& file);
    bool ReadEntry(const std::string& key, BinaryData* data) const;
    void SendMidiNote(int key, int velocity);

    std::shared_ptr<AudioLayer> m_audio;
    AudioHandle m_songChannel = kNoAudio;
    AudioHandle m_midiStream = kNoAudio;
    bool m_midiTried = false;
    std::map<std::string, AudioHandle> m_samples; // decoded once per name
};

} // namespace Tovu
