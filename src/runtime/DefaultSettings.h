#pragma once

#include <span>

namespace Tovu
{

struct DefaultSetting {
    const char* key;
    const char* value;
};

// The built-in value of every setting any module reads, so that "game.cfg" holds only what
// differs. Each key occurs once.
std::span<const DefaultSetting> GetDefaultSettings();

// Stores every built-in value in the Engine's settings; start-up calls it once, before
// "game.cfg" is laid over them.
void RegisterDefaultSettings();

} // namespace Tovu
