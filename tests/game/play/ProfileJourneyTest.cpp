// A player's way through the profiles from the program's start, on the build's data and the
// recording renderer: a rename, a delete, the options and back, and the choice of a new profile
// that starts the game, with the save folder looked at after each step.
#include "core/state/GameState.h"
#include "core/state/PlayerInfo.h"
#include "runtime/Engine.h"
#include "support/ConsoleErrors.h"
#include "support/GameRunInput.h"
#include "support/ProgramJourney.h"
#include "support/ProfileTesting.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Cells of the shipped profile screens: a profile row's edit and delete buttons (columns 12
// and 16, row 3.5 + 2.3 i), the question's delete button (row 5) and the options' last item,
// back (row 3 + 3 x 2.3).
constexpr float EDIT_COLUMN = 14.0f;
constexpr float DELETE_COLUMN = 18.0f;
float RowButtonsRow(const int i) { return 4.0f + 2.3f * static_cast<float>(i); }
constexpr float QUESTION_DELETE_ROW = 6.0f;
constexpr float OPTIONS_BACK_ROW = 3.0f + 3.0f * 2.3f + 1.0f;

class ProfileJourney : public ProgramJourney
{
};

TEST_F(ProfileJourney, ProfilesAreRenamedAndDeletedTheOptionsComeBackAndANewOneStartsTheGame)
{
    save.Write("playernames.cfg", PlayerNamesFile({"ann", "cat"}));
    for (const char* name : {"ann", "cat"}) {
        save.Write(std::string(name) + ".tovu2", std::string(name) + "'s zoo");
        save.Write(std::string(name) + "-prog.txt", std::string(name) + "'s progress");
    }
    RunUntil("pet-title");
    ASSERT_EQ(CurrentStateName(), "pet-title") << console;
    Click(START_COLUMN, START_ROW);
    ASSERT_EQ(CurrentStateName(), "pet-main-menu");
    EXPECT_EQ(Saved(), (std::set<std::string>{"gs.cfg", "playernames.cfg", "ann.tovu2", "ann-prog.txt", "cat.tovu2",
                                              "cat-prog.txt"}));

    // A rename moves the list's entry and the files.
    Click(MENU_COLUMN, MenuItemRow(PLAYERS));
    ASSERT_EQ(CurrentStateName(), "player-maint");
    Click(EDIT_COLUMN, RowButtonsRow(0));
    ASSERT_EQ(CurrentStateName(), "player-edit");
    Type("\b\b\bbea\r");
    ASSERT_EQ(CurrentStateName(), "pet-main-menu");
    EXPECT_EQ(save.Read("playernames.cfg"), PlayerNamesFile({"BEA", "cat"}, {"BEA"}));
    EXPECT_EQ(Saved(), (std::set<std::string>{"gs.cfg", "playernames.cfg", "BEA.tovu2", "BEA-prog.txt", "cat.tovu2",
                                              "cat-prog.txt"}));
    EXPECT_EQ(save.Read("BEA.tovu2"), "ann's zoo");

    // A delete asks first, then takes the entry and its files.
    Click(MENU_COLUMN, MenuItemRow(PLAYERS));
    ASSERT_EQ(CurrentStateName(), "player-maint");
    Click(DELETE_COLUMN, RowButtonsRow(1));
    ASSERT_EQ(CurrentStateName(), "player-delete");
    EXPECT_EQ(save.Read("playernames.cfg"), PlayerNamesFile({"BEA", "cat"}, {"BEA"})) << "nothing goes before the answer";
    Click(MENU_COLUMN, QUESTION_DELETE_ROW);
    ASSERT_EQ(CurrentStateName(), "pet-main-menu");
    EXPECT_EQ(save.Read("playernames.cfg"), PlayerNamesFile({"BEA"}, {"BEA"}));
    const std::set<std::string> afterDelete = {"gs.cfg", "playernames.cfg", "BEA.tovu2", "BEA-prog.txt"};
    EXPECT_EQ(Saved(), afterDelete);

    // The options and back to the menu, nothing changed.
    Click(MENU_COLUMN, MenuItemRow(OPTIONS));
    ASSERT_EQ(CurrentStateName(), "options");
    Click(MENU_COLUMN, OPTIONS_BACK_ROW);
    ASSERT_EQ(CurrentStateName(), "pet-main-menu");
    EXPECT_EQ(Saved(), afterDelete);

    // The choice offers the stored name and a new one; the new one is stored and starts the
    // game for it.
    Click(MENU_COLUMN, MenuItemRow(PLAY));
    ASSERT_EQ(CurrentStateName(), "choose-player");
    Click(MENU_COLUMN, ChoiceRow(1));
    ASSERT_EQ(CurrentStateName(), "get-name");
    Type("dan\r");
    EXPECT_EQ(save.Read("playernames.cfg"), PlayerNamesFile({"BEA", "DAN"}, {"BEA"}));
    const PlayerInfo* record = Engine::Instance()->GetGameState()->GetPlayerInfo(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetName(), "DAN");
    RunUntil("pet-main");
    EXPECT_EQ(CurrentStateName(), "pet-main");
    EXPECT_EQ(save.Read("BEA.tovu2"), "ann's zoo");

    EXPECT_EQ(ErrorLines(console), std::vector<std::string>{});
}

} // namespace
