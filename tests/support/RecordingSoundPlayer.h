#pragma once

#include "runtime/SoundPlayer.h"

#include <string>
#include <vector>

namespace TovuTest
{

// A sound player that plays nothing and writes down each call as "Name args", the volume in
// six decimals ("PlayWav root/click.wav 0.500000").
class RecordingSoundPlayer : public Tovu::SoundPlayer
{
public:
    std::vector<std::string> calls;

    bool PlayWav(const std::string& file, float volume) override;
    bool PlaySong(const std::string& file) override;
    void StopSong() override;
    void Update() override;
};

} // namespace TovuTest
