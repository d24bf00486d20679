#include "support/RecordingGL.h"
#include "support/TempDir.h"
#include "support/TestBitmap.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "render/text/Font.h"
#include "render/text/TextWriter.h"
#include "render/textures/TexturedQuad.h"
#include "render/gl/TovuGL.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Tovu;
using namespace TovuTest;
using testing::HasSubstr;

namespace
{

class FontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        File::SetRoot(dir.Path().string(), "/");
        gl = RecordingGL::Install();
        // 64 pixels across 16 characters: 4 pixels a cell.
        dir.Write("font.bmp", MakeBmp(64, 32, Rgb{255, 255, 255}));
        dir.Write("font-a.bmp", MakeBmp(64, 32, Rgb{128, 128, 128}));
    }
    void TearDown() override
    {
        TovuGL::SetImpl(nullptr);
        File::SetRoot("", "");
    }

    // Loads a font whose body is given, reading from a versioned text file in memory.
    bool LoadFont(Font* font, const std::string& body, std::string* output = nullptr)
    {
        File file(true, File::IMPL_MEM);
        file.GetMemImpl()->SetBuffer("11\n" + body);
        EXPECT_TRUE(file.OpenRead("fonts.txt"));
        testing::internal::CaptureStdout();
        const bool ok = font->Load(&file);
        const std::string text = testing::internal::GetCapturedStdout();
        if (output) {
            *output = text;
        }
        return ok;
    }

    // A 16 x 2 grid starting at the space, with the widths file given.
    bool LoadSmallFont(Font* font, const std::string& widths)
    {
        dir.Write("widths.txt", widths);
        return LoadFont(font, "2.0\nfont.bmp\nfont-a.bmp\n16\n2\n32\nwidths.txt\n");
    }

    // Every code from 0 to 255 with width 4 (a whole cell), except those overridden.
    static std::string Widths(const std::map<int, int>& overrides = {})
    {
        std::string text = "// widths\nignored first line\n";
        for (int code = 0; code < 256; ++code) {
            const auto found = overrides.find(code);
            text += std::to_string(code) + "=" +
                    std::to_string(found == overrides.end() ? 4 : found->second) + "\n";
        }
        return text;
    }

    TempDir dir;
    RCPtr<RecordingGL> gl;
};

TEST_F(FontTest, WidthsAreShareOfACellTimesPointSize)
{
    Font font("small");
    ASSERT_TRUE(LoadSmallFont(&font, Widths({{65, 2}})));
    // 2 pixels of a 4-pixel cell, times 0.26, times point size 2.
    EXPECT_FLOAT_EQ(font.GetCharWidth('A'), 2.0f / 4.0f * 0.26f * 2.0f);
    font.SetSize(1.0f);
    EXPECT_FLOAT_EQ(font.GetCharWidth('A'), 0.13f);
    EXPECT_FLOAT_EQ(font.GetTextWidth("AA"), 0.26f);
    EXPECT_FLOAT_EQ(font.GetTextWidth(""), 0.0f);
    EXPECT_FLOAT_EQ(font.GetCharWidth(static_cast<char>(200)), 0.26f) << "high codes index as unsigned";
}

TEST_F(FontTest, WidthLineWithoutEqualsAndMissingLines)
{
    Font font("short");
    // "8" alone gives code 8 width 8; then the file ends, so its last line repeats.
    ASSERT_TRUE(LoadSmallFont(&font, "first\n65=1\n8\n66=3\n"));
    font.SetSize(1.0f);
    EXPECT_FLOAT_EQ(font.GetCharWidth('A'), 1 / 4.0f * 0.26f);
    EXPECT_FLOAT_EQ(font.GetCharWidth('\b'), 8 / 4.0f * 0.26f);
    EXPECT_FLOAT_EQ(font.GetCharWidth('B'), 3 / 4.0f * 0.26f);
    EXPECT_FLOAT_EQ(font.GetCharWidth('C'), 0.0f) << "a character without a width counts 0";
}

TEST_F(FontTest, BadBodiesAreReportedThroughTheFile)
{
    dir.Write("widths.txt", Widths());
    const struct
    {
        const char* body;
        const char* message;
        const char* where = "fonts.txt, Line ";
    } cases[] = {
        {"", "Expected font point size."},
        {"1\n", "Expected font bitmap name."},
        {"1\nfont.bmp\n", "Expected font alpha name."},
        {"1\nfont.bmp\nfont-a.bmp\n", "Expected font x chars"},
        {"1\nfont.bmp\nfont-a.bmp\n16\n", "Expected font y chars"},
        {"1\nfont.bmp\nfont-a.bmp\n0\n2\n", "Failed to load texture sequence for font"},
        {"1\nfont.bmp\nfont-a.bmp\n16\n0\n", "Failed to load texture sequence for font"},
        {"1\nmissing.bmp\nfont-a.bmp\n16\n2\n", "Failed to load texture sequence for font"},
        {"1\nfont.bmp\nfont-a.bmp\n16\n2\n", "Expected font start character"},
        {"1\nfont.bmp\nfont-a.bmp\n16\n2\n32\n", "Expected font widths filename"},
        {"1\nfont.bmp\nfont-a.bmp\n16\n2\n32\nnowidths.txt\n", "Couldn't open font widths file", "nowidths.txt, Line 0: "},
    };
    for (const auto& c : cases) {
        Font font("bad");
        std::string output;
        EXPECT_FALSE(LoadFont(&font, c.body, &output)) << c.body;
        EXPECT_THAT(output, HasSubstr(c.message)) << c.body;
        EXPECT_THAT(output, HasSubstr(c.where)) << c.body;
    }
}

TEST_F(FontTest, LoadSaysSo)
{
    dir.Write("widths.txt", Widths());
    Font font("named");
    std::string output;
    ASSERT_TRUE(LoadFont(&font, "1\nfont.bmp\nfont-a.bmp\n16\n2\n32\nwidths.txt\n", &output));
    EXPECT_EQ(output, "FONT: Successfully loaded named\n");
}

TEST_F(FontTest, PrintDrawsEachCellAndAdvancesByItsWidth)
{
    Font font("print");
    ASSERT_TRUE(LoadSmallFont(&font, Widths({{'!', 2}})));
    TovuGL::Enable(TovuGL::DEPTH_TEST);
    TovuGL::Enable(TovuGL::LIGHTING);
    gl->Clear();
    // ' ' is cell 0, '!' cell 1; 'A' (65 - 32 = 33) lies outside the 32 cells: skipped, but
    // the pen still moves by its width.
    font.Print(2.0f, 3.0f, " !A!");
    const std::vector<std::string> expected = {
        "PushAttrib", "Disable", "Disable", "Enable", "PushMatrix", "Translate", "UseTexture",
        "PushMatrix", "SetTextureMode", "DrawQuad", "PopMatrix", "Translate",
        "PushMatrix", "SetTextureMode", "DrawQuad", "PopMatrix", "Translate",
        "Translate",
        "PushMatrix", "SetTextureMode", "DrawQuad", "PopMatrix", "Translate",
        "PopMatrix", "Enable", "Enable", "Disable", "PopAttrib"};
    // Reading the matrices for the glyphs' footprint draws nothing.
    std::vector<std::string> names = gl->Names();
    std::erase(names, "GetMatrix");
    EXPECT_EQ(names, expected);
    const auto translates = gl->Named("Translate");
    EXPECT_FLOAT_EQ(translates[0].args[0], 2 * 0.25f - 3.1f);
    EXPECT_FLOAT_EQ(translates[0].args[1], 1.8f - 3 * 0.25f);
    EXPECT_FLOAT_EQ(translates[0].args[2], -5.0f);
    EXPECT_FLOAT_EQ(translates[1].args[0], 0.26f * 2.0f) << "space: a whole cell at size 2";
    EXPECT_FLOAT_EQ(translates[2].args[0], 0.13f * 2.0f) << "'!'";
    EXPECT_FLOAT_EQ(translates[3].args[0], 0.26f * 2.0f) << "'A' advances though not drawn";
    const auto quads = gl->Named("DrawQuad");
    // u of the lower-left corner: cell 0, cell 1, cell 1; the glyph is 0.25 * size square.
    EXPECT_FLOAT_EQ(quads[0].args[6], 0.0f);
    EXPECT_FLOAT_EQ(quads[1].args[6], 1 / 16.0f);
    EXPECT_FLOAT_EQ(quads[2].args[6], 1 / 16.0f);
    EXPECT_FLOAT_EQ(quads[0].args[8], 0.5f);
    EXPECT_EQ(TovuGL::GetFlags(), TovuGL::DEPTH_TEST | TovuGL::LIGHTING) << "flags restored";
}

// A sheet of 16 x 16-texel cells whose alpha inks part of two cells: '!' a bar in its middle,
// '"' its top-left texel; the space has none. Printed on the flat screen at 800 x 600, each
// glyph's quad covers its ink grown by the filter's texel and, drawn smaller than its texels,
// two pixels' worth of texels (kept inside the cell), with the texture coordinates the whole
// cell's quad has at those points, so it shows what the whole cell showed; the space's cell,
// which would blend in nothing, is not drawn. Where the footprint is not known (no viewport
// yet) the cells are drawn whole.
TEST_F(FontTest, PrintDrawsTheInkOfEachCellWhereTheWholeCellHasIt)
{
    dir.Write("ink.bmp", MakeBmp(256, 32, Rgb{255, 255, 255}));
    dir.Write("ink-a.bmp", MakeBmp(256, 32, [](const int x, const int y) {
                  const bool bar = x >= 16 + 7 && x <= 16 + 8 && y >= 4 && y <= 11;
                  const bool corner = x == 32 && y == 0;
                  return bar || corner ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
              }));
    dir.Write("widths.txt", Widths());
    Font font("ink");
    ASSERT_TRUE(LoadFont(&font, "1.0\nink.bmp\nink-a.bmp\n16\n2\n32\nwidths.txt\n"));
    gl->TrackMatrices();
    TovuGL::SetPerspectiveProjection(45.0f, 1.5f);
    struct Part
    {
        float left, bottom, right, top; // shares of the cell
    };
    const struct
    {
        const char* name;
        float size;
        bool viewport;
        Part bar;
        Part corner;
    } cases[] = {
        // 64 pixels across a cell of 16 texels, so only the filter's texel more.
        {"magnified", 2.0f, true, {6 / 16.0f, 3 / 16.0f, 10 / 16.0f, 13 / 16.0f}, {0.0f, 14 / 16.0f, 2 / 16.0f, 1.0f}},
        // 8 pixels across: two texels each, five more.
        {"minified", 0.25f, true, {2 / 16.0f, 0.0f, 14 / 16.0f, 1.0f}, {0.0f, 10 / 16.0f, 6 / 16.0f, 1.0f}},
        {"no viewport", 2.0f, false, {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TovuGL::Viewport(0, 0, c.viewport ? 800 : 0, c.viewport ? 600 : 0);
        font.SetSize(c.size);
        gl->Clear();
        font.Print(0.0f, 0.0f, " !\"");
        const auto quads = gl->Named("DrawQuad");
        ASSERT_EQ(quads.size(), 2u) << "the space draws nothing";
        EXPECT_EQ(gl->Named("Translate").size(), 4u) << "but advances the pen";
        const float side = 0.25f * c.size;
        for (size_t i = 0; i < 2; ++i) {
            const Part& p = i == 0 ? c.bar : c.corner;
            const std::vector<float>& v = quads[i].args;
            // Lower left, lower right, upper right, upper left.
            const float corners[4][2] = {{p.left, p.bottom}, {p.right, p.bottom}, {p.right, p.top}, {p.left, p.top}};
            for (int k = 0; k < 4; ++k) {
                SCOPED_TRACE("glyph " + std::to_string(i) + " corner " + std::to_string(k));
                EXPECT_FLOAT_EQ(v[k * 8 + 0], side * corners[k][0]);
                EXPECT_FLOAT_EQ(v[k * 8 + 1], side * corners[k][1]);
                // The whole cell maps its quad onto u from cell / 16 over 1 / 16, v from 0.5 over 0.5.
                EXPECT_FLOAT_EQ(v[k * 8 + 6], (float(i + 1) + v[k * 8 + 0] / side) / 16.0f);
                EXPECT_FLOAT_EQ(v[k * 8 + 7], 0.5f + 0.5f * v[k * 8 + 1] / side);
            }
        }
    }
}

TEST_F(FontTest, PrintOfNullTextDrawsNothing)
{
    Font font("null");
    ASSERT_TRUE(LoadSmallFont(&font, Widths()));
    gl->Clear();
    font.Print(0, 0, nullptr);
    EXPECT_TRUE(gl->Calls().empty());
}

TEST_F(FontTest, WordWrapBreaksAtSpaces)
{
    Font font("wrap");
    ASSERT_TRUE(LoadSmallFont(&font, Widths()));
    font.SetSize(1.0f / 0.26f); // every character 1 unit wide
    using Lines = std::list<std::string>;
    const struct
    {
        const char* text;
        float width;
        Lines lines;
    } cases[] = {
        {"aa bb cc", 5.0f, Lines{"aa bb", "cc"}},
        {"aa bb cc", 8.0f, Lines{"aa bb cc"}},
        {"longword", 4.0f, Lines{"longword"}},
        {" longword", 4.0f, Lines{" longword"}},
        {"aa   bb", 4.0f, Lines{"aa  ", "bb"}},
        {"aa bb", 1.0f, Lines{"aa", "bb"}},
        {"", 4.0f, Lines{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WordWrap(c.text, c.width, &font), c.lines) << '"' << c.text << "\" in " << c.width;
    }
}

TEST(FillFormat, SubstitutesTheFirstPlaceholderOnly)
{
    const struct
    {
        const char* format;
        const char* value;
        const char* result;
    } cases[] = {
        {"Player %d, choose", "2", "Player 2, choose"},
        {"Delete %s?", "Ann", "Delete Ann?"},
        {"%s and %s", "x", "x and %s"},
        {"100%% sure, %s", "Bo", "100% sure, Bo"},
        {"no placeholder", "x", "no placeholder"},
        {"%n%x%", "v", "%n%x%"},
        {"%s", "%d %s", "%d %s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FillFormat(c.format, c.value), c.result) << c.format;
    }
}

TEST_F(FontTest, TexturedQuadCornersInScreenCells)
{
    dir.Write("quad.bmp", MakeBmp(4, 4, Rgb{}));
    TexturedQuad quad;
    EXPECT_FALSE(quad.Draw(1, 2, 2, 6)) << "nothing to draw yet";
    ASSERT_TRUE(quad.SetTexture("quad.bmp", ""));
    gl->Clear();
    ASSERT_TRUE(quad.Draw(1, 2, 2, 6));
    const std::vector<std::string> expected = {
        "PushMatrix", "PushAttrib", "Translate", "SetBlendFunc", "Enable", "SetTextureMode",
        "UseTexture", "DrawQuad", "Disable", "PopAttrib", "PopMatrix"};
    EXPECT_EQ(gl->Names(), expected);
    const std::vector<float> v = gl->Named("DrawQuad").at(0).args;
    // (x, y, u, v) of each corner: lower left, lower right, upper right, upper left.
    const float corners[4][4] = {{-2.6f, 1.55f, 0, 0}, {-1.6f, 1.55f, 1, 0}, {-1.6f, 1.8f, 1, 1}, {-2.6f, 1.8f, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i * 8 + 0], corners[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i * 8 + 1], corners[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i * 8 + 6], corners[i][2]) << i;
        EXPECT_FLOAT_EQ(v[i * 8 + 7], corners[i][3]) << i;
    }
    EXPECT_EQ(TovuGL::GetFlags(), 0);
}

TEST_F(FontTest, TexturedQuadReference)
{
    dir.Write("ref.bmp", MakeBmp(4, 4, Rgb{}));
    dir.Write("ref-a.bmp", MakeBmp(4, 4, Rgb{}));
    const struct
    {
        const char* text;
        bool ok;
        const char* message;
    } cases[] = {
        {"ref.bmp\n0\n", true, ""},
        {"ref.bmp\n1\nref-a.bmp\n", true, ""},
        {"", false, "Expected texture file name."},
        {"ref.bmp\n", false, "Expected alpha flag."},
        {"ref.bmp\n2\n", false, "Bad textured quad alpha flag value."},
        {"ref.bmp\n1\n", false, "Expected alpha file name."},
    };
    for (const auto& c : cases) {
        File file(false, File::IMPL_MEM);
        file.GetMemImpl()->SetBuffer(c.text);
        ASSERT_TRUE(file.OpenRead("button.txt"));
        TexturedQuad quad;
        testing::internal::CaptureStdout();
        EXPECT_EQ(quad.Load(&file), c.ok) << c.text;
        EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr(c.message)) << c.text;
    }
}

} // namespace
