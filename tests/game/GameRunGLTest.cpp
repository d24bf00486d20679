#include "core/Orientation.h"
#include "core/Vec3f.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/ScreenProjection.h"
#include "support/TempDir.h"
#include "world/CharacterGameObject.h"
#include "world/Level.h"
#include "world/LevelServer.h"
#include "world/SortScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Frames of play, at 30 a second: the avatar, put at its start 2 above the floor, has landed
// and stands (and the gate has ticked) by the first; the right arrow is held from it to the
// second (it moves nobody in play); Escape is pressed and released at the third, the pause
// measured at the fourth and left with a click; at the fifth the avatar is placed before the
// yard's far wall, so that the camera looks up at the sign above it, measured at the sixth; at
// the seventh the avatar is placed in the yard's doorway portal; by the eighth the hall is shown;
// at the last the test ends the program with a termination signal, as a closing session does.
constexpr int STANDING_FRAME = 90;
constexpr int RELEASE_FRAME = 120;
constexpr int ESCAPE_FRAME = 122;
constexpr int PAUSED_FRAME = 126;
constexpr int FAR_WALL_FRAME = 130;
constexpr int SIGN_FRAME = 132;
constexpr int PORTAL_FRAME = 135;
constexpr int HALL_FRAME = 145;
constexpr int ROOM_FRAMES = 160;
// The zoo's rooms: the yard, where play starts, and the hall.
constexpr int YARD = 0;
constexpr int HALL = 1;
// Where a new game puts the avatar.
const Vec3f START(5, 0, 10);
// The yard's doorway portal, and where its destination in the hall lies.
const Vec3f YARD_DOORWAY(-8, 0, -11);
const Vec3f HALL_ARRIVAL(0, 0, 3);
// Before the far wall, clear of the panes and the doorway.
const Vec3f BEFORE_THE_FAR_WALL(0, 0, -9);
// The sign above the yard's far wall: its middle, its half width and its height, and the
// colours of its list (the 3-D letters' list 1).
const Vec3f SIGN_MIDDLE(0, 3.65f, -11.9f);
constexpr float SIGN_HALF_WIDTH = 5.0f;
constexpr float SIGN_HALF_HEIGHT = 0.35f;
const Vec3f SIGN_COLOURS[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {0, 1, 0}, {0, 0, 1}, {1, 0.5f, 0}, {1, 0.5f, 1}};
// The glass panes' colour, unlit, at alpha 0.5, through which the foot of the right pane is
// seen (the camera looks down at the avatar's start, so the panes show at the top).
const TovuTest::Rgb GLASS = {153, 217, 255};
const Vec3f PANE_MIDDLE(6.5f, 0.4f, -7);
// The logo's 3 s at 30 frames a second and the level's load, with room to spare.
constexpr int MOST_FRAMES = 1200;
// The zoo's avatars: player 0's (id 1).
constexpr int CHARACTERS = 1;

std::vector<std::string> g_states;
int g_frames = 0;
int g_roomFrames = 0;
// Where the characters stand at the standing frame, and where character 1 is when it is placed
// in the portal.
std::vector<Vec3f> g_standing;
std::vector<bool> g_falling;
Vec3f g_moved;
// The floor's brightness (r + g + b, averaged over a small box) just in front of character 1's
// feet, in its shadow, and a little to its left, out of it.
int g_underPlayer = 0;
int g_besidePlayer = 0;
// How many of the sign's list colours show in the sign's part of the picture.
int g_signColours = 0;
// The pixel through the pane, and the same pixel drawn without the room's sort scene.
TovuTest::Rgb g_throughPane = {};
TovuTest::Rgb g_behindPane = {};
// The room current at the hall frame, where character 1 is then, and the floor beside it.
int g_roomAfterPortal = -1;
Vec3f g_arrived;
TovuTest::Rgb g_hallFloor = {};
// The Esc button's middle (top left), and a pixel of the yard beside the avatar in play, in the
// pause and back in play.
TovuTest::Rgb g_escButton = {};
TovuTest::Rgb g_yard = {};
TovuTest::Rgb g_yardPaused = {};
TovuTest::Rgb g_yardResumed = {};
std::string g_stateAfterEscape;
std::string g_stateAfterClick;

CharacterGameObject* Character(const int id)
{
    return dynamic_cast<CharacterGameObject*>(Engine::Instance()->GetGameObject(id).GetPtr());
}

void PressRight(const bool down) { PressKey(SDLK_RIGHT, down); }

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

// The pixel of a world point, seen by the play state's camera: it stays at (0, 10, 20), looking
// at the avatar.
std::pair<int, int> PixelSeen(const Vec3f& point, CharacterGameObject& player)
{
    const Engine* engine = Engine::Instance();
    return TovuTest::PixelOf(point, Vec3f(0, 10, 20), player.GetPosition(), engine->GetViewportWidth(),
                             engine->GetViewportHeight());
}

// The floor round character 1 measured on the current frame.
void MeasureShadow(CharacterGameObject& player)
{
    const int width = Engine::Instance()->GetViewportWidth();
    const int height = Engine::Instance()->GetViewportHeight();
    const std::vector<unsigned char> shot = DrawnAgain();
    const Vec3f feet = player.GetPosition();
    g_underPlayer = BrightnessAround(shot, width, height, PixelSeen(feet + Vec3f(0.0f, 0, 0.28f), player));
    g_besidePlayer = BrightnessAround(shot, width, height, PixelSeen(feet + Vec3f(-1.6f, 0, 0.28f), player));
}

// The list colour a pixel shows, when it is bright and of one of the sign's colours; else -1.
int SignColourOf(const TovuTest::Rgb& p)
{
    const int top = std::max({p.r, p.g, p.b});
    if (top < 96) {
        return -1;
    }
    const Vec3f hue(static_cast<float>(p.r) / top, static_cast<float>(p.g) / top, static_cast<float>(p.b) / top);
    for (int i = 0; i < static_cast<int>(std::size(SIGN_COLOURS)); ++i) {
        if ((hue - SIGN_COLOURS[i]).Length() < 0.2f) {
            return i;
        }
    }
    return -1;
}

// The sign's colours on the current frame, over the part of the picture its box covers (kept
// inside the window).
void MeasureSign(CharacterGameObject& player)
{
    const int width = Engine::Instance()->GetViewportWidth();
    const int height = Engine::Instance()->GetViewportHeight();
    const std::vector<unsigned char> shot = DrawnAgain();
    const auto low = PixelSeen(SIGN_MIDDLE - Vec3f(SIGN_HALF_WIDTH, SIGN_HALF_HEIGHT, 0), player);
    const auto high = PixelSeen(SIGN_MIDDLE + Vec3f(SIGN_HALF_WIDTH, SIGN_HALF_HEIGHT, 0), player);
    std::vector<int> seen(std::size(SIGN_COLOURS), 0);
    for (int row = std::max(low.second, 0); row <= std::min(high.second, height - 1); ++row) {
        for (int x = std::max(low.first, 0); x <= std::min(high.first, width - 1); ++x) {
            const int colour = SignColourOf(TovuTest::PixelAt(shot, width, x, row));
            if (colour >= 0) {
                ++seen[colour];
            }
        }
    }
    // A colour counts when a few pixels show it, not a stray edge.
    g_signColours = static_cast<int>(std::count_if(seen.begin(), seen.end(), [](const int n) { return n >= 10; }));
}

// The pixel through the pane on the current frame, and drawn again with the sort scene filed
// out of the yard.
void MeasurePane(CharacterGameObject& player)
{
    Engine* engine = Engine::Instance();
    const int width = engine->GetViewportWidth();
    const auto pane = PixelSeen(PANE_MIDDLE, player);
    g_throughPane = TovuTest::PixelAt(DrawnAgain(), width, pane.first, pane.second);
    const int panes = SortScene::GetOrCreate(LevelServer::Instance()->GetCurrentLevel().GetPtr(), YARD)->GetId();
    engine->SetGameObjectRoom(panes, HALL);
    g_behindPane = TovuTest::PixelAt(DrawnAgain(), width, pane.first, pane.second);
    engine->SetGameObjectRoom(panes, YARD);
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
    if ((state == "pet-main" || state == "pet-paused") && g_roomFrames < ROOM_FRAMES) {
        ++g_roomFrames;
        // The new profile named the player's record, so the quit has a game to save under it.
        if (g_roomFrames == ROOM_FRAMES) {
            std::raise(SIGTERM);
        }
    }
    if (g_roomFrames == STANDING_FRAME) {
        for (int id = 1; id <= CHARACTERS; ++id) {
            CharacterGameObject* character = Character(id);
            g_standing.push_back(character ? character->GetPosition() : Vec3f(0, -1000, 0));
            g_falling.push_back(character && character->IsFalling());
        }
        if (CharacterGameObject* player = Character(1)) {
            MeasureShadow(*player);
            MeasurePane(*player);
        }
        PressRight(true);
    }
    if (g_roomFrames == RELEASE_FRAME) {
        PressRight(false);
    }
    CharacterGameObject* player = Character(1);
    const int width = Engine::Instance()->GetViewportWidth();
    const auto escButton = std::make_pair(TovuTest::MouseX(1.0f, width), TovuTest::MouseY(0.6f, Engine::Instance()->GetViewportHeight()));
    if (g_roomFrames == ESCAPE_FRAME && player) {
        g_moved = player->GetPosition();
        const std::vector<unsigned char> shot = DrawnAgain();
        const auto yard = PixelSeen(START + Vec3f(-3, 0, 0), *player);
        g_yard = TovuTest::PixelAt(shot, width, yard.first, yard.second);
        g_escButton = TovuTest::PixelAt(shot, width, escButton.first, escButton.second);
        PressKey(SDLK_ESCAPE, true);
        PressKey(SDLK_ESCAPE, false);
    }
    if (g_roomFrames == PAUSED_FRAME && player) {
        g_stateAfterEscape = state;
        const auto yard = PixelSeen(START + Vec3f(-3, 0, 0), *player);
        g_yardPaused = TovuTest::PixelAt(DrawnAgain(), width, yard.first, yard.second);
        ClickCell(12.0f, 12.0f, true);
        ClickCell(12.0f, 12.0f, false);
    }
    if (g_roomFrames == PAUSED_FRAME + 3 && player) {
        g_stateAfterClick = state;
        const auto yard = PixelSeen(START + Vec3f(-3, 0, 0), *player);
        g_yardResumed = TovuTest::PixelAt(DrawnAgain(), width, yard.first, yard.second);
    }
    if (g_roomFrames == FAR_WALL_FRAME && player) {
        player->SetOrientation(Orientation(BEFORE_THE_FAR_WALL.x, BEFORE_THE_FAR_WALL.y, BEFORE_THE_FAR_WALL.z, 0, 0, 0));
    }
    if (g_roomFrames == SIGN_FRAME && player) {
        MeasureSign(*player);
    }
    if (g_roomFrames == PORTAL_FRAME && player) {
        player->SetOrientation(Orientation(YARD_DOORWAY.x, YARD_DOORWAY.y, YARD_DOORWAY.z, 0, 0, 0));
    }
    if (g_roomFrames == HALL_FRAME && player) {
        g_roomAfterPortal = LevelServer::Instance()->GetCurrentLevel()->GetCurrentRoomId();
        g_arrived = player->GetPosition();
        const auto floor = PixelSeen(g_arrived + Vec3f(2.5f, 0, 0), *player);
        g_hallFloor = TovuTest::PixelAt(DrawnAgain(), Engine::Instance()->GetViewportWidth(), floor.first, floor.second);
    }
    if (g_frames >= MOST_FRAMES) {
        RequestQuit();
    }
}

} // namespace

// The program as a new player starts it: shipped data in ./data/, a save folder whose settings
// ask for a window; from the title's start button, the menu and a new profile through the game
// start into play in the yard, the pause and back, through the doorway into the hall, and a
// termination signal that saves the game.
TEST(GameRun, StartsThroughTheLogoTheLoadingAndTheTitleIntoPlayPausesAndQuitsCleanly)
{
    const TempDir save;
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    const std::string& out = run.out;

    EXPECT_EQ(run.status, 0) << out << run.err;
    EXPECT_EQ(g_states, (std::vector<std::string>{"logo", "pet-load", "pet-title", "pet-main-menu", "get-name",
                                                  "pet-start", "pet-main", "pet-paused", "pet-main"}))
        << out;
    EXPECT_EQ(save.Read("playernames.cfg"), "// File version\n11\n\n1\nbob\n-1\n") << "the new profile";
    EXPECT_EQ(g_roomFrames, ROOM_FRAMES);

    // The avatar has landed at its start on the floor and stands there, a darker patch under it.
    ASSERT_EQ(g_standing.size(), static_cast<std::size_t>(CHARACTERS));
    for (int i = 0; i < CHARACTERS; ++i) {
        EXPECT_NEAR(g_standing[i].y, 0.0f, 0.01f) << "character " << i + 1;
        EXPECT_FALSE(g_falling[i]) << "character " << i + 1;
    }
    EXPECT_NEAR(g_standing[0].x, START.x, 0.01f);
    EXPECT_NEAR(g_standing[0].z, START.z, 0.01f);
    EXPECT_LT(g_underPlayer * 10, g_besidePlayer * 9) << "in the shadow " << g_underPlayer << ", beside it "
                                                      << g_besidePlayer;
    // A second of the right arrow moved nobody: the arrow keys do nothing in play.
    EXPECT_NEAR((g_moved - g_standing[0]).Length(), 0.0f, 0.01f);
    // The Esc button's picture, top left, is no part of the yard; Escape paused: the same pixel
    // of the yard darker in red and green, its blue kept, and a click brought play back.
    EXPECT_GT(std::abs(g_escButton.r - g_yard.r) + std::abs(g_escButton.g - g_yard.g) +
                  std::abs(g_escButton.b - g_yard.b),
              30);
    EXPECT_EQ(g_stateAfterEscape, "pet-paused");
    // (Bright room light saturates before the tint, so red and green drop by less than half.)
    const std::string pixels = std::to_string(g_yard.r) + " " + std::to_string(g_yard.g) + " " +
                               std::to_string(g_yard.b) + " paused " + std::to_string(g_yardPaused.r) + " " +
                               std::to_string(g_yardPaused.g) + " " + std::to_string(g_yardPaused.b);
    EXPECT_LT(g_yardPaused.r, g_yard.r - 8) << pixels;
    EXPECT_LT(g_yardPaused.g, g_yard.g - 8) << pixels;
    EXPECT_NEAR(g_yardPaused.b, g_yard.b, 2) << pixels;
    EXPECT_EQ(g_stateAfterClick, "pet-main");
    EXPECT_NEAR(g_yardResumed.r, g_yard.r, 2);
    EXPECT_NEAR(g_yardResumed.g, g_yard.g, 2);
    // The sign shows the colours of its list over the far wall.
    EXPECT_GE(g_signColours, 5);
    // Through the pane the floor is seen blended half and half with the glass: neither colour.
    const auto blend = [](const int glass, const int behind) { return (glass + behind) / 2; };
    EXPECT_NEAR(g_throughPane.r, blend(GLASS.r, g_behindPane.r), 4);
    EXPECT_NEAR(g_throughPane.g, blend(GLASS.g, g_behindPane.g), 4);
    EXPECT_NEAR(g_throughPane.b, blend(GLASS.b, g_behindPane.b), 4);
    EXPECT_GT(std::abs(g_throughPane.r - g_behindPane.r) + std::abs(g_throughPane.b - g_behindPane.b), 40);
    // Placed in the yard's doorway, character 1 went through: the hall is current and drawn,
    // with character 1 at the destination on its wooden floor, not the yard's grass.
    EXPECT_EQ(g_roomAfterPortal, HALL);
    EXPECT_NEAR((g_arrived - HALL_ARRIVAL).Length(), 0.0f, 0.1f);
    EXPECT_GT(g_hallFloor.r, g_hallFloor.g) << g_hallFloor.r << " " << g_hallFloor.g << " " << g_hallFloor.b;
    for (const char* bad : {"Failed to", "Missing value for", "Expected", "Colour stack error", "Bad ", "Couldn't",
                            "Localise error"}) {
        EXPECT_EQ(out.find(bad), std::string::npos) << bad << " in:\n" << out;
    }
    EXPECT_NE(out.find("Glue file is enabled."), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(save.Path() / "gs.cfg")) << "player settings written";
    EXPECT_FALSE(std::filesystem::exists(save.Path() / "errors.txt")) << save.Read("errors.txt");
    // The signal closed the program as the window's close does, and the open game was saved: the
    // zoo with its rooms and the avatar.
    const std::string zoo = save.Read("bob.tovu2");
    EXPECT_NE(zoo.find("room1.room"), std::string::npos) << zoo;
    EXPECT_NE(zoo.find("add-pet-player"), std::string::npos) << zoo;
}
