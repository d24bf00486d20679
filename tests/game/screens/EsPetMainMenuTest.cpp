// The game's main menu: its slide and sound on each entry, what leaving it leaves alone, where
// each item leads, its idle time-out and its menu file.
#include "support/GuiTesting.h"

#include "core/state/GameState.h"
#include "core/state/PlayerInfo.h"
#include "game/screens/EsPetMainMenu.h"
#include "gui/screens/EngineStateChoosePlayer.h"
#include "gui/screens/EngineStateGetPlayerName.h"
#include "gui/menus/GuiSendable.h"
#include "runtime/Engine.h"
#include "runtime/PlayerNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Runs the main menu inside the Engine, with the screens its items lead to filed under their state
// names, and checks where clicks and the idle time take the player. SetUp writes the files and
// files the states but does not load the menu: a test calls LoadState first, then Open for a visit
// and Settle before it clicks, since the items lie below the screen until the slide has run. The
// Engine and the list of sounds carry over between the visits of one test, so some checks compare
// running totals.
const char* const kMenu = "// File version\n1\n4\nPlay\nPlayers\nOptions\nQuit\n";

class MainMenuTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Folder().Write("pet-main-menu.txt", kMenu);
        Folder().Write("player-name-button.txt", "// File version\n1\n0\n1\n1\n0\n0\nItem\nface\n1\n");
        // Without this file there are no profiles, the state that the first case of the Play test
        // needs.
        std::filesystem::remove(Folder().Path() / "playernames.cfg");
        Engine* engine = Engine::Instance();
        choose = new EngineStateChoosePlayer;
        getName = new EngineStateGetPlayerName;
        engine->AddState("choose-player", choose.GetPtr());
        engine->AddState("get-name", getName.GetPtr());
        // These three only record what happens to them; the two name screens above are real ones,
        // because the Play test reads back the values the menu gives them.
        for (const char* name : {"options", "player-maint", "pet-demo"}) {
            others[name] = new RecordingState;
            engine->AddState(name, others[name].GetPtr());
        }
        menu = new EsPetMainMenu;
        engine->AddState("pet-main-menu", menu.GetPtr());
    }

    void Open()
    {
        // Leaving the menu prints "MAIN MENU!! active: 0", so this change stays outside the
        // capture: on a second visit that line would otherwise join the "active: 1" line that the
        // tests compare exactly.
        Enter(*a);
        testing::internal::CaptureStdout();
        Enter(*menu);
        console = testing::internal::GetCapturedStdout();
    }
    void Settle()
    {
        // After these 30 frames the items stand within 0.01 of their final rows, where ClickItem
        // expects them.
        for (int frame = 0; frame < 30; ++frame) {
            RunFrame();
        }
    }
    // A click on item i (the menu at top 4, left 7, items 11 x 2 every 2.3 rows).
    void ClickItem(int i) { ClickCell(12.0f, 5.0f + 2.3f * static_cast<float>(i)); }
    // Counts over the whole record of calls, which Open does not clear, so the result is a total
    // since the test began and not the number for one visit.
    int PortalSounds() const
    {
        int n = 0;
        for (const std::string& call : sound->calls) {
            n += call.find("navigate_40.wav") != std::string::npos ? 1 : 0;
        }
        return n;
    }
    // The tops are absolute rows, not offsets within the menu, so they can be compared with the
    // screen's rows.
    std::vector<float> ItemTops() const
    {
        std::vector<float> tops;
        for (int i = 0; i < menu->GetMenu()->GetNumChildren(); ++i) {
            float top = 0.0f;
            float left = 0.0f;
            menu->GetMenu()->GetChild(i)->GetAbsolutePos(top, left);
            tops.push_back(top);
        }
        return tops;
    }
    // Use only the names SetUp filed: operator[] on the map adds an empty pointer for an unknown
    // one instead of failing.
    EngineState* Other(const char* name) { return others[name].GetPtr(); }

    RCPtr<EsPetMainMenu> menu;
    RCPtr<EngineStateChoosePlayer> choose;
    RCPtr<EngineStateGetPlayerName> getName;
    std::map<std::string, RCPtr<RecordingState>> others;
};

TEST_F(MainMenuTest, EachEntrySlidesTheItemsInWithTheSoundAndLeavingTouchesNothing)
{
    ASSERT_TRUE(LoadState(*menu)) << console;
    // The second visit shows that the slide begins again from row 24 and the sound plays again,
    // rather than both happening once after the load.
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        Open();
        EXPECT_EQ(console, "MAIN MENU!! active: 1\n");
        EXPECT_EQ(PortalSounds(), visit);
        EXPECT_EQ(ItemTops(), std::vector<float>(4, 24.0f)) << "below the screen";
        Settle();
        const std::vector<float> tops = ItemTops();
        ASSERT_EQ(tops.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            // The settled tops are 4, 6.3, 8.6 and 10.9.
            EXPECT_NEAR(tops[i], 4.0f + 2.3f * static_cast<float>(i), 0.01f) << i;
        }
    }
    // Added while the menu is current, so that the record can tell leaving, which keeps it, from
    // the next entry, which drops it.
    Engine::Instance()->GetGameState()->AddPlayerInfo(new PlayerInfo(0, "kept", false, false));
    const size_t sounds = sound->calls.size();
    const std::vector<float> tops = ItemTops();
    testing::internal::CaptureStdout();
    Enter(*a);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "MAIN MENU!! active: 0\n");
    EXPECT_EQ(sound->calls.size(), sounds);
    EXPECT_EQ(ItemTops(), tops);
    EXPECT_EQ(Engine::Instance()->GetGameState()->GetNumPlayerInfos(), 1) << "the records stay";
    EXPECT_EQ(menu->GetElapsedTime(), 0.0f);

    Open();
    EXPECT_EQ(Engine::Instance()->GetGameState()->GetNumPlayerInfos(), 0) << "each entry starts afresh";
}

TEST_F(MainMenuTest, PlayAsksForANameWithoutProfilesAndOffersTheChoiceWithThem)
{
    ASSERT_TRUE(LoadState(*menu)) << console;
    struct Case
    {
        // The text of "playernames.cfg" for the case.
        std::string names;
        const char* screen;
    };
    // A profile the player made, though it has no file yet.
    const Case cases[] = {{"", "get-name"},
                          {"// File version\n11\n\n1\nann\n" + std::to_string(MadeNameMark("ann")) + "\n", "choose-player"}};
    // The order matters: a names file once written stays in the folder, so the case without
    // profiles has to run first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        if (!c.names.empty()) {
            Folder().Write("playernames.cfg", c.names);
        }
        Open();
        Settle();
        // A value the menu would not give, so that the 0 found below must have been set by the
        // click and not left from before.
        getName->SetPlayerIndex(5);
        testing::internal::CaptureStdout();
        ClickItem(0);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(Current(), Engine::Instance()->GetState(c.screen).GetPtr());
        if (std::string(c.screen) == "get-name") {
            EXPECT_EQ(getName->GetPlayerIndex(), 0) << "set after the change";
        }
        EXPECT_EQ(choose->GetNumPlayers(), 1);
        GameState* state = Engine::Instance()->GetGameState();
        // Open has emptied the records on entry, so this one player comes from the click on Play.
        ASSERT_EQ(state->GetNumPlayerInfos(), 1) << "one player set up";
        EXPECT_EQ(state->GetPlayerInfo(0)->GetName(), "name1");
    }
}

TEST_F(MainMenuTest, PlayersAndOptionsOpenTheirScreensAndTheOptionsComeBackHere)
{
    ASSERT_TRUE(LoadState(*menu)) << console;
    Open();
    Settle();
    // Item 1 spans rows 6.3 to 8.3 and the click lands at 5 + 2.3 = 7.3, its middle.
    ClickItem(1);
    EXPECT_EQ(Current(), Other("player-maint"));
    // The click has left the menu, so it has to be entered and settled again before the next one.
    Open();
    Settle();
    ClickItem(2);
    EXPECT_EQ(Current(), Other("options"));
    EXPECT_EQ(Other("options")->GetNextStateName(), "pet-main-menu");
}

TEST_F(MainMenuTest, TheDemoTakesOverAfterTwentySecondsWhateverTheMouseDoes)
{
    ASSERT_TRUE(LoadState(*menu)) << console;
    Open();
    // Updates at 30 a second; the 600th ends the 20 s, give or take the rounding of its sum.
    const auto updateTo = [this](int update) {
        MoveMouse(update % 640, update % 480);
        Engine::Instance()->OnMouseMove(update % 640, update % 480);
        Engine::Instance()->SetTime(static_cast<double>(update) / 30.0);
        // The menu is updated directly, so the 601st call reaches it even if the 600th has already
        // changed the state.
        menu->Update();
    };
    for (int update = 1; update <= 599; ++update) {
        updateTo(update);
    }
    // Update 599 stands at 599 / 30 = 19.97 s, and the mouse has moved at each update without
    // putting the time-out off.
    EXPECT_EQ(Current(), menu.GetPtr()) << "short of 20 s";
    updateTo(600);
    updateTo(601);
    EXPECT_EQ(Current(), Other("pet-demo"));
}

TEST_F(MainMenuTest, AMissingOrShortMenuFileFailsTheLoad)
{
    struct Case
    {
        // Null stands for no file at all.
        const char* body;
        const char* message;
    };
    // The second file agrees with itself, three items counted and three named, so it fails for
    // having fewer items than the menu needs.
    const Case cases[] = {
        {nullptr, "Couldn't open Main menu file"},
        {"// File version\n1\n3\nPlay\nPlayers\nOptions\n", "Failed to load Main menu file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::filesystem::remove(Folder().Path() / "pet-main-menu.txt");
        if (c.body) {
            Folder().Write("pet-main-menu.txt", c.body);
        }
        // A new menu for each case, so that nothing loaded by an earlier one can hide the failure.
        const RCPtr<EsPetMainMenu> fresh = new EsPetMainMenu;
        EXPECT_FALSE(LoadState(*fresh));
        EXPECT_NE(console.find(c.message), std::string::npos) << console;
    }
}

} // namespace
