#pragma once

#include <cstddef>
#include <vector>

namespace Tovu
{

// Decodes a ".wav" held in memory into interleaved stereo floats at the layer's rate;
// false (and frames left empty) when the bytes are no wave file SDL can read.
bool DecodeWave(const void* data, std::size_t size, std::vector<float>& frames);

} // namespace Tovu
