// The pet counter top right as the real renderer draws it on the shipped data at 800 x 600: for
// counts of 0, 5 and 99 the count's pixels and its label's never meet, both lie on the critter
// face, and neither covers the face's eyes or mouth.
#include "support/GLTestWindow.h"
#include "support/ScopedEnv.h"
#include "support/ScopedRenderer.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/ShippedScreen.h"
#include "support/TempDir.h"

#include "core/files/File.h"
#include "core/state/GameState.h"
#include "game/play/HudCounters.h"
#include "render/gl/TovuGL.h"
#include "render/gl/TovuGLOpenGL.h"
#include "runtime/Engine.h"
#include "zoo/items/PetCounters.h"
#include "zoo/record/PetPlayerInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
// The critter face of the shipped settings ("vnx-heart-x" 21): columns 21 to 23, rows 1.7 to 3.7.
constexpr float FACE_LEFT = 21.0f;
constexpr float FACE_RIGHT = 23.0f;
constexpr float FACE_TOP = 1.7f;
constexpr float FACE_BOTTOM = 3.7f;
// A letter of the counters' font at size s is a square s * 0.25 units wide: the count's at the
// counters' size 1, its label's at half of it.
constexpr float COUNT_LETTER = 0.25f;
constexpr float LABEL_LETTER = 0.125f;

// What LettersOfOneWidth draws besides the letters of one width.
constexpr float EVERYTHING = -1.0f;
constexpr float NO_LETTERS = 0.0f;

// A letter is drawn over its ink only, so its quad's width varies; the scale of its texture does
// not: the font's sheet of 16 cells across spans 16 letter widths.
bool IsWide(const TovuGL::Quad& quad, const float width)
{
    const float across = quad.v[1].u - quad.v[0].u;
    return across > 0.0f && std::fabs((quad.v[1].x - quad.v[0].x) / across / 16.0f - width) < 1e-4f;
}

// The real renderer drawing only the letters of one width, so that the count and its label are
// seen apart; or everything, or everything but the letters.
class LettersOfOneWidth : public TovuGLOpenGL
{
public:
    void DrawQuad(const TovuGL::Quad& quad) override
    {
        const bool letter = IsWide(quad, COUNT_LETTER) || IsWide(quad, LABEL_LETTER);
        if (width == EVERYTHING || (width == NO_LETTERS ? !letter : IsWide(quad, width))) {
            TovuGLOpenGL::DrawQuad(quad);
        }
    }
    float width = 0.0f;
};

std::vector<unsigned char> Shot(LettersOfOneWidth& renderer, const float width)
{
    renderer.width = width;
    TovuGL::InitFrame(0.0f, 0.0f, 0.0f);
    Engine::Instance()->PushAbsoluteColour(1.0f, 1.0f, 1.0f, 1.0f);
    DrawHudCounters(0);
    Engine::Instance()->PopColour();
    std::vector<unsigned char> shot(size_t(WIDTH) * HEIGHT * 3);
    TovuGL::GetScreenshot(shot.data(), WIDTH, HEIGHT);
    return shot;
}

struct Lit {
    std::vector<char> pixels = std::vector<char>(size_t(WIDTH) * HEIGHT, 0);
    int count = 0;
    int offTheFace = 0;
};

// The pixels the counters light over black below the heart's count, and how many of them lie
// off the critter face.
Lit Drawn(LettersOfOneWidth& renderer, const float width)
{
    const std::vector<unsigned char> shot = Shot(renderer, width);
    Lit lit;
    const int left = PixelColumn(FACE_LEFT, WIDTH);
    const int right = PixelColumn(FACE_RIGHT, WIDTH);
    const int top = PixelRow(FACE_TOP, HEIGHT);
    const int bottom = PixelRow(FACE_BOTTOM, HEIGHT);
    // The heart's count ends above row 1.5.
    for (int row = 0; row <= PixelRow(1.5f, HEIGHT); ++row) {
        for (int x = 0; x < WIDTH; ++x) {
            const Rgb p = PixelAt(shot, WIDTH, x, row);
            if (p.r + p.g + p.b > 3 * 40) {
                lit.pixels[size_t(row) * WIDTH + x] = 1;
                ++lit.count;
                lit.offTheFace += x < left || x > right || row > top || row < bottom ? 1 : 0;
            }
        }
    }
    return lit;
}

// The face's eyes and mouth: its ink (pupils, smile) and the whites of its eyes.
bool IsFeature(const Rgb& p) { return (p.r < 110 && p.g < 110 && p.b < 110) || (p.r > 235 && p.g > 235 && p.b > 235); }

class HudCountersGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.IsOpen());
        std::string console;
        ASSERT_TRUE(StartShippedScreen(RCPtr<TovuGLImpl>(renderer.GetPtr()), WIDTH, HEIGHT, &console)) << console;
        Engine* engine = Engine::Instance();
        engine->GetGameState()->ClearPlayerInfos();
        engine->GetGameState()->AddPlayerInfo(new PetPlayerInfo(0, "ann", false, false));
    }
    void TearDown() override
    {
        ResetPetCounters();
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        File::SetRoot("", "/");
    }
    static void SetPets(const int pets)
    {
        ResetPetCounters();
        for (int i = 0; i < pets; ++i) {
            CountHatchedHerbivore();
        }
    }

    const TempDir save;
    const ScopedEnv saveDirEnv{"TOVU_SAVE_DIR", save.Path().c_str()};
    GLTestWindow window{WIDTH, HEIGHT};
    const ScopedRenderer installed{};
    const RCPtr<LettersOfOneWidth> renderer = new LettersOfOneWidth;
};

TEST_F(HudCountersGLTest, TheCountAndItsLabelKeepApartOnTheCritterFace)
{
    for (const int pets : {0, 5, 99}) {
        SCOPED_TRACE(std::to_string(pets) + " pets");
        SetPets(pets);
        const Lit count = Drawn(*renderer, COUNT_LETTER);
        const Lit label = Drawn(*renderer, LABEL_LETTER);
        EXPECT_GT(count.count, 20);
        EXPECT_GT(label.count, 20);
        int both = 0;
        for (size_t i = 0; i < count.pixels.size(); ++i) {
            both += count.pixels[i] && label.pixels[i] ? 1 : 0;
        }
        EXPECT_EQ(both, 0) << "pixels of the count and of its label";
        EXPECT_EQ(count.offTheFace, 0) << "of the count's " << count.count;
        EXPECT_EQ(label.offTheFace, 0) << "of the label's " << label.count;
    }
}

TEST_F(HudCountersGLTest, TheCountAndItsLabelLeaveTheFacesEyesAndMouthClear)
{
    const int left = PixelColumn(FACE_LEFT, WIDTH);
    const int right = PixelColumn(FACE_RIGHT, WIDTH);
    const int top = PixelRow(FACE_TOP, HEIGHT);
    const int bottom = PixelRow(FACE_BOTTOM, HEIGHT);
    for (const int pets : {0, 5, 99}) {
        SCOPED_TRACE(std::to_string(pets) + " pets");
        SetPets(pets);
        const std::vector<unsigned char> face = Shot(*renderer, NO_LETTERS);
        const std::vector<unsigned char> drawn = Shot(*renderer, EVERYTHING);
        int features = 0;
        int covered = 0;
        for (int row = bottom; row <= top; ++row) {
            for (int x = left; x <= right; ++x) {
                const Rgb p = PixelAt(face, WIDTH, x, row);
                if (!IsFeature(p)) {
                    continue;
                }
                ++features;
                const Rgb q = PixelAt(drawn, WIDTH, x, row);
                covered += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
            }
        }
        EXPECT_GT(features, 40) << "the face shows its eyes and mouth";
        EXPECT_EQ(covered, 0) << "of the " << features << " pixels of its eyes and mouth";
    }
}

} // namespace
