#pragma once

#include "core/base/RCPtr.h"

#include <string>

namespace Tovu
{
class Level;
}

namespace TovuTest
{

// The frame figures' scene: the shipped first room ("room1.room") with a crowd of characters
// that a "characters" entry adds (the avatar, the dinosaur and the egg in turn), each with the
// "coll_hex2.leaf" solid and a shadow, on a square grid round the room's middle, its points 1.8
// units apart whatever the count, each walking a circle round its point.

// The built data folder becomes the root; then the settings, scene types, character list,
// shadow texture and movement settings. False (said on stderr) when any is missing. The
// renderer must be installed first.
bool LoadCrowdData(const std::string& dataFolder);
// A level of one room, the first room, holding count characters walking on the grid.
Tovu::RCPtr<Tovu::Level> MakeCrowdLevel(int count);
// Every character of the level back on the circle round its grid point at the height, not
// falling, walking it (3 units/s, turning 90 degrees/s, each heading its own way).
void SpreadCrowd(Tovu::Level& level, float height);

} // namespace TovuTest
