/*
 * Fills a menu in two passes: one makes a button for each item text, the other stacks the children
 * and sets the menu's size.
 */
#include "gui/menus/GuiMenu.h"

#include "core/files/File.h"
#include "gui/elements/GuiFileForm.h"

#include <algorithm>

namespace Tovu
{

bool GuiMenu::Load(File* file)
{
    int count = 0;
    if (!ExpectInteger(file, &count, "Expected number of menu items.")) {
        return false;
    }
    float widest = 0.0f;
    for (int i = 0; i < count; ++i) {
        std::string text;
        if (!ExpectLocalisedLine(file, &text, "Failed to load menu text.")) {
            return false;
        }
        RCPtr<GuiElement> button;
        if (m_creator) {
            // One creator serves all items, so each text is set just before its button is made.
            m_creator->SetText(text);
            m_creator->SetFont(m_font);
            button = m_creator->Create();
        }
        if (!button) {
            file->ReportError("Failed to create button");
            return false;
        }
        widest = std::max(widest, button->GetWidth());
        AddChild(button);
    }
    float total = 0.0f;
    for (int i = 0; i < GetNumChildren(); ++i) {
        const RCPtr<GuiElement> child = GetChild(i);
        // Heights of 1, 1 and 2 give rows 0, 1 and 2 and a total of 4; items of height 0 all stay
        // at row 0.
        child->SetPos(total, 0.0f);
        total += child->GetHeight();
    }
    SetSize(widest, total);
    return true;
}

} // namespace Tovu
