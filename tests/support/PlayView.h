#pragma once

#include "core/maths/Vec3f.h"

#include <utility>
#include <vector>

namespace Tovu
{
class GameObject;
}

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
// The pixels that differ clearly between two pictures of the same size, in the picture's order.
std::vector<bool> Changed(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);
// How many pixels are flagged.
int CountFlagged(const std::vector<bool>& flagged);
// Of the pixels flagged (in the picture's order, as Covered gives them), the one nearest their
// mean, as (column, row from the bottom); (-1, -1) when none is. Their number in *count.
std::pair<int, int> MiddleOf(const std::vector<bool>& flagged, int* count);
// No hint opens over the view to take the clicks: every tutorial flag of player 0 set, and the
// hint box emptied (of a task's text too).
void QuietHints();
// The left button pressed over the window pixel (column, row from the bottom), the hint box
// emptied first: a task's text that the drawing brought up would take the click.
void PressAtPixel(const std::pair<int, int>& pixel);
// The object moved to the point's x and z, its height and turn kept: an avatar's walk ends
// there, and an item finds again what it stands on (else it falls through the ground).
void PutAt(Tovu::GameObject& object, const Tovu::Vec3f& at);

} // namespace TovuTest
