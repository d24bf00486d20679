// The game's menu-screen style: the hearts made at set-up from the seeded random numbers, how
// they rise and come back, and what the style draws.
#include "support/GuiTesting.h"
#include "support/TestBitmap.h"

#include "core/base/Random.h"
#include "game/play/PetStyle.h"
#include "runtime/Engine.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// How many hearts a style holds; with the backdrop, a full background is 21 quads.
constexpr int HEARTS = 20;
// Turns a number from Rand() into a fraction of a range: 16384 gives about 0.5, so the width 1 +
// 0.5 * 3 is about 2.5.
constexpr float SCALE = 3.0518509e-05f;

class PetStyleTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The pictures must be in the folder before the style's set-up, which loads its textures
        // from them.
        for (const char* picture : {"sky5top.bmp", "wh64.bmp", "heart4_a.bmp"}) {
            Folder().Write(picture, MakeBmp(4, 4, Rgb{200, 200, 200}));
        }
        // Seeded right before the style is made, so that a test can seed the same again and replay
        // the numbers the hearts took.
        SeedRand(1234);
        style = new PetStyle;
        style->SetUp();
        // Forgets the calls made during set-up, so the tests count only what their own drawing
        // records.
        gl->Clear();
    }
    void TearDown() override
    {
        // A test may leave its style set for the screens; it is taken off before the base fixture
        // is torn down.
        SetScreenStyle(nullptr);
        GuiTest::TearDown();
    }

    // The colour set last before each quad, as (r, g, b, a).
    std::vector<std::vector<float>> QuadColours() const
    {
        // Starts at opaque white, which stands for a quad drawn before any colour is set.
        std::vector<std::vector<float>> colours;
        std::vector<float> colour = {1, 1, 1, 1};
        for (const RecordingGL::Call& call : gl->Calls()) {
            if (call.name == "SetColour") {
                colour = call.args;
            } else if (call.name == "DrawQuad") {
                // The colour is kept after a quad, so one SetColour counts for all the quads up to
                // the next.
                colours.push_back(colour);
            }
        }
        return colours;
    }

    RCPtr<PetStyle> style;
};

TEST_F(PetStyleTest, MakesTwentyHeartsFromTheSeededNumbersInTheirOrder)
{
    SeedRand(1234);
    std::vector<float> r;
    for (int i = 0; i < 7; ++i) {
        r.push_back(static_cast<float>(Rand()));
    }
    const Sprite& first = style->GetHearts().at(0);
    EXPECT_FLOAT_EQ(first.GetWidth(), 1.0f + r[0] * 3.0f * SCALE);
    EXPECT_FLOAT_EQ(first.GetY(), 16.0f + r[1] * 8.0f * SCALE) << "the row is drawn before the column";
    EXPECT_FLOAT_EQ(first.GetX(), r[2] * 24.0f * SCALE);
    // The fraction spans 180 degrees from -90: a random number of 0 gives -90, one of 16384 about
    // 0.
    EXPECT_FLOAT_EQ(first.GetRotation(), r[3] * 180.0f * SCALE - 90.0f);
    EXPECT_FLOAT_EQ(first.GetRotationSpeed(), r[4] * 180.0f * SCALE - 90.0f);
    // Negative is upwards, as y grows down the screen; the speed lies between 1 and 3.
    EXPECT_FLOAT_EQ(first.GetVelocityY(), -1.0f - r[5] * 2.0f * SCALE);

    ASSERT_EQ(static_cast<int>(style->GetHearts().size()), HEARTS);
    for (const Sprite& heart : style->GetHearts()) {
        EXPECT_GE(heart.GetWidth(), 1.0f);
        EXPECT_LE(heart.GetWidth(), 4.0f);
        // Exactly equal, since one random number gives both sides; the next number already goes to
        // the row.
        EXPECT_EQ(heart.GetWidth(), heart.GetHeight());
        EXPECT_GE(heart.GetX(), 0.0f);
        EXPECT_LE(heart.GetX(), 24.0f);
        EXPECT_GE(heart.GetY(), 16.0f);
        EXPECT_LE(heart.GetY(), 24.0f);
        EXPECT_GE(heart.GetRotation(), -90.0f);
        EXPECT_LE(heart.GetRotation(), 90.0f);
        EXPECT_GE(heart.GetRotationSpeed(), -90.0f);
        EXPECT_LE(heart.GetRotationSpeed(), 90.0f);
        EXPECT_EQ(heart.GetVelocityX(), 0.0f);
        EXPECT_GE(heart.GetVelocityY(), -3.0f);
        EXPECT_LE(heart.GetVelocityY(), -1.0f);
        EXPECT_NE(heart.GetTexture(), nullptr);
    }
    const Sprite& backdrop = style->GetBackdrop();
    EXPECT_EQ(backdrop.GetWidth(), 32.0f);
    EXPECT_EQ(backdrop.GetX(), 13.0f);
    EXPECT_EQ(backdrop.GetY(), 8.5f);
    EXPECT_EQ(backdrop.GetRotationSpeed(), 10.0f);
    EXPECT_NE(backdrop.GetTexture(), nullptr);
}

TEST_F(PetStyleTest, AHeartAtTheTopRisesOneMoreFrameAndAboveItStartsAgainBelow)
{
    // A frame time of 0: drawing moves nothing, so only the place decides.
    Engine::Instance()->SetTime(0.0);
    Sprite& heart = style->GetHearts().at(3);
    heart.SetPos(5.0f, -2.0f);
    style->DrawHearts();
    // The limit itself still counts as on the screen: -2 stays, and -2.001 is sent back below.
    EXPECT_EQ(heart.GetY(), -2.0f);
    EXPECT_EQ(heart.GetX(), 5.0f);
    heart.SetPos(5.0f, -2.001f);
    style->DrawHearts();
    // The new row is random again, so only its range can be checked.
    EXPECT_GE(heart.GetY(), 16.0f);
    EXPECT_LE(heart.GetY(), 24.0f);

    // With time going on, every heart moves up by its speed.
    const float y = style->GetHearts().at(0).GetY();
    // Row and speed are copied before the frame, because drawing moves the heart in place. It
    // starts at 16 or lower down, too far from the top to come back within one frame.
    const float speed = style->GetHearts().at(0).GetVelocityY();
    RunFrame();
    style->DrawHearts();
    EXPECT_NEAR(style->GetHearts().at(0).GetY(), y + speed * Engine::Instance()->GetDeltaTime(), 1e-5f);
}

TEST_F(PetStyleTest, TheBackgroundIsTheBackdropThenTheHeartsAtHalfOpacity)
{
    style->DrawBackground();
    const std::vector<std::vector<float>> colours = QuadColours();
    ASSERT_EQ(static_cast<int>(colours.size()), 1 + HEARTS);
    EXPECT_EQ(colours[0], (std::vector<float>{1, 1, 1, 1})) << "the backdrop at the current colour";
    for (int i = 1; i <= HEARTS; ++i) {
        EXPECT_EQ(colours[static_cast<size_t>(i)], (std::vector<float>{1, 1, 1, 0.5f}));
    }
    // The hearts' half opacity must not stay on the stack, or it would tint what is drawn next.
    EXPECT_EQ(Engine::Instance()->GetColourStackSize(), 0);
}

TEST_F(PetStyleTest, ItsOtherHooksDrawNothingAndWithoutAStyleTheScreensDrawNothing)
{
    style->DrawForeground();
    style->DrawOverlayBackground();
    style->DrawOverlayForeground();
    style->OnActivate();
    EXPECT_TRUE(gl->Calls().empty());

    SetScreenStyle(nullptr);
    DrawScreenStyleOnly();
    EXPECT_TRUE(gl->Calls().empty());
    // The same call now draws the whole background, which shows that the silence before came from
    // the missing style.
    SetScreenStyle(style.GetPtr());
    DrawScreenStyleOnly();
    EXPECT_EQ(gl->Count("DrawQuad"), 1 + HEARTS);
}

TEST_F(PetStyleTest, WithoutItsPicturesTheSpritesAreNotDrawn)
{
    // Set before the style is made, since its set-up reads the name; the engine is shared, so the
    // name is put back afterwards.
    Engine::Instance()->SetConfigValue("vnx-style-bg", "no-such-sky.bmp");
    // Keeps whatever set-up prints about the missing picture out of the test's output.
    testing::internal::CaptureStdout();
    RCPtr<PetStyle> bare = new PetStyle;
    bare->SetUp();
    testing::internal::GetCapturedStdout();
    Engine::Instance()->SetConfigValue("vnx-style-bg", "sky5top.bmp");
    gl->Clear();
    bare->DrawBackdrop();
    EXPECT_EQ(gl->Count("DrawQuad"), 0);
    EXPECT_EQ(bare->GetBackdrop().GetTexture(), nullptr);
}

} // namespace
