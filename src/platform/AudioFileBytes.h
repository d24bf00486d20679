#pragma once

#include <string>
#include <vector>

namespace Tovu
{

// Reads a whole file for the audio layer's decoders; false when it can't be read.
bool ReadAudioFile(const std::string& path, std::vector<unsigned char>& bytes);

} // namespace Tovu
