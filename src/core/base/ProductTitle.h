#pragma once

namespace Tovu
{

// The game's name, as the window, the save folder and the game's own signs show it.
inline constexpr const char* kProductTitle = "Tovu Critterden";

} // namespace Tovu
