#pragma once

#include "core/base/RCPtr.h"
#include "gui/menus/GuiMenu.h"

#include <string>

namespace Tovu
{

// The menu of a menu screen: one sliding text button per item of the menu file, made from
// "player-name-button.txt" at the size of the settings "pool_choose_button_w" and
// "pool_choose_button_h", in the font "cheri-1.0". Null, after a report through the file
// ("Couldn't open <what> file", "Failed to load <what> file"), when the file does not open,
// does not load or holds fewer than the items the screen gives actions to.
RCPtr<GuiMenu> LoadSlidingMenu(const std::string& fileName, const std::string& what, int items);
// The same with buttons of the given size.
RCPtr<GuiMenu> LoadSlidingMenu(const std::string& fileName, const std::string& what, int items, float width,
                               float height);

// Each item from below the screen (row 20) up to its row, rowSpace apart: item i arrives after
// seconds + i * stagger.
void SlideInMenu(GuiMenu* menu, float rowSpace, float seconds = 0.25f, float stagger = 0.1f);

} // namespace Tovu
