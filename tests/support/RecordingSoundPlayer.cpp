/*
 * Each override passes one line of text to Note, which appends to calls and times together, so
 * equal indexes in the two describe the same call.
 */
#include "support/RecordingSoundPlayer.h"

#include "runtime/Engine.h"

namespace TovuTest
{

bool RecordingSoundPlayer::PlayWav(const std::string& file, const float volume)
{
    // to_string writes six decimals, so a volume of 0.5 is noted as 0.500000.
    Note("PlayWav " + file + " " + std::to_string(volume));
    return true;
}

bool RecordingSoundPlayer::PlaySong(const std::string& file)
{
    Note("PlaySong " + file);
    return true;
}

void RecordingSoundPlayer::StopSong() { Note("StopSong"); }

void RecordingSoundPlayer::Update() { Note("Update"); }

void RecordingSoundPlayer::Note(const std::string& call)
{
    calls.push_back(call);
    times.push_back(Tovu::Engine::Instance()->GetTime());
}

} // namespace TovuTest
