#pragma once

#include <string>

namespace Tovu
{

// The hints the game shows a player once each.
enum class Hint
{
    FIRST_TASK,
    NEAR_ITEM,
    FIRST_HEARTS,
    FEEDING,
    FOUND_CAMERA,
    DRAG_CAMERA,
    BLOCK_MENU,
    EGG_MENU,
    PET_INFO,
    PICKED_UP,
    LOCKED_GATE,
    SHOP_WELCOME,
    GRAVE_MENU,
    COUNT // how many there are
};

// A hint, the player's tutorial flag that says it was shown, and the number of its text in
// the string table. Saved progress files hold the flags: a hint keeps its flag for good, and
// a new hint takes a flag no hint has had (2 was never used).
struct HintRow
{
    Hint hint;
    int flag;
    int text;
};

constexpr HintRow HINTS[] = {
    {Hint::FIRST_TASK, 0, 150},   {Hint::NEAR_ITEM, 1, 151},     {Hint::FIRST_HEARTS, 3, 153},
    {Hint::FEEDING, 4, 154},      {Hint::FOUND_CAMERA, 5, 155},  {Hint::DRAG_CAMERA, 6, 156},
    {Hint::BLOCK_MENU, 7, 157},   {Hint::EGG_MENU, 8, 158},      {Hint::PET_INFO, 9, 159},
    {Hint::PICKED_UP, 10, 160},   {Hint::LOCKED_GATE, 11, 161},  {Hint::SHOP_WELCOME, 12, 162},
    {Hint::GRAVE_MENU, 13, 163},
};

// The hint's tutorial flag.
int HintFlag(Hint hint);
// The hint's text in the player's language.
std::string HintText(Hint hint);
// ShowTutorialOnce of the hint's text under its flag, for player 0.
bool ShowHint(Hint hint);

} // namespace Tovu
