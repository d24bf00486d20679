#pragma once

namespace Tovu
{

// The names the game's screens are registered under (game/screens/GameHooks.cpp), each spelled
// once. They live here, below the screens themselves, because the zoo's objects open some of
// them (the shop door, the loss of the last pet).
namespace GameScreen
{
constexpr const char* PET_LOAD = "pet-load";
constexpr const char* PET_LOAD_FAILED = "pet-load-failed";
constexpr const char* PET_TITLE = "pet-title";
constexpr const char* PET_MAIN = "pet-main";
constexpr const char* PET_MAIN_MENU = "pet-main-menu";
constexpr const char* PET_DEMO = "pet-demo";
constexpr const char* PET_START = "pet-start";
constexpr const char* PET_PAUSED = "pet-paused";
constexpr const char* ACHIEVEMENTS = "achievements";
constexpr const char* PET_GAME_OVER = "pet-game-over";
constexpr const char* PET_LIST_ZOOS = "pet-list-zoos";
constexpr const char* PET_UPLOAD = "pet-upload";
constexpr const char* PET_SHOP = "pet-shop";
constexpr const char* PET_BACKUPS = "pet-backups";
} // namespace GameScreen

} // namespace Tovu
