// The game's loading screen: its picture, its line of text and where it goes when loading is
// complete.
#include "support/LoadingTesting.h"
#include "support/TestBitmap.h"

#include "core/files/StringTable.h"
#include "game/screens/EsPetLoad.h"
#include "gui/screens/EngineStateChoosePlayer.h"
#include "render/text/Font.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Each test starts with the screen already registered as "pet-load" and current, so it can call
// Draw or OnLoaded directly without running frames.
class EsPetLoadTest : public LoadingTest
{
protected:
    void SetUp() override
    {
        LoadingTest::SetUp();
        // The test font draws the characters 32 to 63 only.
        Folder().Write("loading-strings.txt", "// File version\n11\n1\n14=0.6 <=>\n");
        // String 14 holds the same text that the print test draws itself for comparison; change
        // both together.
        ASSERT_TRUE(StringTable::Load("loading-strings.txt"));
        screen = new EsPetLoad;
        Engine::Instance()->AddState("pet-load", screen.GetPtr());
        Engine::Instance()->ChangeStateTo(screen, Engine::CHANGE_NOW);
    }
    void TearDown() override
    {
        // Cleared before the base teardown, so that no progress callback stays set past this test.
        Engine::Instance()->GetProgressCallback().Set(nullptr);
        LoadingTest::TearDown();
    }

    RCPtr<EsPetLoad> screen;
};

TEST_F(EsPetLoadTest, TexturesItsPictureOnTheFirstDrawOnly)
{
    // With no picture file, the first draw has nothing to load; the file written before the second
    // draw must then go unnoticed.
    std::filesystem::remove(Folder().Path() / "vnx1.bmp");
    testing::internal::CaptureStdout();
    screen->Draw();
    Folder().Write("vnx1.bmp", MakeBmp(4, 4, Rgb{10, 200, 10}));
    screen->Draw();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(screen->GetPicture().GetTexture(), nullptr) << "not tried again";

    // A new screen's first draw does load the same file, so the null above is not due to a bad
    // bitmap.
    RCPtr<EsPetLoad> next = new EsPetLoad;
    next->Draw();
    EXPECT_NE(next->GetPicture().GetTexture(), nullptr);
}

TEST_F(EsPetLoadTest, PrintsItsLineAtSixTenthsOfTheFontAndPutsTheSizeBack)
{
    Font* font = Engine::Instance()->GetTextWriter()->GetFont();
    ASSERT_NE(font, nullptr);
    const float size = font->GetSize();
    font->SetSize(0.6f);
    gl->Clear();
    font->Print(7.75f, 10.0f, "0.6 <=>");
    const std::vector<RecordingGL::Call> expected = gl->Named("DrawQuad");
    font->SetSize(size);
    // Without any quads the loop below would compare nothing and pass.
    ASSERT_FALSE(expected.empty());

    testing::internal::CaptureStdout();
    screen->Draw();
    testing::internal::GetCapturedStdout();
    const std::vector<RecordingGL::Call> quads = gl->Named("DrawQuad");
    // The sizes are unsigned, so with fewer quads the subtraction below would wrap around.
    ASSERT_GE(quads.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Matched from the end, as other quads may come first: with 10 recorded and 7 expected,
        // glyph 0 is compared with quad 3.
        EXPECT_EQ(quads[quads.size() - expected.size() + i].args, expected[i].args) << "glyph " << i;
    }
    EXPECT_EQ(font->GetSize(), size);
}

TEST_F(EsPetLoadTest, TellsTheProfileChoiceWhereToGoAndGoesStraightToTheTitleWhenLoaded)
{
    const RCPtr<RecordingState> title = new RecordingState;
    Engine::Instance()->AddState("pet-title", title.GetPtr());
    // The names are static and outlive a screen, so they are emptied to show that OnLoaded sets
    // them.
    EngineStateChoosePlayer::SetNextStateName("");
    EngineStateChoosePlayer::SetBackStateName("");
    screen->OnLoaded();
    EXPECT_EQ(EngineStateChoosePlayer::GetNextStateName(), "pet-start");
    EXPECT_EQ(EngineStateChoosePlayer::GetBackStateName(), "pet-title");
    EXPECT_EQ(Engine::Instance()->GetCurrentState().GetPtr(), title.GetPtr());
    EXPECT_FALSE(Engine::Instance()->IsInTransition());
}

} // namespace
