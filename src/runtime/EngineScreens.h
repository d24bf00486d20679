#pragma once

namespace Tovu
{

// The names the engine's own screens are registered under (gui/screens/EngineStates.cpp), each
// spelled once: a change of screen that misses by a letter fails to build instead of going
// nowhere.
namespace EngineScreen
{
constexpr const char* LOGO = "logo";
constexpr const char* OPTIONS = "options";
constexpr const char* CHOOSE_PLAYER = "choose-player";
constexpr const char* GET_NAME = "get-name";
constexpr const char* PLAYER_MAINT = "player-maint";
constexpr const char* PLAYER_EDIT = "player-edit";
constexpr const char* PLAYER_DELETE = "player-delete";
} // namespace EngineScreen

} // namespace Tovu
