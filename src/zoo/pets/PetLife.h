#pragma once

#include <string>

namespace Tovu
{

// "eaten-to-lay-egg", read on every use: the meals a pet needs since its last egg. A value that
// is not a finite number above 0 (it divides the info text's ratio) gives 10.
float GetEatenToLayEgg();
// The hint box's notice when a pet has been eaten: herbivores is the count of hatched ones left,
// byEater the eater's meals and eaten the game's, both with this one.
std::string GetEatenNotice(int herbivores, int byEater, int eaten);

} // namespace Tovu
