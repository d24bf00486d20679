#pragma once

#include "core/Vec3f.h"

#include <utility>
#include <vector>

namespace TovuTest
{

// What whole-program tests of play ask of the view between frames (see GameRunInput.h).

// The window pixel (column, row from the bottom) of a world point, seen by player 0's play
// camera from where it is this frame.
std::pair<int, int> PixelSeen(const Tovu::Vec3f& point);
// The left button pressed (or released) with the mouse over a world point, as a player clicks
// the floor to walk there.
void PressOver(const Tovu::Vec3f& point, bool down);
// The current frame drawn again with a game object of the current room filed out of it
// meanwhile (into the parking room, ParkedPets.h).
std::vector<unsigned char> DrawnWithout(int id);
// The pixels an object covers in the picture of the current frame: those that change clearly
// when it is filed out of the room; in the picture's order, as flags. The picture without it
// comes back in *behind when asked for.
std::vector<bool> Covered(const std::vector<unsigned char>& with, int id, std::vector<unsigned char>* behind = nullptr);

} // namespace TovuTest
