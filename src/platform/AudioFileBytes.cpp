/*
 * Reads a file's raw bytes in binary mode, replacing what the buffer held; an empty file succeeds
 * with no bytes.
 */
#include "platform/AudioFileBytes.h"

#include <fstream>
#include <iterator>

namespace Tovu
{

bool ReadAudioFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace Tovu
