// The pencil's naming box as the real renderer draws it on the shipped data: the typed name's
// letters and the box's own lines stand out from the box behind them.
#include "support/GLTestWindow.h"
#include "support/ScopedEnv.h"
#include "support/ScopedRenderer.h"
#include "support/ScreenPixel.h"
#include "support/ShippedScreen.h"
#include "support/TempDir.h"

#include "app/Wiring.h"
#include "core/files/File.h"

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

// What a row leaves out to see its text's background.
enum class Text { TYPED_NAME, BOX_LINES };

struct ReadRow {
    const char* what;
    Text text;
};

const ReadRow ROWS[] = {
    {"the typed name's 3-D letters", Text::TYPED_NAME},
    {"the prompt, the refusal and the keys' line", Text::BOX_LINES},
};

class PencilNamingGLTest : public testing::Test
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

    std::vector<unsigned char> Drawn(PencilNaming& naming)
    {
        TovuGL::InitFrame(BEHIND_R, BEHIND_G, BEHIND_B);
        naming.Draw2d();
        std::vector<unsigned char> shot(static_cast<size_t>(WIDTH) * HEIGHT * 3);
        TovuGL::GetScreenshot(shot.data(), WIDTH, HEIGHT);
        return shot;
    }

    const TempDir save;
    const ScopedEnv saveDirEnv{"TOVU_SAVE_DIR", save.Path().c_str()};
    GLTestWindow window{WIDTH, HEIGHT};
    const ScopedRenderer installed{};
    const RCPtr<LeavingOut> renderer = new LeavingOut;
};

struct Named : PetTakeableMesh {
    const char* GetTypeName() const override { return "item"; }
};

TEST_F(PencilNamingGLTest, TheBoxsTextsStandOutFromTheBoxBehindThem)
{
    ASSERT_FALSE(renderer->fonts.empty());
    const RCPtr<Named> target = new Named;
    target->SetId(5000);
    target->SetName("MAMMOTH");
    PencilNaming naming;
    ASSERT_TRUE(naming.Open(*target));
    // A letter outside A to Z, refused with a word.
    naming.OnKey(223, true);
    naming.OnKey(223, false);
    ASSERT_FALSE(naming.GetNotice().empty());
    for (const ReadRow& row : ROWS) {
        SCOPED_TRACE(row.what);
        renderer->leaveMeshes = false;
        renderer->leaveFonts = false;
        const std::vector<unsigned char> all = Drawn(naming);
        renderer->leaveMeshes = row.text == Text::TYPED_NAME;
        renderer->leaveFonts = row.text == Text::BOX_LINES;
        const std::vector<unsigned char> behind = Drawn(naming);
        int changed = 0;
        int readable = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                const Rgb p = PixelAt(all, WIDTH, x, y);
                const Rgb q = PixelAt(behind, WIDTH, x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 24) {
                    continue;
                }
                ++changed;
                readable += Contrast(p, q) >= LEAST_CONTRAST ? 1 : 0;
            }
        }
        EXPECT_GT(changed, 200) << "the text is drawn";
        // The letters' cores, not the edges they blend with the box.
        EXPECT_GE(readable, changed / 2) << "of the " << changed << " pixels the text changes";
    }
}

} // namespace
