/*
 * A silent player: play requests report success without looking at the file, so callers carry on
 * as if sound had started, while the volumes and the music archive are kept for the getters.
 */
#include "runtime/SoundPlayer.h"

#include "core/files/GlueFile.h"

namespace Tovu
{

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::PlayWav(const std::string&, float)
{
    return true;
}

bool SoundPlayer::PlaySong(const std::string&)
{
    return true;
}

void SoundPlayer::StopSong() {}

void SoundPlayer::Update() {}

void SoundPlayer::SetWavVolume(const float volume)
{
    m_wavVolume = volume;
}

void SoundPlayer::SetSongVolume(const float volume)
{
    m_songVolume = volume;
}

void SoundPlayer::SetGlueFile(const RCPtr<GlueFile>& archive)
{
    m_archive = archive;
}

} // namespace Tovu
