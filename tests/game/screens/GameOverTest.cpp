// The game-over screen: the loss's notice first, then the line fading in with yes and no; the
// fade shared by visits; the hand-over from the loss.
#include "support/GuiTesting.h"

#include "game/screens/EsPetGameOver.h"
#include "game/save/PetAccessors.h"
#include "runtime/Engine.h"
#include "zoo/pets/GameLoss.h"
#include "zoo/items/PetCounters.h"
#include "zoo/view/TutorialBox.h"

#include <gmock/gmock.h>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Checks the game-over screen together with the hint box, which decides what the screen does:
// while the box shows, clicks go to it and the fade stays at 0; once it is gone, the line fades in
// and the buttons answer. The box, the pet counters and the open-game flag belong to the program
// and not to the screen, so SetUp and TearDown put them back around each test. The screen is
// loaded and filed in SetUp, and a test enters it directly or reaches it through the loss.
class GameOver : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Folder().Write("button-yes.txt", "// File version\n1\n0\n2\n1\n0\n0\nYes\nface\n1\n");
        Folder().Write("button-no.txt", "// File version\n1\n0\n2\n1\n0\n0\nNo\nface\n1\n");
        Engine* engine = Engine::Instance();
        engine->AddState("pet-start", start.GetPtr());
        engine->AddState("pet-title", title.GetPtr());
        engine->AddState("pet-game-over", screen.GetPtr());
        ASSERT_TRUE(LoadState(*screen)) << console;
        TutorialBox::Instance()->Unlock();
        TutorialBox::Instance()->Clear();
        ResetPetCounters();
        // The fade is the program's: a box drawn once puts it back to 0 for each test.
        ShowBox();
        // Drawing with the box open is what resets the fade, so the box is shown before this and
        // cleared only after it.
        screen->Draw();
        TutorialBox::Instance()->Clear();
    }
    void TearDown() override
    {
        TutorialBox::Instance()->Unlock();
        TutorialBox::Instance()->Clear();
        // The loss test opens the game; should it stop early, the flag would stay set for later
        // tests.
        SetGameOpen(false);
        GuiTest::TearDown();
    }

    static void ShowBox() { TutorialBox::Instance()->AddText("Your pet got eaten!*"); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            RunFrame();
        }
    }
    // The yes and no buttons: 4 x 2 at row 11, columns 8 and 12.
    void ClickYes() { ClickCell(10.0f, 12.0f); }
    // The middle of the button: 12 + 2 across and 11 + 1 down.
    void ClickNo() { ClickCell(14.0f, 12.0f); }

    RCPtr<RecordingState> start = new RecordingState;
    RCPtr<RecordingState> title = new RecordingState;
    RCPtr<EsPetGameOver> screen = new EsPetGameOver;
};

TEST_F(GameOver, TheLossHandsOverWithTheNoticeInTheLockedBoxAndTheScreenUnlocksIt)
{
    // With one herbivore counted the loss is refused, and nothing is shown; the reset below takes
    // the count away, so the same call then ends the game.
    CountHatchedHerbivore();
    EXPECT_FALSE(EndGameIfNoHerbivores("Your last pet got eaten!*"));
    EXPECT_FALSE(TutorialBox::Instance()->IsVisible());
    ResetPetCounters();
    // A hint already in the box, to show that the notice replaces it: afterwards the queue is
    // empty and the first page is the notice.
    TutorialBox::Instance()->AddText("an older hint");
    SetGameOpen(true);
    EXPECT_TRUE(EndGameIfNoHerbivores("Your last pet got eaten!*"));
    EXPECT_TRUE(TutorialBox::Instance()->IsLocked());
    EXPECT_EQ(TutorialBox::Instance()->GetQueueLength(), 0u);
    EXPECT_THAT(TutorialBox::Instance()->GetPages().front().front(), testing::HasSubstr("Your last pet"));
    EXPECT_TRUE(Engine::Instance()->IsInTransition());
    // The change comes through a fade, so frames run until the screen is current; the limit keeps
    // a lost change from hanging the test.
    for (int frame = 0; frame < 100 && Current() != screen.GetPtr(); ++frame) {
        RunFrame();
    }
    ASSERT_EQ(Current(), screen.GetPtr());
    // The box was locked for the hand-over and is freed by the screen, while the notice itself
    // stays up to be read.
    EXPECT_FALSE(TutorialBox::Instance()->IsLocked());
    EXPECT_TRUE(TutorialBox::Instance()->IsVisible());
    EXPECT_FALSE(IsGameOpen());
}

TEST_F(GameOver, WhileTheBoxShowsClicksReachOnlyTheBox)
{
    Enter(*screen);
    ShowBox();
    Frames(40);
    // Holds the number of characters shown so far, taken while the page is still being written
    // out, so that a click which completes it changes the number.
    const int page = TutorialBox::Instance()->GetCharsShown();
    // Aimed at the yes button, yet the box takes the click: the state stays and the page is
    // completed.
    ClickYes();
    EXPECT_EQ(Current(), screen.GetPtr());
    EXPECT_NE(TutorialBox::Instance()->GetCharsShown(), page) << "the click showed the whole page";
    EXPECT_EQ(screen->GetFade(), 0.0f);
}

TEST_F(GameOver, TheLineFadesInOverFourSecondsToExactlyOneAndAVisitWithoutTheBoxStartsThere)
{
    Enter(*screen);
    // With 120 frames to the four seconds, 119 give about 0.992, just short of full.
    Frames(119);
    EXPECT_LT(screen->GetFade(), 1.0f);
    EXPECT_GT(screen->GetFade(), 0.98f);
    // Runs past the 120th frame, so the exact 1 shows that the fade is held there and does not
    // overshoot.
    Frames(5);
    EXPECT_EQ(screen->GetFade(), 1.0f);
    Frames(30);
    EXPECT_EQ(screen->GetFade(), 1.0f);

    // The fade survives leaving and entering again, because it is reset by the box and not by a
    // visit.
    Enter(*title);
    Enter(*screen);
    RunFrame();
    EXPECT_EQ(screen->GetFade(), 1.0f);
    // The box opening again hides the line and starts the fade over.
    ShowBox();
    RunFrame();
    EXPECT_EQ(screen->GetFade(), 0.0f);
}

TEST_F(GameOver, YesStartsAgainAtOnceNoFadesToTheTitleAndYesDuringThatFadeDoesNothing)
{
    Enter(*screen);
    RunFrame();
    ClickYes();
    EXPECT_EQ(Current(), start.GetPtr());
    // Yes changes the state without a fade, unlike no, which keeps this screen current while its
    // fade runs.
    EXPECT_FALSE(Engine::Instance()->IsInTransition());

    Enter(*screen);
    RunFrame();
    ClickNo();
    EXPECT_EQ(Current(), screen.GetPtr());
    EXPECT_TRUE(Engine::Instance()->IsInTransition());
    Engine::Instance()->OnMouseButton(true, false, false);
    Engine::Instance()->OnMouseButton(false, false, false);
    for (int frame = 0; frame < 100 && Current() == screen.GetPtr(); ++frame) {
        RunFrame();
    }
    EXPECT_EQ(Current(), title.GetPtr());
    // The one activation is that of the first yes; the second visit adds none.
    EXPECT_EQ(start->Count("SetActive 1"), 1);
}

TEST_F(GameOver, AButtonFileThatDoesNotLoadFailsTheLoad)
{
    for (const char* missing : {"button-yes.txt", "button-no.txt"}) {
        SCOPED_TRACE(missing);
        const std::string body = "// File version\n1\n0\n2\n1\n0\n0\nButton\nface\n1\n";
        // Both files are written anew in each round before one is removed, so only the named one
        // is missing and the error can be tied to it.
        Folder().Write("button-yes.txt", body);
        Folder().Write("button-no.txt", body);
        std::filesystem::remove(Folder().File(missing));
        // The fixture's screen has already loaded its buttons, so a new one is needed to meet the
        // missing file.
        const RCPtr<EsPetGameOver> broken = new EsPetGameOver;
        EXPECT_FALSE(LoadState(*broken));
        EXPECT_THAT(console, testing::HasSubstr(missing));
    }
}

} // namespace
