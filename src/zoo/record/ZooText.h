#pragma once

#include "core/base/RCPtr.h"

#include <string>

namespace Tovu
{

class LevelFactorySimple;

// Reads a zoo's text whole into a factory of its own without building it, nothing of the running
// program replaced; memoryName names it in the readers' reports. The factory when every entry
// reads, there are at most maxEntries, and it has a room and an avatar for the player; null
// otherwise.
RCPtr<LevelFactorySimple> ReadZooText(const std::string& text, const char* memoryName, int maxEntries);

} // namespace Tovu
