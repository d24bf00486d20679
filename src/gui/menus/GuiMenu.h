#pragma once

#include "core/base/RCPtr.h"
#include "gui/menus/ButtonCreator.h"
#include "gui/elements/GuiComposite.h"

namespace Tovu
{

class Font;

// A column of buttons, one per item text, made by the menu's button creator and stacked from
// the menu's top, each below the one before; the menu is as wide as its widest button and as
// high as all of them. Its own position is its owner's to set.
//
// Menu file form: the number of items N; per item its text (localised).
class GuiMenu : public GuiComposite
{
public:
    // The menu file form. Set the creator and the font first: without a creator the first item
    // fails ("Failed to create button").
    bool Load(File* file) override;

    void SetButtonCreator(const RCPtr<ButtonCreator>& creator) { m_creator = creator; }
    // The items' font; null means the default font.
    void SetFont(Font* font) { m_font = font; }

private:
    RCPtr<ButtonCreator> m_creator;
    Font* m_font = nullptr; // belongs to the font manager
};

} // namespace Tovu
