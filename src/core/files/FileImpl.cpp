/*
 * Collects bytes up to and including an end byte, either one at a time through the virtual
 * GetBinary or by a single search over memory.
 */
#include "core/files/FileImpl.h"

#include <cstring>

namespace Tovu
{

int FileImpl::GetUntil(const char end, const int most, std::string* out)
{
    int taken = 0;
    char c = 0;
    while (taken < most && GetBinary(1, &c) == 1) {
        out->push_back(c);
        ++taken;
        if (c == end) {
            break;
        }
    }
    return taken;
}

int FileImpl::AppendUntil(const char* bytes, const int count, const char end, std::string* out)
{
    if (count <= 0) {
        return 0;
    }
    const void* found = std::memchr(bytes, end, static_cast<size_t>(count));
    // The end byte is counted: searching "ab\n" for the line feed takes 3.
    const int taken = found ? static_cast<int>(static_cast<const char*>(found) - bytes) + 1 : count;
    out->append(bytes, static_cast<size_t>(taken));
    return taken;
}

} // namespace Tovu
