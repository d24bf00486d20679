// A player's way through the profiles from the program's start, on the build's data and the
// recording renderer: a rename, a delete, the options and back, and the choice of a new profile
// that starts the game, with the save folder looked at after each step.
#include "core/GameState.h"
#include "core/PlayerInfo.h"
#include "render/TovuGL.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/ProfileTesting.h"
#include "support/RecordingGL.h"
#include "support/RecordingSoundPlayer.h"
#include "support/ScreenCells.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
// The logo's 3 s at 30 frames a second and the loading (or a zoo's load), with room to spare.
constexpr int MOST_FRAMES = 2000;
// Frames enough for a screen's items to slide into place.
constexpr int SETTLE_FRAMES = 30;
constexpr int KEY_ENTER = 13;
constexpr int KEY_BACKSPACE = 8;
// Cells of the shipped screens: the title's start button; the main menu's items (11 x 2 from
// column 7, row 4 + 2.3 i); the choice's buttons (row 3 + 2.3 i); a profile row's edit and
// delete buttons (columns 12 and 16, row 3.5 + 2.3 i), the question's delete button (row 5)
// and the options' last item, back (row 3 + 3 x 2.3).
constexpr float START_COLUMN = 12.0f;
constexpr float START_ROW = 13.0f;
constexpr float MENU_COLUMN = 12.5f;
float MenuItemRow(const int i) { return 5.0f + 2.3f * static_cast<float>(i); }
float ChoiceRow(const int i) { return 4.0f + 2.3f * static_cast<float>(i); }
constexpr float EDIT_COLUMN = 14.0f;
constexpr float DELETE_COLUMN = 18.0f;
float RowButtonsRow(const int i) { return 4.0f + 2.3f * static_cast<float>(i); }
constexpr float QUESTION_DELETE_ROW = 6.0f;
constexpr float OPTIONS_BACK_ROW = 3.0f + 3.0f * 2.3f + 1.0f;
enum MenuItem { PLAY, PLAYERS, OPTIONS, QUIT };

class ProfileJourney : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("TOVU_SAVE_DIR", (save.Path().string() + "/").c_str(), 1);
        save.Write("gs.cfg", "11\nfullscreen n\nmusic 1.000000\nsound 1.000000\n");
        gl = RecordingGL::Install();
        Engine* engine = Engine::Instance();
        engine->SetSoundPlayer(RCPtr<SoundPlayer>(new RecordingSoundPlayer));
        testing::internal::CaptureStdout();
        const int status = StartServices();
        engine->ChangeState("logo", 1);
        const bool fonts = engine->LoadFonts();
        InitRendererView(WIDTH, HEIGHT);
        engine->SetTime(0.0);
        console = testing::internal::GetCapturedStdout();
        ASSERT_EQ(status, 0) << console;
        ASSERT_TRUE(fonts) << console;
    }
    void TearDown() override { TovuGL::SetImpl(nullptr); }

    // One frame as the window's loop runs it, at the fixed step.
    void Frame()
    {
        gl->Clear();
        Engine* engine = Engine::Instance();
        engine->Draw();
        now += 1.0 / 30.0;
        engine->SetTime(now);
        engine->Update();
    }
    void Frames(const int n)
    {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    // Frames until the state is current (the logo and the loading, or a zoo's load), then the
    // frames of its slide.
    void RunUntil(const std::string& state)
    {
        testing::internal::CaptureStdout();
        for (int frame = 0; frame < MOST_FRAMES && CurrentStateName() != state; ++frame) {
            Frame();
        }
        Frames(SETTLE_FRAMES);
        console += testing::internal::GetCapturedStdout();
    }
    // The mouse onto the cell, a frame for the elements to see it there, a press, a frame and
    // a release, then the frames of the next screen's slide.
    void Click(const float column, const float row)
    {
        testing::internal::CaptureStdout();
        Engine* engine = Engine::Instance();
        engine->OnMouseMove(MouseX(column, WIDTH), MouseY(row, HEIGHT));
        Frame();
        engine->OnMouseButton(true, false, false);
        Frame();
        engine->OnMouseButton(false, false, false);
        Frames(SETTLE_FRAMES);
        console += testing::internal::GetCapturedStdout();
    }
    // Keys as the window hands them over: letters by their upper-case codes, '\r' as Enter,
    // '\b' as Backspace; a frame after each.
    void Type(const std::string& keys)
    {
        testing::internal::CaptureStdout();
        for (const char key : keys) {
            const int code = key == '\r' ? KEY_ENTER : key == '\b' ? KEY_BACKSPACE : std::toupper(key);
            OnKeyDown(code);
            OnKeyUp(code);
            Frame();
        }
        Frames(SETTLE_FRAMES);
        console += testing::internal::GetCapturedStdout();
    }
    // The files of the save folder.
    std::set<std::string> Saved() const
    {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(save.Path())) {
            files.insert(entry.path().filename().string());
        }
        return files;
    }
    TempDir save;
    RCPtr<RecordingGL> gl;
    std::string console;
    double now = 0.0;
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
    EXPECT_EQ(save.Read("playernames.cfg"), PlayerNamesFile({"bea", "cat"}));
    EXPECT_EQ(Saved(), (std::set<std::string>{"gs.cfg", "playernames.cfg", "bea.tovu2", "bea-prog.txt", "cat.tovu2",
                                              "cat-prog.txt"}));
    EXPECT_EQ(save.Read("bea.tovu2"), "ann's zoo");

    // A delete asks first, then takes the entry and its files.
    Click(MENU_COLUMN, MenuItemRow(PLAYERS));
    ASSERT_EQ(CurrentStateName(), "player-maint");
    Click(DELETE_COLUMN, RowButtonsRow(1));
    ASSERT_EQ(CurrentStateName(), "player-delete");
    EXPECT_EQ(save.Read("playernames.cfg"), PlayerNamesFile({"bea", "cat"})) << "nothing goes before the answer";
    Click(MENU_COLUMN, QUESTION_DELETE_ROW);
    ASSERT_EQ(CurrentStateName(), "pet-main-menu");
    EXPECT_EQ(save.Read("playernames.cfg"), PlayerNamesFile({"bea"}));
    const std::set<std::string> afterDelete = {"gs.cfg", "playernames.cfg", "bea.tovu2", "bea-prog.txt"};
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
    EXPECT_EQ(save.Read("playernames.cfg"), PlayerNamesFile({"bea", "dan"}));
    const PlayerInfo* record = Engine::Instance()->GetGameState()->GetPlayerInfo(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetName(), "dan");
    RunUntil("pet-main");
    EXPECT_EQ(CurrentStateName(), "pet-main");
    EXPECT_EQ(save.Read("bea.tovu2"), "ann's zoo");

    for (const char* bad : {"Failed to", "Missing value for", "Expected", "Bad ", "Couldn't", "Localise error"}) {
        EXPECT_EQ(console.find(bad), std::string::npos) << bad << " in:\n" << console;
    }
}

} // namespace
