/*
 * Keeps a row of command buttons that are filled, pressed and cleared by index. Build has to come
 * first: it loads the items, SetButton then shows them one by one, and Clear hides them again for
 * the next set. Lookups go through GetItem and GetButton, which answer null for a missing menu,
 * index or button, and their callers test for that.
 */
#include "zoo/view/HudMenu.h"

#include "core/base/ReportError.h"
#include "core/base/Singleton.h"
#include "core/base/StringUtils.h"
#include "gui/menus/GuiSendable.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/menus/SendableButtonCreator.h"
#include "render/text/FontManager.h"
#include "runtime/Engine.h"
#include "zoo/view/PetCommand.h"
#include "zoo/view/TutorialBox.h"

namespace Tovu
{

namespace
{

constexpr float kButtonWidth = 7.0f;
constexpr float kButtonHeight = 1.5f;
constexpr float kRowCentre = 12.5f;
constexpr float kStartTop = 20.0f;
constexpr float kSlideTime = 0.2f;

} // namespace

HudMenu* HudMenu::Instance() { return Singleton<HudMenu>::Instance(); }

bool HudMenu::Build()
{
    m_menu = new GuiMenu;
    const RCPtr<SendableButtonCreator> creator = new SendableButtonCreator;
    creator->SetSize(kButtonWidth, kButtonHeight);
    creator->SetButtonFile("vnx-hud-button.txt");
    creator->SetColour(Colour(1.0f, 1.0f, 1.0f, 1.0f));
    creator->SetFontSize(0.75f);
    // The creator must be in place before the load, which makes each item's button with it.
    m_menu->SetButtonCreator(RCPtr<ButtonCreator>(creator.GetPtr()));
    m_menu->SetFont(FontManager::Instance()->GetFont("cheri-1.0"));
    if (!m_menu->OpenAndLoad("vnx-hud-menu.txt")) {
        return false;
    }
    Clear();
    return true;
}

GuiSendable* HudMenu::GetItem(const int index) const
{
    if (!m_menu || index < 0 || index >= m_menu->GetNumChildren()) {
        return nullptr;
    }
    return dynamic_cast<GuiSendable*>(m_menu->GetChild(index).GetPtr());
}

GuiTextButton* HudMenu::GetButton(const int index) const
{
    GuiSendable* item = GetItem(index);
    if (!item || item->GetNumChildren() < 1) {
        return nullptr;
    }
    return dynamic_cast<GuiTextButton*>(item->GetChild(0).GetPtr());
}

GuiTextButton* HudMenu::FindButton(const int index, const char* operation) const
{
    GuiTextButton* button = GetButton(index);
    if (!button) {
        ReportError(std::string("HUD menu: no button ") + ToString(index) + " to " + operation);
    }
    return button;
}

void HudMenu::SetButton(const int index, const std::string& label, const RCPtr<PetCommand>& command)
{
    GuiTextButton* button = FindButton(index, "set");
    if (!button) {
        return;
    }
    if (command) {
        command->SetHudButton(index);
    }
    // FindButton reached its button through this same item, so the item cannot be null here.
    GetItem(index)->SetVisible(true);
    button->SetText(label);
    button->SetCommand(RCPtr<GuiCommand>(command.GetPtr()));
    static const float hudTop = Engine::Instance()->GetConfigFloat("hud-button-y");
    // A call places only items 0 to index, for a row of index + 1, so buttons are filled in rising
    // order: setting a lower one last would re-centre the first few as a shorter row, over the
    // places of the rest.
    const float count = static_cast<float>(index + 1);
    for (int i = 0; i <= index; ++i) {
        GuiSendable* item = GetItem(i);
        if (!item) {
            continue;
        }
        // Index 2 gives a count of 3 and left edges 2, 9 and 16, so the row spans 2 to 23.
        const float left = kRowCentre - count * kButtonWidth / 2.0f + static_cast<float>(i) * kButtonWidth;
        // SetPos takes the row first, SendTo the column first.
        item->SetPos(kStartTop, left);
        item->SendTo(left, hudTop, kSlideTime);
    }
}

int HudMenu::Clear()
{
    if (!m_menu) {
        return 0;
    }
    for (int i = 0; i < m_menu->GetNumChildren(); ++i) {
        // Only the item is hidden. Its button keeps its own visible flag, label and command, so a
        // test for a usable button has to ask the item as well.
        m_menu->GetChild(i)->SetVisible(false);
    }
    return m_menu->GetNumChildren();
}

void HudMenu::PressButton(const int index)
{
    GuiTextButton* button = FindButton(index, "press");
    // A scripted press whose item was never filled, or was cleared, must not run an old command.
    if (button && GetItem(index)->IsVisible() && button->IsVisible()) {
        button->Click();
    }
}

void HudMenu::Draw()
{
    if (m_menu && !TutorialBox::Instance()->IsVisible()) {
        m_menu->DrawAndUpdate();
    }
}

void HudMenu::OnMouseButton(const bool down)
{
    if (m_menu && !TutorialBox::Instance()->IsVisible()) {
        m_menu->OnMouseButton(down, MouseModifiers{});
    }
}

bool HudMenu::IsMouseOverButton() const
{
    // Without a menu the loop never starts and the answer is false.
    for (int i = 0; m_menu && i < m_menu->GetNumChildren(); ++i) {
        const GuiSendable* item = GetItem(i);
        const GuiTextButton* button = GetButton(i);
        if (item && item->IsVisible() && button && button->IsVisible() && button->IsMouseOver()) {
            return true;
        }
    }
    return false;
}

} // namespace Tovu
