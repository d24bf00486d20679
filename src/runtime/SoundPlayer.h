#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"

#include <string>

namespace Tovu
{

class GlueFile;

// The Engine's player of sound effects and music. This base plays nothing and says yes to
// everything; BassSoundPlayer makes the sound.
class SoundPlayer : public Shareable
{
public:
    SoundPlayer();
    // Releases the music archive.
    ~SoundPlayer() override;

    // Starts one playback of a ".wav" effect at volume (0 to 1) times the wav volume.
    virtual bool PlayWav(const std::string& file, float volume);
    // Loads a tracker module and plays it looping until StopSong.
    virtual bool PlaySong(const std::string& file);
    // Stops the song that PlaySong started.
    virtual void StopSong();
    // Called once per frame by Engine::Update.
    virtual void Update();
    // Stores the volume (0 to 1) that multiplies every effect's volume.
    virtual void SetWavVolume(float volume);
    // Stores the song volume (0 to 1).
    virtual void SetSongVolume(float volume);

    float GetWavVolume() const { return m_wavVolume; }
    float GetSongVolume() const { return m_songVolume; }

    // The opened "music.glue": effects and songs are taken from it while it is set.
    void SetGlueFile(const RCPtr<GlueFile>& archive);
    const RCPtr<GlueFile>& GetGlueFile() const { return m_archive; }

private:
    float m_wavVolume = 1.0f;
    float m_songVolume = 1.0f;
    RCPtr<GlueFile> m_archive;
};

} // namespace Tovu
