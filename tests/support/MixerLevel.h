#pragma once

// How loud a mixer plays: what it renders pulled straight from it.

#include "platform/AudioMixer.h"

#include <cmath>
#include <vector>

namespace TovuTest
{

// The root mean square of a second of stereo output (ten blocks of 4410 frames).
inline double RenderedLevel(Tovu::AudioMixer& mixer)
{
    std::vector<float> out(2 * 4410);
    double sum = 0.0;
    for (int i = 0; i < 10; ++i) {
        mixer.Render(out.data(), 4410);
        for (const float v : out) {
            sum += static_cast<double>(v) * v;
        }
    }
    return std::sqrt(sum / (10.0 * static_cast<double>(out.size())));
}

} // namespace TovuTest
