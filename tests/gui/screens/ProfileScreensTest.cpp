// The profile choice and the new-player screen: the buttons the stored names give, the choice
// of two players, where each button leads, what a typed name becomes in "playernames.cfg", and
// the texts used as formats.
#include "support/ProfileTesting.h"

#include "core/state/GameState.h"
#include "core/state/PlayerInfo.h"
#include "core/files/StringTable.h"
#include "gui/screens/EngineStateChoosePlayer.h"
#include "gui/screens/EngineStateGetPlayerName.h"
#include "gui/elements/GuiTextButton.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "runtime/PlayerNames.h"
#include "runtime/SpecialEvent.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>


using namespace Tovu;
using namespace TovuTest;

namespace
{

class ChoiceTest : public ProfileTest
{
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        choose = new EngineStateChoosePlayer;
        getName = new EngineStateGetPlayerName;
        Engine* engine = Engine::Instance();
        engine->AddState("choose-player", choose.GetPtr());
        engine->AddState("get-name", getName.GetPtr());
        EngineStateChoosePlayer::SetNextStateName("pet-start");
        EngineStateChoosePlayer::SetBackStateName("pet-title");
        ASSERT_TRUE(LoadState(*choose)) << console;
        ASSERT_TRUE(LoadState(*getName)) << console;
    }

    // A choice for n players, with records the engine's tests make themselves (the game makes
    // its own), then the choice screen.
    void StartChoice(int n)
    {
        choose->SetNumPlayers(n);
        GameState* state = Engine::Instance()->GetGameState();
        state->ClearPlayerInfos();
        for (int i = 0; i < n; ++i) {
            state->AddPlayerInfo(new PlayerInfo(i, "name" + std::to_string(i + 1), false, false));
        }
        // From another state: a change to the current one does nothing.
        Enter(*a);
        Enter(*choose);
        Settle();
    }
    // The new-player screen for player index, as the menu and the choice open it.
    void StartGetName(int players, int index)
    {
        StartChoice(players);
        Engine::Instance()->ChangeState("get-name", Engine::CHANGE_NOW);
        getName->SetPlayerIndex(index);
    }
    // A click on name button i (column 7, rows 3 + 2.3 i; 11 x 2).
    void ClickName(int i) { ClickCell(12.0f, 4.0f + 2.3f * static_cast<float>(i)); }
    static std::string RecordName(int i)
    {
        const PlayerInfo* record = Engine::Instance()->GetGameState()->GetPlayerInfo(i);
        return record ? record->GetName() : "(none)";
    }
    std::string Caption(int i) const
    {
        const auto* text = dynamic_cast<GuiTextButton*>(choose->GetButton(i)->GetChild(0).GetPtr());
        return text ? text->GetCaption().GetText() : "";
    }

    int Clicks() const
    {
        int clicks = 0;
        for (const std::string& call : sound->calls) {
            clicks += call.find("PlayWav") == 0 && call.find("click.wav") != std::string::npos ? 1 : 0;
        }
        return clicks;
    }

    RCPtr<EngineStateChoosePlayer> choose;
    RCPtr<EngineStateGetPlayerName> getName;
};

// One button offers a new name: none past it is shown, greyed or not.
TEST_F(ChoiceTest, TheStoredNamesFillTheButtonsAndTheFirstFreeOneOffersANewName)
{
    struct Case
    {
        std::vector<std::string> stored;
        std::vector<std::string> captions;
        std::vector<bool> enabled;
    };
    const Case cases[] = {
        {{}, {"new name", "new name", "new name", "new name"}, {true, false, false, false}},
        {{"ann"}, {"ann", "new name", "new name", "new name"}, {true, true, false, false}},
        {{"ann", "bea"}, {"ann", "bea", "new name", "new name"}, {true, true, true, false}},
        {{"ann", "bea", "cy", "di"}, {"ann", "bea", "cy", "di"}, {true, true, true, true}},
        {{"ann", "bea", "cy", "di", "ed"}, {"ann", "bea", "cy", "di"}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.size());
        WriteNames(c.stored);
        StartChoice(1);
        for (int i = 0; i < EngineStateChoosePlayer::NUM_BUTTONS; ++i) {
            EXPECT_EQ(choose->GetButtonName(i), c.captions[i]) << i;
            EXPECT_EQ(Caption(i), c.captions[i]) << i;
            EXPECT_EQ(choose->GetButton(i)->IsEnabled(), c.enabled[i]) << i;
            EXPECT_EQ(choose->IsButtonShown(i), c.enabled[i]) << i;
            if (!c.enabled[i]) {
                continue;
            }
            float top = 0.0f;
            float left = 0.0f;
            choose->GetButton(i)->GetAbsolutePos(top, left);
            EXPECT_NEAR(top, 3.0f + 2.3f * static_cast<float>(i), 0.01f) << i;
            EXPECT_NEAR(left, 7.0f, 0.01f) << i;
        }
        // No greyed button is drawn (one would be at 0.4 of its colour's opacity).
        gl->Clear();
        RunFrame();
        bool greyed = false;
        for (const RecordingGL::Call& call : gl->Named("SetColour")) {
            greyed = greyed || call.args.at(3) == 0.4f;
        }
        EXPECT_FALSE(greyed);
    }
}

TEST_F(ChoiceTest, EachOfTwoPlayersTakesANameAndTheSecondCannotTakeTheFirstsName)
{
    WriteNames({"ann", "bea", "cy"});
    StartChoice(2);
    EXPECT_EQ(choose->GetCurrentPlayer(), 0);
    ClickName(1);
    EXPECT_EQ(RecordName(0), "bea");
    EXPECT_EQ(Current(), choose.GetPtr()) << "the second player chooses";
    EXPECT_EQ(choose->GetCurrentPlayer(), 1) << "the prompt shows player 2";
    EXPECT_FALSE(choose->GetButton(1)->IsEnabled());
    EXPECT_TRUE(choose->GetButton(0)->IsEnabled());
    EXPECT_TRUE(choose->GetButton(3)->IsEnabled()) << "new name";
    Settle();
    ClickName(1);
    EXPECT_EQ(Current(), choose.GetPtr()) << "greyed: no click";
    ClickName(2);
    EXPECT_EQ(RecordName(1), "cy");
    EXPECT_EQ(Current(), start.GetPtr()) << "the next-state name";
}

TEST_F(ChoiceTest, ButtonsLeadToTheNextStateToGetNameWithThePlayerOrBack)
{
    WriteNames({"ann"});
    StartChoice(1);
    ClickName(0);
    EXPECT_EQ(RecordName(0), "ann");
    EXPECT_EQ(Current(), start.GetPtr());

    StartChoice(2);
    ClickName(0);
    Settle();
    ClickName(1);
    EXPECT_EQ(Current(), getName.GetPtr()) << "new name";
    EXPECT_EQ(getName->GetPlayerIndex(), 1) << "for the second player";

    StartChoice(1);
    ClickCell(12.0f, 4.0f * 2.3f + 4.0f);
    EXPECT_EQ(Current(), title.GetPtr()) << "cancel: the back-state name";

    // A command that finds no button or no record does nothing.
    StartChoice(1);
    Engine::Instance()->GetGameState()->ClearPlayerInfos();
    choose->Choose(0);
    choose->Choose(7);
    choose->Choose(-1);
    EXPECT_EQ(Current(), choose.GetPtr());
}

TEST_F(ChoiceTest, ATypedNameIsStoredTrimmedAsItShowsAndNamesTheRecord)
{
    StartGetName(1, 0);
    EXPECT_EQ(Clicks(), 0);
    Type("  BOB \r");
    EXPECT_EQ(Folder().Read("playernames.cfg"), PlayerNamesFile({"BOB"})) << "made by the player";
    EXPECT_EQ(RecordName(0), "BOB");
    EXPECT_EQ(Current(), start.GetPtr());
    EXPECT_EQ(Clicks(), 4) << "each key press but the space bar";

    StartGetName(1, 0);
    Type("bob\r");
    EXPECT_EQ(getName->GetErrorText(), "That name is taken.");
    EXPECT_EQ(getName->GetEntry().GetText(), "BOB") << "kept";
    EXPECT_EQ(Current(), getName.GetPtr());
    Type("A");
    EXPECT_EQ(getName->GetErrorText(), "") << "the next key clears it";

    StartGetName(1, 0);
    Type("  \r");
    EXPECT_EQ(getName->GetErrorText(), "Please type a name.");
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"BOB"});

    // The OK button is Enter; the second of two players goes on to the next state.
    StartGetName(2, 1);
    Type("cy");
    ClickCell(3.0f, 14.0f);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"BOB", "CY"}));
    EXPECT_EQ(RecordName(1), "CY");
    EXPECT_EQ(Current(), start.GetPtr());

    // The first of two goes back to the choice for the second.
    StartGetName(2, 0);
    Type("di\r");
    EXPECT_EQ(Current(), choose.GetPtr());

    StartGetName(1, 0);
    ClickCell(11.0f, 14.0f);
    EXPECT_EQ(Current(), menu.GetPtr()) << "cancel: the main menu";
}

TEST_F(ChoiceTest, ANameThatCannotBeSavedIsTakenOutAgainAndThePlayerStays)
{
    WriteNames({"ann"});
    const std::string before = Folder().Read("playernames.cfg");
    StartGetName(1, 0);
    Type("bob");
    {
        const FileSizeLimit limit(8);
        testing::internal::CaptureStdout();
        getName->Finish();
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(Current(), getName.GetPtr());
    EXPECT_EQ(Folder().Read("playernames.cfg"), before);
    EXPECT_FALSE(PlayerNames::Instance()->Exists("BOB")) << "not kept in memory either";
    EXPECT_EQ(RecordName(0), "name1");
    EXPECT_NE(Engine::Instance()->GetTextWriter()->GetLines().back().find("Couldn't store"), std::string::npos);
}

TEST_F(ChoiceTest, APasteKeepsOnlyTheNameCharactersAndTheSpaceBarTypesABlank)
{
    StartGetName(1, 0);
    SpecialEventPaste paste("a/b\r\n..c\x01\xc3\xa9");
    testing::internal::CaptureStdout();
    Engine::Instance()->OnSpecialEvent(&paste);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(getName->GetErrorText(), "Not kept.");
    Type(" ");
    EXPECT_EQ(getName->GetEntry().GetText(), "ABC ");
}

// A character the name cannot take is refused with a word on the error line, at the key or in
// a paste, and the next key that is taken clears it.
TEST_F(ChoiceTest, ARefusedCharacterSaysWhyOnTheErrorLine)
{
    struct Case {
        const char* what;
        const char* typed;
        const char* pasted;
        const char* error;
        const char* text;
    };
    const Case cases[] = {
        {"the eleventh key", "ABCDEFGHIJK", "", "At most 10.", "ABCDEFGHIJ"},
        {"a name of 40 pasted", "", "abcdefghijabcdefghijabcdefghijabcdefghij", "At most 10.", "ABCDEFGHIJ"},
        {"a letter beyond A to Z pasted", "", "J\xc3\xb6rg", "Not kept.", "JRG"},
        {"none refused", "JO", "", "", "JO"},
    };
    for (const Case& c : cases) {
        StartGetName(1, 0);
        Type(c.typed);
        SpecialEventPaste paste(c.pasted);
        testing::internal::CaptureStdout();
        Engine::Instance()->OnSpecialEvent(&paste);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(getName->GetErrorText(), c.error) << c.what;
        EXPECT_EQ(getName->GetEntry().GetText(), c.text) << c.what;
    }
    // A key of a letter the engine has no code for (223) says so too.
    StartGetName(1, 0);
    Engine::Instance()->OnKey(223, true);
    EXPECT_EQ(getName->GetErrorText(), "Not kept.");
    Type("A");
    EXPECT_EQ(getName->GetErrorText(), "");
}

// Texts 66 and 23 are data: whatever "%" they hold, the prompt shows the number in place of
// the first "%d" or "%s" and the rest as it stands.
TEST_F(ChoiceTest, ThePromptsTextIsFilledAsAFormatNeverHandedToPrintf)
{
    Folder().Write("profile-strings.txt", "// File version\n11\n2\n66=%n%s%x%%\n23=%n%s%x%%\n");
    ASSERT_TRUE(StringTable::Load("profile-strings.txt"));
    StartChoice(2);
    // The pen's start of each print: the prompt's tells its width, so its text.
    const std::vector<float> shown = FirstMove([this] { choose->Draw2d(); });
    const std::vector<float> expected =
        FirstMove([] { Engine::Instance()->GetTextWriter()->PrintCentre(1.0f, "%n1%x%"); });
    const std::vector<float> raw =
        FirstMove([] { Engine::Instance()->GetTextWriter()->PrintCentre(1.0f, "%n%s%x%%"); });
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(shown, expected);
    EXPECT_NE(shown, raw);
}

} // namespace
