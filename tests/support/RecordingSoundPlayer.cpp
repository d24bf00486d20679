#include "RecordingSoundPlayer.h"

namespace TovuTest
{

bool RecordingSoundPlayer::PlayWav(const std::string& file, const float volume)
{
    calls.push_back("PlayWav " + file + " " + std::to_string(volume));
    return true;
}

bool RecordingSoundPlayer::PlaySong(const std::string& file)
{
    calls.push_back("PlaySong " + file);
    return true;
}

void RecordingSoundPlayer::StopSong()
{
    calls.push_back("StopSong");
}

void RecordingSoundPlayer::Update()
{
    calls.push_back("Update");
}

} // namespace TovuTest
