/*
 * Sets up a menu whose items can slide, and starts them moving. LoadSlidingMenu hands the menu its
 * creator and font before loading, because the items are made with them during the load.
 * SlideInMenu uses the menu without a null check, so its caller first makes sure that the load
 * gave one.
 */
#include "gui/menus/SlidingMenu.h"

#include "core/files/File.h"
#include "gui/menus/GuiSendable.h"
#include "gui/menus/SendableButtonCreator.h"
#include "render/text/FontManager.h"
#include "runtime/Engine.h"

namespace Tovu
{

RCPtr<GuiMenu> LoadSlidingMenu(const std::string& fileName, const std::string& what, const int items)
{
    Engine* engine = Engine::Instance();
    return LoadSlidingMenu(fileName, what, items, engine->GetConfigFloat("pool_choose_button_w"),
                           engine->GetConfigFloat("pool_choose_button_h"));
}

RCPtr<GuiMenu> LoadSlidingMenu(const std::string& fileName, const std::string& what, const int items,
                               const float width, const float height)
{
    const RCPtr<GuiMenu> menu = new GuiMenu;
    const RCPtr<ButtonCreator> creator = new SendableButtonCreator;
    creator->SetSize(width, height);
    creator->SetButtonFile("player-name-button.txt");
    menu->SetButtonCreator(creator);
    menu->SetFont(FontManager::Instance()->GetFont("cheri-1.0"));

    File file(true, File::IMPL_DATA);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Couldn't open " + what + " file");
        return nullptr;
    }
    // The count is checked only after a good load, and more items than asked for are accepted.
    if (!menu->Load(&file) || menu->GetNumChildren() < items) {
        file.ReportError("Failed to load " + what + " file");
        return nullptr;
    }
    return menu;
}

void SlideInMenu(GuiMenu* menu, const float rowSpace, const float seconds, const float stagger)
{
    for (int i = 0; i < menu->GetNumChildren(); ++i) {
        const RCPtr<GuiElement> item = menu->GetChild(i);
        // The start is set before SendTo, which works out its speed from the current position.
        item->SetPos(20.0f, 0.0f);
        if (auto* sendable = dynamic_cast<GuiSendable*>(item.GetPtr())) {
            const float row = static_cast<float>(i);
            // With a row space of 1.5 and the default times, item 2 goes to row 3 in 0.25 + 2 *
            // 0.1 = 0.45 seconds.
            sendable->SendTo(0.0f, row * rowSpace, seconds + row * stagger);
        }
    }
}

} // namespace Tovu
