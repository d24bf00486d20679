#pragma once

#include <cstddef>
#include <string>

namespace Tovu
{

// What the server accepts from a player: only what the game itself would read back.

// The largest zoo and picture kept: a few times the largest the game makes, and small enough
// that the game's download cap still holds the zoo with every byte escaped.
constexpr std::size_t kMaxZooBytes = 512 * 1024;
constexpr std::size_t kMaxPictureBytes = 2 * 1024 * 1024;
// The largest picture side: the game writes its viewport, shrunk by its picture scale.
constexpr int kMaxPictureSide = 4096;
constexpr std::size_t kMaxStatsBytes = 4096;

// A whole PNG, 8-bit RGB as the game writes its pictures, no side larger than kMaxPictureSide.
bool IsPictureTheGameWrites(const std::string& png);
// "i:v," pairs of whole numbers as the game sends them, ending with the hearts' "200:v".
bool IsStatsText(const std::string& stats);

} // namespace Tovu
