#include "core/Vec3f.h"
#include "render/TovuGL.h"
#include "runtime/Engine.h"
#include "runtime/EngineState.h"
#include "runtime/Shell.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/ScreenProjection.h"
#include "support/TempDir.h"
#include "world/CharacterGameObject.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Tovu;

namespace
{

// Frames of the first room, at 30 a second: the characters, dropped in from 13, have landed
// and stand (and the gate has ticked) by the first; the right arrow is held from it to the
// second; the test closes the game at the third.
constexpr int STANDING_FRAME = 90;
constexpr int RELEASE_FRAME = 120;
constexpr int ROOM_FRAMES = 150;
// The logo's 3 s at 30 frames a second and the level's load, with room to spare.
constexpr int MOST_FRAMES = 1200;
// The zoo's characters entry: the avatar (character 1), the dinosaur and the egg.
constexpr int CHARACTERS = 3;

std::vector<std::string> g_states;
int g_frames = 0;
int g_roomFrames = 0;
// Where the characters stand at the standing frame, and where character 1 is at the end.
std::vector<Vec3f> g_standing;
std::vector<bool> g_falling;
Vec3f g_moved;
// The floor's brightness (r + g + b, averaged over a small box) just in front of character 1's
// feet, in its shadow, and a little to its left, out of it.
int g_underPlayer = 0;
int g_besidePlayer = 0;

CharacterGameObject* Character(const int id)
{
    return dynamic_cast<CharacterGameObject*>(Engine::Instance()->GetGameObject(id).GetPtr());
}

// The title's and the menu's frames, counted from each one's first.
int g_titleFrames = 0;
int g_menuFrames = 0;

void PressKey(const SDL_Keycode code, const bool down)
{
    SDL_Event key = {};
    key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    key.key.keysym.sym = code;
    SDL_PushEvent(&key);
}

void PressRight(const bool down) { PressKey(SDLK_RIGHT, down); }

// The window's mouse over the cell (column, row), or its left button.
void MoveMouseTo(const float column, const float row)
{
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = TovuTest::MouseX(column, Engine::Instance()->GetViewportWidth());
    motion.motion.y = TovuTest::MouseY(row, Engine::Instance()->GetViewportHeight());
    SDL_PushEvent(&motion);
}

void PressLeftButton(const bool down)
{
    SDL_Event button = {};
    button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&button);
}

// The player's way from the title into the zoo: the start button, then Enter on the menu.
void WalkIntoTheZoo(const std::string& state)
{
    if (state == "pet-title") {
        ++g_titleFrames;
        switch (g_titleFrames) {
        case 5: MoveMouseTo(12.0f, 13.0f); break;
        case 7: PressLeftButton(true); break;
        case 8: PressLeftButton(false); break;
        default: break;
        }
    }
    if (state == "pet-main-menu" && ++g_menuFrames == 5) {
        PressKey(SDLK_RETURN, true);
        PressKey(SDLK_RETURN, false);
    }
}

int BrightnessAround(const std::vector<unsigned char>& shot, const int width, const int height,
                     const std::pair<int, int>& at)
{
    int sum = 0;
    int count = 0;
    for (int row = at.second - 2; row <= at.second + 2; ++row) {
        for (int x = at.first - 2; x <= at.first + 2; ++x) {
            if (x >= 0 && x < width && row >= 0 && row < height) {
                const TovuTest::Rgb p = TovuTest::PixelAt(shot, width, x, row);
                sum += p.r + p.g + p.b;
                ++count;
            }
        }
    }
    return count > 0 ? sum / count : 0;
}

// The current frame drawn again, before any swap, and the floor round character 1 measured on it.
void MeasureShadow(CharacterGameObject& player)
{
    Engine* engine = Engine::Instance();
    const int width = engine->GetViewportWidth();
    const int height = engine->GetViewportHeight();
    TovuGL::BeginScene();
    engine->Draw();
    std::vector<unsigned char> shot(static_cast<std::size_t>(width) * height * 3);
    TovuGL::GetScreenshot(shot.data(), width, height);
    const Vec3f feet = player.GetPosition();
    // The zoo stand-in's camera stays at (0, 10, 20), looking at character 1.
    const Vec3f eye(0, 10, 20);
    const auto pixel = [&](const float dx, const float dz) {
        return TovuTest::PixelOf(feet + Vec3f(dx, 0, dz), eye, feet, width, height);
    };
    g_underPlayer = BrightnessAround(shot, width, height, pixel(0.0f, 0.28f));
    g_besidePlayer = BrightnessAround(shot, width, height, pixel(-1.6f, 0.28f));
}

std::string CurrentStateName()
{
    const RCPtr<EngineState> current = Engine::Instance()->GetCurrentState();
    for (const auto& [name, state] : Engine::Instance()->GetStates()) {
        if (state == current) {
            return name;
        }
    }
    return "";
}

// After each frame, on the main thread: notes each state entered, and closes the game once the
// first room has been shown for a while (or when it never comes).
void AfterFrame()
{
    ++g_frames;
    const std::string state = CurrentStateName();
    if (g_states.empty() || g_states.back() != state) {
        g_states.push_back(state);
    }
    WalkIntoTheZoo(state);
    if (state == "running") {
        ++g_roomFrames;
    }
    if (g_roomFrames == STANDING_FRAME) {
        for (int id = 1; id <= CHARACTERS; ++id) {
            CharacterGameObject* character = Character(id);
            g_standing.push_back(character ? character->GetPosition() : Vec3f(0, -1000, 0));
            g_falling.push_back(character && character->IsFalling());
        }
        if (CharacterGameObject* player = Character(1)) {
            MeasureShadow(*player);
        }
        PressRight(true);
    }
    if (g_roomFrames == RELEASE_FRAME) {
        PressRight(false);
    }
    if (g_roomFrames >= ROOM_FRAMES || g_frames >= MOST_FRAMES) {
        if (CharacterGameObject* player = Character(1)) {
            g_moved = player->GetPosition();
        }
        RequestQuit();
    }
}

} // namespace

// The program as a new player starts it: shipped data in ./data/, a save folder whose settings
// ask for a window; from the title's start button and the menu into the first room.
TEST(GameRun, StartsThroughTheLogoTheLoadingAndTheTitleIntoTheFirstRoomAndQuitsCleanly)
{
    TovuTest::TempDir save;
    setenv("TOVU_SAVE_DIR", save.Path().c_str(), 1);
    save.Write("gs.cfg", "11\nfullscreen n\nmusic 1.000000\nsound 1.000000\n");

    SetAfterFrameHook(&AfterFrame);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = RunGame();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    SetAfterFrameHook(nullptr);

    EXPECT_EQ(status, 0) << out << err;
    EXPECT_EQ(g_states, (std::vector<std::string>{"logo", "pet-load", "pet-title", "pet-main-menu", "pet-main", "running"})) << out;
    EXPECT_EQ(g_roomFrames, ROOM_FRAMES);

    // The characters have landed on the floor and stand there, a darker patch under character 1.
    ASSERT_EQ(g_standing.size(), static_cast<std::size_t>(CHARACTERS));
    for (int i = 0; i < CHARACTERS; ++i) {
        EXPECT_NEAR(g_standing[i].y, 0.0f, 0.01f) << "character " << i + 1;
        EXPECT_FALSE(g_falling[i]) << "character " << i + 1;
    }
    EXPECT_LT(g_underPlayer * 10, g_besidePlayer * 9) << "in the shadow " << g_underPlayer << ", beside it "
                                                      << g_besidePlayer;
    // A second of the right arrow: character 1 went right (+x, as the camera looks along -z),
    // on the floor, inside the bounds.
    EXPECT_GT(g_moved.x, g_standing[0].x + 1.0f);
    EXPECT_NEAR(g_moved.z, g_standing[0].z, 0.5f);
    EXPECT_NEAR(g_moved.y, 0.0f, 0.01f);
    EXPECT_LE(g_moved.x, 19.0f);
    for (const char* bad : {"Failed to", "Missing value for", "Expected", "Colour stack error", "Bad ", "Couldn't",
                            "Localise error"}) {
        EXPECT_EQ(out.find(bad), std::string::npos) << bad << " in:\n" << out;
    }
    EXPECT_NE(out.find("Glue file is enabled."), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(save.Path() / "gs.cfg")) << "player settings written";
    EXPECT_FALSE(std::filesystem::exists(save.Path() / "errors.txt")) << save.Read("errors.txt");
}
