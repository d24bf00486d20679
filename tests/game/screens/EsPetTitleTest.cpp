// The game's title: its idle time, its letters, its black background and its failures; and the
// load-failed screen's OK button and layout.
#include "support/GuiTesting.h"

#include "game/screens/EsPetLoadFailed.h"
#include "game/screens/EsPetTitle.h"
#include "runtime/Engine.h"
#include "scene/solids/SingleCompositeFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Checks the title by counting frames up to its change to the demo and by reading the recorded GL
// calls of a single Draw. SetUp writes the letters file and names it in the Engine's
// configuration, so a test may still spoil that file before it calls Load; Enter then begins a
// visit. The second fixture below does the same for the load-failed screen, whose layout file is
// written by its own Load with a button name the test picks.
class EsPetTitleTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        WriteTitleFiles();
        RegisterSceneComponentTypes();
        Folder().Write("title-letters.comp", "// File version\n1\n0\n");
        // The title finds its letters through this setting, so it has to be in place before Load.
        Engine::Instance()->SetConfigValue("title_comp", "title-letters.comp");
        demo = new RecordingState;
        Engine::Instance()->AddState("pet-demo", demo.GetPtr());
        title = new EsPetTitle;
        Engine::Instance()->AddState("pet-title", title.GetPtr());
    }

    bool Load() { return LoadState(*title); }
    // This hides the base's Enter, so the call must be qualified: a plain Enter(*title) would find
    // only this one, which takes no argument.
    void Enter() { GuiTest::Enter(*title); }

    RCPtr<RecordingState> demo;
    RCPtr<EsPetTitle> title;
};

TEST_F(EsPetTitleTest, TheNinetyFirstUpdateOfEachVisitStartsTheDemo)
{
    ASSERT_TRUE(Load()) << console;
    // A second visit shows that the idle time starts over on entry; if it ran on, the title would
    // leave during the 90 frames.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        Enter();
        // 90 frames of 1/30 s make 3 s, and the title leaves only when the time is greater than
        // that, so frame 91 is the first to do it.
        for (int frame = 0; frame < 90; ++frame) {
            RunFrame(1.0 / 30.0);
        }
        EXPECT_EQ(Current(), title.GetPtr()) << "3 s exactly is not past the time-out";
        RunFrame(1.0 / 30.0);
        EXPECT_EQ(Current(), demo.GetPtr());
        EXPECT_FALSE(Engine::Instance()->IsInTransition()) << "at once";
    }
}

TEST_F(EsPetTitleTest, DrawsTheBackgroundBlackAndTheLettersOneAboveTheOrigin)
{
    ASSERT_TRUE(Load()) << console;
    EXPECT_EQ(title->GetTextHeight(), 1.0f);
    EXPECT_EQ(title->GetCharacters().GetCount(), 1);
    Enter();
    // Drops the calls made by loading and entering, so that the record holds those of the one
    // Draw.
    gl->Clear();
    title->Draw();
    const std::vector<RecordingGL::Call>& calls = gl->Calls();
    bool blackBeforeFirstQuad = false;
    std::vector<float> colour;
    bool lifted = false;
    for (size_t i = 0; i < calls.size(); ++i) {
        // The last colour set is remembered, since a quad's own call does not carry it.
        if (calls[i].name == "SetColour") {
            colour = calls[i].args;
        }
        if (calls[i].name == "DrawQuad" && !blackBeforeFirstQuad) {
            blackBeforeFirstQuad = colour == std::vector<float>{0, 0, 0, 1};
        }
        // The lift counts only when the turn is the very next call; the bound on i keeps the look
        // ahead inside the record.
        if (calls[i].name == "Translate" && calls[i].args == std::vector<float>{0, 1, 0} && i + 1 < calls.size()) {
            lifted = lifted || (calls[i + 1].name == "RotateX" && calls[i + 1].args == std::vector<float>{90});
        }
    }
    EXPECT_TRUE(blackBeforeFirstQuad);
    EXPECT_TRUE(lifted) << "up 1.0, then stood up";
}

// Black over a black clear changes no pixel: the title leaves its background out then, and
// draws it over any other clear.
TEST_F(EsPetTitleTest, TheBlackBackgroundIsLeftOutOnlyOverABlackClear)
{
    ASSERT_TRUE(Load()) << console;
    Enter();
    struct Case
    {
        float clear;
        bool drawn;
    };
    // The grey case shows that the background is left out for black alone, not for dark colours in
    // general.
    for (const Case c : {Case{0.0f, false}, Case{0.5f, true}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.clear);
        Engine::Instance()->SetClearColour(c.clear, c.clear, c.clear);
        gl->Clear();
        title->Draw();
        // The background is recognised by its colour, opaque black, which the title sets only when
        // it draws it.
        const std::vector<RecordingGL::Call> colours = gl->Named("SetColour");
        const bool black = std::any_of(colours.begin(), colours.end(), [](const RecordingGL::Call& call) {
            return call.args == std::vector<float>{0, 0, 0, 1};
        });
        EXPECT_EQ(black, c.drawn);
    }
    // The clear colour belongs to the Engine, not to the title, so white is put back whatever the
    // last case was.
    Engine::Instance()->SetClearColour(1.0f, 1.0f, 1.0f);
}

TEST_F(EsPetTitleTest, LettersThatDoNotLoadFailTheLoad)
{
    std::filesystem::remove(Folder().Path() / "title-letters.comp");
    EXPECT_FALSE(Load());
    EXPECT_NE(console.find("Failed to load title letters."), std::string::npos) << console;
}

// Loads the load-failed screen from a one-button layout, with the title as a recording state for
// its OK button to lead to.
class EsPetLoadFailedTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        title = new RecordingState;
        Engine::Instance()->AddState("pet-title", title.GetPtr());
        screen = new EsPetLoadFailed;
    }
    bool Load(const std::string& buttonName)
    {
        Folder().Write("layout-vnx-load-failed.txt",
                       "// File version\n1\n1\ngui-text-button\n" + buttonName + "\n0\n6\n2\n9\n10\nOK\nface\n1\n");
        return LoadState(*screen);
    }
    // The cell must lie on the button that Load's layout places. A miss would let the click during
    // the fade pass for nothing; the last click of the test shows that it hits.
    void ClickOk() { ClickCell(12.0f, 11.0f); }

    RCPtr<RecordingState> title;
    RCPtr<EsPetLoadFailed> screen;
};

TEST_F(EsPetLoadFailedTest, OkDuringAFadeDoesNothingAndLaterGoesToTheTitle)
{
    ASSERT_TRUE(Load("ok-button")) << console;
    Engine* engine = Engine::Instance();
    // The screen is current at once while the fade still runs, which is the moment the first click
    // needs.
    engine->ChangeStateTo(RCPtr<EngineState>(screen.GetPtr()), Engine::CHANGE_NOW_FADE_IN);
    ASSERT_TRUE(engine->IsInTransition());
    ClickOk();
    EXPECT_EQ(Current(), screen.GetPtr());
    // The limit of 300 turns a fade that never ends into a failed test instead of a hang.
    for (int frame = 0; frame < 300 && engine->IsInTransition(); ++frame) {
        RunFrame();
    }
    for (int frame = 0; frame < 300; ++frame) {
        RunFrame();
    }
    EXPECT_EQ(Current(), screen.GetPtr()) << "it never leaves by itself";
    ClickOk();
    EXPECT_EQ(Current(), title.GetPtr());
}

TEST_F(EsPetLoadFailedTest, ALayoutWithoutTheOkButtonFailsTheLoad)
{
    // The layout itself is whole; only the button's name differs from the one the screen looks
    // for.
    EXPECT_FALSE(Load("cancel-button"));
    EXPECT_NE(console.find("Failed to load GUI for load failed"), std::string::npos) << console;
}

} // namespace
