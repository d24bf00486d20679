// Font fuzz target: the input is a font list ("fonts.txt": the count, then per font its name and
// body, whose bitmaps and widths file resolve against the built data folder), read by the font
// manager; every font it holds then measures a text.
// Seeds: fonts.txt *-widths.txt
#include "FuzzLinkedData.h"

#include "render/text/Font.h"
#include "render/text/FontManager.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    TovuFuzz::LinkedDataFolder((*argv)[0]);
    Tovu::RegisterDefaultSettings();
    Tovu::Engine::Instance()->SetConfigValue("fonts", "fuzz-fonts.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TovuFuzz::WriteFuzzFile("fuzz-fonts.txt", bytes);
    Tovu::FontManager::Instance()->Load();
    // The input as a widths file too, behind a font body that names it.
    TovuFuzz::WriteFuzzFile("fuzz-widths.txt", bytes);
    TovuFuzz::WriteFuzzFile("fuzz-font.txt", "// File version\n11\n1\nfuzz\n1.0\nfont-cheri.bmp\nfont-cheri-a.bmp\n16\n16\n0\nfuzz-widths.txt\n");
    Tovu::Engine::Instance()->SetConfigValue("fonts", "fuzz-font.txt");
    Tovu::FontManager::Instance()->Load();
    Tovu::Engine::Instance()->SetConfigValue("fonts", "fuzz-fonts.txt");
    for (const char* name : {"fuzz", "cheri-1.0", "tooltip"}) {
        if (const Tovu::Font* font = Tovu::FontManager::Instance()->GetFont(name)) {
            font->GetTextWidth(bytes.substr(0, 64));
        }
    }
    return 0;
}
