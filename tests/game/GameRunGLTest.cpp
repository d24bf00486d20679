#include "core/Orientation.h"
#include "core/Vec3f.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/ScreenPixel.h"
#include "support/ScreenProjection.h"
#include "support/TempDir.h"
#include "world/CharacterGameObject.h"
#include "world/Level.h"
#include "world/LevelServer.h"
#include "world/SortScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Frames of the first room, at 30 a second: the characters, dropped in from 13, have landed
// and stand (and the gate has ticked) by the first; the right arrow is held from it to the
// second; at the third character 1 is placed in the yard's doorway portal; by the fourth the
// hall is shown; the test closes the game at the last.
constexpr int STANDING_FRAME = 90;
constexpr int RELEASE_FRAME = 120;
constexpr int PORTAL_FRAME = 125;
constexpr int HALL_FRAME = 135;
constexpr int ROOM_FRAMES = 150;
// The zoo's rooms: the hall, added first, and the yard.
constexpr int HALL = 0;
constexpr int YARD = 1;
// The yard's doorway portal, and where its destination in the hall lies.
const Vec3f YARD_DOORWAY(-8, 0, -11);
const Vec3f HALL_ARRIVAL(0, 0, 3);
// The glass panes' colour, unlit, at alpha 0.5, through which the middle of the right pane is
// seen.
const TovuTest::Rgb GLASS = {153, 217, 255};
const Vec3f PANE_MIDDLE(6.5f, 1.1f, -7);
// The logo's 3 s at 30 frames a second and the level's load, with room to spare.
constexpr int MOST_FRAMES = 1200;
// The zoo's characters entry: the avatar (character 1), the dinosaur and the egg.
constexpr int CHARACTERS = 3;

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
// The pixel through the pane, and the same pixel drawn without the room's sort scene.
TovuTest::Rgb g_throughPane = {};
TovuTest::Rgb g_behindPane = {};
// The room current at the hall frame, where character 1 is then, and the floor beside it.
int g_roomAfterPortal = -1;
Vec3f g_arrived;
TovuTest::Rgb g_hallFloor = {};

CharacterGameObject* Character(const int id)
{
    return dynamic_cast<CharacterGameObject*>(Engine::Instance()->GetGameObject(id).GetPtr());
}

// The frames of each screen on the way into the zoo, counted from its first.
std::map<std::string, int> g_screenFrames;

void PressRight(const bool down) { PressKey(SDLK_RIGHT, down); }

// The player's way from the title into the zoo: the start button, Play once the menu's items
// have slid in, the name "bob" and Enter, and Enter again on the start screen.
void WalkIntoTheZoo(const std::string& state)
{
    const int frame = ++g_screenFrames[state];
    if (state == "pet-title") {
        switch (frame) {
        case 5: MoveMouseTo(12.0f, 13.0f); break;
        case 7: ClickCell(12.0f, 13.0f, true); break;
        case 8: ClickCell(12.0f, 13.0f, false); break;
        default: break;
        }
    }
    if (state == "pet-main-menu") {
        switch (frame) {
        case 30: MoveMouseTo(12.5f, 5.0f); break;
        case 32: ClickCell(12.5f, 5.0f, true); break;
        case 33: ClickCell(12.5f, 5.0f, false); break;
        default: break;
        }
    }
    if (state == "get-name") {
        switch (frame) {
        case 5: TypeKey(SDLK_b); break;
        case 6: TypeKey(SDLK_o); break;
        case 7: TypeKey(SDLK_b); break;
        case 8: TypeKey(SDLK_RETURN); break;
        default: break;
        }
    }
    if (state == "pet-start" && frame == 5) {
        TypeKey(SDLK_RETURN);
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

// The pixel of a world point, seen by the zoo stand-in's camera: it stays at (0, 10, 20),
// looking at character 1.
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
            MeasurePane(*player);
        }
        PressRight(true);
    }
    if (g_roomFrames == RELEASE_FRAME) {
        PressRight(false);
    }
    CharacterGameObject* player = Character(1);
    if (g_roomFrames == PORTAL_FRAME && player) {
        g_moved = player->GetPosition();
        player->SetOrientation(Orientation(YARD_DOORWAY.x, YARD_DOORWAY.y, YARD_DOORWAY.z, 0, 0, 0));
    }
    if (g_roomFrames == HALL_FRAME && player) {
        g_roomAfterPortal = LevelServer::Instance()->GetCurrentLevel()->GetCurrentRoomId();
        g_arrived = player->GetPosition();
        const auto floor = PixelSeen(g_arrived + Vec3f(2.5f, 0, 0), *player);
        g_hallFloor = TovuTest::PixelAt(DrawnAgain(), Engine::Instance()->GetViewportWidth(), floor.first, floor.second);
    }
    if (g_roomFrames >= ROOM_FRAMES || g_frames >= MOST_FRAMES) {
        RequestQuit();
    }
}

} // namespace

// The program as a new player starts it: shipped data in ./data/, a save folder whose settings
// ask for a window; from the title's start button, the menu and a new profile into the first
// room.
TEST(GameRun, StartsThroughTheLogoTheLoadingAndTheTitleIntoTheFirstRoomAndQuitsCleanly)
{
    const TempDir save;
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    const std::string& out = run.out;

    EXPECT_EQ(run.status, 0) << out << run.err;
    EXPECT_EQ(g_states, (std::vector<std::string>{"logo", "pet-load", "pet-title", "pet-main-menu", "get-name",
                                                  "pet-start", "pet-main", "running"}))
        << out;
    EXPECT_EQ(save.Read("playernames.cfg"), "// File version\n11\n\n1\nbob\n-1\n") << "the new profile";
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
}
