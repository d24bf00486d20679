/*
 * Writes a generated font's pictures and widths into a temporary folder and builds the text that
 * describes it. That body goes either straight to one Font through a memory file, or, after a
 * header and a name, into a font list that the font manager loads.
 */
#include "TestFont.h"

#include "TempDir.h"
#include "TestBitmap.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "render/text/Font.h"
#include "render/text/FontManager.h"
#include "runtime/Engine.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace TovuTest
{

std::string TestFontBody(const TempDir& dir, const std::string& name, const float pointSize)
{
    dir.Write(name + ".bmp", MakeBmp(64, 32, Rgb{255, 255, 255}));
    dir.Write(name + "-a.bmp", MakeBmp(64, 32, Rgb{255, 255, 255}));
    std::string widths = "// widths\nfirst line\n";
    for (int code = 0; code < 256; ++code) {
        widths += std::to_string(code) + "=4\n";
    }
    dir.Write(name + "-widths.txt", widths);
    char size[32];
    // %g drops trailing zeros: 0.5 stays 0.5 and 1.0 becomes 1.
    std::snprintf(size, sizeof size, "%g", pointSize);
    return std::string(size) + "\n" + name + ".bmp\n" + name + "-a.bmp\n16\n2\n32\n" + name +
           "-widths.txt\n";
}

Tovu::RCPtr<Tovu::Font> MakeTestFont(const TempDir& dir, const std::string& name,
                                     const float pointSize)
{
    Tovu::File file(false, Tovu::File::IMPL_MEM);
    // Only the body comes from memory; the pictures and widths it names are written to dir by this
    // same call.
    file.GetMemImpl()->SetBuffer(TestFontBody(dir, name, pointSize));
    file.OpenRead(name);
    Tovu::RCPtr<Tovu::Font> font = new Tovu::Font(name);
    return font->Load(&file) ? font : nullptr;
}

bool LoadFaceFontOnce(const TempDir& dir, std::string* console)
{
    // Stays true after a success: later calls then write nothing and leave *console as it was,
    // while a failed load is tried again.
    static bool loaded = false;
    if (!loaded) {
        dir.Write("gui-fonts.txt", "// File version\n11\n1\nface\n" + TestFontBody(dir, "face", 0.5f));
        Tovu::Engine::Instance()->SetConfigValue("fonts", "gui-fonts.txt");
        testing::internal::CaptureStdout();
        loaded = Tovu::FontManager::Instance()->Load();
        *console = testing::internal::GetCapturedStdout();
    }
    return loaded;
}

} // namespace TovuTest
