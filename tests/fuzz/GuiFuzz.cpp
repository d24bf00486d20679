// GUI file reader fuzz target: the input is a GUI file's bytes (a versioned text file, as the
// screens open them), read from memory by every form in turn: button, text button, text, an
// element by its type line, composite, layout, menu of plain and of sliding buttons, power gauge.
// Data files are served from a small archive in memory holding a picture, a font and a menu's
// button file, so loads get past their names and touch no disk; whatever loads is then drawn
// once and clicked under the mouse.
// Seeds: gui/*
#include "../support/MemoryArchive.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/files/GlueFile.h"
#include "gui/menus/ButtonCreator.h"
#include "gui/elements/GuiButton.h"
#include "gui/elements/GuiComposite.h"
#include "gui/elements/GuiLayout.h"
#include "gui/menus/GuiMenu.h"
#include "gui/elements/GuiText.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/elements/PowerGuage.h"
#include "gui/menus/SendableButtonCreator.h"
#include "gui/elements/SingleGuiFactory.h"
#include "render/text/FontManager.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"

#include <cstdint>
#include <string>

namespace
{

// A white 2 x 2 picture as a 24-bit BMP.
std::string Picture()
{
    std::string bmp = "BM";
    TovuTest::WriteLe32(&bmp, 54 + 16);
    TovuTest::WriteLe32(&bmp, 0);
    TovuTest::WriteLe32(&bmp, 54);
    TovuTest::WriteLe32(&bmp, 40);
    TovuTest::WriteLe32(&bmp, 2);
    TovuTest::WriteLe32(&bmp, 2);
    bmp += std::string("\x01\x00\x18\x00", 4);
    bmp += std::string(24, '\0');
    return bmp + std::string(16, '\xff');
}

bool SetUp()
{
    Tovu::RegisterDefaultSettings();
    const std::string picture = Picture();
    const std::string archive = TovuTest::ArchiveBytes({
        {"p.bmp", picture},
        {"f.txt", "// File version\n1\n1\nface\n1.0\np.bmp\np.bmp\n16\n16\n0\nw.txt\n"},
        {"w.txt", "widths\n65=8\n"},
        {"b.txt", "// File version\n1\n1\np.bmp\n1\np.bmp\n4\n1\n2\n3\nCaption\nface\n1\n"},
    });
    if (!Tovu::SetGlueFile("gui.glue", new TovuTest::MemoryArchive(archive))) {
        return false;
    }
    Tovu::Engine::Instance()->SetConfigValue("fonts", "f.txt");
    Tovu::Engine::Instance()->SetViewport(640, 480);
    Tovu::Engine::Instance()->OnMouseMove(100, 40);
    return Tovu::FontManager::Instance()->Load();
}

Tovu::RCPtr<Tovu::GuiMenu> MakeMenu(Tovu::ButtonCreator* creator)
{
    creator->SetButtonFile("b.txt");
    Tovu::RCPtr<Tovu::GuiMenu> menu = new Tovu::GuiMenu;
    menu->SetButtonCreator(creator);
    return menu;
}

enum Reader { BUTTON, TEXT_BUTTON, TEXT, BY_TYPE_LINE, COMPOSITE, LAYOUT, MENU, SLIDING_MENU, GAUGE, READERS };

void Read(const std::string& bytes, const int reader)
{
    Tovu::File file(true, Tovu::File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(bytes);
    if (!file.OpenRead("fuzz.txt")) {
        return;
    }
    Tovu::RCPtr<Tovu::GuiElement> element;
    switch (reader) {
    case BUTTON: element = new Tovu::GuiButton; break;
    case TEXT_BUTTON: element = new Tovu::GuiTextButton; break;
    case TEXT: element = new Tovu::GuiText; break;
    case BY_TYPE_LINE: element = Tovu::SingleGuiFactory::Instance()->CreateFromFile(&file); break;
    case COMPOSITE: element = new Tovu::GuiComposite; break;
    case LAYOUT: element = new Tovu::GuiLayout; break;
    case MENU: element = MakeMenu(new Tovu::ButtonCreator); break;
    case SLIDING_MENU: element = MakeMenu(new Tovu::SendableButtonCreator); break;
    default: {
        Tovu::RCPtr<Tovu::PowerGuage> gauge = new Tovu::PowerGuage;
        if (gauge->Load(&file)) {
            gauge->Draw();
        }
        return;
    }
    }
    if (element && element->Load(&file)) {
        element->DrawAndUpdate();
        element->OnMouseButton(true, Tovu::MouseModifiers{});
        element->OnMouseButton(false, Tovu::MouseModifiers{});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool ready = SetUp();
    if (!ready) {
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (int reader = 0; reader < READERS; ++reader) {
        Read(bytes, reader);
    }
    return 0;
}
