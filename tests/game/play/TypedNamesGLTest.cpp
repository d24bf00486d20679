// Where a name is typed, as the real renderer draws it on the shipped data: the typed letters,
// and the lines around them, stand out from what lies behind them (the pencil's naming box, the
// new player's screen of sky and clouds).
#include "support/GLTestWindow.h"
#include "support/ScopedEnv.h"
#include "support/ScopedRenderer.h"
#include "support/ScreenPixel.h"
#include "support/ShippedScreen.h"
#include "support/TempDir.h"

#include "app/Wiring.h"
#include "core/files/File.h"
#include "game/play/PetStyle.h"
#include "gui/elements/ScreenStyle.h"
#include "gui/screens/EngineStateGetPlayerName.h"

#include "render/gl/TovuGL.h"
#include "render/gl/TovuGLOpenGL.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Texture.h"
#include "runtime/Engine.h"
#include "zoo/items/PencilNaming.h"
#include "zoo/items/PetTakeableMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
// The play view behind the box, a middling green.
constexpr float BEHIND_R = 0.3f;
constexpr float BEHIND_G = 0.5f;
constexpr float BEHIND_B = 0.3f;
// The least contrast, as the ratio of the lighter one's luminance to the darker one's (each
// plus 0.05), at which most readers take in a letter at a glance.
constexpr double LEAST_CONTRAST = 3.0;

// The real renderer leaving out what a test names, so that a text is seen against what it
// covers: the 3-D letters (triangle lists), or the quads of the 2-D letters' fonts.
class LeavingOut : public TovuGLOpenGL
{
public:
    void UseTexture(const int id) override
    {
        bound = id;
        TovuGLOpenGL::UseTexture(id);
    }
    void DrawQuad(const TovuGL::Quad& quad) override
    {
        if (!(leaveFonts && IsFont())) {
            TovuGLOpenGL::DrawQuad(quad);
        }
    }
    void DrawQuadList(const TovuGL::QuadList& quads) override
    {
        if (!(leaveFonts && IsFont())) {
            TovuGLOpenGL::DrawQuadList(quads);
        }
    }
    void DrawTriList(const TovuGL::TriangleList& triangles) override
    {
        if (!leaveMeshes) {
            TovuGLOpenGL::DrawTriList(triangles);
        }
    }
    bool IsFont() const { return std::find(fonts.begin(), fonts.end(), bound) != fonts.end(); }

    int bound = 0;
    std::vector<int> fonts;
    bool leaveMeshes = false;
    bool leaveFonts = false;
};

// WCAG's relative luminance of a screen colour.
double Luminance(const Rgb& p)
{
    const auto linear = [](const int c) {
        const double s = c / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b);
}

double Contrast(const Rgb& a, const Rgb& b)
{
    const double la = Luminance(a) + 0.05;
    const double lb = Luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

// A frame of what draw draws over the play view's colour.
std::vector<unsigned char> Drawn(const std::function<void()>& draw)
{
    TovuGL::InitFrame(BEHIND_R, BEHIND_G, BEHIND_B);
    draw();
    std::vector<unsigned char> shot(static_cast<size_t>(WIDTH) * HEIGHT * 3);
    TovuGL::GetScreenshot(shot.data(), WIDTH, HEIGHT);
    return shot;
}

class TypedNamesGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.IsOpen());
        std::string console;
        ASSERT_TRUE(StartShippedScreen(RCPtr<TovuGLImpl>(renderer.GetPtr()), WIDTH, HEIGHT, &console)) << console;
        RegisterProgramTypes();
        for (const char* font : {"font-cheri", "font-tooltip"}) {
            const Texture* sheet = SingleTextureServer::Instance()->GetTexture(std::string(font) + ".bmp",
                                                                               std::string(font) + "-a.bmp");
            if (sheet) {
                renderer->fonts.push_back(sheet->GetId());
            }
        }
    }
    void TearDown() override { File::SetRoot("", "/"); }


    const TempDir save;
    const ScopedEnv saveDirEnv{"TOVU_SAVE_DIR", save.Path().c_str()};
    GLTestWindow window{WIDTH, HEIGHT};
    const ScopedRenderer installed{};
    const RCPtr<LeavingOut> renderer = new LeavingOut;
};

struct Named : PetTakeableMesh {
    const char* GetTypeName() const override { return "item"; }
};

// A sight's two frames: with its text, and with what lies behind the text alone.
struct Frames {
    std::vector<unsigned char> all, behind;
};

struct ReadRow {
    const char* where;
    const char* text;
    std::function<Frames(LeavingOut& renderer)> draw;
};

// The pencil's box opened on a pet, a refusal shown under the typed name.
void OpenRefusing(PencilNaming& naming, Named& target)
{
    target.SetId(5000);
    target.SetName("MAMMOTH");
    ASSERT_TRUE(naming.Open(target));
    // A letter outside A to Z, refused with a word.
    naming.OnKey(223, true);
    naming.OnKey(223, false);
    ASSERT_FALSE(naming.GetNotice().empty());
}

// The pencil's box drawn whole, then with the renderer leaving out one kind of letter.
Frames PencilBox(LeavingOut& renderer, bool LeavingOut::*leave)
{
    const RCPtr<Named> target = new Named;
    PencilNaming naming;
    OpenRefusing(naming, *target);
    const auto draw = [&naming] { naming.Draw2d(); };
    Frames frames;
    frames.all = Drawn(draw);
    renderer.*leave = true;
    frames.behind = Drawn(draw);
    renderer.*leave = false;
    return frames;
}

const ReadRow ROWS[] = {
    {"the pencil's naming box", "the typed name's letters",
     [](LeavingOut& renderer) { return PencilBox(renderer, &LeavingOut::leaveMeshes); }},
    {"the pencil's naming box", "the prompt, the refusal and the keys' line",
     [](LeavingOut& renderer) { return PencilBox(renderer, &LeavingOut::leaveFonts); }},
    {"a new player's name", "the typed name's letters on the sky",
     [](LeavingOut&) {
         Frames frames;
         const RCPtr<EngineStateGetPlayerName> screen = new EngineStateGetPlayerName;
         if (!screen->Load()) {
             ADD_FAILURE() << "the screen does not load";
             return frames;
         }
         // The sky the program's screens are drawn on, behind the letters.
         const RCPtr<PetStyle> sky = new PetStyle;
         sky->SetUp();
         SetScreenStyle(sky.GetPtr());
         const auto draw = [&screen] { screen->Draw(); };
         screen->GetEntry().SetText("WWWWWWWWWW", 0);
         frames.all = Drawn(draw);
         screen->GetEntry().SetText("", 0);
         frames.behind = Drawn(draw);
         SetScreenStyle(nullptr);
         return frames;
     }},
};

TEST_F(TypedNamesGLTest, TheTypedNamesAndTheLinesByThemStandOutFromWhatIsBehindThem)
{
    ASSERT_FALSE(renderer->fonts.empty());
    for (const ReadRow& row : ROWS) {
        SCOPED_TRACE(std::string(row.where) + ": " + row.text);
        const Frames frames = row.draw(*renderer);
        ASSERT_FALSE(frames.all.empty());
        ASSERT_EQ(frames.all.size(), frames.behind.size());
        int changed = 0;
        int readable = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                const Rgb p = PixelAt(frames.all, WIDTH, x, y);
                const Rgb q = PixelAt(frames.behind, WIDTH, x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 24) {
                    continue;
                }
                ++changed;
                readable += Contrast(p, q) >= LEAST_CONTRAST ? 1 : 0;
            }
        }
        EXPECT_GT(changed, 200) << "the text is drawn";
        // The letters' cores, not the edges they blend with what is behind.
        EXPECT_GE(readable, changed / 2) << readable << " of the " << changed << " pixels the text changes";
    }
}

} // namespace
