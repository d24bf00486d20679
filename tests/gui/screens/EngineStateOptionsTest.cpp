// The options screen: its switches, what they save, the icons and the notice that follow them,
// the slide of its items, the pause, and its failures.
#include "support/GuiTesting.h"
#include "support/TestBitmap.h"

#include "core/files/StringTable.h"
#include "core/state/GameState.h"
#include "gui/screens/EngineStateOptions.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/menus/GuiSendable.h"
#include "runtime/Engine.h"
#include "runtime/SoundPlayer.h"
#include "render/textures/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Runs the options screen inside the engine with small files in a test folder, clicks its items by
// position and looks at what follows. A click is judged by its effects: the sound player's
// volumes, the text saved in gs.cfg, the button captions, and the drawing calls recorded by gl.
// The items are found by their order in this menu file, so sound is 0, music 1, screen mode 2 and
// back 3. They slide in after each activation, so a test must let them settle, as Open does,
// before it clicks.
const char* const kMenu = "// File version\n1\n4\nSound\nMusic\nScreen\nBack\n";
// A text button body without pictures; the creator gives it its size and caption.
const char* const kItemButton = "// File version\n1\n0\n1\n1\n0\n0\nItem\nface\n1\n";

class OptionsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Folder().Write("options-menu.txt", kMenu);
        Folder().Write("player-name-button.txt", kItemButton);
        Folder().Write("sound.bmp", MakeBmp(4, 4, Rgb{0, 0, 255}));
        Folder().Write("no-sound.bmp", MakeBmp(4, 4, Rgb{255, 0, 255}));
        Folder().Write("gui-round-1-a.bmp", MakeBmp(4, 4, Rgb{255, 255, 255}));
        Folder().Write("wh8.bmp", MakeBmp(4, 4, Rgb{255, 255, 255}));
        GameState* settings = Engine::Instance()->GetGameState();
        // Saved reads this same name back, so the two must stay equal.
        settings->SetFileName("gs.cfg");
        // Gives each test a windowed start, which the notice and switch tests count on.
        settings->SetValue("fullscreen", "n", false);
        options = new EngineStateOptions;
        Engine::Instance()->AddState("options", options.GetPtr());
    }

    bool Load() { return LoadState(*options); }
    // Opened from state a, and its items settled where they slide.
    void Open()
    {
        // The state named here is the one the back item leads to.
        options->SetNextStateName(nameA);
        Engine::Instance()->ChangeStateTo(RCPtr<EngineState>(options.GetPtr()), Engine::CHANGE_NOW);
        // The clicks aim at the resting places, so the slide has to be over first.
        for (int frame = 0; frame < 60; ++frame) {
            RunFrame();
        }
    }
    // A press and release on item i (the menu at top 3, left 7, items 11 x 2 every 2.3 rows).
    void ClickItem(int i) { ClickCell(12.5f, 4.0f + 2.3f * static_cast<float>(i)); }
    // The icons of the sound and music rows in the last frame: "sound" or "none".
    std::vector<std::string> Icons() const
    {
        // The two icons are told apart by texture id, and uses of other textures are passed over.
        // The result follows drawing order, so index 0 is the sound row and index 1 the music row.
        const int soundId = options->GetSoundIcon().GetTexture()->GetId();
        const int noSoundId = options->GetNoSoundIcon().GetTexture()->GetId();
        std::vector<std::string> icons;
        for (const RecordingGL::Call& call : gl->Named("UseTexture")) {
            const int id = static_cast<int>(call.args.at(0));
            if (id == soundId || id == noSoundId) {
                icons.push_back(id == soundId ? "sound" : "none");
            }
        }
        return icons;
    }
    // Empties the call log first, so that the answer holds one frame's two icons and not those of
    // all frames so far.
    std::vector<std::string> IconsOfAFrame()
    {
        gl->Clear();
        RunFrame();
        return Icons();
    }
    std::string Saved() const { return Folder().Read("gs.cfg"); }

    RCPtr<EngineStateOptions> options;
};

TEST_F(OptionsTest, SoundAndMusicSwitchBetweenSilentAndFullAndSaveAtOnce)
{
    // The member pointers let one body test both volumes. Since the rows are 0 and 1, the other
    // row is 1 - row.
    struct Case
    {
        const char* what;
        int item;
        const char* key;
        void (SoundPlayer::*set)(float);
        float (SoundPlayer::*get)() const;
        // The row that follows the volume, and the other.
        int row;
    };
    const Case cases[] = {{"sound", 0, "sound", &SoundPlayer::SetWavVolume, &SoundPlayer::GetWavVolume, 0},
                          {"music", 1, "music", &SoundPlayer::SetSongVolume, &SoundPlayer::GetSongVolume, 1}};
    ASSERT_TRUE(Load()) << console;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both volumes go back to full for each case, so whatever the previous case left can't
        // decide the icon of the other row.
        sound->SetWavVolume(1.0f);
        sound->SetSongVolume(1.0f);
        // As the start-up loading sets it from "gs.cfg".
        ((*sound).*c.set)(0.5f);
        Open();
        std::vector<std::string> icons = IconsOfAFrame();
        ASSERT_EQ(icons.size(), 2u);
        EXPECT_EQ(icons[c.row], "sound") << "half volume is on";

        // Any volume above 0 counts as on, so the click at 0.5 goes to 0. The next click goes to
        // 1, as the old 0.5 isn't remembered.
        ClickItem(c.item);
        EXPECT_EQ(((*sound).*c.get)(), 0.0f);
        // The file is read straight after the click, which shows that the change is saved then and
        // not when the screen is left. A volume is written with six decimals.
        EXPECT_NE(Saved().find(std::string(c.key) + " 0.000000"), std::string::npos) << Saved();
        icons = IconsOfAFrame();
        ASSERT_EQ(icons.size(), 2u);
        EXPECT_EQ(icons[c.row], "none");
        EXPECT_EQ(icons[1 - c.row], "sound") << "the other row stays";

        ClickItem(c.item);
        EXPECT_EQ(((*sound).*c.get)(), 1.0f) << "full, not back to half";
        EXPECT_NE(Saved().find(std::string(c.key) + " 1.000000"), std::string::npos) << Saved();
        EXPECT_EQ(IconsOfAFrame()[c.row], "sound");
    }
}

TEST_F(OptionsTest, TheScreenModeNoticeShowsUntilTheSettingIsBack)
{
    ASSERT_TRUE(Load()) << console;
    Open();
    const auto prints = [this]() {
        gl->Clear();
        RunFrame();
        return gl->Count("DrawQuadList") + gl->Count("DrawQuad");
    };
    // The notice is detected by comparison: this count is the screen without it. More calls mean
    // it is drawn, and the same count again means it has gone, whatever number the rest of the
    // screen needs.
    const int quiet = prints();
    ClickItem(2);
    EXPECT_TRUE(IsFullscreenSet());
    EXPECT_NE(Saved().find("fullscreen y"), std::string::npos) << Saved();
    EXPECT_GT(prints(), quiet) << "the notice is drawn";
    ClickItem(2);
    EXPECT_FALSE(IsFullscreenSet());
    EXPECT_NE(Saved().find("fullscreen n"), std::string::npos) << Saved();
    EXPECT_EQ(prints(), quiet);
}

// The screen mode item says which mode is chosen, from the first frame and after each switch.
TEST_F(OptionsTest, TheScreenModeItemNamesTheModeChosen)
{
    // Strings 41 and 42 supply the two mode names, shown for the settings y and n. Short test
    // words make sure the caption comes from the table.
    Folder().Write("options-strings.txt", "// File version\n11\n2\n41=Full\n42=Win\n");
    ASSERT_TRUE(StringTable::Load("options-strings.txt"));
    struct Case {
        const char* setting;
        // The caption shown when opened, then after each of two clicks on the item.
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"n", {"Screen: Win", "Screen: Full", "Screen: Win"}},
        {"y", {"Screen: Full", "Screen: Win", "Screen: Full"}},
    };
    ASSERT_TRUE(Load()) << console;
    // The menu's child is a wrapper with the button as its first child. If either cast fails, the
    // text returned matches no expected caption, so the test fails without following a null
    // pointer.
    const auto caption = [this] {
        auto* item = dynamic_cast<GuiComposite*>(options->GetMenu()->GetChild(2).GetPtr());
        auto* button = item ? dynamic_cast<GuiTextButton*>(item->GetChild(0).GetPtr()) : nullptr;
        return button ? button->GetCaption().GetText() : std::string("no button");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // Set before the screen opens, because the first caption must already show it.
        Engine::Instance()->GetGameState()->SetValue("fullscreen", c.setting, false);
        Open();
        EXPECT_EQ(caption(), c.captions[0]);
        // Starts at 1, as entry 0 is the caption before any click.
        for (std::size_t click = 1; click < c.captions.size(); ++click) {
            ClickItem(2);
            RunFrame();
            EXPECT_EQ(caption(), c.captions[click]) << "after click " << click;
        }
    }
}

TEST_F(OptionsTest, BackReturnsAtOnceToTheOpenerAndThePauseLastsWhileShown)
{
    ASSERT_TRUE(Load()) << console;
    options->SetNextStateName(nameB);
    Engine::Instance()->ChangeStateTo(RCPtr<EngineState>(options.GetPtr()), Engine::CHANGE_NOW);
    // Checked before any frame has run: the change of state itself must pause the engine.
    EXPECT_TRUE(Engine::Instance()->IsPaused());
    for (int frame = 0; frame < 60; ++frame) {
        RunFrame();
    }
    ClickItem(3);
    EXPECT_EQ(Current(), b.GetPtr());
    EXPECT_FALSE(Engine::Instance()->IsPaused());
}

TEST_F(OptionsTest, EachActivationSlidesTheItemsUpFromBelow)
{
    ASSERT_TRUE(Load()) << console;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        options->SetNextStateName(nameA);
        Engine::Instance()->ChangeStateTo(RCPtr<EngineState>(options.GetPtr()), Engine::CHANGE_NOW);
        // Read right after the change and before a frame, so the items are still at the start of
        // their slide, all at row 20 of the menu.
        GuiMenu* menu = options->GetMenu();
        ASSERT_EQ(menu->GetNumChildren(), 4);
        for (int i = 0; i < 4; ++i) {
            float top = 0.0f;
            float left = 0.0f;
            menu->GetChild(i)->GetPos(top, left);
            EXPECT_EQ(top, 20.0f) << i;
        }
        for (int frame = 0; frame < 60; ++frame) {
            RunFrame();
        }
        // At rest the absolute tops are 3, 5.3, 7.6 and 9.9. The tolerance allows for float
        // rounding.
        for (int i = 0; i < 4; ++i) {
            float top = 0.0f;
            float left = 0.0f;
            menu->GetChild(i)->GetAbsolutePos(top, left);
            EXPECT_NEAR(top, 3.0f + 2.3f * static_cast<float>(i), 0.01f) << i;
            EXPECT_NEAR(left, 7.0f, 0.01f) << i;
        }
        // Leaving makes the next visit a new activation, which must put the settled items back at
        // the bottom and slide them again.
        Engine::Instance()->ChangeState(nameA, Engine::CHANGE_NOW);
    }
}

TEST_F(OptionsTest, AMissingOrShortMenuFileFailsTheLoad)
{
    struct Case
    {
        const char* what;
        const char* body;
        const char* message;
    };
    // A null body stands for no file at all. The second file is consistent in itself but has one
    // item too few for this screen; the third promises four and lists one.
    const Case cases[] = {
        {"missing", nullptr, "Couldn't open Options menu file"},
        {"three items", "// File version\n1\n3\nSound\nMusic\nScreen\n", "Failed to load Options menu file"},
        {"fewer items than it counts", "// File version\n1\n4\nSound\n", "Failed to load Options menu file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing a file that isn't there is no error for std::filesystem, so this also works
        // after the case that wrote none.
        std::filesystem::remove(Folder().Path() / "options-menu.txt");
        if (c.body) {
            Folder().Write("options-menu.txt", c.body);
        }
        // A new screen for each case, so that nothing from an earlier load can affect the result.
        options = new EngineStateOptions;
        EXPECT_FALSE(Load());
        EXPECT_NE(console.find(c.message), std::string::npos) << console;
    }
}

TEST_F(OptionsTest, AnUnwritableSaveKeepsTheValueForTheRunAndSaysSo)
{
    ASSERT_TRUE(Load()) << console;
    Open();
    // At full volume, the click below is sure to switch the sound off.
    sound->SetWavVolume(1.0f);
    // A folder where the settings file would go.
    std::filesystem::remove(Folder().Path() / "gs.cfg");
    // A folder with the file's name makes opening it for writing fail, whatever rights the test
    // runs with.
    std::filesystem::create_directory(Folder().Path() / "gs.cfg");
    testing::internal::CaptureStdout();
    ClickItem(0);
    const std::string out = testing::internal::GetCapturedStdout();
    // Cleared away before the checks, so the folder doesn't stay behind if one fails. This call
    // can remove a folder only while it is empty.
    std::filesystem::remove(Folder().Path() / "gs.cfg");
    EXPECT_EQ(sound->GetWavVolume(), 0.0f);
    // The failed save must not undo the change: both the player and the settings in memory keep 0.
    EXPECT_EQ(Engine::Instance()->GetGameState()->GetFloat("sound"), 0.0f);
    EXPECT_NE(out.find("Couldn't save the options in gs.cfg."), std::string::npos) << out;
}

} // namespace
