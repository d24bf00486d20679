// The shipped pictures and letters drawn by the real renderer at 800 x 600 show nothing outside
// their own outline: the pause screen's heart and the counters' heart as sprites, a shadowed line
// in each shipped font as the menu screens print it. The outline comes from the picture's alpha
// file or the glyph's own cell of the font's alpha sheet, grown by the filter's reach. And a
// printed letter, drawn over its ink alone, shows what its whole cell shows.
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/ShippedWindowTest.h"

#include "core/files/File.h"
#include "render/text/Font.h"
#include "render/text/FontManager.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Sprite.h"
#include "render/textures/TexturedQuad.h"
#include "render/text/TextWriter.h"
#include "render/textures/Texture.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
// Levels above the ground that a pixel outside the outline may show.
constexpr int FEW = 6;
// How far past the last inked texel the outline reaches: the filter's texel, and two pixels.
constexpr float FILTER_TEXELS = 1.0f;
constexpr float SPARE_PIXELS = 2.0f;

float HalfWidth() { return HalfScreenHeight() * 1.5f; }

// A rectangle on the flat screen (units at depth -5) drawn from a rectangle of a coverage
// picture (texels, rows from the picture's bottom), whose inked texels make its outline; the
// search for ink stays inside the rectangle, so that a neighbouring glyph's ink is no outline.
struct Piece {
    float left, bottom, right, top;
    int u0, v0, u1, v1;
    const Texture* coverage;
};

int Coverage(const Texture& t, const int x, const int y)
{
    return t.GetPixels()[size_t(y) * t.GetRowStride() + size_t(x) * (t.GetBitsPerPixel() / 8)];
}

// Which pixels (rows from the bottom) lie within some piece's grown outline.
std::vector<char> Outline(const std::vector<Piece>& pieces)
{
    std::vector<char> inside(size_t(WIDTH) * HEIGHT, 0);
    const float unitsPerPixel = 2.0f * HalfScreenHeight() / HEIGHT;
    for (const Piece& p : pieces) {
        const float texelsPerUnit = float(p.u1 - p.u0) / (p.right - p.left);
        const int reach = int(std::ceil(FILTER_TEXELS + SPARE_PIXELS * unitsPerPixel * texelsPerUnit));
        // The pixels the piece covers, and a few beyond.
        const int margin = int(std::ceil(float(reach) / (unitsPerPixel * texelsPerUnit)));
        const auto column = [](const float u) { return int((u + HalfWidth()) / (2.0f * HalfWidth()) * WIDTH); };
        const auto level = [](const float u) {
            return int((u + HalfScreenHeight()) / (2.0f * HalfScreenHeight()) * HEIGHT);
        };
        for (int row = std::max(0, level(p.bottom) - margin); row < std::min(HEIGHT, level(p.top) + margin); ++row) {
            const float y = (float(row) + 0.5f) * unitsPerPixel - HalfScreenHeight();
            for (int x = std::max(0, column(p.left) - margin); x < std::min(WIDTH, column(p.right) + margin); ++x) {
                const float ux = (float(x) + 0.5f) * 2.0f * HalfWidth() / WIDTH - HalfWidth();
                const float tx = float(p.u0) + (ux - p.left) * texelsPerUnit;
                const float ty = float(p.v0) + (y - p.bottom) * float(p.v1 - p.v0) / (p.top - p.bottom);
                const int cx = int(std::floor(tx));
                const int cy = int(std::floor(ty));
                bool inked = false;
                for (int v = std::max(p.v0, cy - reach); v <= std::min(p.v1 - 1, cy + reach) && !inked; ++v) {
                    for (int u = std::max(p.u0, cx - reach); u <= std::min(p.u1 - 1, cx + reach) && !inked; ++u) {
                        inked = Coverage(*p.coverage, u, v) != 0;
                    }
                }
                inside[size_t(row) * WIDTH + x] |= inked ? 1 : 0;
            }
        }
    }
    return inside;
}

struct Fringe {
    int pixels = 0;
    int worst = -1;
    std::string where;
};

std::string Describe(const int x, const int row, const Rgb& p)
{
    return "pixel " + std::to_string(x) + ", row " + std::to_string(row) + ": " + std::to_string(p.r) + " " +
           std::to_string(p.g) + " " + std::to_string(p.b);
}

// The pixels whose excess (levels past what they may show) is more than a few, and the worst.
Fringe Worst(const std::vector<unsigned char>& shot, const std::function<int(int x, int row, const Rgb& p)>& excess)
{
    Fringe fringe;
    for (int row = 0; row < HEIGHT; ++row) {
        for (int x = 0; x < WIDTH; ++x) {
            const Rgb p = PixelAt(shot, WIDTH, x, row);
            const int levels = excess(x, row, p);
            if (levels > FEW) {
                ++fringe.pixels;
                if (levels > fringe.worst) {
                    fringe.worst = levels;
                    fringe.where = Describe(x, row, p);
                }
            }
        }
    }
    return fringe;
}

// The pixels outside the outline that stand above the ground in any channel.
Fringe Outside(const std::vector<unsigned char>& shot, const std::vector<char>& inside, const Rgb& ground)
{
    return Worst(shot, [&](const int x, const int row, const Rgb& p) {
        return inside[size_t(row) * WIDTH + x] ? 0 : std::max({p.r - ground.r, p.g - ground.g, p.b - ground.b});
    });
}

class FringeGLTest : public ShippedWindowTest<WIDTH, HEIGHT>
{
protected:
    // The alpha file as the test reads it, kept for the test's length.
    const Texture* CoverageOf(const std::string& name)
    {
        coverages.push_back(std::make_unique<Texture>());
        return coverages.back()->Load(name) ? coverages.back().get() : nullptr;
    }

    std::vector<std::unique_ptr<Texture>> coverages;
};

// A sprite as the style's hearts are drawn, unturned, at a few sizes (the pause screen's hearts
// are 1 to 4 cells), over a black ground and over a pale one; in the picture's colours (with the
// given alpha). Each pixel outside the outline shows the ground; over the pale ground none is
// darker than both the ground and the picture, which a transparent part of another colour
// filtered into the outline would make it.
TEST_F(FringeGLTest, APictureShowsNothingOutsideItsOutlineNorAColourOfItsTransparentPart)
{
    struct Case {
        const char* picture;
        const char* alpha;
        float opacity;
        Rgb ground;
    };
    const Rgb BLACK = {0, 0, 0};
    const Rgb PALE = {235, 235, 235};
    for (const Case& c : {Case{"wh64.bmp", "heart4_a.bmp", 0.5f, BLACK}, Case{"heart4.bmp", "heart4_a.bmp", 1.0f, BLACK},
                          Case{"heart4.bmp", "heart4_a.bmp", 1.0f, PALE}}) {
        SCOPED_TRACE(std::string(c.picture) + " over " + std::to_string(c.ground.r));
        Texture* texture = SingleTextureServer::Instance()->GetTexture(c.picture, c.alpha);
        const Texture* coverage = CoverageOf(c.alpha);
        Texture colours;
        ASSERT_TRUE(texture && coverage && colours.Load(c.picture));
        texture->Upload(false);
        // The darkest level of each channel where the picture shows.
        int darkest[3] = {255, 255, 255};
        for (int y = 0; y < coverage->GetHeight(); ++y) {
            for (int x = 0; x < coverage->GetWidth(); ++x) {
                for (int k = 0; k < 3 && Coverage(*coverage, x, y) != 0; ++k) {
                    // The file holds blue, green, red.
                    const size_t at = size_t(y) * colours.GetRowStride() + size_t(x) * 3 + 2 - k;
                    darkest[k] = std::min(darkest[k], int(colours.GetPixels()[at]));
                }
            }
        }
        TovuGL::InitFrame(c.ground.r / 255.0f, c.ground.g / 255.0f, c.ground.b / 255.0f);
        Engine::Instance()->PushAbsoluteColour(1.0f, 1.0f, 1.0f, c.opacity);
        std::vector<Piece> pieces;
        float x = 3.0f;
        for (const float side : {1.0f, 2.5f, 4.0f}) {
            Sprite heart;
            heart.SetTexture(texture);
            heart.SetSize(side, side);
            heart.SetPos(x, 8.0f);
            heart.Draw();
            const float cx = x * 0.25f - 3.1f;
            const float cy = 1.8f - (8.0f - 1.0f) * 0.25f;
            const float half = side * 0.125f;
            pieces.push_back({cx - half, cy - half, cx + half, cy + half, 0, 0, coverage->GetWidth(),
                              coverage->GetHeight(), coverage});
            x += side + 2.0f;
        }
        Engine::Instance()->PopColour();
        const std::vector<unsigned char> shot = Shot();
        const Fringe fringe = Outside(shot, Outline(pieces), c.ground);
        EXPECT_EQ(fringe.pixels, 0) << "the brightest at " << fringe.where;
        const Fringe darker = Worst(shot, [&](int, int, const Rgb& p) {
            return std::max({std::min(c.ground.r, darkest[0]) - p.r, std::min(c.ground.g, darkest[1]) - p.g,
                             std::min(c.ground.b, darkest[2]) - p.b});
        });
        EXPECT_EQ(darker.pixels, 0) << "darker than the ground and the picture, the darkest at " << darker.where;
    }
}

// A line printed with its drop shadow as the menu screens print theirs, over black: no pixel
// outside its letters' outlines is lit, as one would be by a sliver of the glyph in the cell
// above or beside (the descenders of "g" and "j" stand over "w" and "z", a bracket's foot over
// "k"). Each font at its own size and at half of it, where smaller mipmaps are sampled.
TEST_F(FringeGLTest, AShadowedLineShowsNothingOutsideItsLetters)
{
    const std::string line = "Kim owns 48 wizard pets, Zak keeps [9] $";
    TextWriter* writer = Engine::Instance()->GetTextWriter();
    for (const char* name : {"cheri-1.0", "tooltip"}) {
        Font* font = FontManager::Instance()->GetFont(name);
        ASSERT_NE(font, nullptr) << name;
        const std::string sheet = name == std::string("tooltip") ? "font-tooltip-a.bmp" : "font-cheri-a.bmp";
        const Texture* coverage = CoverageOf(sheet);
        ASSERT_NE(coverage, nullptr) << sheet;
        const float ownSize = font->GetSize();
        for (const float size : {ownSize, ownSize * 0.5f}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(size));
            font->SetSize(size);
            TovuGL::InitFrame(0.0f, 0.0f, 0.0f);
            Engine::Instance()->PushAbsoluteColour(1.0f, 1.0f, 1.0f, 1.0f);
            writer->Print(1.0f, 8.0f, line.c_str(), font);
            Engine::Instance()->PopColour();
            const std::vector<unsigned char> shot = Shot();
            // Each letter's quad, the black copy's and the one 0.01 up and right.
            const int cell = coverage->GetWidth() / 16;
            std::vector<Piece> pieces;
            for (const float shift : {0.0f, 0.01f}) {
                float pen = 1.0f * 0.25f - 3.1f + shift;
                const float base = 1.8f - 8.0f * 0.25f + shift;
                for (const char ch : line) {
                    const int code = static_cast<unsigned char>(ch) - font->GetStartChar();
                    const int u0 = code % 16 * cell;
                    const int v0 = (15 - code / 16) * cell;
                    const float side = size * 0.25f;
                    pieces.push_back({pen, base, pen + side, base + side, u0, v0, u0 + cell, v0 + cell, coverage});
                    pen += font->GetCharWidth(ch);
                }
            }
            const Fringe fringe = Outside(shot, Outline(pieces), {0, 0, 0});
            EXPECT_EQ(fringe.pixels, 0) << "the brightest at " << fringe.where;
        }
        font->SetSize(ownSize);
    }
}

// Every character of each font, printed one by one at the font's own size and at half of it,
// against its whole cell drawn as a textured quad at the same place: within its letter's outline
// the printed letter, drawn over its ink and the filter's reach only, shows what the whole cell
// shows. (Outside it the whole cell may show a sliver of a neighbour's ink, even across the
// sheet's edge, which the letter no longer draws.)
TEST_F(FringeGLTest, APrintedLetterShowsWhatItsWholeCellShows)
{
    const struct
    {
        const char* font;
        const char* sheet;
        const char* alpha;
    } fonts[] = {{"cheri-1.0", "font-cheri.bmp", "font-cheri-a.bmp"}, {"tooltip", "font-tooltip.bmp", "font-tooltip-a.bmp"}};
    for (const auto& f : fonts) {
        Font* font = FontManager::Instance()->GetFont(f.font);
        ASSERT_NE(font, nullptr) << f.font;
        TexturedQuad whole;
        ASSERT_TRUE(whole.SetTexture(f.sheet, f.alpha));
        const Texture* coverage = CoverageOf(f.alpha);
        ASSERT_NE(coverage, nullptr) << f.alpha;
        const int cell = coverage->GetWidth() / 16;
        const float ownSize = font->GetSize();
        for (const float size : {ownSize, ownSize * 0.5f}) {
            font->SetSize(size);
            // Rows of letters a cell and a half apart, as many codes as the screen holds at a time.
            const float step = size + 0.5f;
            const int across = int(22.0f / step);
            const int down = int(14.0f / step);
            for (int first = 0; first < 256; first += across * down) {
                SCOPED_TRACE(std::string(f.font) + " at " + std::to_string(size) + " from code " + std::to_string(first));
                std::vector<unsigned char> shots[2];
                std::vector<Piece> pieces;
                for (const bool printed : {true, false}) {
                    TovuGL::InitFrame(0.0f, 0.0f, 0.0f);
                    Engine::Instance()->PushAbsoluteColour(1.0f, 1.0f, 1.0f, 1.0f);
                    for (int code = first; code < std::min(256, first + across * down); ++code) {
                        const float x = 1.0f + float((code - first) % across) * step;
                        const float y = 1.0f + float((code - first) / across) * step;
                        const int glyph = code - font->GetStartChar();
                        const int row = glyph / 16;
                        const int column = glyph % 16;
                        if (printed) {
                            const char text[2] = {static_cast<char>(code), 0};
                            font->Print(x, y, text);
                            const float left = x * 0.25f - 3.1f;
                            const float bottom = 1.8f - y * 0.25f;
                            pieces.push_back({left, bottom, left + size * 0.25f, bottom + size * 0.25f, column * cell,
                                              (15 - row) * cell, (column + 1) * cell, (16 - row) * cell, coverage});
                        } else {
                            whole.SetTextureArea(float(row) / 16.0f, float(column) / 16.0f, float(row + 1) / 16.0f,
                                                 float(column + 1) / 16.0f);
                            // The print's baseline at row y is the quad's bottom edge at y + 1.
                            whole.Draw(y + 1.0f - size, x, y + 1.0f, x + size);
                        }
                    }
                    Engine::Instance()->PopColour();
                    shots[printed ? 0 : 1] = Shot();
                }
                const std::vector<char> inside = Outline(pieces);
                const Fringe differs = Worst(shots[1], [&](const int x, const int row, const Rgb& p) {
                    const Rgb q = PixelAt(shots[0], WIDTH, x, row);
                    const int levels = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                    return inside[size_t(row) * WIDTH + x] ? levels : 0;
                });
                EXPECT_EQ(differs.pixels, 0) << "the whole cell's, where they differ most: " << differs.where;
            }
        }
        font->SetSize(ownSize);
    }
}

} // namespace
