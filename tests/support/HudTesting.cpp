/*
 * Writes the small data files that play and its heads-up display load, and reads back which
 * buttons are showing. The decoration files are also named in the Engine's settings, while the
 * heads-up files are only written under fixed names. Either way they must be in place before the
 * load that reads them.
 */
#include "support/HudTesting.h"

#include "support/SceneFixtures.h"
#include "support/TestBitmap.h"

#include "gui/menus/GuiSendable.h"
#include "gui/elements/GuiTextButton.h"
#include "runtime/Engine.h"
#include "zoo/view/HudMenu.h"

namespace TovuTest
{

void WritePlayDecorationFiles(const TempDir& folder)
{
    LeafSpec flower;
    flower.vertices = FloorSquare();
    folder.Write("pet-flower.leaf", LeafFile(flower, false));
    folder.Write("bubble.bmp", SmallBmp(200, 230, 255));
    folder.Write("pet-floater.bill", "// File version\n3\nbubble.bmp\n0\n0.15\n2\n");
    Tovu::Engine* engine = Tovu::Engine::Instance();
    engine->SetConfigValue("pet-flower-leaf", "pet-flower.leaf");
    engine->SetConfigValue("pet-floater-bb", "pet-floater.bill");
}

void WriteHudFiles(const TempDir& folder)
{
    folder.Write("gui-button-3.bmp", MakeBmp(4, 4, Rgb{255, 255, 0}));
    folder.Write("gui-button-1.bmp", MakeBmp(4, 4, Rgb{255, 255, 255}));
    folder.Write("vnx-hud-button.txt", "// File version\n1\n1\ngui-button-3.bmp\n1\ngui-button-1.bmp\n7\n1.5\n0\n0\n"
                                       "Item\nface\n0.75\n");
    folder.Write("vnx-hud-menu.txt", "// File version\n1\n4\nA\nB\nC\nD\n");
    folder.Write("close-tutorial-button.txt", "// File version\n1\n0\n3\n0.9\n17.6\n13.9\nClose\nface\n0.7\n");
}

std::vector<std::string> ShownHudLabels()
{
    std::vector<std::string> labels;
    const Tovu::HudMenu* menu = Tovu::HudMenu::Instance();
    // The walk stops at the first index without an item, so no count is needed. Item and button
    // share the index: with items 0 and 2 visible, the captions of buttons 0 and 2 are returned.
    for (int i = 0; menu->GetItem(i); ++i) {
        if (menu->GetItem(i)->IsVisible()) {
            labels.push_back(menu->GetButton(i)->GetCaption().GetText());
        }
    }
    return labels;
}

} // namespace TovuTest
