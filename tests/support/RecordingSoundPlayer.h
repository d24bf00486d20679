#pragma once

#include "runtime/SoundPlayer.h"

#include <string>
#include <vector>

namespace TovuTest
{

// A sound player that plays nothing and writes down every call, one line each
// ("PlayWav <file> <volume>", "PlaySong <file>", "StopSong", "Update"), with the Engine's game
// time of each call beside it.
class RecordingSoundPlayer : public Tovu::SoundPlayer
{
public:
    bool PlayWav(const std::string& file, float volume) override;
    bool PlaySong(const std::string& file) override;
    void StopSong() override;
    void Update() override;

    std::vector<std::string> calls;
    std::vector<double> times;

private:
    void Note(const std::string& call);
};

} // namespace TovuTest
