/*
 * Drives the engine in the test's own process: input goes in, then frames of a fixed 1/30 s step
 * run, so game time depends on the number of frames and not on the clock. SetUp prepares the save
 * folder and the recorder before the services start. The longer journeys are built from RunUntil,
 * Click and Type, and what the program prints meanwhile is gathered in console for failure
 * messages.
 */
#include "support/ProgramJourney.h"

#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "zoo/record/PetAccessors.h"
#include "support/GameRunInput.h"
#include "support/RecordingSoundPlayer.h"
#include "support/ScreenCells.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace TovuTest
{

namespace
{

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;

} // namespace

void ProgramJourney::SetUp()
{
    // The variable and gs.cfg must be in place before StartServices below, or the program would
    // start without them.
    setenv("TOVU_SAVE_DIR", (save.Path().string() + "/").c_str(), 1);
    save.Write("gs.cfg", "11\nfullscreen n\nmusic 1.000000\nsound 1.000000\n" + extraSettings);
    gl = RecordingGL::Install();
    Tovu::Engine* engine = Tovu::Engine::Instance();
    engine->SetSoundPlayer(Tovu::RCPtr<Tovu::SoundPlayer>(new RecordingSoundPlayer));
    testing::internal::CaptureStdout();
    const int status = Tovu::StartServices();
    engine->ChangeState("logo", Tovu::StateChange::NOW);
    const bool fonts = engine->LoadFonts();
    Tovu::InitRendererView(WIDTH, HEIGHT);
    engine->SetTime(0.0);
    // The capture ends before the assertions, since a failing one returns at once and would leave
    // it open.
    console = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << console;
    ASSERT_TRUE(fonts) << console;
}

void ProgramJourney::TearDown() { Tovu::TovuGL::SetImpl(nullptr); }

void ProgramJourney::Frame()
{
    // Clearing first means that gl holds the calls of the latest frame alone, its drawing and its
    // update.
    gl->Clear();
    Tovu::Engine* engine = Tovu::Engine::Instance();
    engine->Draw();
    now += 1.0 / 30.0;
    engine->SetTime(now);
    engine->Update();
}

bool ProgramJourney::FramesUntil(const std::function<bool()>& done)
{
    testing::internal::CaptureStdout();
    const bool reached = OnlineServerScope::PumpUntil(done, [&] { Frame(); });
    console += testing::internal::GetCapturedStdout();
    return reached;
}

// Does not capture the output itself: GoogleTest allows one stdout capture at a time, and
// RunUntil, Click and Type call this inside theirs.
void ProgramJourney::Frames(const int n)
{
    for (int i = 0; i < n; ++i) {
        Frame();
    }
}

void ProgramJourney::RunUntil(const std::string& state)
{
    testing::internal::CaptureStdout();
    // Gives up silently after MOST_FRAMES, about 67 s of game time, so callers check the state
    // themselves. If the state is already current, only the settling frames run.
    for (int frame = 0; frame < MOST_FRAMES && CurrentStateName() != state; ++frame) {
        Frame();
    }
    Frames(SETTLE_FRAMES);
    console += testing::internal::GetCapturedStdout();
}

void ProgramJourney::Click(const float column, const float row)
{
    testing::internal::CaptureStdout();
    Tovu::Engine* engine = Tovu::Engine::Instance();
    engine->OnMouseMove(MouseX(column, WIDTH), MouseY(row, HEIGHT));
    Frame();
    engine->OnMouseButton(true, Tovu::MouseModifiers{});
    Frame();
    engine->OnMouseButton(false, Tovu::MouseModifiers{});
    Frames(SETTLE_FRAMES);
    console += testing::internal::GetCapturedStdout();
}

void ProgramJourney::Type(const std::string& keys)
{
    testing::internal::CaptureStdout();
    for (const char key : keys) {
        // "bo\r" becomes the codes 66, 79 and 13. The cast matters because toupper is undefined
        // for negative char values.
        const int code = key == '\r'     ? KEY_ENTER
                         : key == '\b'   ? KEY_BACKSPACE
                         : key == '\x1b' ? KEY_ESCAPE
                                         : std::toupper(static_cast<unsigned char>(key));
        Tovu::OnKeyDown(code);
        Tovu::OnKeyUp(code);
        Frame();
    }
    Frames(SETTLE_FRAMES);
    console += testing::internal::GetCapturedStdout();
}

void ProgramJourney::StartNewGame(const std::string& name)
{
    RunUntil("pet-title");
    Click(START_COLUMN, START_ROW);
    PlayAsNewPlayer(name);
}

void ProgramJourney::PlayAsNewPlayer(const std::string& name)
{
    Click(MENU_COLUMN, MenuItemRow(PLAY));
    Type(name + "\r");
    RunUntil("pet-main");
    // A failed assertion leaves only this method; the calling test goes on unless it checks for
    // the failure.
    ASSERT_EQ(CurrentStateName(), "pet-main") << console;
    ASSERT_NE(Tovu::GetPlayerObject(0), nullptr);
}

// The title must already be showing. Returns after the click's settling frames without waiting for
// the zoo, so callers run on to the state they need.
void ProgramJourney::ChooseFirstPlayer()
{
    Click(START_COLUMN, START_ROW);
    Click(MENU_COLUMN, MenuItemRow(PLAY));
    ASSERT_EQ(CurrentStateName(), "choose-player");
    Click(MENU_COLUMN, ChoiceRow(0));
}

std::set<std::string> ProgramJourney::Saved() const
{
    // Entries of the top level only: a subfolder appears by its name, without its contents.
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(save.Path())) {
        // The folder's lock holds nothing of the player's.
        if (entry.path().filename() != "critterden.lock") {
            files.insert(entry.path().filename().string());
        }
    }
    return files;
}

} // namespace TovuTest
