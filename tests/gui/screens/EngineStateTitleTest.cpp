// The text screens' 3-D line and timer, and the engine's title: its buttons, its song and its
// failures.
#include "support/GuiTesting.h"

#include "gui/screens/EngineStateTitle.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "scene/solids/SolidComposite.h"
#include "scene/text3d/Text3dMaker.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Steps the text screens and the title through engine frames of known length, and sends clicks and
// keys through the engine. SetUp writes the title's files and registers a recording state under
// the name the start button leads to, so a test can tell where a click went. Tests that need the
// buttons call LoadTitle before Enter; the timer tests use subclasses that count timeouts instead
// of acting on them.
class TitleTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Text3dMaker::Instance()->Init();
        WriteTitleFiles();
        menu = new RecordingState;
        Engine::Instance()->AddState("pet-main-menu", menu.GetPtr());
        title = new EngineStateTitle;
    }

    bool LoadTitle() { return LoadState(*title); }
    // This name hides the base class's Enter, so the call has to be qualified.
    void Enter() { GuiTest::Enter(*title); }

    RCPtr<RecordingState> menu;
    RCPtr<EngineStateTitle> title;
};

TEST_F(TitleTest, TextScreenTimesOutAtHalfItsTimeWhenDrawAndUpdateBothAdvanceIt)
{
    struct Timed : EngineStateText
    {
        int timeouts = 0;
        void OnTimeout() override { ++timeouts; }
    };
    const RCPtr<Timed> screen = new Timed;
    screen->SetTimeout(1.0f);
    Engine::Instance()->ChangeStateTo(RCPtr<EngineState>(screen.GetPtr()), StateChange::NOW);
    // Each frame counts double: 15 frames make 15 * 2/30 = 1 s, which only reaches the limit, and
    // the 16th passes it at 1.07 s.
    for (int frame = 0; frame < 15; ++frame) {
        RunFrame(1.0 / 30.0);
    }
    EXPECT_EQ(screen->timeouts, 0);
    RunFrame(1.0 / 30.0);
    EXPECT_GE(screen->timeouts, 1) << "past 1 s after 16 frames of 2/30 s each";
}

TEST_F(TitleTest, StartClickGoesToTheMainMenuAtOnceAndIsDroppedDuringAFade)
{
    ASSERT_TRUE(LoadTitle()) << console;
    Enter();
    Engine::Instance()->ChangeState(nameA, StateChange::FADE_OUT);
    // This click hits the start button while the fade is running. Had it been kept for later, the
    // fade would end in the main menu and not in state a.
    ClickCell(12.0f, 13.0f);
    EXPECT_EQ(Current(), title.GetPtr());
    for (int frame = 0; frame < 300 && Engine::Instance()->IsInTransition(); ++frame) {
        RunFrame();
    }
    ASSERT_EQ(Current(), a.GetPtr()) << "the fade went on to its own state";
    Enter();
    ASSERT_FALSE(Engine::Instance()->IsInTransition());
    ClickCell(2.0f, 2.0f);
    EXPECT_EQ(Current(), title.GetPtr()) << "a click beside the button";
    ClickCell(12.0f, 13.0f);
    EXPECT_EQ(Current(), menu.GetPtr());
}

TEST_F(TitleTest, EscAsksToQuitAndTheSongStartsOnceAcrossVisits)
{
    // The Engine remembers the last song of the process: a name of this test's own.
    Engine::Instance()->SetConfigValue("title_song", "title-esc.it");
    ASSERT_TRUE(LoadTitle()) << console;
    Enter();
    Engine::Instance()->ChangeState("pet-main-menu", StateChange::NOW);
    Enter();
    int songs = 0;
    for (const std::string& call : sound->calls) {
        // Adds 1 for a call that begins with PlaySong and names this song; rfind from position 0
        // tests only the beginning.
        songs += call.rfind("PlaySong", 0) == 0 && call.find("title-esc.it") != std::string::npos;
    }
    EXPECT_EQ(songs, 1);
    // Another key goes first, to show that not every key asks to quit. 27 is the code of Esc.
    Engine::Instance()->OnKey('A', true);
    EXPECT_FALSE(IsQuitRequested());
    Engine::Instance()->OnKey(27, true);
    EXPECT_TRUE(IsQuitRequested());
}

TEST_F(TitleTest, TimesOutTenSecondsAfterEachActivation)
{
    struct Timed : EngineStateTitle
    {
        int timeouts = 0;
        void OnTimeout() override { ++timeouts; }
    };
    const RCPtr<Timed> screen = new Timed;
    for (int visit = 0; visit < 2; ++visit) {
        // Going to state a first makes the second visit a real activation, which must start the
        // time again.
        Engine::Instance()->ChangeState(nameA, StateChange::NOW);
        Engine::Instance()->ChangeStateTo(RCPtr<EngineState>(screen.GetPtr()), StateChange::NOW);
        screen->timeouts = 0;
        // 298 frames are 9.93 s, just short of the limit; the four after them bring it to 10.07 s.
        for (int frame = 0; frame < 298; ++frame) {
            RunFrame(1.0 / 30.0);
        }
        EXPECT_EQ(screen->timeouts, 0) << visit;
        for (int frame = 0; frame < 4; ++frame) {
            RunFrame(1.0 / 30.0);
        }
        EXPECT_GE(screen->timeouts, 1) << visit;
    }
}

// The background picture is not among them: the texture server keeps what an earlier test of
// this process loaded.
TEST_F(TitleTest, EachMissingButtonFileFailsTheLoadWithItsMessage)
{
    struct Case
    {
        const char* missing;
        const char* message;
    };
    const Case cases[] = {{"start-button.txt", "Failed to load title start button."},
                          {"exit-button.txt", "Failed to load title exit button."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Puts back the file the previous case removed, so exactly one button file is missing each
        // time.
        WriteTitleFiles();
        std::filesystem::remove(Folder().Path() / c.missing);
        title = new EngineStateTitle;
        EXPECT_FALSE(LoadTitle());
        EXPECT_NE(console.find(c.message), std::string::npos) << console;
    }
}

} // namespace
